/*
 * Runs the editing commands on the selected objects. RunEditOperation reads the pointer, lets
 * Dispatch carry out the code and, for a fixed range of codes, passes the result through
 * CommonTail, which sets the modified bit and refreshes the screen. Operations edit the document's
 * line list, while the SelectionRecord describes the current object and the context's selection
 * list holds an entry per selected object, both by pointers to lines. Whoever removes lines must
 * therefore drop the list and clear the record's lines before returning. kEditChanged tells the
 * tail that something needs redrawing and reaches callers as kEditDone.
 */
#include "editor/edit_operations.h"

#include "editor/metafile_clipboard.h"
#include "editor/node_editing.h"
#include "editor/object_conversions.h"
#include "editor/object_grouping.h"
#include "editor/object_locator.h"
#include "editor/path_rebuild.h"
#include "editor/pointer_events.h"
#include "editor/rubber_bands.h"
#include "editor/selection_marks.h"
#include "editor/selection_seam.h"
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/drawing_document.h"
#include "engine/editor_hooks.h"
#include "engine/graphics_kernel.h"
#include "engine/palette.h"
#include "engine/qek_command_table.h"
#include "engine/qek_command_writer.h"
#include "engine/qek_interpreter.h"
#include "engine/qek_run_state.h"
#include "engine/qek_statements.h"
#include "engine/smart_objects.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <vector>

