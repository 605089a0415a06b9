// The parts of the X11 back end that need no server: clipboard text, cursor bitmaps, scaled
// copies of buffers, the desktop's scale, and the message when there is no display.
// GoogleTest comes before the X headers, whose None macro it would trip over.
#include <gtest/gtest.h>

#include "platform/backend/x11/x11_backend.h"
#include "platform/backend/x11/x11_clipboard_text.h"
#include "platform/backend/x11/x11_connection.h"
#include "platform/backend/x11/x11_cursors.h"
#include "platform/backend/x11/x11_image.h"

#include <cstdlib>

namespace platform {
namespace {

TEST(X11ClipboardText, LineEndsAndEncodingsBothWays) {
    EXPECT_EQ(ClipboardTextToUtf8("Gr\xFC\xDF"
                                  "e\r\nzwei \x80\r\n"),
              "Gr\xC3\xBC\xC3\x9F"
              "e\nzwei \xE2\x82\xAC\n");
    EXPECT_EQ(ClipboardTextToLatin1("caf\xE9 \x80\r\nx"), "caf\xE9 ?\nx");
    EXPECT_EQ(ClipboardTextFromDesktop("caf\xC3\xA9\nline\r\nend", false),
              "caf\xE9\r\nline\r\nend");
    EXPECT_EQ(ClipboardTextFromDesktop("\xE2\x82\xAC \xE4\xB8\xAD", false), "\x80 ?");
    // Latin-1 text, and text that is not UTF-8 at all, byte for byte.
    EXPECT_EQ(ClipboardTextFromDesktop("caf\xE9\x85", true), "caf\xE9?");
    EXPECT_EQ(ClipboardTextFromDesktop("caf\xE9", false), "caf\xE9");
    EXPECT_EQ(ClipboardTextFromDesktop(std::string("ab\0cd", 5), false), "ab");
}

TEST(X11Cursors, Win32MasksBecomeSourceAndMaskBitmaps) {
    // One row of four pixels: black, white, transparent, inverted.
    const std::uint8_t andMask[] = {0x30};
    const std::uint8_t xorMask[] = {0x50};
    CursorImage image{0, 4, 1, 1, 0, andMask, xorMask};
    CursorBitmaps b = CursorBitmapsFor(image, 1);
    ASSERT_EQ(b.width, 4);
    EXPECT_EQ(b.mask[0], 0x0B);   // pixels 0, 1 and 3 show (first pixel in the lowest bit)
    EXPECT_EQ(b.source[0], 0x02); // only pixel 1 is white
    CursorBitmaps doubled = CursorBitmapsFor(image, 2);
    ASSERT_EQ(doubled.width, 8);
    ASSERT_EQ(doubled.height, 2);
    EXPECT_EQ(doubled.mask[0], 0xCF);
    EXPECT_EQ(doubled.mask[1], 0xCF);
    EXPECT_EQ(doubled.source[1], 0x0C);
    EXPECT_EQ(SystemCursorShape(32513), 152u); // the I-beam
}

TEST(X11Cursors, IconsBecomeArgbWindowIcons) {
    const std::uint32_t pixels[] = {0x112233, 0x445566, 0x778899, 0xAABBCC};
    const std::uint8_t mask[] = {0x40, 0x80}; // pixel (1, 0) and (0, 1) transparent
    IconPicture icon{2, 2, pixels, mask};
    EXPECT_EQ(NetWmIconOf(icon), (std::vector<long>{2, 2, 0xFF112233, 0, 0, 0xFFAABBCC}));
}

TEST(X11Image, ScaledCopiesRepeatEachPixel) {
    const std::uint32_t pixels[] = {1, 2, 3, 4, 5, 6};
    PixelView view{pixels, 3, 2, 3};
    std::vector<std::uint32_t> out(6 * 4, 0);
    ScalePixels(view, {1, 0, 3, 2}, 2, out.data(), 6, 4, 6);
    EXPECT_EQ(out, (std::vector<std::uint32_t>{0, 0, 2, 2, 3, 3, //
                                               0, 0, 2, 2, 3, 3, //
                                               0, 0, 5, 5, 6, 6, //
                                               0, 0, 5, 5, 6, 6}));
    // A rectangle beyond either image is cut to them.
    std::vector<std::uint32_t> small(2 * 2, 0);
    ScalePixels(view, {-5, -5, 50, 50}, 1, small.data(), 2, 2, 2);
    EXPECT_EQ(small, (std::vector<std::uint32_t>{1, 2, 4, 5}));
}

TEST(X11Connection, ScaleFollowsXftDpi) {
    EXPECT_EQ(XftDpiOf("Xft.antialias:\t1\nXft.dpi:\t192\nXft.hinting:\t1\n"), 192);
    EXPECT_EQ(XftDpiOf("Xft.dpi: 96.0"), 96);
    EXPECT_EQ(XftDpiOf("Xcursor.size: 24\n"), 0);
    EXPECT_EQ(XftDpiOf(nullptr), 0);
    EXPECT_EQ(XftDpiOf("Xft.dpi:\tgarbage\n"), 0);
    EXPECT_EQ(ScaleForXftDpi(0), 1);
    EXPECT_EQ(ScaleForXftDpi(120), 1);
    EXPECT_EQ(ScaleForXftDpi(144), 2);
    EXPECT_EQ(ScaleForXftDpi(192), 2);
    EXPECT_EQ(ScaleForXftDpi(288), 3);
}

TEST(X11Backend, SaysPlainlyWhenThereIsNoDisplay) {
    std::string error;
    unsetenv("DISPLAY");
    EXPECT_EQ(CreateX11Backend(&error), nullptr);
    EXPECT_NE(error.find("DISPLAY is not set"), std::string::npos) << error;
    setenv("DISPLAY", ":987", 1);
    error.clear();
    EXPECT_EQ(CreateX11Backend(&error), nullptr);
    EXPECT_NE(error.find("cannot reach the X display \":987\""), std::string::npos) << error;
}

} // namespace
} // namespace platform
