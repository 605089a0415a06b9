// Metafile bytes from files and the clipboard are not trusted: broken and truncated records
// stop the playback with FALSE (what came before them is drawn), never the program.
#include "../gdi/canvas.h"
#include "../text/text_fixture.h"
#include "metafile_scene.h"

#include <initializer_list>

namespace {

using gditest::Canvas;
using namespace mftest;

using Bytes = std::vector<std::uint8_t>;

// Builds metafiles byte by byte, with a chosen flaw or with random damage, and plays them onto
// small canvases to see where playback stops and what was drawn. Little-endian writers feed the
// record builders, whose size field can be made to lie, and the file builders wrap the records in
// a consistent header and a closing record, so that the flaw under test is the one met. The sweeps
// start from a real recorded scene instead, cut or overwrite its bytes and repair the header's
// length so that the loader lets the data through to the player.
void Put16(Bytes& b, int v) {
    b.push_back(std::uint8_t(v));
    b.push_back(std::uint8_t(v >> 8));
}
// Low word first: 0x12345678 becomes the bytes 78 56 34 12.
void Put32(Bytes& b, std::uint32_t v) {
    Put16(b, int(v & 0xFFFF));
    Put16(b, int(v >> 16));
}

// A record with its size word taken from its parameters unless given.
Bytes Rec(int function, std::initializer_list<int> params, long words = -1) {
    Bytes b;
    // The size counts 16-bit words, its own three header words included, so two parameters give 5.
    // A given size changes this field alone and not the bytes that follow, and 0 counts as given.
    Put32(b, words >= 0 ? std::uint32_t(words) : std::uint32_t(3 + params.size()));
    Put16(b, function);
    for (int p : params) Put16(b, p);
    return b;
}

// The table gets four slots unless told otherwise, so indices 0 to 3 are valid in the cases below.
Bytes Wmf(std::initializer_list<Bytes> records, int objects = 4) {
    Bytes body;
    for (const Bytes& r : records) body.insert(body.end(), r.begin(), r.end());
    // The closing record is added here, so callers pass only the records they want to test.
    Bytes end = Rec(0, {});
    body.insert(body.end(), end.begin(), end.end());
    Bytes b;
    Put16(b, 1);
    Put16(b, 9);
    Put16(b, 0x300);
    // The length must agree with the bytes, header included, or the loader could refuse the file
    // before a record is played.
    Put32(b, std::uint32_t((18 + body.size()) / 2));
    Put16(b, objects);
    Put32(b, 64);
    Put16(b, 0);
    b.insert(b.end(), body.begin(), body.end());
    return b;
}

// The name labels a failure through SCOPED_TRACE, and the record is placed into an otherwise sound
// file. Both formats' tables use it.
struct Broken {
    const char* name;
    Bytes record;
};

// Returns -1 for bytes the loader refuses. A test expecting FALSE therefore shows that the file
// loaded and playback stopped, and one expecting TRUE cannot pass on a refused file.
BOOL Play(const Bytes& bytes, Canvas& canvas) {
    HMETAFILE mf = SetMetaFileBitsEx(UINT(bytes.size()), bytes.data());
    if (!mf) return -1;
    BOOL ok = PlayMetaFile(canvas.dc(), mf);
    DeleteMetaFile(mf);
    return ok;
}

TEST(WmfRobustness, BrokenRecordsStopThePlaybackAfterWhatCameBefore) {
    // The cases cover sizes that cannot hold a header or run past the file, counts larger than
    // their record, indices outside the table and missing parameters. Deleting index 4 is the
    // boundary case, one past the last of four slots.
    const Broken cases[] = {
        {"size zero", Rec(META_LINETO, {1, 1}, 0)},
        {"size below three words", Rec(META_LINETO, {1, 1}, 2)},
        {"size past the end", Rec(META_LINETO, {1, 1}, 0x7FFFFFFF)},
        {"polygon count past the record", Rec(META_POLYGON, {30000, 1, 2, 3, 4})},
        {"polypolygon counts past the record", Rec(META_POLYPOLYGON, {2, 3, 40000, 0, 0, 1, 1})},
        {"polypolygon polygons past the record", Rec(META_POLYPOLYGON, {65535, 3})},
        {"text count past the record", Rec(META_TEXTOUT, {200, 0x4141, 5, 5})},
        {"negative text count", Rec(META_TEXTOUT, {-5, 0x4141, 5, 5})},
        {"extended text past the record", Rec(META_EXTTEXTOUT, {5, 5, 100, 0, 0x4141})},
        {"select beyond the table", Rec(META_SELECTOBJECT, {500})},
        {"delete beyond the table", Rec(META_DELETEOBJECT, {4})},
        {"rectangle missing parameters", Rec(META_RECTANGLE, {1, 2})},
        {"pen missing parameters", Rec(META_CREATEPENINDIRECT, {0, 1})},
        {"font missing parameters", Rec(META_CREATEFONTINDIRECT, {12, 0, 0})},
        {"colour missing a word", Rec(META_SETTEXTCOLOR, {0x00FF})},
        {"dib header past the record",
         Rec(META_STRETCHDIB, {0x20, 0xCC, 0, 4, 4, 0, 0, 4, 4, 0, 0, 40, 0, 4, 0})},
        {"dib bits past the record",
         Rec(META_STRETCHDIB, {0x20, 0xCC, 0, 4, 4, 0, 0, 4, 4, 0, 0, 40, 0, 4000, 0, 4000, 0,
                               1,    24,   0, 0, 0, 0, 0, 0, 0, 0, 0, 0,  0, 0,    0, 0})},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        // The colour words 0x0000 and 0x00FF form 0x00FF0000, which is RGB(0, 0, 255). Rectangles
        // are stored bottom, right, top, left, so this one covers 0 to 10 and the one after the
        // broken record 10 to 20.
        Bytes bytes = Wmf({Rec(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x0000, 0x00FF, 0}),
                           Rec(META_SELECTOBJECT, {0}), Rec(META_SELECTOBJECT, {0}),
                           Rec(META_RECTANGLE, {10, 10, 0, 0}), c.record,
                           Rec(META_RECTANGLE, {20, 20, 10, 10})});
        Canvas canvas(24, 24);
        EXPECT_EQ(Play(bytes, canvas), FALSE);
        // Both samples are taken in the middle of a rectangle, away from the outline of the
        // default pen.
        EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 255));       // before the broken record
        EXPECT_EQ(canvas.At(15, 15), RGB(255, 255, 255)); // after it: not drawn
    }
}

