// The bytes the metafile DCs write: header fields, record layouts, the object table's
// lowest-free-index rule, stock objects, the 16-bit clamp, the EMF header and frame, files.
#include "../text/text_fixture.h"
#include "metafile_scene.h"
#include "support/temp_folder.h"

#include <algorithm>

namespace {

using namespace mftest;

// Records short drawing sequences into in-memory metafile DCs, takes the bytes out and compares
// them field by field with the layouts and rules expected of both formats. A test hands a
// captureless lambda to one of the two recorders, which opens the DC, runs the calls, closes the
// DC into a metafile handle, copies the bytes and deletes the handle. The record walkers then
// split the bytes into views of offset, size and function or type, and the assertions read fields
// at offsets from the record's start. Other tests call the API directly, for files on disk,
// refused input and enumeration with a callback.
std::vector<std::uint8_t> Record(void (*draw)(HDC)) {
    HDC dc = CreateMetaFileA(nullptr);
    draw(dc);
    HMETAFILE mf = CloseMetaFile(dc);
    std::vector<std::uint8_t> bytes = MetafileBytes(mf);
    DeleteMetaFile(mf);
    return bytes;
}

// Null for the reference DC, file and frame gives a memory metafile on the default device, with a
// frame left for the recording to work out. The frame test below depends on that last null.
std::vector<std::uint8_t> RecordEnh(void (*draw)(HDC)) {
    HDC dc = CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr);
    draw(dc);
    HENHMETAFILE mf = CloseEnhMetaFile(dc);
    std::vector<std::uint8_t> bytes = EnhMetafileBytes(mf);
    DeleteEnhMetaFile(mf);
    return bytes;
}

// The parameter words of a record.
std::vector<std::int16_t> Params(const std::vector<std::uint8_t>& b, const WmfRecordView& r) {
    std::vector<std::int16_t> out;
    // A record's size counts its own three header words, two for the size and one for the
    // function, so five words mean two parameters. Adding 3 to i, instead of subtracting it from
    // the unsigned size, keeps a size below three from wrapping to a huge count.
    for (std::size_t i = 0; i + 3 < r.words; ++i)
        out.push_back(std::int16_t(U16(b, r.offset + 6 + 2 * i)));
    return out;
}

// Keeps the matches in file order, so a test can check how many there are and then index them in
// the order of the drawing calls.
std::vector<WmfRecordView> Only(const std::vector<WmfRecordView>& all, std::uint16_t function) {
    std::vector<WmfRecordView> out;
    std::copy_if(all.begin(), all.end(), std::back_inserter(out),
                 [&](const WmfRecordView& r) { return r.function == function; });
    return out;
}

