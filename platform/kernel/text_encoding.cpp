/*
 * Converts text between Windows-1252 bytes and UTF-8, and compares Windows-1252 strings without
 * regard to case. Both directions pass through a code point: one table gives the code points of
 * the bytes 0x80-0x9F and is searched backwards for the return trip, while the other bytes equal
 * their code point. The comparison and the two Win32 functions at the end share one lower-casing
 * function, so they agree on which letters match. No state is kept and the locale plays no part.
 */
#include "platform/kernel/text_encoding.h"

#include "platform/include/win32_kernel.h"

namespace platform {
namespace {

// Code points of the bytes 0x80-0x9F; the undefined ones map to themselves.
constexpr char32_t kHighControls[32] = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178};

// Byte 0x80 becomes U+20AC through the table, while 0xE9 stays U+00E9.
char32_t CodePointOf(unsigned char c) {
    if (c >= 0x80 && c <= 0x9F) return kHighControls[c - 0x80];
    return c;
}

// The byte for a code point, or -1 when Windows-1252 has none.
int ByteOf(char32_t cp) {
    if (cp < 0x80 || (cp >= 0xA0 && cp <= 0xFF)) return static_cast<int>(cp);
    // The index found is the byte's distance from 0x80: U+201A sits at index 2 and gives 0x82.
    // U+0080 is not in the table, so it ends at -1.
    for (int i = 0; i < 32; ++i) {
        if (kHighControls[i] == cp) return 0x80 + i;
    }
    return -1;
}

// Handles code points up to U+FFFF only, which is enough because the largest one in the table is
// U+2122. U+20AC takes the last branch and gives E2 82 AC.
void AppendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

} // namespace

std::string Cp1252ToUtf8(std::string_view text) {
    std::string out;
    out.reserve(text.size());
    for (char ch : text) AppendUtf8(out, CodePointOf(static_cast<unsigned char>(ch)));
    return out;
}

std::string Utf8ToCp1252(std::string_view text, bool* exact) {
    std::string out;
    out.reserve(text.size());
    bool allMapped = true;
    std::size_t i = 0;
    while (i < text.size()) {
        unsigned char lead = static_cast<unsigned char>(text[i]);
        // The number of continuation bytes the lead byte announces; -1 for a byte that cannot
        // start a sequence, such as a stray continuation byte.
        int extra = lead < 0x80             ? 0
                    : (lead & 0xE0) == 0xC0 ? 1
                    : (lead & 0xF0) == 0xE0 ? 2
                    : (lead & 0xF8) == 0xF0 ? 3
                                            : -1;
        char32_t cp = 0;
        bool valid = extra >= 0;
        if (valid) {
            // The shift leaves just the payload bits of the lead: masks 0x1F, 0x0F and 0x07 for 1,
            // 2 and 3 extra bytes. For E2 82 AC, cp goes 0x2, 0x82, 0x20AC.
            cp = extra == 0 ? lead : lead & (0x3F >> extra);
            for (int k = 1; k <= extra; ++k) {
                if (i + k >= text.size()) {
                    valid = false;
                    break;
                }
                unsigned char cont = static_cast<unsigned char>(text[i + k]);
                if ((cont & 0xC0) != 0x80) {
                    valid = false;
                    break;
                }
                cp = (cp << 6) | (cont & 0x3F);
            }
        }
        // Overlong forms and surrogates are not valid UTF-8 either.
        static constexpr char32_t kMinimum[4] = {0, 0x80, 0x800, 0x10000};
        // kMinimum is the smallest code point that needs each length, so C0 80, which decodes to
        // 0, is refused. Testing valid first keeps extra = -1 from being used as an index.
        if (valid && (cp < kMinimum[extra] || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF))
            valid = false;
        if (!valid) {
            out += '?';
            allMapped = false;
            ++i;
            continue;
        }
        int byte = ByteOf(cp);
        if (byte < 0) {
            out += '?';
            allMapped = false;
        } else {
            out += static_cast<char>(byte);
        }
        i += static_cast<std::size_t>(extra) + 1;
    }
    if (exact) *exact = allMapped;
    return out;
}

unsigned char Cp1252ToUpper(unsigned char c) {
    if (c >= 'a' && c <= 'z') return static_cast<unsigned char>(c - 32);
    // 0xF7 is the division sign, which sits among the letters but has no case. 0xFF is left out
    // because its capital is 0x9F, not 0xDF.
    if (c >= 0xE0 && c <= 0xFE && c != 0xF7) return static_cast<unsigned char>(c - 32);
    switch (c) {
    case 0x9A:
        return 0x8A;
    case 0x9C:
        return 0x8C;
    case 0x9E:
        return 0x8E;
    case 0xFF:
        return 0x9F;
    default:
        return c;
    }
}

unsigned char Cp1252ToLower(unsigned char c) {
    if (c >= 'A' && c <= 'Z') return static_cast<unsigned char>(c + 32);
    // 0xD7 is the multiplication sign, the counterpart of 0xF7 above. 0xDF is already a lower-case
    // letter and stays as it is.
    if (c >= 0xC0 && c <= 0xDE && c != 0xD7) return static_cast<unsigned char>(c + 32);
    switch (c) {
    case 0x8A:
        return 0x9A;
    case 0x8C:
        return 0x9C;
    case 0x8E:
        return 0x9E;
    case 0x9F:
        return 0xFF;
    default:
        return c;
    }
}

bool Cp1252EqualNoCase(std::string_view a, std::string_view b) {
    return a.size() == b.size() && Cp1252CompareNoCase(a, b) == 0;
}

int Cp1252CompareNoCase(std::string_view a, std::string_view b) {
    std::size_t n = a.size() < b.size() ? a.size() : b.size();
    for (std::size_t i = 0; i < n; ++i) {
        int ca = Cp1252ToLower(static_cast<unsigned char>(a[i]));
        int cb = Cp1252ToLower(static_cast<unsigned char>(b[i]));
        // Bytes are compared as unsigned values, so 0xE9 sorts after 'z'. Lower-casing also
        // decides where punctuation falls: '_' (0x5F) comes before 'A', which counts as 0x61.
        if (ca != cb) return ca - cb;
    }
    if (a.size() == b.size()) return 0;
    // When one string is the start of the other, the shorter sorts first.
    return a.size() < b.size() ? -1 : 1;
}

} // namespace platform

int lstrcmpiA(LPCSTR string1, LPCSTR string2) {
    // Null is replaced here because a string_view must not be built from a null pointer.
    int r = platform::Cp1252CompareNoCase(string1 ? string1 : "", string2 ? string2 : "");
    return r < 0 ? -1 : r > 0 ? 1 : 0;
}

// Exactly length bytes are changed in place; a zero byte among them does not end the work, and no
// terminator is needed.
DWORD CharLowerBuffA(LPSTR text, DWORD length) {
    if (text == nullptr) return 0;
    for (DWORD i = 0; i < length; ++i)
        text[i] = static_cast<char>(platform::Cp1252ToLower(static_cast<unsigned char>(text[i])));
    return length;
}
