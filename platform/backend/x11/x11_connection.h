// The connection to the X display: the atoms the back end speaks, error trapping (a request
// that fails because another client's window went away must not end the program), the server
// time, the desktop's scale and what the window manager supports.
#pragma once

#include <X11/Xlib.h>

#include <string>

namespace platform {

struct X11Atoms {
    Atom wmProtocols, wmDeleteWindow, wmState, wmChangeState, wmClientLeader;
    Atom netWmPing, netWmPid, netWmName, netWmIconName, netWmIcon, netWmWindowType;
    Atom netWmWindowTypeNormal, netWmWindowTypeDialog, netWmWindowTypeUtility;
    Atom netWmWindowTypeTooltip, netWmWindowTypePopupMenu, netWmWindowTypeDropdownMenu;
    Atom netWmState, netWmStateModal, netWmStateSkipTaskbar, netWmStateSkipPager;
    Atom netWmStateAbove, netWmStateMaximizedVert, netWmStateMaximizedHorz, netWmStateHidden;
    Atom netActiveWindow, netFrameExtents, netSupportingWmCheck, netSupported;
    Atom motifWmHints, utf8String, clipboard, clipboardManager, targets, multiple, timestamp;
    Atom saveTargets, incr, atomPair, text, textPlain, textPlainUtf8, compoundText;
    Atom imageEmf, imageXEmf, applicationXEmf, imageWmf, imageXWmf, applicationXWmf;
    Atom applicationXMsMetafile, imagePng, transferProperty, timeProperty;
};

// Interns every atom in one round trip.
void InternX11Atoms(Display* display, X11Atoms* atoms);

// Installs an error handler that records errors instead of ending the program (once per
// process), and an I/O error handler that says plainly that the display went away.
void InstallX11ErrorHandlers();

// Catches the errors of the requests made while it lives. Failed() syncs with the server and
// tells whether one of them failed.
class X11ErrorTrap {
public:
    explicit X11ErrorTrap(Display* display);
    ~X11ErrorTrap();
    X11ErrorTrap(const X11ErrorTrap&) = delete;
    X11ErrorTrap& operator=(const X11ErrorTrap&) = delete;
    bool Failed();

private:
    Display* display_;
    unsigned long firstRequest_;
    int previousCount_;
};

// The server's current time, from a zero-length property change on window (which must select
// PropertyChangeMask).
Time X11ServerTime(Display* display, ::Window window, Atom property);

// The whole-number factor by which buffers are shown: 1 below an Xft.dpi of 144, otherwise the
// dpi over 96, rounded.
int ScaleForXftDpi(int dpi);
// The Xft.dpi of the display's resources (0 when not set).
int XftDpiOf(const char* resourceManager);

// The window manager's name when an EWMH window manager runs (empty otherwise).
std::string X11WindowManagerName(Display* display, const X11Atoms& atoms);

} // namespace platform
