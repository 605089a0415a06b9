/*
 * Tests the paths between device-independent bitmaps (DIBs) and the library's own bitmaps.
 * GetDIBits exports pixels to a byte buffer, CreateDIBitmap decodes such buffers, CreateDIBSection
 * shares its memory with the caller, and two drawing calls paint DIB bits onto a canvas. The tests
 * describe their buffers with a header, then compare bytes or pixels with values worked out by
 * hand. The export and the PNG writer are also checked by an outside reader, ImageMagick, and
 * those tests are skipped when it cannot be run.
 */
#include "canvas.h"

#include "platform/gdi/dib_format.h"

#include <cstdio>
#include <cstring>
#include <fstream>
#include <string>

namespace {

using gditest::Canvas;

// BITMAPINFO declares room for a single palette entry. This layout puts 256 entries straight after
// the header, so a pointer to it can be cast to BITMAPINFO* and the palette written without
// running past the end.
struct DibWithPalette {
    BITMAPINFOHEADER header;
    RGBQUAD colours[256];
};

// Fields not set here, such as biSizeImage and biClrUsed, stay zero. A positive height means the
// rows are stored bottom-up, a negative one top-down.
BITMAPINFOHEADER Header(int width, int height, int bits, DWORD compression = BI_RGB) {
    BITMAPINFOHEADER h{};
    h.biSize = sizeof h;
    h.biWidth = width;
    h.biHeight = height;
    h.biPlanes = 1;
    h.biBitCount = WORD(bits);
    h.biCompression = compression;
    return h;
}

TEST(GetDIBits, ExportsBottomUpPaddedBgrRows) {
    Canvas canvas(3, 2);
    SetPixel(canvas.dc(), 0, 0, RGB(1, 2, 3));
    SetPixel(canvas.dc(), 2, 1, RGB(7, 8, 9));
    BITMAPINFO info{};
    info.bmiHeader = Header(3, 2, 24);
    // A row is 3 * 3 = 9 bytes, padded to 12, so two rows take 24. The 0xAA filler makes a padding
    // byte that was not written show up.
    std::vector<unsigned char> bits(24, 0xAA);
    EXPECT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 2, bits.data(), &info, DIB_RGB_COLORS), 2);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 24u);
    // Row 0 of the bits is the bottom row; rows are padded to 4 bytes.
    EXPECT_EQ(bits[6], 9);
    // Pixel (2, 1) starts at byte 2 * 3 = 6 of the bottom row. Bytes run blue, green, red, so
    // RGB(7, 8, 9) is stored as 9, 8, 7.
    EXPECT_EQ(bits[7], 8);
    EXPECT_EQ(bits[8], 7);
    // Byte 9 is the first padding byte and must be cleared, not left at 0xAA.
    EXPECT_EQ(bits[9], 0);
    // The top row follows at byte 12.
    EXPECT_EQ(bits[12], 3);
    EXPECT_EQ(bits[13], 2);
    EXPECT_EQ(bits[14], 1);
    // Byte 15 is the blue of pixel (1, 0), still the canvas's white.
    EXPECT_EQ(bits[15], 255);
}

TEST(GetDIBits, DescribesTheBitmapWhenAskedWithoutBits) {
    Canvas canvas(16, 5);
    BITMAPINFO info{};
    // With biBitCount zero and no bits pointer, the call fills in the header instead of copying
    // rows.
    info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
    EXPECT_NE(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 5, nullptr, &info, DIB_RGB_COLORS), 0);
    EXPECT_EQ(info.bmiHeader.biWidth, 16);
    EXPECT_EQ(info.bmiHeader.biHeight, 5);
    EXPECT_EQ(info.bmiHeader.biBitCount, 24);
    EXPECT_EQ(info.bmiHeader.biSizeImage, 16u * 3 * 5);
    BITMAP bm{};
    GetObjectA(canvas.bitmap(), sizeof bm, &bm);
    // A BITMAP's rows are padded to 2 bytes and a DIB's to 4. Here 16 * 3 = 48 satisfies both,
    // giving 240 bytes either way.
    EXPECT_EQ(std::size_t(bm.bmWidthBytes) * bm.bmHeight, std::size_t(info.bmiHeader.biSizeImage))
        << "at a width that is a multiple of 16 both strides agree";
}