TEST(WmfRobustness, ObjectsBeyondTheTableAreRefused) {
    // One slot: the second brush has nowhere to go.
    Bytes bytes = Wmf({Rec(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x0000, 0x00FF, 0}),
                       Rec(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x00FF, 0x0000, 0}),
                       Rec(META_SELECTOBJECT, {0}), Rec(META_RECTANGLE, {10, 10, 0, 0})},
                      1);
    Canvas canvas(12, 12);
    EXPECT_EQ(Play(bytes, canvas), FALSE);
    // Playback ends at the second create, so the rectangle behind it is not drawn, although the
    // first brush was fine.
    EXPECT_EQ(canvas.At(5, 5), RGB(255, 255, 255));
    // Selecting a free slot inside the table is harmless and skipped.
    Bytes free = Wmf({Rec(META_SELECTOBJECT, {2}), Rec(META_RECTANGLE, {10, 10, 0, 0})});
    Canvas other(12, 12);
    // Slot 2 is within the default four but was never filled. Playback goes on with the brush it
    // has.
    EXPECT_EQ(Play(free, other), TRUE);
}

TEST(WmfRobustness, UnknownRecordsAreSkipped) {
    // Skipping relies on the size word: one unknown record has four parameters and the other none,
    // and the next record must be found after both.
    Bytes withUnknown = Wmf({Rec(0x0626, {1, 2, 3, 4}), Rec(0x7777, {}),
                             Rec(META_CREATEBRUSHINDIRECT, {BS_SOLID, 0x0000, 0x00FF, 0}),
                             Rec(META_SELECTOBJECT, {0}), Rec(META_RECTANGLE, {10, 10, 0, 0})});
    Canvas canvas(12, 12);
    EXPECT_EQ(Play(withUnknown, canvas), TRUE);
    EXPECT_EQ(canvas.At(5, 5), RGB(0, 0, 255));
}

