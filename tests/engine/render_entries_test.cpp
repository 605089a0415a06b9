// The render entries: a drawing on a window, metafile, printer or PostScript target with the
// run's status coming back, and drawings, bitmaps and metafiles fitted into device rectangles.
#include "base/picture_files.h"
#include "engine/app_settings.h"
#include "engine/cmyk_color.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/host_hooks.h"
#include "engine/render_entries.h"
#include "engine_test_support.h"
#include "platform/testing/headless_session.h"
#include "qek_test_support.h"
#include "test_surface.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>

namespace {

using enginetest::Lines;
using enginetest::TempFolder;
using enginetest::TestSurface;
using enginetest::WriteFile;

const COLORREF kRed = RGB(255, 0, 0);
// The tests look for kRed without tolerance, so they rely on CMYK 0,100,100,0 converting to
// exactly RGB(255, 0, 0).
const std::string kRedFill = "GX 2,0," + std::to_string(MakeCmyk(0, 100, 100, 0)) + ",0,0,0,2,0";

// Both edges are inclusive: columns 10 to 59 give a width of 50. The start values form an empty
// box that the first match replaces on all four sides, so a right of -1 means that the colour was
// not found, and Width and Height mean nothing then.
struct Box {
    int left = 1 << 30, top = 1 << 30, right = -1, bottom = -1;
    int Width() const { return right - left + 1; }
    int Height() const { return bottom - top + 1; }
};

// Only the extent of the exact matches comes back: holes inside the box go unnoticed.
Box FindColour(const TestSurface& s, COLORREF colour) {
    Box b;
    for (int y = 0; y < s.Height(); ++y)
        for (int x = 0; x < s.Width(); ++x)
            if (s.Pixel(x, y) == colour) {
                b.left = std::min(b.left, x);
                b.right = std::max(b.right, x);
                b.top = std::min(b.top, y);
                b.bottom = std::max(b.bottom, y);
            }
    return b;
}

// A 24-bit BMP of width x height: the left half red, the right half blue.
std::string HalvesBmp(int width, int height) {
    // BMP rows are padded to a multiple of 4 bytes: a width of 16 needs 48 and stays 48, a width
    // of 5 needs 15 and becomes 16.
    const int stride = (width * 3 + 3) / 4 * 4;
    // The pixels start at 54, after the 14-byte file header and the 40-byte info header. The zeros
    // also stand for what is not written below: no compression, the row padding and the green
    // channel.
    std::string bytes(54 + stride * height, '\0');
    auto put = [&](int at, std::uint32_t v, int n) {
        for (int i = 0; i < n; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
    };
    bytes[0] = 'B';
    bytes[1] = 'M';
    put(2, static_cast<std::uint32_t>(bytes.size()), 4);
    put(10, 54, 4);
    put(14, 40, 4);
    put(18, width, 4);
    put(22, height, 4);
    put(26, 1, 2);
    put(28, 24, 2);
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const int at = 54 + y * stride + x * 3;
            const bool left = x < width / 2;
            bytes[at] = static_cast<char>(left ? 0 : 255);     // blue
            bytes[at + 2] = static_cast<char>(left ? 255 : 0); // red
        }
    return bytes;
}

class RenderEntries : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        GetSettings()->zoom = 1.0f;
    }
    // The returned path is the DOS form with a backslash, which the tests pass to DrawFileInRect
    // and put into IM statements.
    std::string Write(const std::string& name, const std::string& bytes) {
        WriteFile(folder_.File(name), bytes);
        return folder_.Dos() + "\\" + name;
    }
    TempFolder folder_;
    TestSurface surface_{200, 150};
};

TEST_F(RenderEntries, RenderDrawingReturnsTheRunsStatus) {
    Lines stops({"SS", "RE 0,0,100,100", "ST", "RS"});
    EXPECT_EQ(RenderDrawing(nullptr, surface_.Dc(), kOutputWindow, stops.First(), 0, 0, 200, 150),
              ErrorStop);
    Lines fine({"SS", kRedFill, "RE 0,0,500,500", "RS"});
    EXPECT_EQ(RenderDrawing(nullptr, surface_.Dc(), kOutputWindow, fine.First(), 0, 0, 200, 150),
              0);
    // Drawing y grows upwards: a rectangle from 0,0 lies at the lower left, so row 140 of 150 is
    // inside it.
    EXPECT_EQ(surface_.Pixel(20, 140), kRed);
}