namespace {

constexpr std::uint32_t kOperationRunning = 0x10000000;

void Beep() {
    MessageBeep(0);
}

std::int16_t Opcode(const TextLine* line) {
    return GetNodeOpcode(line, 0);
}

// Kinds the record carries while a path is edited by its points: it then names the opcode of a
// path point, not a whole object.
bool IsPathKind(int kind) {
    return kind == QekMoveTo || kind == QekCurveTo || kind == QekLineTo;
}

// The ranges of the selected objects in selection order: every entry's, or the current
// object's when the list is empty.
struct Range {
    TextLine* first;
    TextLine* last;
};
std::vector<Range> SelectedRanges(DrawingContext* context, SelectionRecord* record) {
    std::vector<Range> ranges;
    // The ranges are gathered before the caller edits anything, because cutting and deleting
    // remove the lines the entries point to.
    for (TextLine* line = context->selection; line; line = line->next) {
        const SelectionRecord& r = EntryOf(line)->record;
        if (r.startLine && r.endLine) ranges.push_back({r.startLine, r.endLine});
    }
    if (ranges.empty() && record->startLine && record->endLine)
        ranges.push_back({record->startLine, record->endLine});
    return ranges;
}

// Kind 0 stands for no selection and steers CommonTail into dropping the list. The line pointers
// stay, so an operation that removed lines calls ClearRecordLines too.
void ForgetObject(SelectionRecord* record) {
    record->kind = 0;
    record->mode = 0;
}

int CopyOrCut(DrawingContext* c, SelectionRecord* r, int code, int* px, int* py) {
    if (r->kind == 0) {
        Beep();
        return kEditRefused;
    }
    // Point editing is left first, which for a path locates the enclosing object again, so the
    // whole object is taken and not its inner lines.
    if (r->mode == SelectionPoints) ToggleEditMode(c, r, px, py);
    FreeLineList(&c->clipboard);
    LineList list = nullptr;
    bool failed = false;
    for (const Range& range : SelectedRanges(c, r)) {
        LineList part = code == EditCopy ? CopyLineRange(range.first, range.last)
                                         : CutLineRange(&c->drawing, range.first, range.last);
        if (!part) {
            failed = true;
            break;
        }
        if (!list) {
            list = part;
            continue;
        }
        // PasteLines adds copies, so part is still owned here and is freed whatever the result.
        const TextLine* pasted = PasteLines(&list, GetLastLine(list), part, 1);
        FreeLineList(&part);
        if (!pasted || pasted == GetLastLine(list)) {
            failed = true;
            break;
        }
    }
    if (failed && code == EditCopy) {
        FreeLineList(&list);
        Beep();
        return kEditRefused;
    }
    // Lines already cut stay on the clipboard, so that nothing is lost.
    c->clipboard = list;
    if (c->clipboard) CopyClipboardAsMetafile(c);
    if (code == EditCopy) return kEditDone;
    DropSelectionList(c, r);
    ForgetObject(r);
    ClearRecordLines(r);
    if (failed) {
        Beep();
        return kEditRefused;
    }
    return kEditChanged;
}

int DeleteSelection(DrawingContext* c, SelectionRecord* r) {
    if (r->kind == 0 || IsPathKind(r->kind)) {
        Beep();
        return kEditRefused;
    }
    // The area is invalidated while the record still describes the object; afterwards its lines
    // are gone.
    InvalidateSelectionArea(c, r);
    for (const Range& range : SelectedRanges(c, r))
        DeleteLineRange(&c->drawing, range.first, range.last);
    DropSelectionList(c, r);
    ForgetObject(r);
    ClearRecordLines(r);
    return kEditChanged;
}

// Only a framed object can be flipped, and text not when its font is of kind 2 or 3.
bool FlipAllowed(DrawingContext* c, SelectionRecord* r) {
    if (r->kind == 0 || r->mode != SelectionFrame) return false;
    const int fontKind = c->state.fontSpec.kind;
    return !(r->kind == QekPrint && (fontKind == 2 || fontKind == 3));
}

// Adds or removes the object's InvertX (InvertY) line.
bool FlipObject(DrawingContext* c, SelectionRecord* r, bool vertical) {
    // A reference into the record, so that clearing it after the deletion leaves no pointer to the
    // deleted line. With a line present, the flip is undone by removing it.
    TextLine*& invert = vertical ? r->invertYLine : r->invertXLine;
    if (invert) {
        DeleteLine(&c->drawing, invert);
        invert = nullptr;
        return true;
    }
    if (!r->locatedLine) return false;
    const char* code = GetQekKeyword(vertical ? QekInvertY : QekInvertX, 0);
    return InsertLine(&c->drawing, r->locatedLine, code, 0, 0) != nullptr;
}

int Flip(DrawingContext* c, SelectionRecord* r, bool vertical, bool mirror) {
    if (!FlipAllowed(c, r) || (mirror && (!r->startLine || !r->endLine))) {
        Beep();
        return kEditRefused;
    }
    LineList copy = nullptr;
    if (mirror) {
        // Copied before the flip, while the lines still show the original; a failed copy thus
        // refuses the command with the drawing unchanged.
        copy = CopyLineRange(r->startLine, r->endLine);
        if (!copy) {
            Beep();
            return kEditRefused;
        }
    }
    TextLine* start = r->startLine;
    FlipObject(c, r, vertical);
    if (mirror) {
        // The unflipped copy goes just before the flipped object.
        PasteLines(&c->drawing, start, copy, -1);
        FreeLineList(&copy);
    }
    // Line insertions and deletions have outdated the record; with kind 0 the tail repaints the
    // whole canvas instead of one object's area.
    DropSelectionList(c, r);
    ForgetObject(r);
    ClearRecordLines(r);
    return kEditChanged;
}

// Blank and comment lines are kept out, so that a header in the clipboard does not land among the
// objects of the drawing.
bool IsPastedLine(const TextLine* line) {
    const char first = GetLineText(line)[0];
    return first != '\0' && first != '*' && first != ';';
}

int Paste(DrawingContext* c) {
    // The clipboard itself is stripped, not a copy. The next pointer is read first because the
    // line may be deleted.
    for (TextLine* line = c->clipboard; line;) {
        TextLine* next = line->next;
        if (!IsPastedLine(line)) DeleteLine(&c->clipboard, line);
        line = next;
    }
    if (!c->clipboard) {
        Beep();
        return kEditRefused;
    }
    TextLine* last = GetLastLine(c->drawing);
    const TextLine* first = PasteLines(&c->drawing, last, c->clipboard, 1);
    if (!first || first == last) {
        Beep();
        return kEditRefused;
    }
    return kEditChanged;
}

int UpdateHeaderBounds(DrawingContext* c, SelectionRecord* r) {
    if (!c->drawing) return kEditRefused;
    // LocateObject fills the record's bounds; std::lround takes them to the nearest unit, so 12.5
    // becomes 13. The result kEditNoChange keeps the rewritten header from setting the modified
    // bit.
    LocateObject(c, r, nullptr, nullptr, LocateBounds, nullptr);
    WriteHeaderBounds(c, std::lround(r->boundsMinX), std::lround(r->boundsMinY),
                      std::lround(r->boundsMaxX), std::lround(r->boundsMaxY));
    return kEditNoChange;
}

// A worker of another unit, refused with a beep while it is not installed.
template <typename Call> int ByWorker(bool installed, Call call) {
    if (!installed) {
        Beep();
        return kEditRefused;
    }
    return call();
}

int Dispatch(DrawingContext* c, SelectionRecord* r, int code, int* px, int* py) {
    EditWorkers* workers = GetEditWorkers();
    switch (code) {
    case EditCopy:
    case EditCut:
        return CopyOrCut(c, r, code, px, py);
    case EditDelete:
        return DeleteSelection(c, r);
    case EditDeselect:
        DropSelectionList(c, r);
        ForgetObject(r);
        return kEditNoChange;
    case EditToggleEditMode: {
        const int result = ToggleEditMode(c, r, px, py);
        if (result != 0) Beep();
        return result;
    }
    case EditFlipHorizontal:
    case EditFlipVertical:
        return Flip(c, r, code == EditFlipVertical, false);
    case EditMirrorHorizontal:
    case EditMirrorVertical:
        return Flip(c, r, code == EditMirrorVertical, true);
    case EditGroupAll:
        return GroupAllObjects(c, r);
    case EditGroup:
        return GroupSelection(c, r);
    case EditPointerPress:
        return HandleSelectPress(c, r, px, py);
    case EditPaste:
        return Paste(c);
    case EditPasteMetafile: {
        const int result = PasteMetafile(c);
        if (result != kEditChanged) Beep();
        return result;
    }
    case EditClosePath:
    case EditOpenPath:
        return SetPathClosed(c, r, code);
    case EditResetSelection:
        // The lines the selection named may be gone: nothing of them is kept.
        EraseSelectionMarks(c, r);
        FreeLineList(&c->selection);
        r->kind = 0;
        ClearRecordLines(r);
        r->headerBRectLine = r->headerDesc1Line = r->headerDesc2Line = r->headerEohLine = nullptr;
        return kEditNoChange;
    case EditReselect:
    case EditSelectNext:
    case EditSelectPrevious:
        return SelectAdjacentObject(c, r, code);
    case EditUpdateHeaderBounds:
        return UpdateHeaderBounds(c, r);
    case EditHideMarks:
        EraseSelectionMarks(c, r);
        return kEditNoChange;
    case EditFitTextToCurve: {
        const int result = workers->fitTextToCurve ? workers->fitTextToCurve(c, r) : kEditRefused;
        if (result != kEditChanged) Beep();
        return result;
    }
    case EditToBack:
    case EditDownOne:
    case EditToFront:
    case EditUpOne: {
        const int result = ReorderObject(c, r, code);
        if (result != kEditChanged) Beep();
        return result;
    }
    case EditToCurves:
        // Text is turned into curves by its own worker; other kinds share the segment worker,
        // which learns the wanted form from code.
        if (r->kind == QekPrint)
            return ByWorker(workers->convertTextToCurves != nullptr,
                            [&] { return workers->convertTextToCurves(c, r); });
        return ByWorker(workers->convertPathSegments != nullptr,
                        [&] { return workers->convertPathSegments(c, r, code); });
    case EditToLines:
    case EditToLoops:
        return ByWorker(workers->convertPathSegments != nullptr,
                        [&] { return workers->convertPathSegments(c, r, code); });
    case EditUngroup: {
        const int result = UngroupObject(c, r);
        if (result != kEditChanged) Beep();
        return result;
    }
    default:
        return kEditRefused;
    }
}

// What follows every operation: the modified bit, and either the selection dropped (nothing
// located) or the object's area refreshed.
int CommonTail(DrawingContext* c, SelectionRecord* r, int result) {
    AppSettings* s = GetSettings();
    if (result == kEditDone || result == kEditChanged) s->redrawFlags |= kRedrawModified;
    // Nothing is selected any more, so there is no object area to refresh and a change repaints
    // the whole canvas. The context is set up again without a DC.
    if (r->kind == 0) {
        DropSelectionList(c, r);
        r->kind = 0;
        r->mode = 0;
        ReleaseCurrentFont(c);
        InitDrawingContext(s->canvasWindow, nullptr, c, kOutputWindow);
        if (result == kEditChanged) {
            RequestRedraw(kRedrawCanvas);
            result = kEditDone;
        }
        return result;
    }
    if (result != kEditChanged) return result;
    // In idle mode an object other than text that has a smart name is registered instead of
    // invalidated. Handles 1 and 4 give its two corners, in device pixels until DeviceToWorld has
    // converted them.
    if ((s->options & OptionIdleMode) && c->state.smartName[0] != '\0') {
        if (r->kind != QekPrint) {
            SmartObject smart{};
            smart.kind = r->kind;
            float x1 = static_cast<float>(r->handleX[1]), y1 = static_cast<float>(r->handleY[1]);
            float x2 = static_cast<float>(r->handleX[4]), y2 = static_cast<float>(r->handleY[4]);
            DeviceToWorld(&c->state, &x1, &y1);
            DeviceToWorld(&c->state, &x2, &y2);
            smart.x1 = x1;
            smart.y1 = y1;
            smart.x2 = x2;
            smart.y2 = y2;
            AddSmartObject(c, &smart);
        }
    } else {
        InvalidateSelectionArea(c, r);
    }
    return kEditDone;
}

// When both options are set, 2 wins; with neither the tolerance is 3 pixels.
std::int16_t ToleranceFromOptions(std::uint32_t options) {
    if (options & OptionPick2) return 2;
    if (options & OptionPick4) return 4;
    return 3;
}

// The marquee's look: a dotted outline in the raw blue pen.
void SetMarqueeAttributes() {
    GxAttributes a = *GetGxAttributes();
    a.renderType = RenderOutline;
    a.penColor = a.fillColor = a.fill2Color = GetPaletteColor(0);
    a.lineStyle = 7;
    SetGxAttributes(&a);
    SetPenColor(0xFF0000, true);
}

// A square test: with tolerance 3, a point at (100, 50) is hit from 97 to 103 across and 47 to 53
// down.
bool Near(int x, int y, int px, int py) {
    const int t = PickTolerance();
    return std::abs(x - px) <= t && std::abs(y - py) <= t;
}

// The handle under the pointer of a lone selected object, -1 for none.
int GrabbedHandle(SelectionRecord* r, int px, int py) {
    // Results: 0 moves the object, a higher number grabs that handle, -1 is a miss of the frame.
    // Outside frame mode 1 means that currentPoint has been set, and -2 that no point was hit or
    // the kind has none to grab.
    if (r->mode == SelectionFrame) {
        for (int i = 0; i < kHandleCount; ++i) {
            const std::uint16_t kind = r->handleKind[i];
            if (!kind || (kind & kHandleKindHidden)) continue;
            if (Near(r->handleX[i], r->handleY[i], px, py))
                return (kind & (kHandleKindMove | 0x80)) ? 0 : i;
        }
        if (!r->handleKind[0]) return -1;
        // A press inside the box around handles 0 to 8, widened by the tolerance, moves the object
        // just as a move handle does.
        int minX = r->handleX[0], maxX = minX, minY = r->handleY[0], maxY = minY;
        for (int i = 1; i <= 8; ++i) {
            minX = std::min(minX, int(r->handleX[i]));
            maxX = std::max(maxX, int(r->handleX[i]));
            minY = std::min(minY, int(r->handleY[i]));
            maxY = std::max(maxY, int(r->handleY[i]));
        }
        const int t = PickTolerance();
        if (px >= minX - t && px <= maxX + t && py >= minY - t && py <= maxY + t) return 0;
        return -1;
    }
    const bool curveLike =
        r->kind == QekCurve || r->kind == QekLine || (r->kind == QekPrint && r->textPathLine);
    if (!curveLike && !IsPathKind(r->kind)) return -2;
    for (int i = 0; i < r->pointCount; ++i) {
        if (!Near(PointX(r, i), PointY(r, i), px, py)) continue;
        // A straight line has two movable ends: with pointCount 4, a hit on point 1, 2 or 3
        // becomes point 3.
        if (curveLike) {
            r->currentPoint =
                static_cast<std::int16_t>((r->kind == QekLine && i != 0) ? r->pointCount - 1 : i);
            return 1;
        }
        int g = i;
        // Index 2, 5, 8 and so on is the control point just before a node. Where both lie on the
        // same pixel the scan meets the control point first, so the node is taken instead: 5
        // becomes 6.
        if (g % 3 == 2 && g + 1 < r->pointCount && PointX(r, g) == PointX(r, g + 1) &&
            PointY(r, g) == PointY(r, g + 1))
            g = g + 1;
        r->currentPoint = static_cast<std::int16_t>(g);
        r->prevOpcode = static_cast<std::int16_t>(GetPathPointKind(r, g - 3));
        r->kind = static_cast<std::int16_t>(GetPathPointKind(r, g));
        r->nextOpcode = static_cast<std::int16_t>(GetPathPointKind(r, g + 3));
        return 1;
    }
    return -2;
}

// The next SaveState after the object's closing line, or null.
TextLine* SaveStateAfter(DrawingContext* c, TextLine* line) {
    if (!line) return nullptr;
    std::int32_t count = 0;
    return FindMatchingLine(c->drawing, line, QekSaveState, 1, &count, 0);
}

} // namespace

