/*
 * Drives a system EDIT window by sending it messages, so each operation needs hwnd to exist
 * already. The line functions build on one another: GetLineLength needs GetLineIndex, GetLine
 * needs GetLineLength, and the caret and search functions use them all. Positions are character
 * indexes from the start of the whole text, and a line and column pair is turned into one by
 * adding the column to the line's first index. A single-line edit is treated as one line starting
 * at 0, without asking the control.
 */
#include "toolkit/edit_box.h"

#include "toolkit/ui_objects.h"

#include <cstring>
#include <string>
#include <string_view>

namespace {

constexpr std::uint32_t kSingleLineStyle =
    WS_CHILD | WS_VISIBLE | WS_BORDER | WS_TABSTOP | ES_AUTOHSCROLL;
constexpr std::uint32_t kMultiLineStyle =
    kSingleLineStyle | WS_VSCROLL | WS_HSCROLL | ES_MULTILINE | ES_AUTOVSCROLL | ES_WANTRETURN;

void LowerCase(std::string& text) {
    CharLowerBuffA(text.data(), static_cast<DWORD>(text.size()));
}

} // namespace

EditBox::EditBox(WindowBase* parentObject, const char* text, int controlId, int left, int top,
                 int width, int height, std::int32_t textLimit, bool multiLine,
                 std::int16_t editTextStyle)
    : XLibControl(parentObject, text, controlId, left, top, width, height), limit(textLimit),
      textStyle(editTextStyle) {
    style = multiLine ? kMultiLineStyle : kSingleLineStyle;
    systemClass = 1;
}

void EditBox::FillWindowClass(WNDCLASSA* windowClass) {
    windowClass->lpszClassName = "EDIT";
}

void EditBox::OnCreated() {
    // The message counts characters without the terminating NUL, so a 200-byte buffer lets the
    // user type 199.
    if (limit > 0) Send(EM_LIMITTEXT, static_cast<WPARAM>(limit - 1), 0);
    Send(WM_SETFONT, reinterpret_cast<WPARAM>(GetUiFont(textStyle)), 0);
}

LRESULT EditBox::Send(UINT message, WPARAM wParam, LPARAM lParam) {
    return SendMessageA(hwnd, message, wParam, lParam);
}

void EditBox::Copy() {
    Send(WM_COPY, 0, 0);
}

void EditBox::Cut() {
    Send(WM_CUT, 0, 0);
}

void EditBox::Paste() {
    Send(WM_PASTE, 0, 0);
}

void EditBox::Undo() {
    Send(WM_UNDO, 0, 0);
}

void EditBox::ReplaceSelection(const char* text) {
    // A null text is sent as an empty string, which deletes the selection.
    Send(EM_REPLACESEL, FALSE, reinterpret_cast<LPARAM>(text ? text : ""));
}

void EditBox::ScrollCaret() {
    Send(EM_SCROLLCARET, 0, 0);
}

int EditBox::SetSelection(int start, int end) {
    return Send(EM_SETSEL, static_cast<WPARAM>(start), end) != 0 ? 1 : 0;
}

int EditBox::GetLineCount() {
    return IsMultiLine() ? static_cast<int>(Send(EM_GETLINECOUNT, 0, 0)) : 1;
}

int EditBox::GetLineIndex(int line) {
    return IsMultiLine() ? static_cast<int>(Send(EM_LINEINDEX, static_cast<WPARAM>(line), 0)) : 0;
}

int EditBox::GetLineLength(int line) {
    // EM_LINELENGTH takes a character index and not a line number, hence the lookup first. The
    // control answers -1 for a line past the end, which becomes length 0.
    const int first = GetLineIndex(line);
    if (first < 0) return 0;
    return static_cast<int>(Send(EM_LINELENGTH, static_cast<WPARAM>(first), 0));
}

