// What the queue tells the test hooks: every retrieval that finds the queue empty and every
// GetQueueStatus call is a poll, reported with the innermost modal loop the program is in
// (dialog, message box, menu, move/size), so a test can drive any loop from outside.
#pragma once

#include "platform/win32.h"

namespace platform {

enum class PollCall { GetMessage, PeekMessage, QueueStatus };
enum class ModalLoopKind { None, Dialog, MessageBox, Menu, MoveSize };

struct PollInfo {
    PollCall call;
    ModalLoopKind modal; // the innermost modal loop, None outside them
    HWND modalWindow;    // its window (the dialog, the box, the menu's owner, the moved window)
    HWND filter;         // the window filter of the retrieval
    unsigned long long number; // polls so far in this run
};

class LoopObserver {
public:
    virtual ~LoopObserver() = default;
    virtual void OnPoll(const PollInfo& info) = 0;
    // A modal loop has begun, its window shown (dialogs and message boxes).
    virtual void OnModalShown(ModalLoopKind kind, HWND window) = 0;
};

void SetLoopObserver(LoopObserver* observer);
void NotifyPoll(PollCall call, HWND filter);
void NotifyModalShown(ModalLoopKind kind, HWND window);

// Marks a modal loop for the lifetime of the object; the cursor clip lets go meanwhile
// (SuspendCursorClip in platform/user/input_state.h).
class ModalLoopScope {
public:
    ModalLoopScope(ModalLoopKind kind, HWND window);
    ~ModalLoopScope();
    ModalLoopScope(const ModalLoopScope&) = delete;
    ModalLoopScope& operator=(const ModalLoopScope&) = delete;

private:
    ModalLoopKind previousKind_;
    HWND previousWindow_;
};

ModalLoopKind CurrentModalLoop();

} // namespace platform
