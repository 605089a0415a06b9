// The font and text calls on real device contexts: memory bitmaps, a vector (printer) device and a
// recording (metafile) device.
#include "platform/gdi/device_context.h"
#include "platform/win32.h"

#include "text_fixture.h"

#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

using namespace platform;
using text_test::FontTest;

namespace {

// Height follows the CreateFont convention: negative for the em, positive for the cell. Escapement
// is in tenths of a degree, and the width of 0 leaves the proportions to the font.
HFONT MakeFont(const char* face, int height, int escapement = 0, int weight = FW_NORMAL,
               int width = 0) {
    return CreateFontA(height, width, escapement, 0, weight, 0, 0, 0, ANSI_CHARSET,
                       OUT_STROKE_PRECIS, CLIP_STROKE_PRECIS, PROOF_QUALITY, VARIABLE_PITCH, face);
}

// A memory DC holding a white 24-bit bitmap.
class Canvas {
public:
    Canvas(int w, int h) : w_(w), h_(h) {
        // Both members name this one device context, which is why the destructor deletes just dc_.
        screen_ = CreateCompatibleDC(nullptr);
        HDC probe = CreateCompatibleDC(nullptr);
        BITMAPINFO info{};
        info.bmiHeader.biSize = sizeof(BITMAPINFOHEADER);
        info.bmiHeader.biWidth = w;
        // A negative height makes the bitmap top-down, with row 0 at the top.
        info.bmiHeader.biHeight = -h;
        info.bmiHeader.biPlanes = 1;
        info.bmiHeader.biBitCount = 32;
        void* bits = nullptr;
        bitmap_ = CreateDIBSection(probe, &info, DIB_RGB_COLORS, &bits, nullptr, 0);
        // The probe context is needed only to create the bitmap and is released before drawing
        // starts.
        DeleteDC(probe);
        dc_ = screen_;
        // The bitmap that came with the context is kept so that the destructor can put it back.
        old_ = SelectObject(dc_, bitmap_);
        RECT all{0, 0, w, h};
        FillRect(dc_, &all, static_cast<HBRUSH>(GetStockObject(WHITE_BRUSH)));
    }
    ~Canvas() {
        // The order matters: GDI won't delete a bitmap properly while it is selected, so the old
        // one goes back in first.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    HDC dc() const { return dc_; }
    int W() const { return w_; }
    int H() const { return h_; }
    COLORREF At(int x, int y) const { return GetPixel(dc_, x, y); }
    // The bounding box of pixels that are not white (empty when none).
    RECT Ink() const {
        // The box starts inverted so that the first inked pixel sets all four sides. Right and
        // bottom are exclusive: a single pixel at (5,7) gives {5,7,6,8}. With no ink the result
        // stays {w, h, 0, 0}, so right == 0 means a blank canvas.
        RECT r{w_, h_, 0, 0};
        for (int y = 0; y < h_; ++y)
            for (int x = 0; x < w_; ++x)
                if (At(x, y) != 0xFFFFFF) {
                    r.left = std::min<LONG>(r.left, x);
                    r.top = std::min<LONG>(r.top, y);
                    r.right = std::max<LONG>(r.right, x + 1);
                    r.bottom = std::max<LONG>(r.bottom, y + 1);
                }
        return r;
    }

private:
    int w_, h_;
    HDC screen_, dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Edges may touch. A blank canvas's inverted box also passes for a rectangle within the canvas, so
// the result alone doesn't show that something was drawn.
bool Inside(const RECT& inner, const RECT& outer) {
    return inner.left >= outer.left && inner.top >= outer.top && inner.right <= outer.right &&
           inner.bottom <= outer.bottom;
}

const char kText[] = "Tessalyne text";
// The terminator is left out, which makes the count 14; the text calls take a length and would
// otherwise draw the zero byte too.
constexpr int kLen = sizeof kText - 1;

} // namespace

struct ApiAlignCase {
    UINT align;
    int escapement;
};

// Each case pairs an alignment with a turn: 0, 900 or 450 tenths of a degree, that is level,
// straight up or diagonal.
class TextOutAlignTest : public FontTest, public ::testing::WithParamInterface<ApiAlignCase> {};

// TextOutA draws inside the extent GetTextExtentPoint32A reports, placed by the alignment (and
// turned about the reference point by the escapement).
TEST_P(TextOutAlignTest, DrawsInsideTheReportedExtent) {
    const auto [align, escapement] = GetParam();
    Canvas canvas(400, 400);
    HFONT font = MakeFont("Arial", -24, escapement);
    HGDIOBJ old = SelectObject(canvas.dc(), font);
    // With an opaque background the cell would be painted as well, and the ink box would measure
    // the background rather than the glyphs.
    SetBkMode(canvas.dc(), TRANSPARENT);
    SetTextColor(canvas.dc(), RGB(200, 0, 0));
    SetTextAlign(canvas.dc(), align);
    SIZE ext{};
    ASSERT_TRUE(GetTextExtentPoint32A(canvas.dc(), kText, kLen, &ext));
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(canvas.dc(), &tm));
    EXPECT_EQ(ext.cy, tm.tmHeight);
    ASSERT_TRUE(TextOutA(canvas.dc(), 200, 200, kText, kLen));

