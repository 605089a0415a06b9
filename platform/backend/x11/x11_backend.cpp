/*
 * Shows the program's top-level windows on an X server and feeds the server's events to the input
 * sink. Calls from the program look up the TopWindow record of an HWND, update it and send the
 * matching X requests. PumpEvents drives the other direction: DrainQueue passes events through
 * ProcessEvent to HandleEvent, which updates the same records and calls the Input functions, and
 * work put off during the drain runs afterwards. Rectangles are in program pixels up to the X
 * calls, where State::X scales them; State::P converts back. A clipboard read can take events in
 * the middle of a program call, so ServeDuringWait defers what might run program code.
 */
#include "platform/backend/x11/x11_backend.h"

#include "platform/backend/input_sink.h"
#include "platform/kernel/clock.h"
#include "platform/kernel/sound_output.h"
#include "platform/kernel/text_encoding.h"
#include "platform/user/clipboard.h"
#include "platform/user/message_queue.h"

#include "platform/backend/x11/x11_clipboard.h"
#include "platform/backend/x11/x11_clipboard_text.h"
#include "platform/backend/x11/x11_connection.h"
#include "platform/backend/x11/x11_cursors.h"
#include "platform/backend/x11/x11_image.h"
#include "platform/backend/x11/x11_key_input.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <algorithm>
#include <climits>
#include <csignal>
#include <cstdlib>
#include <map>

namespace platform {
namespace {

// StructureNotifyMask brings the map, reparent and configure events that keep TopWindow current,
// and PropertyChangeMask the WM_STATE changes that HandleProperty reads.
constexpr long kTopLevelEvents = ExposureMask | StructureNotifyMask | KeyPressMask |
                                 KeyReleaseMask | ButtonPressMask | ButtonReleaseMask |
                                 PointerMotionMask | EnterWindowMask | LeaveWindowMask |
                                 FocusChangeMask | PropertyChangeMask;
// Shared by both pointer grabs and by XChangeActivePointerGrab, so a cursor change during a grab
// does not alter which events arrive.
constexpr unsigned kPointerGrabEvents =
    ButtonPressMask | ButtonReleaseMask | PointerMotionMask | EnterWindowMask | LeaveWindowMask;
// Events taken from the display in one pump at most, so a flood cannot hold the program.
constexpr int kEventsPerPump = 4096;
// While the cursor clip holds without a grab, a waiting pump wakes this often to check the
// pointer, and busy polling asks the server at most this often.
constexpr int kClipCheckMs = 50;
constexpr std::uint64_t kClipQueryMs = 10;

// SIGTERM asks the session to end: the handler only wakes the pump through a pipe.
int g_signalPipe[2] = {-1, -1};

// Runs in signal context, where little more than write is allowed. The pipe is non-blocking, so a
// full one cannot hang the handler, and a byte lost that way does not matter: those already
// waiting wake the pump.
void OnTerminate(int) {
    if (g_signalPipe[1] >= 0) {
        char byte = 1;
        ssize_t written = write(g_signalPipe[1], &byte, 1);
        (void)written;
    }
}

// Right and bottom edges are outside: for a rectangle from 0 to 640, x = 639 is inside and 640 is
// not.
bool Inside(const RECT& r, POINT p) {
    return p.x >= r.left && p.x < r.right && p.y >= r.top && p.y < r.bottom;
}

// Moves a point to the nearest pixel that Inside accepts: with a right edge of 640, x = 700
// becomes 639. The rectangle must not be empty, because std::clamp needs a lower bound no greater
// than the upper.
POINT Clamp(const RECT& r, POINT p) {
    p.x = std::clamp<LONG>(p.x, r.left, r.right - 1);
    p.y = std::clamp<LONG>(p.y, r.top, r.bottom - 1);
    return p;
}

} // namespace

struct X11Backend::State {
    // What is known of one window. visible follows the program's calls and mapped the server's
    // events, so the two differ between a show request and its MapNotify.
    struct TopWindow {
        TopLevelDesc desc{};
        ::Window xid = None;
        // May be null; CreateTopLevel then leaves the plain event mask in place.
        XIC ic = nullptr;
        std::unique_ptr<X11ShownImage> image;
        // True for tooltips and popups, which the window manager does not handle: their place is
        // the program's alone and hiding them is a plain unmap.
        bool overrideRedirect = false;
        bool resizable = true;
        bool visible = false; // the program shows it
        bool mapped = false;  // the server maps it
        // A focus request made before the window was mapped; MapNotify carries it out and hiding
        // the window cancels it.
        bool focusWhenMapped = false;
        // Whether the parent is something other than the root, which decides how HandleConfigure
        // reads a position.
        bool reparented = false;
        bool maximized = false;
        // Written by whichever side acts first, SetTopLevelState or HandleProperty; the other then
        // finds no difference and does nothing.
        bool minimized = false;
        // In program pixels and for the whole frame; zero in both means no minimum.
        SIZE minTrack{0, 0};
    };

    Display* display = nullptr;
    int screen = 0;
    ::Window root = None;
    Visual* visual = nullptr;
    int depth = 0;
    Colormap colormap = None;
    GC gc = nullptr;
    X11Atoms atoms{};
    int scale = 1;
    bool shm = false;
    // Stays -1 when the server has no XFixes extension.
    int xfixesEventBase = -1;
    ::Window leader = None; // never mapped: group leader and clipboard owner
    ::Window confineWindow = None;

    // Owns the records. A std::map keeps its elements in place when others are added, so a pointer
    // from Find holds until that window is erased.
    std::map<HWND, TopWindow> windows;
    // Reverse index of windows; entries are added and erased together with the records there.
    std::map<::Window, HWND> byXid;
    std::unique_ptr<X11KeyInput> keys;
    std::unique_ptr<X11Cursors> cursors;
    std::unique_ptr<X11Clipboard> clipboard;
    Cursor cursor = None;
    // Server time of the newest event that carried one, used for focus requests and clipboard
    // ownership. CurrentTime means none has come yet.
    Time lastTime = CurrentTime;

    unsigned buttonsDown = 0; // bits for buttons 1-3
    bool clipped = false;
    RECT clip{};
    bool clipSuspended = false; // a dialog opened: the desktop side lets go until the next clip
    // True while the server has granted the grab confined to confineWindow.
    bool confineGrab = false;
    std::uint64_t lastClipQuery = 0;
    HWND popupGrab = nullptr; // the popup whose pointer grab holds
    // The window last reported to the sink as focused, null while the focus is elsewhere.
    HWND focus = nullptr;
    // Set by FocusOut and cleared by a FocusIn in the same drain, so moving between two windows of
    // the program is not reported as losing the focus.
    bool focusOutPending = false;
    // Noted while events are read and reported at the end of PumpEvents.
    bool takenByOtherPending = false;
    std::vector<XEvent> deferred; // events that arrived while the clipboard waited
    struct sigaction previousTerm {};

