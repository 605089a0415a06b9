/*
 * Holds posted messages and raw input in two queues, keeps a pending quit as a flag, and asks for
 * paint and timer messages only when a scan gets that far. Peeking, getting and waiting pump the
 * back end first and then go through Scan; Retrieve and RetrieveForLoop add the bookkeeping for
 * removed messages. After an empty scan the poll observers are told and the queue is scanned
 * again, because they may have queued something. All of this shares one QueueState, which cooking
 * input can change in mid-scan.
 */
#include "platform/user/message_queue.h"

#include "platform/backend/backend.h"
#include "platform/kernel/clock.h"
#include "platform/user/hit_test.h"
#include "platform/user/input_router.h"
#include "platform/user/loop_observer.h"
#include "platform/user/message_dispatch.h"
#include "platform/user/timers.h"
#include "platform/user/window_paint.h"

#include <deque>

namespace platform {
namespace {

struct PostedEntry {
    MSG msg;
    bool desktop; // only unfiltered retrievals take it
};

// Once cooked is set, msg and reachesWindow hold the outcome and later scans reuse it, so an entry
// that was only peeked at, or that a filter passed over, is not hit-tested again.
struct InputEntry {
    RawInput raw;
    bool cooked = false;
    bool reachesWindow = false;
    MSG msg{};
};

struct QueueState {
    std::deque<PostedEntry> posted;
    std::deque<InputEntry> input;
    bool quitPosted = false;
    int quitCode = 0;
    bool coalesceMoves = false;
    DWORD changedKinds = 0; // QS_ bits queued since the last GetQueueStatus
    unsigned long long idleStreak = 0;
    LONG lastMessageTime = 0;
    DWORD lastMessagePos = 0;
    HWND lastRetrievedHwnd = nullptr;
    UINT lastRetrievedMessage = WM_NULL;
};

QueueState& Q() {
    static QueueState q;
    return q;
}

bool InRange(UINT message, UINT min, UINT max) {
    // Both bounds zero mean no filter. A zero max alone is not special: min 5 with max 0 matches
    // nothing.
    if (min == 0 && max == 0) return true;
    return message >= min && message <= max;
}

// A window filter takes the window and its descendants; messages without a window only match an
// unfiltered retrieval.
bool InWindowFilter(HWND target, Window* filter) {
    if (filter == nullptr) return true;
    Window* w = LookupWindow(target);
    return w != nullptr && IsSelfOrDescendant(w, filter);
}

DWORD KindOf(const RawInput& in) {
    switch (in.kind) {
    case RawInput::Kind::Key:
        return QS_KEY;
    case RawInput::Kind::MouseMove:
        return QS_MOUSEMOVE;
    default:
        return QS_MOUSEBUTTON;
    }
}

// Notes a removed message; true when it is the same WM_PAINT as the one before (the program did
// not validate it), which counts as an empty poll rather than as progress.
bool Record(const MSG& msg) {
    QueueState& q = Q();
    // Compared before the fields below are overwritten with this message, or every WM_PAINT would
    // look like a repetition.
    bool repeatedPaint = msg.message == WM_PAINT && q.lastRetrievedMessage == WM_PAINT &&
                         q.lastRetrievedHwnd == msg.hwnd;
    q.lastMessageTime = static_cast<LONG>(msg.time);
    q.lastMessagePos = static_cast<DWORD>(MAKELONG(msg.pt.x, msg.pt.y));
    q.lastRetrievedHwnd = msg.hwnd;
    q.lastRetrievedMessage = msg.message;
    // Timer messages leave the streak running, so a loop that receives nothing but WM_TIMER still
    // counts as idle.
    if (msg.message != WM_TIMER && !repeatedPaint) q.idleStreak = 0;
    return repeatedPaint;
}

MSG MakeMsg(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    MSG m{};
    m.hwnd = hwnd;
    m.message = message;
    m.wParam = wParam;
    m.lParam = lParam;
    m.time = static_cast<DWORD>(ClockNowMs());
    GetCursorPos(&m.pt);
    return m;
}

// Takes the first match in posting order. Entries whose window is gone are erased on the way, even
// when the caller only peeks; a live entry that does not match keeps its place.
bool TakePosted(Window* filter, bool filtered, UINT min, UINT max, bool remove, MSG* out) {
    auto& posted = Q().posted;
    for (auto it = posted.begin(); it != posted.end();) {
        if (it->msg.hwnd != nullptr && LookupWindow(it->msg.hwnd) == nullptr) {
            it = posted.erase(it); // its window is gone
            continue;
        }
        bool match = InRange(it->msg.message, min, max) &&
                     (!filtered || (!it->desktop && it->msg.hwnd != nullptr &&
                                    InWindowFilter(it->msg.hwnd, filter)));
        if (match) {
            *out = it->msg;
            if (remove) posted.erase(it);
            return true;
        }
        ++it;
    }
    return false;
}

bool TakeInput(Window* filter, UINT min, UINT max, bool remove, MSG* out) {
    auto& input = Q().input;
    for (size_t i = 0; i < input.size();) {
        if (!input[i].cooked) {
            // Cooking sends WM_NCHITTEST and WM_SETCURSOR, which may change the queue: work on a
            // copy and find the entry again by position afterwards.
            RawInput raw = input[i].raw;
            MSG msg{};
            bool reaches = CookInput(raw, &msg);
            // A nested retrieval during cooking may have shortened the queue, and the index would
            // then lie past its end. The scan gives up on input for this time.
            if (i >= input.size()) break;
            input[i].cooked = true;
            input[i].reachesWindow = reaches;
            input[i].msg = msg;
        }
        InputEntry& e = input[i];
        // Input that reaches no window, or whose window has gone since it was cooked, is dropped
        // even on a peek; otherwise it would stay queued with nobody to take it.
        if (!e.reachesWindow || LookupWindow(e.msg.hwnd) == nullptr) {
            input.erase(input.begin() + static_cast<long>(i));
            continue;
        }
        if (InRange(e.msg.message, min, max) && InWindowFilter(e.msg.hwnd, filter)) {
            *out = e.msg;
            if (remove) {
                // Copied first because e refers into the deque and is invalid after the erase.
                RawInput raw = e.raw;
                input.erase(input.begin() + static_cast<long>(i));
                NoteInputRemoved(raw, *out);
            }
            return true;
        }
        // Input that fails the filter stays queued, so a filtered retrieval can take a later event
        // ahead of an earlier one.
        ++i;
    }
    return false;
}

// One scan of everything the queue holds, in Win32's order.
bool Scan(HWND hwndFilter, UINT min, UINT max, UINT flags, MSG* out) {
    bool remove = (flags & PM_REMOVE) != 0;
    Window* filter = hwndFilter ? LookupWindow(hwndFilter) : nullptr;
    bool filtered = hwndFilter != nullptr;
    // A filter handle without a window must end here: the null record would otherwise read as "no
    // filter" in the calls below.
    if (filtered && filter == nullptr) return false;

    if (TakePosted(filter, filtered, min, max, remove, out)) return true;
    QueueState& q = Q();
    if (q.quitPosted && !filtered && InRange(WM_QUIT, min, max)) {
        *out = MakeMsg(nullptr, WM_QUIT, static_cast<WPARAM>(q.quitCode), 0);
        if (remove) q.quitPosted = false;
        return true;
    }
    if (TakeInput(filter, min, max, remove, out)) return true;
    if (InRange(WM_PAINT, min, max)) {
        if (Window* w = FindWindowToPaint(filter)) {
            // WM_PAINT is never removed: it comes back until the window is validated.
            *out = MakeMsg(w->handle, WM_PAINT, 0, 0);
            return true;
        }
    }
    if (InRange(WM_TIMER, min, max) && TakeDueTimer(filter, remove, out)) {
        GetCursorPos(&out->pt);
        return true;
    }
    return false;
}

bool Retrieve(HWND hwndFilter, UINT min, UINT max, UINT flags, MSG* out) {
    if (!Scan(hwndFilter, min, max, flags, out)) return false;
    if (flags & PM_REMOVE) Record(*out);
    return true;
}

// Retrieval as the program's loops do it. A loop that leaves a WM_PAINT unvalidated (a gesture
// loop that dispatches nothing) gets it back on every call; then each repetition is treated as
// an empty poll, so the loop waits a moment and the test hooks can step in.
bool RetrieveForLoop(PollCall call, HWND hwndFilter, UINT min, UINT max, UINT flags, MSG* out) {
    if (!Scan(hwndFilter, min, max, flags, out)) return false;
    // The first WM_PAINT is returned at once; the same one again, with no other message removed in
    // between, takes the slow path below.
    if (!(flags & PM_REMOVE) || !Record(*out)) return true;
    ++Q().idleStreak;
    NotifyPoll(call, hwndFilter);
    PumpBackend(1);
    // Scanning again loses nothing, as the repeated WM_PAINT was not taken off any queue. The
    // hooks or the back end may have supplied a message that comes before it, or the window may be
    // valid by now, and then the caller goes on as after an empty poll.
    if (!Scan(hwndFilter, min, max, flags, out)) return false;
    Record(*out);
    return true;
}

} // namespace

void QueueInput(const RawInput& input) {
    QueueState& q = Q();
    q.changedKinds |= KindOf(input);
    if (q.coalesceMoves && input.kind == RawInput::Kind::MouseMove && !q.input.empty()) {
        InputEntry& last = q.input.back();
        // Only the newest entry is merged, so a move cannot jump over a click or key press, and
        // only while uncooked, since a cooked message was built from the old point. With the same
        // keys held over one window, moves to x = 10, 11 and 12 leave a single entry at 12.
        if (!last.cooked && last.raw.kind == RawInput::Kind::MouseMove &&
            last.raw.mouseKeys == input.mouseKeys &&
            WindowUnderPoint(last.raw.pt) == WindowUnderPoint(input.pt)) {
            last.raw = input;
            return;
        }
    }
    InputEntry e;
    e.raw = input;
    q.input.push_back(e);
}

void SetMouseMoveCoalescing(bool on) {
    Q().coalesceMoves = on;
}

void PostDesktopMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Q().posted.push_back({MakeMsg(hwnd, message, wParam, lParam), true});
    Q().changedKinds |= QS_POSTMESSAGE;
}

