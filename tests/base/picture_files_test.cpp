// BMP and placeable WMF files: ImageMagick's BMPs of every depth load and draw, broken and
// truncated files are refused without reading past their end, our own BMP and WMF output opens
// in ImageMagick and libwmf, and a failed save keeps the old file.
#include "base/picture_clipboard.h"
#include "base/picture_drawing.h"
#include "base/picture_files.h"
#include "platform/testing/failure_injection.h"
#include "platform/testing/headless_session.h"
#include "platform/win32.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <sys/resource.h>

#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace {

using testing_support::TempFolder;

// Ends in a slash because the fixture names are appended to it directly.
const std::string kFixtures = TESSALYNE_FIXTURES_DIR "/pictures/";

// Gives the DOS form of a Linux path: "/tmp/a.bmp" becomes "C:\tmp\a.bmp". This holds only while
// drive C: stands for the Linux root, and the path must be absolute.
std::string Dos(const std::string& linuxPath) {
    std::string out = "C:" + linuxPath;
    for (char& c : out)
        if (c == '/') c = '\\';
    return out;
}

// Opens in binary mode so that the bytes arrive unchanged. A file that cannot be opened gives an
// empty string, not an error.
std::string ReadBytes(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Asks the shell: "command -v" exits with 0 when it finds the tool. The name goes into the command
// unquoted, so pass plain words only.
bool Installed(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

// A white 32-bit memory surface.
class Surface {
public:
    Surface(int width, int height) : width_(width), height_(height) {
        dc_ = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = width;
        // The negative height makes the rows run from the top down, so y = 0 is the first row in
        // memory.
        info.bmiHeader.biHeight = -height;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(dc_, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        old_ = SelectObject(dc_, bitmap_);
        PatBlt(dc_, 0, 0, width, height, WHITENESS);
    }
    ~Surface() {
        // GDI does not delete a bitmap that is still selected into a device context, so the old
        // one goes back in first.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC Dc() const { return dc_; }
    // The mask drops the top byte so that the value compares equal to an RGB() colour. It also
    // turns CLR_INVALID, which GetPixel returns outside the surface, into white.
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y) & 0xFFFFFF; }
    // The box of the pixels that are not white.
    RECT Ink() const {
        // Starts inside out, so the first inked pixel sets all four sides. Right and bottom are
        // the last inked pixels, not one past them as in most RECTs. On a blank surface the result
        // stays {width, height, -1, -1}.
        RECT r{width_, height_, -1, -1};
        for (int y = 0; y < height_; ++y)
            for (int x = 0; x < width_; ++x)
                if (At(x, y) != 0xFFFFFF) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x);
                    r.bottom = std::max<LONG>(r.bottom, y);
                }
        return r;
    }

private:
    int width_, height_;
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// The palette behind Sixteen. Its order is part of the expected picture: moving an entry changes
// the colours that the fixture files are compared with.
const COLORREF kTable[16] = {
    RGB(0, 0, 0),     RGB(255, 255, 255), RGB(255, 0, 0),     RGB(0, 255, 0),
    RGB(0, 0, 255),   RGB(255, 255, 0),   RGB(0, 255, 255),   RGB(255, 0, 255),
    RGB(128, 0, 0),   RGB(0, 128, 0),     RGB(0, 0, 128),     RGB(128, 128, 0),
    RGB(0, 128, 128), RGB(128, 0, 128),   RGB(192, 192, 192), RGB(128, 128, 128)};

// A checkerboard that starts with black at (0, 0).
COLORREF Mono(int x, int y) {
    return (x + y) % 2 ? RGB(255, 255, 255) : RGB(0, 0, 0);
}
// The step of 2 per row shifts the pattern, so flipped or displaced rows show up. Pixel (3, 2)
// takes entry 3 + 4 = 7, RGB(255, 0, 255).
COLORREF Sixteen(int x, int y) {
    return kTable[(x + 2 * y) % 16];
}
// Not a true grey: blue runs against red and green. As v and 255 - v are never equal, swapping red
// and blue changes every pixel. Pixel (12, 8) gives 284 % 256 = 28, so RGB(28, 28, 227).
COLORREF Grey(int x, int y) {
    const int v = (19 * x + 7 * y) % 256;
    return RGB(v, v, 255 - v);
}

// One image file, the function that gives the expected colour of each of its pixels, and the
// colour count the loader must report.
struct Fixture {
    const char* file;
    COLORREF (*colour)(int, int);
    int colours;
};

class BmpFixtures : public ::testing::TestWithParam<Fixture> {
protected:
    void SetUp() override { platform::testing::UseHeadless(); }
};

TEST_P(BmpFixtures, LoadAndDrawEveryPixel) {
    // The same 13 x 9 size as the fixtures. An odd width makes row padding matter: at 24 bits a
    // row has 39 bytes of pixels and takes 40 in the file.
    Surface surface(13, 9);
    HBITMAP bitmap = nullptr;
    std::int32_t w = 0, h = 0, colours = 0;
    const std::string path = Dos(kFixtures + GetParam().file);
    ASSERT_EQ(LoadBmpFile(nullptr, path.c_str(), surface.Dc(), nullptr, &bitmap, &w, &h, &colours),
              0);
    EXPECT_EQ(w, 13);
    EXPECT_EQ(h, 9);
    EXPECT_EQ(colours, GetParam().colours);
    // The rectangle's corners are both inside it, so 0..12 by 0..8 is 13 x 9 pixels. The picture
    // is drawn at its own size, and each pixel can be compared exactly.
    ASSERT_EQ(DrawBitmapInRect(nullptr, bitmap, w, h, surface.Dc(), nullptr, 0, 0, 12, 8, 0, 0, 0),
              0);
    for (int y = 0; y < 9; ++y)
        for (int x = 0; x < 13; ++x)
            ASSERT_EQ(surface.At(x, y), GetParam().colour(x, y)) << x << "," << y;
    DeleteObject(bitmap);
}

// The expected count is two to the power of the depth up to 24 bits. The 32-bit file also reports
// 1 << 24, as its fourth byte adds no colours.
INSTANTIATE_TEST_SUITE_P(ImageMagick, BmpFixtures,
                         ::testing::Values(Fixture{"bmp1.bmp", Mono, 2},
                                           Fixture{"bmp4.bmp", Sixteen, 16},
                                           Fixture{"bmp8.bmp", Grey, 256},
                                           Fixture{"bmp24.bmp", Sixteen, 1 << 24},
                                           Fixture{"bmp24v5.bmp", Sixteen, 1 << 24},
                                           Fixture{"bmp32.bmp", Sixteen, 1 << 24}));

// Writes the value lowest byte first, as BMP fields are stored, whatever the byte order of the
// machine. The four bytes must already exist, because the string is not grown.
void Put32(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 4; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}
void Put16(std::string& bytes, std::size_t at, std::uint32_t v) {
    for (int i = 0; i < 2; ++i) bytes[at + i] = static_cast<char>(v >> (8 * i));
}

struct Broken {
    const char* name;
    std::string bytes;
};

// Builds one file per fault. Most are a copy of a good file with a single header field changed, so
// a refusal can be traced to that field. GoogleTest calls this while it registers the tests,
// before any SetUp has run, so it must not rely on the headless session.
std::vector<Broken> BrokenFiles() {
    const std::string good = ReadBytes(kFixtures + "bmp24.bmp");
    const std::string eight = ReadBytes(kFixtures + "bmp8.bmp");
    std::vector<Broken> out;
    out.push_back({"Empty", ""});
    out.push_back({"NotBm", "BA" + good.substr(2)});
    // 54 bytes are the 14-byte file header and a 40-byte info header, so no pixel data follows.
    out.push_back({"HeaderOnly", good.substr(0, 54)});
    out.push_back({"BitsCutShort", good.substr(0, good.size() - 10)});
    // With a 40-byte header, a table of 256 colours would end at 54 + 1024 = 1078, so a cut at 600
    // falls inside it.
    out.push_back({"PaletteCutShort", eight.substr(0, 600)});
    std::string b = good;
    Put32(b, 10, static_cast<std::uint32_t>(good.size() + 100));
    out.push_back({"BitsOffsetPastTheEnd", b});
    b = good;
    // Added to a size of 16 or more, this offset wraps round in 32 bits: 0xFFFFFFF0 + 16 is 0. A
    // bounds check that adds before it compares would let it through.
    Put32(b, 10, 0xFFFFFFF0u);
    out.push_back({"BitsOffsetOverflows", b});
    b = good;
    // 12 is the size of the old BITMAPCOREHEADER, whose width and height are 16-bit fields.
    Put32(b, 14, 12);
    out.push_back({"CoreHeader", b});
    b = good;
    // More than the 124 bytes of a BITMAPV5HEADER.
    Put32(b, 14, 200);
    out.push_back({"HeaderTooLarge", b});
    b = good;
    Put32(b, 14, 0x7FFFFFFF);
    out.push_back({"HeaderSizePastTheEnd", b});
    b = good;
    Put32(b, 18, 0);
    out.push_back({"ZeroWidth", b});
    b = good;
    // At 24 bits one row would need 300000 bytes, far more than the file holds.
    Put32(b, 18, 100000);
    out.push_back({"HugeWidth", b});
    b = good;
    // As a signed number this is the smallest 32-bit integer. Negating it to get the row count of
    // a top-down image does not fit in 32 bits.
    Put32(b, 22, 0x80000000u);
    out.push_back({"HugeNegativeHeight", b});
    b = good;
    Put16(b, 26, 2);
    out.push_back({"TwoPlanes", b});
    b = good;
    Put16(b, 28, 7);
    out.push_back({"UnknownDepth", b});
    b = good;
    // Colour masks belong to 16-bit and 32-bit images, so the field contradicts the depth of 24.
    Put32(b, 30, BI_BITFIELDS);
    out.push_back({"BitFieldsAt24Bits", b});
    out.push_back({"RunLengthEncoded", ReadBytes(kFixtures + "rle8.bmp")});
    return out;
}

class BrokenBmp : public ::testing::TestWithParam<Broken> {
protected:
    void SetUp() override { platform::testing::UseHeadless(); }
};

TEST_P(BrokenBmp, IsRefused) {
    TempFolder folder;
    folder.write("broken.bmp", GetParam().bytes);
    Surface surface(8, 8);
    // The results start as non-null and non-zero, so the checks below prove that the loader
    // cleared them and did not just leave them alone.
    HBITMAP bitmap = reinterpret_cast<HBITMAP>(1);
    std::int32_t w = 9, h = 9, colours = 9;
    EXPECT_EQ(LoadBmpFile(nullptr, folder.dos("broken.bmp").c_str(), surface.Dc(), nullptr, &bitmap,
                          &w, &h, &colours),
              PictureBadFormat);
    EXPECT_EQ(bitmap, nullptr);
    EXPECT_EQ(w, 0);
}

// GoogleTest puts this name into the test's own name, so each entry needs a unique one made of
// letters and digits.
INSTANTIATE_TEST_SUITE_P(Files, BrokenBmp, ::testing::ValuesIn(BrokenFiles()),
                         [](const ::testing::TestParamInfo<Broken>& info) {
                             return std::string(info.param.name);
                         });

TEST(PictureFiles, MissingFileCannotBeOpened) {
    platform::testing::UseHeadless();
    HBITMAP bitmap = nullptr;
    EXPECT_EQ(LoadBmpFile(nullptr, "C:\\no\\such\\file.bmp", nullptr, nullptr, &bitmap, nullptr,
                          nullptr, nullptr),
              PictureCannotOpen);
    HMETAFILE metafile = nullptr;
    EXPECT_EQ(
        LoadPlaceableWmf("C:\\no\\such\\file.wmf", &metafile, nullptr, nullptr, nullptr, nullptr),
        PictureCannotOpen);
}

// The pixels must be found through the offset in the file header. A loader that assumed a full
// table of 256 colours would look for them at 54 + 1024 = 1078, past the end of this 134-byte
// file.
TEST(PictureFiles, ShortPaletteStillTakesTheBitsFromTheirOffset) {
    platform::testing::UseHeadless();
    // 8 x 8 pixels at 8 bits with a palette of 4 entries (biClrUsed 4): bits at 54 + 16.
    std::string bytes(54 + 16 + 64, '\0');
    bytes[0] = 'B';
    bytes[1] = 'M';
    Put32(bytes, 2, static_cast<std::uint32_t>(bytes.size()));
    Put32(bytes, 10, 70);
    Put32(bytes, 14, 40);
    Put32(bytes, 18, 8);
    Put32(bytes, 22, 8);
    Put16(bytes, 26, 1);
    Put16(bytes, 28, 8);
    Put32(bytes, 46, 4);
    const COLORREF colours[4] = {RGB(10, 20, 30), RGB(200, 0, 0), RGB(0, 200, 0), RGB(0, 0, 200)};
    for (int i = 0; i < 4; ++i) {
        // Palette entries are stored as blue, green, red and a spare byte, the reverse of the
        // order in RGB().
        bytes[54 + 4 * i] = static_cast<char>(GetBValue(colours[i]));
        bytes[55 + 4 * i] = static_cast<char>(GetGValue(colours[i]));
        bytes[56 + 4 * i] = static_cast<char>(GetRValue(colours[i]));
    }
    // The width of 8 is a multiple of 4, so every row holds 0, 1, 2, 3, 0, 1, 2, 3. The check of
    // row 3 therefore does not depend on whether rows run up or down.
    for (int i = 0; i < 64; ++i) bytes[70 + i] = static_cast<char>(i % 4);
    TempFolder folder;
    folder.write("short.bmp", bytes);
    Surface surface(8, 8);
    HBITMAP bitmap = nullptr;
    std::int32_t w = 0, h = 0;
    // The last argument is null: a caller that does not want the colour count may leave it out.
    ASSERT_EQ(LoadBmpFile(nullptr, folder.dos("short.bmp").c_str(), surface.Dc(), nullptr, &bitmap,
                          &w, &h, nullptr),
              0);
    ASSERT_EQ(DrawBitmapInRect(nullptr, bitmap, 8, 8, surface.Dc(), nullptr, 0, 0, 7, 7, 0, 0, 0),
              0);
    for (int x = 0; x < 8; ++x) EXPECT_EQ(surface.At(x, 3), colours[x % 4]) << x;
    DeleteObject(bitmap);
}

// A DIB in two movable blocks, as the bitmap export passes it.
struct Dib {
    HGLOBAL header = nullptr;
    HGLOBAL bits = nullptr;
    // Owns both blocks, so the save functions must leave them to the caller. A handle that was
    // never filled in is skipped.
    ~Dib() {
        if (header) GlobalFree(header);
        if (bits) GlobalFree(bits);
    }
};

// Fills an empty Dib with an uncompressed image stored from the bottom row up. The caller's Dib
// must not hold blocks yet, as its handles are overwritten.
void MakeDib(Dib& dib, int width, int height, int bitCount) {
    // The table takes four bytes per colour: 4 << 8 = 1024 for 8 bits. Deeper images have none.
    const int palette = bitCount <= 8 ? 4 << bitCount : 0;
    // Rounds a row up to a multiple of 4 bytes. Ten pixels take (80 + 31) / 32 * 4 = 12 bytes at 8
    // bits and (240 + 31) / 32 * 4 = 32 at 24 bits.
    const int stride = (width * bitCount + 31) / 32 * 4;
    dib.header = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, 40 + palette);
    dib.bits = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, stride * height);
    auto* bih = static_cast<BITMAPINFOHEADER*>(GlobalLock(dib.header));
    bih->biSize = 40;
    bih->biWidth = width;
    bih->biHeight = height;
    bih->biPlanes = 1;
    bih->biBitCount = static_cast<WORD>(bitCount);
    auto* table = reinterpret_cast<RGBQUAD*>(bih + 1);
    for (int i = 0; i < palette / 4; ++i) table[i] = RGBQUAD{static_cast<BYTE>(i), 0, 0, 0};
    GlobalUnlock(dib.header);
    auto* bits = static_cast<BYTE*>(GlobalLock(dib.bits));
    for (int i = 0; i < stride * height; ++i) bits[i] = static_cast<BYTE>(i * 7);
    GlobalUnlock(dib.bits);
}

