// Top-level windows under a real X server: what the X window shows equals the program's buffer
// (also after another window uncovered it, without a repaint, and scaled on a HiDPI display),
// titles, hints and window kinds reach the desktop, and its close request and ping are served.
#include "xvfb_session.h"

#include "platform/testing/window_pixels.h"

#include <X11/Xatom.h>
#include <X11/Xutil.h>
#include <X11/extensions/Xfixes.h>

#include <csignal>
#include <cstdlib>

namespace x11test {
namespace {

using platform::testing::PixelImage;
using platform::testing::ReadWindowPixels;

std::uint32_t ServerPixel(XImage* image, int x, int y) {
    // XGetPixel returns an unsigned long. Keeping the low 24 bits makes 0xFF123456 and 0x00123456
    // compare as the same colour, 0x123456.
    return static_cast<std::uint32_t>(XGetPixel(image, x, y)) & 0xFFFFFF;
}

// Every pixel the X window shows against the buffer, each buffer pixel scale x scale.
void ExpectShownEqualsBuffer(Display* d, ::Window w, const PixelImage& buffer, int scale) {
    // A 200 x 150 buffer at scale 2 is read as 400 x 300 server pixels. X answers BadMatch when
    // the window is not viewable or the rectangle leaves it, so callers show the window first.
    XImage* image = XGetImage(d, w, 0, 0, static_cast<unsigned>(buffer.width * scale),
                              static_cast<unsigned>(buffer.height * scale), AllPlanes, ZPixmap);
    // A fatal assertion in a helper leaves only the helper; the calling test runs on and is marked
    // as failed.
    ASSERT_NE(image, nullptr);
    int wrong = 0;
    // Both loops stop at five wrong pixels, so a wholly wrong image does not flood the log.
    // Integer division finds the source pixel: at scale 2, shown columns 4 and 5 both come from
    // buffer column 2.
    for (int y = 0; y < buffer.height * scale && wrong < 5; ++y)
        for (int x = 0; x < buffer.width * scale && wrong < 5; ++x)
            if (ServerPixel(image, x, y) != buffer.At(x / scale, y / scale)) {
                ++wrong;
                ADD_FAILURE() << "pixel " << x << "," << y << ": shown " << std::hex
                              << ServerPixel(image, x, y) << ", buffer "
                              << buffer.At(x / scale, y / scale);
            }
    // Frees the pixel data along with the XImage structure.
    XDestroyImage(image);
}

// Gives an empty string when the property is absent or has another type than the one asked for, so
// a comparison with the expected text also checks the type.
std::string StringProperty(Display* d, ::Window w, Atom property, Atom type) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::string value;
    // Success alone is not enough: for a property that does not exist the call succeeds and leaves
    // data null. The length limit counts 32-bit units, so 1024 means up to 4096 bytes.
    if (XGetWindowProperty(d, w, property, 0, 1024, False, type, &actual, &format, &count, &after,
                           &data) == Success &&
        data)
        value.assign(reinterpret_cast<const char*>(data), count);
    if (data) XFree(data);
    return value;
}

// Xlib hands out format 32 items as an array of long, whatever the size of long, which is why the
// data is read as unsigned long and not as 32-bit integers.
std::vector<Atom> AtomsProperty(Display* d, ::Window w, const char* name) {
    Atom actual = None;
    int format = 0;
    unsigned long count = 0, after = 0;
    unsigned char* data = nullptr;
    std::vector<Atom> atoms;
    if (XGetWindowProperty(d, w, XInternAtom(d, name, False), 0, 64, False, XA_ATOM, &actual,
                           &format, &count, &after, &data) == Success &&
        data)
        atoms.assign(reinterpret_cast<unsigned long*>(data),
                     reinterpret_cast<unsigned long*>(data) + count);
    if (data) XFree(data);
    return atoms;
}

bool Has(const std::vector<Atom>& atoms, Display* d, const char* name) {
    // With False the atom is created if the server does not know the name yet; such an atom is
    // simply not in the list, and the answer is false.
    return std::find(atoms.begin(), atoms.end(), XInternAtom(d, name, False)) != atoms.end();
}

TEST_F(X11Test, ShownWindowEqualsItsBufferAndExposesNeedNoRepaint) {
    HWND hwnd = MakeWindow({60, 40, 60 + 260, 40 + 190});
    ASSERT_NE(hwnd, nullptr);
    ASSERT_TRUE(PumpUntil([&] { return paints > 0; }));
    PumpFor(50);
    Sync();
    // This copy is taken once and used for both comparisons, before and after the covering window.
    PixelImage buffer = ReadWindowPixels(hwnd);
    ASSERT_GT(buffer.width, 200);
    ExpectShownEqualsBuffer(Dpy(), XWindow(hwnd), buffer, 1);

    // The X window sits where the program says its client area is.
    RECT client;
    GetClientRect(hwnd, &client);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    int x = 0, y = 0;
    ::Window child;
    // The server's own answer for the window's top left corner in root coordinates, to hold
    // against what ClientToScreen computes.
    XTranslateCoordinates(Dpy(), XWindow(hwnd), DefaultRootWindow(Dpy()), 0, 0, &x, &y, &child);
    EXPECT_EQ(x, origin.x);
    EXPECT_EQ(y, origin.y);

    // Another window covers it and goes: the uncovered part comes back from the shown image.
    XSetWindowAttributes a{};
    // Override-redirect keeps a window manager out of the mapping, so the cover lies exactly where
    // it was asked for.
    a.override_redirect = True;
    // Full red cannot be mistaken for the test pattern: PatternColor gives zero green and blue
    // only where x and y are multiples of 256, and there its red is zero too. Any leftover of the
    // cover therefore shows as a wrong pixel.
    a.background_pixel = 0xFF0000;
    ::Window cover = XCreateWindow(Dpy(), DefaultRootWindow(Dpy()), origin.x + 20, origin.y + 20,
                                   120, 90, 0, CopyFromParent, InputOutput, CopyFromParent,
                                   CWOverrideRedirect | CWBackPixel, &a);
    XMapRaised(Dpy(), cover);
    Sync();
    XDestroyWindow(Dpy(), cover);
    Sync();
    // The count is taken before the pump handles what the uncovering caused. If it is unchanged
    // afterwards, the pixels compared below came back without a WM_PAINT.
    int paintsBefore = paints;
    PumpFor(150);
    Sync();
    EXPECT_EQ(paints, paintsBefore);
    ExpectShownEqualsBuffer(Dpy(), XWindow(hwnd), buffer, 1);
    EXPECT_TRUE(Backend().UsesSharedMemory());
    DestroyWindow(hwnd);
}

TEST_F(X11Test, LiveDrawingOutsidePaintShowsAtOnce) {
    HWND hwnd = MakeWindow({10, 10, 310, 210});
    ASSERT_TRUE(PumpUntil([&] { return paints > 0; }));
    // Draws through GetDC, with no invalidation and no WM_PAINT, so the pixels must reach the X
    // window by themselves.
    HDC dc = GetDC(hwnd);
    HBRUSH brush = CreateSolidBrush(RGB(0x12, 0x34, 0x56));
    RECT r{30, 40, 90, 70};
    FillRect(dc, &r, brush);
    ReleaseDC(hwnd, dc);
    DeleteObject(brush);
    PumpFor(20);
    Sync();
    // Reads just the filled rectangle: image pixel (0, 0) is window pixel (30, 40), and (59, 29)
    // is (89, 69), the last one inside, as right and bottom are exclusive.
    XImage* image = XGetImage(Dpy(), XWindow(hwnd), 30, 40, 60, 30, AllPlanes, ZPixmap);
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(ServerPixel(image, 0, 0), 0x123456u);
    EXPECT_EQ(ServerPixel(image, 59, 29), 0x123456u);
    XDestroyImage(image);
    DestroyWindow(hwnd);
}

TEST_F(X11Test, TitlesHintsAndWindowKindsReachTheDesktop) {
    HWND main = MakeWindow({100, 80, 600, 480});
    // Windows-1252 text: 0x96 is an en dash, 0xFC and 0xDF are u umlaut and sharp s. The literal
    // is split because the final e would otherwise be read as another hex digit of the escape
    // before it.
    SetWindowTextA(main, "Zeichnung \x96 Gr\xFC\xDF"
                         "e");
    Display* d = Dpy();
    ::Window xmain = XWindow(main);
    Sync();
    EXPECT_EQ(StringProperty(d, xmain, XInternAtom(d, "_NET_WM_NAME", False),
                             XInternAtom(d, "UTF8_STRING", False)),
              "Zeichnung \xE2\x80\x93 Gr\xC3\xBC\xC3\x9F"
              "e");
    // A property of type STRING holds Latin-1, which has no en dash, so a question mark stands in
    // for it here while _NET_WM_NAME keeps the real character.
    EXPECT_EQ(StringProperty(d, xmain, XA_WM_NAME, XA_STRING), "Zeichnung ? Gr\xFC\xDF"
                                                               "e");
    EXPECT_TRUE(Has(AtomsProperty(d, xmain, "WM_PROTOCOLS"), d, "WM_DELETE_WINDOW"));
    EXPECT_TRUE(Has(AtomsProperty(d, xmain, "WM_PROTOCOLS"), d, "_NET_WM_PING"));
    EXPECT_TRUE(
        Has(AtomsProperty(d, xmain, "_NET_WM_WINDOW_TYPE"), d, "_NET_WM_WINDOW_TYPE_NORMAL"));
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(d, xmain, &hints, &supplied));
    // Static gravity makes the position refer to the content itself and not to the frame put
    // around it, and USPosition marks the place as chosen by the user, so that a window manager
    // has reason to keep it.
    EXPECT_EQ(hints.win_gravity, StaticGravity);
    EXPECT_TRUE(hints.flags & USPosition);