    // The extent's rectangle in the text's own frame, then its device bounding box.
    double a0 = (align & 6) == TA_RIGHT ? -ext.cx : (align & 6) == TA_CENTER ? -(ext.cx / 2) : 0;
    // Both alignment fields have several bits, so they are masked and compared whole: TA_BASELINE
    // is 24 and contains the bit of TA_BOTTOM, 8, and TA_CENTER is 6 and contains that of
    // TA_RIGHT, 2. The offsets give the top left corner of the text relative to the reference
    // point.
    double b0 = (align & 24) == TA_BASELINE ? -tm.tmAscent
                : (align & 24) == TA_BOTTOM ? -tm.tmHeight
                                            : 0;
    // Escapement divided by 10 is degrees, so 1800 stands for half a turn. At 900 the cosine is 0
    // and the sine 1.
    double angle = escapement * 3.14159265358979323846 / 1800, c = std::cos(angle),
           s = std::sin(angle);
    double minX = 1e9, minY = 1e9, maxX = -1e9, maxY = -1e9;
    for (double along : {a0, a0 + ext.cx})
        for (double below : {b0, b0 + tm.tmHeight}) {
            // Turns a corner counterclockwise about (200,200) on a y-down canvas. At 900 a point
            // 50 along and 10 below goes to (210,150), so the text runs upward.
            double x = 200 + along * c + below * s, y = 200 - along * s + below * c;
            minX = std::min(minX, x), maxX = std::max(maxX, x);
            minY = std::min(minY, y), maxY = std::max(maxY, y);
        }
    // Floor and ceiling widen the box to whole pixels, and the 0.01 absorbs error in the sine and
    // cosine. Turns that are not a multiple of 90 degrees get one more pixel on each side for
    // rounding along slanted edges.
    RECT extent{LONG(std::floor(minX - 0.01)) - (escapement % 900 ? 1 : 0),
                LONG(std::floor(minY - 0.01)) - (escapement % 900 ? 1 : 0),
                LONG(std::ceil(maxX + 0.01)) + (escapement % 900 ? 1 : 0),
                LONG(std::ceil(maxY + 0.01)) + (escapement % 900 ? 1 : 0)};
    RECT ink = canvas.Ink();
    EXPECT_TRUE(Inside(ink, extent)) << "ink " << ink.left << "," << ink.top << "," << ink.right
                                     << "," << ink.bottom << " extent " << extent.left << ","
                                     << extent.top << "," << extent.right << "," << extent.bottom;
    // And it fills the extent along the baseline.
    if (escapement == 0) {
        // The ink may be a little shorter than the extent because the first and last glyphs have
        // blank side bearings; 6 pixels allow for them.
        EXPECT_GT(ink.right - ink.left, ext.cx - 6);
    }
    if (escapement == 900) {
        // Upright text has its length along y, so the height is compared with the extent's width.
        EXPECT_GT(ink.bottom - ink.top, ext.cx - 6);
    }
    for (int y = 0; y < canvas.H(); ++y)
        for (int x = 0; x < canvas.W(); ++x) {
            COLORREF p = canvas.At(x, y);
            ASSERT_TRUE(p == 0xFFFFFF || p == RGB(200, 0, 0)) << x << "," << y; // aliased
        }
    SelectObject(canvas.dc(), old);
    DeleteObject(font);
}

INSTANTIATE_TEST_SUITE_P(
    Alignments, TextOutAlignTest,
    ::testing::Values(ApiAlignCase{TA_TOP | TA_LEFT, 0}, ApiAlignCase{TA_TOP | TA_CENTER, 0},
                      ApiAlignCase{TA_TOP | TA_RIGHT, 0}, ApiAlignCase{TA_BASELINE | TA_LEFT, 0},
                      ApiAlignCase{TA_BASELINE | TA_RIGHT, 0},
                      ApiAlignCase{TA_BOTTOM | TA_CENTER, 0}, ApiAlignCase{TA_TOP | TA_LEFT, 900},
                      ApiAlignCase{TA_BASELINE | TA_CENTER, 900},
                      ApiAlignCase{TA_BOTTOM | TA_RIGHT, 900}, ApiAlignCase{TA_TOP | TA_LEFT, 450},
                      ApiAlignCase{TA_BASELINE | TA_LEFT, 450},
                      ApiAlignCase{TA_TOP | TA_RIGHT, 450}));

TEST_F(FontTest, OpaqueTextFillsItsCellAndTransparentTextDoesNot) {
    Canvas canvas(300, 60);
    HFONT font = MakeFont("Arial", -20);
    SelectObject(canvas.dc(), font);
    SetBkColor(canvas.dc(), RGB(0, 255, 0));
    SetTextColor(canvas.dc(), RGB(0, 0, 255));
    SIZE ext{};
    GetTextExtentPoint32A(canvas.dc(), kText, kLen, &ext);
    TextOutA(canvas.dc(), 5, 7, kText, kLen); // OPAQUE is the default
    // The background cell spans exactly the measured extent from the reference point, with right
    // and bottom exclusive. Since the cell differs from white, the ink box is the cell itself.
    RECT cell{5, 7, 5 + ext.cx, 7 + ext.cy};
    EXPECT_EQ(canvas.Ink().left, cell.left);
    EXPECT_EQ(canvas.Ink().top, cell.top);
    EXPECT_EQ(canvas.Ink().right, cell.right);
    EXPECT_EQ(canvas.Ink().bottom, cell.bottom);
    EXPECT_EQ(canvas.At(5, 7), RGB(0, 255, 0));
    DeleteObject(font);
}

TEST_F(FontTest, TextIgnoresRop2) {
    Canvas a(200, 40), b(200, 40);
    for (Canvas* c : {&a, &b}) {
        SelectObject(c->dc(), GetStockObject(SYSTEM_FONT));
        SetBkMode(c->dc(), TRANSPARENT);
    }
    // Only the second canvas gets the raster operation; everything else about the two is the same,
    // so a differing pixel could only come from it.
    SetROP2(b.dc(), R2_NOTXORPEN);
    TextOutA(a.dc(), 2, 2, "Rop", 3);
    TextOutA(b.dc(), 2, 2, "Rop", 3);
    for (int y = 0; y < 40; ++y)
        for (int x = 0; x < 200; ++x) ASSERT_EQ(a.At(x, y), b.At(x, y));
    // Guards against two blank canvases passing as equal: without ink, left would be 200 and right
    // 0.
    EXPECT_LT(a.Ink().left, a.Ink().right);
}

TEST_F(FontTest, UpdateCpMovesTheCurrentPosition) {
    Canvas canvas(300, 60);
    SelectObject(canvas.dc(), GetStockObject(SYSTEM_FONT));
    SetTextAlign(canvas.dc(), TA_UPDATECP);
    // Under TA_UPDATECP the text starts at this position, and the call then moves it right by the
    // width of the text while y stays.
    MoveToEx(canvas.dc(), 10, 5, nullptr);
    SIZE ext{};
    GetTextExtentPoint32A(canvas.dc(), "abc", 3, &ext);
    TextOutA(canvas.dc(), 100, 100, "abc", 3); // x and y are not used
    POINT cp{};
    GetCurrentPositionEx(canvas.dc(), &cp);
    EXPECT_EQ(cp.x, 10 + ext.cx);
    EXPECT_EQ(cp.y, 5);
    EXPECT_GE(canvas.Ink().left, 10);
    // Drawing at the passed (100,100) would fall below the 60-pixel canvas, so ink near the top
    // confirms the start point.
    EXPECT_LT(canvas.Ink().bottom, 5 + ext.cy + 1);
}

TEST_F(FontTest, ExtTextOutClipsAndTakesAdvances) {
    Canvas canvas(300, 60);
    HFONT font = MakeFont("Arial", -30);
    SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    RECT clip{20, 0, 50, 60};
    // Six wide letters at a 30-pixel em run far past the 30-pixel clip, so ink beyond x = 50 would
    // show that clipping had no effect.
    ExtTextOutA(canvas.dc(), 0, 0, ETO_CLIPPED, &clip, "WWWWWW", 6, nullptr);
    RECT ink = canvas.Ink();
    EXPECT_GE(ink.left, 20);
    EXPECT_LE(ink.right, 50);
    // ETO_OPAQUE with no text fills the rectangle in the background colour.
    SetBkColor(canvas.dc(), RGB(1, 2, 3));
    RECT box{100, 10, 120, 20};
    ExtTextOutA(canvas.dc(), 0, 0, ETO_OPAQUE, &box, nullptr, 0, nullptr);
    EXPECT_EQ(canvas.At(100, 10), RGB(1, 2, 3));
    // The rectangle's right and bottom are exclusive: (119,19) is the last pixel filled and
    // (120,20) stays white.
    EXPECT_EQ(canvas.At(119, 19), RGB(1, 2, 3));
    EXPECT_EQ(canvas.At(120, 20), 0xFFFFFFu);
    DeleteObject(font);
}

TEST_F(FontTest, MetricsCallsAgreeWithEachOther) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = MakeFont("Times New Roman", 2048); // the engine's cell of 2048
    SelectObject(dc, font);
    SetMapMode(dc, MM_ANISOTROPIC);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(dc, &tm));
    unsigned char buffer[210] = {};
    ASSERT_NE(
        GetOutlineTextMetricsA(dc, sizeof buffer, reinterpret_cast<OUTLINETEXTMETRICA*>(buffer)),
        0u);
    auto* otm = reinterpret_cast<OUTLINETEXTMETRICA*>(buffer);
    // The outline metrics embed the plain ones, and the comparison is byte for byte, so both calls
    // must fill every field alike.
    EXPECT_EQ(std::memcmp(&otm->otmTextMetrics, &tm, sizeof tm), 0);
    EXPECT_EQ(tm.tmHeight, tm.tmAscent + tm.tmDescent);
    // A positive height asks for the whole cell, ascent plus descent; one unit is allowed for
    // rounding.
    EXPECT_LE(std::abs(tm.tmHeight - 2048), 1);
    // A null buffer asks for the size, which includes the name strings stored after the structure.
    // The second call must then use exactly that many bytes.
    UINT needed = GetOutlineTextMetricsA(dc, 0, nullptr);
    std::vector<unsigned char> full(needed);
    ASSERT_EQ(
        GetOutlineTextMetricsA(dc, needed, reinterpret_cast<OUTLINETEXTMETRICA*>(full.data())),
        needed);
    auto* f = reinterpret_cast<OUTLINETEXTMETRICA*>(full.data());
    EXPECT_EQ(f->otmSize, needed);
    EXPECT_EQ(f->otmEMSquare, 2048u);
    // The name members are declared as pointers but hold byte offsets from the start of the
    // buffer, so the address is formed by adding them to it.
    EXPECT_STREQ(reinterpret_cast<const char*>(full.data() +
                                               reinterpret_cast<std::uintptr_t>(f->otmpFamilyName)),
                 "Times New Roman");
    EXPECT_EQ(GetOutlineTextMetricsA(dc, 8, f),
              0u); // too small for the text metrics

    int widths[256];
    ASSERT_TRUE(GetCharWidthA(dc, 0, 255, widths));
    ABC abc[256];
    ASSERT_TRUE(GetCharABCWidthsA(dc, 0, 255, abc));
    // Each FIXED lists its fraction before its whole part, so {0, 1} is 1.0 and the matrix leaves
    // the glyph unchanged.
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    for (int c = 0; c < 256; ++c) {
        GLYPHMETRICS gm{};
        ASSERT_NE(GetGlyphOutlineA(dc, UINT(c), GGO_METRICS, &gm, 0, nullptr, &identity),
                  GDI_ERROR);
        EXPECT_EQ(gm.gmCellIncX, widths[c]);
        // The advance is split into the space before the glyph, its black width and the space
        // after. The outer two may be negative, so the unsigned middle one is cast before the sum.
        EXPECT_EQ(abc[c].abcA + int(abc[c].abcB) + abc[c].abcC, widths[c]);
        char ch = char(c);
        SIZE ext{};
        GetTextExtentPoint32A(dc, &ch, 1, &ext);
        // Text of one character must be as wide as that character's advance, which ties the extent
        // call to the three width sources above.
        EXPECT_EQ(ext.cx, widths[c]);
    }
    char face[64];
    // The returned count includes the terminator: 15 characters plus 1 make 16.
    EXPECT_EQ(GetTextFaceA(dc, sizeof face, face), int(std::strlen("Times New Roman") + 1));
    EXPECT_STREQ(face, "Times New Roman");
    // Six bytes hold five characters and the terminator, so the name is cut to "Times" and the
    // count is what was written.
    EXPECT_EQ(GetTextFaceA(dc, 6, face), 6);
    EXPECT_STREQ(face, "Times");
    // SelectObject returns the font it replaces, so this one statement deselects the test's font
    // and then deletes it.
    DeleteObject(SelectObject(dc, GetStockObject(SYSTEM_FONT)));
    DeleteDC(dc);
}