// Handles one press of the Select tool in three stages: a handle of a lone selected object starts
// a node edit, a drag draws a marquee, and what remains counts as a click. Shift skips the handles
// and adds to the selection.
int HandleSelectPress(DrawingContext* c, SelectionRecord* r, int* px, int* py) {
    int m = GetModifierKeys() & 0xF;
    // While points are edited Shift and Ctrl have no effect here, so a press cannot extend the
    // selection.
    if (r->mode == SelectionPoints) m = 0;
    const bool shift = (m & kModifierShift) != 0;
    bool fromNodeEdit = false;
    if (r->kind != 0 && !shift && CountSelectionEntries(c) == 1) {
        const int handle = GrabbedHandle(r, *px, *py);
        // In point mode a miss refuses the press and leaves the points up; in frame mode it goes
        // on to the marquee.
        if (handle == -2 || (handle == -1 && r->mode == SelectionPoints)) {
            if (r->mode == SelectionPoints) return kEditRefused;
        } else if (handle >= 0) {
            // The list is emptied for the node edit, which works on the record, and the object is
            // entered again in the state the edit left it.
            ReenterSelectionEntry(c, r);
            DropSelectionList(c, r);
            const int result = RunNodeEdit(c, r, px, py, handle);
            ReenterSelectionEntry(c, r);
            if (result != kEditNoChange) return result;
            // The edit changed nothing, so the press counts as a click on what lies beneath; its
            // gesture is used up, hence no marquee.
            fromNodeEdit = true;
        }
    }
    if (!fromNodeEdit) {
        HWND canvas = GetSettings()->canvasWindow;
        HDC dc = canvas ? GetDC(canvas) : nullptr;
        DrawingContext band{};
        InitDrawingContext(canvas, dc, &band, kOutputWindow);
        SetMarqueeAttributes();
        int x1 = 0, y1 = 0, x2 = 0, y2 = 0;
        TrackRectangle(&band, px, py, &x1, &y1, &x2, &y2, 'd');
        if (dc) ReleaseDC(canvas, dc);
        MarqueeRect& m2 = TheMarqueeRect();
        m2 = MarqueeRect{std::min(x1, x2), std::min(y1, y2), std::max(x1, x2), std::max(y1, y2)};
        // Both sides must be at least 8 pixels; a drag of 30 by 5 is still a click.
        if (m2.right - m2.left > 7 && m2.bottom - m2.top > 7) {
            if (!shift && c->selection) {
                DropSelectionList(c, r);
                ForgetObject(r);
            }
            int zero = 0;
            // Each hit is marked and entered, then the search resumes at the next SaveState behind
            // the object found, until nothing more turns up.
            std::int16_t found = LocateObject(c, r, &zero, &zero, 0x81, nullptr);
            while (found == 0) {
                r->mode = SelectionFrame;
                DrawSelectionMarks(r, 0);
                ReenterSelectionEntry(c, r);
                TextLine* next = SaveStateAfter(c, r->endLine);
                if (!next) break;
                found = LocateObject(c, r, &zero, &zero, 0x82, next);
            }
            // The first entry becomes the current object, replacing whatever the last search left
            // in the record.
            if (c->selection) TakeSelectionEntry(c, r, c->selection);
            return found;
        }
    }
    // A click.
    TextLine* from = nullptr;
    int flags = LocateFromStart;
    // The search starts behind the current object, so repeated clicks on one spot step on through
    // overlapping objects. It must be set up before the selection is dropped, because it needs
    // kind and endLine.
    if (r->kind != 0) {
        from = SaveStateAfter(c, r->endLine);
        flags = LocateAfterLine;
    }
    if (!shift) {
        DropSelectionList(c, r);
        ForgetObject(r);
    }
    const std::int16_t found = LocateObject(c, r, px, py, flags, from);
    if (found == 0) {
        r->mode = SelectionFrame;
        DrawSelectionMarks(r, 0);
        ReenterSelectionEntry(c, r);
    }
    return found;
}