TEST(WmfRobustness, AFileCannotRestoreTheCallersSavedStates) {
    // Two restores with no save of the file's own before them, then two saves it never restores:
    // the first pair must not reach the caller's state, the second must not be left behind.
    Bytes bytes = Wmf({Rec(META_RESTOREDC, {-1}), Rec(META_RESTOREDC, {1}), Rec(META_SAVEDC, {}),
                       Rec(META_SAVEDC, {})});
    Canvas canvas(4, 4);
    SetTextColor(canvas.dc(), RGB(1, 1, 1));
    int level = SaveDC(canvas.dc());
    SetTextColor(canvas.dc(), RGB(2, 2, 2));
    EXPECT_EQ(Play(bytes, canvas), TRUE);
    // Had a restore in the file taken effect, the colour would be back at RGB(1, 1, 1).
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(2, 2, 2));
    // One restore must reach the caller's own save. If the file's saves were still stacked on top,
    // this would return to one of them and the colour would stay RGB(2, 2, 2).
    EXPECT_TRUE(RestoreDC(canvas.dc(), -1));
    EXPECT_EQ(GetTextColor(canvas.dc()), RGB(1, 1, 1));
    // The caller's level was popped just above, so restoring to it by number must fail.
    EXPECT_FALSE(RestoreDC(canvas.dc(), level));
}

// Pies, arcs and chords of boxes without area (a picture scaled down to nothing).
TEST(WmfRobustness, ConicsOfBoxesWithoutAreaPlaySafely) {
    // The stored order is second radial, first radial, then the box, each y before x. The first
    // three boxes are a single point with radials far outside it. The last is 10 high and has no
    // width, with both radials on its corner.
    Bytes bytes = Wmf({Rec(META_PIE, {5, 5, -2000, 2000, 0, 0, 0, 0}),
                       Rec(META_ARC, {5, 5, -2000, 2000, 0, 0, 0, 0}),
                       Rec(META_CHORD, {5, 5, -2000, 2000, 0, 0, 0, 0}),
                       Rec(META_PIE, {0, 0, 0, 0, 10, 0, 0, 0})});
    Canvas canvas(4, 4);
    // A shape without area counts as played, not as a broken record.
    EXPECT_EQ(Play(bytes, canvas), TRUE);
}

class MetafileTruncation : public text_test::FontTest {};

// Every cut of a real scene's bytes, and a run of damaged copies, play without harm.
TEST_F(MetafileTruncation, EveryCutAndDamagedCopyPlaysSafely) {
    SourceBitmap source;
    HDC recording = CreateMetaFileA(nullptr);
    DrawScene(recording, source);
    HMETAFILE mf = CloseMetaFile(recording);
    Bytes full = MetafileBytes(mf);
    DeleteMetaFile(mf);
    Canvas canvas(64, 64);
    int refused = 0, played = 0, stopped = 0;
    // A step of 3 gives cuts at odd as well as even lengths, so some records end in half a word.
    for (std::size_t cut = 0; cut < full.size(); cut += 3) {
        Bytes part(full.begin(), full.begin() + std::ptrdiff_t(cut));
        // The length field, bytes 6 to 9, is rewritten to the cut length. Otherwise the loader
        // would refuse the part for its size and the player would never meet the torn record.
        if (part.size() >= 10) {
            std::uint32_t words = std::uint32_t(part.size() / 2);
            part[6] = std::uint8_t(words), part[7] = std::uint8_t(words >> 8);
            part[8] = std::uint8_t(words >> 16), part[9] = std::uint8_t(words >> 24);
        }
        HMETAFILE m = SetMetaFileBitsEx(UINT(part.size()), part.data());
        if (!m) {
            ++refused;
            continue;
        }
        // A cut between two records leaves a shorter, sound metafile.
        ++(PlayMetaFile(canvas.dc(), m) ? played : stopped);
        DeleteMetaFile(m);
    }
    EXPECT_GT(refused, 0); // the cuts inside the header
    // A cut falls inside a record far more often than between two, so stops must clearly outnumber
    // full plays.
    EXPECT_GT(stopped, 4 * played);
    // A fixed seed makes the damage the same on each run, so a failing round can be repeated.
    std::uint32_t seed = 12345;
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = full;
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1103515245u + 12345u;
            // Offsets start after the 18-byte header, which keeps the file loadable, as the
            // assertion below requires. Position and value come from the upper bits of the
            // generator, whose low bits vary least.
            std::size_t at = 18 + (seed >> 8) % (damaged.size() - 18);
            damaged[at] = std::uint8_t(seed >> 24);
        }
        HMETAFILE m = SetMetaFileBitsEx(UINT(damaged.size()), damaged.data());
        ASSERT_NE(m, nullptr);
        // The result is ignored, since damage may hit a colour or a pixel and still leave a
        // playable file. The test is that the call returns.
        PlayMetaFile(canvas.dc(), m);
        DeleteMetaFile(m);
    }
}

