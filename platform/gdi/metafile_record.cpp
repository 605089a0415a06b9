/*
 * Helpers shared by the code that makes, reads and writes display lists: describing stock objects
 * and finding their indices, converting text between Windows-1252 and UTF-16, and measuring packed
 * DIBs. They keep no state between calls. The two stock functions work in opposite directions: one
 * turns an index into a pen, brush or font description, the other turns an object's address back
 * into its index.
 */
#include "platform/gdi/metafile_record.h"

#include "platform/gdi/dib_format.h"
#include "platform/gdi/gdi_object.h"
#include "platform/gdi/text_codepage.h"

#include <cstring>

namespace platform {

DWORD StockDescription(int stockIndex, MetaRecord& record) {
    std::shared_ptr<GdiObject> object = StockObject(stockIndex);
    switch (stockIndex) {
    case WHITE_BRUSH:
    case LTGRAY_BRUSH:
    case GRAY_BRUSH:
    case DKGRAY_BRUSH:
    case BLACK_BRUSH:
    case NULL_BRUSH:
        if (!object || object->GetObjectData(sizeof(LOGBRUSH), &record.brush) == 0) return 0;
        return OBJ_BRUSH;
    case WHITE_PEN:
    case BLACK_PEN:
    case NULL_PEN:
        if (!object || object->GetObjectData(sizeof(LOGPEN), &record.pen) == 0) return 0;
        return OBJ_PEN;
    case OEM_FIXED_FONT:
    case ANSI_FIXED_FONT:
    case ANSI_VAR_FONT:
    case SYSTEM_FONT:
    case DEVICE_DEFAULT_FONT:
    case SYSTEM_FIXED_FONT:
    case DEFAULT_GUI_FONT:
        // A font may report less than a full LOGFONTA, and a partly filled one must not get into a
        // record, so any shorter answer is replaced as a whole. Pens and brushes have no such
        // fallback and return 0.
        if (!object ||
            object->GetObjectData(sizeof(LOGFONTA), &record.font) < int(sizeof(LOGFONTA))) {
            // Without the text unit's description: the system font's cell.
            record.font = LOGFONTA{};
            record.font.lfHeight = 16;
            record.font.lfWeight = FW_BOLD;
            std::strcpy(record.font.lfFaceName, "System");
        }
        return OBJ_FONT;
    default:
        return 0;
    }
}

int StockIndexOf(const void* object) {
    static const int indices[] = {
        WHITE_BRUSH, LTGRAY_BRUSH,        GRAY_BRUSH,        DKGRAY_BRUSH,
        BLACK_BRUSH, NULL_BRUSH,          WHITE_PEN,         BLACK_PEN,
        NULL_PEN,    OEM_FIXED_FONT,      ANSI_FIXED_FONT,   ANSI_VAR_FONT,
        SYSTEM_FONT, DEVICE_DEFAULT_FONT, SYSTEM_FIXED_FONT, DEFAULT_GUI_FONT};
    for (int index : indices) {
        std::shared_ptr<GdiObject> stock = StockObject(index);
        // Identity is by address, not by equal attributes. The null test keeps a null argument
        // from matching a stock object that does not exist.
        if (stock && stock.get() == object) return index;
    }
    return -1;
}

std::u16string Cp1252ToUtf16(const std::string& text) {
    std::u16string out;
    out.reserve(text.size());
    for (unsigned char c : text) {
        unsigned u = Cp1252ToUnicode(c);
        // Control codes and the undefined bytes keep their value.
        out.push_back(char16_t(u ? u : c));
    }
    return out;
}

std::string Utf16ToCp1252(const std::u16string& text) {
    std::string out;
    out.reserve(text.size());
    for (char16_t u : text) {
        if (u < 0x80 || (u >= 0xA0 && u < 0x100)) {
            out.push_back(char(u));
            continue;
        }
        char byte = '?';
        for (unsigned c = 0x80; c < 0xA0; ++c) {
            unsigned mapped = Cp1252ToUnicode(static_cast<unsigned char>(c));
            // The second test reverses the fallback of Cp1252ToUtf16: a byte without a mapping
            // became the same code there, so it returns to the same byte here.
            if (mapped == u || (mapped == 0 && u == c)) {
                byte = char(c);
                break;
            }
        }
        out.push_back(byte);
    }
    return out;
}

bool PackedDibSizes(const BITMAPINFO* info, std::size_t available, std::size_t& headerBytes,
                    std::size_t& bitsBytes) {
    if (!info || available < sizeof(BITMAPINFOHEADER)) return false;
    const BITMAPINFOHEADER& h = info->bmiHeader;
    if (h.biSize < sizeof(BITMAPINFOHEADER) || h.biSize > available) return false;
    // The colour table (or the bit masks) must be there before ReadDibLayout looks at it.
    std::size_t extra = 0;
    if (h.biBitCount >= 1 && h.biBitCount <= 8) {
        std::size_t max = std::size_t(1) << h.biBitCount;
        // With 8 bits and biClrUsed 0 the table has 256 entries, 1024 bytes; with biClrUsed 16 it
        // has 64 bytes. Counts above the maximum are cut to it.
        extra = 4 * (h.biClrUsed == 0 || h.biClrUsed > max ? max : h.biClrUsed);
    } else if (h.biCompression == BI_BITFIELDS) {
        extra = 12;
    }
    // Written as a subtraction so that it cannot wrap: biSize is already known to be at most
    // available.
    if (extra > available - h.biSize) return false;
    DibLayout layout;
    if (!ReadDibLayout(info, DIB_RGB_COLORS, layout)) return false;
    headerBytes = h.biSize + extra;
    bitsBytes = layout.imageBytes;
    return true;
}

} // namespace platform