int SelectAdjacentObject(DrawingContext* c, SelectionRecord* r, int code) {
    if (r->mode == SelectionPoints) return kEditRefused;
    TextLine* start = nullptr;
    std::int32_t count = 0;
    // An object runs from a SaveState to its ResetState line. Next looks for the end of the
    // current object and the SaveState behind it; previous looks back for a ResetState and then
    // for its SaveState. Without a current object they begin with the first and the last object.
    const bool current = r->kind != 0 && r->startLine;
    if (code == EditReselect) {
        if (r->kind == 0) return kEditRefused;
        start = r->startLine;
    } else if (code == EditSelectNext) {
        if (current) {
            TextLine* end = FindMatchingLine(c->drawing, r->startLine, QekResetState, 1, &count, 0);
            start = end ? SaveStateAfter(c, end) : nullptr;
        } else if (c->drawing) {
            start = Opcode(c->drawing) == QekSaveState ? c->drawing : SaveStateAfter(c, c->drawing);
        }
    } else {
        TextLine* before = nullptr;
        if (current) {
            before = FindMatchingLine(c->drawing, r->startLine, QekResetState, -1, &count, 0);
        } else if (c->drawing) {
            TextLine* last = GetLastLine(c->drawing);
            before = Opcode(last) == QekResetState
                         ? last
                         : FindMatchingLine(c->drawing, last, QekResetState, -1, &count, 0);
        }
        if (before && Opcode(before) == QekResetState)
            start = FindMatchingLine(c->drawing, before, QekSaveState, -1, &count, 0);
    }
    if (!start) return kEditRefused;
    const bool shift = (GetModifierKeys() & kModifierShift) != 0;
    if (code == EditReselect || !shift) DropSelectionList(c, r);
    int zero = 0;
    if (LocateObject(c, r, &zero, &zero, LocateAtLine | LocateAfterLine, start) != 0)
        return kEditRefused;
    r->mode = SelectionFrame;
    DrawSelectionMarks(r, 0);
    ReenterSelectionEntry(c, r);
    return kEditDone;
}