    // Screen pixels of the program <-> server pixels.
    int X(LONG v) const { return static_cast<int>(v) * scale; }
    // Rounds down for negative values too. At scale 2, 5 gives 2, -1 gives -1 and -3 gives -2;
    // plain division would turn -1 into 0 and make program pixel 0 wider than its neighbours.
    LONG P(int v) const {
        return static_cast<LONG>(v >= 0 ? v / scale : -((-v + scale - 1) / scale));
    }
    POINT PointOf(int xRoot, int yRoot) const { return {P(xRoot), P(yRoot)}; }

    TopWindow* Find(HWND hwnd) {
        auto it = windows.find(hwnd);
        return it == windows.end() ? nullptr : &it->second;
    }
    // Null also for server windows that have no record, such as the leader, the confine window or
    // another program's window.
    TopWindow* FindX(::Window xid) {
        auto it = byXid.find(xid);
        return it == byXid.end() ? nullptr : Find(it->second);
    }

    void NoteTime(const XEvent& e);
    void SetAtomList(::Window w, Atom property, const std::vector<Atom>& atoms);
    void UpdateNormalHints(TopWindow& w);
    void UpdateNetState(TopWindow& w);
    void SendNetState(TopWindow& w, bool add, Atom first, Atom second);
    void RequestFocus(TopWindow& w);
    bool HaveWindowManager();

    void StartConfineGrab();
    void EndConfineGrab();
    void KeepPointerInside();
    void GrabForPopup(TopWindow& w);
    void ReleasePopupGrab(HWND hwnd);

    void ProcessEvent(XEvent& e);
    void HandleEvent(XEvent& e);
    void HandleConfigure(TopWindow& w, const XConfigureEvent& e);
    void HandleProperty(TopWindow& w, const XPropertyEvent& e);
    void HandleButton(const XButtonEvent& e);
    void HandleMotion(int xRoot, int yRoot);
    void FinishFocusOut();
    bool DrainQueue();
    void ServeDuringWait(XEvent& e);
};

// Keeps the last server timestamp. Event types without a time leave the old value alone.
void X11Backend::State::NoteTime(const XEvent& e) {
    switch (e.type) {
    case KeyPress:
    case KeyRelease:
        lastTime = e.xkey.time;
        break;
    case ButtonPress:
    case ButtonRelease:
        lastTime = e.xbutton.time;
        break;
    case MotionNotify:
        lastTime = e.xmotion.time;
        break;
    case EnterNotify:
    case LeaveNotify:
        lastTime = e.xcrossing.time;
        break;
    case PropertyNotify:
        lastTime = e.xproperty.time;
        break;
    default:
        break;
    }
}

void X11Backend::State::SetAtomList(::Window w, Atom property, const std::vector<Atom>& list) {
    // Xlib takes 32-bit property items as an array of long, whatever the size of long, hence the
    // copy. An empty list writes an empty property, which clears earlier entries.
    std::vector<long> items(list.begin(), list.end());
    XChangeProperty(display, w, property, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
}

// Where the window goes (the content's corner, kept there by the window manager: static
// gravity) and how large the user may make it.
void X11Backend::State::UpdateNormalHints(TopWindow& w) {
    XSizeHints* hints = XAllocSizeHints();
    if (hints == nullptr) return;
    const RECT& c = w.desc.content;
    int width = std::max(1, X(c.right - c.left));
    int height = std::max(1, X(c.bottom - c.top));
    // USPosition goes with PPosition because many window managers place a window themselves when
    // the position is marked as merely the program's choice.
    hints->flags = PPosition | USPosition | PSize | PWinGravity;
    hints->x = X(c.left);
    hints->y = X(c.top);
    hints->width = width;
    hints->height = height;
    hints->win_gravity = StaticGravity;
    if (!w.resizable) {
        // Equal minimum and maximum sizes keep the user from resizing, so these hints must be
        // rewritten whenever the program changes the size.
        hints->flags |= PMinSize | PMaxSize;
        hints->min_width = hints->max_width = width;
        hints->min_height = hints->max_height = height;
    } else if (w.minTrack.cx > 0 || w.minTrack.cy > 0) {
        // The minimum track size covers the whole window rectangle; the X window is its content.
        LONG extraX = (w.desc.frame.right - w.desc.frame.left) - (c.right - c.left);
        LONG extraY = (w.desc.frame.bottom - w.desc.frame.top) - (c.bottom - c.top);
        hints->flags |= PMinSize;
        // A frame of 208x127 around content of 200x100 has 8x27 extra. A minimum track size of
        // 120x60 then leaves 112x33 for the content, or 224x66 server pixels at scale 2.
        hints->min_width = std::max(1, X(w.minTrack.cx - extraX));
        hints->min_height = std::max(1, X(w.minTrack.cy - extraY));
    }
    XSetWMNormalHints(display, w.xid, hints);
    XFree(hints);
}

// Writes the complete state list as a property, which a window manager reads when the window is
// mapped. Once it is mapped, SetTopLevelState asks for changes through SendNetState instead.
void X11Backend::State::UpdateNetState(TopWindow& w) {
    std::vector<Atom> state;
    switch (w.desc.kind) {
    case TopLevelKind::Dialog:
        // Modal makes sense only relative to an owner, so a dialog without one is left as an
        // ordinary dialog.
        if (w.desc.owner) state.push_back(atoms.netWmStateModal);
        break;
    case TopLevelKind::Utility:
        state.push_back(atoms.netWmStateSkipTaskbar);
        state.push_back(atoms.netWmStateSkipPager);
        break;
    default:
        break;
    }
    if (w.desc.topmost) state.push_back(atoms.netWmStateAbove);
    if (w.maximized) {
        state.push_back(atoms.netWmStateMaximizedVert);
        state.push_back(atoms.netWmStateMaximizedHorz);
    }
    SetAtomList(w.xid, atoms.netWmState, state);
}

// Asks the window manager to add or remove two states in one message, so both maximized directions
// change together.
void X11Backend::State::SendNetState(TopWindow& w, bool add, Atom first, Atom second) {
    XEvent e{};
    e.xclient.type = ClientMessage;
    e.xclient.window = w.xid;
    e.xclient.message_type = atoms.netWmState;
    e.xclient.format = 32;
    e.xclient.data.l[0] = add ? 1 : 0;
    e.xclient.data.l[1] = static_cast<long>(first);
    e.xclient.data.l[2] = static_cast<long>(second);
    e.xclient.data.l[3] = 1; // from an application
    // The message goes to the root window with these masks because the window manager is the
    // client that selects them there.
    XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
}

// An empty name counts as no window manager; RequestFocus and SetTopLevelState then do directly
// what they would otherwise ask of it.
bool X11Backend::State::HaveWindowManager() {
    return !X11WindowManagerName(display, atoms).empty();
}

// Takes one of three ways: an unmapped window keeps the request for MapNotify, a window manager is
// sent an activation message, and without one the focus is set directly.
void X11Backend::State::RequestFocus(TopWindow& w) {
    // Tooltips and popups leave the keyboard focus where it is.
    if (w.desc.kind == TopLevelKind::Tooltip || w.desc.kind == TopLevelKind::Popup) return;
    if (!w.mapped) {
        w.focusWhenMapped = true;
        return;
    }
    if (HaveWindowManager()) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = w.xid;
        e.xclient.message_type = atoms.netActiveWindow;
        e.xclient.format = 32;
        e.xclient.data.l[0] = 1; // from an application
        // The time of the last user event lets the window manager judge whether the request is
        // newer than what the user did elsewhere.
        e.xclient.data.l[1] = static_cast<long>(lastTime);
        TopWindow* current = Find(focus);
        e.xclient.data.l[2] = current ? static_cast<long>(current->xid) : 0;
        XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask, &e);
    } else {
        // XSetInputFocus raises an error for a window that is not viewable, and mapped can lag
        // behind the server. The trap spans both requests and its result is not used.
        X11ErrorTrap trap(display);
        XSetInputFocus(display, w.xid, RevertToParent, CurrentTime);
        XRaiseWindow(display, w.xid);
        trap.Failed();
    }
}

