/*
 * Tests copying and combining pixels between device contexts. Small source and target canvases are
 * filled with known colours, a blit runs, and the target's pixels are compared with values worked
 * out by hand. Covered are the raster operations, clipping, overlap within one surface, mono
 * conversion, scaling and mirroring, masks, and icons drawn through a resolver callback.
 */
#include "canvas.h"

#include "platform/gdi/blits.h"

namespace {

using gditest::Canvas;

struct RopCase {
    DWORD rop;
    COLORREF expected; // for src 0x00F0CC, dst 0x0F55AA, pattern 0x3C3C3C
};

TEST(BitBlt, RasterOperationsCombineSourceDestinationAndPattern) {
    const COLORREF src = 0x00F0CC, dst = 0x0F55AA, pat = 0x3C3C3C;
    // The ~ results are masked to 24 bits because a COLORREF's top byte stays zero. SRCERASE, for
    // example, is 0x00F0CC & 0xF0AA55 = 0x00A044.
    const RopCase cases[] = {
        {SRCCOPY, src},         {SRCAND, src & dst},           {SRCPAINT, src | dst},
        {SRCINVERT, src ^ dst}, {NOTSRCCOPY, ~src & 0xFFFFFF}, {DSTINVERT, ~dst & 0xFFFFFF},
        {PATCOPY, pat},         {PATINVERT, pat ^ dst},        {MERGECOPY, src & pat},
        {BLACKNESS, 0},         {WHITENESS, 0xFFFFFF},         {SRCERASE, src & ~dst & 0xFFFFFF},
    };
    Canvas source(2, 2, src);
    for (const RopCase& c : cases) {
        Canvas target(3, 3, dst);
        HBRUSH brush = CreateSolidBrush(pat);
        HGDIOBJ old = SelectObject(target.dc(), brush);
        EXPECT_TRUE(BitBlt(target.dc(), 1, 1, 2, 2, source.dc(), 0, 0, c.rop)) << std::hex << c.rop;
        // The brush is deselected before it is deleted, so the DC does not keep it alive.
        SelectObject(target.dc(), old);
        DeleteObject(brush);
        EXPECT_EQ(target.At(1, 1), c.expected) << std::hex << c.rop;
        EXPECT_EQ(target.At(2, 2), c.expected) << std::hex << c.rop;
        // The blit starts at (1, 1), so this pixel must not change.
        EXPECT_EQ(target.At(0, 0), dst) << std::hex << c.rop;
    }
}

TEST(BitBlt, SourceOutsideItsSurfaceLeavesDestinationAlone) {
    Canvas source(2, 2, 0);
    Canvas target(4, 1);
    // Target pixel x reads source x - 1. Pixels 0 and 3 would read -1 and 2, outside the two-pixel
    // source, and keep their white.
    BitBlt(target.dc(), 0, 0, 4, 1, source.dc(), -1, 0, SRCCOPY);
    EXPECT_EQ(target.Ascii()[0], ".##.");
}

TEST(BitBlt, OverlappingCopyWithinOneSurfaceReadsBeforeWriting) {
    Canvas canvas(5, 1);
    SetPixel(canvas.dc(), 0, 0, 0);
    SetPixel(canvas.dc(), 1, 0, RGB(255, 0, 0));
    // Copying left to right in place would spread pixel 0 over the whole row and give "#####".
    BitBlt(canvas.dc(), 1, 0, 4, 1, canvas.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(canvas.Ascii()[0], "##o..");
}

TEST(BitBlt, ClippedByTheDestinationsClip) {
    Canvas source(4, 4, 0);
    Canvas target(4, 4);
    IntersectClipRect(target.dc(), 1, 1, 3, 3);
    BitBlt(target.dc(), 0, 0, 4, 4, source.dc(), 0, 0, SRCCOPY);
    // The clip's right and bottom edges are exclusive, so 1..3 leaves 2 x 2 = 4 pixels.
    EXPECT_EQ(target.CountNot(RGB(255, 255, 255)), 4);
}

TEST(BitBlt, ColourToMonoUsesTheSourceBackgroundColour) {
    Canvas source(3, 1, RGB(0, 0, 255));
    SetPixel(source.dc(), 1, 0, RGB(255, 0, 0));
    // Going to mono, source pixels equal to this colour turn white and others black. The blue ones
    // match; the red one does not.
    SetBkColor(source.dc(), RGB(0, 0, 255));
    HDC mono = CreateCompatibleDC(nullptr);
    HBITMAP mask = CreateBitmap(3, 1, 1, 1, nullptr);
    SelectObject(mono, mask);
    BitBlt(mono, 0, 0, 3, 1, source.dc(), 0, 0, SRCCOPY);
    EXPECT_EQ(GetPixel(mono, 0, 0), RGB(255, 255, 255));
    EXPECT_EQ(GetPixel(mono, 1, 0), 0u);

    // Mono to colour: white takes the destination's background, black its text colour.
    Canvas target(3, 1);
    SetBkColor(target.dc(), RGB(10, 20, 30));
    SetTextColor(target.dc(), RGB(40, 50, 60));
    BitBlt(target.dc(), 0, 0, 3, 1, mono, 0, 0, SRCCOPY);
    EXPECT_EQ(target.At(0, 0), RGB(10, 20, 30));
    EXPECT_EQ(target.At(1, 0), RGB(40, 50, 60));
    DeleteDC(mono);
    DeleteObject(mask);
}

TEST(BitBlt, MaskedCelCompositing) {
    // The movie player's transparent cels: AND the mask, then OR the cel with black around it.
    Canvas frame(4, 1, RGB(0, 128, 0));
    Canvas cel(4, 1, 0);
    SetPixel(cel.dc(), 1, 0, RGB(200, 10, 10));
    Canvas maskSource(4, 1, RGB(255, 255, 255));
    SetPixel(maskSource.dc(), 1, 0, 0);
    // The order matters. AND clears the cel's pixel to black and keeps the rest, so OR can then
    // add the exact cel colour. With OR first, the black mask would wipe the cel out again.
    BitBlt(frame.dc(), 0, 0, 4, 1, maskSource.dc(), 0, 0, SRCAND);
    BitBlt(frame.dc(), 0, 0, 4, 1, cel.dc(), 0, 0, SRCPAINT);
    EXPECT_EQ(frame.At(0, 0), RGB(0, 128, 0));
    EXPECT_EQ(frame.At(1, 0), RGB(200, 10, 10));
}

TEST(StretchBlt, NearestNeighbourKeepsExactColours) {
    Canvas source(2, 1);
    SetPixel(source.dc(), 0, 0, RGB(1, 2, 3));
    SetPixel(source.dc(), 1, 0, RGB(4, 5, 6));
    Canvas target(5, 1);
    StretchBlt(target.dc(), 0, 0, 5, 1, source.dc(), 0, 0, 2, 1, SRCCOPY);
    // Pixel i takes floor((i + 0.5) * 2 / 5): 0 0 1 1 1.
    EXPECT_EQ(target.At(0, 0), RGB(1, 2, 3));
    EXPECT_EQ(target.At(1, 0), RGB(1, 2, 3));
    EXPECT_EQ(target.At(2, 0), RGB(4, 5, 6));
    EXPECT_EQ(target.At(4, 0), RGB(4, 5, 6));
}

TEST(StretchBlt, NegativeExtentMirrorsOverTheHalfOpenSpan) {
    Canvas source(98, 1);
    for (int x = 0; x < 98; ++x) SetPixel(source.dc(), x, 0, RGB(x, 0, 0));
    Canvas target(100, 1, RGB(0, 0, 255));
    // Start 99 with extent -98 covers pixels 1 to 98; 99 itself is outside. Source pixel 0 lands
    // on 98 and source pixel 97 on 1.
    StretchBlt(target.dc(), 99, 0, -98, 1, source.dc(), 0, 0, 98, 1, SRCCOPY);
    EXPECT_EQ(target.At(0, 0), RGB(0, 0, 255));
    EXPECT_EQ(target.At(99, 0), RGB(0, 0, 255));
    EXPECT_EQ(target.At(1, 0), RGB(97, 0, 0));
    EXPECT_EQ(target.At(98, 0), RGB(0, 0, 0));
    // Both extents negative: no mirror.
    StretchBlt(target.dc(), 99, 0, -98, 1, source.dc(), 98, 0, -98, 1, SRCCOPY);
    EXPECT_EQ(target.At(1, 0), RGB(0, 0, 0));
    EXPECT_EQ(target.At(98, 0), RGB(97, 0, 0));
}

TEST(StretchBlt, Downscale) {
    Canvas source(4, 4);
    for (int y = 0; y < 4; ++y)
        for (int x = 0; x < 4; ++x) SetPixel(source.dc(), x, y, RGB(x * 10, y * 10, 0));
    Canvas target(2, 2);
    // Samples are taken at floor((i + 0.5) * 4 / 2), which is 1 and 3, without averaging.
    StretchBlt(target.dc(), 0, 0, 2, 2, source.dc(), 0, 0, 4, 4, SRCCOPY);
    EXPECT_EQ(target.At(0, 0), RGB(10, 10, 0));
    EXPECT_EQ(target.At(1, 1), RGB(30, 30, 0));
}

TEST(PatBlt, WhitenessWhitensANewBitmap) {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bm = CreateBitmap(3, 3, 1, 32, nullptr);
    SelectObject(dc, bm);
    EXPECT_EQ(GetPixel(dc, 1, 1), 0u);
    EXPECT_TRUE(PatBlt(dc, 0, 0, 3, 3, WHITENESS));
    EXPECT_EQ(GetPixel(dc, 2, 2), RGB(255, 255, 255));
    EXPECT_FALSE(PatBlt(dc, 0, 0, 3, 3, SRCCOPY)) << "PatBlt has no source";
    DeleteDC(dc);
    DeleteObject(bm);
}

TEST(DrawIcon, AppliesTheAndMaskThenTheXorImage) {
    // Static, so the captureless lambda below can name them and the pointers it hands out stay
    // valid.
    static platform::Surface mask(2, 1, true), image(2, 1, false);
    mask.Row(0)[0] = platform::kPixelWhite; // keep the screen
    mask.Row(0)[1] = platform::kPixelBlack;
    image.Row(0)[0] = 0;
    image.Row(0)[1] = platform::ColorToPixel(RGB(9, 8, 7));
    platform::SetIconResolver([](HICON, platform::IconImages& images) {
        images.mask = &mask;
        images.image = &image;
        return true;
    });
    Canvas canvas(3, 1, RGB(50, 60, 70));
    // The handle is a dummy: the resolver ignores it and returns the same images for any icon.
    EXPECT_TRUE(DrawIcon(canvas.dc(), 1, 0, reinterpret_cast<HICON>(1)));
    EXPECT_EQ(canvas.At(0, 0), RGB(50, 60, 70));
    // White in the mask keeps the screen through the AND, and XOR with 0 leaves it unchanged.
    EXPECT_EQ(canvas.At(1, 0), RGB(50, 60, 70));
    EXPECT_EQ(canvas.At(2, 0), RGB(9, 8, 7));
    // The resolver is shared state, so it is removed for later tests. Without one DrawIcon has to
    // fail.
    platform::SetIconResolver(nullptr);
    EXPECT_FALSE(DrawIcon(canvas.dc(), 1, 0, reinterpret_cast<HICON>(1)));
}

} // namespace
