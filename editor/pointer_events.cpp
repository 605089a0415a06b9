/*
 * Pulls keyboard and mouse messages straight from the queue during a gesture and turns them into
 * event codes with a canvas position. WaitPointerEvent either works in a pointer mode, answering
 * to movement and the state of the left button, or reports buttons, keys and typed characters. Key
 * codes come from a table indexed by scan code and built at compile time. The crosshair is drawn
 * on entry and erased on each return.
 */
#include "editor/pointer_events.h"

#include "editor/cursors.h"
#include "editor/rubber_bands.h"
#include "engine/app_settings.h"

#include <cstdint>

namespace {

constexpr int kKeyCodes = 136;

// Key codes by scan code: printable keys as 0x8000 | the engraved character.
constexpr int P(char c) {
    // The cast keeps a character above 0x7F from being sign-extended over the flag bits.
    return kEventPrintable | static_cast<unsigned char>(c);
}

// Scan codes run along the rows of the keyboard, so each row is filled from a string: Q is the
// first of its row at 16, W is 17. Codes not set here stay 0, which means no code.
struct KeyCodeTable {
    int codes[kKeyCodes] = {};
    constexpr KeyCodeTable() {
        const char* digits = "1234567890-=";
        for (int i = 0; i < 12; ++i) codes[2 + i] = P(digits[i]);
        const char* top = "QWERTYUIOP[]";
        for (int i = 0; i < 12; ++i) codes[16 + i] = P(top[i]);
        const char* middle = "ASDFGHJKL:\"";
        for (int i = 0; i < 11; ++i) codes[30 + i] = P(middle[i]);
        codes[41] = 0x80FE;
        codes[43] = P('\\');
        const char* bottom = "ZXCVBNM<>?";
        for (int i = 0; i < 10; ++i) codes[44 + i] = P(bottom[i]);
        codes[57] = P(' ');
        codes[1] = kEventEscape;
        codes[14] = kEventBackspace;
        codes[15] = 0x0D00;
        codes[28] = kEventEnter;
        // F1 to F10 have scan codes 59-68 and get 0x10 to 0xA0; F11 and F12 lie apart at 87 and 88
        // and continue the series.
        for (int i = 0; i < 10; ++i) codes[59 + i] = 0x10 * (i + 1);
        codes[87] = 0xB0;
        codes[88] = 0xC0;
        // The separate cursor keys and the numeric pad share these scan codes; ScanOf drops the
        // bit that tells them apart, so both give the same event.
        codes[71] = 0x0300;
        codes[72] = 0x0700;
        codes[73] = 0x0100;
        codes[74] = 0x0C00;
        codes[75] = 0x0800;
        codes[77] = 0x0900;
        codes[78] = 0x0B00;
        codes[79] = 0x0400;
        codes[80] = 0x0A00;
        codes[81] = 0x0200;
        codes[82] = 0x0500;
        codes[83] = 0x0600;
        codes[115] = 0x2800;
        codes[116] = 0x2900;
        codes[117] = 0x2400;
        codes[118] = 0x2200;
        codes[119] = 0x2300;
        codes[132] = 0x2100;
    }
};

constexpr KeyCodeTable kKeyTable;

int ScanOf(LPARAM lParam) {
    // Bits 16-23 of a key message's lParam hold the scan code.
    return static_cast<int>((static_cast<std::uintptr_t>(lParam) >> 16) & 0xFF);
}

// GetKeyState follows the messages already taken from the queue, so the bits match the key message
// being handled rather than the keyboard at this instant.
int ModifierBits() {
    int bits = 0;
    if (GetKeyState(VK_SHIFT) < 0) bits |= kEventShift;
    if (GetKeyState(VK_CONTROL) < 0) bits |= kEventCtrl;
    if (GetKeyState(VK_MENU) < 0) bits |= kEventAlt;
    return bits;
}

// The gesture loops take the messages of the main window and its children.
HWND GestureFamily() {
    const AppSettings* s = GetSettings();
    if (s->mainWindow && IsWindow(s->mainWindow)) return s->mainWindow;
    if (s->canvasWindow && IsWindow(s->canvasWindow)) return GetAncestor(s->canvasWindow, GA_ROOT);
    // Without a window the filter is null, and NextInput then takes input for any window of the
    // thread.
    return nullptr;
}

// The next key or mouse message of the family, removed; false on an empty queue with noWait, or
// when the family's window is gone. Paints, close and focus events lie outside the range and
// stay queued.
bool NextInput(HWND family, bool noWait, MSG* msg) {
    if (noWait)
        return PeekMessageA(msg, family, WM_KEYFIRST, WM_MOUSELAST, PM_REMOVE | PM_NOYIELD) != 0;
    // GetMessage gives 0 for a quit message and -1 for an error such as a destroyed window; both
    // must count as no input.
    return GetMessageA(msg, family, WM_KEYFIRST, WM_MOUSELAST) > 0;
}

void ReadPointer(int* x, int* y) {
    GetPointerOnCanvas(x, y);
    // Snapping comes after the conversion to canvas coordinates, as it works on the canvas
    // position.
    if (GetSettings()->options & OptionSnapToGrid) SnapToGuides(x, y);
}

bool IsEscape(const MSG& msg) {
    // With Alt held the key arrives as a system key message, so both kinds are tested.
    return (msg.message == WM_KEYDOWN || msg.message == WM_SYSKEYDOWN) &&
           (msg.wParam == VK_ESCAPE || KeyCodeForScan(ScanOf(msg.lParam)) == kEventEscape);
}

// A typed character: the Windows-1252 byte whole, control characters dropped.
char TypedCharacter(WPARAM wParam) {
    const unsigned c = static_cast<unsigned>(wParam) & 0xFF;
    return (c < 0x20 || c == 0x7F) ? '\0' : static_cast<char>(c);
}

int Finish(int event) {
    EraseCrosshair();
    return event;
}

} // namespace

