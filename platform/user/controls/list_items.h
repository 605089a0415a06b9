// The items of a list box or of a combo box's list: texts (Windows-1252) with their item data and
// selection flags, inserted in place or in sorted order (case-blind Windows-1252 order; an item
// goes after those equal to it), and the searches of LB_FINDSTRING (prefix) and
// LB_FINDSTRINGEXACT (whole text), both case-blind, starting after an item and wrapping round.
#pragma once

#include "platform/win32.h"

#include <string>
#include <string_view>
#include <vector>

namespace platform {

struct ListItem {
    std::string text;
    LPARAM data = 0;
    bool selected = false;
};

class ListItems {
public:
    int Count() const { return static_cast<int>(items_.size()); }
    bool Valid(int index) const { return index >= 0 && index < Count(); }
    ListItem& At(int index) { return items_[static_cast<size_t>(index)]; }
    const ListItem& At(int index) const { return items_[static_cast<size_t>(index)]; }

    // Returns the new item's index.
    int Add(std::string_view text, bool sorted);
    // index -1 appends; -1 (LB_ERR) for an index past the end.
    int Insert(int index, std::string_view text);
    bool Delete(int index);
    void Clear() { items_.clear(); }

    // The first item after `after` (-1: from the start) whose text begins with (or, exact, is)
    // text; -1 when none.
    int Find(int after, std::string_view text, bool exact) const;

private:
    std::vector<ListItem> items_;
};

// Typing in a list: each character is added to what was typed lately (a pause of a second
// starts afresh) and the first item after the current one beginning with it is chosen; the same
// letter typed again steps through the items beginning with it.
class TypeAhead {
public:
    // The item to choose, or -1.
    int Next(const ListItems& items, int current, unsigned char ch);

private:
    std::string typed_;
    DWORD time_ = 0;
};

} // namespace platform