    // A floating bar (owned, undecorated): a utility window off the task bar, transient.
    HWND bar = MakeWindow({650, 100, 750, 300}, WS_POPUP | WS_VISIBLE | WS_CLIPSIBLINGS, main);
    // A hint: disabled popup, override-redirect.
    HWND hint = MakeWindow({200, 200, 280, 220}, WS_POPUP | WS_DISABLED | WS_BORDER, main);
    // The hint was created without WS_VISIBLE; SW_SHOWNA shows it without activating it.
    ShowWindow(hint, SW_SHOWNA);
    PumpFor(50);
    Sync();
    ::Window xbar = XWindow(bar);
    EXPECT_TRUE(
        Has(AtomsProperty(d, xbar, "_NET_WM_WINDOW_TYPE"), d, "_NET_WM_WINDOW_TYPE_UTILITY"));
    EXPECT_TRUE(Has(AtomsProperty(d, xbar, "_NET_WM_STATE"), d, "_NET_WM_STATE_SKIP_TASKBAR"));
    ::Window transientFor = None;
    ASSERT_TRUE(XGetTransientForHint(d, xbar, &transientFor));
    EXPECT_EQ(transientFor, xmain);
    XWindowAttributes attributes{};
    XGetWindowAttributes(d, XWindow(hint), &attributes);
    EXPECT_TRUE(attributes.override_redirect);
    // Viewable means that the window and all its ancestors are mapped, which is more than having
    // asked for the map.
    EXPECT_EQ(attributes.map_state, IsViewable);
    XGetWindowAttributes(d, xbar, &attributes);
    EXPECT_FALSE(attributes.override_redirect);
    DestroyWindow(main);
}