TEST_F(RenderEntries, RenderDrawingRefusesOutputsItCannotSetUp) {
    Lines lines({"RE 0,0,100,100"});
    // A memory DC answers no printer escapes.
    EXPECT_EQ(RenderDrawing(nullptr, surface_.Dc(), 0x1010, lines.First(), 0, 0, 0, 0), -1);
    EXPECT_EQ(RenderDrawing(nullptr, surface_.Dc(), kOutputPlainWindow, lines.First(), 0, 0, 0, 0),
              -1);
    // No PostScript writer: no prolog.
    EXPECT_EQ(RenderDrawing(nullptr, nullptr, 0x1400, lines.First(), 0, 0, 0, 0), -1);
    // The same call was refused just above. With a prolog hook that returns 0 the run goes on, and
    // its statements reach writePsCommand.
    GetHostHooks()->writePsProlog = [](DrawingContext*) { return 0; };
    GetHostHooks()->writePsCommand = enginetest::RecordStatement;
    enginetest::Recorded().clear();
    EXPECT_EQ(RenderDrawing(nullptr, nullptr, 0x1400, lines.First(), 0, 0, 0, 0), 0);
    ASSERT_EQ(enginetest::Recorded().size(), 1u);
    EXPECT_EQ(enginetest::Recorded()[0].opcode, QekRect);
}

TEST_F(RenderEntries, PageModeClipsAWindowRenderToThePage) {
    AppSettings* s = GetSettings();
    s->options |= OptionPageMode;
    s->pageRect = RECT{50, 20, 150, 120};
    // The red rectangle has to reach past the page on every side that is checked, so that the
    // edges found are those of the clip. The right and bottom of a RECT are exclusive: 150 and 120
    // make 149 and 119 the last red column and row.
    Lines lines({kRedFill, "RE 0,0,5000,5000"});
    EXPECT_EQ(RenderDrawing(nullptr, surface_.Dc(), kOutputWindow, lines.First(), 0, 0, 200, 150),
              0);
    const Box red = FindColour(surface_, kRed);
    EXPECT_EQ(red.left, 50);
    EXPECT_EQ(red.top, 20);
    EXPECT_EQ(red.right, 149);
    EXPECT_EQ(red.bottom, 119);
}

TEST_F(RenderEntries, DrawingKeepsItsAspectCentredInTheRectangle) {
    Lines lines({";BRect=0,0,1000,1000", kRedFill, "RE 0,0,1000,1000"});
    // The target is 101 x 51 pixels, and the 1 after the mirror flags asks for the aspect to be
    // kept. Height limits the square drawing, so it becomes 51 x 51 around column 50, with a pixel
    // allowed for rounding.
    EXPECT_EQ(DrawFileInRect(nullptr, surface_.Dc(), kOutputPlainWindow, 0, 0, 100, 50,
                             lines.First(), nullptr, 0, 1, nullptr, kFileTypeQek),
              0);
    const Box red = FindColour(surface_, kRed);
    EXPECT_EQ(red.Height(), 51);
    EXPECT_NEAR(red.Width(), 51, 1);
    EXPECT_NEAR((red.left + red.right) / 2.0, 50.0, 1.0);
}

TEST_F(RenderEntries, DrawingWithoutBoundingHeaderIsNotDrawn) {
    Lines lines({kRedFill, "RE 0,0,1000,1000"});
    PictureInfo info{1, 1, 1, 1, 1};
    EXPECT_EQ(DrawFileInRect(nullptr, surface_.Dc(), kOutputPlainWindow, 0, 0, 100, 50,
                             lines.First(), nullptr, 0, 1, &info, kFileTypeQek),
              -1);
    EXPECT_EQ(FindColour(surface_, kRed).right, -1);
    EXPECT_EQ(DrawFileInRect(nullptr, surface_.Dc(), kOutputPlainWindow, 0, 0, 100, 50, nullptr,
                             nullptr, 0, 1, &info, kFileTypeQek),
              -1);
    // A file that cannot be found gives 1, unlike the -1 for a missing header or for neither lines
    // nor path.
    EXPECT_EQ(DrawFileInRect(nullptr, surface_.Dc(), kOutputPlainWindow, 0, 0, 100, 50, nullptr,
                             (folder_.Dos() + "\\missing.qek").c_str(), 0, 1, &info, kFileTypeQek),
              1);
}

