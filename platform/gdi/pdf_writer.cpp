/*
 * Builds a PDF file in one growing string, noting the byte offset of each object as it is written.
 * Page operators collect in a separate buffer, so image objects can go into the file while a page
 * is still open; EndPage then compresses that buffer and writes the content and page objects.
 * Finish writes the page tree, catalogue and info objects, whose numbers were reserved at the
 * start, and then the cross-reference table from the collected offsets. Anything appended to the
 * file must therefore go at the end, or the noted offsets become wrong.
 */
#include "platform/gdi/pdf_writer.h"

#include "platform/gdi/text_codepage.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <zlib.h>

namespace platform {
namespace {

// These numbers are repeated as literals in "2 0 R", "/Root 1 0 R" and "/Info 3 0 R", and the
// constructor reserves their slots, so all of them must change together.
constexpr int kCatalog = 1;
constexpr int kPages = 2;
constexpr int kInfo = 3;

// Allocates zlib's worst case and then trims to the size compress2 reports. A failure gives an
// empty string.
std::string Compress(std::string_view data) {
    uLongf size = compressBound(uLong(data.size()));
    std::string out(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(out.data()), &size,
                  reinterpret_cast<const Bytef*>(data.data()), uLong(data.size()), 6) != Z_OK)
        return {};
    out.resize(size);
    return out;
}

// Takes the running hash as h, so several pieces of data can be chained into one value.
std::uint64_t Fnv1a(std::uint64_t h, const void* data, std::size_t n) {
    const auto* p = static_cast<const unsigned char*>(data);
    for (std::size_t i = 0; i < n; ++i) h = (h ^ p[i]) * 0x100000001B3ull;
    return h;
}

// A text string: plain ASCII as a literal, anything else as UTF-16BE with a byte-order mark.
std::string PdfTextString(std::string_view cp1252) {
    bool ascii = true;
    // A single byte outside printable ASCII switches the whole string to hex: "A" followed by 0xE9
    // becomes <FEFF004100E9>.
    for (unsigned char c : cp1252) ascii = ascii && c >= 0x20 && c < 0x7F;
    std::string out;
    if (ascii) {
        out += '(';
        for (char c : cp1252) {
            // Parentheses and backslashes have a meaning inside a PDF literal string and need an
            // escape.
            if (c == '(' || c == ')' || c == '\\') out += '\\';
            out += c;
        }
        return out + ')';
    }
    out = "<FEFF";
    char hex[8];
    for (unsigned char c : cp1252) {
        unsigned u = Cp1252ToUnicode(c);
        std::snprintf(hex, sizeof hex, "%04X", u ? u : unsigned(c));
        out += hex;
    }
    return out + '>';
}

} // namespace

void AppendPdfNumber(std::string& out, double value, int decimals) {
    // Infinities, NaN and magnitudes above 1e9 become 0, which also keeps the fixed notation well
    // within the buffer.
    if (!std::isfinite(value) || std::fabs(value) > 1e9) value = 0;
    double scale = std::pow(10.0, decimals);
    double rounded = std::round(value * scale) / scale;
    if (rounded == 0) rounded = 0; // no "-0"
    char buffer[48];
    auto result =
        std::to_chars(buffer, buffer + sizeof buffer, rounded, std::chars_format::fixed, decimals);
    char* end = result.ptr;
    // Zeros are stripped only behind a decimal point: 12.50 becomes "12.5" and 3.00 becomes "3",
    // but 100 with no decimals must keep its zeros.
    if (decimals > 0) {
        while (end[-1] == '0') --end;
        if (end[-1] == '.') --end;
    }
    out.append(buffer, end);
}

// Four slots: the unused object 0 and the three fixed objects, so NewObject hands out 4 first.
PdfWriter::PdfWriter(std::string_view title) : offsets_(4, 0), title_(title) {
    out_ = "%PDF-1.4\n%\xE2\xE3\xCF\xD3\n";
}

// Only reserves the number; the caller must store the offset when it writes the object, since
// Finish lists every slot.
int PdfWriter::NewObject() {
    offsets_.push_back(0);
    return int(offsets_.size() - 1);
}

std::size_t PdfWriter::WriteStream(int object, std::string_view dictionary,
                                   const std::string& compressed) {
    offsets_[std::size_t(object)] = out_.size();
    out_ += std::to_string(object) + " 0 obj\n<<";
    out_ += dictionary;
    out_ += " /Filter /FlateDecode /Length " + std::to_string(compressed.size()) + ">>\nstream\n";
    std::size_t at = out_.size();
    out_ += compressed;
    out_ += "\nendstream\nendobj\n";
    return at;
}

