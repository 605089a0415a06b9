/*
 * Implements the system "Edit" window class, single-line and multi-line, on a state record per
 * window that lives from WM_NCCREATE to WM_NCDESTROY. The window procedure turns messages into a
 * few central steps: caret and selection moves go through SetSelection, and typing, pasting,
 * cutting and undoing go through ReplaceSelection, which also records undo and notifies the
 * parent. These steps mark areas invalid, and Paint later draws text, selection and caret from the
 * record. Notifications run the parent's code, which may destroy the control, so code that goes on
 * using the window afterwards tests `alive` first.
 */
#include "platform/user/controls/edit_control.h"

#include "platform/user/controls/control_messages.h"
#include "platform/user/controls/control_paint.h"
#include "platform/user/controls/control_registry.h"
#include "platform/user/controls/control_text.h"
#include "platform/user/controls/edit_text.h"
#include "platform/user/controls/scroll_tracking.h"
#include "platform/user/controls/window_scroll_bars.h"
#include "platform/user/window_class.h"

#include <algorithm>
#include <climits>
#include <cstring>
#include <string>
#include <vector>

namespace platform {
namespace {

constexpr int kDefaultLimit = 32767;
constexpr int kNoLimit = INT_MAX - 1;

// Tells RecordUndo which edits may join the one before. None joins nothing, so a paste or a cut is
// undone on its own.
enum class EditKind { None, Typing, Backspace, Delete };

// One level of undo: undoing takes the inserted characters at pos out again and puts deleted
// back; the undo itself is the next undo (so a second undo redoes).
struct UndoRecord {
    // After typing "abc" over "xy" at 5, pos is 5, inserted is 3 and deleted is "xy".
    bool valid = false;
    EditKind kind = EditKind::None;
    int pos = 0;
    int inserted = 0;
    std::string deleted;
};

// Positions are byte offsets into the whole text, line breaks included. The selection runs between
// anchor and caret in either order, and is empty when they are equal; SelStart and SelEnd give it
// sorted.
struct Edit {
    explicit Edit(bool multi) : multiLine(multi), text(multi) {}

    bool alive = true;
    HWND hwnd = nullptr;
    bool multiLine;
    EditText text;
    ControlFont font;
    TabStops tabs;
    std::vector<int> tabUnits; // as EM_SETTABSTOPS gave them, kept for a font change
    int anchor = 0;
    int caret = 0;
    int limit = kDefaultLimit;
    bool modified = false;
    UndoRecord undo;
    // The view: the line shown at the top, and the pixels scrolled off at the left. A single-line
    // edit keeps topLine at 0.
    int topLine = 0;
    int xOffset = 0;
    bool focused = false;
    // The blink phase, turned over by the caret timer; Paint draws the caret just while this is
    // set.
    bool caretOn = false;
    bool selecting = false;
    bool hasVBar = false;
    bool hasHBar = false;
    // What the scroll bars were last given, so that UpdateScrollBars can leave out calls that
    // change nothing.
    SCROLLINFO shownV{};
    SCROLLINFO shownH{};

