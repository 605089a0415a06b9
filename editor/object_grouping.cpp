/*
 * Wraps objects into a group, takes a group apart and moves objects through the stacking order, by
 * relinking and rewriting lines of the drawing. Both grouping functions work out a box in drawing
 * units, have a wrapper written after an anchor line and select the result through SelectGroupAt.
 * UngroupObject goes the other way: it folds the group's placement into each direct member through
 * PlaceMember and then deletes the wrapper's own lines. ReorderObject detaches the object's line
 * range and attaches it beside a neighbour, since the order of the lines is the painting order.
 */
#include "editor/object_grouping.h"

#include "editor/cursors.h"
#include "editor/edit_operations.h"
#include "editor/object_locator.h"
#include "editor/selection_marks.h"
#include "engine/app_settings.h"
#include "engine/coordinate_transforms.h"
#include "engine/drawing_document.h"
#include "engine/graphics_kernel.h"
#include "engine/qek_command_table.h"
#include "engine/qek_command_writer.h"
#include "engine/qek_interpreter.h"
#include "engine/qek_run_state.h"
#include "engine/qek_statements.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <vector>

namespace {

std::int16_t Opcode(const TextLine* line) {
    return GetNodeOpcode(line, 0);
}

// The group's box in drawing units: corners ordered, at least one unit each way.
struct Box {
    long x1, y1, x2, y2;
    long w, h;
};
// Values are cut toward zero, so a span from 10.2 to 10.9 gives x1 = 10, x2 = 10 and w = 0; the
// lower limits then make it x2 = 11 and w = 1. Either corner order is accepted, because a change
// of coordinates can turn an axis round.
Box GroupBox(float minX, float minY, float maxX, float maxY) {
    Box b{};
    b.x1 = static_cast<long>(std::trunc(std::min(minX, maxX)));
    b.y1 = static_cast<long>(std::trunc(std::min(minY, maxY)));
    b.x2 = static_cast<long>(std::trunc(std::max(minX, maxX)));
    b.y2 = static_cast<long>(std::trunc(std::max(minY, maxY)));
    b.w = static_cast<long>(std::trunc(std::fabs(maxX - minX)));
    b.h = static_cast<long>(std::trunc(std::fabs(maxY - minY)));
    // A group with no width or height would draw nothing.
    b.w = std::max(b.w, 1L);
    b.h = std::max(b.h, 1L);
    b.x2 = std::max(b.x2, b.x1 + 1);
    b.y2 = std::max(b.y2, b.y1 + 1);
    return b;
}

// Selects the object that starts at the line after the anchor (or at the first line).
int SelectGroupAt(DrawingContext* c, SelectionRecord* r, TextLine* anchor) {
    r->startLine = anchor ? anchor->next : c->drawing;
    r->kind = QekFrame;
    r->mode = SelectionFrame;
    SelectAdjacentObject(c, r, EditReselect);
    return kEditChanged;
}

} // namespace

int GroupAllObjects(DrawingContext* c, SelectionRecord* r) {
    if (!c->drawing) {
        MessageBeep(0);
        return kEditRefused;
    }
    // The bounds scan needs no pointer position. It leaves the context and the selection as they
    // were and brings back the box in drawing units together with the header lines, which is why
    // headerEohLine can be read right after it.
    LocateObject(c, r, nullptr, nullptr, LocateBounds, nullptr);
    const Box b = GroupBox(r->boundsMinX, r->boundsMinY, r->boundsMaxX, r->boundsMaxY);
    // The wrapper goes behind the header, so the header lines stay outside the group; without a
    // header the anchor is null, meaning the start of the drawing.
    TextLine* anchor = r->headerEohLine;
    if (WriteGroupWrapper(c, anchor, b.x1, b.y1, b.w, b.h, b.x1, b.y1, b.x2, b.y2) != 0)
        return kEditRefused;
    DropSelectionList(c, r);
    return SelectGroupAt(c, r, anchor);
}