// Besides the header, this pins the parameter order of the old format: arguments are stored last
// to first, so a call's final argument comes first in its record.
TEST(WmfFormat, HeaderAndRecordsFollowThePublishedLayout) {
    std::vector<std::uint8_t> b = Record([](HDC dc) {
        HPEN pen = CreatePen(PS_DOT, 2, RGB(1, 2, 3));
        SelectObject(dc, pen);
        Rectangle(dc, 10, 20, 30, 40);
        TextOutA(dc, 5, 6, "abc", 3);
        // The pen has to leave the DC before it is deleted. Selecting the stock pen also makes the
        // recorder write a second create record, which is why two pens are expected below.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        DeleteObject(pen);
    });
    ASSERT_GE(b.size(), 18u);
    EXPECT_EQ(U16(b, 0), 1);
    EXPECT_EQ(U16(b, 2), 9);
    EXPECT_EQ(U16(b, 4), 0x0300);
    // The header holds the file's length in 16-bit words, hence the doubling.
    EXPECT_EQ(U32(b, 6) * 2, b.size());
    std::vector<WmfRecordView> records = WmfRecords(b);
    std::uint32_t largest = 0;
    for (const auto& r : records) largest = std::max(largest, r.words);
    // The largest record's size is in words too, and the maximum is taken over the closing record
    // as well.
    EXPECT_EQ(U32(b, 12), largest);
    EXPECT_EQ(U16(b, 10), 2); // the pen at 0, the stock pen's equivalent at 1
    ASSERT_FALSE(records.empty());
    EXPECT_EQ(records.back().function, 0);
    EXPECT_EQ(records.back().words, 3u);

    auto pens = Only(records, META_CREATEPENINDIRECT);
    ASSERT_EQ(pens.size(), 2u);
    // Style, width as an x and y pair, then the colour as two words, low word first: RGB(1, 2, 3)
    // is 0x00030201, giving 0x0201 and 0x0003.
    EXPECT_EQ(Params(b, pens[0]), (std::vector<std::int16_t>{PS_DOT, 2, 0, 0x0201, 0x0003}));
    auto rect = Only(records, META_RECTANGLE);
    ASSERT_EQ(rect.size(), 1u);
    EXPECT_EQ(Params(b, rect[0]), (std::vector<std::int16_t>{40, 30, 20, 10}));
    auto text = Only(records, META_TEXTOUT);
    ASSERT_EQ(text.size(), 1u);
    std::vector<std::int16_t> t = Params(b, text[0]);
    // One word of count, two for the three characters padded to an even length, and one each for y
    // and x.
    ASSERT_EQ(t.size(), 5u);
    EXPECT_EQ(t[0], 3);
    // The string begins after the six header bytes and the two-byte count.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(&b[text[0].offset + 8]), 3), "abc");
    EXPECT_EQ(t[3], 6); // y before x
    EXPECT_EQ(t[4], 5);
    auto deleted = Only(records, META_DELETEOBJECT);
    // Only the created pen is deleted. The stock pen's equivalent keeps its slot to the end of the
    // file.
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(Params(b, deleted[0]), (std::vector<std::int16_t>{0}));
}

// The select and delete records carry table indices, not handles, so a wrong slot choice here
// would make playback use another object.
TEST(WmfFormat, ObjectsTakeTheLowestFreeIndexAndStockObjectsAreCreatedOnce) {
    std::vector<std::uint8_t> b = Record([](HDC dc) {
        HPEN a = CreatePen(PS_SOLID, 1, RGB(255, 0, 0));
        HBRUSH brush = CreateSolidBrush(RGB(0, 255, 0));
        SelectObject(dc, a);                         // index 0
        SelectObject(dc, brush);                     // index 1
        SelectObject(dc, GetStockObject(BLACK_PEN)); // index 2, created as an equivalent
        DeleteObject(a);                             // frees 0
        HPEN c = CreatePen(PS_SOLID, 1, RGB(0, 0, 255));
        SelectObject(dc, c);                         // takes 0 again
        SelectObject(dc, GetStockObject(BLACK_PEN)); // already in the file
        SelectObject(dc, c);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(c);
        DeleteObject(brush);
    });
    std::vector<WmfRecordView> records = WmfRecords(b);
    std::vector<std::string> calls;
    for (const auto& r : records) {
        std::vector<std::int16_t> p = Params(b, r);
        switch (r.function) {
        case META_CREATEPENINDIRECT:
            // The colour follows six header bytes, two of style and four of width. In a brush
            // record only the style comes before it, hence offset 8 there.
            calls.push_back("pen " + std::to_string(U32(b, r.offset + 12)));
            break;
        case META_CREATEBRUSHINDIRECT:
            calls.push_back("brush " + std::to_string(U32(b, r.offset + 8)));
            break;
        case META_SELECTOBJECT:
            calls.push_back("select " + std::to_string(p[0]));
            break;
        case META_DELETEOBJECT:
            calls.push_back("delete " + std::to_string(p[0]));
            break;
        default:
            break;
        }
    }
    // The numbers are colours as 0x00BBGGRR: 255 is red, 65280 green, 16711680 blue and 16777215
    // white. The blue pen reuses slot 0 after the red one's delete, the second BLACK_PEN adds only
    // a select of slot 2, and the white brush takes 3 because 0 to 2 are occupied.
    EXPECT_EQ(calls, (std::vector<std::string>{"pen 255", "select 0", "brush 65280", "select 1",
                                               "pen 0", "select 2", "delete 0", "pen 16711680",
                                               "select 0", "select 2", "select 0", "brush 16777215",
                                               "select 3", "delete 0", "delete 1"}));
    // The header counts the slots needed at once, not the creations: five create records fit in
    // four slots.
    EXPECT_EQ(U16(b, 10), 4);
}