    DWORD Style() const { return static_cast<DWORD>(GetWindowLongA(hwnd, GWL_STYLE)); }
    bool ReadOnly() const { return (Style() & ES_READONLY) != 0; }
    int SelStart() const { return std::min(anchor, caret); }
    int SelEnd() const { return std::max(anchor, caret); }
};

ControlRegistry<Edit>& Edits() {
    static ControlRegistry<Edit> registry;
    return registry;
}

// ---- Geometry -------------------------------------------------------------------------------

RECT FormatRect(const Edit& e) {
    // The text area is the client area less one pixel at the left, top and right. The maxima keep
    // the rectangle from turning inside out in a tiny window.
    RECT c;
    GetClientRect(e.hwnd, &c);
    return {c.left + 1, c.top + 1, std::max(c.left + 1, c.right - 1),
            std::max(c.top + 1, c.bottom)};
}

int LineHeight(const Edit& e) {
    return e.font.Height();
}

// Counts whole lines and gives at least 1, so paging still moves in a window lower than one line.
int VisibleLines(const Edit& e) {
    RECT f = FormatRect(e);
    return std::max(1, (f.bottom - f.top) / LineHeight(e));
}

int FormatWidth(const Edit& e) {
    RECT f = FormatRect(e);
    return f.right - f.left;
}

// x of a position within its line, from the line's start.
int XInLine(const Edit& e, int pos) {
    int line = e.text.LineFromPosition(pos);
    std::string_view s = e.text.Line(line);
    // A position inside the line break is measured as the end of the line, since the line's text
    // has no break characters.
    int col = std::min(pos - e.text.LineStart(line), static_cast<int>(s.size()));
    return RunWidth(e.font, e.tabs, s.substr(0, static_cast<size_t>(col)));
}

POINT PosFromChar(const Edit& e, int pos) {
    RECT f = FormatRect(e);
    int line = e.text.LineFromPosition(pos);
    return {f.left - e.xOffset + XInLine(e, pos), f.top + (line - e.topLine) * LineHeight(e)};
}

int CharFromPoint(const Edit& e, POINT p) {
    RECT f = FormatRect(e);
    int line = 0;
    if (e.multiLine) {
        int dy = p.y - f.top;
        // Rounds down above the text area too, where plain division would round towards zero. With
        // a line height of 16, dy = -1 gives -(16 / 16) = -1, the line above the top one, and dy =
        // -17 gives -2.
        int rows = dy >= 0 ? dy / LineHeight(e) : -((-dy + LineHeight(e) - 1) / LineHeight(e));
        line = std::clamp(e.topLine + rows, 0, e.text.LineCount() - 1);
    }
    std::string_view s = e.text.Line(line);
    return e.text.LineStart(line) + PositionFromX(e.font, e.tabs, s, p.x - (f.left - e.xOffset));
}

// Takes the full client width, so that repainting a line also covers the margins beside the text.
RECT LineRect(const Edit& e, int line) {
    RECT c;
    GetClientRect(e.hwnd, &c);
    RECT f = FormatRect(e);
    int top = f.top + (line - e.topLine) * LineHeight(e);
    return {c.left, top, c.right, top + LineHeight(e)};
}

RECT CaretRect(const Edit& e) {
    POINT p = PosFromChar(e, e.caret);
    return {p.x, p.y, p.x + 1, p.y + LineHeight(e)};
}

// ---- Repainting -----------------------------------------------------------------------------

void InvalidateAll(const Edit& e) {
    // No erasing is asked for, because Paint fills the background itself.
    InvalidateRect(e.hwnd, nullptr, FALSE);
}

void InvalidateLines(const Edit& e, int first, int last) {
    first = std::max(first, e.topLine);
    // Goes one line past the whole visible ones, which covers a line cut off at the bottom. It
    // also makes a very large `last` cheap.
    last = std::min(last, e.topLine + VisibleLines(e));
    for (int line = first; line <= last; ++line) {
        RECT r = LineRect(e, line);
        InvalidateRect(e.hwnd, &r, FALSE);
    }
}

// Works from the current caret, text and view, so a caller that moves the caret calls it before
// the change, for the old place, and again afterwards for the new one.
void InvalidateCaret(const Edit& e) {
    RECT r = CaretRect(e);
    InvalidateRect(e.hwnd, &r, FALSE);
}

bool SelectionShown(const Edit& e) {
    return e.focused || (e.Style() & ES_NOHIDESEL);
}

void InvalidateSelection(const Edit& e) {
    if (e.anchor == e.caret) return;
    // Covers whole lines from the first to the last one selected, not just the selected
    // characters.
    InvalidateLines(e, e.text.LineFromPosition(e.SelStart()), e.text.LineFromPosition(e.SelEnd()));
}

// Shows the caret at once after a move. Setting a timer that is already running starts its
// interval anew, so the caret stays lit for a full period while keys are repeated.
void RestartCaret(Edit& e) {
    if (!e.focused) return;
    e.caretOn = true;
    SetTimer(e.hwnd, kCaretTimer, kCaretBlinkMs, nullptr);
    InvalidateCaret(e);
}

// ---- Scrolling ------------------------------------------------------------------------------

int MaxTopLine(const Edit& e) {
    return std::max(0, e.text.LineCount() - VisibleLines(e));
}

int MaxXOffset(const Edit& e) {
    int widest = e.multiLine ? e.text.WidestLine() : e.text.LineWidth(0);
    // The extra pixel leaves room for the caret after the last character of the widest line.
    return std::max(0, widest + 1 - FormatWidth(e));
}

bool SameInfo(const SCROLLINFO& a, const SCROLLINFO& b) {
    return a.nMin == b.nMin && a.nMax == b.nMax && a.nPage == b.nPage && a.nPos == b.nPos;
}

// Brings the bars in line with text and view. Only a multi-line edit created with the scroll
// styles has bars; for others this does nothing. SIF_DISABLENOSCROLL greys a bar that is not
// needed instead of hiding it, so the client area keeps its size.
void UpdateScrollBars(Edit& e) {
    if (e.hasVBar) {
        SCROLLINFO v{sizeof v,
                     SIF_ALL | SIF_DISABLENOSCROLL,
                     0,
                     e.text.LineCount() - 1,
                     static_cast<UINT>(VisibleLines(e)),
                     e.topLine,
                     0};
        if (!SameInfo(v, e.shownV)) {
            e.shownV = v;
            SetScrollInfo(e.hwnd, SB_VERT, &v, TRUE);
        }
    }
    if (e.hasHBar) {
        int widest = e.multiLine ? e.text.WidestLine() : e.text.LineWidth(0);
        // The range 0 ... widest holds widest + 1 pixels, which makes the furthest thumb position
        // widest + 1 - width, the same as MaxXOffset.
        SCROLLINFO h{sizeof h,
                     SIF_ALL | SIF_DISABLENOSCROLL,
                     0,
                     widest,
                     static_cast<UINT>(std::max(1, FormatWidth(e))),
                     e.xOffset,
                     0};
        if (!SameInfo(h, e.shownH)) {
            e.shownH = h;
            SetScrollInfo(e.hwnd, SB_HORZ, &h, TRUE);
        }
    }
}

// Moves the view without moving the caret. Values out of range are clamped, so callers may pass
// topLine - 1 at the top; when nothing is left to move, nothing is repainted.
void ScrollTo(Edit& e, int topLine, int xOffset) {
    topLine = e.multiLine ? std::clamp(topLine, 0, MaxTopLine(e)) : 0;
    // A view that the caret pushed past the widest line may stay there.
    xOffset = std::clamp(xOffset, 0, std::max(MaxXOffset(e), e.xOffset));
    if (topLine == e.topLine && xOffset == e.xOffset) return;
    e.topLine = topLine;
    e.xOffset = xOffset;
    InvalidateAll(e);
    UpdateScrollBars(e);
}

// Scrolls the caret into view: a line at a time vertically, by a third of the width
// horizontally.
void EnsureCaretVisible(Edit& e) {
    int top = e.topLine;
    if (e.multiLine) {
        int line = e.text.LineFromPosition(e.caret);
        int visible = VisibleLines(e);
        if (line < top) top = line;
        if (line >= top + visible) top = line - visible + 1;
    }
    int x = XInLine(e, e.caret);
    int width = FormatWidth(e);
    int offset = e.xOffset;
    // With a width of 300 and offset 0, a caret at x = 300 gives offset 300 - 200 = 100. The caret
    // then stands two thirds across, and the next characters typed need no further scrolling.
    if (x < offset)
        offset = std::max(0, x - width / 3);
    else if (x >= offset + width)
        offset = std::max(0, x - (2 * width) / 3);
    if (top != e.topLine || offset != e.xOffset) {
        e.topLine = top;
        e.xOffset = offset;
        InvalidateAll(e);
    }
    // Needed even when the view stayed put, because the text may have grown or shrunk before the
    // call.
    UpdateScrollBars(e);
}

// Keeps the view inside the text after it shrank.
void ClampView(Edit& e) {
    // Leaves the scroll bars alone; the callers update them afterwards, directly or through
    // EnsureCaretVisible.
    int top = e.multiLine ? std::min(e.topLine, MaxTopLine(e)) : 0;
    int x = std::min(e.xOffset, MaxXOffset(e));
    if (top != e.topLine || x != e.xOffset) {
        e.topLine = top;
        e.xOffset = x;
        InvalidateAll(e);
    }
}

// ---- Selection and text changes ------------------------------------------------------------

void SetSelection(Edit& e, int anchor, int caret, bool scroll) {
    anchor = e.text.Snap(anchor);
    caret = e.text.Snap(caret);
    // The old selection and caret are invalidated before the fields change and the new ones after,
    // since the helpers read the fields. Missing the first half would leave stale highlighting on
    // the screen.
    if (SelectionShown(e)) InvalidateSelection(e);
    InvalidateCaret(e);
    e.anchor = anchor;
    e.caret = caret;
    if (SelectionShown(e)) InvalidateSelection(e);
    if (scroll) EnsureCaretVisible(e);
    RestartCaret(e);
}

void Notify(Edit& e, int code) {
    NotifyParent(e.hwnd, code);
}

// Cuts text to fit the room the limit leaves, never between CR and LF; true when cut.
bool FitToLimit(const Edit& e, std::string& with) {
    // The selection is about to go, so its length counts as room: limit 10, length 8 and 3
    // selected leave 10 - (8 - 3) = 5. The room is negative when the limit was set below the
    // length of the text.
    long long room =
        static_cast<long long>(e.limit) - (e.text.Length() - (e.SelEnd() - e.SelStart()));
    if (static_cast<long long>(with.size()) <= room) return false;
    size_t keep = static_cast<size_t>(std::max<long long>(0, room));
    with.resize(keep);
    // A typed line break with room for one character would be cut to a lone CR, so nothing is left
    // of it.
    if (!with.empty() && with.back() == '\r') with.pop_back();
    return true;
}

// Called before the text changes. An edit that continues the previous one of the same kind extends
// its record, so a single undo takes back the whole run; otherwise a new record replaces the old
// one.
void RecordUndo(Edit& e, int start, const std::string& removed, int added, EditKind kind) {
    UndoRecord& u = e.undo;
    int removedLength = static_cast<int>(removed.size());
    if (u.valid && u.kind == kind) {
        // Typing joins when it starts where the typed run ends: a run at 5 with 3 characters is
        // continued at 8. Typing over a selection starts a new record.
        if (kind == EditKind::Typing && removed.empty() && start == u.pos + u.inserted) {
            u.inserted += added;
            return;
        }
        // Backspaces walk left, so the removed text goes in front. In "abc", removing "c" at 2 and
        // then "b" at 1 joins because 1 + 1 = 2, and the record becomes "bc" at 1.
        if (kind == EditKind::Backspace && added == 0 && start + removedLength == u.pos) {
            u.deleted.insert(0, removed);
            u.pos = start;
            return;
        }
        // The Delete key stays in place while the text moves up to it, so the removed text goes at
        // the end.
        if (kind == EditKind::Delete && added == 0 && start == u.pos) {
            u.deleted += removed;
            return;
        }
    }
    if (kind == EditKind::Backspace && u.valid && u.kind == EditKind::Typing && added == 0 &&
        start >= u.pos && start + removedLength == u.pos + u.inserted) {
        // Backspace over what was just typed takes it out of the typed run.
        u.inserted -= removedLength;
        return;
    }
    u = UndoRecord{true, kind, start, added, removed};
}

// Replaces the selection: the caret goes after the new text. Returns false when nothing
// changed. A user edit is limited and undoable; every change notifies EN_UPDATE and EN_CHANGE.
bool ReplaceSelection(Edit& e, std::string with, bool limited, bool undoable, EditKind kind) {
    int start = e.SelStart(), end = e.SelEnd();
    if (limited && FitToLimit(e, with)) {
        // The parent is told before the shortened text goes in.
        Notify(e, EN_MAXTEXT);
        if (!e.alive) return false;
    }
    if (with.empty() && start == end) return false;
    // Copied out now, since the undo record needs it after Replace has taken it from the text.
    std::string removed =
        e.text.Text().substr(static_cast<size_t>(start), static_cast<size_t>(end - start));
    if (undoable)
        RecordUndo(e, start, removed, static_cast<int>(with.size()), kind);
    else
        e.undo = UndoRecord{};
    int linesBefore = e.text.LineCount();
    int lengthBefore = e.text.Length();
    int firstLine = e.text.LineFromPosition(start);
    // The old caret place is worked out from the old text, so this has to come before Replace.
    InvalidateCaret(e);
    e.text.Replace(start, end, with);
    e.anchor = e.caret = start + static_cast<int>(with.size());
    e.modified = true;
    // When the number of lines changes, the lines below move as well, and the repaint runs to the
    // bottom of the view. INT_MAX / 2 stands for "to the end" and is cut down in InvalidateLines.
    if (e.text.LineCount() != linesBefore)
        InvalidateLines(e, firstLine, INT_MAX / 2);
    else
        InvalidateLines(e, firstLine, e.text.LineFromPosition(e.caret));
    if (e.text.Length() < lengthBefore) ClampView(e);
    EnsureCaretVisible(e);
    RestartCaret(e);
    // Text, caret and view are settled by now, so a handler that reads the control sees the new
    // state. True is returned even if a handler destroyed the control, so callers that go on must
    // test `alive`.
    Notify(e, EN_UPDATE);
    if (e.alive) Notify(e, EN_CHANGE);
    return true;
}

// Replaces the whole text and starts afresh: caret and view at the start, no undo, not modified.
// It sends no notifications; WM_SETTEXT does that itself.
void SetText(Edit& e, const char* s) {
    e.text.Assign(s ? s : "");
    e.anchor = e.caret = 0;
    e.topLine = 0;
    e.xOffset = 0;
    e.undo = UndoRecord{};
    e.modified = false;
    InvalidateAll(e);
    UpdateScrollBars(e);
    RestartCaret(e);
}

// Has to run after each change of font or tab stops, because the stops in pixels follow from the
// font's average width. The measuring function keeps pointers into the record, which works because
// the record stays at one address for its whole life.
void Measure(Edit& e) {
    const ControlFont* font = &e.font;
    const TabStops* tabs = &e.tabs;
    e.tabs.Set(e.tabUnits.empty() ? nullptr : e.tabUnits.data(),
               static_cast<int>(e.tabUnits.size()), e.font.AverageWidth());
    e.text.SetMeasure([font, tabs](std::string_view s) { return RunWidth(*font, *tabs, s); });
}

// ---- Clipboard ------------------------------------------------------------------------------

void CopySelection(Edit& e) {
    if (e.anchor == e.caret) return;
    std::string s = e.text.Text().substr(static_cast<size_t>(e.SelStart()),
                                         static_cast<size_t>(e.SelEnd() - e.SelStart()));
    if (!OpenClipboard(e.hwnd)) return;
    EmptyClipboard();
    // Clipboard memory has to be movable. The extra byte holds the terminating zero that CF_TEXT
    // requires.
    HGLOBAL memory = GlobalAlloc(GMEM_MOVEABLE, s.size() + 1);
    if (char* p = memory ? static_cast<char*>(GlobalLock(memory)) : nullptr) {
        std::memcpy(p, s.c_str(), s.size() + 1);
        GlobalUnlock(memory);
        // Once SetClipboardData succeeds the system owns the block, so it is freed here just on
        // failure.
        if (SetClipboardData(CF_TEXT, memory) == nullptr) GlobalFree(memory);
    } else if (memory) {
        GlobalFree(memory);
    }
    CloseClipboard();
}

bool ClipboardText(HWND hwnd, std::string& out) {
    if (!IsClipboardFormatAvailable(CF_TEXT) || !OpenClipboard(hwnd)) return false;
    bool ok = false;
    HANDLE data = GetClipboardData(CF_TEXT);
    if (const char* p = data ? static_cast<const char*>(GlobalLock(data)) : nullptr) {
        // The search for the terminating zero stops at the size of the block, in case the data has
        // none. The handle belongs to the clipboard and is unlocked, not freed.
        size_t size = GlobalSize(data);
        out.assign(p, strnlen(p, size));
        GlobalUnlock(data);
        ok = true;
    }
    CloseClipboard();
    return ok;
}

void Paste(Edit& e) {
    if (e.ReadOnly()) return;
    std::string s;
    if (!ClipboardText(e.hwnd, s)) return;
    // A single-line edit takes the first line only.
    if (!e.multiLine) s = s.substr(0, s.find_first_of("\r\n"));
    // Pasting obeys the text limit and, being of kind None, is an undo step of its own.
    ReplaceSelection(e, s, true, true, EditKind::None);
}

void Cut(Edit& e) {
    if (e.ReadOnly() || e.anchor == e.caret) return;
    CopySelection(e);
    // Emptying the clipboard sends a message to its former owner, whose code may destroy this
    // control, hence the test. The limit is not checked, as nothing is added.
    if (e.alive) ReplaceSelection(e, "", false, true, EditKind::None);
}

bool Undo(Edit& e) {
    if (!e.undo.valid || e.ReadOnly()) return false;
    // A copy, because ReplaceSelection below is told not to record and clears e.undo.
    UndoRecord u = e.undo;
    int end = std::min(u.pos + u.inserted, e.text.Length());
    std::string taken =
        e.text.Text().substr(static_cast<size_t>(u.pos), static_cast<size_t>(end - u.pos));
    // Selects what the edit inserted, so that replacing the selection with the deleted text
    // reverses it in one step.
    e.anchor = u.pos;
    e.caret = end;
    ReplaceSelection(e, u.deleted, false, false, EditKind::None);
    if (!e.alive) return true;
    // The reverse record: undoing "abc" typed at 5 leaves inserted 0 and deleted "abc", so the
    // next undo types it again. Set after ReplaceSelection, which would otherwise wipe it.
    e.undo = UndoRecord{true, EditKind::None, u.pos, static_cast<int>(u.deleted.size()), taken};
    SetSelection(e, u.pos, u.pos + static_cast<int>(u.deleted.size()), true);
    return true;
}

// ---- Keys -----------------------------------------------------------------------------------

bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}
bool IsBreak(char c) {
    return c == '\r' || c == '\n';
}
// Punctuation counts as part of a word; just blanks and line breaks separate words.
bool IsWordChar(char c) {
    return !IsBlank(c) && !IsBreak(c);
}

// Gives 0 outside the text, so the scanning loops need no checks of their own.
int CharAt(const Edit& e, int pos) {
    return pos >= 0 && pos < e.text.Length() ? e.text.Text()[static_cast<size_t>(pos)] : 0;
}

// One character left or right, a CR LF counting as one.
int StepLeft(const Edit& e, int pos) {
    if (pos <= 0) return 0;
    int line = e.text.LineFromPosition(pos);
    // At the start of a line the step goes to the end of the line before, across the whole break.
    if (e.multiLine && pos == e.text.LineStart(line) && line > 0) return e.text.LineEnd(line - 1);
    return pos - 1;
}

int StepRight(const Edit& e, int pos) {
    if (pos >= e.text.Length()) return e.text.Length();
    int line = e.text.LineFromPosition(pos);
    if (e.multiLine && pos == e.text.LineEnd(line) && line + 1 < e.text.LineCount())
        return e.text.LineStart(line + 1);
    return pos + 1;
}

// Skips blanks and then the word before them: in "one two" it goes from 7 to 4, and from 4 over
// the blank to 0. It stops at the start of the line; from there it steps over the break.
int WordLeft(const Edit& e, int pos) {
    int line = e.text.LineFromPosition(pos);
    int start = e.text.LineStart(line);
    if (pos <= start) return StepLeft(e, pos);
    while (pos > start && IsBlank(static_cast<char>(CharAt(e, pos - 1)))) --pos;
    while (pos > start && IsWordChar(static_cast<char>(CharAt(e, pos - 1)))) --pos;
    return pos;
}

// The mirror of WordLeft, but word first and blanks after: in "one two" it goes from 0 to 4, the
// start of the next word.
int WordRight(const Edit& e, int pos) {
    int line = e.text.LineFromPosition(pos);
    int end = e.text.LineEnd(line);
    if (pos >= end) return StepRight(e, pos);
    while (pos < end && IsWordChar(static_cast<char>(CharAt(e, pos)))) ++pos;
    while (pos < end && IsBlank(static_cast<char>(CharAt(e, pos)))) ++pos;
    return pos;
}

// The word at a position with the blanks after it (or the run of blanks there).
void WordAt(const Edit& e, int pos, int* from, int* to) {
    int line = e.text.LineFromPosition(pos);
    int start = e.text.LineStart(line), end = e.text.LineEnd(line);
    pos = std::clamp(pos, start, end);
    int a = pos, b = pos;
    // At the end of a line there is no character to look at; it counts as not blank, so the scan
    // to the left takes the last word. In "one two" position 1 gives 0 ... 4, and position 3, on
    // the blank, gives 3 ... 4.
    bool blank = b < end && IsBlank(static_cast<char>(CharAt(e, b)));
    auto same = [&](int p) {
        char c = static_cast<char>(CharAt(e, p));
        return blank ? IsBlank(c) : IsWordChar(c);
    };
    while (a > start && same(a - 1)) --a;
    while (b < end && same(b)) ++b;
    if (!blank)
        while (b < end && IsBlank(static_cast<char>(CharAt(e, b)))) ++b;
    *from = a;
    *to = b;
}

// Finds the position nearest to the present x in the target line. The x is taken afresh on each
// move, so after passing a short line the caret does not return to its former column. Beyond the
// first or last line it stays on that line.
int VerticalMove(const Edit& e, int pos, int lines) {
    int line = std::clamp(e.text.LineFromPosition(pos) + lines, 0, e.text.LineCount() - 1);
    std::string_view s = e.text.Line(line);
    return e.text.LineStart(line) + PositionFromX(e.font, e.tabs, s, XInLine(e, pos));
}

void MoveCaret(Edit& e, int pos, bool extend) {
    // With extend the anchor stays and the selection grows or shrinks; without it both ends meet
    // at pos.
    SetSelection(e, extend ? e.anchor : pos, pos, true);
}

void KeyDown(Edit& e, WPARAM vk) {
    bool shift = GetKeyState(VK_SHIFT) < 0;
    bool ctrl = GetKeyState(VK_CONTROL) < 0;
    int line = e.text.LineFromPosition(e.caret);
    switch (vk) {
    case VK_LEFT:
        MoveCaret(e, ctrl ? WordLeft(e, e.caret) : StepLeft(e, e.caret), shift);
        break;
    case VK_RIGHT:
        MoveCaret(e, ctrl ? WordRight(e, e.caret) : StepRight(e, e.caret), shift);
        break;
    case VK_UP:
        // In a single-line edit Up and Down act as Left and Right.
        MoveCaret(e, e.multiLine ? VerticalMove(e, e.caret, -1) : StepLeft(e, e.caret), shift);
        break;
    case VK_DOWN:
        MoveCaret(e, e.multiLine ? VerticalMove(e, e.caret, 1) : StepRight(e, e.caret), shift);
        break;
    case VK_HOME:
        MoveCaret(e, ctrl ? 0 : e.text.LineStart(line), shift);
        break;
    case VK_END:
        MoveCaret(e, ctrl ? e.text.Length() : e.text.LineEnd(line), shift);
        break;
    case VK_PRIOR:
    case VK_NEXT:
        if (e.multiLine) {
            int page = VisibleLines(e) * (vk == VK_PRIOR ? -1 : 1);
            // View and caret move by the same number of lines, so the caret keeps its row on the
            // screen until one of them reaches an end of the text.
            ScrollTo(e, e.topLine + page, e.xOffset);
            MoveCaret(e, VerticalMove(e, e.caret, page), shift);
        }
        break;
    case VK_DELETE:
        if (e.ReadOnly()) break;
        if (shift) {
            Cut(e);
        } else if (e.anchor != e.caret) {
            ReplaceSelection(e, "", false, true, EditKind::Delete);
        } else if (e.caret < e.text.Length()) {
            // Selects the character after the caret, a line break counting as one, so that
            // ReplaceSelection can remove it. Backspace in Char does the same to the left.
            e.anchor = StepRight(e, e.caret);
            ReplaceSelection(e, "", false, true, EditKind::Delete);
        }
        break;
    case VK_INSERT:
        if (ctrl)
            CopySelection(e);
        else if (shift)
            Paste(e);
        break;
    default:
        break;
    }
}

// Takes the characters that Ctrl+C, Ctrl+V, Ctrl+X and Ctrl+Z produce before the read-only test,
// so copying still works in a read-only edit; the other three test for it themselves.
void Char(Edit& e, unsigned char ch) {
    switch (ch) {
    case 0x03:
        CopySelection(e);
        return;
    case 0x16:
        Paste(e);
        return;
    case 0x18:
        Cut(e);
        return;
    case 0x1A:
        Undo(e);
        return;
    default:
        break;
    }
    if (e.ReadOnly()) return;
    if (ch == '\b') {
        if (e.anchor == e.caret) {
            if (e.caret == 0) return;
            e.anchor = StepLeft(e, e.caret);
        }
        ReplaceSelection(e, "", false, true, EditKind::Backspace);
        return;
    }
    std::string with;
    // Return and Tab are control characters too and must be handled before the test that drops the
    // rest. Either CR or LF is stored as the pair CR LF.
    if (ch == '\r' || ch == '\n') {
        if (!e.multiLine) return;
        with = "\r\n";
    } else if (ch == '\t') {
        if (!e.multiLine) return;
        with = "\t";
    } else if (ch < 0x20) {
        return;
    } else if ((e.Style() & ES_NUMBER) && (ch < '0' || ch > '9')) {
        MessageBeep(0); // only digits are typed into a number field
        return;
    } else {
        with.assign(1, static_cast<char>(ch));
    }
    // Kind Typing lets consecutive characters share one undo record.
    ReplaceSelection(e, with, true, true, EditKind::Typing);
}

LRESULT DialogCode(const Edit& e, LPARAM lParam) {
    LRESULT code = DLGC_WANTCHARS | DLGC_HASSETSEL | DLGC_WANTARROWS;
    const MSG* msg = reinterpret_cast<const MSG*>(lParam);
    // Claims the Return key from the dialog, which would otherwise press its default button. A
    // multi-line edit without ES_WANTRETURN gets it with Ctrl held down.
    if (e.multiLine && msg && msg->message == WM_KEYDOWN && msg->wParam == VK_RETURN &&
        ((e.Style() & ES_WANTRETURN) || GetKeyState(VK_CONTROL) < 0))
        code |= DLGC_WANTMESSAGE;
    return code;
}

// ---- Mouse ----------------------------------------------------------------------------------

// While a drag selects outside the text area, the view follows the pointer.
void DragTo(Edit& e, POINT p) {
    RECT f = FormatRect(e);
    bool outside = p.y < f.top || p.y >= f.bottom || p.x < f.left || p.x >= f.right;
    if (outside) {
        int top = e.topLine, x = e.xOffset;
        if (e.multiLine && p.y < f.top) --top;
        if (e.multiLine && p.y >= f.bottom) ++top;
        if (p.x < f.left) x -= e.font.AverageWidth();
        if (p.x >= f.right) x += e.font.AverageWidth();
        ScrollTo(e, top, x);
        // A pointer resting outside sends no mouse messages, so the timer calls DragTo again and
        // keeps the view moving. Back inside, the timer is stopped.
        SetTimer(e.hwnd, kDragTimer, kDragRepeatMs, nullptr);
    } else {
        KillTimer(e.hwnd, kDragTimer);
    }
    // Outside, the view has just moved by one step. Letting SetSelection scroll as well would make
    // it jump by a third of the width.
    SetSelection(e, e.anchor, CharFromPoint(e, p), !outside);
}

void ButtonDown(Edit& e, POINT p, bool doubleClick) {
    if (GetFocus() != e.hwnd) {
        SetFocus(e.hwnd);
        // Taking the focus runs handlers of the parent, which may destroy the control or move the
        // focus elsewhere; the click is then dropped.
        if (!e.alive || GetFocus() != e.hwnd) return;
    }
    int pos = CharFromPoint(e, p);
    if (doubleClick) {
        int from, to;
        WordAt(e, pos, &from, &to);
        // Selects the word without starting a drag, so moving the mouse after a double click
        // changes nothing.
        SetSelection(e, from, to, true);
        return;
    }
    bool shift = GetKeyState(VK_SHIFT) < 0;
    SetSelection(e, shift ? e.anchor : pos, pos, true);
    e.selecting = true;
    // With the capture the edit gets the mouse moves and the button release outside its window
    // too.
    SetCapture(e.hwnd);
}

void EndSelecting(Edit& e) {
    if (!e.selecting) return;
    // Cleared before the capture is released, because ReleaseCapture sends WM_CAPTURECHANGED,
    // which comes back here and must find nothing to do.
    e.selecting = false;
    KillTimer(e.hwnd, kDragTimer);
    if (GetCapture() == e.hwnd) ReleaseCapture();
}

// ---- Scroll messages ------------------------------------------------------------------------

void VerticalScroll(Edit& e, int code) {
    if (!e.multiLine) return;
    int top = e.topLine;
    switch (code) {
    case SB_LINEUP:
        --top;
        break;
    case SB_LINEDOWN:
        ++top;
        break;
    case SB_PAGEUP:
        top -= VisibleLines(e);
        break;
    case SB_PAGEDOWN:
        top += VisibleLines(e);
        break;
    case SB_TOP:
        top = 0;
        break;
    case SB_BOTTOM:
        top = MaxTopLine(e);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        // Asks the bar for the thumb position, since the message itself carries just 16 bits of
        // it.
        SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(e.hwnd, SB_VERT, &info);
        top = info.nTrackPos;
        break;
    }
    default:
        // SB_ENDSCROLL ends up here and moves nothing.
        return;
    }
    ScrollTo(e, top, e.xOffset);
}

