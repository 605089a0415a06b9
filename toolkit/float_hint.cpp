/*
 * Runs the program's single floating hint from one shared state record. RequestHint stores the
 * control and starts a repeating timer; OnHintTimer then shows the popup, and on later ticks
 * watches whether the cursor is still on the control. HideFloatHint and the popup's destructor
 * both stop the timer and clear the record. Only lastId outlives that clearing, and it decides
 * whether the next request is a repeat, a fresh start or one to be shown at once.
 */
#include "toolkit/float_hint.h"

#include "base/strings.h"
#include "toolkit/toolkit_settings.h"
#include "toolkit/ui_drawing.h"
#include "toolkit/ui_objects.h"

#include <algorithm>
#include <cstring>

namespace {

constexpr DWORD kHintStyle = 0x88000028; // WS_POPUP | WS_DISABLED; the low bits mean nothing

FloatHintState& State() {
    static FloatHintState state;
    return state;
}

void CopyHint(char* target, const char* text) {
    // The limit of 199 leaves the last byte of the 200-byte buffers for the NUL.
    CopyString(target, text, 199);
}

// GetParent returns the owner for an owned popup, so a climb would run on from a dialog into the
// window behind it. Stopping at a popup with a border keeps the dialog as its own top window.
bool IsBorderedPopup(HWND hwnd) {
    const DWORD style = static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE));
    return (style & WS_POPUP) && (style & WS_BORDER);
}

// The top window of the active window: the window itself is tested before each climb.
HWND TopOfActiveWindow() {
    for (HWND w = GetActiveWindow(); w; w = GetParent(w))
        if (!GetParent(w) || IsBorderedPopup(w)) return w;
    return nullptr;
}

// The top window of a control: each parent is tested after the climb.
HWND TopOfControl(HWND w) {
    while (HWND up = GetParent(w)) {
        w = up;
        if (!GetParent(w) || IsBorderedPopup(w)) break;
    }
    return w;
}

// The timer belongs to the control's parent, or to the control itself if it has none. SetTimer and
// KillTimer must name the same window, so both get it from here, and controlHwnd must still be set
// when the timer is killed.
HWND TimerWindow(HWND control) {
    HWND up = GetParent(control);
    return up ? up : control;
}

// Clears the state but lastId.
void ClearState() {
    FloatHintState& s = State();
    s.control = nullptr;
    s.controlHwnd = nullptr;
    s.text[0] = '\0';
    s.timer = 0;
    s.window = nullptr;
    s.windowHwnd = nullptr;
}

int HintTextStyle() {
    const ToolkitSettings& settings = GetToolkitSettings();
    return settings.hintTextStyle ? settings.hintTextStyle : settings.textStyle;
}

} // namespace

const FloatHintState& GetFloatHintState() {
    return State();
}

std::int16_t RequestHint(WindowBase* control, const char* text) {
    FloatHintState& s = State();
    if (!GetToolkitSettings().hintsOn || !control || !control->hwnd || !text || !text[0]) return 1;
    const bool atOnce = s.lastId == -1;
    // The mouse sends a stream of requests while it moves over one control; without this test each
    // would restart the delay and the popup. A lastId of -1 skips the test.
    if (!atOnce && control->id == s.lastId) return 0;
    if (TopOfActiveWindow() != TopOfControl(control->hwnd)) return 1;
    // Read before HideFloatHint clears the window pointer. If a popup was open for the previous
    // control, the new one appears without the delay.
    const bool wasShown = s.window != nullptr;
    HideFloatHint();
    s.control = control;
    s.controlHwnd = control->hwnd;
    s.lastId = static_cast<std::int16_t>(control->id);
    CopyHint(s.text, text);
    s.timer = SetTimer(TimerWindow(s.controlHwnd), TimerFloatHint,
                       static_cast<UINT>(GetToolkitSettings().hintDelay), nullptr);
    // The timer runs even when the popup is shown at once, because its ticks are what notice the
    // cursor leaving.
    if (wasShown || atOnce) ShowFloatHint();
    return 0;
}

void OnHintTimer() {
    FloatHintState& s = State();
    if (!GetToolkitSettings().hintsOn) return;
    POINT cursor{};
    RECT area{};
    GetCursorPos(&cursor);
    // GetWindowRect fails for a control whose window is gone, so that case is handled like a
    // cursor that has left.
    if (s.control && GetWindowRect(s.controlHwnd, &area) && PtInRect(&area, cursor)) {
        if (!s.window) ShowFloatHint();
        return;
    }
    HideFloatHint();
    // HideFloatHint keeps lastId, so it is reset here; otherwise returning to the same control
    // would count as a repeat and show nothing.
    s.lastId = 0;
}

WindowStatus ShowFloatHint() {
    FloatHintState& s = State();
    if (!s.control || !IsWindow(s.controlHwnd)) return StatusCreateFailed;
    POINT origin{0, 0};
    ClientToScreen(s.controlHwnd, &origin);
    RECT client{};
    GetClientRect(s.controlHwnd, &client);
    // The popup starts near the lower right corner of the control, but at most 32 pixels below its
    // top. A client area 100 by 24 at screen position (200, 300) gives (296, 320); with a height
    // of 200, y would be 332.
    const int x = origin.x + client.right - 4;
    const int y = origin.y + std::min<int>(client.bottom, 36) - 4;
    auto* popup = new XLibFloatHint(s.control, x, y, s.text);
    s.window = popup;
    const WindowStatus result = popup->Create();
    if (result == 0) s.windowHwnd = popup->hwnd;
    return result;
}