TEST_F(FontTest, GlyphOutlineReportsItsSizeThenFillsTheBuffer) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT font = MakeFont("Arial", 2048);
    SelectObject(dc, font);
    const MAT2 identity{{0, 1}, {0, 0}, {0, 0}, {0, 1}};
    GLYPHMETRICS gm{};
    // With no buffer the call returns the bytes needed, which the test allocates before asking
    // again for the data.
    DWORD size = GetGlyphOutlineA(dc, 'B', GGO_NATIVE, &gm, 0, nullptr, &identity);
    ASSERT_NE(size, GDI_ERROR);
    // A polygon header alone takes 16 bytes, so a glyph with any contour records needs more.
    ASSERT_GT(size, 16u);
    std::vector<unsigned char> data(size);
    EXPECT_EQ(GetGlyphOutlineA(dc, 'B', GGO_NATIVE, &gm, size, data.data(), &identity), size);
    auto* header = reinterpret_cast<TTPOLYGONHEADER*>(data.data());
    EXPECT_EQ(header->dwType, DWORD(TT_POLYGON_TYPE));
    EXPECT_LE(header->cb, size);
    // One byte too few is an error; the outline isn't delivered in part.
    EXPECT_EQ(GetGlyphOutlineA(dc, 'B', GGO_NATIVE, &gm, size - 1, data.data(), &identity),
              GDI_ERROR);
    // Zero means that there is no outline to copy and is a success, unlike GDI_ERROR for the
    // missing matrix and the unknown format below.
    EXPECT_EQ(GetGlyphOutlineA(dc, ' ', GGO_NATIVE, &gm, 0, nullptr, &identity),
              0u); // blank
    EXPECT_EQ(GetGlyphOutlineA(dc, 'B', GGO_NATIVE, &gm, 0, nullptr, nullptr), GDI_ERROR);
    EXPECT_EQ(GetGlyphOutlineA(dc, 'B', GGO_BITMAP + 10, &gm, 0, nullptr, &identity), GDI_ERROR);
    DeleteObject(SelectObject(dc, GetStockObject(SYSTEM_FONT)));
    DeleteDC(dc);
}