void HorizontalScroll(Edit& e, int code) {
    int x = e.xOffset;
    int width = FormatWidth(e);
    switch (code) {
    case SB_LINELEFT:
        x -= e.font.AverageWidth();
        break;
    case SB_LINERIGHT:
        x += e.font.AverageWidth();
        break;
    case SB_PAGELEFT:
        x -= width;
        break;
    case SB_PAGERIGHT:
        x += width;
        break;
    case SB_LEFT:
        x = 0;
        break;
    case SB_RIGHT:
        x = MaxXOffset(e);
        break;
    case SB_THUMBTRACK:
    case SB_THUMBPOSITION: {
        SCROLLINFO info{sizeof info, SIF_TRACKPOS, 0, 0, 0, 0, 0};
        GetScrollInfo(e.hwnd, SB_HORZ, &info);
        x = info.nTrackPos;
        break;
    }
    default:
        return;
    }
    // Clamped here as well, because ScrollTo allows an offset past the widest line if the view is
    // already there; using the bar brings it back.
    ScrollTo(e, e.topLine, std::clamp(x, 0, MaxXOffset(e)));
}

// ---- Painting -------------------------------------------------------------------------------

void Paint(Edit& e) {
    PAINTSTRUCT ps;
    HDC dc = BeginPaint(e.hwnd, &ps);
    bool enabled = IsWindowEnabled(e.hwnd) != FALSE;
    // A read-only or disabled edit asks the parent for the colours of a static control.
    UINT colourMessage = (e.ReadOnly() || !enabled) ? WM_CTLCOLORSTATIC : WM_CTLCOLOREDIT;
    HBRUSH background = ControlColour(e.hwnd, colourMessage, dc);
    // The parent's handler ran inside ControlColour and may have destroyed the control. EndPaint
    // is still due, as BeginPaint was called.
    if (!e.alive) {
        EndPaint(e.hwnd, &ps);
        return;
    }
    RECT client;
    GetClientRect(e.hwnd, &client);
    FillRect(dc, &client, background);
    COLORREF textColour = enabled ? GetTextColor(dc) : GetSysColor(COLOR_GRAYTEXT);
    HGDIOBJ oldFont = SelectObject(dc, e.font.Handle());
    SetBkMode(dc, TRANSPARENT);
    RECT f = FormatRect(e);
    // Set after the background fill, so that the fill reaches the margins while text and caret
    // stay inside the text area.
    IntersectClipRect(dc, f.left, f.top, f.right, f.bottom);
    int lh = LineHeight(e);
    // Limits the work to rows in the invalid rectangle. With a line height of 16, text from y = 1
    // and an invalid band of 33 ... 50, the rows run from 32 / 16 = 2 to (49 + 15) / 16 = 4.
    int first = e.topLine + std::max(0, (ps.rcPaint.top - f.top) / lh);
    int last = e.multiLine ? e.topLine + (ps.rcPaint.bottom - f.top + lh - 1) / lh : 0;
    last = std::min(last, e.text.LineCount() - 1);
    bool showSelection = SelectionShown(e) && e.anchor != e.caret;
    int selStart = e.SelStart(), selEnd = e.SelEnd();
    int originX = f.left - e.xOffset;
    std::vector<int> xs;
    for (int line = first; line <= last; ++line) {
        int y = f.top + (line - e.topLine) * lh;
        std::string_view s = e.text.Line(line);
        int start = e.text.LineStart(line);
        int n = static_cast<int>(s.size());
        RunPositions(e.font, e.tabs, s, xs);
        // The selected part in columns of this line: a line of 10 characters starting at 20 with
        // 25 ... 40 selected gives a = 5 and b = 10. With no selection both are 0, and the second
        // draw below takes the whole line.
        int a = showSelection ? std::clamp(selStart - start, 0, n) : 0;
        int b = showSelection ? std::clamp(selEnd - start, 0, n) : 0;
        SetTextColor(dc, textColour);
        DrawPositionedText(dc, originX, y, s, xs, 0, a, ps.rcPaint.left, ps.rcPaint.right);
        DrawPositionedText(dc, originX, y, s, xs, b, n, ps.rcPaint.left, ps.rcPaint.right);
        // The highlight has to be filled before its text is drawn, as the text background is
        // transparent.
        if (a < b) {
            RECT hl{originX + xs[static_cast<size_t>(a)], y, originX + xs[static_cast<size_t>(b)],
                    y + lh};
            FillRect(dc, &hl, GetSysColorBrush(COLOR_HIGHLIGHT));
            SetTextColor(dc, GetSysColor(COLOR_HIGHLIGHTTEXT));
            DrawPositionedText(dc, originX, y, s, xs, a, b, ps.rcPaint.left, ps.rcPaint.right);
        }
    }
    // Comes last, because the caret inverts the pixels already drawn beneath it.
    if (e.focused && e.caretOn && enabled) {
        RECT caret = CaretRect(e);
        InvertRect(dc, &caret);
    }
    SelectObject(dc, oldFont);
    EndPaint(e.hwnd, &ps);
}

