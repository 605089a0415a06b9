// Shared set-up of the selection tests: the editor's windows at 1:1 zoom, the real selection and
// edit operations installed, drawings given as lines, and drawing points on the canvas.
#pragma once

#include "editor_test_support.h"

#include "editor/edit_operations.h"
#include "editor/object_locator.h"
#include "editor/selection_marks.h"
#include "editor/view_geometry.h"
#include "engine/coordinate_transforms.h"

#include <string>
#include <vector>

namespace selection_test {

class SelectionTest : public editor_test::EditorTest {
protected:
    void SetUp() override {
        EditorTest::SetUp();
        BuildWindows(600, 400);
        ZoomView(kZoomOneToOne, 0);
        Pump();
        GetEditorHooks()->runEditOperation = nullptr;
        InstallEditOperations();
        ClearDrawing(GetDrawingDocument(), 1);
    }

    static DrawingContext* Doc() { return GetDrawingDocument(); }
    static SelectionRecord* Record() { return GetSelectionRecord(); }

    static void SetDrawing(const std::vector<std::string>& lines) {
        ClearDrawing(Doc(), 1);
        for (const std::string& l : lines) InsertLine(&Doc()->drawing, nullptr, l.c_str(), 0, 1);
    }

    // A drawing point on the canvas.
    static POINT Device(float x, float y) {
        DrawingContext c{};
        InitDrawingContext(GetSettings()->canvasWindow, nullptr, &c, kOutputWindow);
        POINT p{};
        WorldToDevice(&c.state, x, y, &p.x, &p.y);
        return p;
    }

    static std::int16_t Click(POINT p, int flags = LocateFromStart, TextLine* from = nullptr) {
        int x = p.x, y = p.y;
        return LocateObject(Doc(), Record(), &x, &y, flags, from);
    }

    // The line at a position of the drawing (0 the first).
    static TextLine* LineAt(int index) {
        TextLine* l = Doc()->drawing;
        while (l && index-- > 0) l = l->next;
        return l;
    }
    static int IndexOf(const TextLine* line) {
        int i = 0;
        for (const TextLine* l = Doc()->drawing; l; l = l->next, ++i)
            if (l == line) return i;
        return -1;
    }
};

// Two rectangles side by side, a third overlapping the first, each 1000 units square.
inline std::vector<std::string> ThreeRectangles() {
    return {
        ";EOH", "SS", "TR 1000,3000", "SC 1,1", "GX 0,255,255,0,0,0,1,0", "RE -500,-500,500,500,0",
        "RS",   "SS", "TR 3000,3000", "SC 1,1", "GX 0,255,255,0,0,0,1,0", "RE -500,-500,500,500,0",
        "RS",   "SS", "TR 1200,3000", "SC 1,1", "GX 0,255,255,0,0,0,1,0", "RE -500,-500,500,500,0",
        "RS"};
}

} // namespace selection_test