void DropQueuedMessages(Window* w) {
    QueueState& q = Q();
    HWND h = w->handle;
    std::erase_if(q.posted, [h](const PostedEntry& e) { return e.msg.hwnd == h; });
    // Uncooked input belongs to no window yet, so it stays and is matched to a window when a scan
    // reaches it.
    std::erase_if(q.input, [h](const InputEntry& e) { return e.cooked && e.msg.hwnd == h; });
}

bool MouseInputPending() {
    for (const InputEntry& e : Q().input)
        if (e.raw.kind != RawInput::Kind::Key) return true;
    return false;
}

unsigned long long QueueIdleStreak() {
    return Q().idleStreak;
}

bool TakeMessageNow(MSG* msg) {
    PumpBackend(0);
    return Retrieve(nullptr, 0, 0, PM_REMOVE, msg);
}

void PumpBackend(long long waitMs) {
    // Drawing goes out before the back end may wait, so the screen is up to date during the wait.
    PresentPendingDrawing();
    CurrentBackend().PumpEvents(waitMs);
}

} // namespace platform

using namespace platform;

BOOL PostMessageA(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    Window* w = nullptr;
    if (hwnd != nullptr) {
        w = LookupWindow(hwnd);
        if (w == nullptr) return FALSE;
    }
    // Time and pointer position are stamped here, so GetMessageTime and GetMessagePos later report
    // the moment of posting, not of retrieval.
    MSG m = MakeMsg(w ? w->handle : nullptr, message, wParam, lParam);
    TapMessage(MessageEventKind::Posted, m.hwnd, message, wParam, lParam);
    Q().posted.push_back({m, false});
    Q().changedKinds |= QS_POSTMESSAGE;
    return TRUE;
}