// ---- Messages -------------------------------------------------------------------------------

LRESULT GetLine(const Edit& e, WPARAM line, LPARAM buffer) {
    char* out = reinterpret_cast<char*>(buffer);
    if (out == nullptr) return 0;
    // The first two bytes of the buffer hold its size on entry, and must be read before the text
    // overwrites them. No terminating zero is written; the result is the number of bytes copied.
    WORD size;
    std::memcpy(&size, out, sizeof size);
    int index = e.multiLine ? static_cast<int>(line) : 0;
    if (index < 0 || index >= e.text.LineCount()) return 0;
    std::string_view s = e.text.Line(index);
    size_t n = std::min<size_t>(size, s.size());
    std::memcpy(out, s.data(), n);
    return static_cast<LRESULT>(n);
}

LRESULT LineLength(const Edit& e, int pos) {
    if (!e.multiLine) return e.text.Length();
    if (pos < 0) {
        int first = e.text.LineFromPosition(e.SelStart());
        int last = e.text.LineFromPosition(e.SelEnd());
        // For -1, counts the unselected characters on the lines the selection touches: those
        // before its start on the first line and those after its end on the last.
        return (e.SelStart() - e.text.LineStart(first)) + (e.text.LineEnd(last) - e.SelEnd());
    }
    if (pos > e.text.Length()) return 0;
    return e.text.LineLength(e.text.LineFromPosition(pos));
}