// The pointer is held in the clip by the server itself while a button is down: a grab confined
// to an input-only window of the clip's size, lowest in the stacking order so it takes no input.
void X11Backend::State::StartConfineGrab() {
    // A client holds one pointer grab at a time, and a new one replaces the old, so an open
    // popup's grab takes precedence over the clip.
    if (!clipped || clipSuspended || popupGrab) return;
    int x = X(clip.left), y = X(clip.top);
    auto width = static_cast<unsigned>(std::max(1, X(clip.right - clip.left)));
    auto height = static_cast<unsigned>(std::max(1, X(clip.bottom - clip.top)));
    if (confineWindow == None) {
        // Override-redirect keeps the window manager from decorating or moving the confine window.
        XSetWindowAttributes a{};
        a.override_redirect = True;
        confineWindow = XCreateWindow(display, root, x, y, width, height, 0, 0, InputOnly,
                                      CopyFromParent, CWOverrideRedirect, &a);
    } else {
        XMoveResizeWindow(display, confineWindow, x, y, width, height);
    }
    XLowerWindow(display, confineWindow);
    // The grab needs a viewable confine window. The server handles requests in order, so mapping
    // it just before is enough.
    XMapWindow(display, confineWindow);
    // Owner events are on: input over the program's windows is still reported to them and the rest
    // goes to confineWindow. HandleButton and HandleMotion use root coordinates, so they work the
    // same in both cases.
    int result = XGrabPointer(display, confineWindow, True, kPointerGrabEvents, GrabModeAsync,
                              GrabModeAsync, confineWindow, cursor, CurrentTime);
    confineGrab = result == GrabSuccess;
    // Another client may hold the pointer. With confineGrab false, KeepPointerInside and
    // HandleMotion go on enforcing the clip.
    if (!confineGrab) XUnmapWindow(display, confineWindow);
    XFlush(display);
}

void X11Backend::State::EndConfineGrab() {
    // Lets callers end the grab without checking; ungrabbing regardless would also drop a popup's
    // grab.
    if (!confineGrab) return;
    XUngrabPointer(display, CurrentTime);
    XUnmapWindow(display, confineWindow);
    confineGrab = false;
    XFlush(display);
}

// Without a grab the pointer may leave the clip: it is put back at the nearest point inside.
void X11Backend::State::KeepPointerInside() {
    if (!clipped || clipSuspended || confineGrab) return;
    std::uint64_t now = ClockNowMs();
    // XQueryPointer waits for an answer from the server, so a program that polls without pause
    // must not ask on each pump.
    if (now - lastClipQuery < kClipQueryMs) return;
    lastClipQuery = now;
    ::Window rootReturn = None, child = None;
    int xRoot = 0, yRoot = 0, x = 0, y = 0;
    unsigned mask = 0;
    // Fails when the pointer is on another X screen, where the clip has no meaning.
    if (!XQueryPointer(display, root, &rootReturn, &child, &xRoot, &yRoot, &x, &y, &mask)) return;
    POINT p = PointOf(xRoot, yRoot);
    if (Inside(clip, p)) return;
    POINT in = Clamp(clip, p);
    // With a clip from 100 to 200 both ways, a pointer at 250,150 goes to 199,150, which at scale
    // 2 is server pixel 398,300.
    XWarpPointer(display, None, root, 0, 0, 0, 0, X(in.x), X(in.y));
    XFlush(display);
}

// Directs clicks outside the program's windows to the popup, so an open menu learns of them. A
// refused grab leaves popupGrab null, and MapNotify tries again.
void X11Backend::State::GrabForPopup(TopWindow& w) {
    EndConfineGrab();
    int result = XGrabPointer(display, w.xid, True, kPointerGrabEvents, GrabModeAsync,
                              GrabModeAsync, None, cursor, CurrentTime);
    popupGrab = result == GrabSuccess ? w.desc.hwnd : nullptr;
}

// Does nothing unless this window holds the grab. Otherwise the grab passes to another popup still
// on screen, as when a submenu closes above its parent menu, and is released when there is none.
void X11Backend::State::ReleasePopupGrab(HWND hwnd) {
    if (popupGrab != hwnd) return;
    // Cleared before the rest because StartConfineGrab refuses to run while it is set.
    popupGrab = nullptr;
    for (auto& [h, other] : windows)
        if (h != hwnd && other.desc.kind == TopLevelKind::Popup && other.visible && other.mapped) {
            GrabForPopup(other);
            return;
        }
    XUngrabPointer(display, CurrentTime);
    // A button still held means the clip needs its server-side grab back.
    if (buttonsDown) StartConfineGrab();
}

// Takes over a move or resize made by the desktop and tells the sink, unless it is the echo of the
// program's own placement.
void X11Backend::State::HandleConfigure(TopWindow& w, const XConfigureEvent& e) {
    if (w.overrideRedirect) return;
    // A synthetic event from the window manager carries root coordinates, while a real one is
    // relative to the parent. The two agree only while the parent is the root.
    int x = e.x, y = e.y;
    if (!e.send_event && w.reparented) {
        // Relative to the window manager's frame: ask where that puts it on the screen.
        ::Window child = None;
        if (!XTranslateCoordinates(display, w.xid, root, 0, 0, &x, &y, &child)) return;
    }
    // Position and size are converted separately so that moving a window cannot change its size.
    // At scale 2, x = 3 and width 101 give 1 to 51, 50 wide; converting the right edge 104 itself
    // would give 52.
    RECT content{P(x), P(y), P(x) + P(e.width), P(y) + P(e.height)};
    const RECT& old = w.desc.content;
    // PlaceTopLevel stores the content before it sends the request, so the server's confirmation
    // ends here. Without the check, program and desktop could keep answering each other.
    if (content.left == old.left && content.top == old.top && content.right == old.right &&
        content.bottom == old.bottom)
        return;
    w.desc.content = content;
    // Sized before the sink hears of the change, so drawing that follows finds an image of the new
    // size.
    w.image->Resize(e.width, e.height);
    InputContentMoved(w.desc.hwnd, content);
}

