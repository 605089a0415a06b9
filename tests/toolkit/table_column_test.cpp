// The cells of the data grid: the text each column type shows for its field and what a typed
// text stores, within the field and never past it.
#include "base/packed_date.h"
#include "toolkit/table_column.h"

#include <gtest/gtest.h>

#include <array>
#include <cstring>
#include <string>

namespace {

// A 16-byte record: the field under test at offset 4, guard bytes 'G' around it.
struct Bytes {
    // The field can use at most the 12 bytes from offset 4 on. The largest number, a double, fills
    // bytes 4 to 11 and leaves 12 to 15 as guard.
    std::array<unsigned char, 16> b;
    Bytes() { b.fill('G'); }
    // Copies bytes because offset 4 need not be aligned for a double. Nothing checks the size, so
    // a value must not exceed 12 bytes.
    template <typename T> void Put(T value) { std::memcpy(b.data() + 4, &value, sizeof value); }
    template <typename T> T Get() const {
        T value;
        std::memcpy(&value, b.data() + 4, sizeof value);
        return value;
    }
};

// The size goes through ColumnFieldSize, so types of fixed size ignore the one asked for. Without
// a maxInput the limit is size - 1, which leaves room for the terminator: 6 bytes allow 5
// characters. For a single character this gives 0.
TableColumn Column(std::uint16_t type, std::uint16_t size, std::uint16_t maxInput = 0,
                   std::uint16_t decimals = 0) {
    TableColumn c;
    c.type = type;
    c.offset = 4;
    c.size = ColumnFieldSize(type, size);
    c.maxInput = maxInput ? maxInput : static_cast<std::uint16_t>(c.size - 1);
    c.decimals = decimals;
    return c;
}

// The length is the record size FormatCell is told, which a test can make smaller or larger than
// the real 16 bytes.
std::string Shown(const TableColumn& c, const Bytes& r, std::size_t length = 16) {
    char out[64];
    FormatCell(c, r.b.data(), length, out, sizeof out);
    return out;
}

TEST(TableColumnTest, EachTypeShowsItsField) {
    Bytes r;
    r.Put(1.5f);
    EXPECT_EQ(Shown(Column(ColumnFloat, 0, 0, 2), r), "1.50");
    r.Put(-0.125);
    EXPECT_EQ(Shown(Column(ColumnDouble, 0, 0, 3), r), "-0.125");
    r.Put(static_cast<std::int16_t>(-5));
    EXPECT_EQ(Shown(Column(ColumnShort, 0), r), "-5");
    r.Put(static_cast<std::uint16_t>(65535));
    EXPECT_EQ(Shown(Column(ColumnUShort, 0), r), "65535");
    r.Put(static_cast<std::int32_t>(-2000000000));
    EXPECT_EQ(Shown(Column(ColumnLong, 0), r), "-2000000000");
    r.Put(MakeDate(1998, 3, 29));
    EXPECT_EQ(Shown(Column(ColumnDate, 0), r), "1998/3/29") << "the full year";
    r.Put(PackedDate{0});
    EXPECT_EQ(Shown(Column(ColumnDate, 0), r), "") << "no date";
    std::memcpy(r.b.data() + 4, "Q", 1);
    EXPECT_EQ(Shown(Column(ColumnChars, 1), r), "Q");
    // The field ends at 4 + 260 = 264, so a length of 300 lets it count as inside the record, and
    // the empty result comes from the type alone. The array has only 16 bytes, so FormatCell must
    // not read a path field.
    EXPECT_EQ(Shown(Column(ColumnPath, 260), r, 300), "") << "a path shows nothing";
}

TEST(TableColumnTest, TextsStopAtTheirFieldEvenWithoutATerminator) {
    Bytes r;
    std::memcpy(r.b.data() + 4, "abcdef", 6); // a full field; the guard follows
    EXPECT_EQ(Shown(Column(ColumnString, 6), r), "abcdef");
    EXPECT_EQ(Shown(Column(ColumnText, 6), r), "abcdef");
    // Six bytes give a maxInput of 5, hence one character fewer than the two types above show.
    EXPECT_EQ(Shown(Column(ColumnChars, 6), r), "abcde") << "characters up to maxInput";
    std::memcpy(r.b.data() + 4, "ab\0def", 6);
    EXPECT_EQ(Shown(Column(ColumnString, 6), r), "ab");
    // A field that does not lie inside the record shows nothing.
    EXPECT_EQ(Shown(Column(ColumnString, 6), r, 8), "");
}

TEST(TableColumnTest, TypedTextIsStoredWithinTheField) {
    struct Case {
        const char* name;
        TableColumn column;
        const char* typed;
        std::string field; // the bytes from offset 4 on, guard included
    };
    // The expected strings are given a length of 12 because they contain a zero byte, where a
    // plain literal would stop. For "ab" the G bytes after the terminator show that the rest of
    // the field is not cleared, and the single character is stored with no terminator at all.
    const Case cases[] = {
        {"string cut to size - 1", Column(ColumnString, 6), "abcdefghij",
         std::string("abcde\0GGGGGG", 12)},
        {"text", Column(ColumnText, 4), "wxyz", std::string("wxy\0GGGGGGGG", 12)},
        {"short string", Column(ColumnString, 6), "ab", std::string("ab\0GGGGGGGGG", 12)},
        {"characters to maxInput", Column(ColumnChars, 6, 3), "abcdef",
         std::string("abc\0GGGGGGGG", 12)},
        {"one character", Column(ColumnChars, 1), "xyz", std::string("xGGGGGGGGGGG", 12)},
        {"path unchanged", Column(ColumnPath, 0), "C:\\X", std::string("GGGGGGGGGGGG", 12)},
    };
    for (const Case& c : cases) {
        Bytes r;
        // As when showing a path, 300 makes the field count as inside the record, so the unchanged
        // bytes are due to the type; a write of the full field would run past the array.
        StoreCell(c.column, r.b.data(), c.column.type == ColumnPath ? 300 : 16, c.typed);
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.b.data() + 4), 12), c.field)
            << c.name;
        EXPECT_EQ(std::string(reinterpret_cast<const char*>(r.b.data()), 4), "GGGG") << c.name;
    }
}

