// Renders every compiled bitmap, cursor and icon picture into one PNG for a person to look at:
// <test binary folder>/resources_contact_sheet.png. Rows: the main tool bar, the Drawing and
// Special windows, the Modify window, the Setup window, the standard buttons and the movie
// player, the cursors (on a checkered ground, the hotspot marked red), the icon's sizes.
#include "resources/program_resources.h"

#include "platform/gdi/png_writer.h"
#include "platform/gdi/surface.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

namespace {

// Turns the program's picture resources into plain pixel arrays, lays them out in rows and writes
// them enlarged as a single PNG. Each From function converts one kind of resource to a Picture,
// row by row from the top, and the test never looks at the resource again after that. The test
// walks the rows twice: first to find the sheet's size, then to copy the pixels, so both walks
// must advance by the same amounts.
struct Picture {
    int width = 0;
    int height = 0;
    std::vector<std::uint32_t> pixels; // 0x00RRGGBB
};

constexpr int kScale = 3;
constexpr int kGap = 8;

// Squares of 4 source pixels: (0, 0) gives the blue tone and (4, 0) the grey one. Being computed
// before scaling, each square is 12 pixels wide on the sheet.
std::uint32_t Ground(int x, int y) {
    return ((x / 4 + y / 4) % 2) ? 0xE8E8E8 : 0xB8D0F0;
}

Picture FromBitmap(unsigned id) {
    const platform::BitmapResource* bitmap = platform::FindBitmapResource(id);
    // The empty Picture has width 0, which the test takes as a missing bitmap.
    if (!bitmap) return {};
    return {bitmap->width, bitmap->height, {bitmap->pixels.begin(), bitmap->pixels.end()}};
}

// One bit per pixel, the leftmost in the top bit of its byte. For x = 10 this reads byte 1 of the
// row with the mask 0x80 >> 2 = 0x20.
bool Bit(std::span<const std::uint8_t> mask, int width, int x, int y) {
    return mask[static_cast<std::size_t>(y * platform::MaskStride(width) + x / 8)] &
           (0x80 >> (x % 8));
}

Picture FromCursor(const platform::CursorResource& cursor) {
    Picture picture{cursor.width, cursor.height, {}};
    for (int y = 0; y < cursor.height; ++y) {
        for (int x = 0; x < cursor.width; ++x) {
            const std::uint32_t ground = Ground(x, y);
            const bool andBit = Bit(cursor.andMask, cursor.width, x, y);
            const bool xorBit = Bit(cursor.xorMask, cursor.width, x, y);
            // The AND bit keeps the ground and the XOR bit inverts what is left: 0/0 gives black,
            // 0/1 white, 1/0 the bare ground and 1/1 the inverted ground.
            std::uint32_t pixel = (andBit ? ground : 0) ^ (xorBit ? 0xFFFFFF : 0);
            if (x == cursor.hotspotX && y == cursor.hotspotY) pixel = 0xFF0000;
            picture.pixels.push_back(pixel);
        }
    }
    return picture;
}

// A set mask bit means transparent, so the ground shows there; elsewhere the image's own colour is
// taken.
Picture FromIconImage(const platform::IconImageResource& image) {
    Picture picture{image.width, image.height, {}};
    for (int y = 0; y < image.height; ++y)
        for (int x = 0; x < image.width; ++x)
            picture.pixels.push_back(
                Bit(image.mask, image.width, x, y)
                    ? Ground(x, y)
                    : image.pixels[static_cast<std::size_t>(y * image.width + x)]);
    return picture;
}

TEST(ContactSheet, RendersEveryPictureIntoOnePng) {
    tessalyne::RegisterProgramResources();
    const std::vector<std::vector<unsigned>> faceRows = {
        {3,  4,  5,  9,  20, 21,  22,  25,  26,  28,  29, 40,
         42, 43, 46, 60, 61, 131, 132, 133, 134, 137, 139},
        {90, 91, 92, 94, 95, 96, 97, 98, 99, 100, 101, 102, 30, 31, 32, 33},
        {62, 68, 69, 70, 71, 72, 73, 74, 75, 76, 77, 78, 79, 80, 81, 82, 83, 84},
        {113, 114, 115, 117, 118, 119, 120, 121, 122, 123, 124, 125, 126, 127, 128},
        {11101, 11102, 11103, 4002, 4003, 4004, 4005, 4006, 4007},
    };
    std::vector<std::vector<Picture>> rows;
    std::size_t drawn = 0;
    for (const std::vector<unsigned>& ids : faceRows) {
        rows.emplace_back();
        for (unsigned id : ids) {
            rows.back().push_back(FromBitmap(id));
            // Stops at the first missing id and names it, before an empty picture can reach the
            // layout.
            ASSERT_GT(rows.back().back().width, 0) << "bitmap " << id;
        }
        drawn += ids.size();
    }
    rows.emplace_back();
    for (const platform::CursorResource& cursor : platform::GetResourceModule()->cursors)
        rows.back().push_back(FromCursor(cursor));
    drawn += rows.back().size();
    rows.emplace_back();
    for (const platform::IconImageResource& image : platform::FindIconResource(1)->images)
        rows.back().push_back(FromIconImage(image));

    // Both sizes include the outer margin: two pictures 16 pixels wide need 8 + (48 + 8) + (48 +
    // 8) = 120. The widest row sets the sheet's width.
    int width = 0, height = kGap;
    for (const std::vector<Picture>& row : rows) {
        int rowWidth = kGap, rowHeight = 0;
        for (const Picture& picture : row) {
            rowWidth += picture.width * kScale + kGap;
            rowHeight = std::max(rowHeight, picture.height * kScale);
        }
        width = std::max(width, rowWidth);
        height += rowHeight + kGap;
    }
    platform::Surface sheet(width, height, false);
    sheet.Fill(platform::kPixelWhite);
    int top = kGap;
    for (const std::vector<Picture>& row : rows) {
        int left = kGap, rowHeight = 0;
        for (const Picture& picture : row) {
            // Each source pixel becomes a 3 x 3 block through integer division; columns 6 to 8 of
            // a picture all read source column 2.
            for (int y = 0; y < picture.height * kScale; ++y)
                for (int x = 0; x < picture.width * kScale; ++x)
                    sheet.Row(top + y)[left + x] = picture.pixels[static_cast<std::size_t>(
                        (y / kScale) * picture.width + x / kScale)];
            left += picture.width * kScale + kGap;
            rowHeight = std::max(rowHeight, picture.height * kScale);
        }
        top += rowHeight + kGap;
    }
    // The five id lists hold 23 + 16 + 18 + 15 = 72 and 9 ids, so the cursors and icon images
    // together must come to 20. Adding a picture of any kind means changing this sum.
    EXPECT_EQ(drawn, 72u + 9u + 20u);
    const std::string path =
        std::string(TESSALYNE_TEST_OUTPUT_DIR) + "/resources_contact_sheet.png";
    ASSERT_TRUE(platform::WritePng(sheet, path.c_str()));
    EXPECT_GT(std::filesystem::file_size(path), 1000u);
}

} // namespace
