/*
 * Keeps one process-wide record of the current modal loop and the number of polls, and passes both
 * to a single optional observer. ModalLoopScope objects change the record and NotifyPoll reports
 * it.
 */
#include "platform/user/loop_observer.h"

#include "platform/user/input_state.h"

namespace platform {
namespace {

struct ObserverState {
    LoopObserver* observer = nullptr;
    ModalLoopKind modal = ModalLoopKind::None;
    HWND modalWindow = nullptr;
    unsigned long long polls = 0;
};

ObserverState& State() {
    static ObserverState state;
    return state;
}

} // namespace

void SetLoopObserver(LoopObserver* observer) {
    State().observer = observer;
}

void NotifyPoll(PollCall call, HWND filter) {
    ObserverState& s = State();
    // Counted even without an observer, so one installed late sees numbers that don't start at 1.
    ++s.polls;
    if (s.observer) s.observer->OnPoll({call, s.modal, s.modalWindow, filter, s.polls});
}

void NotifyModalShown(ModalLoopKind kind, HWND window) {
    if (State().observer) State().observer->OnModalShown(kind, window);
}

// The initialisers save the outer loop before the body overwrites it, so scopes must end in
// reverse order.
ModalLoopScope::ModalLoopScope(ModalLoopKind kind, HWND window)
    : previousKind_(State().modal), previousWindow_(State().modalWindow) {
    State().modal = kind;
    State().modalWindow = window;
    SuspendCursorClip();
}

ModalLoopScope::~ModalLoopScope() {
    ResumeCursorClip();
    State().modal = previousKind_;
    State().modalWindow = previousWindow_;
}

ModalLoopKind CurrentModalLoop() {
    return State().modal;
}

} // namespace platform