void HideFloatHint() {
    FloatHintState& s = State();
    // The timer goes first, since ClearState wipes the handle that identifies its window.
    // ClearState is called here as well as in the popup's destructor because a hint still waiting
    // for its delay has no popup.
    if (s.timer) KillTimer(TimerWindow(s.controlHwnd), TimerFloatHint);
    if (s.window && IsWindow(s.windowHwnd)) s.window->Destroy();
    ClearState();
}

void ForgetHintControl(const WindowBase* control) {
    // The state holds a plain pointer to the control, so a control that goes away must be dropped
    // from it. Hints of other controls are left alone.
    if (control && State().control == control) HideFloatHint();
}

void TrackSystemControlHint(WindowBase** slotControl, char* slotText, WindowBase* control,
                            const char* text) {
    if (control && text && text[0]) {
        *slotControl = control;
        CopyHint(slotText, text);
    } else {
        // On leaving, the remembered control is asked for one last time before the slot is
        // emptied, so the request at the end then has nothing to do.
        if (*slotControl) RequestHint(*slotControl, slotText);
        *slotControl = nullptr;
        slotText[0] = '\0';
    }
    if (*slotControl) RequestHint(*slotControl, slotText);
}

void ToggleHints() {
    ToolkitSettings& settings = GetToolkitSettings();
    settings.hintsOn = settings.hintsOn ? 0 : 1;
    // RequestHint takes -1 as a sign to skip both the repeat test and the delay.
    State().lastId = -1;
}

std::int16_t GetHintsEnabled() {
    return GetToolkitSettings().hintsOn;
}

void SetHintsEnabled(std::int16_t on) {
    // Only the lowest bit counts: 1 and 3 switch hints on, 0 and 2 off.
    GetToolkitSettings().hintsOn = static_cast<std::int16_t>(on & 1);
    HideFloatHint();
}

XLibFloatHint::XLibFloatHint(WindowBase* control, int left, int top, const char* hintText)
    : XLibWindow(control, "") {
    style = kHintStyle;
    x = left;
    y = top;
    CopyHint(text, hintText);
}

XLibFloatHint::~XLibFloatHint() {
    FloatHintState& s = State();
    // Covers a popup destroyed by some route other than HideFloatHint: the shared state must not
    // keep pointing at it.
    if (s.timer) KillTimer(TimerWindow(s.controlHwnd), TimerFloatHint);
    ClearState();
}

void XLibFloatHint::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "XLibFloatHint";
    windowClass->hbrBackground = static_cast<HBRUSH>(GetStockObject(NULL_BRUSH));
    // The system may save the screen area under the popup, so that hiding it need not make the
    // windows below repaint.
    windowClass->style |= CS_SAVEBITS;
}

void XLibFloatHint::PreCreate() {
    const int screenWidth = GetSystemMetrics(SM_CXSCREEN);
    const int screenHeight = GetSystemMetrics(SM_CYSCREEN);
    // On a screen 1920 pixels wide a line counts for at most 912; longer ones are wrapped by
    // DrawTextA below, which then yields the greater height.
    const int widest = screenWidth / 2 - 48;
    HDC screen = GetDC(nullptr);
    HGDIOBJ oldFont = SelectObject(screen, GetUiFont(HintTextStyle()));
    int width = 0;
    for (const char* line = text; *line;) {
        const char* end = std::strchr(line, '\n');
        int length = end ? static_cast<int>(end - line) : static_cast<int>(std::strlen(line));
        // A carriage return before the newline is not measured, but the step to the next line
        // still passes over it.
        int measured = length > 0 && line[length - 1] == '\r' ? length - 1 : length;
        int lineWidth = LOWORD(GetTabbedTextExtentA(screen, line, measured, 0, nullptr));
        width = std::max(width, std::min(lineWidth, widest));
        line += end ? length + 1 : length;
    }
    RECT box{0, 0, width + 4, 0};
    DrawTextA(screen, text, -1, &box, DT_CALCRECT | DT_EXPANDTABS | DT_WORDBREAK | DT_VCENTER);
    SelectObject(screen, oldFont);
    ReleaseDC(nullptr, screen);
    // A widest line of 100 pixels gives a text box of 104 and a popup of 108.
    w = width + 8;
    h = (box.bottom - box.top) + 8;
    // With a screen width of 1920, x at 1900 and w at 108, the popup moves left to 1812.
    if (x + w > screenWidth) x = screenWidth - w;
    if (y + h > screenHeight) y = screenHeight - h;
}

void XLibFloatHint::OnCreated() {
    // Shows the popup without activating it. RequestHint compares against the active window, so
    // the focus must stay where it was.
    showCommand = SW_SHOWNA;
}

LRESULT XLibFloatHint::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    switch (message) {
    case WM_PAINT: {
        const ToolkitSettings& settings = GetToolkitSettings();
        PAINTSTRUCT ps;
        HDC dc = BeginPaint(window, &ps);
        FillUiRect(window, dc, 0, 0, w, h, settings.hintBackground);
        DrawBevelFrame(window, dc, 0, 0, w - 1, h - 1, 3, 1);
        DrawBoxedText(window, dc, 4, 2, w - 4, h - 4, -1, settings.hintTextColor,
                      HintTextStyle() | 0x110, text, 0);
        EndPaint(window, &ps);
        return 0;
    }
    case WM_ERASEBKGND:
        // WM_PAINT fills the whole popup itself, so erasing first would only add flicker.
        return 1;
    default:
        return DefWindowProcA(window, message, wParam, lParam);
    }
}
