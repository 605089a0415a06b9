/*
 * Builds a modal dialog at run time, one labelled row per setting with OK and Cancel below, and
 * edits a PrintDialogState in place. RunPrintDialogWindow chooses the rows and the size, then
 * passes a Dialog to DialogProc, which stores the pointer in the window's user data, creates the
 * controls and fills them. List choices go into the state as they are made, while the edits are
 * read by Commit, on OK and before a change of printer. Because the state is edited directly, it
 * may hold list choices already made when the user cancels.
 */
#include "platform/user/print_dialog_window.h"

#include "platform/user/dialog_button.h"
#include "platform/user/dialog_manager.h"
#include "platform/user/window.h"
#include "platform/user/window_class.h"
#include "platform/user/window_geometry.h"

#include <algorithm>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr DWORD kStyle = WS_POPUP | WS_CAPTION | WS_SYSMENU | DS_MODALFRAME;
// Width of the client area; RunPrintDialogWindow adds the frame to it.
constexpr int kWidth = 440;
constexpr int kMargin = 12;
constexpr int kLabelWidth = 104;
constexpr int kRowHeight = 30;
constexpr int kFieldHeight = 22;
constexpr int kListHeight = 160; // a drop-down list's height when open
constexpr int kButtonWidth = 75;
constexpr int kButtonHeight = 23;
constexpr int kCopiesDigits = 3; // 1 ... 999
constexpr int kPageDigits = 5;   // page numbers are 16-bit

struct Row {
    int id;
    const char* label;
};

// Lives on RunPrintDialogWindow's stack while the modal dialog runs; the window holds only a
// pointer to it. MakeControls and PaintLabels walk the same rows.
struct Dialog {
    PrintDialogState* state = nullptr;
    std::vector<Row> rows; // top to bottom
};

// Null until WM_INITDIALOG has stored the pointer.
Dialog* DialogOf(HWND hwnd) {
    return reinterpret_cast<Dialog*>(GetWindowLongPtrA(hwnd, GWLP_USERDATA));
}

HFONT DialogFont() {
    return static_cast<HFONT>(GetStockObject(DEFAULT_GUI_FONT));
}

// The copies and page rows exist only in some modes, so code that reads or fills those controls
// tests setupOnly or pageRangeAllowed first. The order here is also the order of creation, and so
// of the Tab key.
std::vector<Row> RowsFor(const PrintDialogState& s) {
    std::vector<Row> rows{{kPrintDialogPrinter, "Printer:"},
                          {kPrintDialogPaper, "Paper:"},
                          {kPrintDialogOrientation, "Orientation:"},
                          {kPrintDialogFile, "File name:"}};
    if (!s.setupOnly) rows.push_back({kPrintDialogCopies, "Copies:"});
    if (s.pageRangeAllowed)
        rows.insert(rows.end(), {{kPrintDialogRange, "Print:"},
                                 {kPrintDialogFrom, "From page:"},
                                 {kPrintDialogTo, "To page:"}});
    return rows;
}

// Must match the layout in MakeControls: margin, rows, a gap of 6, buttons, margin. Four rows give
// 12 + 120 + 6 + 23 + 12 = 173, and eight give 293.
int ClientHeight(const Dialog& d) {
    return kMargin + int(d.rows.size()) * kRowHeight + 6 + kButtonHeight + kMargin;
}

// The ids made as combo boxes; the other rows are edits.
bool IsList(int id) {
    return id == kPrintDialogPrinter || id == kPrintDialogPaper || id == kPrintDialogOrientation ||
           id == kPrintDialogRange;
}

HWND Item(HWND dialog, int id) {
    return GetDlgItem(dialog, id);
}

HWND MakeControl(HWND dialog, const char* className, const char* text, DWORD style, int id,
                 RECT r) {
    HWND h = CreateWindowExA(0, className, text, WS_CHILD | WS_VISIBLE | style, r.left, r.top,
                             r.right - r.left, r.bottom - r.top, dialog,
                             reinterpret_cast<HMENU>(static_cast<INT_PTR>(id)), nullptr, nullptr);
    if (h) SendMessageA(h, WM_SETFONT, reinterpret_cast<WPARAM>(DialogFont()), FALSE);
    return h;
}