TEST(WmfFormat, CoordinatesBeyondSixteenBitsAreClampedNotWrapped) {
    std::vector<std::uint8_t> b = Record([](HDC dc) {
        MoveToEx(dc, -70000, 40000, nullptr);
        LineTo(dc, 32767, -32768);
    });
    auto records = WmfRecords(b);
    auto move = Only(records, META_MOVETO), line = Only(records, META_LINETO);
    ASSERT_EQ(move.size(), 1u);
    ASSERT_EQ(line.size(), 1u);
    // Stored y first. 40000 becomes 32767 and -70000 becomes -32767, where keeping just the low 16
    // bits would give -25536 and -4464.
    EXPECT_EQ(Params(b, move[0]), (std::vector<std::int16_t>{32767, -32767}));
    // The lower limit is -32767, so even -32768, which fits in 16 bits, is moved by one.
    EXPECT_EQ(Params(b, line[0]), (std::vector<std::int16_t>{-32767, 32767}));
}

TEST(WmfFormat, MappingAndStateCallsBecomeTheirRecords) {
    std::vector<std::uint8_t> b = Record([](HDC dc) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, -5, 7, nullptr);
        SetWindowExtEx(dc, 8500, 11000, nullptr);
        SaveDC(dc);
        SetROP2(dc, R2_NOTXORPEN);
        SetBkMode(dc, TRANSPARENT);
        SetTextColor(dc, RGB(10, 20, 30));
        SetPolyFillMode(dc, WINDING);
        IntersectClipRect(dc, 1, 2, 3, 4);
        RestoreDC(dc, -1);
    });
    std::vector<std::pair<std::uint16_t, std::vector<std::int16_t>>> got;
    for (const auto& r : WmfRecords(b)) got.push_back({r.function, Params(b, r)});
    using P = std::vector<std::int16_t>;
    // The whole list is compared, so an extra, missing or reordered record fails too. Pairs are
    // stored y first, and RGB(10, 20, 30) is 0x001E140A, split into 0x140A and 0x1E. The last
    // entry is the closing record.
    std::vector<std::pair<std::uint16_t, P>> want = {
        {META_SETMAPMODE, P{MM_ANISOTROPIC}},
        {META_SETWINDOWORG, P{7, -5}},
        {META_SETWINDOWEXT, P{11000, 8500}},
        {META_SAVEDC, P{}},
        {META_SETROP2, P{R2_NOTXORPEN}},
        {META_SETBKMODE, P{TRANSPARENT}},
        {META_SETTEXTCOLOR, P{0x140A, 0x1E}},
        {META_SETPOLYFILLMODE, P{WINDING}},
        {META_INTERSECTCLIPRECT, P{4, 3, 2, 1}},
        {META_RESTOREDC, P{-1}},
        {0, P{}},
    };
    EXPECT_EQ(got, want);
}

TEST(WmfFormat, MetafileFileIsWrittenWithTheSameBytes) {
    testing_support::TempFolder folder;
    std::string name = folder.dos("picture.wmf");
    HDC dc = CreateMetaFileA(name.c_str());
    ASSERT_NE(dc, nullptr);
    Ellipse(dc, 0, 0, 100, 50);
    HMETAFILE mf = CloseMetaFile(dc);
    ASSERT_NE(mf, nullptr);
    std::vector<std::uint8_t> bytes = MetafileBytes(mf);
    std::string file = folder.read("picture.wmf");
    // The disk file has to match the handle's bytes from the first one on, so no placeable header
    // may be put in front.
    EXPECT_EQ(std::vector<std::uint8_t>(file.begin(), file.end()), bytes);
    HMETAFILE copy = CopyMetaFileA(mf, folder.dos("copy.wmf").c_str());
    ASSERT_NE(copy, nullptr);
    EXPECT_EQ(folder.read("copy.wmf"), file);
    DeleteMetaFile(copy);
    DeleteMetaFile(mf);
    // A folder that does not exist: no metafile DC.
    EXPECT_EQ(CreateMetaFileA(folder.dos("missing\\picture.wmf").c_str()), nullptr);
    EXPECT_EQ(CreateEnhMetaFileA(nullptr, folder.dos("missing\\x.emf").c_str(), nullptr, nullptr),
              nullptr);
}

