// The road of one request through the whole program, headless: the Rectangle tool chosen by its
// command id, a press, drag and release on the canvas, the object's lines in the drawing, the
// modified flag, the refreshed command states and the repainted canvas.
#include "program_test_support.h"

#include "editor/selection_seam.h"

#include "editor/canvas_window.h"

#include <cmath>
#include <cstring>

namespace pt = platform::testing;
using namespace editortest;

namespace {

std::vector<std::string> DrawingLines() {
    std::vector<std::string> lines;
    for (TextLine* line = GetDrawingDocument()->drawing; line; line = line->next)
        lines.emplace_back(reinterpret_cast<const char*>(line + 1));
    return lines;
}

// The numbers after a line's two-letter code.
std::vector<double> Numbers(const std::string& line) {
    std::vector<double> values;
    const char* p = line.c_str() + 2;
    while (*p) {
        char* end = nullptr;
        const double v = std::strtod(p, &end);
        if (end == p) {
            ++p;
            continue;
        }
        values.push_back(v);
        p = end;
    }
    return values;
}

class ProgramRoad : public EditorProgramTest {};

TEST_F(ProgramRoad, ARectangleDrawnOnTheCanvasLandsInTheDrawingAndOnTheScreen) {
    std::vector<std::string> lines;
    std::uint32_t redrawFlags = 0;
    float zoom = 0, scrollX = 0, scrollY = 0;
    int canvasHeight = 0;
    bool saveGreyedBefore = false, saveGreyedAfter = true;
    pt::PixelImage pixels, marked;
    int selectedKind = 0, selectedMode = 0, selectedCount = 0;
    const GxAttributes& a = GetSettings()->defaultAttributes;
    char expectedGx[160];
    // Without a gradient render type the writer gives GxSet its first eight values.
    std::snprintf(expectedGx, sizeof expectedGx, "GX %d,%lu,%lu,%lu,%d,%d,%d,%d", a.renderType,
                  static_cast<unsigned long>(a.penColor), static_cast<unsigned long>(a.fillColor),
                  static_cast<unsigned long>(a.fill2Color), a.lineStyle, a.lineWidth, a.bezier,
                  a.fillMode);
    pt::QueueMessageBoxAnswer(IDNO); // the drawing is not saved on the way out
    RunProgram({[&] {
                    saveGreyedBefore = MenuItemGreyed(5);
                    Command(100); // the Rectangle tool, by its command id
                },
                [&] {
                    HWND canvas = MainWindow()->canvas->hwnd;
                    const POINT from = Screen(canvas, 100, 100);
                    pt::MoveMouse(from.x, from.y);
                    pt::PressButton(from.x, from.y);
                    for (int step = 1; step <= 10; ++step)
                        pt::MoveMouse(from.x + 10 * step, from.y + 6 * step);
                    pt::ReleaseButton(from.x + 100, from.y + 60);
                },
                [&] {
                    lines = DrawingLines();
                    redrawFlags = GetSettings()->redrawFlags;
                    zoom = GetSettings()->zoom;
                    scrollX = GetSettings()->scrollX;
                    scrollY = GetSettings()->scrollY;
                    RECT client{};
                    GetClientRect(MainWindow()->canvas->hwnd, &client);
                    canvasHeight = client.bottom;
                    saveGreyedAfter = MenuItemGreyed(5);
                    selectedKind = QuerySelectionKey(3);
                    selectedCount = QuerySelectionKey(2);
                    selectedMode = GetSelectionMode();
                },
                [&] {
                    marked = pt::ReadWindowPixels(MainWindow()->canvas->hwnd);
                    // Drawn again, the marks go and the drawing shows as it is.
                    RunEditOperationHook(26);
                    pixels = pt::ReadWindowPixels(MainWindow()->canvas->hwnd);
                }});
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], ";EOH");
    EXPECT_EQ(lines[1], "SS");
    EXPECT_EQ(lines[2].substr(0, 3), "TR ");
    EXPECT_EQ(lines[3], "SC 1,1");
    EXPECT_EQ(lines[4], expectedGx) << "the default attributes";
    EXPECT_EQ(lines[5].substr(0, 3), "RE ");
    EXPECT_EQ(lines[6], "RS");
    // The rectangle's corners relative to its centre, 100 x 60 pixels at the view's zoom: the
    // left end and the lower edge on the screen, then the right end and the upper edge (drawing
    // units run upwards), and the repeat count the writer always gives.
    const double unitsPerPixel = 1000.0 / (96.0 * zoom);
    // The centre, canvas pixel (150, 130), in thousandths of an inch from the page's corner.
    const std::vector<double> tr = Numbers(lines[2]);
    ASSERT_EQ(tr.size(), 2u);
    EXPECT_NEAR(tr[0], 1000.0 * (scrollX + 150 / (96.0 * zoom)), unitsPerPixel);
    EXPECT_NEAR(tr[1], 1000.0 * (scrollY - (130 - canvasHeight + 1) / (96.0 * zoom)),
                unitsPerPixel);
    const std::vector<double> re = Numbers(lines[5]);
    ASSERT_EQ(re.size(), 5u);
    EXPECT_NEAR(re[0], -50 * unitsPerPixel, unitsPerPixel);
    EXPECT_NEAR(re[1], -30 * unitsPerPixel, unitsPerPixel);
    EXPECT_NEAR(re[2], 50 * unitsPerPixel, unitsPerPixel);
    EXPECT_NEAR(re[3], 30 * unitsPerPixel, unitsPerPixel);
    EXPECT_EQ(re[4], 0);
    EXPECT_EQ(redrawFlags & kRedrawModified, kRedrawModified);
    EXPECT_TRUE(saveGreyedBefore);
    EXPECT_FALSE(saveGreyedAfter) << "the command states follow the gesture";
    // The new object is selected in frame mode with its marks on the canvas.
    EXPECT_EQ(selectedKind, 21);
    EXPECT_EQ(selectedCount, 1);
    EXPECT_EQ(selectedMode, 1);
    ASSERT_EQ(marked.width, pixels.width);
    EXPECT_NE(marked.At(150, 130), pixels.At(150, 130)) << "the centre handle";
    EXPECT_NE(marked.At(200, 160), pixels.At(200, 160)) << "a corner handle";
    // The repainted canvas: the outline in black, the inside and the outside white.
    ASSERT_GT(pixels.width, 200);
    EXPECT_EQ(pixels.At(100, 130), 0x000000u) << "left edge";
    EXPECT_EQ(pixels.At(150, 100), 0x000000u) << "top edge";
    EXPECT_EQ(pixels.At(150, 130), 0xFFFFFFu) << "inside";
    EXPECT_EQ(pixels.At(90, 130), 0xFFFFFFu) << "outside";
}

} // namespace