// Stops at the first control that cannot be made; DialogProc then ends the dialog with -1.
bool MakeControls(HWND hwnd, const Dialog& d) {
    int top = kMargin;
    for (const Row& row : d.rows) {
        RECT r{kMargin + kLabelWidth, top, kWidth - kMargin, top + kFieldHeight};
        HWND made = nullptr;
        if (IsList(row.id)) {
            // The open list may overlap the rows below, so top still moves on by just one
            // kRowHeight.
            r.bottom = top + kListHeight;
            made = MakeControl(hwnd, "ComboBox", "",
                               WS_TABSTOP | WS_VSCROLL | CBS_DROPDOWNLIST | CBS_NOINTEGRALHEIGHT,
                               row.id, r);
        } else {
            made = MakeControl(hwnd, "Edit", "",
                               WS_TABSTOP | WS_BORDER | ES_AUTOHSCROLL |
                                   (row.id == kPrintDialogFile ? 0 : ES_NUMBER),
                               row.id, r);
        }
        if (!made) return false;
        top += kRowHeight;
    }
    int buttonTop = top + 6;
    const struct {
        int id;
        const char* text;
        // The x of the right edge. Cancel ends at 440 - 12 = 428 and OK at 428 - 75 - 6 = 347,
        // which leaves 6 pixels between them.
        int right;
    } buttons[] = {{IDOK, "OK", kWidth - kMargin - kButtonWidth - 6},
                   {IDCANCEL, "Cancel", kWidth - kMargin}};
    for (const auto& b : buttons)
        if (!MakeControl(hwnd, kDialogButtonClass, b.text, WS_TABSTOP, b.id,
                         {b.right - kButtonWidth, buttonTop, b.right, buttonTop + kButtonHeight}))
            return false;
    // One less than MAX_PATH, the same limit NewDevNames puts on the output name.
    SendMessageA(Item(hwnd, kPrintDialogFile), EM_LIMITTEXT, MAX_PATH - 1, 0);
    SendMessageA(Item(hwnd, kPrintDialogCopies), EM_LIMITTEXT, kCopiesDigits, 0);
    SendMessageA(Item(hwnd, kPrintDialogFrom), EM_LIMITTEXT, kPageDigits, 0);
    SendMessageA(Item(hwnd, kPrintDialogTo), EM_LIMITTEXT, kPageDigits, 0);
    return true;
}

// Clears the list first, so it can also refill one after a change of printer. CB_SETCURSEL sends
// no CBN_SELCHANGE, so filling a list does not lead back into Choose.
void FillList(HWND list, const std::vector<std::string>& items, int selected) {
    SendMessageA(list, CB_RESETCONTENT, 0, 0);
    for (const std::string& item : items)
        SendMessageA(list, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(item.c_str()));
    SendMessageA(list, CB_SETCURSEL, WPARAM(selected), 0);
}

// CB_ERR, which is -1, when nothing is selected; Choose ignores it.
int Selected(HWND list) {
    return int(SendMessageA(list, CB_GETCURSEL, 0, 0));
}

std::string TextOf(HWND edit) {
    // The extra character is room for the terminator GetWindowTextA writes; the resize then trims
    // the string to the count really copied.
    std::string text(std::size_t(GetWindowTextLengthA(edit)) + 1, '\0');
    text.resize(std::size_t(GetWindowTextA(edit, text.data(), int(text.size()))));
    return text;
}

void SetNumber(HWND edit, int value) {
    SetWindowTextA(edit, std::to_string(value).c_str());
}

// A code FindPaper does not know still gets a name, so list positions keep matching the printer's
// papers, which Choose indexes.
std::string PaperName(short code) {
    const PaperKind* kind = FindPaper(code);
    return kind ? kind->mediaName : "Custom";
}

// The papers and the file name follow the destination.
void ShowPrinter(HWND hwnd, const PrintDialogState& s) {
    std::vector<std::string> papers;
    // Stays at the first paper when the state's size is not among the printer's.
    int at = 0;
    for (const QueuePaper& p : s.Printer().papers) {
        if (p.code == s.setup.paperSize) at = int(papers.size());
        papers.push_back(PaperName(p.code));
    }
    FillList(Item(hwnd, kPrintDialogPaper), papers, at);
    SetWindowTextA(Item(hwnd, kPrintDialogFile), s.setup.output.c_str());
    EnableWindow(Item(hwnd, kPrintDialogFile), s.Printer().IsPdfFile());
    InvalidateRect(hwnd, nullptr, TRUE); // the labels show what is enabled
}

// The two page edits can be used only while a range, not all pages, is chosen.
void ShowRange(HWND hwnd, const PrintDialogState& s) {
    if (!s.pageRangeAllowed) return;
    EnableWindow(Item(hwnd, kPrintDialogFrom), s.pageNums);
    EnableWindow(Item(hwnd, kPrintDialogTo), s.pageNums);
    InvalidateRect(hwnd, nullptr, TRUE);
}