void PdfWriter::BeginPage(double widthPt, double heightPt) {
    if (pageOpen_) EndPage();
    pageOpen_ = true;
    pageWidth_ = widthPt;
    pageHeight_ = heightPt;
    content_.clear();
    pageImages_.clear();
}

std::string PdfWriter::UseImage(int width, int height, const std::vector<unsigned char>& rgb) {
    std::uint64_t hash = 0xCBF29CE484222325ull;
    hash = Fnv1a(hash, &width, sizeof width);
    hash = Fnv1a(hash, &height, sizeof height);
    hash = Fnv1a(hash, rgb.data(), rgb.size());
    // Compressed before the lookup, because only compressed bytes are kept to compare with.
    std::string compressed =
        Compress(std::string_view(reinterpret_cast<const char*>(rgb.data()), rgb.size()));
    int object = 0;
    auto [from, to] = images_.equal_range(hash);
    // The hash merely narrows the search; equality is decided on the bytes already in out_. Object
    // 0 can stand for "not found", as image objects start at 4.
    for (auto it = from; it != to && !object; ++it)
        if (std::string_view(out_).substr(it->second.streamAt, it->second.streamSize) == compressed)
            object = it->second.object;
    if (!object) {
        object = NewObject();
        std::string dictionary = " /Type /XObject /Subtype /Image /Width " + std::to_string(width) +
                                 " /Height " + std::to_string(height) +
                                 " /ColorSpace /DeviceRGB /BitsPerComponent 8 /Interpolate false";
        std::size_t at = WriteStream(object, dictionary, compressed);
        images_.insert({hash, Image{object, at, compressed.size()}});
    }
    std::string name = "Im" + std::to_string(object);
    // Recorded for a reused image too, because each page has to name in its own resources the
    // images it draws.
    if (pageOpen_) pageImages_[name] = object;
    return name;
}

void PdfWriter::EndPage() {
    if (!pageOpen_) return;
    pageOpen_ = false;
    int contents = NewObject();
    WriteStream(contents, "", Compress(content_));
    content_.clear();
    int page = NewObject();
    offsets_[std::size_t(page)] = out_.size();
    std::string dict =
        std::to_string(page) + " 0 obj\n<< /Type /Page /Parent 2 0 R /MediaBox [0 0 ";
    AppendPdfNumber(dict, pageWidth_);
    dict += ' ';
    AppendPdfNumber(dict, pageHeight_);
    dict += "] /Resources << /ProcSet [/PDF /ImageC]";
    if (!pageImages_.empty()) {
        dict += " /XObject <<";
        for (const auto& [name, object] : pageImages_)
            dict += " /" + name + ' ' + std::to_string(object) + " 0 R";
        dict += " >>";
    }
    dict += " >> /Contents " + std::to_string(contents) + " 0 R >>\nendobj\n";
    out_ += dict;
    pages_.push_back(page);
}

std::string PdfWriter::Finish() {
    EndPage();
    // Writes a body under a number reserved earlier and fills in its offset.
    auto object = [&](int number, const std::string& body) {
        offsets_[std::size_t(number)] = out_.size();
        out_ += std::to_string(number) + " 0 obj\n" + body + "\nendobj\n";
    };
    std::string kids;
    for (int page : pages_) kids += (kids.empty() ? "" : " ") + std::to_string(page) + " 0 R";
    object(kPages,
           "<< /Type /Pages /Kids [" + kids + "] /Count " + std::to_string(pages_.size()) + " >>");
    object(kCatalog, "<< /Type /Catalog /Pages 2 0 R >>");
    object(kInfo, "<< /Title " + PdfTextString(title_) + " >>");
    // Taken after the last object, since this is the position startxref has to give.
    std::size_t xref = out_.size();
    out_ += "xref\n0 " + std::to_string(offsets_.size()) + "\n0000000000 65535 f \n";
    char entry[32];
    for (std::size_t i = 1; i < offsets_.size(); ++i) {
        // Each entry must be exactly 20 bytes, hence the zero padding and the space before the
        // newline: offset 15 gives "0000000015 00000 n ".
        std::snprintf(entry, sizeof entry, "%010zu 00000 n \n", offsets_[i]);
        out_ += entry;
    }
    out_ += "trailer\n<< /Size " + std::to_string(offsets_.size()) +
            " /Root 1 0 R /Info 3 0 R >>\nstartxref\n" + std::to_string(xref) + "\n%%EOF\n";
    return std::move(out_);
}

} // namespace platform
