/*
 * Compiles a resource script and the files it names into C++ source text. CompileResources reads
 * the script, then the palette, then each picture, checks them and sorts the results;
 * GenerateModuleSource turns that sorted data into constant arrays and relies on the checks
 * already made. Throughout the generated text an array is written before the table that refers to
 * it, since C++ needs the name declared first. Errors travel as one string, prefixed with the
 * file's path on the way out, and the first one ends the run.
 */
#include "tools/rescomp/resource_compiler.h"

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>

namespace rescomp {

namespace {

constexpr std::uint32_t kBlack = 0x000000;
constexpr std::uint32_t kWhite = 0xFFFFFF;

// A C string literal of Windows-1252 bytes; octal escapes cannot run into the next character.
std::string CString(const std::string& text) {
    std::string out = "\"";
    for (unsigned char c : text) {
        if (c == '"' || c == '\\') {
            out += '\\';
            out += static_cast<char>(c);
        } else if (c == '\t') {
            out += "\\t";
        } else if (c < 0x20 || c >= 0x7F) {
            // Three digits are the most an octal escape can take, so a digit after it stays
            // separate: byte 0xE9 followed by '1' is written \3511 and read back as \351 and '1'.
            char octal[8];
            std::snprintf(octal, sizeof octal, "\\%03o", c);
            out += octal;
        } else {
            out += static_cast<char>(c);
        }
    }
    return out + "\"";
}

// The digit count is a minimum, filled with zeros: Hex(10, 4) gives 0x000A, while a longer value
// is printed in full.
std::string Hex(std::uint32_t value, int digits) {
    char text[16];
    std::snprintf(text, sizeof text, "0x%0*X", digits, value);
    return text;
}

// Writes the arrays of one menu level (children first) and returns the array's name.
std::string EmitMenuItems(std::ostringstream& out, const std::vector<MenuItem>& items,
                          int& counter) {
    std::vector<std::string> childArrays;
    // Each submenu is written by recursion before its parent's array opens, because the parent
    // names it. childArrays stays parallel to items; an item without children gets an empty name,
    // written as {} below.
    for (const MenuItem& item : items)
        childArrays.push_back(item.items.empty() ? "" : EmitMenuItems(out, item.items, counter));
    // The number is taken after the recursion, so a menu with one submenu yields kMenuItems0 for
    // the submenu and kMenuItems1 for itself. The caller's counter runs on across menus, which
    // keeps the names unique.
    const std::string name = "kMenuItems" + std::to_string(counter++);
    out << "constexpr platform::MenuItemResource " << name << "[] = {\n";
    for (std::size_t i = 0; i < items.size(); ++i) {
        const MenuItem& item = items[i];
        out << "    {" << Hex(item.flags, 4) << ", " << item.id << ", " << CString(item.text)
            << ", " << (childArrays[i].empty() ? "{}" : childArrays[i]) << "},\n";
    }
    out << "};\n";
    return name;
}

// A one-bit mask, rows of MaskStride(width) bytes, leftmost pixel in the top bit.
std::vector<std::uint8_t> Mask(const PixelArt& art, bool (*set)(const PixelArt&, int, int)) {
    // Rounds up to whole bytes: a width of 24 takes 3 bytes and 33 takes 5. Pixel x = 10 lands in
    // byte 1 of its row as 0x80 >> 2 = 0x20; unused bits at the end of a row stay 0.
    const int stride = (art.width + 7) / 8;
    std::vector<std::uint8_t> bits(static_cast<std::size_t>(stride * art.height), 0);
    for (int y = 0; y < art.height; ++y)
        for (int x = 0; x < art.width; ++x)
            if (set(art, x, y))
                bits[static_cast<std::size_t>(y * stride + x / 8)] |=
                    static_cast<std::uint8_t>(0x80 >> (x % 8));
    return bits;
}

void EmitBytes(std::ostringstream& out, const std::string& name,
               const std::vector<std::uint8_t>& bytes, int perLine) {
    out << "constexpr std::uint8_t " << name << "[] = {";
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        out << (i % static_cast<std::size_t>(perLine) == 0 ? "\n    " : " ") << Hex(bytes[i], 2)
            << ",";
    }
    out << "\n};\n";
}

void EmitPixels(std::ostringstream& out, const std::string& name, const PixelArt& art) {
    out << "constexpr std::uint32_t " << name << "[] = {";
    for (int y = 0; y < art.height; ++y) {
        for (int x = 0; x < art.width; ++x) {
            // The count restarts with each row, so every picture row begins on a new line; a row
            // of 24 pixels takes two lines.
            out << (x % 12 == 0 ? "\n    " : " ")
                << Hex(art.KindAt(x, y) == PixelKind::Colour ? art.ColourAt(x, y) : 0, 6) << ",";
        }
    }
    out << "\n};\n";
}

std::string FolderOf(const std::string& path) {
    return std::filesystem::path(path).parent_path().string();
}

// File names in the script are relative to the script's own folder, not to the current directory.
// A script path without a folder leaves them unchanged.
std::string Join(const std::string& folder, const std::string& file) {
    return folder.empty() ? file : (std::filesystem::path(folder) / file).string();
}

} // namespace