// List positions carry meaning that Choose reads back: printers keep the order of s.printers, and
// index 1 is Landscape in one list and Pages in the other.
void Show(HWND hwnd, const PrintDialogState& s) {
    std::vector<std::string> printers;
    for (const PrinterQueue& q : s.printers)
        printers.push_back(q.name + (q.isDefault ? " (default)" : ""));
    FillList(Item(hwnd, kPrintDialogPrinter), printers, s.printer);
    FillList(Item(hwnd, kPrintDialogOrientation), {"Portrait", "Landscape"},
             s.setup.orientation == DMORIENT_LANDSCAPE ? 1 : 0);
    ShowPrinter(hwnd, s);
    if (!s.setupOnly) SetNumber(Item(hwnd, kPrintDialogCopies), s.setup.copies);
    if (s.pageRangeAllowed) {
        FillList(Item(hwnd, kPrintDialogRange), {"All pages", "Pages"}, s.pageNums ? 1 : 0);
        SetNumber(Item(hwnd, kPrintDialogFrom), s.fromPage);
        SetNumber(Item(hwnd, kPrintDialogTo), s.toPage);
        ShowRange(hwnd, s);
    }
}

// Takes what the edits hold into the state and brings it into range.
void Commit(HWND hwnd, PrintDialogState& s) {
    s.setup.output = TextOf(Item(hwnd, kPrintDialogFile));
    // Print Setup has no copies edit, so the number in the state stays. Elsewhere an empty edit
    // reads as 0 and becomes 1.
    if (!s.setupOnly)
        s.setup.copies =
            short(std::clamp(std::atoi(TextOf(Item(hwnd, kPrintDialogCopies)).c_str()), 1, 999));
    if (s.pageRangeAllowed) {
        // Five digits can exceed a WORD: 70000 is held at 65535 here, where a bare cast would wrap
        // it to 4464.
        s.fromPage =
            WORD(std::clamp(std::atoi(TextOf(Item(hwnd, kPrintDialogFrom)).c_str()), 0, 0xFFFF));
        s.toPage =
            WORD(std::clamp(std::atoi(TextOf(Item(hwnd, kPrintDialogTo)).c_str()), 0, 0xFFFF));
    }
    // Comes last so that it sees the edits' values together.
    s.Normalise();
}

void Choose(HWND hwnd, PrintDialogState& s, int id, int index) {
    if (index < 0) return;
    switch (id) {
    case kPrintDialogPrinter:
        // ShowPrinter rewrites the file name from the state, so text typed but not yet taken would
        // be lost without this.
        Commit(hwnd, s);
        s.SelectPrinter(index);
        ShowPrinter(hwnd, s);
        break;
    case kPrintDialogPaper:
        // The list was filled from these papers in the same order, so the index needs no
        // translation.
        if (index < int(s.Printer().papers.size()))
            s.setup.paperSize = s.Printer().papers[std::size_t(index)].code;
        s.Normalise();
        break;
    case kPrintDialogOrientation:
        s.setup.orientation = index == 1 ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
        break;
    case kPrintDialogRange:
        s.pageNums = index == 1;
        s.Normalise();
        ShowRange(hwnd, s);
        break;
    default:
        break;
    }
}

// Commits first, so that the check sees the name as it now stands in the edit. An empty name for a
// PDF file keeps the dialog open.
void Ok(HWND hwnd, PrintDialogState& s) {
    Commit(hwnd, s);
    if (s.Printer().IsPdfFile() && s.setup.output.empty()) {
        MessageBeep(0); // a PDF file needs a name
        SetFocus(Item(hwnd, kPrintDialogFile));
        return;
    }
    EndDialog(hwnd, 1);
}

// The labels, left of their controls, greyed beside a disabled one.
void PaintLabels(HWND hwnd, const Dialog& d) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(hwnd, &ps);
    HGDIOBJ old = SelectObject(dc, DialogFont());
    SetBkMode(dc, TRANSPARENT);
    for (const Row& row : d.rows) {
        HWND control = Item(hwnd, row.id);
        RECT r;
        GetWindowRect(control, &r);
        POINT corner{r.left, r.top};
        // GetWindowRect answers in screen coordinates, while painting uses the dialog's client
        // coordinates.
        ScreenToClient(hwnd, &corner);
        RECT client;
        GetClientRect(control, &client);
        // A list is measured by its client area and an edit by its whole window, borders included;
        // the label is centred on that height.
        int height = IsList(row.id) ? client.bottom : r.bottom - r.top;
        RECT label{kMargin, corner.y, kMargin + kLabelWidth, corner.y + height};
        SetTextColor(dc, GetSysColor(IsWindowEnabled(control) ? COLOR_WINDOWTEXT : COLOR_GRAYTEXT));
        DrawTextA(dc, row.label, -1, &label, DT_SINGLELINE | DT_VCENTER | DT_LEFT);
    }
    // The old font goes back before EndPaint gives up the device context.
    SelectObject(dc, old);
    EndPaint(hwnd, &ps);
}