// Follows WM_STATE, through which the window manager tells whether a window is iconic. A deleted
// or unreadable property counts as not iconic.
void X11Backend::State::HandleProperty(TopWindow& w, const XPropertyEvent& e) {
    if (e.atom != atoms.wmState) return;
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    bool iconic = false;
    if (e.state == PropertyNewValue &&
        XGetWindowProperty(display, w.xid, atoms.wmState, 0, 2, False, atoms.wmState, &type,
                           &format, &count, &after, &data) == Success &&
        format == 32 && count >= 1 && data != nullptr)
        iconic = reinterpret_cast<unsigned long*>(data)[0] == IconicState;
    // Xlib can return an allocated block even when the format or count does not fit, so it is
    // freed apart from that test.
    if (data) XFree(data);
    if (iconic == w.minimized) return;
    // Stored before the report, so a SetTopLevelState call that results from it sees no change and
    // sends nothing back.
    w.minimized = iconic;
    InputMinimizedChanged(w.desc.hwnd, iconic);
}

// Turns X button numbers into mouse buttons or wheel steps. X counts the middle button as 2 and
// the right one as 3, unlike the order of MouseButton.
void X11Backend::State::HandleButton(const XButtonEvent& e) {
    POINT p = PointOf(e.x_root, e.y_root);
    bool down = e.type == ButtonPress;
    MouseButton button;
    switch (e.button) {
    case Button1:
        button = MouseButton::Left;
        break;
    case Button2:
        button = MouseButton::Middle;
        break;
    case Button3:
        button = MouseButton::Right;
        break;
    case Button4:
    case Button5:
        // Wheel notches come as presses (and releases, which say nothing more).
        if (down) InputWheel(e.button == Button4 ? WHEEL_DELTA : -WHEEL_DELTA, p);
        return;
    default:
        return; // sideways scrolling and side buttons are not presses
    }
    // Button1 gives 1, Button2 gives 2 and Button3 gives 4.
    unsigned bit = 1u << (e.button - Button1);
    if (down) {
        // ConfinePointer reads these bits too, so a clip set in the middle of a drag also gets its
        // grab.
        buttonsDown |= bit;
        if (!confineGrab) StartConfineGrab();
    } else {
        buttonsDown &= ~bit;
    }
    InputPointerButton(button, down, p);
    // The grab lasts until the last button is up: with left and right held the bits are 5, and
    // releasing left leaves 4. The release is reported first.
    if (!down && buttonsDown == 0) EndConfineGrab();
}

// Serves motion and crossing events alike. The server's pointer is pulled back into the clip here,
// while the sink gets the point as reported and clamps it itself.
void X11Backend::State::HandleMotion(int xRoot, int yRoot) {
    POINT p = PointOf(xRoot, yRoot);
    if (clipped && !clipSuspended && !confineGrab && !Inside(clip, p)) {
        POINT in = Clamp(clip, p);
        XWarpPointer(display, None, root, 0, 0, 0, 0, X(in.x), X(in.y));
    }
    InputPointerMove(p);
}

// Decides after the drain whether the focus really left the program, by asking the server who has
// it now.
void X11Backend::State::FinishFocusOut() {
    if (!focusOutPending) return;
    focusOutPending = false;
    ::Window focused = None;
    int revert = 0;
    XGetInputFocus(display, &focused, &revert);
    if (FindX(focused) != nullptr) return; // its FocusIn is on the way
    if (focus != nullptr) {
        // Updated before the report, so anything called from it already sees that no window has
        // the focus.
        focus = nullptr;
        InputFocusChanged(nullptr);
    }
}

// The clipboard gets the first look, since selection traffic concerns the leader window, which has
// no record. Pointer events come next and need no record either; what remains is dropped when its
// window is unknown, for example just after it was destroyed.
void X11Backend::State::HandleEvent(XEvent& e) {
    switch (clipboard->HandleEvent(e)) {
    case X11Clipboard::Notice::TakenByOther:
        takenByOtherPending = true;
        return;
    case X11Clipboard::Notice::Handled:
        return;
    case X11Clipboard::Notice::NotMine:
        break;
    }
    if (e.type == MappingNotify) {
        // Xlib caches the keyboard mapping and would go on translating with the old one after a
        // layout change.
        XRefreshKeyboardMapping(&e.xmapping);
        return;
    }
    TopWindow* w = FindX(e.xany.window);
    // Handled before the null check on w, because during a confine grab these events can arrive
    // for confineWindow.
    switch (e.type) {
    case ButtonPress:
    case ButtonRelease:
        HandleButton(e.xbutton);
        return;
    case MotionNotify:
        HandleMotion(e.xmotion.x_root, e.xmotion.y_root);
        return;
    case EnterNotify:
    case LeaveNotify:
        // Crossings caused by a grab starting or ending are not pointer movement.
        if (e.xcrossing.mode == NotifyNormal) HandleMotion(e.xcrossing.x_root, e.xcrossing.y_root);
        return;
    default:
        break;
    }
    if (w == nullptr) return;
    switch (e.type) {
    case Expose:
        // Repainted from the kept image, so the program is not asked to draw.
        w->image->Put(w->xid, gc, e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height);
        break;
    case MapNotify:
        w->mapped = true;
        if (w->focusWhenMapped) {
            w->focusWhenMapped = false;
            RequestFocus(*w);
        }
        // Second chance for a popup whose grab was refused when it was shown. The visible test
        // keeps a late MapNotify from grabbing for a popup already hidden again.
        if (w->desc.kind == TopLevelKind::Popup && w->visible && popupGrab != w->desc.hwnd)
            GrabForPopup(*w);
        break;
    case UnmapNotify:
        w->mapped = false;
        break;
    case ReparentNotify:
        w->reparented = e.xreparent.parent != root;
        break;
    case ConfigureNotify:
        HandleConfigure(*w, e.xconfigure);
        break;
    case PropertyNotify:
        HandleProperty(*w, e.xproperty);
        break;
    case ClientMessage:
        if (e.xclient.message_type != atoms.wmProtocols || e.xclient.format != 32) break;
        if (static_cast<Atom>(e.xclient.data.l[0]) == atoms.wmDeleteWindow) {
            InputCloseRequest(w->desc.hwnd);
        } else if (static_cast<Atom>(e.xclient.data.l[0]) == atoms.netWmPing) {
            // The ping goes back unchanged except for its window, which tells the window manager
            // that the program still answers.
            XEvent reply = e;
            reply.xclient.window = root;
            XSendEvent(display, root, False, SubstructureNotifyMask | SubstructureRedirectMask,
                       &reply);
        }
        break;
    case FocusIn:
        // Focus changes made by a keyboard grab, by the pointer's position or by a child window do
        // not change the active window.
        if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab ||
            e.xfocus.detail == NotifyPointer || e.xfocus.detail == NotifyInferior)
            break;
        focusOutPending = false;
        keys->SetContextFocus(w->ic, true);
        // Keys let go while another program had the focus sent their releases there, so the key
        // state is brought up to date on the way in, before the program hears of its activation.
        if (focus == nullptr) keys->ReleaseKeysNoLongerDown();
        if (focus != w->desc.hwnd) {
            focus = w->desc.hwnd;
            InputFocusChanged(focus);
        }
        break;
    case FocusOut:
        if (e.xfocus.mode == NotifyGrab || e.xfocus.mode == NotifyUngrab ||
            e.xfocus.detail == NotifyPointer || e.xfocus.detail == NotifyInferior)
            break;
        keys->SetContextFocus(w->ic, false);
        // Whether this is a real loss is settled by FinishFocusOut, since a FocusIn for another
        // window of the program may follow.
        focusOutPending = true;
        break;
    default:
        break;
    }
}