int ToggleEditMode(DrawingContext* c, SelectionRecord* r, int* px, int* py) {
    (void)px;
    (void)py;
    if (r->kind == 0 || r->mode == 0) return kEditRefused;
    // Three cases can switch: a framed path (frame of subkind 2), a curve, line or text on a path
    // in either mode, and a path already showing its points.
    const bool framedPath = r->kind == QekFrame && r->subkind == 2 && r->mode == SelectionFrame;
    const bool curveLike =
        r->kind == QekCurve || r->kind == QekLine || (r->kind == QekPrint && r->textPathLine);
    const bool pathPoints = IsPathKind(r->kind) && r->mode == SelectionPoints;
    if (!framedPath && !curveLike && !pathPoints) return kEditRefused;
    DropSelectionList(c, r);
    if (r->mode == SelectionFrame) {
        if (curveLike) {
            r->pointCount = 4;
            r->mode = SelectionPoints;
        } else {
            int zero = 0;
            if (LocateObject(c, r, &zero, &zero, LocateReadBody | LocateAfterLine, r->startLine) !=
                0) {
                r->kind = 0;
                return kEditRefused;
            }
            r->pointCount = r->currentPoint = r->pathClosed = 0;
            QekRunState run{};
            LONG lastX = 0, lastY = 0;
            int n = 0;
            auto add = [&](double x, double y) {
                // Points beyond the record's capacity are left out; lastX and lastY then stay at
                // the last one stored.
                if (n >= kSelectionPointCount) return;
                LONG dx = 0, dy = 0;
                WorldToDevice(&c->state, static_cast<float>(x), static_cast<float>(y), &dx, &dy);
                PointX(r, n) = dx;
                PointY(r, n) = dy;
                ++n;
                lastX = dx;
                lastY = dy;
            };
            bool first = true;
            for (TextLine* l = r->firstMoveToLine; l; l = l->next) {
                std::memset(&run, 0, sizeof run);
                run.line = GetLineText(l);
                if (RunQekLine(c, &run, kRunParse) != 0) break;
                if (run.opcode == QekMoveTo && first) {
                    add(run.argX[0], run.argY[0]);
                } else if (run.opcode == QekLineTo && n > 0) {
                    // A line is stored as a curve with its control points on its ends, which keeps
                    // three points per segment: from (10, 10) to (40, 10) it adds (10, 10), (40,
                    // 10), (40, 10).
                    const LONG px0 = lastX, py0 = lastY;
                    if (n < kSelectionPointCount) {
                        PointX(r, n) = px0;
                        PointY(r, n) = py0;
                        ++n;
                    }
                    add(run.argX[0], run.argY[0]);
                    add(run.argX[0], run.argY[0]);
                } else if (run.opcode == QekCurveTo && n > 0) {
                    for (int i = 0; i < 3; ++i) add(run.argX[i], run.argY[i]);
                } else {
                    // A second MoveTo or a foreign command ends the path, so the points cover one
                    // run of segments.
                    break;
                }
                first = false;
            }
            r->pointCount = static_cast<std::int16_t>(n);
            r->pathClosed =
                n > 1 && PointX(r, 0) == PointX(r, n - 1) && PointY(r, 0) == PointY(r, n - 1) ? 1
                                                                                              : 0;
            r->mode = SelectionPoints;
        }
    } else if (curveLike) {
        r->mode = SelectionFrame;
    } else {
        std::int32_t count = 0;
        // While points are shown startLine lies inside the object, so the enclosing SaveState is
        // looked up backwards and located to get the frame back.
        TextLine* outer = FindMatchingLine(c->drawing, r->startLine, QekSaveState, -1, &count, 0);
        int zero = 0;
        if (outer && LocateObject(c, r, &zero, &zero, LocateAtLine | LocateAfterLine, outer) == 0)
            r->mode = SelectionFrame;
    }
    DrawSelectionMarks(r, 0);
    ReenterSelectionEntry(c, r);
    return kEditDone;
}

