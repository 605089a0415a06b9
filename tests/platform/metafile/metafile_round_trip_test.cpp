// A scene drawn straight onto a bitmap and the same scene recorded into a metafile and played
// onto a second bitmap must agree pixel for pixel.
#include "../gdi/canvas.h"
#include "../text/text_fixture.h"
#include "metafile_scene.h"

namespace {

using gditest::Canvas;
using mftest::DrawScene;
using mftest::SourceBitmap;

// Each test records DrawScene into a metafile DC, closes the DC to get a handle, plays the handle
// onto a white Canvas and lets Difference compare the pixels. The first two tests compare against
// the scene drawn directly, the third compares a metafile with its own re-recording, and the last
// checks the state of the target DC. The canvas is large enough for the whole scene, whose
// coordinates reach x = 235 and a text baseline at y = 330.
constexpr int kWidth = 240, kHeight = 340;

class MetafileRoundTrip : public text_test::FontTest {};

// The first differing pixel, or "" when the canvases agree.
std::string Difference(const Canvas& a, const Canvas& b) {
    // Counts all mismatches but names just the first in row order. The loops take their limits
    // from a, so b must be at least as large.
    int count = 0;
    std::string first;
    for (int y = 0; y < a.height(); ++y)
        for (int x = 0; x < a.width(); ++x)
            if (a.At(x, y) != b.At(x, y)) {
                if (count++ == 0) first = "(" + std::to_string(x) + ", " + std::to_string(y) + ")";
            }
    return count ? std::to_string(count) + " pixels differ, first at " + first : "";
}

TEST_F(MetafileRoundTrip, WindowsMetafilePlaysBackPixelForPixel) {
    SourceBitmap source;
    Canvas direct(kWidth, kHeight), played(kWidth, kHeight);
    DrawScene(direct.dc(), source);
    HDC recording = CreateMetaFileA(nullptr);
    ASSERT_NE(recording, nullptr);
    DrawScene(recording, source);
    HMETAFILE mf = CloseMetaFile(recording);
    ASSERT_NE(mf, nullptr);
    EXPECT_TRUE(PlayMetaFile(played.dc(), mf));
    EXPECT_EQ(Difference(direct, played), "");
    // Two blank canvases would also agree, so at least 5001 of the 81600 pixels must show drawing.
    EXPECT_GT(direct.CountNot(RGB(255, 255, 255)), 5000);

    // The same through the bytes, as a file or the clipboard carries them.
    std::vector<std::uint8_t> bytes = mftest::MetafileBytes(mf);
    HMETAFILE copy = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    ASSERT_NE(copy, nullptr);
    Canvas again(kWidth, kHeight);
    EXPECT_TRUE(PlayMetaFile(again.dc(), copy));
    EXPECT_EQ(Difference(direct, again), "");
    EXPECT_TRUE(DeleteMetaFile(copy));
    EXPECT_TRUE(DeleteMetaFile(mf));
    // The handle died with the first delete, so a second one has to report failure.
    EXPECT_FALSE(DeleteMetaFile(mf));
}

TEST_F(MetafileRoundTrip, EnhancedMetafilePlaysBackPixelForPixelIntoItsBounds) {
    SourceBitmap source;
    Canvas direct(kWidth, kHeight), played(kWidth, kHeight);
    DrawScene(direct.dc(), source);
    HDC recording = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    ASSERT_NE(recording, nullptr);
    DrawScene(recording, source);
    HENHMETAFILE emf = CloseEnhMetaFile(recording);
    ASSERT_NE(emf, nullptr);
    ENHMETAHEADER header{};
    ASSERT_EQ(GetEnhMetaFileHeader(emf, sizeof header, &header), sizeof header);
    // rclBounds includes its right and bottom edges while a RECT excludes them, hence the + 1.
    // Without it the picture would be squeezed by one pixel each way.
    RECT bounds{header.rclBounds.left, header.rclBounds.top, header.rclBounds.right + 1,
                header.rclBounds.bottom + 1};
    // The limits are loose: the scene's first rectangle starts at (10, 10) and its rounded one
    // ends at x = 230.
    EXPECT_LE(bounds.left, 10);
    EXPECT_LE(bounds.top, 10);
    EXPECT_GE(bounds.right, 230);
    EXPECT_GE(bounds.bottom, 320);
    EXPECT_TRUE(PlayEnhMetaFile(played.dc(), emf, &bounds));
    EXPECT_EQ(Difference(direct, played), "");
    EXPECT_TRUE(DeleteEnhMetaFile(emf));
}

TEST_F(MetafileRoundTrip, PlayingIntoAMetafileRecordsTheSameDrawing) {
    SourceBitmap source;
    HDC first = CreateMetaFileA(nullptr);
    DrawScene(first, source);
    HMETAFILE mf = CloseMetaFile(first);
    HDC second = CreateMetaFileA(nullptr);
    EXPECT_TRUE(PlayMetaFile(second, mf));
    HMETAFILE replayed = CloseMetaFile(second);
    Canvas a(kWidth, kHeight), b(kWidth, kHeight);
    PlayMetaFile(a.dc(), mf);
    PlayMetaFile(b.dc(), replayed);
    EXPECT_EQ(Difference(a, b), "");
    DeleteMetaFile(mf);
    DeleteMetaFile(replayed);
}

TEST_F(MetafileRoundTrip, PlaybackLeavesTheCallersObjectsAndStateInPlace) {
    SourceBitmap source;
    HDC recording = CreateMetaFileA(nullptr);
    DrawScene(recording, source);
    SaveDC(recording); // left open by the picture
    // The picture now ends with a foreign pen selected and one saved state too many, which
    // playback has to undo.
    SelectObject(recording, GetStockObject(NULL_PEN));
    HMETAFILE mf = CloseMetaFile(recording);
    Canvas canvas(kWidth, kHeight);
    HPEN pen = CreatePen(PS_SOLID, 1, RGB(1, 2, 3));
    HGDIOBJ oldPen = SelectObject(canvas.dc(), pen);
    int level = SaveDC(canvas.dc());
    EXPECT_TRUE(PlayMetaFile(canvas.dc(), mf));
    EXPECT_EQ(GetCurrentObject(canvas.dc(), OBJ_PEN), pen);
    // SaveDC returns the new depth. If level is 1 this gives 2; a state leaked by the picture
    // would make it 3.
    EXPECT_EQ(SaveDC(canvas.dc()), level + 1);
    SelectObject(canvas.dc(), oldPen);
    DeleteObject(pen);
    DeleteMetaFile(mf);
}

} // namespace
