// The toolkit's wrapper of the system edit control: an object whose window is of the system class
// "EDIT", in the toolkit's UI font, with a few operations over the control's messages. Messages
// to the control go to the system class's own procedure (the toolkit never subclasses it, the
// data grid's cell editor excepted); its notifications (EN_CHANGE and the others) reach the parent
// as WM_COMMAND as the system sends them.
#pragma once

#include "toolkit/xlib_window.h"

#include <cstdint>

class EditBox : public XLibControl {
public:
    // A single line (WS_BORDER, WS_TABSTOP, ES_AUTOHSCROLL), or with multiLine a multi-line edit
    // with both scroll bars that keeps Enter. limit is the buffer size with its terminating NUL
    // (the user can type limit - 1 characters); 0 means no limit.
    EditBox(WindowBase* parentObject, const char* text, int controlId, int left, int top, int width,
            int height, std::int32_t limit, bool multiLine, std::int16_t textStyle);

    void OnCreated() override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    void Copy();
    void Cut();
    void Paste();
    void Undo();
    // Replaces the selection (not undoable).
    void ReplaceSelection(const char* text);
    void ScrollCaret();
    // 1 when the control answered non-zero, else 0.
    int SetSelection(int start, int end);
    // 1 for a single-line edit.
    int GetLineCount();
    // The first character index of the line; 0 for a single-line edit.
    int GetLineIndex(int line);
    // The length of the line; -1 means the line of the caret (or of the selection's start).
    int GetLineLength(int line);
    // Copies the line and a terminating NUL into buffer (size bytes): 1, or 0 with an empty
    // buffer when size <= 1, the line is empty or it does not fit (size < length + 1).
    int GetLine(char* buffer, int size, int line);
    // The caret's line (0 for a single-line edit) and its column in that line.
    void GetCaretPos(int* lineOut, int* columnOut);
    // Puts the caret at (line, column); a line below 0 or past the last one means the last line,
    // a column below 0 or past the line's end the end of the line.
    void SetCaretPos(int line, int column);
    // Searches for text from position (-1: the end of the selection, so that repeated searches
    // move on), ignoring case unless matchCase. Every line is searched whole with the whole text.
    // A hit is selected and scrolled into view and its position returned; -1 for no hit (the
    // selection stays) and for an empty text.
    int FindText(int position, const char* text, bool matchCase);
    // The window text.
    void SetText(const char* text);

    std::int32_t limit = 0;
    std::int16_t textStyle = 0;

private:
    bool IsMultiLine() const { return (style & ES_MULTILINE) != 0; }
    LRESULT Send(UINT message, WPARAM wParam, LPARAM lParam);
};