int GroupSelection(DrawingContext* c, SelectionRecord* r) {
    if (r->kind == 0) {
        MessageBeep(0);
        return kEditRefused;
    }
    SetCursorById(502);
    AppSettings* s = GetSettings();
    char title[128] = "";
    if (s->mainWindow) GetWindowTextA(s->mainWindow, title, sizeof title);
    std::vector<SelectionRecord*> members;
    // A multiple selection is kept as list entries with a record each. With no such list the
    // caller's record is the only member.
    for (TextLine* line = c->selection; line; line = line->next)
        members.push_back(&EntryOf(line)->record);
    if (members.empty()) members.push_back(r);
    const int n = static_cast<int>(members.size());
    // The union of the handles of every member, in canvas pixels.
    int minX = r->handleX[0], maxX = minX, minY = r->handleY[0], maxY = minY;
    for (SelectionRecord* m : members)
        for (int i = 0; i <= 8; ++i) {
            if (!m->handleKind[i]) continue;
            minX = std::min(minX, int(m->handleX[i]));
            maxX = std::max(maxX, int(m->handleX[i]));
            minY = std::min(minY, int(m->handleY[i]));
            maxY = std::max(maxY, int(m->handleY[i]));
        }
    // The members move, in selection order, behind every other line of the drawing; lines are
    // relinked, never copied, so nothing can be lost on the way.
    TextLine* firstMember = nullptr;
    for (int k = 0; k < n; ++k) {
        SelectionRecord* m = members[k];
        if (s->mainWindow) {
            char text[64];
            std::snprintf(text, sizeof text, "Grouping  %d  of  %d ...", k + 1, n);
            SetWindowTextA(s->mainWindow, text);
        }
        DrawSelectionMarks(m, 0);
        if (!m->startLine || !m->endLine) continue;
        if (!firstMember) firstMember = m->startLine;
        // A member that already makes up the whole drawing cannot be moved behind other lines, as
        // detaching it would leave none to attach to.
        if (m->startLine == c->drawing && m->endLine == GetLastLine(c->drawing)) continue;
        TextLine* chain = DetachLineRange(&c->drawing, m->startLine, m->endLine);
        if (chain) AttachLineRange(&c->drawing, GetLastLine(c->drawing), chain, 1);
    }
    // The members are pointers into these list entries, so the list is freed only after the last
    // of them has been used.
    FreeLineList(&c->selection);
    r->kind = 0;
    float x1 = static_cast<float>(minX), y1 = static_cast<float>(minY);
    float x2 = static_cast<float>(maxX), y2 = static_cast<float>(maxY);
    DeviceToWorld(&c->state, &x1, &y1);
    DeviceToWorld(&c->state, &x2, &y2);
    const Box b = GroupBox(x1, y1, x2, y2);
    // The anchor is taken after the moves, when the members stand together at the end and the line
    // before the first of them is the last line outside the group.
    TextLine* anchor = firstMember ? firstMember->prev : nullptr;
    if (firstMember == c->drawing) anchor = nullptr;
    const int written = WriteGroupWrapper(c, anchor, b.x1, b.y1, b.w, b.h, b.x1, b.y1, b.x2, b.y2);
    if (s->mainWindow) SetWindowTextA(s->mainWindow, title);
    // The lines have already moved by now, so the drawing counts as changed whether or not the
    // wrapper could be written.
    int result = kEditChanged;
    if (written == 0) result = SelectGroupAt(c, r, anchor);
    SetCursorById(0);
    return result;
}

// Finds a target line for the requested step and moves the object's whole line range before or
// after it. When there is no place to go, the lines stay as they are, but the selection is still
// dropped and entered again, and the result is still kEditChanged.
int ReorderObject(DrawingContext* c, SelectionRecord* r, int code) {
    if (r->mode == SelectionPoints) {
        int zero = 0;
        ToggleEditMode(c, r, &zero, &zero);
    }
    if (r->kind == 0 || !r->startLine || !r->endLine) return kEditRefused;
    TextLine* first = r->startLine;
    TextLine* last = r->endLine;
    std::int32_t count = 0;
    // The record of a path in point mode can hold an inner SaveState and ResetState pair. The
    // range is widened to the enclosing pair if there is one, so that the path moves together with
    // its placement lines.
    if (r->kind == QekMoveTo || r->kind == QekCurveTo || r->kind == QekLineTo) {
        TextLine* outer = FindMatchingLine(c->drawing, first, QekSaveState, -1, &count, 0);
        TextLine* outerEnd = FindMatchingLine(c->drawing, last, QekResetState, 1, &count, 0);
        if (outer && outerEnd) {
            first = outer;
            last = outerEnd;
        }
    }
    if (first == c->drawing && last == GetLastLine(c->drawing)) return kEditRefused;
    DropSelectionList(c, r);
    TextLine* at = nullptr;
    // The value 1 attaches behind the target and 0 in front of it.
    int where = 1;
    switch (code) {
    case EditToBack: {
        TextLine* target =
            Opcode(c->drawing) == QekSaveState
                ? c->drawing
                : FindMatchingLine(c->drawing, c->drawing, QekSaveState, 1, &count, 0);
        if (target && target != first) {
            at = target;
            where = 0;
        }
        break;
    }
    case EditDownOne: {
        // Going down passes one object: the search finds the ResetState that ends the object below
        // and then the SaveState that opens it. With objects A, B, C, moving C lands it before B
        // and gives A, C, B.
        TextLine* end = FindMatchingLine(c->drawing, first, QekResetState, -1, &count, 0);
        TextLine* start = end && Opcode(end) == QekResetState
                              ? FindMatchingLine(c->drawing, end, QekSaveState, -1, &count, 0)
                              : nullptr;
        if (start) {
            at = start;
            where = 0;
        }
        break;
    }
    case EditToFront: {
        TextLine* tail = GetLastLine(c->drawing);
        TextLine* target = Opcode(tail) == QekResetState
                               ? tail
                               : FindMatchingLine(c->drawing, tail, QekResetState, -1, &count, 0);
        if (target && target != last) at = target;
        break;
    }
    default: { // up one
        // Going up is the reverse: the next SaveState opens the object above, and this one is
        // attached behind the ResetState that closes it.
        TextLine* start = FindMatchingLine(c->drawing, last, QekSaveState, 1, &count, 0);
        TextLine* end =
            start ? FindMatchingLine(c->drawing, start, QekResetState, 1, &count, 0) : nullptr;
        if (end) at = end;
        break;
    }
    }
    if (at) {
        // The target must lie outside the object's own lines.
        for (TextLine* l = first; l; l = l->next) {
            if (l == at) {
                at = nullptr;
                break;
            }
            if (l == last) break;
        }
    }
    if (at) {
        TextLine* chain = DetachLineRange(&c->drawing, first, last);
        if (chain) AttachLineRange(&c->drawing, at, chain, where);
    }
    // The lines were relinked and not copied, so the record's start and end lines still name the
    // object at its new place.
    ReenterSelectionEntry(c, r);
    return kEditChanged;
}