// error must be empty on entry: the result is simply whether it still is, and the cursor loops do
// not run once it holds text.
bool CheckPicture(ImageKind kind, const PixelArt& art, std::string& error) {
    switch (kind) {
    case ImageKind::Bitmap:
        if (art.Uses(PixelKind::Transparent) || art.Uses(PixelKind::Invert))
            error = "a bitmap has no transparent or inverting pixels";
        else if (art.hasHotspot)
            error = "only a cursor has a hotspot";
        break;
    case ImageKind::Cursor:
        if (art.width != 32 || art.height != 32)
            error = "a cursor is 32 x 32";
        else if (!art.hasHotspot)
            error = "a cursor needs its hotspot";
        // Only coloured pixels are compared, so transparent and inverting ones pass. The loops
        // stop at the first offending pixel, and a size or hotspot message set above is kept.
        for (int y = 0; error.empty() && y < art.height; ++y)
            for (int x = 0; error.empty() && x < art.width; ++x)
                if (art.KindAt(x, y) == PixelKind::Colour && art.ColourAt(x, y) != kBlack &&
                    art.ColourAt(x, y) != kWhite)
                    error = "a cursor is black and white only";
        break;
    case ImageKind::Icon:
        if (art.width != art.height)
            error = "an icon picture is square";
        else if (art.Uses(PixelKind::Invert))
            error = "an icon has no inverting pixels";
        else if (art.hasHotspot)
            error = "only a cursor has a hotspot";
        break;
    }
    return error.empty();
}

bool ReadTextFile(const std::string& path, std::string& text) {
    std::ifstream in(path, std::ios::binary);
    if (!in) return false;
    std::ostringstream buffer;
    // An empty file inserts nothing, which marks buffer as failed but not in; the function then
    // returns true with empty text.
    buffer << in.rdbuf();
    text = buffer.str();
    return !in.bad();
}

bool WriteTextFile(const std::string& path, const std::string& text) {
    // The old file stays in place until the new text is complete, so a failed write does not leave
    // a truncated output.
    const std::string temporary = path + ".tmp";
    {
        std::ofstream out(temporary, std::ios::binary | std::ios::trunc);
        if (!out) return false;
        out.write(text.data(), static_cast<std::streamsize>(text.size()));
        // Closing flushes what is still buffered, so an error such as a full disk shows in the
        // stream state tested next. It also releases the file, which Windows needs before the
        // rename.
        out.close();
        if (!out) {
            std::remove(temporary.c_str());
            return false;
        }
    }
    std::error_code failure;
    // The error_code form reports a failure instead of throwing, so the temporary file can be
    // removed and false returned.
    std::filesystem::rename(temporary, path, failure);
    if (failure) std::remove(temporary.c_str());
    return !failure;
}