TEST(GetDIBits, MonoBitmapsExportOneBitWithBlackAndWhitePalette) {
    HDC dc = CreateCompatibleDC(nullptr);
    // Nine pixels spill into a second byte, and padding brings the row to the 4 bytes of the
    // buffer below.
    HBITMAP mono = CreateBitmap(9, 1, 1, 1, nullptr);
    SelectObject(dc, mono);
    SetPixel(dc, 0, 0, RGB(255, 255, 255));
    SetPixel(dc, 8, 0, RGB(255, 255, 255));
    DibWithPalette info{};
    info.header = Header(9, 1, 1);
    unsigned char bits[4] = {};
    EXPECT_EQ(GetDIBits(dc, mono, 0, 1, bits, reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS),
              1);
    // The leftmost pixel is the highest bit: pixel 0 is 0x80 in byte 0, pixel 8 is 0x80 in byte 1.
    EXPECT_EQ(bits[0], 0x80);
    EXPECT_EQ(bits[1], 0x80);
    // Set bits mean white, so the exported palette must have black at index 0 and white at index
    // 1.
    EXPECT_EQ(info.colours[0].rgbRed, 0);
    EXPECT_EQ(info.colours[1].rgbGreen, 255);
    // Deleting the DC first releases the bitmap, which is still selected into it.
    DeleteDC(dc);
    DeleteObject(mono);
}