TEST_F(FontTest, StockFontsAndTheDefaultFont) {
    HDC dc = CreateCompatibleDC(nullptr);
    TEXTMETRICA tm{};
    ASSERT_TRUE(GetTextMetricsA(dc, &tm)); // SYSTEM_FONT is selected in a new DC
    EXPECT_EQ(tm.tmHeight, 16);
    char face[32];
    GetTextFaceA(dc, sizeof face, face);
    EXPECT_STREQ(face, "System");
    for (int index : {SYSTEM_FONT, ANSI_VAR_FONT, DEFAULT_GUI_FONT, ANSI_FIXED_FONT}) {
        HGDIOBJ stock = GetStockObject(index);
        ASSERT_NE(stock, nullptr) << index;
        LOGFONTA lf{};
        EXPECT_EQ(GetObjectA(stock, sizeof lf, &lf), int(sizeof lf));
        EXPECT_GT(std::strlen(lf.lfFaceName), 0u);
        // Deleting reports success but must have no effect: the same handle has to come back
        // afterwards.
        EXPECT_TRUE(DeleteObject(stock)); // stock objects survive deletion
        EXPECT_EQ(GetStockObject(index), stock);
    }
    DeleteDC(dc);
}

TEST_F(FontTest, SaveAndRestoreKeepTheSelectedFont) {
    HDC dc = CreateCompatibleDC(nullptr);
    HFONT big = MakeFont("Arial", -40);
    // The font that was selected first is kept, to be put back before the context is deleted.
    HGDIOBJ system = SelectObject(dc, big);
    int level = SaveDC(dc);
    // The current state lets go of the big font here, so the copy pushed by SaveDC is its one
    // remaining user when it is deleted.
    SelectObject(dc, GetStockObject(SYSTEM_FONT));
    DeleteObject(big); // deferred: the saved state still holds it
    RestoreDC(dc, level);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    // Height less internal leading is the em. The system font's whole cell is 16 high, so 40 can
    // only come from the restored font.
    EXPECT_EQ(tm.tmHeight - tm.tmInternalLeading, 40);
    SelectObject(dc, system);
    DeleteDC(dc);
}

