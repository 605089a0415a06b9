/*
 * Checks glyph outlines in three forms: the byte records of the Windows native format, the metrics
 * that go with them, and flattened polygons in device space. The native records are parsed back
 * into contours and compared point by point with what FreeType loads unscaled from the same face,
 * which works because the fonts are realised at an em equal to their design units. Cubic glyphs
 * are compared by their on-curve points, while the cubic-to-quadratic conversion is tested
 * separately on random curves by measuring distances.
 */
#include "platform/gdi/glyph_outline.h"

#include "text_fixture.h"

#include FT_BBOX_H

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <random>

using namespace platform;
using text_test::FontTest;

namespace {

// A negative height asks for that em size and a positive one for a cell of that height, so the
// sign matters to the callers. The structure is zeroed first and at most LF_FACESIZE - 1
// characters are copied, which leaves the name terminated even when it is cut.
LOGFONTA Logical(const char* face, LONG height) {
    LOGFONTA lf{};
    lf.lfHeight = height;
    lf.lfWeight = 400;
    std::strncpy(lf.lfFaceName, face, LF_FACESIZE - 1);
    return lf;
}

// Reads a little-endian 16.16 fixed-point number, fraction word first. The bytes 00 80 01 00 give
// 0x00018000, or 98304 / 65536 = 1.5; the bytes 00 00 FF FF give -1.0 through the signed
// conversion.
double FixedValue(const unsigned char* p) {
    std::int32_t raw = std::int32_t(std::uint32_t(p[0]) | std::uint32_t(p[1]) << 8 |
                                    std::uint32_t(p[2]) << 16 | std::uint32_t(p[3]) << 24);
    return raw / 65536.0;
}
unsigned U16(const unsigned char* p) {
    return unsigned(p[0]) | unsigned(p[1]) << 8;
}
std::uint32_t U32(const unsigned char* p) {
    return std::uint32_t(U16(p)) | std::uint32_t(U16(p + 2)) << 16;
}

// For a line record each point is a vertex. For a quadratic spline record all but the last point
// are control points, and the curve passes midway between neighbouring controls.
struct Record {
    unsigned type;
    std::vector<OutlinePoint> points;
};
// The start comes from the polygon header and is not repeated in the first record, so comparisons
// have to put it in front of the record points.
struct Contour {
    OutlinePoint start;
    std::vector<Record> records;
};

// Reads the records back, checking every size field on the way.
std::vector<Contour> Parse(const std::vector<unsigned char>& data) {
    std::vector<Contour> out;
    size_t at = 0;
    while (at < data.size()) {
        EXPECT_LE(at + 16, data.size());
        // The size counts the 16-byte header as well as the records, so at + cb is where the next
        // contour begins.
        std::uint32_t cb = U32(&data[at]);
        EXPECT_EQ(U32(&data[at + 4]), unsigned(TT_POLYGON_TYPE));
        EXPECT_LE(at + cb, data.size());
        Contour c;
        c.start = {FixedValue(&data[at + 8]), FixedValue(&data[at + 12])};
        size_t p = at + 16;
        // A record is a two-byte type, a two-byte point count and then 8 bytes per point; a line
        // record with 3 points takes 4 + 24 = 28 bytes.
        while (p < at + cb) {
            Record r;
            r.type = U16(&data[p]);
            unsigned n = U16(&data[p + 2]);
            EXPECT_GT(n, 0u);
            p += 4;
            for (unsigned i = 0; i < n; ++i, p += 8)
                r.points.push_back({FixedValue(&data[p]), FixedValue(&data[p + 4])});
            c.records.push_back(r);
        }
        // The records must use up the contour exactly; a wrong count or size would leave p short
        // of the end or beyond it.
        EXPECT_EQ(p, at + cb);
        out.push_back(c);
        at += cb;
    }
    return out;
}

// The default tolerance is several times the 1/65536 step of the stored coordinates, so rounding
// to fixed point does not count as a difference.
bool Same(OutlinePoint a, OutlinePoint b, double eps = 1e-4) {
    return std::fabs(a.x - b.x) < eps && std::fabs(a.y - b.y) < eps;
}

} // namespace