TEST(PictureFiles, SavedBmpLayout) {
    platform::testing::UseHeadless();
    TempFolder folder;
    // This bitmap has a depth of 1, unlike both DIBs. The sizes checked below follow the DIB, so
    // the depth of the file must come from the header block.
    HBITMAP bitmap = CreateBitmap(10, 4, 1, 1, nullptr);
    Dib eight, true_colour;
    MakeDib(eight, 10, 4, 8);
    MakeDib(true_colour, 10, 4, 24);
    ASSERT_EQ(SaveBmpFile(folder.dos("eight.bmp").c_str(), bitmap, eight.header, eight.bits), 0);
    ASSERT_EQ(
        SaveBmpFile(folder.dos("true.bmp").c_str(), bitmap, true_colour.header, true_colour.bits),
        0);
    const std::string a = folder.read("eight.bmp"), b = folder.read("true.bmp");
    // Goes through unsigned char because a plain char may be signed, and a byte of 0x80 or more
    // would then spread ones into the higher bits.
    auto u32 = [](const std::string& s, int at) {
        return static_cast<std::uint32_t>(static_cast<unsigned char>(s[at])) |
               static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 1])) << 8 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 2])) << 16 |
               static_cast<std::uint32_t>(static_cast<unsigned char>(s[at + 3])) << 24;
    };
    // Headers, table and four rows of 12 bytes: 54 + 1024 + 48 = 1126. The pixels start right
    // after the table, at 1078.
    EXPECT_EQ(a.size(), 54u + 1024u + 12u * 4u);
    EXPECT_EQ(u32(a, 10), 1078u);
    EXPECT_EQ(u32(a, 2), a.size());
    EXPECT_EQ(b.size(), 54u + 32u * 4u);
    EXPECT_EQ(u32(b, 10), 54u);
    EXPECT_EQ(a.substr(0, 2), "BM");
    DeleteObject(bitmap);
}