// TRUE means the message was handled, FALSE leaves it to the dialog manager. WM_INITDIALOG is
// dealt with ahead of the lookup because it is what brings the pointer.
INT_PTR CALLBACK DialogProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_INITDIALOG) {
        auto* d = reinterpret_cast<Dialog*>(lParam);
        // Stored before the controls are made, so that messages arriving during their creation
        // find the Dialog.
        SetWindowLongPtrA(hwnd, GWLP_USERDATA, lParam);
        if (!MakeControls(hwnd, *d)) {
            EndDialog(hwnd, -1);
            return FALSE;
        }
        Show(hwnd, *d->state);
        return TRUE; // the first tab stop, the destination, takes the focus
    }
    Dialog* d = DialogOf(hwnd);
    if (!d) return FALSE;
    switch (message) {
    case WM_CTLCOLORDLG:
        // For this message a dialog procedure returns the brush itself in place of TRUE.
        return reinterpret_cast<INT_PTR>(GetSysColorBrush(COLOR_3DFACE));
    case WM_PAINT:
        PaintLabels(hwnd, *d);
        return TRUE;
    case WM_COMMAND: {
        int id = LOWORD(wParam), code = HIWORD(wParam);
        if (id == IDOK) Ok(hwnd, *d->state);
        if (id == IDCANCEL) EndDialog(hwnd, 0);
        // A notification carries its control's handle in lParam, and by CBN_SELCHANGE the list
        // already reports the new selection.
        if (IsList(id) && code == CBN_SELCHANGE)
            Choose(hwnd, *d->state, id, Selected(reinterpret_cast<HWND>(lParam)));
        return TRUE;
    }
    default:
        return FALSE;
    }
}

void RegisterClasses() {
    static bool registered = false;
    if (registered) return;
    RegisterDialogButtonClass();
    WNDCLASSA wc{};
    wc.style = CS_SAVEBITS;
    wc.lpfnWndProc = DefDlgProcA;
    // DefDlgProcA keeps its own data in these extra bytes, so a class that uses it has to reserve
    // them.
    wc.cbWndExtra = DLGWINDOWEXTRA;
    wc.hCursor = LoadCursorA(nullptr, IDC_ARROW);
    wc.lpszClassName = kPrintDialogClass;
    // Holds the result, so a registration that fails is tried again for the next dialog.
    registered = RegisterSystemClass(wc);
}

} // namespace

// The class is checked before the user data is read, since another class may keep something else
// there and the cast would be wrong.
const PrintDialogState* PrintDialogStateOf(HWND hwnd) {
    Window* w = LookupWindow(hwnd);
    if (!w || !ClassNameEquals(w->windowClass->name.c_str(), kPrintDialogClass)) return nullptr;
    Dialog* d = DialogOf(hwnd);
    return d ? d->state : nullptr;
}

int RunPrintDialogWindow(HWND owner, PrintDialogState& state) {
    RegisterClasses();
    Dialog d;
    d.state = &state;
    d.rows = RowsFor(state);
    // Centred on the owner's window, or on the screen.
    Window* ownerWindow = LookupWindow(owner);
    Window* ownerTop = ownerWindow ? TopLevelOf(ownerWindow) : nullptr;
    // Uses the style given to RunModalDialog below; with another one the client area would not
    // come out at the size the controls were laid out for.
    RECT in = NonClientInsets(kStyle, 0, false, true);
    int width = kWidth + in.left + in.right, height = ClientHeight(d) + in.top + in.bottom;
    RECT around = ownerTop
                      ? ownerTop->rect
                      : RECT{0, 0, GetSystemMetrics(SM_CXSCREEN), GetSystemMetrics(SM_CYSCREEN)};
    // An owner from 100 to 700 and a width of 446 give (800 - 446) / 2 = 177. The lower bound of 0
    // keeps the dialog's left edge and, below, its caption from starting off the screen.
    int x = std::max<int>(0, (around.left + around.right - width) / 2);
    int y = std::max<int>(0, (around.top + around.bottom - height) / 2);
    INT_PTR result = RunModalDialog(kPrintDialogClass, state.setupOnly ? "Print Setup" : "Print",
                                    kStyle, WS_EX_DLGMODALFRAME, {x, y, x + width, y + height},
                                    owner, DialogProc, reinterpret_cast<LPARAM>(&d), nullptr);
    // Ok ends with 1 and a failed start with a negative value; whatever else comes back counts as
    // Cancel.
    return result == 1 ? 1 : result < 0 ? -1 : 0;
}

} // namespace platform
