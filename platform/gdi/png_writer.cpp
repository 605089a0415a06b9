/*
 * Streams a surface through libpng row by row, repacking each pixel into three bytes with red
 * first. Both entry points share one writer and differ only in the sink: a stdio file, or a string
 * that grows as libpng hands over data. Errors inside libpng come back by longjmp to the setjmp in
 * that writer, which then returns false.
 */
#include "platform/gdi/png_writer.h"

#include <png.h>

#include <cstdio>
#include <vector>

namespace platform {
namespace {

struct PngWrite {
    png_structp png = nullptr;
    png_infop info = nullptr;
    // info is still null when its creation failed, and libpng accepts a null pointer in its place.
    ~PngWrite() { png_destroy_write_struct(&png, info ? &info : nullptr); }
};

void AppendToString(png_structp png, png_bytep data, png_size_t size) {
    static_cast<std::string*>(png_get_io_ptr(png))->append(reinterpret_cast<char*>(data), size);
}

void NoFlush(png_structp) {}

// file non-null: written there; otherwise appended to bytes.
bool Write(const Surface& surface, std::FILE* file, std::string* bytes) {
    PngWrite w;
    w.png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
    if (!w.png) return false;
    w.info = png_create_info_struct(w.png);
    if (!w.info) return false;
    // Allocated before setjmp, so a jump back from libpng skips no destructor and the vector is
    // still released on return.
    std::vector<png_byte> row(std::size_t(surface.Width()) * 3);
    if (setjmp(png_jmpbuf(w.png))) return false;
    if (file)
        png_init_io(w.png, file);
    else
        png_set_write_fn(w.png, bytes, AppendToString, NoFlush);
    png_set_IHDR(w.png, w.info, png_uint_32(surface.Width()), png_uint_32(surface.Height()), 8,
                 PNG_COLOR_TYPE_RGB, PNG_INTERLACE_NONE, PNG_COMPRESSION_TYPE_DEFAULT,
                 PNG_FILTER_TYPE_DEFAULT);
    png_write_info(w.png, w.info);
    for (int y = 0; y < surface.Height(); ++y) {
        const Pixel* src = surface.Row(y);
        for (int x = 0; x < surface.Width(); ++x) {
            // The casts keep the low byte of each shift: 0x123456 is stored as 12 34 56.
            row[std::size_t(x) * 3] = png_byte(src[x] >> 16);
            row[std::size_t(x) * 3 + 1] = png_byte(src[x] >> 8);
            row[std::size_t(x) * 3 + 2] = png_byte(src[x]);
        }
        png_write_row(w.png, row.data());
    }
    png_write_end(w.png, nullptr);
    return true;
}

} // namespace

bool WritePng(const Surface& surface, const char* path) {
    std::FILE* file = std::fopen(path, "wb");
    if (!file) return false;
    bool ok = Write(surface, file, nullptr);
    // The call stands left of && so that it runs even after a failed write; buffered data may fail
    // to reach the disk only here or in fclose.
    ok = std::fflush(file) == 0 && ok;
    ok = std::fclose(file) == 0 && ok;
    return ok;
}

bool EncodePng(const Surface& surface, std::string* bytes) {
    bytes->clear();
    return Write(surface, nullptr, bytes);
}

} // namespace platform
