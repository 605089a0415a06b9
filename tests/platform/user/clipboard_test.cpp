// The clipboard store and its bridge to another program's clipboard.
#include "wm_test_support.h"

#include "platform/testing/failure_injection.h"
#include "platform/user/clipboard.h"

#include <cstring>

using namespace wmtest;
namespace pt = platform::testing;

namespace {

HGLOBAL Text(const char* s) {
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, std::strlen(s) + 1);
    std::memcpy(GlobalLock(h), s, std::strlen(s) + 1);
    GlobalUnlock(h);
    return h;
}

std::string Read(HANDLE h) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    std::string s = p ? p : "";
    GlobalUnlock(h);
    return s;
}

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
    EXPECT_EQ(GetClipboardOwner(), main);
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_METAFILEPICT));
    EXPECT_EQ(pt::Headless().OwnedClipboardFormats(), std::vector<UINT>{CF_TEXT});
    EXPECT_EQ(GetClipboardData(CF_TEXT), nullptr) << "only while open";
    ASSERT_TRUE(OpenClipboard(main));
    EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "line\r\nnext");
    std::string bytes;
    EXPECT_TRUE(platform::ClipboardDataBytes(CF_TEXT, &bytes));
    EXPECT_EQ(bytes, "line\r\nnext");
    EXPECT_EQ(EnumClipboardFormats(0), static_cast<UINT>(CF_TEXT));
    CloseClipboard();
}

TEST_F(Clipboard, ReadsWhatAnotherProgramOffersUntilTheProgramPutsItsOwn) {
    pt::Headless().SetForeignClipboard({{CF_TEXT, "from outside"}});
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    ASSERT_TRUE(OpenClipboard(main));
    EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "from outside");
    EXPECT_EQ(GetClipboardData(CF_ENHMETAFILE), nullptr);
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Text("ours"));
    CloseClipboard();
    ASSERT_TRUE(OpenClipboard(main));
    EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "ours");
    CloseClipboard();
    platform::InputClipboardTakenByOther();
    pt::Headless().SetForeignClipboard({{CF_TEXT, "theirs again"}});
    ASSERT_TRUE(OpenClipboard(main));
    EXPECT_EQ(Read(GetClipboardData(CF_TEXT)), "theirs again");
    CloseClipboard();
}

HANDLE UpperCaseCopy(HANDLE source) {
    std::string s = Read(source);
    for (char& c : s) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return Text(s.c_str());
}

TEST_F(Clipboard, ConvertedFormatsAreOfferedAndMadeOnRequest) {
    constexpr UINT kPrivate = 0xC123;
    platform::SetClipboardConverter(CF_TEXT, kPrivate, UpperCaseCopy);
    platform::SetClipboardFormatHandler(kPrivate,
                                        {[](HANDLE h) { GlobalFree(h); }, nullptr, nullptr});
    ASSERT_TRUE(OpenClipboard(main));
    EmptyClipboard();
    SetClipboardData(CF_TEXT, Text("abc"));
    CloseClipboard();
    EXPECT_TRUE(IsClipboardFormatAvailable(kPrivate));
    auto owned = pt::Headless().OwnedClipboardFormats();
    EXPECT_NE(std::find(owned.begin(), owned.end(), kPrivate), owned.end());
    ASSERT_TRUE(OpenClipboard(main));
    EXPECT_EQ(Read(GetClipboardData(kPrivate)), "ABC");
    CloseClipboard();
}

TEST_F(Clipboard, FailureToOpenIsReported) {
    pt::FailNext(platform::FailurePoint::OpenClipboard);
    EXPECT_FALSE(OpenClipboard(main));
    EXPECT_TRUE(OpenClipboard(main));
    EXPECT_EQ(SetClipboardData(CF_TEXT, nullptr), nullptr);
    CloseClipboard();
}

} // namespace