TEST(PictureFiles, SaveRefusesBadArgumentsAndKeepsTheOldFile) {
    platform::testing::UseHeadless();
    TempFolder folder;
    HBITMAP bitmap = CreateBitmap(10, 4, 1, 1, nullptr);
    Dib dib;
    MakeDib(dib, 10, 4, 24);
    // The bitmap and both blocks are valid here, so the refusal can only come from the file name.
    EXPECT_EQ(SaveBmpFile("a.bm", bitmap, dib.header, dib.bits), PictureBadArguments);
    EXPECT_EQ(SaveBmpFile(folder.dos("x.bmp").c_str(), nullptr, dib.header, dib.bits),
              PictureBadArguments);
    // A bits block smaller than the header says is refused, not over-read.
    Dib small;
    // Two rows of 32 bytes make 64, while the header it is paired with promises four rows, 128
    // bytes.
    MakeDib(small, 10, 2, 24);
    folder.write("keep.bmp", "precious");
    EXPECT_EQ(SaveBmpFile(folder.dos("keep.bmp").c_str(), bitmap, dib.header, small.bits),
              PictureBadArguments);
    EXPECT_EQ(folder.read("keep.bmp"), "precious");
    EXPECT_EQ(SaveBmpFile(folder.dos("no\\such\\x.bmp").c_str(), bitmap, dib.header, dib.bits),
              PictureCannotOpen);
    // A write that fails midway leaves the old file and no temporary file behind.
    signal(SIGXFSZ, SIG_IGN);
    // The full file would take 54 + 128 = 182 bytes. A limit of 60 lets the headers through and
    // stops the write in the pixels.
    rlimit limit{60, 60};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_EQ(SaveBmpFile(folder.dos("keep.bmp").c_str(), bitmap, dib.header, dib.bits),
              PictureWriteFailed);
    EXPECT_EQ(folder.read("keep.bmp"), "precious");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++files;
    }
    // The only file is keep.bmp. A temporary file left over from the failed write, or an x.bmp
    // from the refused call above, would raise the count.
    EXPECT_EQ(files, 1);
    DeleteObject(bitmap);
}