// The minimum track size the program gives through WM_GETMINMAXINFO bounds the X window's
// content: the window rectangle less the frame and caption the desktop draws.
LRESULT CALLBACK MinSizeProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_GETMINMAXINFO) {
        // This procedure does not record messages as the fixture's own does; the test reads the
        // result from the X hints alone.
        reinterpret_cast<MINMAXINFO*>(lParam)->ptMinTrackSize = {450, 320};
        return 0;
    }
    return DefWindowProcA(hwnd, message, wParam, lParam);
}

TEST_F(X11Test, MinimumTrackSizeBecomesTheNormalHintsMinimum) {
    // MakeWindow would install the back end, but this test creates its window directly from its
    // own class, so it has to ask for the back end first.
    Backend();
    WNDCLASSA wc{};
    wc.lpfnWndProc = MinSizeProc;
    wc.hInstance = reinterpret_cast<HINSTANCE>(0x400000);
    wc.lpszClassName = "X11MinSize";
    RegisterClassA(&wc);
    HWND hwnd = CreateWindowExA(0, "X11MinSize", "min", WS_OVERLAPPEDWINDOW | WS_VISIBLE, 10, 10,
                                600, 400, nullptr, nullptr, wc.hInstance, nullptr);
    PumpFor(30);
    RECT window, client;
    GetWindowRect(hwnd, &window);
    GetClientRect(hwnd, &client);
    XSizeHints hints{};
    long supplied = 0;
    ASSERT_TRUE(XGetWMNormalHints(Dpy(), XWindow(hwnd), &hints, &supplied));
    ASSERT_TRUE(hints.flags & PMinSize);
    // The client rectangle starts at 0, so its right edge is its width. If 600 pixels outside left
    // 592 inside, the frame would take 8 and the smallest content width would be 450 - 8 = 442.
    EXPECT_EQ(hints.min_width, 450 - ((window.right - window.left) - client.right));
    EXPECT_EQ(hints.min_height, 320 - ((window.bottom - window.top) - client.bottom));
    DestroyWindow(hwnd);
}

