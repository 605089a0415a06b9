// The clipboard store and its bridge to another program's clipboard.
#include "wm_test_support.h"

#include "../gdi/canvas.h"

#include "platform/testing/failure_injection.h"
#include "platform/user/clipboard.h"

#include <cstring>
#include <fstream>
#include <sstream>

using namespace wmtest;
namespace pt = platform::testing;

namespace {

// Returns a movable block that includes the terminating zero. Once SetClipboardData has accepted
// the block it belongs to the clipboard, which is why the tests don't free it.
HGLOBAL Text(const char* s) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::strlen(s) + 1);
    std::memcpy(GlobalLock(h), s, std::strlen(s) + 1);
    GlobalUnlock(h);
    return h;
}

// Copies the text up to its first zero, so the result stays valid after the clipboard closes. A
// failed lock gives an empty string.
std::string Read(HANDLE h) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    std::string s = p ? p : "";
    GlobalUnlock(h);
    return s;
}

// Gives each test a window to open the clipboard with; the base SetUp must run before that window
// can be made.
class Clipboard : public WmTest {
protected:
    void SetUp() override {
        WmTest::SetUp();
        main = Top();
    }
    HWND main = nullptr;
};

TEST_F(Clipboard, OpenEmptySetGetClose) {
    EXPECT_FALSE(EmptyClipboard()) << "not open";
    ASSERT_TRUE(OpenClipboard(main));
    EXPECT_FALSE(OpenClipboard(main)) << "already open";
    EXPECT_TRUE(EmptyClipboard());
    HGLOBAL h = Text("line\r\nnext");
    EXPECT_EQ(SetClipboardData(CF_TEXT, h), h);
    EXPECT_TRUE(CloseClipboard());
    // Closing doesn't end the ownership that EmptyClipboard gave to the window the clipboard was
    // opened with.
    EXPECT_EQ(GetClipboardOwner(), main);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    // Looks from the other side, at the formats the headless platform would offer to other
    // programs.
    EXPECT_EQ(pt::Headless().OwnedClipboardFormats(), std::vector<UINT>{CF_TEXT});
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "only while open";
    ASSERT_TRUE(OpenClipboard(main));
    EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "line\r\nnext");
    std::string bytes;
    // The bytes come without the block's terminating zero, so the comparison is with the ten
    // characters alone.
    EXPECT_TRUE(platform::ClipboardDataBytes(CF_TEXT, &bytes));
    EXPECT_EQ(bytes, "line\r\nnext");
    // Zero asks for the first format in the list.
    EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_TEXT));
    CloseClipboard();
}

TEST_F(Clipboard, ReadsWhatAnotherProgramOffersUntilTheProgramPutsItsOwn) {
    pt::Headless().SetForeignClipboard({{CF_TEXT, "from outside"}});
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(main));
    EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "from outside");
    EXPECT_EQ(GetClipboardData(CF_ENHMETAFILE), nullptr);
    // Emptying makes the program the owner, so the next read must find its own text and no longer
    // the foreign one.
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Text("ours"));
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(main));
    EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "ours");
    CloseClipboard();
    // Announces the loss of ownership before the new foreign content is set, so that the following
    // read goes outside again instead of returning "ours".
    platform::InputClipboardTakenByOther();
    pt::Headless().SetForeignClipboard({{CF_TEXT, "theirs again"}});
    ASSERT_TRUE(OpenClipboard(main));
    EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "theirs again");
    CloseClipboard();
}

// A converter leaves its source alone and returns a new block. The cast to unsigned char is needed
// because toupper is undefined for negative values other than EOF.
HANDLE UpperCaseCopy(HANDLE source) {
    std::string s = Read(source);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Text(s.c_str());
}

TEST_F(Clipboard, ConvertedFormatsAreOfferedAndMadeOnRequest) {
    constexpr UINT kPrivate = 0xC123;
    platform::SetClipboardConverter(CF_TEXT, kPrivate, UpperCaseCopy);
    // The first callback releases a block of this format, and GlobalFree matches the GlobalAlloc
    // in Text, which made it. The other two callbacks are left out.
    platform::SetClipboardFormatHandler(kPrivate,
                                        {[](HANDLE h) { GlobalFree(h); }, nullptr, nullptr});
    ASSERT_TRUE(OpenClipboard(main));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Text("abc"));
    CloseClipboard();
    // Only CF_TEXT was put on the clipboard, yet the derived format must be listed both to this
    // program and to others.
    EXPECT_TRUE(IsClipboardFormatAvailable(kPrivate));
    auto owned = pt::Headless().OwnedClipboardFormats();
    EXPECT_NE(std::find(owned.begin(), owned.end(), kPrivate), owned.end());
    ASSERT_TRUE(OpenClipboard(main));
    EXPECT_EQ(Read(GetClipboardData(kPrivate)), "ABC");
    CloseClipboard();
}