// A metafile of a red box in the left half of a 400 x 200 window, a blue one in the right.
HMETAFILE TwoBoxes() {
    // A null name keeps the metafile in memory. The caller gets the handle and must delete it or
    // pass it on.
    HDC dc = CreateMetaFileA(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 400, 200, nullptr);
    // Without a pen, Rectangle fills one unit less on the right and at the bottom. That is why the
    // corners below are 201 and 401: the boxes then end at 200 and 400 and meet without a gap.
    SelectObject(dc, GetStockObject(NULL_PEN));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, red);
    Rectangle(dc, 0, 0, 201, 201);
    SelectObject(dc, blue);
    Rectangle(dc, 200, 0, 401, 201);
    // Takes the blue brush out of the device context, so that both brushes are free to be deleted.
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(red);
    DeleteObject(blue);
    return CloseMetaFile(dc);
}

TEST(PictureFiles, MetafileToDibAndThroughImageMagick) {
    platform::testing::UseHeadless();
    HMETAFILE metafile = TwoBoxes();
    HBITMAP bitmap = nullptr;
    HGLOBAL header = nullptr, bits = nullptr;
    // A side of 7 is refused as too small, even though the other side is large enough.
    EXPECT_EQ(RenderMetafileToDib(metafile, 7, 100, &bitmap, &header, &bits, 100, 50),
              PictureTooSmall);
    ASSERT_EQ(RenderMetafileToDib(metafile, 400, 200, &bitmap, &header, &bits, 100, 50), 0);
    BITMAP description;
    ASSERT_NE(GetObjectA(bitmap, sizeof description, &description), 0);
    // 400 x 200 scaled into 100 x 50 would be 100 wide, but the width comes down to 96. The height
    // stays at 50.
    EXPECT_EQ(description.bmWidth, 96);
    EXPECT_EQ(description.bmHeight, 50);
    auto* bih = static_cast<BITMAPINFOHEADER*>(GlobalLock(header));
    EXPECT_EQ(bih->biWidth, 96);
    EXPECT_EQ(bih->biBitCount, 24);
    // A row of 96 * 3 = 288 bytes is already a multiple of 4, so there is no padding to count.
    EXPECT_EQ(GlobalSize(bits), 96u * 3u * 50u);
    GlobalUnlock(header);

    TempFolder folder;
    ASSERT_EQ(SaveBmpFile(folder.dos("export.bmp").c_str(), bitmap, header, bits), 0);
    // Everything is released before the possible skip below, which returns from the test at once.
    DeleteObject(bitmap);
    GlobalFree(header);
    GlobalFree(bits);
    DeleteMetaFile(metafile);
    if (!Installed("convert")) GTEST_SKIP() << "ImageMagick is not installed";
    const std::string ppm = folder.linux("export.ppm");
    // Without "-compress none" ImageMagick writes the binary form of PPM, which starts with "P6"
    // and cannot be read as numbers with >>.
    ASSERT_EQ(
        std::system(
            ("convert '" + folder.linux("export.bmp") + "' -compress none '" + ppm + "'").c_str()),
        0);
    // Plain PPM: "P3 width height max" and the samples.
    std::ifstream in(ppm);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    ASSERT_EQ(magic, "P3");
    EXPECT_EQ(w, 96);
    EXPECT_EQ(h, 50);
    std::vector<int> samples;
    for (int v; in >> v;) samples.push_back(v);
    ASSERT_EQ(samples.size(), 96u * 50u * 3u);
    auto at = [&](int x, int y) {
        // PPM stores three samples per pixel, row by row from the top.
        const int i = (y * 96 + x) * 3;
        return RGB(samples[i], samples[i + 1], samples[i + 2]);
    };
    // The metafile's window of 400 x 200 fills the 97 x 51 extents: the halves meet at 48.
    EXPECT_EQ(at(10, 10), RGB(255, 0, 0));
    EXPECT_EQ(at(40, 45), RGB(255, 0, 0));
    EXPECT_EQ(at(60, 10), RGB(0, 0, 255));
    EXPECT_EQ(at(95, 49), RGB(0, 0, 255));
}

