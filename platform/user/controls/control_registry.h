// The state records of the control windows of one class, by handle. A procedure holds its record
// through a shared pointer for the length of a call, so a control destroyed by the parent while
// it notifies (an EN_CHANGE handler that closes the dialog) keeps its record until the call
// unwinds; `alive` tells the procedure to stop touching the window.
#pragma once

#include "platform/win32.h"

#include <map>
#include <memory>
#include <utility>

namespace platform {

template <typename State> class ControlRegistry {
public:
    std::shared_ptr<State> Find(HWND hwnd) const {
        auto it = states_.find(hwnd);
        return it == states_.end() ? nullptr : it->second;
    }
    template <typename... Args> std::shared_ptr<State> Make(HWND hwnd, Args&&... args) {
        auto state = std::make_shared<State>(std::forward<Args>(args)...);
        states_[hwnd] = state;
        return state;
    }
    // WM_NCDESTROY: the record leaves the table and is marked dead.
    void Forget(HWND hwnd) {
        auto it = states_.find(hwnd);
        if (it == states_.end()) return;
        it->second->alive = false;
        states_.erase(it);
    }

private:
    std::map<HWND, std::shared_ptr<State>> states_;
};

} // namespace platform