// At an em of exactly the font's units per em, device units are font units.
TEST_F(FontTest, NativeOutlineOfATrueTypeGlyphIsTheFontsOwn) {
    auto font = FontInstance::Realize(Logical("Arial", -2048));
    ASSERT_TRUE(font);
    for (unsigned char code : {'I', 'O', 'g', '&', 'e'}) {
        std::vector<unsigned char> data;
        ASSERT_TRUE(GetGlyphNativeOutline(*font, code, false, GlyphTransform{}, data));
        std::vector<Contour> contours = Parse(data);

        FT_Face face = font->Face().face;
        // This load overwrites the face's glyph slot, to which o refers, so the native outline is
        // fetched before it and o is used only until the next load.
        ASSERT_EQ(FT_Load_Glyph(face, font->GlyphForCode(code), FT_LOAD_NO_SCALE), 0);
        const FT_Outline& o = face->glyph->outline;
        ASSERT_EQ(contours.size(), size_t(o.n_contours)) << code;
        int first = 0;
        for (int c = 0; c < o.n_contours; ++c) {
            int last = o.contours[c];
            // Every point of the font once, in order, starting at the contour's first point
            // (these glyphs start on the curve); the closing point appears only when a
            // spline ends there.
            std::vector<std::pair<OutlinePoint, bool>> font_points;
            for (int i = first; i <= last; ++i)
                font_points.push_back({{double(o.points[i].x), double(o.points[i].y)},
                                       FT_CURVE_TAG(o.tags[i]) == FT_CURVE_TAG_ON});
            ASSERT_TRUE(font_points[0].second);
            // Each point is paired with whether it lies on the curve, in the same form as the
            // font's list. The header's start point is on the curve by definition.
            std::vector<std::pair<OutlinePoint, bool>> ours{{contours[c].start, true}};
            for (const Record& r : contours[c].records) {
                ASSERT_TRUE(r.type == TT_PRIM_LINE || r.type == TT_PRIM_QSPLINE);
                for (size_t i = 0; i < r.points.size(); ++i)
                    ours.push_back(
                        {r.points[i], r.type == TT_PRIM_LINE || i + 1 == r.points.size()});
            }
            // A contour whose last stretch is a spline has to name its end, which is the start
            // point again. The font leaves that point implied, so it is checked and removed before
            // the lists are compared.
            if (ours.size() == font_points.size() + 1) {
                EXPECT_TRUE(Same(ours.back().first, ours.front().first));
                ours.pop_back();
            }
            ASSERT_EQ(ours.size(), font_points.size()) << code << " contour " << c;
            for (size_t i = 0; i < ours.size(); ++i) {
                EXPECT_TRUE(Same(ours[i].first, font_points[i].first)) << code << " " << i;
                EXPECT_EQ(ours[i].second, font_points[i].second) << code << " " << i;
            }
            // FreeType stores only the last point index of each contour, so the next one begins
            // right after it.
            first = last + 1;
        }
    }
}