int EditBox::GetLine(char* buffer, int size, int line) {
    if (!buffer || size <= 0) return 0;
    buffer[0] = '\0';
    const int length = GetLineLength(line);
    if (size <= 1 || length <= 0 || size < length + 1) return 0;
    // EM_GETLINE reads the buffer's capacity from its first WORD. The check above guarantees at
    // least two bytes, so the WORD fits even for a line of one character.
    const WORD room = static_cast<WORD>(length);
    std::memcpy(buffer, &room, sizeof room);
    const int copied = static_cast<int>(
        Send(EM_GETLINE, static_cast<WPARAM>(line), reinterpret_cast<LPARAM>(buffer)));
    // The control does not terminate the copied text, so the NUL is put here. A count outside 1 to
    // length leaves an empty string.
    buffer[copied > 0 && copied <= length ? copied : 0] = '\0';
    return copied > 0 ? 1 : 0;
}

void EditBox::GetCaretPos(int* lineOut, int* columnOut) {
    DWORD start = 0;
    Send(EM_GETSEL, reinterpret_cast<WPARAM>(&start), 0);
    // With -1 the control names the line where the selection starts, or the caret's line without a
    // selection. That matches the start position read above, so line and column describe the same
    // point.
    const int line =
        IsMultiLine() ? static_cast<int>(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(-1), 0)) : 0;
    if (lineOut) *lineOut = line;
    if (columnOut) *columnOut = static_cast<int>(start) - GetLineIndex(line);
}

void EditBox::SetCaretPos(int line, int column) {
    const int lines = GetLineCount();
    if (line < 0 || line >= lines) line = lines - 1;
    const int length = GetLineLength(line);
    if (column < 0 || column > length) column = length;
    const int position = GetLineIndex(line) + column;
    // Equal start and end place the caret without selecting anything. Column 4 in a line that
    // begins at index 12 gives position 16.
    Send(EM_SETSEL, static_cast<WPARAM>(position), position);
}

int EditBox::FindText(int position, const char* text, bool matchCase) {
    if (!text || !text[0]) return -1;
    if (position < 0) {
        DWORD end = 0;
        Send(EM_GETSEL, 0, reinterpret_cast<LPARAM>(&end));
        position = static_cast<int>(end);
    }
    // Both pattern and line are lowered in place without changing their length, so a hit in the
    // lowered copy is also the right offset in the control's text.
    std::string pattern(text);
    if (!matchCase) LowerCase(pattern);
    const int lines = GetLineCount();
    int line = 0;
    int offset = position;
    if (IsMultiLine()) {
        line = static_cast<int>(Send(EM_LINEFROMCHAR, static_cast<WPARAM>(position), 0));
        offset = position - GetLineIndex(line);
    }
    std::string buffer;
    // The offset applies to the first line only; the loop step resets it to 0, also after a
    // continue. Lines are searched one at a time, so a pattern that spans a line break is not
    // found.
    for (; line < lines; ++line, offset = 0) {
        const int length = GetLineLength(line);
        if (length <= 0 || offset >= length) continue;
        // GetLine needs one byte more than the line for its NUL; the resize below takes that byte
        // off again so that it is not searched.
        buffer.assign(static_cast<std::size_t>(length) + 1, '\0');
        if (!GetLine(buffer.data(), length + 1, line)) continue;
        buffer.resize(static_cast<std::size_t>(length));
        if (!matchCase) LowerCase(buffer);
        const std::size_t hit = std::string_view(buffer).find(
            pattern, static_cast<std::size_t>(offset < 0 ? 0 : offset));
        if (hit == std::string_view::npos) continue;
        // In a line starting at 20, a hit at offset 8 for a three-character pattern selects 28 to
        // 31 and returns 28. The next search from -1 then begins at 31.
        const int start = GetLineIndex(line) + static_cast<int>(hit);
        Send(EM_SETSEL, static_cast<WPARAM>(start), start + static_cast<int>(pattern.size()));
        ScrollCaret();
        return start;
    }
    return -1;
}

void EditBox::SetText(const char* text) {
    SetWindowTextA(hwnd, text ? text : "");
}