namespace {

// The run is cleared on each call, so a caller must copy the values of one line before it parses
// the next with the same run.
bool Parse(DrawingContext* c, TextLine* line, QekRunState* run) {
    *run = QekRunState{};
    run->line = GetLineText(line);
    run->node = line;
    return line && RunQekLine(c, run, kRunParse) == 0;
}

// The map from the group's inner coordinates to the outside: x becomes fx * x + ox, and y
// likewise. The box corner bx1, by1 lands exactly on the group's placement tx, ty. The rotation is
// kept apart, in whole degrees from 0 to 359, because it indexes the sine and cosine tables.
struct GroupTransform {
    double tx, ty;
    int rotation;
    double fx, fy, ox, oy, bx1, by1;
};

TextLine* InsertAfter(DrawingContext* c, TextLine* at, const char* text) {
    return InsertLine(&c->drawing, at, text, 0, 1);
}

// Returns the line that now holds the text, which the caller uses as the place for the next one;
// so Translate, Scale and Rotate come out in that order when they are missing.
TextLine* Rewrite(DrawingContext* c, TextLine* line, TextLine* after, const char* text) {
    return line ? ReplaceLineText(&c->drawing, line, text, 0) : InsertAfter(c, after, text);
}

// Gives one member the group's placement on top of its own.
void PlaceMember(DrawingContext* c, const GroupTransform& g, TextLine* open) {
    TextLine* translate = nullptr;
    TextLine* scale = nullptr;
    TextLine* rotate = nullptr;
    TextLine* l = open->next;
    // Only the three lines after the SaveState are looked at, so placement statements deeper in
    // the member's body are not mistaken for its own.
    for (int i = 0; i < 3 && l; ++i, l = l->next) {
        const std::int16_t op = Opcode(l);
        if (op == QekTranslate && !translate) translate = l;
        if (op == QekScale && !scale) scale = l;
        if (op == QekRotate && !rotate) rotate = l;
    }
    QekRunState run{};
    double nx = g.ox, ny = g.oy;
    if (translate && Parse(c, translate, &run)) {
        const double mx = run.argX[0], my = run.argY[0];
        if (g.rotation == 0) {
            nx = g.fx * mx + g.ox;
            ny = g.fy * my + g.oy;
        } else {
            // The member's origin, turned with the group about the group's placement.
            const double dx = (mx - g.bx1) * g.fx, dy = (my - g.by1) * g.fy;
            const AppSettings* s = GetSettings();
            const double cs = s->cosTable[g.rotation], sn = s->sinTable[g.rotation];
            // With a rotation of 90 the cosine is 0 and the sine 1, so a member 40 units along x
            // from the box corner ends up 40 units along y from the group's placement.
            nx = g.tx + dx * cs - dy * sn;
            ny = g.ty + dx * sn + dy * cs;
        }
    }
    char text[kQekLineLength + 1];
    std::snprintf(text, sizeof text, "%s %ld,%ld", GetQekKeyword(QekTranslate, 0), std::lround(nx),
                  std::lround(ny));
    translate = Rewrite(c, translate, open, text);
    if (!translate) return;
    // Scales multiply: a group factor of 2 on a member scaled by 1.5 gives 3.
    double sx = g.fx, sy = g.fy;
    if (scale && Parse(c, scale, &run)) {
        sx *= run.argX[0];
        sy *= run.argY[0];
    }
    QekCommand command{};
    command.type = QekScale;
    command.numbers[0] = sx;
    command.numbers[1] = sy;
    if (FormatQekCommand(c, &command) != 0) return;
    scale = Rewrite(c, scale, translate, command.line);
    if (!scale) return;
    int angle = g.rotation;
    // Angles add up and wrap: 300 from the group and 90 from the member give 30. A sum of zero
    // needs no Rotate line, and one that is there is deleted.
    if (rotate && Parse(c, rotate, &run)) angle += static_cast<int>(std::trunc(run.argX[0]));
    angle = NormalizeAngle(angle);
    if (angle != 0) {
        std::snprintf(text, sizeof text, "%s %d", GetQekKeyword(QekRotate, 0), angle);
        Rewrite(c, rotate, scale, text);
    } else if (rotate) {
        DeleteLine(&c->drawing, rotate);
    }
}

} // namespace

