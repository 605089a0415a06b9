// End to end: a one-rectangle drawing file is loaded into the document and drawn through a
// plain-window context onto a 96-dpi memory device context.
#include "engine/coordinate_transforms.h"
#include "engine/drawing_context.h"
#include "engine/drawing_document.h"
#include "engine/graphics_kernel.h"
#include "engine/qek_run_state.h"
#include "engine_test_support.h"
#include "test_surface.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstring>

namespace {

using enginetest::TempFolder;
using enginetest::TestSurface;
using enginetest::WriteFile;

// Runs the few statements of the drawing: state, transforms, attributes and Rect.
void DrawLines(DrawingContext* context, LineList lines) {
    // A small drawing is written to disk, loaded into the shared document and replayed line by
    // line onto a 200 x 200 surface, whose pixels are then compared with a computed outline. The
    // replay handles just the statements this drawing uses, and TR and SC must come before RE
    // because corners are converted with the transform in force at that moment. The document is
    // cleared before and after, since it outlives the test.
    QekRunState run{};
    GraphicsState states[kQekSavedStates];
    // The run borrows this local array for its saved states, so it is usable only until the
    // function returns.
    run.stateStack = states;
    // An outer save, paired with the restore after the loop, gives the caller its state back
    // whatever the lines change. The drawing's own SS then nests one level deeper.
    SaveGraphicsState(context, &run);
    for (TextLine* line = lines; line; line = line->next) {
        const char* text = GetLineText(line);
        float a[4] = {};
        int g[14] = {};
        // The tests go by the start of the text, and a line that matches none of them, such as
        // ";EOH", is passed over.
        if (std::strncmp(text, "SS", 2) == 0) {
            SaveGraphicsState(context, &run);
        } else if (std::strncmp(text, "RS", 2) == 0) {
            RestoreGraphicsState(context, &run);
        } else if (std::sscanf(text, "TR %f,%f", &a[0], &a[1]) == 2) {
            ApplyTranslate(context, a[0], a[1]);
        } else if (std::sscanf(text, "SC %f,%f", &a[0], &a[1]) == 2) {
            ApplyScale(context, a[0], a[1]);
        } else if (std::sscanf(text, "GX %d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d,%d", &g[0], &g[1],
                               &g[2], &g[3], &g[4], &g[5], &g[6], &g[7], &g[8], &g[9], &g[10],
                               &g[11], &g[12], &g[13]) == 14) {
            // All 14 numbers must parse for the line to count, but only the first six are stored;
            // the other attributes keep their values.
            GxAttributes& at = context->state.attributes;
            at.renderType = static_cast<std::int16_t>(g[0]);
            at.penColor = static_cast<CmykColor>(g[1]);
            at.fillColor = static_cast<CmykColor>(g[2]);
            at.fill2Color = static_cast<CmykColor>(g[3]);
            at.lineStyle = static_cast<std::uint16_t>(g[4]);
            at.lineWidth = static_cast<std::int16_t>(g[5]);
            SetGxAttributes(&at);
        } else if (std::sscanf(text, "RE %f,%f,%f,%f", &a[0], &a[1], &a[2], &a[3]) == 4) {
            LONG x0, y0, x1, y1;
            // The translation moves the corners to (500, 750) and (1500, 1250). At 1000 units and
            // 96 pixels per inch, with y counted up from 200, they become (48, 128) and (144, 80),
            // so y0 is the larger of the two.
            WorldToDevice(&context->state, a[0], a[1], &x0, &y0);
            WorldToDevice(&context->state, a[2], a[3], &x1, &y1);
            DrawRect(context, x0, y0, x1, y1);
        }
    }
    RestoreGraphicsState(context, &run);
}

TEST(RectangleDrawing, DrawsTheOutlineTheMappingPredicts) {
    TempFolder folder;
    WriteFile(folder.File("RECT.QEK"), ";EOH\r\n"
                                       "SS\r\n"
                                       "TR 1000,1000\r\n"
                                       "SC 1,1\r\n"
                                       "GX 0,1677721600,0,0,0,0,1,0,0,10,0,0,90,0\r\n"
                                       "RE -500,-250,500,250\r\n"
                                       "RS\r\n");
    DrawingContext* document = GetDrawingDocument();
    ClearDrawing(document, 1);
    ASSERT_EQ(LoadDrawingFile(&document->drawing, folder.Dos().c_str(), "RECT.QEK"), 0);
    // The header line ";EOH" is kept in the list and counts as one of the seven.
    ASSERT_EQ(CountLines(document->drawing), 7);

    TestSurface surface(200, 200);
    DrawingContext context;
    std::memset(&context, 0, sizeof context);
    ASSERT_EQ(InitDrawingContext(nullptr, surface.Dc(), &context, kOutputPlainWindow), 0);
    // The expected pixels below rest on this resolution and on the origin at the bottom edge, so a
    // different setup stops the test here.
    ASSERT_EQ(context.state.dpi, 96);
    ASSERT_FLOAT_EQ(context.state.originY, 200.0f);
    const RECT clip{context.state.attributes.clipLeft, context.state.attributes.clipTop,
                    context.state.attributes.clipRight, context.state.attributes.clipBottom};
    SetClipMode(&clip, 1);
    DrawLines(&context, document->drawing);
    EXPECT_EQ(context.status, 0);

    // Half an inch either side of x = 1 in, a quarter either side of y = 1 in, y up from the
    // bottom edge: columns 48..144, rows 200 - 120 .. 200 - 72.
    for (int y = 0; y < 200; ++y)
        for (int x = 0; x < 200; ++x) {
            // Both edges belong to the rectangle, which makes it 97 columns wide and 49 rows high.
            // The inside must stay white like the surroundings, so a filled shape fails too.
            const bool inside = x >= 48 && x <= 144 && y >= 80 && y <= 128;
            const bool border = inside && (x == 48 || x == 144 || y == 80 || y == 128);
            ASSERT_EQ(surface.Pixel(x, y), border ? 0u : 0xFFFFFFu) << x << "," << y;
        }
    ClearDrawing(document, 1);
}

} // namespace