bool CompileResources(const std::string& scriptPath, CompiledResources& resources,
                      std::string& error) {
    resources = CompiledResources{};
    std::string text;
    if (!ReadTextFile(scriptPath, text)) {
        error = scriptPath + ": cannot be read";
        return false;
    }
    resources.inputFiles.push_back(scriptPath);
    if (!ParseResourceScript(text, resources.script, error)) {
        error = scriptPath + ": " + error;
        return false;
    }
    const std::string folder = FolderOf(scriptPath);
    // Stays empty when the script names no palette; each picture must then define all the colours
    // it uses.
    Palette palette;
    if (!resources.script.paletteFile.empty()) {
        const std::string path = Join(folder, resources.script.paletteFile);
        if (!ReadTextFile(path, text)) {
            error = path + ": cannot be read";
            return false;
        }
        resources.inputFiles.push_back(path);
        if (!ParsePalette(text, palette, error)) {
            error = path + ": " + error;
            return false;
        }
    }
    for (const ImageStatement& statement : resources.script.images) {
        CompiledImage image;
        image.kind = statement.kind;
        image.id = statement.id;
        std::set<int> sizes;
        for (const std::string& file : statement.files) {
            const std::string path = Join(folder, file);
            if (!ReadTextFile(path, text)) {
                error = path + ": cannot be read";
                return false;
            }
            resources.inputFiles.push_back(path);
            PixelArt art;
            // The order matters: CheckPicture looks at the pixel arrays, which are complete only
            // when parsing has succeeded.
            if (!ParsePixelArt(text, palette, art, error) ||
                !CheckPicture(statement.kind, art, error)) {
                error = path + ": " + error;
                return false;
            }
            // The width alone identifies the size, because CheckPicture has already made sure that
            // an icon picture is square. It must be recorded before art is moved away below.
            if (!sizes.insert(art.width).second) {
                error = path + ": the icon has two pictures of this size";
                return false;
            }
            image.pictures.push_back(std::move(art));
        }
        if (statement.kind == ImageKind::Icon && !sizes.count(32)) {
            error = scriptPath + ": line " + std::to_string(statement.line) +
                    ": an icon needs a 32 x 32 picture";
            return false;
        }
        // Puts an icon's pictures in order of size whatever order the script lists them in: 48,
        // 16, 32 becomes 16, 32, 48.
        std::sort(image.pictures.begin(), image.pictures.end(),
                  [](const PixelArt& a, const PixelArt& b) { return a.width < b.width; });
        resources.images.push_back(std::move(image));
    }
    // Groups the images by kind and orders each group by id. With the two sorts below, this means
    // that reordering statements with distinct ids does not change the generated module.
    std::stable_sort(resources.images.begin(), resources.images.end(),
                     [](const CompiledImage& a, const CompiledImage& b) {
                         return a.kind != b.kind ? a.kind < b.kind : a.id < b.id;
                     });
    std::sort(resources.script.menus.begin(), resources.script.menus.end(),
              [](const Menu& a, const Menu& b) { return a.id < b.id; });
    std::sort(resources.script.acceleratorTables.begin(), resources.script.acceleratorTables.end(),
              [](const AcceleratorTable& a, const AcceleratorTable& b) { return a.id < b.id; });
    return true;
}