// Common path for fresh and deferred events.
void X11Backend::State::ProcessEvent(XEvent& e) {
    NoteTime(e);
    // The input method must see events before they are used. A key goes on to X11KeyInput even
    // when filtered, with the flag saying so; other filtered events are dropped.
    bool filtered = XFilterEvent(&e, None);
    if (e.type == KeyPress || e.type == KeyRelease) {
        TopWindow* w = FindX(e.xkey.window);
        keys->Handle(e.xkey, filtered, w ? w->ic : nullptr);
        return;
    }
    // Lets key input still held back go out first, so a click cannot overtake the key typed before
    // it.
    keys->Flush();
    if (!filtered) HandleEvent(e);
}

// While the clipboard waits for another program, only what needs no program code is served:
// exposes, pings and other clipboard requests. The rest waits for the next pump.
void X11Backend::State::ServeDuringWait(XEvent& e) {
    switch (clipboard->HandleEvent(e)) {
    case X11Clipboard::Notice::TakenByOther:
        takenByOtherPending = true; // told to the program at the end of the next pump
        return;
    case X11Clipboard::Notice::Handled:
        return;
    case X11Clipboard::Notice::NotMine:
        break;
    }
    TopWindow* w = FindX(e.xany.window);
    if (w && e.type == Expose) {
        w->image->Put(w->xid, gc, e.xexpose.x, e.xexpose.y, e.xexpose.width, e.xexpose.height);
        return;
    }
    // HandleEvent's answer to a ping runs no program code. A close request has the same message
    // type, so the protocol atom is compared as well.
    if (w && e.type == ClientMessage && e.xclient.message_type == atoms.wmProtocols &&
        static_cast<Atom>(e.xclient.data.l[0]) == atoms.netWmPing) {
        HandleEvent(e);
        return;
    }
    // Kept in arrival order; DrainQueue replays these before it reads anything newer.
    deferred.push_back(e);
}

// Returns whether anything was processed, which PumpEvents uses to decide if it may sleep.
bool X11Backend::State::DrainQueue() {
    bool any = !deferred.empty();
    // Taken into a local list because handling an event may lead to another clipboard wait, which
    // appends to deferred and would upset a loop over it.
    std::vector<XEvent> events = std::move(deferred);
    deferred.clear();
    for (XEvent& e : events) ProcessEvent(e);
    // What exceeds the limit stays queued in Xlib and is read by the next pump.
    for (int n = 0; n < kEventsPerPump && XPending(display); ++n) {
        XEvent e;
        XNextEvent(display, &e);
        ProcessEvent(e);
        any = true;
    }
    return any;
}

// Takes over the open connection and sets up what the windows share. Visual, atoms, scale and
// leader come first because the GC and the key, cursor and clipboard helpers are built from them.
X11Backend::X11Backend(_XDisplay* display) : s_(std::make_unique<State>()) {
    State& s = *s_;
    InstallX11ErrorHandlers();
    ClockUseReal();
    // The desktop reports motion as fast as it comes; the queue keeps only the newest step.
    SetMouseMoveCoalescing(true);
    s.display = display;
    s.screen = DefaultScreen(display);
    s.root = RootWindow(display, s.screen);
    s.visual = DefaultVisual(display, s.screen);
    s.depth = DefaultDepth(display, s.screen);
    s.colormap = DefaultColormap(display, s.screen);
    // Looks for a 24-bit TrueColor visual when the default is of another class. A window with a
    // visual other than the default needs a colormap made for it, so the three values change
    // together.
    if (s.visual->c_class != TrueColor) {
        XVisualInfo info{};
        if (XMatchVisualInfo(display, s.screen, 24, TrueColor, &info)) {
            s.visual = info.visual;
            s.depth = info.depth;
            s.colormap = XCreateColormap(display, s.root, s.visual, AllocNone);
        }
    }
    InternX11Atoms(display, &s.atoms);
    s.scale = ScaleForXftDpi(XftDpiOf(XResourceManagerString(display)));
    int major = 0, minor = 0;
    Bool pixmaps = False;
    s.shm = XShmQueryVersion(display, &major, &minor, &pixmaps);
    int fixesEvents = 0, fixesErrors = 0;
    if (XFixesQueryExtension(display, &fixesEvents, &fixesErrors)) s.xfixesEventBase = fixesEvents;

    XSetWindowAttributes a{};
    // Property changes are events that carry a server time, which ClipboardChanged may need before
    // any input has come.
    a.event_mask = PropertyChangeMask;
    a.override_redirect = True;
    s.leader = XCreateWindow(display, s.root, -10, -10, 1, 1, 0, 0, InputOnly, CopyFromParent,
                             CWEventMask | CWOverrideRedirect, &a);
    XChangeProperty(display, s.leader, s.atoms.wmClientLeader, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&s.leader), 1);
    // A GC works only with drawables of the depth it was made for. The scratch pixmap supplies the
    // chosen depth while no window exists yet, and the GC outlives it.
    Pixmap scratch = XCreatePixmap(display, s.root, 1, 1, static_cast<unsigned>(s.depth));
    s.gc = XCreateGC(display, scratch, 0, nullptr);
    XFreePixmap(display, scratch);

    s.keys = std::make_unique<X11KeyInput>(display);
    s.cursors = std::make_unique<X11Cursors>(display, s.root, s.scale);
    s.clipboard = std::make_unique<X11Clipboard>(display, s.atoms, s.leader, s.xfixesEventBase);
    s.cursor = s.cursors->Get(CursorImage{32512, 0, 0, 0, 0, nullptr, nullptr});

    // Made once per process and left open for a later backend. Non-blocking mode serves both ends:
    // the handler cannot stall and the read loop in PumpEvents ends when the pipe is empty. On
    // failure both ends are -1 and the rest of the code does without.
    if (g_signalPipe[0] < 0 && pipe2(g_signalPipe, O_NONBLOCK | O_CLOEXEC) != 0)
        g_signalPipe[0] = g_signalPipe[1] = -1;
    struct sigaction term {};
    term.sa_handler = OnTerminate;
    sigemptyset(&term.sa_mask);
    sigaction(SIGTERM, &term, &s.previousTerm);
    XFlush(display);
}

