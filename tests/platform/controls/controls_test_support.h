// Shared set-up of the system-control tests: a top-level window on the headless back end that
// records the notifications (WM_COMMAND) and scroll messages its controls send, the toolkit's UI
// font, and input helpers on client points of a control.
#pragma once

#include "platform/user/wm_test_support.h"

#include <string>
#include <vector>

namespace ctltest {

namespace pt = platform::testing;

// A test gets a visible parent window whose handler copies WM_COMMAND and scroll messages into two
// lists in order of arrival. Controls come from Make, which needs the window and font that SetUp
// creates. The input helpers pump after injecting, so a test can read the lists, the text or the
// selection straight afterwards. The lists also collect what the set-up of a control sends, so a
// test clears them before the part it measures.
struct Notice {
    int id;
    int code;
    HWND from;
};

// The position is a signed 16-bit value from the message, so it cannot carry positions above
// 32767.
struct ScrollNotice {
    UINT message;
    int code;
    int pos;
    HWND from;
};

class ControlsTest : public wmtest::WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        top = Top("controls", WS_OVERLAPPEDWINDOW | WS_VISIBLE, {40, 40, 700, 560});
        wmtest::Handlers()[top] = [this](HWND, UINT m, WPARAM w, LPARAM l, LRESULT&) {
            // The high word is made signed because some codes are negative: LBN_ERRSPACE is -2 and
            // would otherwise read as 65534.
            if (m == WM_COMMAND)
                notices.push_back(
                    {LOWORD(w), static_cast<SHORT>(HIWORD(w)), reinterpret_cast<HWND>(l)});
            if (m == WM_VSCROLL || m == WM_HSCROLL)
                scrolls.push_back(
                    {m, LOWORD(w), static_cast<SHORT>(HIWORD(w)), reinterpret_cast<HWND>(l)});
            return false;
        };
        // The toolkit's UI font: Arial, 9 points on a 96-dpi screen.
        font = CreateFontA(-12, 0, 0, 0, 400, 0, 0, 0, 1, 5, 2, 2, 0, "Arial");
        Pump();
    }
    void TearDown() override {
        // The handler captures this fixture, so it goes before the window is destroyed; the font
        // is deleted only after the controls that use it.
        wmtest::Handlers().erase(top);
        DestroyWindow(top);
        DeleteObject(font);
        WmTest::TearDown();
    }

    HWND Make(const char* cls, DWORD style, RECT r, int id, const char* text = "",
              HWND parent = nullptr) {
        HWND h =
            CreateWindowExA(0, cls, text, style, r.left, r.top, r.right - r.left, r.bottom - r.top,
                            parent ? parent : top,
                            reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
        // The font arrives after creation. A failed creation skips it and gives the caller null to
        // check.
        if (h) SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(font), TRUE);
        Pump();
        return h;
    }

    // The notification codes a control sent, in order.
    std::vector<int> Codes(int id) const {
        std::vector<int> out;
        // The filter is the id alone, so controls sharing an id are mixed here; compare the
        // sender's window to tell them apart.
        for (const Notice& n : notices)
            if (n.id == id) out.push_back(n.code);
        return out;
    }
    std::vector<int> ScrollCodes() const {
        std::vector<int> out;
        for (const ScrollNotice& s : scrolls) out.push_back(s.code);
        return out;
    }

    static void ClickAt(HWND h, int x, int y) {
        POINT p = Screen(h, x, y);
        pt::Click(p.x, p.y);
        Pump();
    }
    static void Key(UINT vk, bool shift = false, bool ctrl = false, bool alt = false) {
        pt::PressKey(vk, shift, ctrl, alt);
        Pump();
    }
    static void Type(const char* text) {
        pt::TypeText(text);
        Pump();
    }
    static std::string TextOf(HWND h) {
        // The length leaves out the closing NUL, hence one extra character; the resize then cuts
        // the string to what was copied.
        std::string s(static_cast<size_t>(GetWindowTextLengthA(h)) + 1, '\0');
        s.resize(static_cast<size_t>(GetWindowTextA(h, s.data(), static_cast<int>(s.size()))));
        return s;
    }
    static std::pair<int, int> Selection(HWND h) {
        DWORD a = 0, b = 0;
        // Positions come back through pointers because the result has just 16 bits for each. They
        // are ordered, so the caret's end cannot be told from them.
        SendMessageA(h, EM_GETSEL, reinterpret_cast<WPARAM>(&a), reinterpret_cast<LPARAM>(&b));
        return {static_cast<int>(a), static_cast<int>(b)};
    }

    HWND top = nullptr;
    HFONT font = nullptr;
    std::vector<Notice> notices;
    std::vector<ScrollNotice> scrolls;
};

} // namespace ctltest