// The same glyph is taken at a large size, at a small size, and at the small size through a
// matrix. Records and points must correspond one to one, so scaling may not change how the outline
// is split up.
TEST_F(FontTest, NativeOutlineScalesWithTheFontAndTheMatrix) {
    auto big = FontInstance::Realize(Logical("Arial", -2048));
    auto small = FontInstance::Realize(Logical("Arial", -16));
    std::vector<unsigned char> a, b, c;
    ASSERT_TRUE(GetGlyphNativeOutline(*big, 'O', false, GlyphTransform{}, a));
    ASSERT_TRUE(GetGlyphNativeOutline(*small, 'O', false, GlyphTransform{}, b));
    ASSERT_TRUE(GetGlyphNativeOutline(*small, 'O', false, GlyphTransform{2, 0, 0, 0.5}, c));
    auto ca = Parse(a), cb = Parse(b), cc = Parse(c);
    ASSERT_EQ(ca.size(), cb.size());
    ASSERT_EQ(ca.size(), cc.size());
    for (size_t i = 0; i < ca.size(); ++i) {
        ASSERT_EQ(ca[i].records.size(), cb[i].records.size());
        for (size_t r = 0; r < ca[i].records.size(); ++r)
            for (size_t p = 0; p < ca[i].records[r].points.size(); ++p) {
                OutlinePoint fu = ca[i].records[r].points[p];
                OutlinePoint px = cb[i].records[r].points[p];
                OutlinePoint m = cc[i].records[r].points[p];
                // A font coordinate of 1024 becomes 1024 * 16 / 2048 = 8 pixels, and the matrix
                // then turns it into 16 across or 4 up. The tolerances are one and two steps of
                // the fixed-point format.
                EXPECT_NEAR(px.x, fu.x * 16 / 2048, 1.0 / 65536);
                EXPECT_NEAR(px.y, fu.y * 16 / 2048, 1.0 / 65536);
                EXPECT_NEAR(m.x, px.x * 2, 2.0 / 65536);
                EXPECT_NEAR(m.y, px.y * 0.5, 2.0 / 65536);
            }
    }
}

TEST_F(FontTest, CubicGlyphsBecomeQuadraticSplinesThroughTheFontsPoints) {
    // The em of 1000 makes device units equal the design units of this face, so its points can be
    // compared with the unscaled load below.
    auto font = FontInstance::Realize(Logical("Nimbus Sans", -1000));
    ASSERT_TRUE(font);
    ASSERT_TRUE(font->Face().cff);
    for (unsigned char code : {'O', 'S', 'g', 'I'}) {
        std::vector<unsigned char> data;
        ASSERT_TRUE(GetGlyphNativeOutline(*font, code, false, GlyphTransform{}, data));
        std::vector<Contour> contours = Parse(data);
        FT_Face face = font->Face().face;
        ASSERT_EQ(FT_Load_Glyph(face, font->GlyphForCode(code), FT_LOAD_NO_SCALE), 0);
        const FT_Outline& o = face->glyph->outline;
        ASSERT_EQ(contours.size(), size_t(o.n_contours)) << code;
        int first = 0;
        for (int c = 0; c < o.n_contours; ++c) {
            int last = o.contours[c];
            // The font's on-curve points, in order, are the start, the line points and the ends
            // of the splines; each cubic is one spline record.
            std::vector<OutlinePoint> on;
            int cubics = 0;
            for (int i = first; i <= last; ++i) {
                char tag = FT_CURVE_TAG(o.tags[i]);
                ASSERT_NE(tag, FT_CURVE_TAG_CONIC);
                // Off-curve points come in pairs in a cubic outline. The extra increment skips the
                // second control point, so each pair counts as one curve.
                if (tag == FT_CURVE_TAG_ON)
                    on.push_back({double(o.points[i].x), double(o.points[i].y)});
                else
                    ++cubics, ++i; // two control points per cubic
            }
            std::vector<OutlinePoint> ours{contours[c].start};
            int splines = 0;
            for (const Record& r : contours[c].records) {
                EXPECT_NE(r.type, unsigned(TT_PRIM_CSPLINE));
                if (r.type == TT_PRIM_QSPLINE) {
                    ++splines;
                    // Only the end of a spline is one of the font's own points; the ones before it
                    // are controls made by the conversion and have no counterpart to compare with.
                    ours.push_back(r.points.back());
                } else {
                    ours.insert(ours.end(), r.points.begin(), r.points.end());
                }
            }
            // As with TrueType glyphs, a closing spline repeats the start, which the font's list
            // holds once.
            if (ours.size() == on.size() + 1 && Same(ours.back(), ours.front())) ours.pop_back();
            EXPECT_EQ(splines, cubics) << code;
            ASSERT_EQ(ours.size(), on.size()) << code;
            for (size_t i = 0; i < on.size(); ++i) EXPECT_TRUE(Same(ours[i], on[i])) << code << i;
            first = last + 1;
        }
    }
}