TEST_F(X11Test, CloseBoxBecomesWmCloseAndPingsAreAnswered) {
    HWND hwnd = MakeWindow({50, 50, 350, 250});
    PumpFor(30);
    // A second client plays the window manager.
    Display* wm = XOpenDisplay(nullptr);
    ASSERT_NE(wm, nullptr);
    ::Window root = DefaultRootWindow(wm);
    // The answer to a ping is sent to the root window, and this selection is what lets the second
    // connection receive it.
    XSelectInput(wm, root, SubstructureNotifyMask);
    Atom protocols = XInternAtom(wm, "WM_PROTOCOLS", False);
    Atom ping = XInternAtom(wm, "_NET_WM_PING", False);
    // Builds a WM_PROTOCOLS message: the protocol atom first, then the time stamp, then the
    // window, which the ping protocol expects in the third place.
    auto send = [&](Atom what, long time) {
        XEvent e{};
        e.xclient.type = ClientMessage;
        e.xclient.window = XWindow(hwnd);
        e.xclient.message_type = protocols;
        e.xclient.format = 32;
        e.xclient.data.l[0] = static_cast<long>(what);
        e.xclient.data.l[1] = time;
        e.xclient.data.l[2] = static_cast<long>(XWindow(hwnd));
        // With an empty event mask the server delivers the event to the client that created the
        // window, here the program's own connection.
        XSendEvent(wm, XWindow(hwnd), False, NoEventMask, &e);
        // Without the flush the request could stay in this connection's output buffer while the
        // loop below waits for an answer.
        XFlush(wm);
    };
    send(ping, 4242);
    // Answered inside a plain poll of the queue, as a long job makes them.
    bool answered = false;
    // Up to 300 rounds with a 2 ms sleep give the answer at least 600 ms to arrive.
    for (int i = 0; i < 300 && !answered; ++i) {
        // No message is fetched or dispatched in this loop, so the answer has to come out of the
        // status query itself.
        GetQueueStatus(QS_KEY | QS_MOUSEBUTTON);
        while (XPending(wm)) {
            XEvent e;
            XNextEvent(wm, &e);
            // A proper answer is the same message with the window changed to the root. Checking
            // the time stamp 4242 as well ties it to the ping sent above.
            if (e.type == ClientMessage && e.xclient.message_type == protocols &&
                static_cast<Atom>(e.xclient.data.l[0]) == ping && e.xclient.data.l[1] == 4242 &&
                e.xclient.window == root)
                answered = true;
        }
        usleep(2000);
    }
    EXPECT_TRUE(answered);
    send(XInternAtom(wm, "WM_DELETE_WINDOW", False), 0);
    // The record outlives the window, and PumpUntil asks the condition only after a dispatch has
    // returned, so WM_CLOSE has been fully handled by the time this is true.
    EXPECT_TRUE(PumpUntil([&] { return !Messages(hwnd, {WM_CLOSE}).empty(); }));
    XCloseDisplay(wm);
    EXPECT_FALSE(IsWindow(hwnd)); // DefWindowProc destroyed it
}

TEST_F(X11Test, TerminationSignalAsksTheMainWindowToEndTheSession) {
    HWND hwnd = MakeWindow({50, 50, 350, 250});
    PumpFor(20);
    // By default SIGTERM would end the test process, so the window, and with it the back end, must
    // exist before the signal is raised.
    std::raise(SIGTERM);
    EXPECT_TRUE(PumpUntil([&] { return !Messages(hwnd, {WM_QUERYENDSESSION}).empty(); }));
    DestroyWindow(hwnd);
}