TEST(PictureFiles, PlaceableHeaderChecksum) {
    BYTE header[22] = {};
    // The header as 16-bit words: the key with its low word first, then the handle, the box, the
    // units per inch, the reserved words and the checksum, here left at 0.
    const WORD words[11] = {0xCDD7, 0x9AC6, 0, 0, 0, 1000, 500, 1000, 0, 0, 0};
    for (int i = 0; i < 11; ++i) {
        header[2 * i] = static_cast<BYTE>(words[i]);
        header[2 * i + 1] = static_cast<BYTE>(words[i] >> 8);
    }
    WORD expected = 0;
    // The checksum is the exclusive or of the ten words before it. The two 1000s cancel out, so
    // 0xCDD7 ^ 0x9AC6 ^ 500 = 0x56E5.
    for (int i = 0; i < 10; ++i) expected = static_cast<WORD>(expected ^ words[i]);
    EXPECT_EQ(PlaceableWmfChecksum(header), expected);
}

TEST(PictureFiles, PlaceableWmfRoundTripAndLibwmf) {
    platform::testing::UseHeadless();
    TempFolder folder;
    HMETAFILE metafile = TwoBoxes();
    EXPECT_EQ(SavePlaceableWmf("x.wm", &metafile, 0, 0, 400, 200, 1000), PictureBadArguments);
    // A refused save must leave the handle with the caller, or the calls below would have nothing
    // to write.
    EXPECT_NE(metafile, nullptr);
    EXPECT_EQ(
        SavePlaceableWmf(folder.dos("no\\such\\a.wmf").c_str(), &metafile, 0, 0, 400, 200, 1000),
        PictureCannotOpen);
    ASSERT_NE(metafile, nullptr); // still the caller's
    ASSERT_EQ(SavePlaceableWmf(folder.dos("boxes.wmf").c_str(), &metafile, 10, 20, 410, 220, 100),
              0);
    // After a successful save the function has taken the metafile and cleared the handle, so the
    // caller must not delete it.
    EXPECT_EQ(metafile, nullptr);
    const std::string bytes = folder.read("boxes.wmf");
    ASSERT_GT(bytes.size(), 22u);
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xD7\xCD\xC6\x9A", 4));
    EXPECT_EQ(PlaceableWmfChecksum(reinterpret_cast<const BYTE*>(bytes.data())),
              static_cast<WORD>(static_cast<unsigned char>(bytes[20]) |
                                static_cast<unsigned char>(bytes[21]) << 8));

    HMETAFILE loaded = nullptr;
    std::int16_t left = 0, top = 0, width = 0, height = 0;
    ASSERT_EQ(
        LoadPlaceableWmf(folder.dos("boxes.wmf").c_str(), &loaded, &left, &top, &width, &height),
        0);
    // The extents the writer gave: right - left and bottom - top.
    EXPECT_EQ(left, 10);
    EXPECT_EQ(top, 20);
    EXPECT_EQ(width, 400);
    EXPECT_EQ(height, 200);
    Surface surface(80, 40);
    // 0..79 by 0..39 covers the whole 80 x 40 surface. The 1 after the corners asks for the
    // left-right mirror.
    EXPECT_EQ(DrawMetafileInRect(nullptr, loaded, 0, 0, 400, 200, surface.Dc(), nullptr, 0, 0, 79,
                                 39, 1, 0, 0),
              0);
    // Mirrored: the blue half on the left.
    EXPECT_EQ(surface.At(10, 20), RGB(0, 0, 255));
    EXPECT_EQ(surface.At(70, 20), RGB(255, 0, 0));
    DeleteMetaFile(loaded);

    // A record claiming more words than the file holds: refused or played harmlessly.
    std::string overlong = bytes;
    // The 22-byte placeable header and the 18-byte metafile header come first. Each record then
    // opens with its own size, a 32-bit count of words.
    const std::size_t firstRecord = 22 + 18;
    ASSERT_GT(overlong.size(), firstRecord + 4);
    // The three bytes turn the size into 0x0FFFFF words, about 2 MB, as the top byte of a small
    // record is already 0.
    overlong[firstRecord] = '\xff';
    overlong[firstRecord + 1] = '\xff';
    overlong[firstRecord + 2] = '\x0f';
    folder.write("overlong.wmf", overlong);
    // Either outcome passes. If the file does load, drawing it must still succeed, and the test
    // then has to delete the metafile.
    if (LoadPlaceableWmf(folder.dos("overlong.wmf").c_str(), &loaded, nullptr, nullptr, nullptr,
                         nullptr) == 0) {
        EXPECT_EQ(DrawMetafileInRect(nullptr, loaded, 0, 0, 400, 200, surface.Dc(), nullptr, 0, 0,
                                     79, 39, 0, 0, 0),
                  0);
        DeleteMetaFile(loaded);
    }
    // 30 bytes hold the placeable header and only 8 of the 18 bytes of the metafile header.
    folder.write("short.wmf", bytes.substr(0, 30));
    EXPECT_EQ(LoadPlaceableWmf(folder.dos("short.wmf").c_str(), &loaded, nullptr, nullptr, nullptr,
                               nullptr),
              PictureBadFormat);
    // Without its first 22 bytes this is still an ordinary metafile, but the loader insists on the
    // placeable header.
    folder.write("bare.wmf", bytes.substr(22));
    EXPECT_EQ(LoadPlaceableWmf(folder.dos("bare.wmf").c_str(), &loaded, nullptr, nullptr, nullptr,
                               nullptr),
              PictureBadFormat);

    if (!Installed("wmf2gd")) GTEST_SKIP() << "libwmf is not installed";
    const std::string png = folder.linux("boxes.png");
    ASSERT_EQ(std::system(("wmf2gd -o '" + png + "' '" + folder.linux("boxes.wmf") + "'").c_str()),
              0);
    // Once wmf2gd is present, a missing convert is a failure and not a reason to skip.
    ASSERT_TRUE(Installed("convert"));
    const std::string ppm = folder.linux("boxes.ppm");
    ASSERT_EQ(std::system(("convert '" + png + "' -compress none '" + ppm + "'").c_str()), 0);
    std::ifstream in(ppm);
    std::string magic;
    int w = 0, h = 0, max = 0;
    in >> magic >> w >> h >> max;
    ASSERT_GT(w, 10);
    ASSERT_GT(h, 5);
    std::vector<int> samples;
    for (int v; in >> v;) samples.push_back(v);
    ASSERT_EQ(samples.size(), static_cast<std::size_t>(w) * h * 3);
    auto at = [&](int x, int y) {
        const std::size_t i = (static_cast<std::size_t>(y) * w + x) * 3;
        return RGB(samples[i], samples[i + 1], samples[i + 2]);
    };
    // wmf2gd chooses the size of the image, so the points are given as fractions: the middle of
    // the left half and of the right half.
    EXPECT_EQ(at(w / 4, h / 2), RGB(255, 0, 0));
    EXPECT_EQ(at(3 * w / 4, h / 2), RGB(0, 0, 255));
}