TEST(WmfFormat, GetBitsNeedsRoomAndSetBitsChecksTheHeader) {
    HDC dc = CreateMetaFileA(nullptr);
    Rectangle(dc, 0, 0, 5, 5);
    HMETAFILE mf = CloseMetaFile(dc);
    // With no buffer the call only reports the size needed. One byte less than that must yield 0,
    // not a partial copy.
    UINT size = GetMetaFileBitsEx(mf, 0, nullptr);
    std::vector<std::uint8_t> small(size - 1);
    EXPECT_EQ(GetMetaFileBitsEx(mf, size - 1, small.data()), 0u);
    std::vector<std::uint8_t> bytes = MetafileBytes(mf);
    // Dropping one whole word leaves the header claiming more data than is passed.
    EXPECT_EQ(SetMetaFileBitsEx(UINT(bytes.size() - 2), bytes.data()), nullptr); // truncated
    // Low byte of the header size, which is 9 words in a valid file.
    bytes[2] = 8;                                                                // header size
    EXPECT_EQ(SetMetaFileBitsEx(UINT(bytes.size()), bytes.data()), nullptr);
    EXPECT_EQ(SetMetaFileBitsEx(0, nullptr), nullptr);
    // An enhanced metafile's DC is not accepted by the call that closes the old kind.
    EXPECT_EQ(CloseMetaFile(CreateEnhMetaFileA(nullptr, nullptr, nullptr, nullptr)), nullptr);
    DeleteMetaFile(mf);
}

// The LPARAM carries the caller's vector. A null DC only lists the records, and returning false at
// the hundredth ends an enumeration that would otherwise run on.
int CALLBACK CountRecords(HDC hdc, HANDLETABLE* table, METARECORD* record, int objects,
                          LPARAM data) {
    auto* seen = reinterpret_cast<std::vector<WORD>*>(data);
    seen->push_back(record->rdFunction);
    // Playing through the shared table puts created objects into their slots, where the later
    // select records look for them.
    if (hdc) PlayMetaFileRecord(hdc, table, record, UINT(objects));
    return seen->size() < 100;
}

