// Clip paths in metafiles (the gradients' bands under a path), and the clipboard's pictures.
#include "../gdi/canvas.h"
#include "metafile_scene.h"
#include "platform/gdi/metafile_clipboard.h"
#include "platform/user/clipboard.h"

namespace {

using gditest::Canvas;
using namespace mftest;

// Bands of colour under a diamond-shaped clip path, then a square after the clip is removed.
void DrawBandsUnderPath(HDC dc) {
    // The saved state is brought back by RestoreDC below, which undoes the pen and brush
    // selections made in between.
    SaveDC(dc);
    BeginPath(dc);
    POINT diamond[4] = {{60, 0}, {120, 60}, {60, 120}, {0, 60}};
    // Between BeginPath and EndPath the polygon goes into the path and is not painted.
    // SelectClipPath needs the path closed by EndPath and uses it up.
    Polygon(dc, diamond, 4);
    EndPath(dc);
    SelectClipPath(dc, RGN_AND);
    SelectObject(dc, GetStockObject(NULL_PEN));
    for (int i = 0; i < 12; ++i) {
        // The colour runs from pure blue at i = 0 to RGB(220, 0, 35) at i = 11, so neighbouring
        // bands can be told apart in a pixel comparison.
        HBRUSH band = CreateSolidBrush(RGB(20 * i, 0, 255 - 20 * i));
        HGDIOBJ old = SelectObject(dc, band);
        // Without a pen a rectangle loses one pixel at the right and bottom. The height of 11
        // therefore paints ten rows, i * 10 to i * 10 + 9, and the bands meet without gap or
        // overlap.
        Rectangle(dc, 0, i * 10, 121, i * 10 + 11);
        // The old brush goes back first, because a brush must not be deleted while it is selected
        // into a device context.
        SelectObject(dc, old);
        DeleteObject(band);
    }
    // A conical wedge, as the pie gradients draw them.
    HBRUSH wedge = CreateSolidBrush(RGB(0, 200, 0));
    HGDIOBJ old = SelectObject(dc, wedge);
    // The circle has its centre at (60, 60) and radius 40. The wedge runs counterclockwise from
    // due right to 45 degrees up, so it covers (90, 50), which the playback test reads.
    Pie(dc, 20, 20, 100, 100, 100, 60, 100, 20);
    SelectObject(dc, old);
    DeleteObject(wedge);
    SelectClipRgn(dc, nullptr);
    RestoreDC(dc, -1);
    // This corner lies outside the diamond, so the square appears only if the clip has really been
    // removed.
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    old = SelectObject(dc, blue);
    Rectangle(dc, 0, 0, 12, 12);
    SelectObject(dc, old);
    DeleteObject(blue);
}

int Differences(const Canvas& a, const Canvas& b) {
    int n = 0;
    // The bounds come from the first canvas, so the second must be at least as large. Each
    // comparison adds 0 or 1 to the count.
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x) n += a.At(x, y) != b.At(x, y);
    return n;
}

TEST(MetafileClipPath, WindowsMetafileRecordsTheClippedPiecesOfEachFill) {
    Canvas direct(128, 128), played(128, 128);
    DrawBandsUnderPath(direct.dc());
    HDC dc = CreateMetaFileA(nullptr);
    DrawBandsUnderPath(dc);
    HMETAFILE mf = CloseMetaFile(dc);
    std::vector<std::uint8_t> bytes = MetafileBytes(mf);
    int pieces = 0, rectangles = 0;
    // The recording must hold neither a clip region nor a pie. Each fill made under the path has
    // to arrive as a polygon record already cut to the diamond.
    for (const WmfRecordView& r : WmfRecords(bytes)) {
        pieces += r.function == META_POLYPOLYGON;
        rectangles += r.function == META_RECTANGLE;
        EXPECT_NE(r.function, META_SELECTCLIPREGION);
        EXPECT_NE(r.function, META_PIE);
    }
    EXPECT_EQ(pieces, 13);    // twelve bands and the wedge
    EXPECT_EQ(rectangles, 1); // the square after the clip
    // Both canvases are 128 x 128, or 16384 pixels, so the tolerance of 400 used next is about 2.4
    // percent of the picture.
    EXPECT_TRUE(PlayMetaFile(played.dc(), mf));
    // The pieces are polygons, not the raster clip: their edges may differ by a pixel.
    EXPECT_LT(Differences(direct, played), 400);
    EXPECT_EQ(played.At(110, 110), RGB(255, 255, 255)); // outside the diamond
    EXPECT_EQ(played.At(60, 5), direct.At(60, 5));
    EXPECT_EQ(played.At(90, 50), RGB(0, 200, 0));
    EXPECT_EQ(played.At(5, 5), RGB(0, 0, 255)); // drawn after the clip was removed
    DeleteMetaFile(mf);
}