std::string GenerateModuleSource(const CompiledResources& resources,
                                 const std::string& includeHeader,
                                 const std::string& qualifiedName) {
    std::ostringstream out;
    out << "// Generated by the resource compiler from " << resources.inputFiles.front()
        << ";\n// edit the resource files, not this one.\n"
        << "#include \"" << includeHeader << "\"\n\n#include <cstdint>\n\nnamespace {\n\n";

    int counter = 0;
    std::vector<std::string> menuArrays;
    for (const Menu& menu : resources.script.menus) {
        out << "// menu " << menu.id << "\n";
        // Filled in the order of script.menus, so the loop below can pair menuArrays[i] with the
        // id of menus[i].
        menuArrays.push_back(EmitMenuItems(out, menu.items, counter));
        out << "\n";
    }
    out << "constexpr platform::MenuResource kMenus[] = {\n";
    for (std::size_t i = 0; i < menuArrays.size(); ++i)
        out << "    {" << resources.script.menus[i].id << ", " << menuArrays[i] << "},\n";
    out << "    {0, {}},\n};\n\n";

    for (const AcceleratorTable& table : resources.script.acceleratorTables) {
        out << "constexpr platform::AcceleratorResource kAccelerators" << table.id << "[] = {\n";
        for (const Accelerator& entry : table.entries)
            out << "    {" << Hex(entry.fVirt, 2) << ", " << Hex(entry.key, 2) << ", " << entry.cmd
                << "},\n";
        out << "};\n";
    }
    out << "constexpr platform::AcceleratorTableResource kAcceleratorTables[] = {\n";
    for (const AcceleratorTable& table : resources.script.acceleratorTables)
        out << "    {" << table.id << ", kAccelerators" << table.id << "},\n";
    out << "    {0, {}},\n};\n\n";

    // Pixel and mask arrays go straight to out while the table rows that name them gather here.
    // One pass over the images is thus enough, and each table still follows its arrays.
    std::ostringstream bitmaps, cursors, icons;
    for (const CompiledImage& image : resources.images) {
        const std::string id = std::to_string(image.id);
        if (image.kind == ImageKind::Bitmap) {
            const PixelArt& art = image.pictures.front();
            EmitPixels(out, "kBitmap" + id, art);
            bitmaps << "    {" << id << ", " << art.width << ", " << art.height << ", kBitmap" << id
                    << "},\n";
        } else if (image.kind == ImageKind::Cursor) {
            const PixelArt& art = image.pictures.front();
            // The two masks together encode four cases as (AND, XOR): black is (0, 0), white (0,
            // 1), transparent (1, 0) and inverting (1, 1). Windows ANDs the screen with the first
            // mask and XORs the result with the second. CheckPicture has ruled out other colours,
            // which would come out as black here.
            EmitBytes(out, "kCursorAnd" + id,
                      Mask(art, [](const PixelArt& a, int x,
                                   int y) { return a.KindAt(x, y) != PixelKind::Colour; }),
                      4);
            EmitBytes(out, "kCursorXor" + id,
                      Mask(art,
                           [](const PixelArt& a, int x, int y) {
                               return a.KindAt(x, y) == PixelKind::Invert ||
                                      (a.KindAt(x, y) == PixelKind::Colour &&
                                       a.ColourAt(x, y) == kWhite);
                           }),
                      4);
            cursors << "    {" << id << ", " << art.width << ", " << art.height << ", "
                    << art.hotspotX << ", " << art.hotspotY << ", kCursorAnd" << id
                    << ", kCursorXor" << id << "},\n";
        } else {
            std::ostringstream pictures;
            for (const PixelArt& art : image.pictures) {
                // The width makes the name unique within an icon, as no two of its pictures share
                // one: icon 5 at 32 x 32 gives kIcon5_32Pixels and kIcon5_32Mask.
                const std::string name = "kIcon" + id + "_" + std::to_string(art.width);
                EmitPixels(out, name + "Pixels", art);
                // A set bit marks a transparent pixel, whose entry in the pixel array is 0.
                // Passing the stride as the line length prints one mask row per line, 4 bytes for
                // a width of 32.
                EmitBytes(out, name + "Mask",
                          Mask(art, [](const PixelArt& a, int x,
                                       int y) { return a.KindAt(x, y) == PixelKind::Transparent; }),
                          (art.width + 7) / 8);
                pictures << "    {" << art.width << ", " << art.height << ", " << name << "Pixels, "
                         << name << "Mask},\n";
            }
            // The picture rows were held back until now because this array refers to the pixels
            // and masks of all sizes.
            out << "constexpr platform::IconImageResource kIconImages" << id << "[] = {\n"
                << pictures.str() << "};\n";
            icons << "    {" << id << ", kIconImages" << id << "},\n";
        }
        out << "\n";
    }
    // Each list ends with an id-0 entry, so that no array is empty; the spans leave it out.
    out << "constexpr platform::BitmapResource kBitmaps[] = {\n"
        << bitmaps.str() << "    {0, 0, 0, {}},\n};\n\n";
    out << "constexpr platform::CursorResource kCursors[] = {\n"
        << cursors.str() << "    {0, 0, 0, 0, 0, {}, {}},\n};\n\n";
    out << "constexpr platform::IconResource kIcons[] = {\n"
        << icons.str() << "    {0, {}},\n};\n\n";

    // Each span is one shorter than its array: two menus make kMenus three entries long and the
    // span two. With no menus the span has length 0. The module itself is written outside the
    // unnamed namespace, so other sources can link to it.
    out << "} // namespace\n\n"
        << "const platform::ResourceModule " << qualifiedName << " = {\n"
        << "    std::span(kMenus, std::size(kMenus) - 1),\n"
        << "    std::span(kAcceleratorTables, std::size(kAcceleratorTables) - 1),\n"
        << "    std::span(kBitmaps, std::size(kBitmaps) - 1),\n"
        << "    std::span(kCursors, std::size(kCursors) - 1),\n"
        << "    std::span(kIcons, std::size(kIcons) - 1),\n"
        << "};\n";
    return out.str();
}

} // namespace rescomp
