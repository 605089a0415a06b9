/*
 * Pumps the program's queue until the done test holds; the test is asked only between messages, so
 * the message that ends a box is fully dispatched before the loop returns.
 */
#include "platform/user/modal_loop.h"

namespace platform {

void RunModalLoop(ModalLoopKind kind, HWND window, const std::function<bool()>& done,
                  const std::function<bool(MSG&)>& filter) {
    ModalLoopScope scope(kind, window);
    MSG msg;
    while (!done()) {
        BOOL got = GetMessageA(&msg, nullptr, 0, 0);
        if (got == 0) {
            PostQuitMessage(static_cast<int>(msg.wParam));
            return;
        }
        if (got < 0) return;
        if (filter && filter(msg)) continue;
        TranslateMessage(&msg);
        DispatchMessageA(&msg);
    }
}

} // namespace platform