// Undoes the setup in dependency order: the clipboard is handed over while its connection and
// leader window still exist, input contexts go before their windows, and the helpers go before the
// display is closed.
X11Backend::~X11Backend() {
    State& s = *s_;
    sigaction(SIGTERM, &s.previousTerm, nullptr);
    s.EndConfineGrab();
    if (s.popupGrab) XUngrabPointer(s.display, CurrentTime);
    s.clipboard->HandOverToManager(s.lastTime);
    for (auto& [hwnd, w] : s.windows) {
        s.keys->DestroyContext(w.ic);
        w.image.reset();
        XDestroyWindow(s.display, w.xid);
    }
    s.windows.clear();
    s.clipboard.reset();
    s.cursors.reset();
    s.keys.reset();
    if (s.confineWindow != None) XDestroyWindow(s.display, s.confineWindow);
    XDestroyWindow(s.display, s.leader);
    XFreeGC(s.display, s.gc);
    XCloseDisplay(s.display);
}

// Size in program pixels, rounded down: a server width of 3841 at scale 2 is reported as 1920.
ScreenInfo X11Backend::Screen() const {
    return {DisplayWidth(s_->display, s_->screen) / s_->scale,
            DisplayHeight(s_->display, s_->screen) / s_->scale, 96, 96};
}

// Creates the X window with its properties, input context and image but does not map it;
// ShowTopLevel does that. Properties are in place by then, since window managers read many of them
// at the map request.
void X11Backend::CreateTopLevel(const TopLevelDesc& desc) {
    State& s = *s_;
    // A handle that already has a window gets a fresh one; the old X window and its index entry
    // would otherwise stay behind.
    DestroyTopLevel(desc.hwnd);
    State::TopWindow& w = s.windows[desc.hwnd];
    w.desc = desc;
    w.overrideRedirect = desc.kind == TopLevelKind::Tooltip || desc.kind == TopLevelKind::Popup;
    w.resizable = (GetWindowLongA(desc.hwnd, GWL_STYLE) & WS_THICKFRAME) != 0;

    const RECT& c = desc.content;
    // X refuses windows of zero width or height, so empty content still gets one pixel.
    int width = std::max(1, s.X(c.right - c.left));
    int height = std::max(1, s.X(c.bottom - c.top));
    XSetWindowAttributes a{};
    a.background_pixmap = None; // exposes are served from the shown image
    // Border and colormap must be given explicitly: with a visual or depth unlike the parent's,
    // the inherited defaults make the creation fail.
    a.border_pixel = 0;
    a.colormap = s.colormap;
    a.event_mask = kTopLevelEvents;
    a.override_redirect = w.overrideRedirect;
    // Keeps the existing picture at the top left when the size changes, where the server would
    // otherwise discard it.
    a.bit_gravity = NorthWestGravity;
    a.cursor = s.cursor;
    a.save_under = desc.kind == TopLevelKind::Tooltip || desc.kind == TopLevelKind::Popup;
    w.xid = XCreateWindow(s.display, s.root, s.X(c.left), s.X(c.top), static_cast<unsigned>(width),
                          static_cast<unsigned>(height), 0, s.depth, InputOutput, s.visual,
                          CWBackPixmap | CWBorderPixel | CWColormap | CWEventMask |
                              CWOverrideRedirect | CWBitGravity | CWCursor | CWSaveUnder,
                          &a);
    s.byXid[w.xid] = desc.hwnd;

    XWMHints* hints = XAllocWMHints();
    if (hints) {
        hints->flags = InputHint | StateHint | WindowGroupHint;
        hints->input = desc.kind != TopLevelKind::Tooltip && desc.kind != TopLevelKind::Popup;
        hints->initial_state = NormalState;
        hints->window_group = s.leader;
    }
    XClassHint* classHint = XAllocClassHint();
    // Writable arrays because XClassHint holds plain char pointers; they need to last only until
    // XSetWMProperties has sent them.
    char resName[] = "tessalyne";
    char resClass[] = "Tessalyne";
    if (classHint) {
        classHint->res_name = resName;
        classHint->res_class = resClass;
    }
    // The size hints are left null here because UpdateNormalHints writes them next.
    XSetWMProperties(s.display, w.xid, nullptr, nullptr, nullptr, 0, nullptr, hints, classHint);
    if (hints) XFree(hints);
    if (classHint) XFree(classHint);
    s.UpdateNormalHints(w);

    Atom protocols[] = {s.atoms.wmDeleteWindow, s.atoms.netWmPing};
    XSetWMProtocols(s.display, w.xid, protocols, 2);
    long pid = static_cast<long>(getpid());
    XChangeProperty(s.display, w.xid, s.atoms.netWmPid, XA_CARDINAL, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&pid), 1);
    XChangeProperty(s.display, w.xid, s.atoms.wmClientLeader, XA_WINDOW, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&s.leader), 1);
    Atom type = s.atoms.netWmWindowTypeNormal;
    switch (desc.kind) {
    case TopLevelKind::Dialog:
        type = s.atoms.netWmWindowTypeDialog;
        break;
    case TopLevelKind::Utility:
        type = s.atoms.netWmWindowTypeUtility;
        break;
    case TopLevelKind::Tooltip:
        type = s.atoms.netWmWindowTypeTooltip;
        break;
    case TopLevelKind::Popup:
        type = s.atoms.netWmWindowTypeDropdownMenu;
        break;
    case TopLevelKind::Normal:
        break;
    }
    s.SetAtomList(w.xid, s.atoms.netWmWindowType, {type});
    s.UpdateNetState(w);
    if (desc.kind == TopLevelKind::Dialog || desc.kind == TopLevelKind::Utility) {
        // The hint is skipped when the owner has no X window here, which also covers a null owner.
        if (State::TopWindow* owner = s.Find(desc.owner))
            XSetTransientForHint(s.display, w.xid, owner->xid);
    }
    if (!desc.decorated && !w.overrideRedirect) {
        // Motif hints: flags = decorations given, decorations = none.
        long motif[5] = {2, 0, 0, 0, 0};
        XChangeProperty(s.display, w.xid, s.atoms.motifWmHints, s.atoms.motifWmHints, 32,
                        PropModeReplace, reinterpret_cast<const unsigned char*>(motif), 5);
    }

    IconPicture icon{};
    if (desc.icon && DescribeIcon(desc.icon, &icon)) {
        std::vector<long> items = NetWmIconOf(icon);
        XChangeProperty(s.display, w.xid, s.atoms.netWmIcon, XA_CARDINAL, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(items.data()),
                        static_cast<int>(items.size()));
    }

    w.ic = s.keys->CreateContext(w.xid);
    // The input method may need further events. XSelectInput replaces the whole mask, so the usual
    // events are named again.
    if (w.ic) XSelectInput(s.display, w.xid, kTopLevelEvents | s.keys->ContextEventMask(w.ic));
    w.image = std::make_unique<X11ShownImage>(s.display, s.visual, s.depth, s.shm);
    w.image->Resize(width, height);
    // Needs the record already in the map, and its flush sends the requests queued above.
    SetTitle(desc.hwnd, desc.title);
}