TEST(PictureFiles, FailedWmfWriteKeepsTheOldFile) {
    platform::testing::UseHeadless();
    TempFolder folder;
    folder.write("keep.wmf", "precious");
    HMETAFILE metafile = TwoBoxes();
    signal(SIGXFSZ, SIG_IGN);
    // 40 bytes are just the two headers, 22 + 18, so the write fails when it reaches the records.
    rlimit limit{40, 40};
    ASSERT_EQ(setrlimit(RLIMIT_FSIZE, &limit), 0);
    EXPECT_EQ(SavePlaceableWmf(folder.dos("keep.wmf").c_str(), &metafile, 0, 0, 400, 200, 1000),
              PictureWriteFailed);
    EXPECT_EQ(folder.read("keep.wmf"), "precious");
    int files = 0;
    for (const auto& entry : std::filesystem::directory_iterator(folder.path())) {
        (void)entry;
        ++files;
    }
    EXPECT_EQ(files, 1);
}

// A picture size, a target rectangle whose right and bottom edges lie inside it, the options, and
// the placement that must come out.
struct PlacementCase {
    int pictureWidth, pictureHeight;
    int left, top, right, bottom;
    bool flipX, flipY, keepAspect;
    PicturePlacement expected;
};

class Placement : public ::testing::TestWithParam<PlacementCase> {};

