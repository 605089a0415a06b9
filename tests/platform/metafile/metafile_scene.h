// Scenes drawn the same way on any DC (a bitmap directly, or a metafile DC whose recording is
// played back later), and small helpers for the metafile tests.
#pragma once

#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>
#include <vector>

namespace mftest {

// A bitmap of 8 x 8 pixels with a colour gradient, in a memory DC of its own.
class SourceBitmap {
public:
    // A new memory DC holds a 1 x 1 monochrome bitmap, so the 8 x 8 bitmap must be selected before
    // SetPixel can reach its pixels.
    SourceBitmap() {
        dc_ = CreateCompatibleDC(nullptr);
        bitmap_ = CreateBitmap(8, 8, 1, 32, nullptr);
        old_ = SelectObject(dc_, bitmap_);
        // Red grows with x and green with y: (0, 0) is RGB(0, 0, 200) and (7, 7) is RGB(224, 224,
        // 200), so a flipped or shifted blit shows up.
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x) SetPixel(dc_, x, y, RGB(x * 32, y * 32, 200));
    }
    ~SourceBitmap() {
        // GDI does not delete a bitmap that is still selected into a DC, so the original one goes
        // back first.
        SelectObject(dc_, old_);
        DeleteObject(bitmap_);
        DeleteDC(dc_);
    }
    // A copy would delete the same handles a second time.
    SourceBitmap(const SourceBitmap&) = delete;
    SourceBitmap& operator=(const SourceBitmap&) = delete;
    HDC dc() const { return dc_; }

private:
    HDC dc_;
    HBITMAP bitmap_;
    HGDIOBJ old_;
};

// Pens, brushes (solid, hatched, null), every shape, both fill modes, ROP2, saved states, a
// clip rectangle, a blit and a line of text: what the program and outside files draw.
inline void DrawScene(HDC dc, const SourceBitmap& source) {
    HPEN red = CreatePen(PS_SOLID, 3, RGB(200, 0, 0));
    HPEN dashed = CreatePen(PS_DASH, 1, RGB(0, 0, 160));
    HBRUSH yellow = CreateSolidBrush(RGB(240, 220, 0));
    HBRUSH hatch = CreateHatchBrush(HS_CROSS, RGB(0, 128, 0));
    HGDIOBJ oldPen = SelectObject(dc, red);
    HGDIOBJ oldBrush = SelectObject(dc, yellow);
    Rectangle(dc, 10, 10, 70, 50);
    Ellipse(dc, 80, 10, 150, 60);
    SelectObject(dc, dashed);
    SelectObject(dc, hatch);
    // Colours the gaps between hatch lines and dashes, since the default background mode is
    // opaque.
    SetBkColor(dc, RGB(255, 240, 240));
    RoundRect(dc, 160, 10, 230, 60, 20, 16);
    // Arcs run counterclockwise by default. From the centre (45, 105) the start point lies to the
    // right and the end point above, which leaves the upper right quarter.
    Pie(dc, 10, 70, 80, 140, 80, 105, 45, 70);
    Chord(dc, 90, 70, 160, 140, 160, 105, 90, 105);
    Arc(dc, 170, 70, 230, 130, 230, 100, 170, 100);
    SelectObject(dc, GetStockObject(BLACK_PEN));
    SelectObject(dc, yellow);
    // The five points form a star whose edges cross. The default ALTERNATE mode leaves its middle
    // empty; the copy 70 units to the right, drawn with WINDING, has it filled.
    POINT star[5] = {{40, 150}, {60, 210}, {10, 170}, {70, 170}, {20, 210}};
    Polygon(dc, star, 5);
    SetPolyFillMode(dc, WINDING);
    for (POINT& p : star) p.x += 70;
    Polygon(dc, star, 5);
    POINT two[8] = {{160, 150}, {230, 150}, {230, 210}, {160, 210},
                    {175, 165}, {215, 165}, {215, 195}, {175, 195}};
    INT counts[2] = {4, 4};
    // Both rectangles run in the same direction, so the inner one is a hole under ALTERNATE but
    // would be filled under WINDING.
    SetPolyFillMode(dc, ALTERNATE);
    PolyPolygon(dc, two, counts, 2);
    SaveDC(dc);
    SelectObject(dc, dashed);
    // The result is NOT (pen XOR destination), which on white gives the pen's own colour.
    // RestoreDC below takes back this mode and the dashed pen.
    SetROP2(dc, R2_NOTXORPEN);
    MoveToEx(dc, 5, 220, nullptr);
    LineTo(dc, 235, 235);
    POINT zig[4] = {{5, 240}, {60, 260}, {120, 240}, {180, 260}};
    Polyline(dc, zig, 4);
    RestoreDC(dc, -1);
    SaveDC(dc);
    // The clip ends at x = 120, the middle of the ellipse from 60 to 180, so just its left half
    // appears. RestoreDC removes the clip before the blit.
    IntersectClipRect(dc, 0, 262, 120, 300);
    SelectObject(dc, GetStockObject(NULL_PEN));
    Ellipse(dc, 60, 262, 180, 300);
    RestoreDC(dc, -1);
    // Stretches unevenly, 4 times in width and 3 times in height.
    StretchBlt(dc, 190, 262, 32, 24, source.dc(), 0, 0, 8, 8, SRCCOPY);
    SetTextColor(dc, RGB(0, 0, 120));
    SetBkMode(dc, TRANSPARENT);
    HFONT font = CreateFontA(-14, 0, 0, 0, FW_BOLD, 0, 0, 0, ANSI_CHARSET, OUT_TT_ONLY_PRECIS, 0, 2,
                             0x20, "Arial");
    HGDIOBJ oldFont = SelectObject(dc, font);
    // The length counts bytes: 9 for "Metafile " and 3 for the accented word, where \xE9 is one
    // ANSI character.
    TextOutA(dc, 8, 300, "Metafile \xE9t\xE9", 12);
    SetBkMode(dc, OPAQUE);
    // The point (235, 330) is now the right end of the baseline. This text is opaque, so the
    // background colour set above shows behind it.
    SetTextAlign(dc, TA_RIGHT | TA_BASELINE);
    TextOutA(dc, 235, 330, "right", 5);
    // Put the old objects back before deleting, as a DC must not be left holding deleted ones.
    // Colours and text alignment stay changed on the DC.
    SelectObject(dc, oldFont);
    SelectObject(dc, oldPen);
    SelectObject(dc, oldBrush);
    DeleteObject(font);
    DeleteObject(red);
    DeleteObject(dashed);
    DeleteObject(yellow);
    DeleteObject(hatch);
}