void X11Backend::DestroyTopLevel(HWND hwnd) {
    State& s = *s_;
    State::TopWindow* w = s.Find(hwnd);
    if (w == nullptr) return;
    // Done while the record still exists, so the grab can pass to another popup; the search there
    // skips this window.
    s.ReleasePopupGrab(hwnd);
    s.keys->DestroyContext(w->ic);
    w->image.reset();
    XDestroyWindow(s.display, w->xid);
    // The index entry goes first, since w points into the record that the next line destroys.
    s.byXid.erase(w->xid);
    s.windows.erase(hwnd);
    if (s.focus == hwnd) s.focus = nullptr;
    XFlush(s.display);
}

// Maps or withdraws the window. Showing may also suspend the cursor clip, grab the pointer for a
// popup and ask for the focus; hiding gives the grab back and forgets a waiting focus request.
void X11Backend::ShowTopLevel(HWND hwnd, bool visible, bool activate) {
    State& s = *s_;
    State::TopWindow* w = s.Find(hwnd);
    if (w == nullptr) return;
    w->visible = visible;
    if (visible) {
        // A dialog needs the whole desktop: a cursor clip lets go of the pointer meanwhile.
        if (w->desc.kind == TopLevelKind::Dialog && s.clipped) {
            s.EndConfineGrab();
            s.clipSuspended = true;
        }
        if (!w->mapped && !w->overrideRedirect) {
            s.UpdateNetState(*w);
            if (XWMHints* hints = XAllocWMHints()) {
                hints->flags = InputHint | StateHint | WindowGroupHint;
                hints->input = True;
                // A window minimized while hidden has to start as an icon, and the window manager
                // reads this at the map request.
                hints->initial_state = w->minimized ? IconicState : NormalState;
                hints->window_group = s.leader;
                XSetWMHints(s.display, w->xid, hints);
                XFree(hints);
            }
        }
        XMapRaised(s.display, w->xid);
        if (w->desc.kind == TopLevelKind::Popup) {
            // Nothing manages a popup: it is viewable once the server has the request, and the
            // grab holds from then on, so a click elsewhere comes to the menu loop.
            XSync(s.display, False);
            s.GrabForPopup(*w);
        }
        // Usually the MapNotify has not come yet, so RequestFocus only leaves a note for it.
        if (activate && !w->minimized) s.RequestFocus(*w);
    } else {
        s.ReleasePopupGrab(hwnd);
        // XWithdrawWindow also notifies the window manager, which matters for an iconified window:
        // it is unmapped already, so a plain unmap would produce no event.
        if (w->overrideRedirect)
            XUnmapWindow(s.display, w->xid);
        else
            XWithdrawWindow(s.display, w->xid, s.screen);
        // Cleared at once rather than at UnmapNotify, so showing the window again right away takes
        // the path for an unmapped one.
        w->mapped = false;
        w->focusWhenMapped = false;
    }
    XFlush(s.display);
}

void X11Backend::PlaceTopLevel(HWND hwnd, const RECT& frame, const RECT& content) {
    State& s = *s_;
    State::TopWindow* w = s.Find(hwnd);
    if (w == nullptr) return;
    w->desc.frame = frame;
    // Must be stored before the request goes out; HandleConfigure recognises the echo by it.
    w->desc.content = content;
    int width = std::max(1, s.X(content.right - content.left));
    int height = std::max(1, s.X(content.bottom - content.top));
    w->image->Resize(width, height);
    // Sent before the resize: a fixed-size window still has the old size as its minimum and
    // maximum, and the window manager could hold it to that.
    s.UpdateNormalHints(*w);
    XMoveResizeWindow(s.display, w->xid, s.X(content.left), s.X(content.top),
                      static_cast<unsigned>(width), static_cast<unsigned>(height));
    XFlush(s.display);
}

// Acts only on differences. For a mapped window maximizing is a request to the window manager; for
// an unmapped one it is written into the property read at the next map.
void X11Backend::SetTopLevelState(HWND hwnd, bool maximized, bool minimized) {
    State& s = *s_;
    State::TopWindow* w = s.Find(hwnd);
    if (w == nullptr) return;
    if (maximized != w->maximized) {
        w->maximized = maximized;
        if (w->mapped)
            s.SendNetState(*w, maximized, s.atoms.netWmStateMaximizedVert,
                           s.atoms.netWmStateMaximizedHorz);
        else
            s.UpdateNetState(*w);
    }
    if (minimized != w->minimized) {
        // Recorded even for a hidden window, whose next ShowTopLevel turns it into the initial
        // state.
        w->minimized = minimized;
        if (w->visible) {
            if (minimized) {
                if (s.HaveWindowManager())
                    XIconifyWindow(s.display, w->xid, s.screen);
                else
                    XUnmapWindow(s.display, w->xid); // nobody keeps an icon: the window goes
            } else {
                XMapRaised(s.display, w->xid);
            }
        }
    }
    XFlush(s.display);
}

void X11Backend::RaiseTopLevel(HWND hwnd) {
    if (State::TopWindow* w = s_->Find(hwnd)) {
        XRaiseWindow(s_->display, w->xid);
        XFlush(s_->display);
    }
}

void X11Backend::ActivateTopLevel(HWND hwnd) {
    if (State::TopWindow* w = s_->Find(hwnd)) {
        s_->RequestFocus(*w);
        XFlush(s_->display);
    }
}

// Sets the title in two encodings: UTF-8 for the newer desktop properties and Latin-1 for the
// classic ones, whose STRING type allows no more.
void X11Backend::SetTitle(HWND hwnd, const std::string& title) {
    State& s = *s_;
    State::TopWindow* w = s.Find(hwnd);
    if (w == nullptr) return;
    w->desc.title = title;
    std::string utf8 = Cp1252ToUtf8(title);
    std::string latin1 = Cp1252ToLatin1(title);
    auto set = [&](Atom property, Atom type, const std::string& text) {
        XChangeProperty(s.display, w->xid, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(text.data()),
                        static_cast<int>(text.size()));
    };
    set(s.atoms.netWmName, s.atoms.utf8String, utf8);
    set(s.atoms.netWmIconName, s.atoms.utf8String, utf8);
    set(XA_WM_NAME, XA_STRING, latin1);
    set(XA_WM_ICON_NAME, XA_STRING, latin1);
    XFlush(s.display);
}

void X11Backend::SetMinTrackSize(HWND hwnd, SIZE size) {
    State& s = *s_;
    State::TopWindow* w = s.Find(hwnd);
    if (w == nullptr) return;
    // Affects resizable windows only; UpdateNormalHints gives the others a fixed size.
    w->minTrack = size;
    s.UpdateNormalHints(*w);
    XFlush(s.display);
}

// Copies the changed rectangles into the kept image and from there to the window. If the window is
// not on screen the server drops the drawing, and a later Expose brings it from the image.
void X11Backend::Present(HWND hwnd, const PixelView& buffer, const RECT* rects, size_t count) {
    State& s = *s_;
    State::TopWindow* w = s.Find(hwnd);
    if (w == nullptr || count == 0) return;
    w->image->Update(buffer, rects, count, s.scale);
    for (size_t i = 0; i < count; ++i) {
        const RECT& r = rects[i];
        // At scale 2 the rectangle 10,10 to 20,15 is put at 20,20 with size 20x10.
        w->image->Put(w->xid, s.gc, s.X(r.left), s.X(r.top), s.X(r.right - r.left),
                      s.X(r.bottom - r.top));
    }
    XFlush(s.display);
}