// A 200 x 100 picture in 100 x 100 pixels shrinks to 100 x 50, and the 50 rows left over are
// split, so y is 25. Mirroring moves the origin to the far edge and negates the size: x = 0 + 100
// with width -100, or y = 25 + 50 = 75 with height -50.
TEST_P(Placement, FitsThenMirrors) {
    const PlacementCase& c = GetParam();
    const PicturePlacement p = PlacePicture(c.pictureWidth, c.pictureHeight, c.left, c.top, c.right,
                                            c.bottom, c.flipX, c.flipY, c.keepAspect);
    EXPECT_EQ(p.x, c.expected.x);
    EXPECT_EQ(p.y, c.expected.y);
    EXPECT_EQ(p.width, c.expected.width);
    EXPECT_EQ(p.height, c.expected.height);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Placement,
    ::testing::Values(PlacementCase{200, 100, 0, 0, 99, 99, false, false, true, {0, 25, 100, 50}},
                      PlacementCase{100, 200, 0, 0, 99, 99, false, false, true, {25, 0, 50, 100}},
                      PlacementCase{200, 100, 0, 0, 99, 99, false, false, false, {0, 0, 100, 100}},
                      // Mirrored with the aspect kept: the same pixels, drawn from the far side.
                      PlacementCase{200, 100, 0, 0, 99, 99, true, false, true, {100, 25, -100, 50}},
                      PlacementCase{200, 100, 0, 0, 99, 99, false, true, true, {0, 75, 100, -50}},
                      PlacementCase{
                          50, 50, 10, 20, 59, 69, true, true, false, {60, 70, -50, -50}}));