// Every value of the group is read and checked before the first line is changed, so a refusal
// leaves the drawing as it was.
int UngroupObject(DrawingContext* c, SelectionRecord* r) {
    if (c->state.smartFlag || r->kind != QekFrame || r->subkind != 1 || !r->startLine ||
        !r->endLine || !r->translateLine || !r->scaleLine || !r->frameLine || !r->boundingBoxLine)
        return kEditRefused;
    // A mirrored group's members cannot keep its mirror on their own lines.
    if (r->invertXLine || r->invertYLine) return kEditRefused;
    QekRunState run{};
    GroupTransform g{};
    if (!Parse(c, r->translateLine, &run)) return kEditRefused;
    g.tx = run.argX[0];
    g.ty = run.argY[0];
    if (std::fabs(g.tx) > 1000000.0 || std::fabs(g.ty) > 1000000.0) return kEditRefused;
    if (!Parse(c, r->scaleLine, &run)) return kEditRefused;
    const double sx = run.argX[0], sy = run.argY[0];
    if (sx < 0.01 || sx > 100.0 || sy < 0.01 || sy > 100.0) return kEditRefused;
    if (r->rotateLine) {
        if (!Parse(c, r->rotateLine, &run)) return kEditRefused;
        g.rotation = NormalizeAngle(static_cast<int>(std::floor(run.argX[0] + 0.5)));
    }
    if (!Parse(c, r->frameLine, &run)) return kEditRefused;
    const double w = run.argX[0], h = run.argY[0];
    // Written as a negated test so that a value that is not a number is refused as well.
    if (!(w > 0.0 && h > 0.0)) return kEditRefused;
    if (!Parse(c, r->boundingBoxLine, &run)) return kEditRefused;
    const double bx1 = run.argX[0], by1 = run.argY[0], bx2 = run.argX[1], by2 = run.argY[1];
    if (!(bx1 < bx2 && by1 < by2)) return kEditRefused;
    // The frame size times the scale is the size the group is drawn at, and the box is what fills
    // it. A frame 200 wide at scale 1 over a box from 10 to 110, placed at 50, gives fx = 2 and ox
    // = 30, so a member at 30 moves to 90.
    g.fx = w * sx / (bx2 - bx1);
    g.fy = h * sy / (by2 - by1);
    g.ox = g.tx - bx1 * g.fx;
    g.oy = g.ty - by1 * g.fy;
    g.bx1 = bx1;
    g.by1 = by1;

    TextLine* from = r->scaleLine;
    // The walk starts behind the later of the two lines when Scale stands directly before
    // Translate.
    if (r->translateLine->prev == r->scaleLine) from = r->translateLine;
    for (TextLine* l = from->next; l && l != r->endLine; l = l->next) {
        if (!Parse(c, l, &run)) break;
        // A SmartObject block is jumped over whole, so nothing inside it is taken for a member.
        if (run.opcode == QekSmartObject) {
            std::int32_t count = 0;
            TextLine* end = FindMatchingLine(c->drawing, l, QekEndBlock, 1, &count, 0);
            if (!end) break;
            l = end;
            continue;
        }
        if (run.opcode != QekSaveState) continue;
        std::int32_t count = 0;
        TextLine* close = FindMatchingLine(c->drawing, l, QekResetState, 1, &count, 0);
        PlaceMember(c, g, l);
        if (!close) break;
        // Going on from the member's closing line keeps its nested SaveStates out of the loop;
        // they follow their parent and must not receive the group's placement twice.
        l = close;
    }
    // Only the wrapper goes. The members stay in their places in the list and so keep their
    // stacking order.
    for (TextLine* line : {r->startLine, r->translateLine, r->scaleLine, r->frameLine,
                           r->boundingBoxLine, r->endLine, r->rotateLine})
        if (line) DeleteLine(&c->drawing, line);
    DropSelectionList(c, r);
    r->kind = 0;
    // The record still points at lines that were just deleted, so its line fields are cleared.
    ClearRecordLines(r);
    return kEditChanged;
}