TEST_F(FontTest, MappingScalesTheFontAndTheMetricsComeBackInLogicalUnits) {
    HDC dc = CreateCompatibleDC(nullptr);
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 10, 10, nullptr);
    SetViewportExtEx(dc, 20, 20, nullptr); // two device pixels per logical unit
    // Fifty logical units are realised as a 100-pixel em here, and the metrics must be divided by
    // two on the way back to give about 50.
    HFONT font = MakeFont("Arial", -50);
    SelectObject(dc, font);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    EXPECT_NEAR(tm.tmHeight - tm.tmInternalLeading, 50, 1);
    SIZE ext{};
    GetTextExtentPoint32A(dc, kText, kLen, &ext);
    // The font stays selected while the scale drops to 1:1, so it has to be realised anew. If the
    // 100-pixel one were kept, the second extent would be about twice the first.
    SetViewportExtEx(dc, 10, 10, nullptr);
    SIZE plain{};
    GetTextExtentPoint32A(dc, kText, kLen, &plain);
    // The advances are rounded at two different sizes, so the logical widths agree only roughly.
    EXPECT_NEAR(ext.cx, plain.cx, 8);
    DeleteObject(SelectObject(dc, GetStockObject(SYSTEM_FONT)));
    DeleteDC(dc);
}

