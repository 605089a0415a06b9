/*
 * Holds one maker per command id in a map built at first use; registering an id again replaces its
 * maker, and a lookup adds no entry.
 */
#include "editor/top_level_windows.h"

#include <map>

namespace {

std::map<int, TopLevelWindowMaker>& Makers() {
    static std::map<int, TopLevelWindowMaker> makers;
    return makers;
}

} // namespace

void SetTopLevelWindowMaker(int commandId, TopLevelWindowMaker maker) {
    Makers()[commandId] = maker;
}

TopLevelWindowMaker GetTopLevelWindowMaker(int commandId) {
    const auto found = Makers().find(commandId);
    return found == Makers().end() ? nullptr : found->second;
}