int SetPathClosed(DrawingContext* c, SelectionRecord* r, int code) {
    // A framed path is opened for point editing first; if that fails, the test below refuses.
    if (r->kind == QekFrame && r->subkind == 2 && r->mode == SelectionFrame) {
        int zero = 0;
        ToggleEditMode(c, r, &zero, &zero);
    }
    if (!IsPathKind(r->kind) || r->mode != SelectionPoints || r->pointCount < 2)
        return kEditRefused;
    // Invalidated once with the old points and again after the rebuild, so both shapes are
    // repainted.
    InvalidateSelectionArea(c, r);
    DropSelectionList(c, r);
    const int last = r->pointCount - 1;
    if (code == EditClosePath) {
        // The control point moves with the end: with 7 points, 6 and 5 both land on point 0.
        for (int i : {last, last - 1}) {
            PointX(r, i) = PointX(r, 0);
            PointY(r, i) = PointY(r, 0);
        }
        r->pathClosed = 1;
    } else {
        // Ends on the same pixel would still read as closed, so the last node and its control
        // point shift 8 pixels to the right.
        if (PointX(r, last) == PointX(r, 0) && PointY(r, last) == PointY(r, 0)) {
            PointX(r, last) += 8;
            PointX(r, last - 1) += 8;
        }
        r->pathClosed = 0;
    }
    RebuildAsCurveObject(c, r);
    InvalidateSelectionArea(c, r);
    ReenterSelectionEntry(c, r);
    return kEditChanged;
}