LRESULT LineFromChar(const Edit& e, int pos) {
    if (!e.multiLine) return 0;
    // A negative position means the line where the selection starts, or the caret's line if
    // nothing is selected.
    if (pos < 0) pos = e.anchor != e.caret ? e.SelStart() : e.caret;
    return e.text.LineFromPosition(std::min(pos, e.text.Length()));
}

LRESULT LineIndex(const Edit& e, int line) {
    // A negative number means the caret's line.
    if (line < 0) line = e.text.LineFromPosition(e.caret);
    if (line >= e.text.LineCount()) return -1;
    return e.text.LineStart(line);
}

void SetSelectionMessage(Edit& e, WPARAM wParam, LPARAM lParam) {
    int start = static_cast<int>(wParam), end = static_cast<int>(lParam);
    // A start of -1 drops the selection and leaves the caret where it is. An end of -1 means the
    // end of the text, so 0 and -1 select everything.
    if (start == -1) {
        SetSelection(e, e.caret, e.caret, true);
        return;
    }
    int length = e.text.Length();
    if (end < 0 || end > length) end = length;
    start = std::clamp(start, 0, length);
    // The end becomes the caret, so that is the part scrolled into view.
    SetSelection(e, start, end, true);
}

LRESULT GetSelection(const Edit& e, WPARAM wParam, LPARAM lParam) {
    if (auto* start = reinterpret_cast<DWORD*>(wParam)) *start = static_cast<DWORD>(e.SelStart());
    if (auto* end = reinterpret_cast<DWORD*>(lParam)) *end = static_cast<DWORD>(e.SelEnd());
    // The packed result has 16 bits for each end; beyond that just the two pointers carry the
    // positions.
    if (e.SelEnd() > 0xFFFF) return -1;
    return MAKELRESULT(e.SelStart(), e.SelEnd());
}