TEST(MetafileClipPath, EnhancedMetafileKeepsThePath) {
    Canvas direct(128, 128), played(128, 128);
    DrawBandsUnderPath(direct.dc());
    // Without a file name the metafile stays in memory, and without a frame rectangle its bounds
    // are worked out from what is drawn.
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    DrawBandsUnderPath(dc);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::vector<std::uint8_t> bytes = EnhMetafileBytes(emf);
    int paths = 0, clips = 0;
    for (const EmfRecordView& r : EmfRecords(bytes)) {
        paths += r.type == EMR_BEGINPATH;
        clips += r.type == EMR_SELECTCLIPPATH;
    }
    EXPECT_EQ(paths, 1);
    EXPECT_EQ(clips, 1);
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(emf, sizeof header, &header);
    // The header's bounds include their last row and column, while a RECT ends one past them,
    // hence the + 1. Playing into exactly these bounds keeps the scale at one to one, so not a
    // single pixel may differ.
    RECT rect{header.rclBounds.left, header.rclBounds.top, header.rclBounds.right + 1,
              header.rclBounds.bottom + 1};
    EXPECT_TRUE(PlayEnhMetaFile(played.dc(), emf, &rect));
    EXPECT_EQ(Differences(direct, played), 0);
    DeleteEnhMetaFile(emf);
}

// The export's recording: 1000 units per inch, a 4 x 3 inch window.
HENHMETAFILE ExportPicture() {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    // The mapping mode comes first, because window extents are ignored in the fixed modes.
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 4000, 3000, nullptr);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    SelectObject(dc, red);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 1000, 1000, 2000, 2000);
    // A stock brush takes the red one's place so that the red brush can be deleted while the
    // recording is still open. The caller owns the metafile returned.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
    return CloseEnhMetaFile(dc);
}

TEST(MetafileExport, EnhancedMetafileOfTheExportFillsTheRectangleItIsPlayedInto) {
    HENHMETAFILE emf = ExportPicture();
    Canvas canvas(200, 150);
    RECT rect{0, 0, 200, 150};
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), emf, &rect));
    // 4000 units map onto 200 pixels, 20 units to the pixel, so the square from 1000 to 2000 spans
    // 50 to 100. The points below test both sides of its edges.
    EXPECT_EQ(canvas.At(75, 60), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(49, 60), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(50, 49), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(50, 50), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(98, 98), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(99, 99), RGB(255, 255, 255)); // no pen: one pixel less right and bottom
    DeleteEnhMetaFile(emf);
}