// A scan code outside the table gives 0, the same as a key without a code.
int KeyCodeForScan(int scan) {
    return scan >= 0 && scan < kKeyCodes ? kKeyTable.codes[scan] : 0;
}

int WaitPointerEvent(int* x, int* y, char* character, int flags) {
    // The caller's position is the starting point that the first movement is measured against;
    // null pointers start at 0.
    int px = x ? *x : 0, py = y ? *y : 0;
    char typed = 0;
    ClampToClipRect(&px, &py);
    DrawCrosshair(px, py);
    if (GetSettings()->options & OptionSnapToGrid) SnapToGuides(&px, &py);
    const HWND family = GestureFamily();
    const bool pointerMode = (flags & kWaitPointerModes) != 0;
    auto done = [&](int event) {
        if (x) *x = px;
        if (y) *y = py;
        if (character) *character = typed;
        return Finish(event);
    };
    for (;;) {
        typed = 0;
        const int oldX = px, oldY = py;
        MSG msg;
        if (!NextInput(family, (flags & kWaitNoBlock) != 0, &msg))
            return done((flags & kWaitNoBlock) ? 0 : kEventEscape);
        ReadPointer(&px, &py);
        // Compared after snapping, so with the grid on, a movement that snaps to the same point
        // does not count.
        const bool moved = px != oldX || py != oldY;
        const UINT m = msg.message;
        if (pointerMode) {
            if (m == WM_RBUTTONDOWN || m == WM_RBUTTONDBLCLK) return done(kEventRightButton);
            if (IsEscape(msg)) return done(kEventEscape);
            // The left button as 1 for down and 0 for up. A message that does not tell takes the
            // state the mode implies: up while waiting for a move or click, down while dragging.
            int d;
            if (m == WM_LBUTTONUP)
                d = 0;
            else if (m == WM_LBUTTONDOWN || m == WM_LBUTTONDBLCLK)
                d = 1;
            else
                d = (flags & kWaitMoveOrClick) ? 0 : (flags & kWaitDrag) ? 1 : 0;
            // Movement is reported in either mode. Without movement, a drag ends only on release
            // and a move-or-click wait only on a press; other messages are passed over.
            if (moved) return done(d);
            if ((flags & kWaitDrag) && d != 1) return done(d);
            if ((flags & kWaitMoveOrClick) && d == 1) return done(d);
            continue;
        }
        switch (m) {
        case WM_LBUTTONDOWN:
        case WM_LBUTTONDBLCLK:
            return done(kEventLeftButton);
        case WM_RBUTTONDOWN:
        case WM_RBUTTONDBLCLK:
            return done(kEventRightButton);
        case WM_MBUTTONDOWN:
        case WM_MBUTTONDBLCLK:
            return done(kEventMiddleButton);
        case WM_KEYUP:
        case WM_SYSKEYUP:
            // Scan code 0 has no code, so a key release reports just the modifiers still held, or
            // 0 if there are none.
            return done(KeyCodeForScan(0) | ModifierBits());
        case WM_KEYDOWN:
        case WM_SYSKEYDOWN: {
            const int d = KeyCodeForScan(ScanOf(msg.lParam)) | ModifierBits();
            // Printable keys are not answered here: TranslateMessage queues the character message,
            // which a later pass of the loop picks up with the layout applied.
            if (d == 0 || (d & kEventPrintable)) {
                TranslateMessage(&msg);
                continue;
            }
            return done(d);
        }
        case WM_CHAR:
        case WM_SYSCHAR: {
            typed = TypedCharacter(msg.wParam);
            const int code = KeyCodeForScan(ScanOf(msg.lParam));
            const int mods = ModifierBits();
            int d = code | mods;
            // A character from a key without a code of its own (typed through the layout or an
            // input method) counts as printable too.
            if ((code & kEventPrintable) || (code == 0 && typed != 0)) {
                const bool ctrl = (mods & kEventCtrl) != 0;
                if (!ctrl && !(mods & kEventAlt)) {
                    // A plain character is event 0 with the character handed over separately; the
                    // test of typed below returns it.
                    d = 0;
                } else if (ctrl && typed >= 'A' && typed <= 'Z') {
                    d = typed | kEventCtrlLetter;
                    typed = 0;
                } else if (ctrl && typed >= 'a' && typed <= 'z') {
                    // Small letters give the same event as capitals: 'c' is 99, and 99 - 32 = 67
                    // is 'C'.
                    d = (typed - 32) | kEventCtrlLetter;
                    typed = 0;
                }
            }
            if (d != 0) return done(d);
            if (typed != 0) return done(0);
            continue;
        }
        default:
            if ((flags & 3) && moved) DrawCrosshair(px, py);
            continue;
        }
    }
}

int GetModifierKeys() {
    int keys = 0;
    if (GetKeyState(VK_SHIFT) < 0) keys |= kModifierShift;
    if (GetKeyState(VK_CONTROL) < 0) keys |= kModifierCtrl;
    if (GetKeyState(VK_MENU) < 0) keys |= kModifierAlt;
    return keys;
}

void GetPointerOnCanvas(int* x, int* y) {
    POINT p{};
    GetCursorPos(&p);
    HWND canvas = GetSettings()->canvasWindow;
    // Without a canvas window the position stays in screen coordinates.
    if (canvas) ScreenToClient(canvas, &p);
    if (x) *x = p.x;
    if (y) *y = p.y;
}