void X11Backend::SetCursorImage(const CursorImage& cursor) {
    State& s = *s_;
    Cursor c = s.cursors->Get(cursor);
    // Programs tend to set the cursor on each mouse move, so an unchanged one costs no request.
    if (c == None || c == s.cursor) return;
    s.cursor = c;
    for (auto& [hwnd, w] : s.windows) XDefineCursor(s.display, w.xid, c);
    // An active grab shows the cursor it was given when it began, whatever the windows define, so
    // it has to be changed separately.
    if (s.confineGrab || s.popupGrab)
        XChangeActivePointerGrab(s.display, kPointerGrabEvents, c, CurrentTime);
    XFlush(s.display);
}

void X11Backend::WarpPointer(POINT screen) {
    XWarpPointer(s_->display, None, s_->root, 0, 0, 0, 0, s_->X(screen.x), s_->X(screen.y));
    XFlush(s_->display);
}

// Sets or, with null, lifts the cursor clip. A new clip also ends a suspension left by a dialog.
void X11Backend::ConfinePointer(const RECT* rect) {
    State& s = *s_;
    s.clipSuspended = false;
    if (rect == nullptr) {
        s.clipped = false;
        s.EndConfineGrab();
        return;
    }
    s.clipped = true;
    s.clip = *rect;
    // With no button down there is no grab; HandleMotion and KeepPointerInside then hold the
    // pointer.
    if (s.buttonsDown) s.StartConfineGrab();
}

// The beep is a tone of the sound device; the desktop's bell (often muted) only stands in when
// no tone can sound.
void X11Backend::Beep() {
    if (PlayBeepTone()) return;
    XBell(s_->display, 0);
    XFlush(s_->display);
}

void X11Backend::ClipboardChanged(const std::vector<UINT>& formats) {
    State& s = *s_;
    // The bytes are taken now: what is served later (and handed to a clipboard manager at
    // exit) no longer depends on the program's own store.
    std::map<UINT, std::string> data;
    for (UINT format : formats) {
        std::string bytes;
        // A format whose bytes cannot be had is left out rather than offered empty.
        if (ClipboardDataBytes(format, &bytes)) data[format] = std::move(bytes);
    }
    Time time = s.lastTime;
    // Selection ownership needs a real server time, because other requests are ordered by it;
    // CurrentTime would not do.
    if (time == CurrentTime) time = X11ServerTime(s.display, s.leader, s.atoms.timeProperty);
    s.clipboard->Own(std::move(data), time);
    XFlush(s.display);
}

bool X11Backend::ForeignClipboardFormats(std::vector<UINT>* formats) {
    State& s = *s_;
    // The callback runs for events that arrive while the other program is being waited for. It
    // borrows the state, which outlives this call.
    return s.clipboard->ForeignFormats(formats, [&s](XEvent& e) { s.ServeDuringWait(e); });
}

bool X11Backend::ForeignClipboardData(UINT format, std::string* bytes) {
    State& s = *s_;
    return s.clipboard->ForeignData(format, bytes, [&s](XEvent& e) { s.ServeDuringWait(e); });
}

// Processes what has arrived and, if there was nothing, waits for more: zero does not wait, a
// negative value waits without limit. Postponed reports follow after the drain, with the session's
// end last.
void X11Backend::PumpEvents(long long waitMs) {
    State& s = *s_;
    bool any = s.DrainQueue();
    bool terminate = false;
    if (!any && waitMs != 0) {
        long long timeout = waitMs < 0 ? -1 : std::min<long long>(waitMs, INT_MAX);
        // An endless wait or one of 500 ms becomes 50 ms here, so the pointer check below keeps
        // running even when no event comes.
        if (s.clipped && !s.confineGrab && (timeout < 0 || timeout > kClipCheckMs))
            timeout = kClipCheckMs;
        // Requests still in Xlib's buffer must go out before sleeping, or the events they would
        // cause never come to end the wait.
        XFlush(s.display);
        pollfd fds[2] = {{ConnectionNumber(s.display), POLLIN, 0}, {g_signalPipe[0], POLLIN, 0}};
        // SIGTERM can interrupt the wait, and poll then returns -1; the byte in the pipe is found
        // below all the same.
        if (poll(fds, g_signalPipe[0] >= 0 ? 2 : 1, static_cast<int>(timeout)) > 0) s.DrainQueue();
    }
    if (g_signalPipe[0] >= 0) {
        // Empties the pipe, so several signals since the last pump become one request.
        char drain[16];
        while (read(g_signalPipe[0], drain, sizeof drain) > 0) terminate = true;
    }
    s.keys->Flush();
    // Runs after both drains, when a FocusIn that belongs to an earlier FocusOut has had its
    // chance to arrive.
    s.FinishFocusOut();
    s.KeepPointerInside();
    if (s.takenByOtherPending) {
        s.takenByOtherPending = false;
        InputClipboardTakenByOther();
    }
    if (terminate) InputEndSessionRequest();
    XFlush(s.display);
}

_XDisplay* X11Backend::XDisplay() const {
    return s_->display;
}

// Returns 0, which is X's None, for a handle without a window.
unsigned long X11Backend::XWindowOf(HWND hwnd) const {
    State::TopWindow* w = s_->Find(hwnd);
    return w ? w->xid : 0;
}

int X11Backend::Scale() const {
    return s_->scale;
}

// True as soon as one window's image uses shared memory, so it is false while no window exists.
bool X11Backend::UsesSharedMemory() const {
    for (const auto& [hwnd, w] : s_->windows)
        if (w.image->UsesShm()) return true;
    return false;
}

bool X11Backend::HasInputMethod() const {
    return s_->keys->HasInputMethod();
}

// Returns null when there is no display to use, with the reason in error if the caller passed one.
// On success the backend owns the connection and closes it in its destructor.
std::unique_ptr<Backend> CreateX11Backend(std::string* error) {
    const char* name = std::getenv("DISPLAY");
    if (name == nullptr || *name == 0) {
        if (error)
            *error = "Tessalyne needs an X display to show its windows, and DISPLAY is not set.";
        return nullptr;
    }
    Display* display = XOpenDisplay(nullptr);
    if (display == nullptr) {
        if (error)
            *error = std::string("Tessalyne cannot reach the X display \"") + name +
                     "\": it needs a display to show its windows.";
        return nullptr;
    }
    return std::make_unique<X11Backend>(display);
}

X11Backend* CurrentX11() {
    // Null without a backend and also when the current one is of another kind, such as the
    // headless one.
    return HaveBackend() ? dynamic_cast<X11Backend*>(&CurrentBackend()) : nullptr;
}

} // namespace platform