TEST_F(FontTest, DrawTextWrapsMeasuresAndDraws) {
    Canvas canvas(300, 200);
    HFONT font = MakeFont("Arial", -16);
    SelectObject(canvas.dc(), font);
    SetBkMode(canvas.dc(), TRANSPARENT);
    const char* text = "The quick brown fox jumps over the lazy dog";
    TEXTMETRICA tm{};
    GetTextMetricsA(canvas.dc(), &tm);
    // The rectangle fixes the wrapping width at 100 and starts with no height; measuring extends
    // its bottom by the height of the lines.
    RECT calc{10, 10, 110, 10};
    int h = DrawTextA(canvas.dc(), text, -1, &calc, DT_CALCRECT | DT_WORDBREAK | DT_EXPANDTABS);
    EXPECT_EQ(h % tm.tmHeight, 0);
    EXPECT_GE(h / tm.tmHeight, 3);
    EXPECT_EQ(calc.bottom, 10 + h);
    EXPECT_LE(calc.right, 110);
    EXPECT_EQ(canvas.Ink().right, 0); // measuring draws nothing
    RECT box{10, 10, 110, 10 + h};
    // Drawing must break the lines just as measuring did, or the returned height would differ and
    // text could leave the box.
    EXPECT_EQ(DrawTextA(canvas.dc(), text, -1, &box, DT_WORDBREAK | DT_CENTER), h);
    EXPECT_TRUE(Inside(canvas.Ink(), box));
    DWORD tabbed = GetTabbedTextExtentA(canvas.dc(), "a\tb", 3, 0, nullptr);
    SIZE b{};
    GetTextExtentPoint32A(canvas.dc(), "b", 1, &b);
    // With no tab stops given, stops come every 8 average character widths. The narrow "a" ends
    // before the first, so "b" starts there and its width is added. The result packs the width in
    // the low word and the height in the high word.
    EXPECT_EQ(LOWORD(tabbed), 8 * tm.tmAveCharWidth + b.cx);
    EXPECT_EQ(HIWORD(tabbed), tm.tmHeight);
    DeleteObject(font);
}