// A file that can't be opened gives an empty vector.
inline std::vector<std::uint8_t> ReadFile(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

inline std::vector<std::uint8_t> MetafileBytes(HMETAFILE mf) {
    // The call with a null buffer returns the size needed; the second call fills the vector.
    std::vector<std::uint8_t> bytes(GetMetaFileBitsEx(mf, 0, nullptr));
    GetMetaFileBitsEx(mf, UINT(bytes.size()), bytes.data());
    return bytes;
}

inline std::vector<std::uint8_t> EnhMetafileBytes(HENHMETAFILE mf) {
    std::vector<std::uint8_t> bytes(GetEnhMetaFileBits(mf, 0, nullptr));
    GetEnhMetaFileBits(mf, UINT(bytes.size()), bytes.data());
    return bytes;
}

// Reads little-endian, so the bytes 34 12 give 0x1234. There is no range check: at + 1 must lie
// inside b, and at + 3 for U32.
inline std::uint16_t U16(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint16_t(b[at] | b[at + 1] << 8);
}
inline std::uint32_t U32(const std::vector<std::uint8_t>& b, std::size_t at) {
    return std::uint32_t(U16(b, at)) | std::uint32_t(U16(b, at + 2)) << 16;
}

struct WmfRecordView {
    std::size_t offset;
    // The record's length in 16-bit words, its own 3-word head included.
    std::uint32_t words;
    std::uint16_t function;
};

// The records of a bare WMF (no placeable header), the end record included.
inline std::vector<WmfRecordView> WmfRecords(const std::vector<std::uint8_t>& b) {
    std::vector<WmfRecordView> out;
    // Skips the 18-byte metafile header.
    std::size_t at = 18;
    while (at + 6 <= b.size()) {
        WmfRecordView r{at, U32(b, at), U16(b, at + 4)};
        out.push_back(r);
        // The end record has function 0. A length below 3 words can't cover the record's own head,
        // and 0 would keep the loop in place forever.
        if (r.function == 0 || r.words < 3) break;
        at += std::size_t(r.words) * 2;
    }
    return out;
}

struct EmfRecordView {
    std::size_t offset;
    // Here size is in bytes, unlike the word count of a WMF record.
    std::uint32_t type, size;
};

inline std::vector<EmfRecordView> EmfRecords(const std::vector<std::uint8_t>& b) {
    std::vector<EmfRecordView> out;
    // An EMF's header is itself the first record, so nothing is skipped.
    std::size_t at = 0;
    while (at + 8 <= b.size()) {
        EmfRecordView r{at, U32(b, at), U32(b, at + 4)};
        out.push_back(r);
        // Type 14 is the end-of-file record; a size below 8 would not even cover the type and size
        // fields.
        if (r.type == 14 || r.size < 8) break;
        at += r.size;
    }
    return out;
}

// The placeable header (box in the units given) followed by the metafile's bits.
inline std::vector<std::uint8_t> Placeable(const std::vector<std::uint8_t>& wmf, int left, int top,
                                           int right, int bottom, int unitsPerInch) {
    std::vector<std::uint16_t> w = {0xCDD7,
                                    0x9AC6,
                                    0,
                                    std::uint16_t(left),
                                    std::uint16_t(top),
                                    std::uint16_t(right),
                                    std::uint16_t(bottom),
                                    std::uint16_t(unitsPerInch),
                                    0,
                                    0};
    std::uint16_t sum = 0;
    // The checksum is the XOR of the ten words before it; with it the header is 11 words, or 22
    // bytes.
    for (std::uint16_t v : w) sum ^= v;
    w.push_back(sum);
    std::vector<std::uint8_t> out;
    // Low byte first, whatever the byte order of the host.
    for (std::uint16_t v : w) out.push_back(std::uint8_t(v)), out.push_back(std::uint8_t(v >> 8));
    out.insert(out.end(), wmf.begin(), wmf.end());
    return out;
}

} // namespace mftest