TEST(TableColumnTest, NumbersAndDatesAreParsedAndSaturated) {
    Bytes r;
    StoreCell(Column(ColumnShort, 0), r.b.data(), 16, "40000");
    // Integers stop at the limit of their type instead of wrapping: 40000 would wrap to -25536.
    EXPECT_EQ(r.Get<std::int16_t>(), 32767);
    StoreCell(Column(ColumnShort, 0), r.b.data(), 16, " -12.7");
    // A leading blank is accepted and the fraction is cut toward zero, giving -12 and not -13.
    EXPECT_EQ(r.Get<std::int16_t>(), -12);
    StoreCell(Column(ColumnUShort, 0), r.b.data(), 16, "-3");
    EXPECT_EQ(r.Get<std::uint16_t>(), 0);
    StoreCell(Column(ColumnLong, 0), r.b.data(), 16, "99999999999");
    EXPECT_EQ(r.Get<std::int32_t>(), 2147483647);
    StoreCell(Column(ColumnFloat, 0), r.b.data(), 16, "2.25 kg");
    EXPECT_FLOAT_EQ(r.Get<float>(), 2.25f);
    StoreCell(Column(ColumnFloat, 0), r.b.data(), 16, "1e300");
    // Floats do not saturate as integers do: a number beyond their range is stored as 0.
    EXPECT_FLOAT_EQ(r.Get<float>(), 0) << "no float holds it";
    StoreCell(Column(ColumnFloat, 0), r.b.data(), 16, "nan");
    EXPECT_FLOAT_EQ(r.Get<float>(), 0) << "not a number reads as 0";
    StoreCell(Column(ColumnDouble, 0), r.b.data(), 16, "0.1234567890123");
    EXPECT_DOUBLE_EQ(r.Get<double>(), 0.1234567890123) << "a double keeps its digits";
    // Byte 12 is the first one after the 8 bytes of the double.
    EXPECT_EQ(r.b[12], 'G');
    // A shown date reads back as itself: 1971 ... 1999 stay in their century.
    for (PackedDate d : {MakeDate(1971, 1, 1), MakeDate(1998, 3, 29), MakeDate(2027, 12, 31)}) {
        r.Put(d);
        const std::string text = Shown(Column(ColumnDate, 0), r);
        // Clears the field so that the comparison below cannot succeed on the value put there
        // before the text was stored.
        r.Put(PackedDate{0});
        StoreCell(Column(ColumnDate, 0), r.b.data(), 16, text.c_str());
        EXPECT_EQ(r.Get<PackedDate>(), d) << text;
    }
    // The field still holds the last date of the loop, so a 0 afterwards was written by this call.
    StoreCell(Column(ColumnDate, 0), r.b.data(), 16, "");
    EXPECT_EQ(r.Get<PackedDate>(), 0u) << "an empty text is no date";
}

TEST(TableColumnTest, FieldSizesFollowTheType) {
    EXPECT_EQ(ColumnFieldSize(ColumnChars, 0), 1);
    // Text sizes are kept between bounds: a request for 0 characters becomes 1, and 5000 is cut to
    // 1024.
    EXPECT_EQ(ColumnFieldSize(ColumnString, 5000), 1024);
    EXPECT_EQ(ColumnFieldSize(ColumnDate, 9), 4);
    EXPECT_EQ(ColumnFieldSize(ColumnShort, 9), 2);
    EXPECT_EQ(ColumnFieldSize(ColumnDouble, 1), 8);
    EXPECT_EQ(ColumnFieldSize(ColumnPath, 1), 260);
    EXPECT_EQ(ColumnFieldSize(3, 10), 0) << "an unknown type stores nothing";
}

} // namespace