TEST(MetafileClipboard, EnhancedMetafileBecomesAPictureInHundredthsOfAMillimetre) {
    HENHMETAFILE emf = ExportPicture();
    HANDLE picture = platform::MetafilePictFromEnhMetafile(emf);
    ASSERT_NE(picture, nullptr);
    auto* pict = static_cast<METAFILEPICT*>(GlobalLock(picture));
    ASSERT_NE(pict, nullptr);
    EXPECT_EQ(pict->mm, MM_ANISOTROPIC);
    // Four inches of 2540 hundredths of a millimetre make 10160, and three inches make 7620.
    EXPECT_EQ(pict->xExt, 10160);
    EXPECT_EQ(pict->yExt, 7620);
    std::vector<std::uint8_t> wmf = MetafileBytes(pict->hMF);
    bool window = false;
    for (const WmfRecordView& r : WmfRecords(wmf)) {
        if (r.function == META_SETWINDOWEXT)
            window = U16(wmf, r.offset + 6) == 3000 && U16(wmf, r.offset + 8) == 4000;
        // A viewport record would override the size chosen by whoever plays the picture.
        EXPECT_NE(r.function, META_SETVIEWPORTEXT);
    }
    EXPECT_TRUE(window);
    // Pasted as a picture is placed: the viewport is the caller's.
    Canvas canvas(400, 300);
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    // 4000 units over 400 pixels put the square's left edge at x = 100, so 150 falls inside it and
    // 90 outside.
    SetViewportExtEx(canvas.dc(), 400, 300, nullptr);
    EXPECT_TRUE(PlayMetaFile(canvas.dc(), pict->hMF));
    EXPECT_EQ(canvas.At(150, 150), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(90, 150), RGB(255, 255, 255));
    GlobalUnlock(picture);

    // The desktop's byte forms come back as the same pictures.
    std::string bytes;
    ASSERT_TRUE(platform::MetafilePictToBytes(picture, &bytes));
    HANDLE back = platform::MetafilePictFromBytes(bytes);
    ASSERT_NE(back, nullptr);
    auto* again = static_cast<METAFILEPICT*>(GlobalLock(back));
    EXPECT_EQ(again->xExt, 10160);
    EXPECT_EQ(again->yExt, 7620);
    EXPECT_EQ(MetafileBytes(again->hMF), wmf);
    GlobalUnlock(back);
    // GlobalFree on this handle would release just the METAFILEPICT block and leave the metafile
    // it refers to.
    platform::ReleaseMetafilePict(back);
    platform::ReleaseMetafilePict(picture);

    ASSERT_TRUE(platform::EnhMetafileToBytes(emf, &bytes));
    HANDLE emfBack = platform::EnhMetafileFromBytes(bytes);
    ASSERT_NE(emfBack, nullptr);
    EXPECT_EQ(EnhMetafileBytes(HENHMETAFILE(emfBack)), EnhMetafileBytes(emf));
    platform::ReleaseEnhMetafile(emfBack);
    platform::ReleaseEnhMetafile(emf);
    // With a null buffer the call returns the size needed, so 0 shows that the handle no longer
    // names a metafile.
    EXPECT_EQ(GetEnhMetaFileBits(emf, 0, nullptr), 0u);
}

// Copy puts an enhanced metafile, paste asks for a Windows metafile picture: the clipboard
// converts, and frees what it owns when it is emptied.
TEST(MetafileClipboard, CopyThenPasteThroughTheClipboard) {
    HENHMETAFILE emf = ExportPicture();
    // The bytes are taken while the test still owns the metafile, for comparison with what the
    // clipboard hands out later.
    std::vector<std::uint8_t> emfBytes = EnhMetafileBytes(emf);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EmptyClipboard();
    // From here the metafile belongs to the clipboard, so the test must not delete it.
    EXPECT_EQ(SetClipboardData(CF_ENHMETAFILE, emf), emf);
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    // This format was not put there. It is offered because the clipboard can make it from the
    // enhanced metafile.
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    ASSERT_TRUE(OpenClipboard(nullptr));
    HANDLE picture = GetClipboardData(CF_METAFILEPICT);
    ASSERT_NE(picture, nullptr);
    auto* pict = static_cast<METAFILEPICT*>(GlobalLock(picture));
    ASSERT_NE(pict, nullptr);
    EXPECT_EQ(pict->mm, MM_ANISOTROPIC);
    EXPECT_EQ(pict->xExt, 10160);
    // The picture remains the clipboard's property and goes when it is emptied, so a paste that
    // wants to keep it must copy the metafile first.
    HMETAFILE copy = CopyMetaFileA(pict->hMF, nullptr);
    EXPECT_NE(copy, nullptr);
    GlobalUnlock(picture);
    std::string bytes;
    EXPECT_TRUE(platform::ClipboardDataBytes(CF_ENHMETAFILE, &bytes));
    EXPECT_EQ(std::vector<std::uint8_t>(bytes.begin(), bytes.end()), emfBytes);
    EmptyClipboard();
    CloseClipboard();
    // A size of 0 shows the handle is dead, although nothing in this test deleted it directly.
    EXPECT_EQ(GetEnhMetaFileBits(emf, 0, nullptr), 0u); // the clipboard deleted it
    EXPECT_GT(GetMetaFileBitsEx(copy, 0, nullptr), 0u); // the paste's own copy stays
    DeleteMetaFile(copy);
}

} // namespace