TEST_F(MetafileTruncation, EnhancedMetafileCutsAndDamagePlaySafely) {
    SourceBitmap source;
    HDC recording = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    DrawScene(recording, source);
    HENHMETAFILE emf = CloseEnhMetaFile(recording);
    Bytes full = EnhMetafileBytes(emf);
    DeleteEnhMetaFile(emf);
    Canvas canvas(64, 64);
    RECT rect{0, 0, 64, 64};
    int played = 0, stopped = 0;
    for (std::size_t cut = 0; cut < full.size(); cut += 5) {
        Bytes part(full.begin(), full.begin() + std::ptrdiff_t(cut));
        // The enhanced header keeps its length in bytes, at 48 to 51, so shorter parts have no
        // complete field to repair.
        if (part.size() >= 52) {
            std::uint32_t n = std::uint32_t(part.size());
            for (int i = 0; i < 4; ++i) part[48 + std::size_t(i)] = std::uint8_t(n >> (8 * i));
        }
        HENHMETAFILE m = SetEnhMetaFileBits(UINT(part.size()), part.data());
        if (!m) continue;
        ++(PlayEnhMetaFile(canvas.dc(), m, &rect) ? played : stopped);
        DeleteEnhMetaFile(m);
    }
    EXPECT_GT(stopped, 4 * played);
    std::uint32_t seed = 777;
    for (int round = 0; round < 300; ++round) {
        Bytes damaged = full;
        for (int k = 0; k < 4; ++k) {
            seed = seed * 1103515245u + 12345u;
            // The first 108 bytes, the header, stay intact for the same reason as above.
            std::size_t at = 108 + (seed >> 8) % (damaged.size() - 108);
            damaged[at] = std::uint8_t(seed >> 24);
        }
        HENHMETAFILE m = SetEnhMetaFileBits(UINT(damaged.size()), damaged.data());
        ASSERT_NE(m, nullptr);
        PlayEnhMetaFile(canvas.dc(), m, &rect);
        // Each damaged copy is also converted to the old format, which walks the same records by
        // another route. The first call asks for the size and the second fills the buffer.
        Bytes wmf(GetWinMetaFileBits(m, 0, nullptr, MM_ANISOTROPIC, nullptr));
        GetWinMetaFileBits(m, UINT(wmf.size()), wmf.data(), MM_ANISOTROPIC, nullptr);
        DeleteEnhMetaFile(m);
    }
}