int RunEditOperation(int code, std::int32_t extra) {
    (void)extra;
    AppSettings* s = GetSettings();
    DrawingContext* c = GetDrawingDocument();
    SelectionRecord* r = GetSelectionRecord();
    if (!r || !c) return 0;
    // The bit is put back as it was found, so an operation started from within another does not
    // clear it for the outer one.
    const std::uint32_t wasRunning = s->redrawFlags & kOperationRunning;
    s->redrawFlags |= kOperationRunning;
    PickTolerance() = ToleranceFromOptions(s->options);
    int px = 0, py = 0;
    GetPointerOnCanvas(&px, &py);
    if (code != EditHideMarks) SetClipMode(nullptr, 2);
    int result = Dispatch(c, r, code, &px, &py);
    // Codes 13 to 16 and those above 35 skip the tail: no modified bit, no refresh.
    if (code >= 1 && code <= 35 && !(code >= 13 && code <= 16)) result = CommonTail(c, r, result);
    if (result == kEditChanged) result = kEditDone;
    s->redrawFlags = (s->redrawFlags & ~kOperationRunning) | wasRunning;
    return result;
}

int QuerySelection(int key) {
    const DrawingContext* c = GetDrawingDocument();
    const SelectionRecord* r = GetSelectionRecord();
    if (!r) return 0;
    switch (key) {
    case 2:
        return CountSelectionEntries(c);
    case 3:
        return r->kind;
    case 4:
        return r->subkind;
    case 12:
        // The remainder keeps its sign in C++, hence the added turn: -90 gives 270 and 450 gives
        // 90.
        return ((c->state.rotation % 360) + 360) % 360;
    default:
        return 0;
    }
}