// On a HiDPI desktop the program still sees 96-dpi pixels; the display shows each one as a
// block of whole-number size.
TEST_F(X11Test, HiDpiDisplayShowsBuffersScaledByAWholeNumber) {
    platform::InstallBackend(nullptr); // the scale is read when the back end starts
    Display* d = XOpenDisplay(nullptr);
    ASSERT_NE(d, nullptr);
    // 192 dpi is twice the usual 96, which gives scale 2.
    std::string resources = "Xft.dpi:\t192\n";
    XChangeProperty(d, DefaultRootWindow(d), XA_RESOURCE_MANAGER, XA_STRING, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(resources.data()),
                    static_cast<int>(resources.size()));
    // This may be the last client to leave. The server runs with -noreset, so the property
    // survives until the new back end connects and reads it.
    XCloseDisplay(d);
    ASSERT_EQ(Backend().Scale(), 2);
    // The 1280 x 1024 screen divided by 2: the program is told 640 x 512 and still 96 dpi.
    EXPECT_EQ(GetSystemMetrics(SM_CXSCREEN), 640);
    EXPECT_EQ(GetSystemMetrics(SM_CYSCREEN), 512);
    HDC screen = GetDC(nullptr);
    EXPECT_EQ(GetDeviceCaps(screen, LOGPIXELSY), 96);
    ReleaseDC(nullptr, screen);
    HWND hwnd = MakeWindow({20, 20, 220, 170});
    ASSERT_TRUE(PumpUntil([&] { return paints > 0; }));
    PumpFor(30);
    Sync();
    PixelImage buffer = ReadWindowPixels(hwnd);
    ExpectShownEqualsBuffer(Dpy(), XWindow(hwnd), buffer, 2);
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    int x = 0, y = 0;
    ::Window child;
    XTranslateCoordinates(Dpy(), XWindow(hwnd), DefaultRootWindow(Dpy()), 0, 0, &x, &y, &child);
    // Program coordinates are multiplied by the scale on the way to the server: an origin at 24
    // would lie at 48 on the root window.
    EXPECT_EQ(x, origin.x * 2);
    EXPECT_EQ(y, origin.y * 2);
    DestroyWindow(hwnd);
}

// The desktop moves and resizes a window (another client stands in for the window manager):
// the program follows, and a window made at the rectangle it then reports comes back in the
// same place.
TEST_F(X11Test, DesktopMovesReachTheProgramAndPlacesComeBack) {
    HWND hwnd = MakeWindow({100, 100, 500, 400});
    PumpFor(30);
    Display* wm = XOpenDisplay(nullptr);
    ASSERT_NE(wm, nullptr);
    // Sent over another connection, so the program learns of the change only through events. The
    // size is that of the X window, which is the client area without a frame.
    XMoveResizeWindow(wm, XWindow(hwnd), 230, 170, 333, 222);
    XFlush(wm);
    ASSERT_TRUE(PumpUntil([&] {
        RECT c;
        GetClientRect(hwnd, &c);
        return c.right == 333 && c.bottom == 222;
    }));
    EXPECT_FALSE(Messages(hwnd, {WM_MOVE}).empty());
    POINT origin{0, 0};
    ClientToScreen(hwnd, &origin);
    EXPECT_EQ(origin.x, 230);
    EXPECT_EQ(origin.y, 170);
    RECT saved;
    // This is the outer rectangle, frame included, and MakeWindow takes the same kind. If the two
    // conversions disagreed, the content would not return to 230, 170 but drift at each save and
    // restore.
    GetWindowRect(hwnd, &saved);
    DestroyWindow(hwnd);

    HWND again = MakeWindow(saved);
    PumpFor(30);
    int x = 0, y = 0;
    ::Window child;
    XTranslateCoordinates(Dpy(), XWindow(again), DefaultRootWindow(Dpy()), 0, 0, &x, &y, &child);
    EXPECT_EQ(x, 230);
    EXPECT_EQ(y, 170);

    // The window manager iconifies it (WM_STATE): the program sees it minimized.
    Atom wmState = XInternAtom(wm, "WM_STATE", False);
    // Format 32 data is passed as longs. The second value is the icon window, 0 for none.
    long iconic[2] = {IconicState, 0};
    XChangeProperty(wm, XWindow(again), wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(iconic), 2);
    XFlush(wm);
    EXPECT_TRUE(PumpUntil([&] { return IsIconic(again) != FALSE; }));
    long normal[2] = {NormalState, 0};
    XChangeProperty(wm, XWindow(again), wmState, wmState, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(normal), 2);
    XFlush(wm);
    EXPECT_TRUE(PumpUntil([&] { return IsIconic(again) == FALSE; }));
    XCloseDisplay(wm);
    DestroyWindow(again);
}

