/*
 * Replaces an object's lines by a poly-curve built from the edited points: the new object is
 * appended at the end of the drawing, moved behind the old lines, and only then are the old lines
 * deleted. Finally the selection record is read again from the new object and put back into point
 * mode.
 */
#include "editor/path_rebuild.h"

#include "editor/new_objects.h"
#include "editor/object_locator.h"
#include "engine/drawing_document.h"
#include "engine/editor_hooks.h"
#include "engine/qek_command_table.h"

#include <vector>

void RebuildAsCurveObject(DrawingContext* c, SelectionRecord* r) {
    if (!c || !r || !r->startLine || !r->endLine || r->pointCount < 1) return;
    const int count = r->pointCount;
    std::vector<POINT> points(static_cast<std::size_t>(count));
    // The points are copied out, as the record is filled anew by LocateObject after the old lines
    // are gone.
    for (int i = 0; i < count; ++i) points[i] = POINT{PointX(r, i), PointY(r, i)};
    const std::int16_t closed =
        PointX(r, 0) == PointX(r, count - 1) && PointY(r, 0) == PointY(r, count - 1) ? 1 : 0;
    const GxAttributes attributes = c->state.attributes;
    // The range to replace is widened to the enclosing save and reset lines where they are found;
    // otherwise the object's own first and last lines bound it.
    std::int32_t steps = 0;
    TextLine* first = r->startLine;
    if (TextLine* outer = FindMatchingLine(c->drawing, r->startLine, QekSaveState, -1, &steps, 0))
        first = outer;
    TextLine* last = r->endLine;
    if (TextLine* outer = FindMatchingLine(c->drawing, r->endLine, QekResetState, 1, &steps, 0))
        last = outer;
    // Noted before appending, because the new object is recognised as whatever follows this line.
    TextLine* oldLast = GetLastLine(c->drawing);
    // The new object is appended without selecting it; it is located below.
    EditorHooks* hooks = GetEditorHooks();
    const auto runEditOperation = hooks->runEditOperation;
    hooks->runEditOperation = nullptr;
    const int appended = AppendNewObject(NewPolyCurve, points.data(), count, nullptr, &attributes,
                                         nullptr, CoordsCanvas);
    hooks->runEditOperation = runEditOperation;
    TextLine* newFirst = oldLast ? oldLast->next : nullptr;
    if (appended == kNewObjectRefused || !newFirst) return;
    // The new object takes the old one's place; the old lines go.
    if (last != oldLast) {
        TextLine* chain = DetachLineRange(&c->drawing, newFirst, GetLastLine(c->drawing));
        if (chain) AttachLineRange(&c->drawing, last, chain, 1);
    }
    // Deleted only now, since last served as the anchor for the insertion.
    DeleteLineRange(&c->drawing, first, last);
    int zero = 0;
    if (LocateObject(c, r, &zero, &zero, LocateReadBody | LocateAfterLine, newFirst) == 0) {
        r->mode = SelectionPoints;
        // Point mode, count and closed state are set after LocateObject, which has just refilled
        // the record.
        r->currentPoint = 0;
        r->pointCount = static_cast<std::int16_t>(count);
        r->pathClosed = closed;
    }
}
