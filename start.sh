#!/usr/bin/env bash
# Sets up what is missing, builds Tessalyne and starts it: ./start.sh [drawing.qek]
set -euo pipefail
top=$(cd "$(dirname "$0")" && pwd)
"$top/tools/deps.sh"
cmake -S "$top" -B "$top/build" -DCMAKE_BUILD_TYPE=RelWithDebInfo >/dev/null
cmake --build "$top/build" --target tessalyne -j"$(nproc)"
# Names on the command line are resolved against the folder the user started in.
exec "$top/build/bin/tessalyne" "$@"