// Index 0 belongs to the metafile, so the default of two handles leaves one slot for a created
// object.
Bytes EmfWith(const Bytes& record, int handles = 2) {
    Bytes b(108, 0);
    auto put = [&](std::size_t at, std::uint32_t v) {
        for (int i = 0; i < 4; ++i) b[at + std::size_t(i)] = std::uint8_t(v >> (8 * i));
    };
    put(0, 1);
    put(4, 108);
    // Right and bottom of the frame in 0.01 mm, a picture 10 mm square. Left and top stay zero.
    put(32, 1000), put(36, 1000);
    put(40, 0x464D4520);
    put(44, 0x10000);
    b[56] = std::uint8_t(handles);
    put(72, 1024), put(76, 768), put(80, 271), put(84, 203);
    b.insert(b.end(), record.begin(), record.end());
    Bytes end(20, 0);
    // Type 14 closes the file. Its size of 20 bytes is given at offset 4 and again in the last
    // four bytes.
    end[0] = 14, end[4] = 20, end[12] = 16, end[16] = 20;
    b.insert(b.end(), end.begin(), end.end());
    // Written last, once the record and the closing record are in and the total is known.
    put(48, std::uint32_t(b.size()));
    return b;
}

Bytes EmrOf(std::uint32_t type, std::initializer_list<std::uint32_t> params, long size = -1) {
    Bytes b;
    Put32(b, type);
    // Here the size is in bytes and includes the eight of type and size, so two parameters give
    // 16.
    Put32(b, size >= 0 ? std::uint32_t(size) : std::uint32_t(8 + 4 * params.size()));
    for (std::uint32_t p : params) Put32(b, p);
    return b;
}

TEST(EmfRobustness, BrokenRecordsAreRefused) {
    // The count 0x40000000 is chosen for its product: times four bytes it wraps to 0 in 32 bits,
    // so a check done in that width would accept it. The text case claims 100 characters from
    // offset 76 of an 80-byte record, and the disagreeing polypolygon announces 9 points in total
    // but 3 in its one polygon.
    const Broken cases[] = {
        {"size below eight", EmrOf(EMR_LINETO, {1, 1}, 4)},
        {"size past the end", EmrOf(EMR_LINETO, {1, 1}, 0x7FFFFFF0)},
        {"polygon count past the record", EmrOf(EMR_POLYGON16, {0, 0, 9, 9, 5000, 0})},
        {"polypolygon counts disagree", EmrOf(EMR_POLYPOLYGON16, {0, 0, 9, 9, 1, 9, 3, 0, 0})},
        {"polypolygon polygons past the record",
         EmrOf(EMR_POLYPOLYGON, {0, 0, 9, 9, 0x40000000, 0})},
        {"text string past the record",
         EmrOf(EMR_EXTTEXTOUTW, {0, 0, 0, 0, 1, 0, 0, 5, 5, 100, 76, 0, 0, 0, 0, 0, 0, 0x41})},
        {"select beyond the table", EmrOf(EMR_SELECTOBJECT, {9})},
        {"create into index zero", EmrOf(EMR_CREATEBRUSHINDIRECT, {0, 0, 0xFF, 0})},
        {"dib past the record", EmrOf(EMR_STRETCHDIBITS, {0, 0, 9, 9, 0, 0, 0, 0, 4, 4, 80, 40, 120,
                                                          64, 0, 0xCC0020, 4, 4})},
        {"region rectangles past the record", EmrOf(EMR_EXTSELECTCLIPRGN, {48, 5, 32, 1, 9})},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.name);
        Bytes bytes = EmfWith(c.record);
        HENHMETAFILE m = SetEnhMetaFileBits(UINT(bytes.size()), bytes.data());
        // The file around the record is sound, so loading must succeed and the refusal must come
        // from playback.
        ASSERT_NE(m, nullptr);
        Canvas canvas(8, 8);
        RECT rect{0, 0, 8, 8};
        EXPECT_EQ(PlayEnhMetaFile(canvas.dc(), m, &rect), FALSE);
        DeleteEnhMetaFile(m);
    }
    // A header that is not one.
    Bytes bad = EmfWith(EmrOf(EMR_SAVEDC, {}));
    // Clears one byte of the signature and leaves the rest of the header valid.
    bad[40] = 0;
    EXPECT_EQ(SetEnhMetaFileBits(UINT(bad.size()), bad.data()), nullptr);
    Bytes good = EmfWith(EmrOf(EMR_SAVEDC, {}));
    // One byte less than the header declares is enough for a refusal.
    EXPECT_EQ(SetEnhMetaFileBits(UINT(good.size() - 1), good.data()), nullptr);
}

} // namespace