LRESULT ScrollMessage(Edit& e, WPARAM code) {
    if (!e.multiLine) return FALSE;
    int before = e.topLine;
    VerticalScroll(e, static_cast<int>(code));
    // The low word is the number of lines really scrolled, negative upwards and 0 at the end of
    // the range.
    return MAKELRESULT(static_cast<WORD>(e.topLine - before), TRUE);
}

void SetTabStops(Edit& e, WPARAM count, LPARAM stops) {
    const int* units = reinterpret_cast<const int*>(stops);
    if (count == 0 || units == nullptr)
        e.tabUnits.clear();
    else
        e.tabUnits.assign(units, units + count);
    // Also gives the text the measuring function again, as the new stops change the width of lines
    // with tabs.
    Measure(e);
    InvalidateAll(e);
    UpdateScrollBars(e);
}

void Create(Edit& e, const CREATESTRUCTA* cs) {
    e.hasVBar = e.multiLine && (cs->style & WS_VSCROLL);
    e.hasHBar = e.multiLine && (cs->style & WS_HSCROLL);
    // Before the first text is assigned, so that it is measured with real tab stops. The window
    // name can be a resource number instead of a pointer, in which case the edit starts empty.
    Measure(e);
    e.text.Assign(cs->lpszName && !IS_INTRESOURCE(cs->lpszName) ? cs->lpszName : "");
    UpdateScrollBars(e);
}

