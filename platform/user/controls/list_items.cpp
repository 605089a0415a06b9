/*
 * Items sit in one vector and are known by position, so inserting or deleting shifts the indices
 * after it. Type-ahead turns a keystroke into an index by running the same circular search on its
 * buffer of recent characters.
 */
#include "platform/user/controls/list_items.h"

#include "platform/kernel/text_encoding.h"

#include <algorithm>

namespace platform {

int ListItems::Add(std::string_view text, bool sorted) {
    auto at = items_.end();
    // The binary search relies on the items already being in this order.
    if (sorted)
        at = std::upper_bound(items_.begin(), items_.end(), text,
                              [](std::string_view t, const ListItem& item) {
                                  return Cp1252CompareNoCase(t, item.text) < 0;
                              });
    auto it = items_.insert(at, ListItem{std::string(text), 0, false});
    return static_cast<int>(it - items_.begin());
}

int ListItems::Insert(int index, std::string_view text) {
    if (index < -1 || index > Count()) return LB_ERR;
    if (index == -1) index = Count();
    items_.insert(items_.begin() + index, ListItem{std::string(text), 0, false});
    return index;
}

bool ListItems::Delete(int index) {
    if (!Valid(index)) return false;
    items_.erase(items_.begin() + index);
    return true;
}

int ListItems::Find(int after, std::string_view text, bool exact) const {
    int n = Count();
    if (n == 0) return -1;
    // With 5 items and `after` 4, start is 5 and wraps to 0; item 4 itself is tried last.
    int start = (after < 0 || after >= n) ? 0 : after + 1;
    for (int k = 0; k < n; ++k) {
        int i = (start + k) % n;
        std::string_view s = items_[static_cast<size_t>(i)].text;
        if (exact ? Cp1252EqualNoCase(s, text)
                  : (s.size() >= text.size() && Cp1252EqualNoCase(s.substr(0, text.size()), text)))
            return i;
    }
    return -1;
}

int TypeAhead::Next(const ListItems& items, int current, unsigned char ch) {
    constexpr DWORD kPauseMs = 1000;
    DWORD now = GetTickCount();
    // Unsigned subtraction stays right when the tick count wraps.
    if (now - time_ > kPauseMs) typed_.clear();
    time_ = now;
    typed_.push_back(static_cast<char>(ch));
    // From the second character on, the current item is tried first, so it stays chosen while it
    // still matches.
    int found = items.Find(typed_.size() > 1 ? current - 1 : current, typed_, false);
    bool repeated =
        std::all_of(typed_.begin(), typed_.end(), [&](char c) { return c == typed_[0]; });
    // Typing "b" twice tries "bb" first, then the next item beginning with "b".
    if (found < 0 && repeated) found = items.Find(current, typed_.substr(0, 1), false);
    return found;
}

} // namespace platform