TEST_F(FontTest, EnumFontFamiliesNeedsADeviceContext) {
    // The lambda captures nothing so that it can be passed as a plain callback; the counter
    // travels through the LPARAM. Returning nonzero keeps the enumeration going.
    auto proc = [](const LOGFONTA*, const TEXTMETRICA*, DWORD, LPARAM lp) -> int {
        ++*reinterpret_cast<int*>(lp);
        return 1;
    };
    int count = 0;
    HDC dc = CreateCompatibleDC(nullptr);
    EnumFontFamiliesA(dc, nullptr, proc, reinterpret_cast<LPARAM>(&count));
    EXPECT_GT(count, 10);
    // The counter argument is 0, so the callback must not run at all: it would write through a
    // null pointer.
    EXPECT_EQ(EnumFontFamiliesA(nullptr, nullptr, proc, 0), 0);
    DeleteDC(dc);
}

namespace {

// Keeps a copy of each polygon fill for the test to read. Strokes and images are dropped, so text
// drawn in either of those ways would show up as missing fills.
class FakeVector : public VectorDevice {
public:
    void FillPolygons(const Contours& contours, int fillMode, COLORREF colour,
                      const Region&) override {
        fills.push_back({contours, fillMode, colour});
    }
    void StrokePolyline(const std::vector<PointD>&, bool, const VectorPen&,
                        const Region&) override {}
    void DrawImage(const RECT&, const Surface&, const Region&) override {}
    struct Fill {
        Contours contours;
        int mode;
        COLORREF colour;
    };
    std::vector<Fill> fills;
};

// Turns each call into one string in a shared list, which preserves the order between the two
// kinds; the "ext" prefix tells them apart. Text is copied by count, so it needs no terminator.
class FakeRecorder : public DcRecorder {
public:
    BOOL TextOut(int x, int y, const char* text, int count) override {
        calls.push_back(std::to_string(x) + "," + std::to_string(y) + ":" +
                        std::string(text, size_t(count)));
        return TRUE;
    }
    BOOL ExtTextOut(int x, int y, UINT, const RECT*, const char* text, UINT count,
                    const INT*) override {
        calls.push_back("ext " + std::to_string(x) + "," + std::to_string(y) + ":" +
                        std::string(text, count));
        return TRUE;
    }
    std::vector<std::string> calls;
};

} // namespace

