/*
 * Sets up what the back end needs from Xlib and reads a few facts from the server. Xlib reports
 * errors asynchronously to one handler per process, so the handler only counts them and notes the
 * serial number, and X11ErrorTrap compares that record with the state at its construction.
 * InstallX11ErrorHandlers therefore has to run before a trap is relied on. The functions for the
 * desktop's scale work on plain values and need no connection.
 */
#include "platform/backend/x11/x11_connection.h"

#include <X11/Xatom.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <vector>

namespace platform {
namespace {

// Errors seen so far, with the serial number of the newest one.
int g_errorCount = 0;
unsigned long g_lastErrorSerial = 0;

int RecordError(Display*, XErrorEvent* error) {
    ++g_errorCount;
    g_lastErrorSerial = error->serial;
    return 0;
}

// Xlib cannot go on after an I/O error and ends the process itself if this handler returns.
int LostDisplay(Display*) {
    std::fprintf(stderr, "Tessalyne lost its connection to the X display and has to stop.\n");
    std::exit(1);
}

} // namespace

void InternX11Atoms(Display* display, X11Atoms* atoms) {
    struct Named {
        Atom* atom;
        const char* name;
    };
    X11Atoms& a = *atoms;
    // Each row ties a field to its atom name; a field of X11Atoms without a row here is left
    // unwritten. The results come back in the order of the names, so the final loop can match them
    // by index.
    Named names[] = {
        {&a.wmProtocols, "WM_PROTOCOLS"},
        {&a.wmDeleteWindow, "WM_DELETE_WINDOW"},
        {&a.wmState, "WM_STATE"},
        {&a.wmChangeState, "WM_CHANGE_STATE"},
        {&a.wmClientLeader, "WM_CLIENT_LEADER"},
        {&a.netWmPing, "_NET_WM_PING"},
        {&a.netWmPid, "_NET_WM_PID"},
        {&a.netWmName, "_NET_WM_NAME"},
        {&a.netWmIconName, "_NET_WM_ICON_NAME"},
        {&a.netWmIcon, "_NET_WM_ICON"},
        {&a.netWmWindowType, "_NET_WM_WINDOW_TYPE"},
        {&a.netWmWindowTypeNormal, "_NET_WM_WINDOW_TYPE_NORMAL"},
        {&a.netWmWindowTypeDialog, "_NET_WM_WINDOW_TYPE_DIALOG"},
        {&a.netWmWindowTypeUtility, "_NET_WM_WINDOW_TYPE_UTILITY"},
        {&a.netWmWindowTypeTooltip, "_NET_WM_WINDOW_TYPE_TOOLTIP"},
        {&a.netWmWindowTypePopupMenu, "_NET_WM_WINDOW_TYPE_POPUP_MENU"},
        {&a.netWmWindowTypeDropdownMenu, "_NET_WM_WINDOW_TYPE_DROPDOWN_MENU"},
        {&a.netWmState, "_NET_WM_STATE"},
        {&a.netWmStateModal, "_NET_WM_STATE_MODAL"},
        {&a.netWmStateSkipTaskbar, "_NET_WM_STATE_SKIP_TASKBAR"},
        {&a.netWmStateSkipPager, "_NET_WM_STATE_SKIP_PAGER"},
        {&a.netWmStateAbove, "_NET_WM_STATE_ABOVE"},
        {&a.netWmStateMaximizedVert, "_NET_WM_STATE_MAXIMIZED_VERT"},
        {&a.netWmStateMaximizedHorz, "_NET_WM_STATE_MAXIMIZED_HORZ"},
        {&a.netWmStateHidden, "_NET_WM_STATE_HIDDEN"},
        {&a.netActiveWindow, "_NET_ACTIVE_WINDOW"},
        {&a.netFrameExtents, "_NET_FRAME_EXTENTS"},
        {&a.netSupportingWmCheck, "_NET_SUPPORTING_WM_CHECK"},
        {&a.netSupported, "_NET_SUPPORTED"},
        {&a.motifWmHints, "_MOTIF_WM_HINTS"},
        {&a.utf8String, "UTF8_STRING"},
        {&a.clipboard, "CLIPBOARD"},
        {&a.clipboardManager, "CLIPBOARD_MANAGER"},
        {&a.targets, "TARGETS"},
        {&a.multiple, "MULTIPLE"},
        {&a.timestamp, "TIMESTAMP"},
        {&a.saveTargets, "SAVE_TARGETS"},
        {&a.incr, "INCR"},
        {&a.atomPair, "ATOM_PAIR"},
        {&a.text, "TEXT"},
        {&a.textPlain, "text/plain"},
        {&a.textPlainUtf8, "text/plain;charset=utf-8"},
        {&a.compoundText, "COMPOUND_TEXT"},
        {&a.imageEmf, "image/emf"},
        {&a.imageXEmf, "image/x-emf"},
        {&a.applicationXEmf, "application/x-emf"},
        {&a.imageWmf, "image/wmf"},
        {&a.imageXWmf, "image/x-wmf"},
        {&a.applicationXWmf, "application/x-wmf"},
        {&a.applicationXMsMetafile, "application/x-msmetafile"},
        {&a.imagePng, "image/png"},
        {&a.transferProperty, "_TESSALYNE_TRANSFER"},
        {&a.timeProperty, "_TESSALYNE_TIME"},
    };
    constexpr int count = static_cast<int>(sizeof names / sizeof names[0]);
    std::vector<char*> strings;
    for (const Named& n : names) strings.push_back(const_cast<char*>(n.name));
    std::vector<Atom> result(count, None);
    // False has the server create names it does not know yet instead of answering None.
    XInternAtoms(display, strings.data(), count, False, result.data());
    for (int i = 0; i < count; ++i) *names[i].atom = result[static_cast<size_t>(i)];
}

void InstallX11ErrorHandlers() {
    XSetErrorHandler(RecordError);
    XSetIOErrorHandler(LostDisplay);
}

X11ErrorTrap::X11ErrorTrap(Display* display)
    : display_(display), firstRequest_(NextRequest(display)), previousCount_(g_errorCount) {}

X11ErrorTrap::~X11ErrorTrap() = default;

bool X11ErrorTrap::Failed() {
    XSync(display_, False);
    // A late error of an older request does not count: with firstRequest_ at 100, an error with
    // serial 97 raises the count but fails the second test. The sync before it brings in the
    // errors of all requests sent so far.
    return g_errorCount != previousCount_ && g_lastErrorSerial >= firstRequest_;
}

Time X11ServerTime(Display* display, ::Window window, Atom property) {
    unsigned char nothing = 0;
    // Appending nothing leaves the value as it is but still brings a PropertyNotify with the
    // server's time. An append must agree with the property's existing type and format, so
    // property should be kept for this use.
    XChangeProperty(display, window, property, XA_STRING, 8, PropModeAppend, &nothing, 0);
    XEvent event;
    // The notice is due at once; the predicate picks it out of whatever else is queued.
    struct Match {
        ::Window window;
        Atom property;
    } match{window, property};
    auto isIt = [](Display*, XEvent* e, XPointer arg) -> Bool {
        const Match* m = reinterpret_cast<const Match*>(arg);
        return e->type == PropertyNotify && e->xproperty.window == m->window &&
               e->xproperty.atom == m->property;
    };
    // This blocks until the notice comes, so a window that does not select PropertyChangeMask
    // would hang here.
    XIfEvent(display, &event, isIt, reinterpret_cast<XPointer>(&match));
    return event.xproperty.time;
}

int ScaleForXftDpi(int dpi) {
    // Also catches 0, an unset dpi, which would give a factor of 0 below. Adding 48 rounds to the
    // nearest: 144 gives 192 / 96 = 2, 239 still gives 2, 240 gives 3.
    if (dpi < 144) return 1;
    return (dpi + 48) / 96;
}

int XftDpiOf(const char* resourceManager) {
    if (resourceManager == nullptr) return 0;
    const char* key = "Xft.dpi:";
    for (const char* line = resourceManager; *line;) {
        const char* end = std::strchr(line, '\n');
        size_t length = end ? static_cast<size_t>(end - line) : std::strlen(line);
        // The key must start the line and have something after it; strtod skips the blanks. The
        // first such line decides: "Xft.dpi:\t119.7" gives 120, and a value that is no number or
        // out of range gives 0.
        if (length > std::strlen(key) && std::strncmp(line, key, std::strlen(key)) == 0) {
            double dpi = std::strtod(line + std::strlen(key), nullptr);
            if (dpi > 0 && dpi < 10000) return static_cast<int>(dpi + 0.5);
            return 0;
        }
        if (end == nullptr) break;
        line = end + 1;
    }
    return 0;
}

std::string X11WindowManagerName(Display* display, const X11Atoms& atoms) {
    ::Window root = DefaultRootWindow(display);
    auto windowProperty = [&](::Window w, ::Window* value) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool ok = XGetWindowProperty(display, w, atoms.netSupportingWmCheck, 0, 1, False, XA_WINDOW,
                                     &type, &format, &count, &after, &data) == Success &&
                  type == XA_WINDOW && format == 32 && count == 1 && data != nullptr;
        // Items of format 32 arrive as an array of long, even where long has 64 bits.
        if (ok) *value = static_cast<::Window>(reinterpret_cast<unsigned long*>(data)[0]);
        if (data) XFree(data);
        return ok;
    };
    X11ErrorTrap trap(display);
    ::Window check = None, again = None;
    // The root's property can outlive the window manager that set it. Only when the window it
    // names carries the same property naming itself is a manager taken to be running; the trap
    // covers a window that vanishes between the requests.
    if (!windowProperty(root, &check) || !windowProperty(check, &again) || again != check)
        return {};
    Atom type = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string name = "window manager";
    if (XGetWindowProperty(display, check, atoms.netWmName, 0, 64, False, atoms.utf8String, &type,
                           &format, &count, &after, &data) == Success &&
        format == 8 && data != nullptr && count > 0)
        name.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    if (trap.Failed()) return {};
    return name;
}

} // namespace platform
