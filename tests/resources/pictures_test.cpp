// The compiled bitmaps, cursors and icon against their picture files and against what the
// program's bars, buttons and pointer need of them.
#include "resources/program_resources.h"
#include "tools/rescomp/resource_compiler.h"

#include <gtest/gtest.h>

namespace {

using rescomp::ImageKind;
using rescomp::PixelArt;
using rescomp::PixelKind;

// Each test sees the pictures from two sides: the resources registered with the platform, and
// sources_, compiled afresh from the resource script. A fatal failure in SetUp makes gtest skip
// the test body, so no test runs on a half-filled sources_.
class ProgramPictures : public testing::Test {
protected:
    void SetUp() override {
        tessalyne::RegisterProgramResources();
        std::string error;
        ASSERT_TRUE(rescomp::CompileResources(
            std::string(TESSALYNE_SOURCE_DIR) + "/resources/tessalyne.rc", sources_, error))
            << error;
    }
    rescomp::CompiledResources sources_;
};

// The mask holds one bit per pixel, the leftmost pixel in the highest bit, with rows MaskStride
// bytes apart. With a stride of 4 bytes, pixel (10, 1) is in byte 4 + 1 = 5 under the bit 0x80 >>
// 2 = 0x20. Nothing is range checked here, so callers must keep x and y inside the picture.
bool MaskBit(std::span<const std::uint8_t> mask, int width, int x, int y) {
    return mask[static_cast<std::size_t>(y * platform::MaskStride(width) + x / 8)] &
           (0x80 >> (x % 8));
}

// Only Colour pixels are compared; for cursors and icons the caller judges the other kinds by the
// masks. The sizes are checked first because the loops index both sides by them. A failing ASSERT
// leaves only this helper, and the calling test goes on.
void ExpectSamePixels(const PixelArt& art, int width, int height,
                      std::span<const std::uint32_t> pixels, const std::string& what) {
    ASSERT_EQ(width, art.width) << what;
    ASSERT_EQ(height, art.height) << what;
    ASSERT_EQ(pixels.size(), static_cast<std::size_t>(width * height)) << what;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            if (art.KindAt(x, y) == PixelKind::Colour) {
                ASSERT_EQ(pixels[static_cast<std::size_t>(y * width + x)], art.ColourAt(x, y))
                    << what << " at " << x << ", " << y;
            }
}

TEST_F(ProgramPictures, CompiledPicturesMatchTheirFiles) {
    for (const rescomp::CompiledImage& image : sources_.images) {
        const std::string what = "picture " + std::to_string(image.id);
        if (image.kind == ImageKind::Bitmap) {
            const platform::BitmapResource* bitmap = platform::FindBitmapResource(image.id);
            ASSERT_NE(bitmap, nullptr) << what;
            ExpectSamePixels(image.pictures[0], bitmap->width, bitmap->height, bitmap->pixels,
                             what);
        } else if (image.kind == ImageKind::Cursor) {
            const platform::CursorResource* cursor = platform::FindCursorResource(image.id);
            ASSERT_NE(cursor, nullptr) << what;
            const PixelArt& art = image.pictures[0];
            EXPECT_EQ(cursor->hotspotX, art.hotspotX);
            EXPECT_EQ(cursor->hotspotY, art.hotspotY);
            for (int y = 0; y < 32; ++y) {
                for (int x = 0; x < 32; ++x) {
                    const bool andBit = MaskBit(cursor->andMask, 32, x, y);
                    const bool xorBit = MaskBit(cursor->xorMask, 32, x, y);
                    // The AND and XOR bits give four outcomes: 1 and 0 keep the screen, 1 and 1
                    // invert it, 0 and 0 draw black, 0 and 1 draw white. A Colour pixel other than
                    // 0xFFFFFF must therefore have its XOR bit clear.
                    switch (art.KindAt(x, y)) {
                    case PixelKind::Transparent:
                        EXPECT_TRUE(andBit && !xorBit);
                        break;
                    case PixelKind::Invert:
                        EXPECT_TRUE(andBit && xorBit);
                        break;
                    case PixelKind::Colour:
                        EXPECT_FALSE(andBit);
                        EXPECT_EQ(xorBit, art.ColourAt(x, y) == 0xFFFFFF);
                        break;
                    }
                }
            }
        } else {
            const platform::IconResource* icon = platform::FindIconResource(image.id);
            ASSERT_NE(icon, nullptr) << what;
            // An icon may hold several pictures, matched to the files by position, so the counts
            // must agree before images[i] is read.
            ASSERT_EQ(icon->images.size(), image.pictures.size());
            for (std::size_t i = 0; i < image.pictures.size(); ++i) {
                const PixelArt& art = image.pictures[i];
                const platform::IconImageResource& picture = icon->images[i];
                ExpectSamePixels(art, picture.width, picture.height, picture.pixels, what);
                for (int y = 0; y < art.height; ++y)
                    for (int x = 0; x < art.width; ++x)
                        EXPECT_EQ(MaskBit(picture.mask, art.width, x, y),
                                  art.KindAt(x, y) == PixelKind::Transparent);
            }
        }
    }
}

// A face is copied at (0, 0) when up and at (2, 2) when pressed, inside a frame and a bevel, so
// only pixels 2 to size - 5 show in both states; outside them a face is plain background.
// The first pixel outside the visible area that is not background, as "x, y"; empty if none.
std::string FirstPixelOutside(const platform::BitmapResource& bitmap, std::uint32_t background) {
    // For a 24 by 24 face the visible area is rows and columns 2 to 19; for a 64 by 24 face it is
    // columns 2 to 59 and rows 2 to 19. The scan goes row by row and ends at the first offender.
    for (int y = 0; y < bitmap.height; ++y) {
        for (int x = 0; x < bitmap.width; ++x) {
            const bool visible =
                x >= 2 && x <= bitmap.width - 5 && y >= 2 && y <= bitmap.height - 5;
            if (!visible &&
                bitmap.pixels[static_cast<std::size_t>(y * bitmap.width + x)] != background)
                return std::to_string(x) + ", " + std::to_string(y);
        }
    }
    return "";
}

TEST_F(ProgramPictures, FacesKeepTheirPictureInsideTheVisibleArea) {
    for (const platform::BitmapResource& bitmap : platform::GetResourceModule()->bitmaps) {
        EXPECT_EQ(bitmap.pixels[0], 0xC0C0C0u) << "bitmap " << bitmap.id;
        EXPECT_EQ(FirstPixelOutside(bitmap, 0xC0C0C0), "") << "bitmap " << bitmap.id;
    }
}

TEST_F(ProgramPictures, EveryCursorHotspotLiesOnADrawnPixel) {
    for (const platform::CursorResource& cursor : platform::GetResourceModule()->cursors) {
        // MaskBit does no range check, so the hotspot must be proved inside the cursor before its
        // bit is read.
        ASSERT_GE(cursor.hotspotX, 0);
        ASSERT_LT(cursor.hotspotX, cursor.width);
        ASSERT_GE(cursor.hotspotY, 0);
        ASSERT_LT(cursor.hotspotY, cursor.height);
        // A set AND bit means transparent or inverting, so the hotspot has to lie on a black or
        // white pixel.
        EXPECT_FALSE(MaskBit(cursor.andMask, cursor.width, cursor.hotspotX, cursor.hotspotY))
            << "cursor " << cursor.id << " marks a transparent pixel";
    }
}

TEST_F(ProgramPictures, TheIconHasItsThreeSizes) {
    const platform::IconResource* icon = platform::FindIconResource(1);
    ASSERT_NE(icon, nullptr);
    for (int size : {16, 32, 48}) EXPECT_NE(platform::FindIconImage(*icon, size, size), nullptr);
}

} // namespace