// One flag holds the quit, so a second call before retrieval only replaces the code: 1 and then 2
// give a single WM_QUIT with wParam 2.
void PostQuitMessage(int exitCode) {
    Q().quitPosted = true;
    Q().quitCode = exitCode;
}

// Makes up to three attempts: at once, after the observers were told, and after a wait of 1 ms.
// Only then does it report an empty queue.
BOOL PeekMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax, UINT removeMsg) {
    if (msg == nullptr) return FALSE;
    PumpBackend(0);
    if (RetrieveForLoop(PollCall::PeekMessage, hwnd, filterMin, filterMax, removeMsg, msg))
        return TRUE;
    ++Q().idleStreak;
    NotifyPoll(PollCall::PeekMessage, hwnd);
    if (Retrieve(hwnd, filterMin, filterMax, removeMsg, msg)) return TRUE;
    // An empty peek waits a moment on the desktop connection, so idle loops burn no core.
    PumpBackend(1);
    return Retrieve(hwnd, filterMin, filterMax, removeMsg, msg);
}

BOOL GetMessageA(LPMSG msg, HWND hwnd, UINT filterMin, UINT filterMax) {
    if (msg == nullptr) return -1;
    if (hwnd != nullptr && LookupWindow(hwnd) == nullptr) return -1;
    PumpBackend(0);
    for (;;) {
        // Checked on each round because the events or hooks of the last one may have destroyed the
        // window, and the loop would then wait for messages that cannot come.
        if (hwnd != nullptr && LookupWindow(hwnd) == nullptr) return -1;
        if (RetrieveForLoop(PollCall::GetMessage, hwnd, filterMin, filterMax, PM_REMOVE, msg))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        ++Q().idleStreak;
        NotifyPoll(PollCall::GetMessage, hwnd);
        if (Retrieve(hwnd, filterMin, filterMax, PM_REMOVE, msg))
            return msg->message == WM_QUIT ? FALSE : TRUE;
        // The wait is bounded by the next timer that the filter lets through, as a timer becoming
        // due queues no entry that could end it.
        PumpBackend(MsUntilNextTimer(hwnd ? LookupWindow(hwnd) : nullptr));
    }
}