TEST(PictureDrawing, BitmapKeepsItsAspectAndMirrors) {
    platform::testing::UseHeadless();
    Surface source(200, 100);
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    RECT left{0, 0, 100, 100};
    FillRect(source.Dc(), &left, red);
    DeleteObject(red);
    // A copy of the surface as a plain bitmap.
    HBITMAP bitmap = CreateCompatibleBitmap(source.Dc(), 200, 100);
    HDC copy = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(copy, bitmap);
    BitBlt(copy, 0, 0, 200, 100, source.Dc(), 0, 0, SRCCOPY);
    SelectObject(copy, old);
    DeleteDC(copy);

    Surface target(100, 100);
    ASSERT_EQ(
        DrawBitmapInRect(nullptr, bitmap, 200, 100, target.Dc(), nullptr, 0, 0, 99, 99, 1, 0, 1),
        0);
    const RECT ink = target.Ink();
    // The picture becomes 100 x 50 in rows 25 to 74. Its red left half, mirrored, lands in columns
    // 50 to 99, and the white half leaves no ink.
    EXPECT_EQ(ink.left, 50);
    EXPECT_EQ(ink.top, 25);
    EXPECT_EQ(ink.right, 99);
    EXPECT_EQ(ink.bottom, 74);
    // Only the height of 7 differs from the call that worked, so that is what is refused.
    EXPECT_EQ(DrawBitmapInRect(nullptr, bitmap, 200, 7, target.Dc(), nullptr, 0, 0, 9, 9, 0, 0, 0),
              PictureTooSmall);
    EXPECT_EQ(
        DrawBitmapInRect(nullptr, nullptr, 200, 100, target.Dc(), nullptr, 0, 0, 9, 9, 0, 0, 0),
        PictureBadArguments);
    DeleteObject(bitmap);
}

TEST(PictureClipboard, PutsEitherKindOfMetafile) {
    platform::testing::UseHeadless();
    EXPECT_EQ(CopyMetafileToClipboard(nullptr, nullptr, 100, 100, 0), PictureBadArguments);
    // The metafile now belongs to the clipboard, so the test does not delete it.
    ASSERT_EQ(CopyMetafileToClipboard(nullptr, TwoBoxes(), 4000, 2000, 0), 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    // The clipboard keeps ownership of this block: it is locked and unlocked here, but not freed.
    HANDLE block = GetClipboardData(CF_METAFILEPICT);
    ASSERT_NE(block, nullptr);
    auto* picture = static_cast<METAFILEPICT*>(GlobalLock(block));
    ASSERT_NE(picture, nullptr);
    EXPECT_EQ(picture->mm, MM_ANISOTROPIC);
    // With MM_ANISOTROPIC the extents are in hundredths of a millimetre, so 4000 x 2000 suggests a
    // size of 40 x 20 mm.
    EXPECT_EQ(picture->xExt, 4000);
    EXPECT_EQ(picture->yExt, 2000);
    EXPECT_NE(picture->hMF, nullptr);
    GlobalUnlock(block);
    CloseClipboard();

    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    Rectangle(dc, 0, 0, 10, 10);
    HENHMETAFILE enhanced = CloseEnhMetaFile(dc);
    // The final 1 says that the handle is an enhanced metafile. Its extents may be 0, because an
    // enhanced metafile carries its own size.
    ASSERT_EQ(CopyMetafileToClipboard(nullptr, enhanced, 0, 0, 1), 0);
    ASSERT_TRUE(OpenClipboard(nullptr));
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    CloseClipboard();

    // Makes the next attempt to open the clipboard fail, so it has to come right before the call
    // under test.
    platform::testing::FailNext(platform::FailurePoint::OpenClipboard);
    HMETAFILE refused = TwoBoxes();
    EXPECT_EQ(CopyMetafileToClipboard(nullptr, refused, 100, 100, 0), PictureNoMemory);
    // The refused metafile was deleted.
    EXPECT_FALSE(DeleteMetaFile(refused));
}

} // namespace