TEST(CubicToQuadratic, FollowsTheCubicWithinTheTolerance) {
    // The fixed seed makes a failing trial number repeatable.
    std::mt19937 random(7);
    std::uniform_real_distribution<double> coord(-500, 500);
    // Distance from a point to a segment, not to the endless line: t is the projection clamped to
    // the ends. For a = (0,0), b = (10,0) and p = (13,4), t is 1.3 clamped to 1 and the distance
    // is 5. A segment of zero length gives the distance to a.
    auto segmentDistance = [](OutlinePoint p, OutlinePoint a, OutlinePoint b) {
        double dx = b.x - a.x, dy = b.y - a.y, len = dx * dx + dy * dy;
        double t = len > 0 ? std::clamp(((p.x - a.x) * dx + (p.y - a.y) * dy) / len, 0.0, 1.0) : 0;
        return std::hypot(p.x - a.x - t * dx, p.y - a.y - t * dy);
    };
    for (int trial = 0; trial < 100; ++trial) {
        OutlinePoint p[4];
        for (auto& q : p) q = {coord(random), coord(random)};
        const double tol = 0.5;
        // The result holds control points only, one for each quadratic piece. The ends p[0] and
        // p[3] are known to the caller and the joints between pieces are implied.
        std::vector<OutlinePoint> q = CubicToQuadratic(p[0], p[1], p[2], p[3], tol);
        ASSERT_FALSE(q.empty());
        ASSERT_LE(q.size(), 32u);
        if (q.size() == 32) continue; // a cusp may need more pieces than allowed
        // The cubic as a fine polyline; every point of the spline lies near it.
        std::vector<OutlinePoint> cubic;
        for (int i = 0; i <= 1000; ++i) {
            double t = i / 1000.0, u = 1 - t;
            cubic.push_back({u * u * u * p[0].x + 3 * u * u * t * p[1].x + 3 * u * t * t * p[2].x +
                                 t * t * t * p[3].x,
                             u * u * u * p[0].y + 3 * u * u * t * p[1].y + 3 * u * t * t * p[2].y +
                                 t * t * t * p[3].y});
        }
        // Rebuilds each piece from its control point. Inner ends are the midpoints between
        // neighbours, so controls (0,10) and (20,10) meet at (10,10); the outer ends are those of
        // the cubic.
        for (size_t i = 0; i < q.size(); ++i) {
            OutlinePoint s =
                i == 0 ? p[0] : OutlinePoint{(q[i - 1].x + q[i].x) / 2, (q[i - 1].y + q[i].y) / 2};
            OutlinePoint e = i + 1 == q.size() ? p[3]
                                               : OutlinePoint{(q[i].x + q[i + 1].x) / 2,
                                                              (q[i].y + q[i + 1].y) / 2};
            for (int k = 0; k <= 8; ++k) {
                double t = k / 8.0, u = 1 - t;
                OutlinePoint pt{u * u * s.x + 2 * u * t * q[i].x + t * t * e.x,
                                u * u * s.y + 2 * u * t * q[i].y + t * t * e.y};
                double best = 1e18;
                for (size_t c = 1; c < cubic.size(); ++c)
                    best = std::min(best, segmentDistance(pt, cubic[c - 1], cubic[c]));
                // The added 0.1 leaves room for the cubic being measured as a polyline of 1000
                // chords instead of the exact curve.
                EXPECT_LE(best, tol + 0.1) << trial;
            }
        }
    }
}

