/*
 * Turns one line of comma-separated text into a font record and back. Both directions share one
 * field order (name, size, style, then three colours), so a change to one needs the same change to
 * the other. The parser zeroes the record before it looks at the text, and each field that is
 * missing keeps its zero.
 */
#include "engine/font_description.h"

#include "base/csv_fields.h"
#include "base/strings.h"
#include "engine/error_messages.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <cstring>

namespace {

constexpr int kFontSpecFields = 7;
constexpr int kFieldLength = 63;

} // namespace

int ParseFontSpec(FontSpec* spec, const char* text) {
    if (!spec) return 0;
    // Clearing comes before the check for null text, so a caller that passes null still gets an
    // empty record of kind FontKindNone.
    std::memset(spec, 0, sizeof(FontSpec));
    if (!text) return 0;
    CsvField fields[kFontSpecFields];
    const std::int16_t count = SplitCsvFields(text, fields, kFontSpecFields);
    // The name may be a file name as long as the record holds; the numbers are short.
    char name[sizeof spec->fileName];
    if (GetCsvField(text, fields, count, 0, name, static_cast<std::int16_t>(sizeof name)) == 0) {
        // The file type of the name alone picks the kind and the array the name goes to; the other
        // array stays empty.
        if (GetFileType(name) == kFileTypeQof) {
            spec->kind = FontKindQof;
            CopyString(spec->fileName, name, sizeof spec->fileName - 1);
        } else {
            spec->kind = FontKindTrueType;
            CopyString(spec->faceName, name, sizeof spec->faceName - 1);
        }
    }
    char field[kFieldLength + 1];
    // Text that is not a number reads as 0 and is raised to size 1.
    if (GetCsvField(text, fields, count, 1, field, static_cast<std::int16_t>(sizeof field)) == 0)
        spec->size = std::clamp(static_cast<float>(std::atof(field)), 1.0f, 1000.0f);
    if (GetCsvField(text, fields, count, 2, field, static_cast<std::int16_t>(sizeof field)) == 0)
        spec->style = static_cast<std::int16_t>(std::atoi(field));
    // With the 32-bit long of Windows, strtol would stop at 2147483647. The wider read takes large
    // unsigned values as well as the negative numbers FormatFontSpec writes.
    CmykColor* colors[3] = {&spec->penColor, &spec->fillColor, &spec->fill2Color};
    for (int i = 0; i < 3; ++i)
        if (GetCsvField(text, fields, count, 3 + i, field,
                        static_cast<std::int16_t>(sizeof field)) == 0)
            *colors[i] = static_cast<CmykColor>(std::strtoll(field, nullptr, 10));
    return 0;
}

int FormatFontSpec(const FontSpec* spec, char* out, std::size_t size, const char* key) {
    if (!out || size == 0) return 0;
    out[0] = '\0';
    if (!spec) return 0;
    // Every kind but QOF writes the face name, an empty record too: it gives "",0.0,0,0,0,0.
    const char* name = spec->kind == FontKindQof ? spec->fileName : spec->faceName;
    std::snprintf(
        out, size, "%s\"%s\",%.1f,%d,%d,%d,%d", key ? key : "", name,
        static_cast<double>(spec->size), spec->style, static_cast<std::int32_t>(spec->penColor),
        static_cast<std::int32_t>(spec->fillColor), static_cast<std::int32_t>(spec->fill2Color));
    return 0;
}
