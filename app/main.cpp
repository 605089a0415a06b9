// Program entry. The drawing editor is not assembled yet; until it is, say plainly what exists.
#include "resources/program_resources.h"

#include <cstdio>

int main(int, char**) {
    tessalyne::RegisterProgramResources();
    std::printf("Tessalyne 5.02 32-bit\n"
                "The drawing editor is not built yet: this build holds the foundation libraries "
                "and their tests only (run ./test.sh).\n");
    return 0;
}