BOOL WaitMessage() {
    PumpBackend(0);
    MSG m;
    // Scans without removing, so the message that ends the wait is still there for the next
    // retrieval.
    while (!Scan(nullptr, 0, 0, PM_NOREMOVE, &m)) {
        ++Q().idleStreak;
        NotifyPoll(PollCall::GetMessage, nullptr);
        if (Scan(nullptr, 0, 0, PM_NOREMOVE, &m)) break;
        PumpBackend(MsUntilNextTimer(nullptr));
    }
    return TRUE;
}

// The high word tells what is waiting now, the low word what was queued since the bits were last
// asked for. A key that arrived and was already taken gives 0 in the high word and QS_KEY in the
// low one; timers and paints show in the high word only.
DWORD GetQueueStatus(UINT flags) {
    PumpBackend(0);
    NotifyPoll(PollCall::QueueStatus, nullptr);
    QueueState& q = Q();
    DWORD now = 0;
    // Goes by the raw kind without cooking, so input that will turn out to reach no window is
    // counted too.
    for (const InputEntry& e : q.input) now |= KindOf(e.raw);
    if (!q.posted.empty() || q.quitPosted) now |= QS_POSTMESSAGE;
    if (AnyTimerDue(nullptr)) now |= QS_TIMER;
    if (FindWindowToPaint(nullptr)) now |= QS_PAINT;
    DWORD changed = q.changedKinds & flags;
    // Clears just the bits asked for; the others wait for a call that names them.
    q.changedKinds &= ~flags;
    return ((now & flags) << 16) | changed;
}

LONG GetMessageTime() {
    return Q().lastMessageTime;
}

DWORD GetMessagePos() {
    return Q().lastMessagePos;
}