int WriteHeaderBounds(DrawingContext* c, long left, long top, long right, long bottom) {
    // A box the parser would refuse (empty or inverted) is widened to one unit.
    if (right <= left) right = left + 1;
    if (bottom <= top) bottom = top + 1;
    TextLine* brect = nullptr;
    TextLine* eoh = nullptr;
    // The header ends at EOH or at the first line that is neither a header key nor a ';' comment,
    // so a BRect further down is not mistaken for this one.
    for (TextLine* l = c->drawing; l; l = l->next) {
        const std::int16_t op = Opcode(l);
        if (op == QekBRect) brect = l;
        if (op == QekEoh) {
            eoh = l;
            break;
        }
        if (op != QekNone && op != QekDesc1 && op != QekDesc2 && op != QekBRect) break;
        if (op == QekNone && GetLineText(l)[0] != ';') break;
    }
    char text[kQekLineLength + 1];
    std::snprintf(text, sizeof text, "%s%ld,%ld,%ld,%ld", GetQekKeyword(QekBRect, 0), left, top,
                  right, bottom);
    SelectionRecord* r = GetSelectionRecord();
    if (brect) {
        TextLine* now = ReplaceLineText(&c->drawing, brect, text, 0);
        // The replacement may be a different line node, so the record's pointers to the old one
        // are moved over.
        if (r) RetargetRecordLines(r, brect, now);
        brect = now;
    } else {
        brect = InsertLine(&c->drawing, c->drawing, text, 0, 0);
        if (!brect) return 9;
    }
    // A new EOH goes behind the BRect line, which by now exists. The return value 9 reports a line
    // that could not be inserted.
    if (!eoh && !InsertLine(&c->drawing, brect, GetQekKeyword(QekEoh, 0), 0, 1)) return 9;
    return 0;
}

EditWorkers* GetEditWorkers() {
    // Starts out with null workers; the commands that need one are refused until another unit
    // fills it in.
    static EditWorkers workers{};
    return &workers;
}

void InstallEditOperations() {
    // RunEditOperation returns 0 without a selection record, so the record is installed before the
    // hook.
    InstallSelectionRecord();
    InstallObjectConversions();
    // Answers already installed (a stand-in of a test) are kept.
    EditorHooks* hooks = GetEditorHooks();
    if (!hooks->runEditOperation)
        hooks->runEditOperation = [](int operation) { return RunEditOperation(operation); };
    SelectionSeam* seam = GetSelectionSeam();
    if (!seam->querySelection) seam->querySelection = QuerySelection;
    // Anything added below this return is skipped when a handle reader is already installed.
    if (seam->readSelectionHandles) return;
    seam->readSelectionHandles = [](SelectionHandles* out) {
        const SelectionRecord* r = GetSelectionRecord();
        if (!r || r->kind == 0) return false;
        out->mode = r->mode;
        for (int i = 0; i < kHandleCount; ++i) {
            out->handleX[i] = r->handleX[i];
            out->handleY[i] = r->handleY[i];
            out->handleKind[i] = r->handleKind[i];
        }
        out->points = r->points;
        out->pointCount = r->pointCount;
        return true;
    };
}