TEST_F(FontTest, GlyphMetricsGiveTheBlackBoxAndTheAdvance) {
    auto font = FontInstance::Realize(Logical("Arial", -2048));
    GLYPHMETRICS gm;
    ASSERT_TRUE(GetGlyphMetrics(*font, 'H', false, GlyphTransform{}, gm));
    FT_Face face = font->Face().face;
    ASSERT_EQ(FT_Load_Glyph(face, font->GlyphForCode('H'), FT_LOAD_NO_SCALE), 0);
    FT_BBox box;
    FT_Outline_Get_BBox(&face->glyph->outline, &box);
    // The origin is the top left corner of the black box with y pointing up, hence xMin paired
    // with yMax.
    EXPECT_EQ(gm.gmptGlyphOrigin.x, box.xMin);
    EXPECT_EQ(gm.gmptGlyphOrigin.y, box.yMax);
    EXPECT_EQ(LONG(gm.gmBlackBoxX), box.xMax - box.xMin);
    EXPECT_EQ(LONG(gm.gmBlackBoxY), box.yMax - box.yMin);
    EXPECT_EQ(gm.gmCellIncX, face->glyph->advance.x);
    EXPECT_EQ(gm.gmCellIncY, 0);

    auto small = FontInstance::Realize(Logical("Arial", 2048)); // a cell of 2048
    // The metrics call and the instance's own advance must agree for every byte code, or text
    // measured by one would not line up with glyphs placed by the other.
    for (int c = 0; c < 256; ++c) {
        ASSERT_TRUE(GetGlyphMetrics(*small, unsigned(c), false, GlyphTransform{}, gm));
        EXPECT_EQ(gm.gmCellIncX, small->Advance(static_cast<unsigned char>(c))) << c;
    }
    ASSERT_TRUE(GetGlyphMetrics(*small, ' ', false, GlyphTransform{}, gm));
    EXPECT_EQ(gm.gmBlackBoxX, 1u); // blank glyphs have a one-pixel box
    EXPECT_EQ(gm.gmBlackBoxY, 1u);
}

TEST_F(FontTest, FlattenedOutlinesAreClosedDevicePolygons) {
    PolygonOutline square;
    for (auto [x, y] : {std::pair{0.0, 0.0}, {10.0, 0.0}, {10.0, 10.0}, {0.0, 10.0}})
        square.AddPoint(x, y);
    square.CloseContour();
    // The offsets are the device position of the glyph origin. Point (10,10) lands at (100 + 10,
    // 50 - 10) = (110,40), and the closed ring does not repeat its first point.
    auto polys = FlattenOutline(square.Outline(), 100, 50, 0.1);
    ASSERT_EQ(polys.size(), 1u);
    ASSERT_EQ(polys[0].size(), 4u);
    EXPECT_TRUE(Same(polys[0][0], {100, 50}));
    EXPECT_TRUE(Same(polys[0][2], {110, 40})); // y up becomes y down

    auto font = FontInstance::Realize(Logical("Arial", -200));
    FT_Outline* o = font->DrawnOutline(font->GlyphForCode('O'));
    ASSERT_TRUE(o);
    // With the origin at 0,0 the rings and the pixel box share one frame, so every flattened point
    // must lie in the box.
    PixelBox box = OutlineBox(*o);
    auto rings = FlattenOutline(*o, 0, 0, 0.05);
    ASSERT_EQ(rings.size(), 2u);
    for (const auto& ring : rings) {
        // A ring of 'O' is curved, so a small tolerance must yield many points; a handful would
        // mean that only the curve ends were kept.
        EXPECT_GT(ring.size(), 16u);
        for (OutlinePoint p : ring) {
            EXPECT_GE(p.x, box.left);
            EXPECT_LE(p.x, box.right);
            EXPECT_GE(p.y, box.top);
            EXPECT_LE(p.y, box.bottom);
        }
    }
}