TEST(WmfFormat, EnumMetaFileHandsOverEveryRecordAndPlaysThem) {
    HDC dc = CreateMetaFileA(nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, brush);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Rectangle(dc, 2, 2, 8, 8);
    HMETAFILE mf = CloseMetaFile(dc);
    // Deleted after the recording is closed, so no delete record appears in the expected list. The
    // metafile holds the brush's description and does not need the handle.
    DeleteObject(brush);
    std::vector<WORD> seen;
    HDC memory = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(10, 10, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(memory, bitmap);
    EXPECT_TRUE(EnumMetaFile(memory, mf, CountRecords, LPARAM(&seen)));
    // The closing record, function 0, also reaches the callback.
    EXPECT_EQ(seen,
              (std::vector<WORD>{META_CREATEBRUSHINDIRECT, META_SELECTOBJECT,
                                 META_CREATEPENINDIRECT, META_SELECTOBJECT, META_RECTANGLE, 0}));
    // A pixel inside the rectangle shows that the callback really drew, with the recorded brush.
    EXPECT_EQ(GetPixel(memory, 4, 4), RGB(0, 0, 255));
    SelectObject(memory, old);
    DeleteObject(bitmap);
    DeleteDC(memory);
    DeleteMetaFile(mf);
}

TEST(EmfFormat, HeaderRecordsAndStockObjects) {
    std::vector<std::uint8_t> b = RecordEnh([](HDC dc) {
        HBRUSH brush = CreateSolidBrush(RGB(9, 8, 7));
        SelectObject(dc, brush);
        SelectObject(dc, GetStockObject(BLACK_PEN));
        Rectangle(dc, 10, 20, 110, 70);
        SelectObject(dc, GetStockObject(WHITE_BRUSH));
        DeleteObject(brush);
    });
    ASSERT_GE(b.size(), 108u);
    EXPECT_EQ(U32(b, 0), 1u);
    EXPECT_EQ(U32(b, 40), 0x464D4520u);
    EXPECT_EQ(U32(b, 44), 0x10000u);
    EXPECT_EQ(U32(b, 48), b.size());
    std::vector<EmfRecordView> records = EmfRecords(b);
    EXPECT_EQ(U32(b, 52), records.size());
    EXPECT_EQ(U16(b, 56), 2); // the metafile and one brush
    EXPECT_EQ(records.back().type, 14u);
    // Bounds cover the rectangle's pixels.
    EXPECT_EQ(std::int32_t(U32(b, 8)), 10);
    EXPECT_EQ(std::int32_t(U32(b, 12)), 20);
    // Rectangle leaves out its right and bottom edges, and the bounds are inclusive: 110 and 70
    // end at pixels 109 and 69.
    EXPECT_EQ(std::int32_t(U32(b, 16)), 109);
    EXPECT_EQ(std::int32_t(U32(b, 20)), 69);
    std::vector<std::uint32_t> selects;
    for (const auto& r : records)
        if (r.type == EMR_SELECTOBJECT) selects.push_back(U32(b, r.offset + 8));
    // Index 0 stands for the metafile itself, so the brush gets 1. Stock objects take no slot
    // here: they are written as their number with the high bit set.
    EXPECT_EQ(selects,
              (std::vector<std::uint32_t>{1, 0x80000000u | BLACK_PEN, 0x80000000u | WHITE_BRUSH}));
}

TEST(EmfFormat, FrameIsTheWindowExtentAtAThousandUnitsPerInch) {
    std::vector<std::uint8_t> b = RecordEnh([](HDC dc) {
        SetMapMode(dc, MM_ANISOTROPIC);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        SetWindowExtEx(dc, 8500, 11000, nullptr);
        Rectangle(dc, 0, 0, 8500, 11000);
    });
    EXPECT_EQ(std::int32_t(U32(b, 24)), 0);
    EXPECT_EQ(std::int32_t(U32(b, 28)), 0);
    // 8500 units at 1000 per inch are 8.5 inches, and at 2540 hundredths of a millimetre per inch
    // that is 21590. Likewise 11 inches give 27940.
    EXPECT_EQ(std::int32_t(U32(b, 32)), 21590);
    EXPECT_EQ(std::int32_t(U32(b, 36)), 27940);
    // The bounds are the frame in reference pixels (8.5 x 11 inches at 96 dpi), not a pixel.
    EXPECT_NEAR(double(U32(b, 16)), 815, 1);
    EXPECT_NEAR(double(U32(b, 20)), 1055, 1);
}

class EmfText : public text_test::FontTest {};

TEST_F(EmfText, TextCarriesUtf16AndTheAdvances) {
    std::vector<std::uint8_t> b = RecordEnh([](HDC dc) {
        HFONT font = CreateFontA(-20, 0, 0, 0, 400, 0, 0, 0, 0, 0, 0, 0, 0, "Arial");
        SelectObject(dc, font);
        // The literal is split because a hex escape takes every hex digit after it, so an A right
        // behind \x80 would be read as part of the number.
        TextOutA(dc, 3, 4,
                 "\x80"
                 "A",
                 2);
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(font);
    });
    std::vector<EmfRecordView> records = EmfRecords(b);
    auto text = std::find_if(records.begin(), records.end(),
                             [](const EmfRecordView& r) { return r.type == EMR_EXTTEXTOUTW; });
    ASSERT_NE(text, records.end());
    std::size_t at = text->offset;
    // Unlike the old format, x comes before y here.
    EXPECT_EQ(U32(b, at + 36), 3u);
    EXPECT_EQ(U32(b, at + 40), 4u);
    EXPECT_EQ(U32(b, at + 44), 2u);
    // Both offsets count from the start of the record, not from the end of its fixed part.
    std::uint32_t offString = U32(b, at + 48), offDx = U32(b, at + 72);
    EXPECT_EQ(U16(b, at + offString), 0x20AC); // the euro sign
    EXPECT_EQ(U16(b, at + offString + 2), 'A');
    ASSERT_NE(offDx, 0u);
    // One 32-bit advance per character. The test asks only for a plausible width at a height of
    // 20, not for one font's exact metrics.
    EXPECT_GT(U32(b, at + offDx), 5u);
    EXPECT_GT(U32(b, at + offDx + 4), 5u);
}

} // namespace
