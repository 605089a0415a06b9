#include "platform/user/print_dialog_window.h"

#include "platform/user/loop_observer.h"
#include "platform/user/modal_loop.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "platform/user/window_geometry.h"
#include "platform/user/window_lifecycle.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
constexpr int kWidth = 440;
constexpr int kMargin = 12;
constexpr int kLabelWidth = 104;
constexpr int kRowHeight = 30;
constexpr int kFieldHeight = 22;
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;

enum class Item { Printer, Paper, Orientation, File, Copies, Range, From, To, Ok, Cancel };

struct Dialog {
    PrintDialogState* state = nullptr;
    std::vector<Item> items; // in tab order
    int focus = 0;
    std::string file, copies, from, to; // the text fields
    bool ended = false;
    bool ok = false;
};

Dialog* DialogOf(HWND hwnd) {
    return reinterpret_cast<Dialog*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

bool IsChoice(Item item) {
    return item == Item::Printer || item == Item::Paper || item == Item::Orientation ||
           item == Item::Range;
}

bool IsButton(Item item) {
    return item == Item::Ok || item == Item::Cancel;
}

const char* Label(Item item) {
    switch (item) {
    case Item::Printer:
        return "Printer:";
    case Item::Paper:
        return "Paper:";
    case Item::Orientation:
        return "Orientation:";
    case Item::File:
        return "File name:";
    case Item::Copies:
        return "Copies:";
    case Item::Range:
        return "Print:";
    case Item::From:
        return "From page:";
    case Item::To:
        return "To page:";
    default:
        return "";
    }
}

bool Enabled(const Dialog& d, Item item) {
    if (item == Item::File) return d.state->Printer().IsPdfFile();
    if (item == Item::From || item == Item::To) return d.state->pageNums;
    return true;
}

std::string* TextOf(Dialog& d, Item item) {
    switch (item) {
    case Item::File:
        return &d.file;
    case Item::Copies:
        return &d.copies;
    case Item::From:
        return &d.from;
    case Item::To:
        return &d.to;
    default:
        return nullptr;
    }
}

std::string PaperName(short code) {
    const PaperKind* kind = FindPaper(code);
    return kind ? kind->mediaName : "Custom";
}

std::string ChoiceText(const Dialog& d, Item item) {
    const PrintDialogState& s = *d.state;
    switch (item) {
    case Item::Printer:
        return s.Printer().name + (s.Printer().isDefault ? " (default)" : "");
    case Item::Paper:
        return PaperName(s.setup.paperSize);
    case Item::Orientation:
        return s.setup.orientation == DMORIENT_LANDSCAPE ? "Landscape" : "Portrait";
    case Item::Range:
        return s.pageNums ? "Pages" : "All pages";
    default:
        return {};
    }
}

// The rows above the buttons, in order.
std::vector<Item> Rows(const Dialog& d) {
    std::vector<Item> rows;
    for (Item item : d.items)
        if (!IsButton(item)) rows.push_back(item);
    return rows;
}

RECT FieldRect(const Dialog& d, Item item) {
    if (IsButton(item)) {
        int top = kMargin + int(Rows(d).size()) * kRowHeight + 6;
        int right = kWidth - kMargin - (item == Item::Ok ? kButtonWidth + 6 : 0);
        return {right - kButtonWidth, top, right, top + kButtonHeight};
    }
    std::vector<Item> rows = Rows(d);
    int row = int(std::find(rows.begin(), rows.end(), item) - rows.begin());
    int top = kMargin + row * kRowHeight;
    return {kMargin + kLabelWidth, top, kWidth - kMargin, top + kFieldHeight};
}

int ClientHeight(const Dialog& d) {
    return kMargin + int(Rows(d).size()) * kRowHeight + 6 + kButtonHeight + kMargin;
}

// Takes the text fields into the state and brings it into range.
void Commit(Dialog& d) {
    PrintDialogState& s = *d.state;
    s.setup.output = d.file;
    s.setup.copies = short(std::clamp(std::atoi(d.copies.c_str()), 1, 999));
    s.fromPage = WORD(std::clamp(std::atoi(d.from.c_str()), 0, 0xFFFF));
    s.toPage = WORD(std::clamp(std::atoi(d.to.c_str()), 0, 0xFFFF));
    s.Normalise();
}

void Refill(Dialog& d) {
    const PrintDialogState& s = *d.state;
    d.file = s.setup.output;
    d.copies = std::to_string(s.setup.copies);
    d.from = std::to_string(s.fromPage);
    d.to = std::to_string(s.toPage);
}

void Step(Dialog& d, Item item, int delta) {
    PrintDialogState& s = *d.state;
    Commit(d);
    switch (item) {
    case Item::Printer: {
        int n = int(s.printers.size());
        s.SelectPrinter(((s.printer + delta) % n + n) % n);
        break;
    }
    case Item::Paper: {
        const std::vector<QueuePaper>& papers = s.Printer().papers;
        int at = 0;
        for (int i = 0; i < int(papers.size()); ++i)
            if (papers[std::size_t(i)].code == s.setup.paperSize) at = i;
        int n = int(papers.size());
        s.setup.paperSize = papers[std::size_t(((at + delta) % n + n) % n)].code;
        break;
    }
    case Item::Orientation:
        s.setup.orientation =
            s.setup.orientation == DMORIENT_LANDSCAPE ? DMORIENT_PORTRAIT : DMORIENT_LANDSCAPE;
        break;
    case Item::Range:
        s.pageNums = !s.pageNums;
        break;
    default:
        break;
    }
    s.Normalise();
    Refill(d);
}

void MoveFocus(HWND hwnd, Dialog& d, int delta) {
    int n = int(d.items.size());
    for (int step = 1; step <= n; ++step) {
        int i = ((d.focus + delta * step) % n + n) % n;
        if (Enabled(d, d.items[std::size_t(i)])) {
            d.focus = i;
            break;
        }
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Finish(Dialog& d, bool ok) {
    if (ok) {
        Commit(d);
        if (d.state->Printer().IsPdfFile() && d.state->setup.output.empty()) {
            MessageBeep(0); // a PDF file needs a name
            return;
        }
    }
    d.ended = true;
    d.ok = ok;
}

void FillBox(HDC dc, const RECT& r, int colour) {
    FillRect(dc, &r, GetSysColorBrush(colour));
}

void Paint(HWND hwnd, Dialog& d) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    RECT all;
    GetClientRect(hwnd, &all);
    FillBox(dc, all, COLOR_3DFACE);
    SetBkMode(dc, TRANSPARENT);
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        Item item = d.items[i];
        RECT r = FieldRect(d, item);
        bool enabled = Enabled(d, item);
        bool focused = int(i) == d.focus;
        if (IsButton(item)) {
            FillBox(dc, r, COLOR_3DFACE);
            FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
            SetTextColor(dc, GetSysColor(COLOR_BTNTEXT));
            const char* text = item == Item::Ok ? "OK" : "Cancel";
            DrawTextA(dc, text, -1, &r, DT_SINGLELINE | DT_CENTER | DT_VCENTER);
        } else {
            RECT label{kMargin, r.top, kMargin + kLabelWidth, r.bottom};
            SetTextColor(dc, GetSysColor(enabled ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
            DrawTextA(dc, Label(item), -1, &label, DT_SINGLELINE | DT_VCENTER);
            FillBox(dc, r, enabled ? COLOR_WINDOW : COLOR_3DFACE);
            FrameRect(dc, &r, HBRUSH(GetStockObject(BLACK_BRUSH)));
            RECT text{r.left + 6, r.top, r.right - 6, r.bottom};
            if (IsChoice(item)) {
                DrawTextA(dc, "<", 1, &text, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
                DrawTextA(dc, ">", 1, &text, DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
                std::string value = ChoiceText(d, item);
                DrawTextA(dc, value.c_str(), int(value.size()), &text,
                          DT_SINGLELINE | DT_VCENTER | DT_CENTER);
            } else {
                std::string value = *TextOf(d, item) + (focused ? "|" : "");
                // A long file name shows its end.
                DrawTextA(dc, value.c_str(), int(value.size()), &text,
                          DT_SINGLELINE | DT_VCENTER | DT_RIGHT);
            }
        }
        if (focused) {
            RECT f = r;
            InflateRect(&f, -3, -3);
            DrawFocusRect(dc, &f);
        }
    }
    EndPaint(hwnd, &ps);
}

int ItemAt(const Dialog& d, int x, int y) {
    for (std::size_t i = 0; i < d.items.size(); ++i) {
        RECT r = FieldRect(d, d.items[i]);
        if (x >= r.left && x < r.right && y >= r.top && y < r.bottom) return int(i);
    }
    return -1;
}

void Key(HWND hwnd, Dialog& d, WPARAM key) {
    Item item = d.items[std::size_t(d.focus)];
    switch (key) {
    case VK_RETURN:
        Finish(d, item != Item::Cancel);
        break;
    case VK_SPACE:
        if (IsButton(item)) Finish(d, item == Item::Ok);
        if (IsChoice(item)) Step(d, item, 1);
        break;
    case VK_ESCAPE:
        Finish(d, false);
        break;
    case VK_TAB:
        MoveFocus(hwnd, d, GetKeyState(VK_SHIFT) < 0 ? -1 : 1);
        break;
    case VK_UP:
        MoveFocus(hwnd, d, -1);
        break;
    case VK_DOWN:
        MoveFocus(hwnd, d, 1);
        break;
    case VK_LEFT:
    case VK_RIGHT:
        if (IsChoice(item))
            Step(d, item, key == VK_LEFT ? -1 : 1);
        else if (IsButton(item))
            MoveFocus(hwnd, d, key == VK_LEFT ? -1 : 1);
        break;
    default:
        return;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

void Char(HWND hwnd, Dialog& d, unsigned char c) {
    Item item = d.items[std::size_t(d.focus)];
    std::string* text = TextOf(d, item);
    if (!text) return;
    bool numeric = item != Item::File;
    std::size_t limit = item == Item::File ? MAX_PATH - 1 : item == Item::Copies ? 3 : 5;
    if (c == VK_BACK) {
        if (!text->empty()) text->pop_back();
    } else if (c >= 0x20 && c != 0x7F && text->size() < limit &&
               (!numeric || (c >= '0' && c <= '9'))) {
        *text += char(c);
    } else {
        return;
    }
    InvalidateRect(hwnd, nullptr, FALSE);
}

LRESULT CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(cs->lpCreateParams));
    }
    Dialog* d = DialogOf(hwnd);
    if (!d) return DefWindowProcA(hwnd, message, wParam, lParam);
    switch (message) {
    case WM_ERASEBKGND:
        return 1;
    case WM_PAINT:
        Paint(hwnd, *d);
        return 0;
    case WM_GETDLGCODE:
        return DLGC_WANTALLKEYS;
    case WM_KEYDOWN:
        Key(hwnd, *d, wParam);
        return 0;
    case WM_CHAR:
        Char(hwnd, *d, static_cast<unsigned char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK: {
        int x = GET_X_LPARAM(lParam), y = GET_Y_LPARAM(lParam);
        int at = ItemAt(*d, x, y);
        if (at < 0 || !Enabled(*d, d->items[std::size_t(at)])) return 0;
        d->focus = at;
        Item item = d->items[std::size_t(at)];
        RECT r = FieldRect(*d, item);
        if (IsChoice(item)) Step(*d, item, x < (r.left + r.right) / 2 ? -1 : 1);
        if (IsButton(item)) Finish(*d, item == Item::Ok);
        InvalidateRect(hwnd, nullptr, FALSE);
        return 0;
    }
    case WM_CLOSE:
        Finish(*d, false);
        return 0;
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

void RegisterDialogClass() {
    static bool registered = false;
    if (registered) return;
    WNDCLASSA wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = DialogProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kPrintDialogClass;
    registered = RegisterSystemClass(wc);
}

} // namespace

const PrintDialogState* PrintDialogStateOf(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    if (!w || !ClassNameEquals(w->windowClass->name.c_str(), kPrintDialogClass)) return nullptr;
    Dialog* d = DialogOf(hwnd);
    return d ? d->state : nullptr;
}

int RunPrintDialogWindow(HWND owner, PrintDialogState& state) {
    RegisterDialogClass();
    Dialog d;
    d.state = &state;
    d.items = {Item::Printer, Item::Paper, Item::Orientation, Item::File};
    if (!state.setupOnly) d.items.push_back(Item::Copies);
    if (state.pageRangeAllowed) d.items.insert(d.items.end(), {Item::Range, Item::From, Item::To});
    d.items.insert(d.items.end(), {Item::Ok, Item::Cancel});
    Refill(d);

    Window* ownerWindow = LookupWindow(owner);
    Window* ownerTop = ownerWindow ? TopLevelOf(ownerWindow) : nullptr;
    RECT in = NonClientInsets(kStyle, 0, false, true);
    int width = kWidth + in.left + in.right, height = ClientHeight(d) + in.top + in.bottom;
    RECT around = ownerTop
                      ? ownerTop->rect
                      : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    int x = std::max<int>(0, (around.left + around.right - width) / 2);
    int y = std::max<int>(0, (around.top + around.bottom - height) / 2);
    HWND disabled = nullptr;
    if (ownerTop && (ownerTop->style & WS_VISIBLE) && !(ownerTop->style & WS_DISABLED)) {
        disabled = ownerTop->handle;
        EnableWindow(disabled, FALSE);
    }
    HWND hwnd = nullptr;
    {
        DialogCreationScope scope;
        hwnd = CreateWindowExA(WS_EX_DLGMODALFRAME, kPrintDialogClass,
                               state.setupOnly ? "Print Setup" : "Print", kStyle, x, y, width,
                               height, ownerTop ? ownerTop->handle : nullptr, nullptr, nullptr, &d);
    }
    if (!hwnd) {
        if (disabled) EnableWindow(disabled, TRUE);
        return -1;
    }
    ShowWindow(hwnd, SW_SHOW);
    SetFocus(hwnd);
    NotifyModalShown(ModalLoopKind::Dialog, hwnd);
    RunModalLoop(
        ModalLoopKind::Dialog, hwnd, [&] { return d.ended || !IsWindow(hwnd); }, nullptr);
    // The owner comes back before the dialog goes, so the activation returns to it.
    if (disabled) EnableWindow(disabled, TRUE);
    if (IsWindow(hwnd)) DestroyWindow(hwnd);
    return d.ended && d.ok ? 1 : 0;
}

} // namespace platform