// Messages that arrive before WM_NCCREATE or after WM_NCDESTROY find no record and get the default
// handling.
LRESULT CALLBACK EditProc(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == WM_NCCREATE) {
        auto* cs = reinterpret_cast<CREATESTRUCTA*>(lParam);
        bool multi = cs && (cs->style & ES_MULTILINE);
        Edits().Make(hwnd, multi)->hwnd = hwnd;
        return TRUE;
    }
    // Held for the whole call, so that `e` stays valid even if a notification destroys the window.
    std::shared_ptr<Edit> state = Edits().Find(hwnd);
    if (state == nullptr) return DefWindowProcA(hwnd, message, wParam, lParam);
    Edit& e = *state;
    // Comes before the edit's own handling, so that a scroll bar being dragged can take the mouse
    // and timer messages.
    if (HandleScrollTracking(hwnd, message, wParam, lParam)) return 0;
    switch (message) {
    case WM_CREATE:
        Create(e, reinterpret_cast<CREATESTRUCTA*>(lParam));
        return 0;
    case WM_NCDESTROY:
        Edits().Forget(hwnd);
        ForgetWindowScrollBars(hwnd);
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_PAINT:
        Paint(e);
        return 0;
    case WM_ERASEBKGND:
        // Reports the background as erased; Paint fills it, which avoids flicker.
        return 1;
    case WM_SIZE:
        ClampView(e);
        UpdateScrollBars(e);
        InvalidateAll(e);
        return 0;
    case WM_ENABLE:
        InvalidateAll(e);
        return 0;
    case WM_SETFONT:
        // Order matters: tab stops and line widths follow from the new font, and the limits of the
        // view follow from those.
        e.font.Load(reinterpret_cast<HFONT>(wParam));
        Measure(e);
        ClampView(e);
        UpdateScrollBars(e);
        if (LOWORD(lParam)) InvalidateAll(e);
        return 0;
    case WM_GETFONT:
        return reinterpret_cast<LRESULT>(e.font.Requested());
    case WM_SETTEXT:
        SetText(e, reinterpret_cast<const char*>(lParam));
        // A multi-line edit sends no change notifications when its text is set by message.
        if (!e.multiLine) {
            Notify(e, EN_UPDATE);
            if (e.alive) Notify(e, EN_CHANGE);
        }
        return TRUE;
    case WM_GETTEXT: {
        char* out = reinterpret_cast<char*>(lParam);
        if (out == nullptr || wParam == 0) return 0;
        // The size given includes the terminating zero: with 5 and a text of 8 characters, 4 are
        // copied.
        size_t n = std::min<size_t>(static_cast<size_t>(e.text.Length()), wParam - 1);
        std::memcpy(out, e.text.Text().data(), n);
        out[n] = 0;
        return static_cast<LRESULT>(n);
    }
    case WM_GETTEXTLENGTH:
        return e.text.Length();
    case WM_GETDLGCODE:
        return DialogCode(e, lParam);
    case WM_SETFOCUS:
        // Set first, because SelectionShown and RestartCaret both read it.
        e.focused = true;
        if (SelectionShown(e)) InvalidateSelection(e);
        RestartCaret(e);
        Notify(e, EN_SETFOCUS);
        return 0;
    case WM_KILLFOCUS:
        EndSelecting(e);
        InvalidateCaret(e);
        InvalidateSelection(e);
        e.focused = false;
        e.caretOn = false;
        KillTimer(hwnd, kCaretTimer);
        // Sent last, when timer, capture and drag are already cleared up, since the parent may
        // destroy the control here.
        Notify(e, EN_KILLFOCUS);
        return 0;
    case WM_TIMER:
        if (wParam == kCaretTimer) {
            // A subclass may keep WM_KILLFOCUS from the edit (the grid's cell editor does):
            // without the focus the caret stops here.
            if (GetFocus() != hwnd) {
                e.focused = e.caretOn = false;
                KillTimer(hwnd, kCaretTimer);
                InvalidateAll(e);
                return 0;
            }
            e.caretOn = !e.caretOn;
            InvalidateCaret(e);
            return 0;
        }
        if (wParam == kDragTimer && e.selecting) {
            // The timer carries no pointer position, so it is fetched and converted to client
            // coordinates.
            POINT p;
            GetCursorPos(&p);
            ScreenToClient(hwnd, &p);
            DragTo(e, p);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_KEYDOWN:
        KeyDown(e, wParam);
        return 0;
    case WM_CHAR:
        Char(e, static_cast<unsigned char>(wParam));
        return 0;
    case WM_LBUTTONDOWN:
    case WM_LBUTTONDBLCLK:
        ButtonDown(e, PointOf(lParam), message == WM_LBUTTONDBLCLK);
        return 0;
    case WM_MOUSEMOVE:
        if (e.selecting) DragTo(e, PointOf(lParam));
        return 0;
    case WM_LBUTTONUP:
    case WM_CAPTURECHANGED:
        EndSelecting(e);
        return 0;
    case WM_NCLBUTTONDOWN:
    case WM_NCLBUTTONDBLCLK:
        if (wParam == HTVSCROLL || wParam == HTHSCROLL) {
            POINT p = PointOf(lParam);
            ScreenToClient(hwnd, &p);
            BeginScrollTracking(hwnd, wParam == HTVSCROLL ? SB_VERT : SB_HORZ, p);
            return 0;
        }
        return DefWindowProcA(hwnd, message, wParam, lParam);
    case WM_VSCROLL:
        // The parent hears of the scroll before the view moves, and may destroy the control
        // meanwhile.
        if (LOWORD(wParam) != SB_ENDSCROLL) Notify(e, EN_VSCROLL);
        if (e.alive) VerticalScroll(e, LOWORD(wParam));
        return 0;
    case WM_HSCROLL:
        if (LOWORD(wParam) != SB_ENDSCROLL) Notify(e, EN_HSCROLL);
        if (e.alive) HorizontalScroll(e, LOWORD(wParam));
        return 0;
    case WM_MOUSEWHEEL: {
        if (!e.multiLine) return DefWindowProcA(hwnd, message, wParam, lParam);
        int notches = WheelNotches(wParam);
        if (notches == 0) return 0;
        Notify(e, EN_VSCROLL);
        // Positive notches turn away from the user and move the view up, hence the minus.
        if (e.alive) ScrollTo(e, e.topLine - notches * kWheelLines, e.xOffset);
        return 0;
    }
    case WM_COPY:
        CopySelection(e);
        return 0;
    case WM_CUT:
        Cut(e);
        return 0;
    case WM_PASTE:
        Paste(e);
        return 0;
    case WM_CLEAR:
        if (!e.ReadOnly()) ReplaceSelection(e, "", false, true, EditKind::None);
        return 0;
    case WM_UNDO:
    case EM_UNDO:
        return Undo(e) ? TRUE : FALSE;
    case EM_CANUNDO:
        return e.undo.valid ? TRUE : FALSE;
    case EM_EMPTYUNDOBUFFER:
        e.undo = UndoRecord{};
        return 0;
    case EM_GETSEL:
        return GetSelection(e, wParam, lParam);
    case EM_SETSEL:
        SetSelectionMessage(e, wParam, lParam);
        return TRUE;
    case EM_REPLACESEL:
        // Unlike pasting, this also changes a read-only edit. The text limit applies, and wParam
        // says whether the change can be undone; if not, the earlier undo record is lost.
        ReplaceSelection(
            e, reinterpret_cast<const char*>(lParam) ? reinterpret_cast<const char*>(lParam) : "",
            true, wParam != 0, EditKind::None);
        return 0;
    case EM_SCROLLCARET:
        EnsureCaretVisible(e);
        return TRUE;
    case EM_GETLINECOUNT:
        return e.multiLine ? e.text.LineCount() : 1;
    case EM_LINEINDEX:
        if (!e.multiLine) return static_cast<int>(wParam) <= 0 ? 0 : -1;
        return LineIndex(e, static_cast<int>(wParam));
    case EM_LINELENGTH:
        return LineLength(e, static_cast<int>(wParam));
    case EM_LINEFROMCHAR:
        return LineFromChar(e, static_cast<int>(wParam));
    case EM_GETLINE:
        return GetLine(e, wParam, lParam);
    case EM_LIMITTEXT:
        // Zero lifts the limit. Larger values are capped before the cast, so that the limit stays
        // a positive int. Text already longer is kept.
        e.limit = wParam == 0 ? kNoLimit : static_cast<int>(std::min<WPARAM>(wParam, kNoLimit));
        return 0;
    case EM_GETLIMITTEXT:
        return e.limit;
    case EM_GETMODIFY:
        return e.modified ? TRUE : FALSE;
    case EM_SETMODIFY:
        e.modified = wParam != 0;
        return 0;
    case EM_SETTABSTOPS:
        if (!e.multiLine) return FALSE;
        SetTabStops(e, wParam, lParam);
        return TRUE;
    case EM_GETFIRSTVISIBLELINE:
        if (e.multiLine) return e.topLine;
        // For a single-line edit the answer is the first visible character, not a line.
        return PositionFromX(e.font, e.tabs, e.text.Line(0), e.xOffset);
    case EM_LINESCROLL:
        if (!e.multiLine) return FALSE;
        // lParam counts lines and wParam counts average character widths; both may be negative.
        ScrollTo(e, e.topLine + static_cast<int>(lParam),
                 std::clamp(e.xOffset + static_cast<int>(wParam) * e.font.AverageWidth(), 0,
                            MaxXOffset(e)));
        return TRUE;
    case EM_SCROLL:
        return ScrollMessage(e, wParam);
    case EM_SETREADONLY: {
        DWORD style = e.Style();
        style = wParam ? (style | ES_READONLY) : (style & ~static_cast<DWORD>(ES_READONLY));
        SetWindowLongA(hwnd, GWL_STYLE, static_cast<LONG>(style));
        InvalidateAll(e);
        return TRUE;
    }
    case EM_GETRECT:
        if (auto* r = reinterpret_cast<RECT*>(lParam)) *r = FormatRect(e);
        return 0;
    case EM_POSFROMCHAR: {
        int pos = static_cast<int>(wParam);
        // A position at or past the end of the text has no character and gives -1.
        if (pos < 0 || pos >= e.text.Length()) return -1;
        POINT p = PosFromChar(e, pos);
        return MAKELRESULT(static_cast<WORD>(p.x), static_cast<WORD>(p.y));
    }
    case EM_CHARFROMPOS: {
        int pos = CharFromPoint(e, PointOf(lParam));
        return MAKELRESULT(static_cast<WORD>(pos), static_cast<WORD>(e.text.LineFromPosition(pos)));
    }
    default:
        return DefWindowProcA(hwnd, message, wParam, lParam);
    }
}

} // namespace

void RegisterEditClass() {
    WNDCLASSA wc{};
    // Without CS_DBLCLKS the window would get no WM_LBUTTONDBLCLK, and selecting a word by double
    // click would not work.
    wc.style = CS_DBLCLKS;
    wc.lpfnWndProc = EditProc;
    wc.hCursor = LoadCursorA(nullptr, IDC_IBEAM);
    wc.lpszClassName = "Edit";
    RegisterSystemClass(wc);
}

} // namespace platform