// The program's start picks the X11 back end on a reachable display and says plainly when there
// is none.
TEST_F(X11Test, StartChoosesTheDisplayOrSaysThereIsNone) {
    platform::InstallBackend(nullptr);
    // With the variable unset, StartBackend has to make the choice by itself.
    unsetenv("TESSALYNE_BACKEND");
    std::string error;
    ASSERT_TRUE(platform::StartBackend(&error)) << error;
    EXPECT_STREQ(platform::CurrentBackend().Name(), "x11");
    platform::InstallBackend(nullptr);
    // Copied into a string before the variable is removed, since the pointer from getenv need not
    // stay valid once the environment changes.
    std::string display = std::getenv("DISPLAY");
    unsetenv("DISPLAY");
    EXPECT_FALSE(platform::StartBackend(&error));
    EXPECT_NE(error.find("needs an X display"), std::string::npos) << error;
    // The environment belongs to the whole process, so DISPLAY must be put back for whatever runs
    // next. The fixture's Backend() creates the X11 back end directly, not through StartBackend.
    setenv("DISPLAY", display.c_str(), 1);
    setenv("TESSALYNE_BACKEND", "headless", 1);
}

TEST_F(X11Test, MaximizedStartAsksTheDesktopBeforeTheWindowShows) {
    // Created without WS_VISIBLE, so the first show is already the maximized one. A client sets
    // _NET_WM_STATE itself only before mapping; the desktop reads it when the window appears.
    HWND hwnd = MakeWindow({100, 100, 400, 300}, WS_OVERLAPPEDWINDOW);
    ShowWindow(hwnd, SW_SHOWMAXIMIZED);
    PumpFor(20);
    std::vector<Atom> state = AtomsProperty(Dpy(), XWindow(hwnd), "_NET_WM_STATE");
    EXPECT_TRUE(Has(state, Dpy(), "_NET_WM_STATE_MAXIMIZED_VERT"));
    EXPECT_TRUE(Has(state, Dpy(), "_NET_WM_STATE_MAXIMIZED_HORZ"));
    DestroyWindow(hwnd);
}

// The cursor shown over the program's windows: its own pictures with their hotspots.
TEST_F(X11Test, CursorPicturesShowWithTheirHotspots) {
    HWND hwnd = MakeWindow({100, 100, 400, 300});
    ASSERT_TRUE(PumpUntil([&] { return paints > 0; }));
    POINT o{0, 0};
    ClientToScreen(hwnd, &o);
    // XFixes returns the cursor displayed at that moment, so the pointer must be over the window
    // for the program's picture to be the one read.
    ASSERT_EQ(Run({"xdotool", "mousemove", std::to_string(o.x + 50), std::to_string(o.y + 50)}), 0);
    PumpFor(20);
    // 16 x 16: a black square with a white centre, transparent elsewhere.
    std::uint8_t andMask[32], xorMask[32];
    // Each row is two bytes with the leftmost pixel in the highest bit. A clear AND bit makes a
    // pixel opaque: 0xF0 and 0x0F open columns 4 to 11. A set XOR bit then makes it white: 0x03
    // and 0xC0 give columns 6 to 9.
    for (int y = 0; y < 16; ++y) {
        bool body = y >= 4 && y < 12;
        andMask[y * 2] = body ? 0xF0 : 0xFF; // pixels 4-7 of the first byte shown
        andMask[y * 2 + 1] = body ? 0x0F : 0xFF;
        xorMask[y * 2] = (y >= 6 && y < 10) ? 0x03 : 0x00; // pixels 6-7 white
        xorMask[y * 2 + 1] = (y >= 6 && y < 10) ? 0xC0 : 0x00;
    }
    Backend().SetCursorImage({0, 16, 16, 7, 8, andMask, xorMask});
    Sync();
    XFixesCursorImage* image = XFixesGetCursorImage(Dpy());
    ASSERT_NE(image, nullptr);
    EXPECT_EQ(image->width, 16);
    EXPECT_EQ(image->xhot, 7);
    EXPECT_EQ(image->yhot, 8);
    auto at = [&](int x, int y) {
        // XFixes stores each ARGB pixel in an unsigned long, so the cast keeps the 32 bits that
        // matter.
        return static_cast<std::uint32_t>(image->pixels[y * image->width + x]);
    };
    EXPECT_EQ(at(0, 0) >> 24, 0u);    // transparent
    // Pixel (4, 4) has both mask bits clear and is opaque black; (7, 7) has only the XOR bit set
    // and is opaque white.
    EXPECT_EQ(at(4, 4), 0xFF000000u); // black
    EXPECT_EQ(at(7, 7), 0xFFFFFFFFu); // white
    XFree(image);
    DestroyWindow(hwnd);
}

} // namespace
} // namespace x11test