TEST_F(FontTest, PrinterGetsGlyphOutlinesAsFilledPolygons) {
    auto device = std::make_unique<FakeVector>();
    // The raw pointer is taken before ownership moves into the context. It is used only while the
    // context exists, so all reads come before DeleteDC.
    FakeVector* fake = device.get();
    DeviceCaps caps;
    // The resolution is set explicitly so that the text metrics can later be seen to report the
    // device's 600 and not a screen value.
    caps.Set(LOGPIXELSX, 600);
    caps.Set(LOGPIXELSY, 600);
    HDC dc = CreateVectorDC(std::move(device), caps, RECT{0, 0, 5000, 5000});
    HFONT font = MakeFont("Arial", -200);
    SelectObject(dc, font);
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(10, 20, 30));
    ASSERT_TRUE(TextOutA(dc, 100, 100, "Ob", 2));
    ASSERT_EQ(fake->fills.size(), 2u);             // one fill per glyph
    EXPECT_EQ(fake->fills[0].contours.size(), 2u); // 'O' has two contours
    EXPECT_EQ(fake->fills[0].mode, WINDING);
    EXPECT_EQ(fake->fills[0].colour, RGB(10, 20, 30));
    SIZE ext{};
    GetTextExtentPoint32A(dc, "Ob", 2, &ext);
    TEXTMETRICA tm{};
    GetTextMetricsA(dc, &tm);
    EXPECT_EQ(tm.tmDigitizedAspectY, 600);
    for (const auto& fill : fake->fills)
        for (const auto& ring : fill.contours)
            for (const PointD& p : ring) {
                // Outline points are fractional, so one unit of slack is given on each side of the
                // cell that starts at (100,100).
                EXPECT_GE(p.x, 100 - 1);
                EXPECT_LE(p.x, 100 + ext.cx + 1);
                EXPECT_GE(p.y, 100 - 1);
                EXPECT_LE(p.y, 100 + ext.cy + 1);
            }
    DeleteObject(SelectObject(dc, GetStockObject(SYSTEM_FONT)));
    DeleteDC(dc);
}

TEST_F(FontTest, MetafileDcsRecordTheTextCalls) {
    auto recorder = std::make_unique<FakeRecorder>();
    // As with the vector device, the recorder is owned by the context after the move and is read
    // through this pointer until the context goes.
    FakeRecorder* fake = recorder.get();
    HDC dc = CreateRecordingDC(std::move(recorder));
    ASSERT_TRUE(TextOutA(dc, 3, 4, "abc", 3));
    ASSERT_TRUE(ExtTextOutA(dc, 5, 6, 0, nullptr, "de", 2, nullptr));
    // One entry for each call means that the text reached the recorder whole, neither split into
    // glyphs nor sent twice.
    ASSERT_EQ(fake->calls.size(), 2u);
    EXPECT_EQ(fake->calls[0], "3,4:abc");
    EXPECT_EQ(fake->calls[1], "ext 5,6:de");
    TEXTMETRICA tm{};
    EXPECT_TRUE(GetTextMetricsA(dc, &tm)); // queries answer as the screen
    DeleteDC(dc);
}
