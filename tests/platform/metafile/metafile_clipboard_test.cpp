// The clipboard's PNG form of a picture: played from the metafile's desktop bytes at 96 dpi,
// its size bounded, and nothing for bytes that hold no picture.
#include "platform/gdi/metafile_clipboard.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>

namespace {

// The width and height of a PNG image, from its header.
std::pair<int, int> PngSize(const std::string& png) {
    auto be32 = [&](std::size_t at) {
        return int(std::uint8_t(png[at]) << 24 | std::uint8_t(png[at + 1]) << 16 |
                   std::uint8_t(png[at + 2]) << 8 | std::uint8_t(png[at + 3]));
    };
    if (png.size() < 24 || png.compare(0, 8, "\x89PNG\r\n\x1A\n") != 0) return {0, 0};
    return {be32(16), be32(20)};
}

// An enhanced metafile of the given frame (0.01 mm) holding one filled rectangle.
std::string EmfBytes(RECT frame) {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, &frame, nullptr);
    Rectangle(dc, 0, 0, 50, 50);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    std::string bytes(GetEnhMetaFileBits(emf, 0, nullptr), '\0');
    GetEnhMetaFileBits(emf, UINT(bytes.size()), reinterpret_cast<BYTE*>(bytes.data()));
    DeleteEnhMetaFile(emf);
    return bytes;
}

TEST(ClipboardPicture, IsTheFrameAt96DpiBoundedOnItsLongerSide) {
    std::string png;
    ASSERT_TRUE(platform::ClipboardPicturePng(CF_ENHMETAFILE, EmfBytes({0, 0, 5080, 2540}), &png));
    EXPECT_EQ(PngSize(png), std::make_pair(192, 96)) << "2 by 1 inches";
    // Two metres wide: as large as allowed, the aspect kept.
    ASSERT_TRUE(
        platform::ClipboardPicturePng(CF_ENHMETAFILE, EmfBytes({0, 0, 200000, 5000}), &png));
    EXPECT_EQ(PngSize(png), std::make_pair(platform::kMaxPicturePixels, 102));
}

TEST(ClipboardPicture, BytesWithoutAPictureGiveNone) {
    std::string good = EmfBytes({0, 0, 2540, 2540});
    std::string png = "untouched";
    for (UINT format : {UINT(CF_ENHMETAFILE), UINT(CF_METAFILEPICT)}) {
        SCOPED_TRACE(format);
        EXPECT_FALSE(platform::ClipboardPicturePng(format, "", &png));
        EXPECT_FALSE(platform::ClipboardPicturePng(format, std::string(300, 'x'), &png));
    }
    EXPECT_FALSE(platform::ClipboardPicturePng(CF_ENHMETAFILE, good.substr(0, 60), &png));
    EXPECT_FALSE(platform::ClipboardPicturePng(CF_TEXT, good, &png));
}

} // namespace