TEST_F(RenderEntries, DrawingFileFillsTheRectangleAndReportsItsBox) {
    const std::string path =
        Write("box.qek", ";BRect=100,200,1100,700\r\n" + kRedFill + "\r\nRE 100,200,1100,700\r\n");
    PictureInfo info{};
    EXPECT_EQ(DrawFileInRect(nullptr, surface_.Dc(), kOutputPlainWindow, 10, 20, 109, 59, nullptr,
                             path.c_str(), 0, 0, &info, kFileTypeQek),
              0);
    // The size counts both ends of the ;BRect header: 1100 - 100 + 1 = 1001 and 700 - 200 + 1 =
    // 501.
    EXPECT_EQ(info.x, 100);
    EXPECT_EQ(info.y, 200);
    EXPECT_EQ(info.width, 1001);
    EXPECT_EQ(info.height, 501);
    const Box red = FindColour(surface_, kRed);
    // Without the aspect flag each axis is scaled by itself: 1001 x 501 units fill 100 x 40 pixels
    // from edge to edge.
    EXPECT_EQ(red.left, 10);
    EXPECT_EQ(red.top, 20);
    EXPECT_EQ(red.right, 109);
    EXPECT_EQ(red.bottom, 59);
}

TEST_F(RenderEntries, PlainWindowPreviewIsNotZoomed) {
    GetSettings()->zoom = 2.0f;
    Lines lines({";BRect=0,0,1000,1000", kRedFill, "RE 0,0,1000,1000"});
    for (std::uint16_t kind : {kOutputPlainWindow, kOutputWindow}) {
        // A new surface for each kind keeps the red of the first pass out of the second box.
        TestSurface surface(200, 150);
        EXPECT_EQ(DrawFileInRect(nullptr, surface.Dc(), kind, 10, 10, 59, 59, lines.First(),
                                 nullptr, 0, 0, nullptr, kFileTypeQek),
                  0);
        const Box red = FindColour(surface, kRed);
        EXPECT_EQ(red.Width(), 50) << kind;
        EXPECT_EQ(red.Height(), 50) << kind;
    }
}

TEST_F(RenderEntries, NestedPlacementKeepsControlPolygonsOff) {
    AppSettings* s = GetSettings();
    s->options |= OptionControlPolygons;
    // The flag starts clear while the option is on, so it is up to DrawFileInRect to keep the
    // polygons off, and to leave the flag clear afterwards.
    s->redrawFlags &= ~kRedrawNoControlPolygons;
    const std::string inner = Write("inner.qek", ";BRect=0,0,100,100\r\n");
    // The second frame follows the IM statement: its blue polygon would show if the nested
    // placement ended the suppression for the outer drawing too.
    Lines outer({";BRect=0,0,1000,1000", "SS", "FR 1000,1000", "IM \"" + inner + "\"", "RS", "SS",
                 "FR 500,500", "RS"});
    EXPECT_EQ(DrawFileInRect(nullptr, surface_.Dc(), kOutputPlainWindow, 0, 0, 149, 149,
                             outer.First(), nullptr, 0, 0, nullptr, kFileTypeQek),
              0);
    EXPECT_EQ(FindColour(surface_, RGB(0, 0, 255)).right, -1);
    EXPECT_EQ(s->redrawFlags & kRedrawNoControlPolygons, 0u);
}

