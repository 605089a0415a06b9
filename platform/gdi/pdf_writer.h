// Our own small PDF writer: a document of pages whose content streams the caller fills with PDF
// operators, plus RGB images shared by every page that shows them. Streams are Flate-compressed;
// the cross-reference table is written at the end, so the document is built in memory.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

// Appends a number as PDF writes it: '.' as the decimal point whatever the locale, at most
// `decimals` decimals, no exponent, no trailing zeros.
void AppendPdfNumber(std::string& out, double value, int decimals = 2);

class PdfWriter {
public:
    // title is Windows-1252 text (the document's name).
    explicit PdfWriter(std::string_view title);

    // Starts a page of width x height points (ends an open one first).
    void BeginPage(double widthPt, double heightPt);
    bool PageOpen() const { return pageOpen_; }
    // The operators of the open page.
    std::string& Content() { return content_; }
    // An image of width x height RGB pixels (three bytes each, rows top to bottom) for the open
    // page; returns its resource name ("Im7"). Equal images share one object.
    std::string UseImage(int width, int height, const std::vector<unsigned char>& rgb);
    void EndPage();
    int PageCount() const { return int(pages_.size()); }

    // The complete file (an open page is ended first). The writer is spent afterwards.
    std::string Finish();

private:
    int NewObject();
    // Writes a stream object; returns where its data starts in out_.
    std::size_t WriteStream(int object, std::string_view dictionary, const std::string& compressed);

    std::string out_;
    std::vector<std::size_t> offsets_; // by object number; 0 = not written yet
    std::vector<int> pages_;           // page objects
    std::string title_;
    bool pageOpen_ = false;
    double pageWidth_ = 0, pageHeight_ = 0;
    std::string content_;
    std::map<std::string, int> pageImages_; // name -> object, for the open page's resources
    struct Image {
        int object;
        std::size_t streamAt; // where its compressed bytes lie in out_
        std::size_t streamSize;
    };
    std::multimap<std::uint64_t, Image> images_; // by a hash of size and pixels
};

} // namespace platform