// Binary mode keeps the bytes as they are on disk. A file that can't be opened gives an empty
// string, which the size checks in the test catch.
std::string Fixture(const char* name) {
    std::ifstream in(std::string(TESSALYNE_FIXTURES_DIR) + "/metafiles/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// Reads a little-endian word: bytes 34 12 (hex) give 0x1234. The casts stop bytes of 0x80 and
// above from being sign-extended, and at + 1 must lie inside the string.
int U16(const std::string& b, std::size_t at) {
    return std::uint8_t(b[at]) | std::uint8_t(b[at + 1]) << 8;
}
// Joins two words as unsigned values and converts last, so negative coordinates survive: four FF
// bytes give -1.
LONG I32(const std::string& b, std::size_t at) {
    return LONG(std::uint32_t(U16(b, at)) | std::uint32_t(U16(b, at + 2)) << 16);
}

// What Paste asks for, CF_METAFILEPICT, also when another program copied its picture as an
// enhanced metafile or as a Windows metafile with or without the placeable header.
TEST_F(Clipboard, AnotherProgramsPictureIsPastedAsAWindowsMetafilePicture) {
    std::string emf = Fixture("libreoffice_scene.emf");
    std::string wmf = Fixture("libreoffice_scene.wmf");
    // These sizes cover the header reads below, the last of which ends at byte 39, and the 22
    // bytes that are cut off for the bare case.
    ASSERT_GT(emf.size(), 100u);
    ASSERT_GT(wmf.size(), 22u);
    // The EMF's frame (0.01 mm), the placeable header's box (2540 units per inch: 0.01 mm).
    LONG frameWidth = I32(emf, 32) - I32(emf, 24), frameHeight = I32(emf, 36) - I32(emf, 28);
    // Each case pairs what is offered with the extents that CF_METAFILEPICT must then report.
    // Without the placeable header nothing tells the picture's size, so the bare metafile is
    // expected to report 0 by 0.
    const struct {
        const char* name;
        UINT offered;
        std::string bytes;
        LONG xExt, yExt;
    } cases[] = {
        {"enhanced metafile", CF_ENHMETAFILE, emf, frameWidth, frameHeight},
        {"placeable Windows metafile", CF_METAFILEPICT, wmf, U16(wmf, 10), U16(wmf, 12)},
        {"bare Windows metafile", CF_METAFILEPICT, wmf.substr(22), 0, 0},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Comes first in each round so that the previous round's data isn't what gets read.
        platform::InputClipboardTakenByOther();
        pt::Headless().SetForeignClipboard({{c.offered, c.bytes}});
        ASSERT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
        ASSERT_TRUE(OpenClipboard(main));
        HANDLE h = GetClipboardData(CF_METAFILEPICT);
        ASSERT_NE(h, nullptr);
        auto* pict = static_cast<METAFILEPICT*>(GlobalLock(h));
        EXPECT_EQ(pict->mm, MM_ANISOTROPIC);
        EXPECT_EQ(pict->xExt, c.xExt);
        EXPECT_EQ(pict->yExt, c.yExt);
        // The metafile inside the picture belongs to the clipboard, so it is copied while the
        // block is locked. The copy is the test's own and is deleted at the end of the round.
        HMETAFILE copy = CopyMetaFileA(pict->hMF, nullptr);
        GlobalUnlock(h);
        ASSERT_NE(copy, nullptr);
        UINT size = GetMetaFileBitsEx(copy, 0, nullptr);
        // A Windows metafile must arrive unchanged apart from the 22-byte header, which isn't part
        // of the metafile bits. The enhanced one is converted, so its size isn't checked.
        if (c.offered == CF_METAFILEPICT) {
            EXPECT_EQ(size, wmf.size() - 22);
        }
        // Played into the picture's box at 96 dpi, the drawing is where LibreOffice put it: the
        // SVG's point (x, y) at (x - 13.5, y - 13.5).
        gditest::Canvas canvas(int(frameWidth * 96.0 / 2540 + 0.5),
                               int(frameHeight * 96.0 / 2540 + 0.5));
        // With this mapping the metafile's own window is stretched over the whole canvas, whose
        // size comes from the frame in 0.01 mm: 2540 units would make 96 pixels.
        SetMapMode(canvas.dc(), MM_ANISOTROPIC);
        SetViewportExtEx(canvas.dc(), canvas.width(), canvas.height(), nullptr);
        EXPECT_TRUE(PlayMetaFile(canvas.dc(), copy));
        EXPECT_EQ(canvas.At(95 - 13, 70 - 13), RGB(255, 0, 0));   // rectangle
        EXPECT_EQ(canvas.At(280 - 13, 80 - 13), RGB(0, 0, 255));  // ellipse
        EXPECT_EQ(canvas.At(120 - 13, 250 - 13), RGB(0, 192, 0)); // triangle
        EXPECT_EQ(canvas.At(200 - 13, 140 - 13), RGB(255, 255, 255));
        DeleteMetaFile(copy);
        CloseClipboard();
    }
    // Only text: no picture.
    platform::InputClipboardTakenByOther();
    pt::Headless().SetForeignClipboard({{CF_TEXT, "words"}});
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    ASSERT_TRUE(OpenClipboard(main));
    EXPECT_EQ(GetClipboardData(CF_METAFILEPICT), nullptr);
    CloseClipboard();
}

TEST_F(Clipboard, FailureToOpenIsReported) {
    // The injected failure is used up by one call, so the second attempt must succeed.
    pt::FailNext(platform::FailurePoint::OpenClipboard);
    EXPECT_FALSE(OpenClipboard(main));
    EXPECT_TRUE(OpenClipboard(main));
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    CloseClipboard();
}

} // namespace