TEST_F(RenderEntries, BitmapIsMirroredAndReportsItsSize) {
    const std::string path = Write("halves.bmp", HalvesBmp(16, 8));
    PictureInfo info{};
    // The 16 columns are doubled to 32. Unmirrored, red takes 0 to 15 and blue 16 to 31; mirrored,
    // blue comes first.
    EXPECT_EQ(DrawFileInRect(nullptr, surface_.Dc(), kOutputPlainWindow, 0, 0, 31, 15, nullptr,
                             path.c_str(), kMirrorHorizontal, 0, &info, kFileTypeBmp),
              0);
    EXPECT_EQ(info.width, 16);
    EXPECT_EQ(info.height, 8);
    EXPECT_EQ(info.colors, 1 << 24);
    EXPECT_EQ(surface_.Pixel(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(surface_.Pixel(31, 15), RGB(255, 0, 0));
    EXPECT_EQ(surface_.Pixel(32, 0), RGB(255, 255, 255));
    EXPECT_EQ(DrawFileInRect(nullptr, surface_.Dc(), kOutputPlainWindow, 40, 0, 71, 15, nullptr,
                             path.c_str(), 0, 0, nullptr, kFileTypeBmp),
              0);
    EXPECT_EQ(surface_.Pixel(40, 0), RGB(255, 0, 0));
    EXPECT_EQ(surface_.Pixel(71, 15), RGB(0, 0, 255));
}

TEST_F(RenderEntries, BrokenPicturesAreNotDrawn) {
    const std::string wmf = Write("broken.wmf", std::string(40, 'x'));
    const std::string bmp = Write("broken.bmp", "BM" + std::string(10, '\0'));
    EXPECT_EQ(DrawFileInRect(nullptr, surface_.Dc(), kOutputPlainWindow, 0, 0, 99, 99, nullptr,
                             wmf.c_str(), 0, 0, nullptr, kFileTypeWmf),
              -1);
    EXPECT_EQ(DrawFileInRect(nullptr, surface_.Dc(), kOutputPlainWindow, 0, 0, 99, 99, nullptr,
                             bmp.c_str(), 0, 0, nullptr, kFileTypeBmp),
              -1);
    // The same file that fails as kFileTypeBmp gives 0 under type 0, so the result depends on the
    // type passed in.
    EXPECT_EQ(DrawFileInRect(nullptr, surface_.Dc(), kOutputPlainWindow, 0, 0, 99, 99, nullptr,
                             bmp.c_str(), 0, 0, nullptr, 0),
              0);
    EXPECT_EQ(DrawFileInRect(nullptr, surface_.Dc(), kOutputPlainWindow, 0, 0, 99, 99, nullptr,
                             bmp.c_str(), 0, 0, nullptr, kFileTypeTxt),
              -1);
}

// Placed pictures go into a metafile export too: the played export shows them.
TEST_F(RenderEntries, MetafileOutputHoldsPlacedBitmapsAndMetafiles) {
    const std::string bmp = Write("halves.bmp", HalvesBmp(16, 8));
    // A placeable metafile of a red box: drawn in its own window of 1000 x 1000 units.
    HDC recorder = CreateMetaFileA(nullptr);
    SetMapMode(recorder, MM_ANISOTROPIC);
    SetWindowOrgEx(recorder, 0, 0, nullptr);
    SetWindowExtEx(recorder, 1000, 1000, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(0, 160, 0));
    SelectObject(recorder, brush);
    // With a null pen GDI draws a rectangle one unit smaller at the right and bottom, so 1001 is
    // needed to cover all 1000 units.
    SelectObject(recorder, GetStockObject(NULL_PEN));
    Rectangle(recorder, 0, 0, 1001, 1001);
    HMETAFILE picture = CloseMetaFile(recorder);
    // The brush can go only now: closing the metafile ended the recording device context that had
    // it selected.
    DeleteObject(brush);
    const std::string wmf = folder_.Dos() + "\\green.wmf";
    ASSERT_EQ(SavePlaceableWmf(wmf.c_str(), &picture, 0, 0, 1000, 1000, 1000), 0);

    // Two frames of 1000 x 1000 side by side in the upper half of a 2000 x 2000 drawing. Played on
    // 200 x 200 pixels, each takes a quarter of 100 x 100, and the lower half stays white.
    Lines lines({"SS", "TR 0,1000", "FR 1000,1000", "IM \"" + bmp + "\"", "RS", "SS",
                 "TR 1000,1000", "FR 1000,1000", "IM \"" + wmf + "\"", "RS"});
    HDC dc = CreateMetaFileA(nullptr);
    EXPECT_EQ(RenderDrawing(nullptr, dc, 0x1100, lines.First(), 0, 0, 2000, 2000), 0);
    HMETAFILE exported = CloseMetaFile(dc);
    ASSERT_NE(exported, nullptr);
    TestSurface played(200, 200);
    // Only the viewport is set here; the window extent has to come from the records of the played
    // metafile.
    SetMapMode(played.Dc(), MM_ANISOTROPIC);
    SetViewportExtEx(played.Dc(), 200, 200, nullptr);
    PlayMetaFile(played.Dc(), exported);
    DeleteMetaFile(exported);
    // Pixels are read in device units again.
    SetMapMode(played.Dc(), MM_TEXT);
    // Going back to MM_TEXT does not reset the window origin, which the played records may have
    // moved.
    SetWindowOrgEx(played.Dc(), 0, 0, nullptr);
    // Upper left quarter: the bitmap (red then blue); upper right: the green metafile.
    EXPECT_EQ(played.Pixel(20, 50), RGB(255, 0, 0));
    EXPECT_EQ(played.Pixel(80, 50), RGB(0, 0, 255));
    EXPECT_EQ(played.Pixel(150, 50), RGB(0, 160, 0));
    EXPECT_EQ(played.Pixel(150, 150), RGB(255, 255, 255));
}

} // namespace