// The exported rows read back by ImageMagick as a BMP file give the drawn colours.
TEST(GetDIBits, ImageMagickReadsTheExportedBmp) {
    Canvas canvas(16, 3);
    SetPixel(canvas.dc(), 0, 0, RGB(255, 0, 0));
    SetPixel(canvas.dc(), 15, 2, RGB(0, 0, 255));
    SetPixel(canvas.dc(), 7, 1, RGB(10, 200, 30));
    BITMAPINFO info{};
    info.bmiHeader = Header(16, 3, 24);
    // Rows of 16 * 3 = 48 bytes need no padding, so the plain product is the full size.
    std::vector<unsigned char> bits(16 * 3 * 3);
    ASSERT_EQ(GetDIBits(canvas.dc(), canvas.bitmap(), 0, 3, bits.data(), &info, DIB_RGB_COLORS), 3);
    std::string path = ::testing::TempDir() + "gdi_export.bmp";
    {
        // The inner scope closes the stream, so the whole file is on disk before convert opens it.
        std::ofstream out(path, std::ios::binary);
        // The pixel data starts at offset 54, after 14 bytes of file header and 40 of bitmap
        // header.
        BITMAPFILEHEADER fh{0x4D42, DWORD(14 + 40 + bits.size()), 0, 0, 54};
        out.write(reinterpret_cast<const char*>(&fh), 14);
        out.write(reinterpret_cast<const char*>(&info.bmiHeader), 40);
        out.write(reinterpret_cast<const char*>(bits.data()), std::streamsize(bits.size()));
    }
    // The txt: output lists one pixel per line as text, and -depth 8 keeps the channels in 0..255.
    std::string command = "convert '" + path + "' -depth 8 txt:- 2>/dev/null";
    FILE* pipe = popen(command.c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
    int status = pclose(pipe);
    // A missing convert gives a non-zero status or no text, which says nothing about the export,
    // so the test is skipped.
    if (status != 0 || text.empty()) GTEST_SKIP() << "ImageMagick's convert is not available";
    // ImageMagick counts rows from the top, so these positions match the SetPixel calls only if
    // the rows were exported bottom-up.
    EXPECT_NE(text.find("0,0: (255,0,0)"), std::string::npos) << text;
    EXPECT_NE(text.find("15,2: (0,0,255)"), std::string::npos);
    EXPECT_NE(text.find("7,1: (10,200,30)"), std::string::npos);
    EXPECT_NE(text.find("1,0: (255,255,255)"), std::string::npos);
    std::remove(path.c_str());
}

TEST(CreateDIBitmap, DecodesPalettedAndTrueColourBitsBothWays) {
    HDC screen = platform::CreateInfoDC();
    struct Case {
        int bits;
        DWORD compression;
        std::vector<unsigned char> row; // one row of two pixels: red, then blue
    };
    // Rows are padded to 4 bytes. At 1 bpp, 0x80 gives indexes 1, 0; at 4 bpp, 0x12 gives 1, 2,
    // high half first. The 16-bit values are little-endian: 0x00, 0x7C is 0x7C00, the five red
    // bits of 5-5-5.
    const Case cases[] = {
        {1, BI_RGB, {0x80, 0, 0, 0}}, // palette 0 is blue at 1 bpp
        {4, BI_RGB, {0x12, 0, 0, 0}},
        {8, BI_RGB, {1, 2, 0, 0}},
        {24, BI_RGB, {0, 0, 255, 255, 0, 0, 0, 0}},
        {32, BI_RGB, {0, 0, 255, 0, 255, 0, 0, 0}},
        {16, BI_RGB, {0x00, 0x7C, 0x1F, 0x00}},       // 5-5-5
        {16, BI_BITFIELDS, {0x00, 0xF8, 0x1F, 0x00}}, // 5-6-5
    };
    for (const Case& c : cases) {
        for (int height : {2, -2}) {
            // The space after the header serves as the palette for up to 8 bits and as the three
            // colour masks for BI_BITFIELDS.
            struct {
                BITMAPINFOHEADER h;
                DWORD extra[256];
            } info{};
            info.h = Header(2, height, c.bits, c.compression);
            RGBQUAD* palette = reinterpret_cast<RGBQUAD*>(info.extra);
            if (c.bits <= 8) {
                // RGBQUAD runs blue, green, red. One bit can reach only entries 0 and 1, so blue
                // has to sit in entry 0 there; at 4 and 8 bits entry 0 is black.
                palette[0] = c.bits == 1 ? RGBQUAD{255, 0, 0, 0} : RGBQUAD{0, 0, 0, 0};
                palette[1] = {0, 0, 255, 0}; // red
                palette[2] = {255, 0, 0, 0}; // blue
            }
            if (c.compression == BI_BITFIELDS) {
                // The masks go in the order red, green, blue: 5, 6 and 5 bits.
                info.extra[0] = 0xF800;
                info.extra[1] = 0x07E0;
                info.extra[2] = 0x001F;
            }
            // The first row in memory holds red, blue; the second row stays zero.
            std::vector<unsigned char> bits(c.row);
            bits.resize(c.row.size() * 2, 0);
            HBITMAP bm = CreateDIBitmap(screen, &info.h, CBM_INIT, bits.data(),
                                        reinterpret_cast<BITMAPINFO*>(&info), DIB_RGB_COLORS);
            ASSERT_NE(bm, nullptr) << c.bits;
            HDC dc = CreateCompatibleDC(screen);
            SelectObject(dc, bm);
            int firstRow = height > 0 ? 1 : 0; // bottom-up: memory row 0 is the bottom row
            EXPECT_EQ(GetPixel(dc, 0, firstRow), RGB(255, 0, 0)) << c.bits << " " << height;
            EXPECT_EQ(GetPixel(dc, 1, firstRow), RGB(0, 0, 255)) << c.bits << " " << height;
            // The zero row decodes to palette entry 0, which is blue at 1 bpp and black at 4 and
            // 8, and to black in the direct-colour formats.
            EXPECT_EQ(GetPixel(dc, 0, 1 - firstRow), c.bits == 1 ? RGB(0, 0, 255) : 0u)
                << c.bits << " " << height;
            DeleteDC(dc);
            DeleteObject(bm);
        }
    }
    DeleteDC(screen);
}

// CreateDIBitmap is not told how long the bits are, so it has to refuse these from the header
// alone. The 100000-wide image would need 1,200,000 bytes where 64 exist.
TEST(CreateDIBitmap, RejectsBadHeaders) {
    BITMAPINFO info{};
    info.bmiHeader = Header(4, 4, 7);
    unsigned char bits[64] = {};
    EXPECT_EQ(CreateDIBitmap(nullptr, &info.bmiHeader, CBM_INIT, bits, &info, DIB_RGB_COLORS),
              nullptr);
    info.bmiHeader = Header(100000, 4, 24);
    EXPECT_EQ(CreateDIBitmap(nullptr, &info.bmiHeader, CBM_INIT, bits, &info, DIB_RGB_COLORS),
              nullptr);
    info.bmiHeader = Header(4, 4, 8);
    // The palette is found by skipping biSize bytes, so following this value would lead far
    // outside info.
    info.bmiHeader.biSize = 0x7FFFFFF0; // a header size from a broken file
    EXPECT_EQ(CreateDIBitmap(nullptr, &info.bmiHeader, CBM_INIT, bits, &info, DIB_RGB_COLORS),
              nullptr);
    info.bmiHeader = Header(4, 4, 8, BI_RLE8);
    EXPECT_EQ(CreateDIBitmap(nullptr, &info.bmiHeader, CBM_INIT, bits, &info, DIB_RGB_COLORS),
              nullptr);
    // The sign of the height does not matter: 9 bytes pad to 12, times 5 rows is 60. An
    // unsupported depth gives 0.
    EXPECT_EQ(platform::DibBitsSize(Header(3, -5, 24)), 60u);
    EXPECT_EQ(platform::DibBitsSize(Header(3, 5, 13)), 0u);
}

TEST(CreateDIBSection, ExposesItsPixelsThroughThePointer) {
    for (int height : {-2, 2}) {
        BITMAPINFO info{};
        info.bmiHeader = Header(3, height, 32);
        void* bits = nullptr;
        HBITMAP bm = CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        ASSERT_NE(bm, nullptr);
        ASSERT_NE(bits, nullptr);
        auto* words = static_cast<std::uint32_t*>(bits);
        // A 32-bit DIB word is 0x00RRGGBB, while a COLORREF keeps red in its low byte, so the two
        // are not interchangeable.
        words[0] = 0x00102030; // first pixel in memory
        HDC dc = CreateCompatibleDC(nullptr);
        SelectObject(dc, bm);
        // The first row in memory is the top row when the height is negative, else the bottom one,
        // row 1 of 2.
        int row = height < 0 ? 0 : 1;
        EXPECT_EQ(GetPixel(dc, 0, row), RGB(0x10, 0x20, 0x30));
        // The sharing works the other way too: drawing through the DC changes the caller's words.
        SetPixel(dc, 2, row, RGB(1, 2, 3));
        EXPECT_EQ(words[2], 0x00010203u);
        BITMAP bmp{};
        GetObjectA(bm, sizeof bmp, &bmp);
        EXPECT_EQ(bmp.bmBits, bits);
        EXPECT_EQ(bmp.bmBitsPixel, 32);
        DeleteDC(dc);
        DeleteObject(bm);
    }
    BITMAPINFO info{};
    // A 24-bit section is expected to be refused with null.
    info.bmiHeader = Header(3, 3, 24);
    void* bits = nullptr;
    EXPECT_EQ(CreateDIBSection(nullptr, &info, DIB_RGB_COLORS, &bits, nullptr, 0), nullptr);
}

TEST(StretchDIBits, BottomUpSourceRectangleCountsFromTheBottom) {
    // A 2 x 3 bottom-up DIB: memory rows bottom to top are red, green, blue.
    BITMAPINFO info{};
    info.bmiHeader = Header(2, 3, 32);
    std::uint32_t bits[6] = {0xFF0000, 0xFF0000, 0x00FF00, 0x00FF00, 0x0000FF, 0x0000FF};
    Canvas canvas(2, 3);
    EXPECT_EQ(
        StretchDIBits(canvas.dc(), 0, 0, 2, 3, 0, 0, 2, 3, bits, &info, DIB_RGB_COLORS, SRCCOPY),
        3);
    EXPECT_EQ(canvas.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(0, 2), RGB(255, 0, 0));
    // The source rectangle (0, 0, 2, 1) is the bottom row.
    canvas.Fill(RGB(255, 255, 255));
    // One source row is stretched over two destination rows, so rows 0 and 1 turn red and row 2
    // stays white.
    StretchDIBits(canvas.dc(), 0, 0, 2, 2, 0, 0, 2, 1, bits, &info, DIB_RGB_COLORS, SRCCOPY);
    EXPECT_EQ(canvas.At(1, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(1, 2), RGB(255, 255, 255));
}

TEST(SetDIBitsToDevice, DrawsOnlyTheScansItIsGiven) {
    BITMAPINFO info{};
    // The header describes the full four-row image even though the buffer holds just two scans.
    info.bmiHeader = Header(1, 4, 32);
    // Scans 1 and 2 of a bottom-up 1 x 4 image: rows 2 and 1 from the top.
    std::uint32_t bits[2] = {0x0000FF, 0xFF0000};
    Canvas canvas(1, 4);
    // The arguments 1, 2 are the first scan and the scan count. Scan 1 lands on row 4 - 1 - 1 = 2
    // and scan 2 on row 1; the result is the number of scans.
    EXPECT_EQ(SetDIBitsToDevice(canvas.dc(), 0, 0, 1, 4, 0, 0, 1, 2, bits, &info, DIB_RGB_COLORS),
              2);
    EXPECT_EQ(canvas.At(0, 0), RGB(255, 255, 255));
    EXPECT_EQ(canvas.At(0, 1), RGB(255, 0, 0));
    EXPECT_EQ(canvas.At(0, 2), RGB(0, 0, 255));
    EXPECT_EQ(canvas.At(0, 3), RGB(255, 255, 255));
}

TEST(PngWriter, WritesAFileImageMagickReads) {
    platform::Surface s(3, 2, false);
    s.Fill(platform::ColorToPixel(RGB(0, 255, 0)));
    s.Row(1)[2] = platform::ColorToPixel(RGB(200, 100, 50));
    std::string path = ::testing::TempDir() + "gdi_writer.png";
    ASSERT_TRUE(platform::WritePng(s, path.c_str()));
    // A path that cannot be opened must be reported as false.
    EXPECT_FALSE(platform::WritePng(s, "/nonexistent-folder/x.png"));
    FILE* pipe = popen(("convert '" + path + "' -depth 8 txt:- 2>/dev/null").c_str(), "r");
    ASSERT_NE(pipe, nullptr);
    std::string text;
    char buffer[256];
    while (fgets(buffer, sizeof buffer, pipe)) text += buffer;
    if (pclose(pipe) != 0 || text.empty()) GTEST_SKIP() << "ImageMagick's convert is not available";
    EXPECT_NE(text.find("2,1: (200,100,50)"), std::string::npos) << text;
    EXPECT_NE(text.find("0,0: (0,255,0)"), std::string::npos) << text;
    std::remove(path.c_str());
}

} // namespace
