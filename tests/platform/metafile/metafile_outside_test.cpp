// Metafiles and outside programs: files LibreOffice wrote play here, and the placeable WMF and
// the EMF written here open in libwmf (wmf2gd) and LibreOffice with the same shapes at the same
// places. A test whose outside program is not installed is skipped.
#include "../gdi/canvas.h"
#include "../text/text_fixture.h"
#include "metafile_scene.h"
#include "support/temp_folder.h"

#include <png.h>

#include <cstdlib>

namespace {

using gditest::Canvas;
using namespace mftest;

const std::string kFixtures = TESSALYNE_FIXTURES_DIR "/metafiles/";

bool Installed(const char* tool) {
    return std::system((std::string("command -v ") + tool + " >/dev/null 2>&1").c_str()) == 0;
}

struct Image {
    int width = 0, height = 0;
    std::vector<std::uint8_t> rgb;
    COLORREF At(int x, int y) const {
        const std::uint8_t* p = &rgb[(std::size_t(y) * std::size_t(width) + std::size_t(x)) * 3];
        return RGB(p[0], p[1], p[2]);
    }
};

bool ReadPng(const std::string& path, Image& image) {
    png_image png{};
    png.version = PNG_IMAGE_VERSION;
    if (!png_image_begin_read_from_file(&png, path.c_str())) return false;
    png.format = PNG_FORMAT_RGB;
    image.width = int(png.width);
    image.height = int(png.height);
    image.rgb.resize(PNG_IMAGE_SIZE(png));
    png_color white{255, 255, 255};
    bool ok = png_image_finish_read(&png, &white, image.rgb.data(), 0, nullptr) != 0;
    png_image_free(&png);
    return ok;
}

// The bounding box, as fractions of the image, of the pixels near a colour.
struct Box {
    double left = 1, top = 1, right = 0, bottom = 0;
    int count = 0;
};

template <class Picture> Box Find(const Picture& p, int width, int height, COLORREF colour) {
    Box box;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            COLORREF c = p.At(x, y);
            int d = std::abs(int(GetRValue(c)) - int(GetRValue(colour))) +
                    std::abs(int(GetGValue(c)) - int(GetGValue(colour))) +
                    std::abs(int(GetBValue(c)) - int(GetBValue(colour)));
            if (d > 60) continue;
            ++box.count;
            box.left = std::min(box.left, double(x) / width);
            box.top = std::min(box.top, double(y) / height);
            box.right = std::max(box.right, double(x + 1) / width);
            box.bottom = std::max(box.bottom, double(y + 1) / height);
        }
    return box;
}

void ExpectBox(const Box& box, double l, double t, double r, double b, double tolerance) {
    EXPECT_GT(box.count, 0);
    EXPECT_NEAR(box.left, l, tolerance);
    EXPECT_NEAR(box.top, t, tolerance);
    EXPECT_NEAR(box.right, r, tolerance);
    EXPECT_NEAR(box.bottom, b, tolerance);
}

// The known scene as the export draws it: 1000 units per inch, a 4 x 3 inch window.
void DrawExportScene(HDC dc) {
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetWindowExtEx(dc, 4000, 3000, nullptr);
    SelectObject(dc, GetStockObject(NULL_PEN));
    HBRUSH red = CreateSolidBrush(RGB(255, 0, 0));
    HBRUSH blue = CreateSolidBrush(RGB(0, 0, 255));
    HBRUSH green = CreateSolidBrush(RGB(0, 160, 0));
    SelectObject(dc, red);
    Rectangle(dc, 500, 500, 2000, 1500);
    SelectObject(dc, blue);
    Ellipse(dc, 2400, 400, 3600, 1600);
    SelectObject(dc, green);
    POINT triangle[3] = {{500, 2800}, {1500, 1800}, {2500, 2800}};
    Polygon(dc, triangle, 3);
    // A frame around the page, so that readers that fit the drawing show the whole page.
    HPEN frame = CreatePen(PS_SOLID, 10, RGB(0, 0, 0));
    SelectObject(dc, frame);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, 4000, 3000);
    SelectObject(dc, GetStockObject(NULL_PEN));
    SelectObject(dc, GetStockObject(WHITE_BRUSH));
    DeleteObject(frame);
    DeleteObject(red);
    DeleteObject(blue);
    DeleteObject(green);
}

void ExpectExportScene(const Box& red, const Box& blue, const Box& green, double tolerance) {
    ExpectBox(red, 0.125, 1.0 / 6, 0.5, 0.5, tolerance);
    ExpectBox(blue, 0.6, 400.0 / 3000, 0.9, 1600.0 / 3000, tolerance);
    ExpectBox(green, 0.125, 0.6, 0.625, 2800.0 / 3000, tolerance);
}

std::vector<std::uint8_t> PlaceableExportScene() {
    HDC dc = CreateMetaFileA(nullptr);
    DrawExportScene(dc);
    HMETAFILE mf = CloseMetaFile(dc);
    std::vector<std::uint8_t> bytes = MetafileBytes(mf);
    DeleteMetaFile(mf);
    return Placeable(bytes, 0, 0, 4000, 3000, 1000);
}

void WriteBytes(const testing_support::TempFolder& folder, const std::string& name,
                const std::vector<std::uint8_t>& bytes) {
    folder.write(name, std::string(bytes.begin(), bytes.end()));
}

class OutsideFiles : public text_test::FontTest {};

// SVG pixels of the fixtures' drawing, in a canvas as large as LibreOffice's box at 96 dpi.
constexpr double kCrop = 13.5;

void ExpectLibreOfficeScene(const Canvas& c) {
    auto at = [&](double x, double y) { return c.At(int(x - kCrop), int(y - kCrop)); };
    EXPECT_EQ(at(95, 70), RGB(255, 0, 0));   // rectangle
    EXPECT_EQ(at(280, 80), RGB(0, 0, 255));  // ellipse
    EXPECT_EQ(at(120, 250), RGB(0, 192, 0)); // triangle
    EXPECT_EQ(at(20, 70), RGB(0, 0, 0));     // the rectangle's outline
    EXPECT_EQ(at(200, 140), RGB(255, 255, 255));
    Box text = Find(c, c.width(), c.height(), RGB(0, 0, 0));
    EXPECT_GT(text.count, 300);
    EXPECT_GT(Find(c, c.width(), c.height(), RGB(255, 128, 0)).count, 100); // poly-line
    EXPECT_GT(Find(c, c.width(), c.height(), RGB(128, 0, 128)).count, 100); // curve
}

TEST_F(OutsideFiles, LibreOfficeWindowsMetafilePlays) {
    std::vector<std::uint8_t> file = ReadFile(kFixtures + "libreoffice_scene.wmf");
    ASSERT_GT(file.size(), 22u);
    HMETAFILE mf = SetMetaFileBitsEx(UINT(file.size() - 22), file.data() + 22);
    ASSERT_NE(mf, nullptr);
    // As a placed picture: the box (placeable header, 2540 units per inch) onto 96 dpi pixels.
    int w = U16(file, 10), h = U16(file, 12);
    Canvas canvas(int(w * 96.0 / 2540 + 0.5), int(h * 96.0 / 2540 + 0.5));
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetWindowExtEx(canvas.dc(), w, h, nullptr);
    SetViewportExtEx(canvas.dc(), canvas.width(), canvas.height(), nullptr);
    EXPECT_TRUE(PlayMetaFile(canvas.dc(), mf));
    ExpectLibreOfficeScene(canvas);
    DeleteMetaFile(mf);
}

// A Windows metafile that sets its window but no mapping mode, made an enhanced metafile with
// an anisotropic picture of its box: the window fills the frame.
TEST_F(OutsideFiles, LibreOfficeWindowsMetafileBecomesAnEnhancedOne) {
    std::vector<std::uint8_t> file = ReadFile(kFixtures + "libreoffice_scene.wmf");
    ASSERT_GT(file.size(), 22u);
    int w = U16(file, 10), h = U16(file, 12); // 2540 units per inch: 0.01 mm
    METAFILEPICT picture{MM_ANISOTROPIC, w, h, nullptr};
    HENHMETAFILE emf =
        SetWinMetaFileBits(UINT(file.size() - 22), file.data() + 22, nullptr, &picture);
    ASSERT_NE(emf, nullptr);
    Canvas canvas(int(w * 96.0 / 2540 + 0.5), int(h * 96.0 / 2540 + 0.5));
    RECT rect{0, 0, canvas.width(), canvas.height()};
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), emf, &rect));
    ExpectLibreOfficeScene(canvas);
    DeleteEnhMetaFile(emf);
}

TEST_F(OutsideFiles, LibreOfficeEnhancedMetafilePlays) {
    std::vector<std::uint8_t> file = ReadFile(kFixtures + "libreoffice_scene.emf");
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(file.size()), file.data());
    ASSERT_NE(emf, nullptr);
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(emf, sizeof header, &header);
    int w = int((header.rclFrame.right - header.rclFrame.left) * 96.0 / 2540 + 0.5);
    int h = int((header.rclFrame.bottom - header.rclFrame.top) * 96.0 / 2540 + 0.5);
    Canvas canvas(w, h);
    RECT rect{0, 0, w, h};
    EXPECT_TRUE(PlayEnhMetaFile(canvas.dc(), emf, &rect));
    ExpectLibreOfficeScene(canvas);
    DeleteEnhMetaFile(emf);
}

// An enhanced metafile that maps its units (0.01 mm) with a window and a viewport of its own,
// made a Windows metafile picture as the clipboard does: its window is the frame.
TEST_F(OutsideFiles, LibreOfficeEnhancedMetafileBecomesAWindowsOne) {
    std::vector<std::uint8_t> file = ReadFile(kFixtures + "libreoffice_scene.emf");
    HENHMETAFILE emf = SetEnhMetaFileBits(UINT(file.size()), file.data());
    ASSERT_NE(emf, nullptr);
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(emf, sizeof header, &header);
    UINT size = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, nullptr);
    std::vector<BYTE> bits(size);
    ASSERT_EQ(GetWinMetaFileBits(emf, size, bits.data(), MM_ANISOTROPIC, nullptr), size);
    HMETAFILE wmf = SetMetaFileBitsEx(size, bits.data());
    ASSERT_NE(wmf, nullptr);
    Canvas canvas(int((header.rclFrame.right - header.rclFrame.left) * 96.0 / 2540 + 0.5),
                  int((header.rclFrame.bottom - header.rclFrame.top) * 96.0 / 2540 + 0.5));
    SetMapMode(canvas.dc(), MM_ANISOTROPIC);
    SetViewportExtEx(canvas.dc(), canvas.width(), canvas.height(), nullptr);
    EXPECT_TRUE(PlayMetaFile(canvas.dc(), wmf));
    ExpectLibreOfficeScene(canvas);
    DeleteMetaFile(wmf);
    DeleteEnhMetaFile(emf);
}

// The numbers of an SVG element's attributes, in order, from wmf2svg's output.
std::vector<double> Numbers(const std::string& element) {
    std::vector<double> out;
    const char* p = element.c_str();
    while (*p) {
        if ((*p >= '0' && *p <= '9') || (*p == '-' && p[1] >= '0' && p[1] <= '9')) {
            char* end = nullptr;
            out.push_back(std::strtod(p, &end));
            p = end;
        } else {
            ++p;
        }
    }
    return out;
}

// The first element of a kind filled with a colour.
std::string Element(const std::string& svg, const std::string& kind, const std::string& fill) {
    for (std::size_t at = svg.find("<" + kind); at != std::string::npos;
         at = svg.find("<" + kind, at + 1)) {
        std::string element = svg.substr(at, svg.find("/>", at) - at);
        if (element.find("fill:" + fill) != std::string::npos) return element;
    }
    return "";
}

TEST(OutsideReaders, LibwmfReadsOurPlaceableMetafile) {
    if (!Installed("wmf2svg")) GTEST_SKIP() << "wmf2svg (libwmf-bin) is not installed";
    testing_support::TempFolder folder;
    WriteBytes(folder, "scene.wmf", PlaceableExportScene());
    std::string command = "wmf2svg -o '" + folder.linux("scene.svg") + "' '" +
                          folder.linux("scene.wmf") + "' >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::string svg = folder.read("scene.svg");
    std::vector<double> size = Numbers(svg.substr(svg.find("<svg"), 40));
    ASSERT_GE(size.size(), 2u);
    EXPECT_NEAR(size[0] / size[1], 4.0 / 3, 0.01);
    double sx = size[0] / 4000, sy = size[1] / 3000;
    std::vector<double> rect = Numbers(Element(svg, "rect", "red"));
    ASSERT_GE(rect.size(), 4u);
    EXPECT_NEAR(rect[0] / sx, 500, 15);
    EXPECT_NEAR(rect[1] / sy, 500, 15);
    EXPECT_NEAR(rect[2] / sx, 1500, 15);
    EXPECT_NEAR(rect[3] / sy, 1000, 15);
    std::vector<double> ellipse = Numbers(Element(svg, "ellipse", "blue"));
    ASSERT_GE(ellipse.size(), 4u);
    EXPECT_NEAR(ellipse[0] / sx, 3000, 15);
    EXPECT_NEAR(ellipse[1] / sy, 1000, 15);
    EXPECT_NEAR(ellipse[2] / sx, 600, 15);
    EXPECT_NEAR(ellipse[3] / sy, 600, 15);
    std::vector<double> triangle = Numbers(Element(svg, "polygon", "green"));
    ASSERT_GE(triangle.size(), 6u);
    const double want[6] = {500, 2800, 1500, 1800, 2500, 2800};
    for (int i = 0; i < 6; ++i)
        EXPECT_NEAR(triangle[std::size_t(i)] / (i % 2 ? sy : sx), want[i], 15);
}

// A part of an image: the pixels inside the page frame.
struct Framed {
    const Image& image;
    int left, top;
    COLORREF At(int x, int y) const { return image.At(left + x, top + y); }
};

// LibreOffice puts the picture on a page: the shapes are checked against the black frame.
void ExpectPageInFrame(const Image& image) {
    Box frame = Find(image, image.width, image.height, RGB(0, 0, 0));
    ASSERT_GT(frame.count, 100);
    int left = int(frame.left * image.width), top = int(frame.top * image.height);
    int width = int(frame.right * image.width) - left;
    int height = int(frame.bottom * image.height) - top;
    EXPECT_NEAR(double(width) / height, 4.0 / 3, 0.02);
    Framed inside{image, left, top};
    ExpectExportScene(Find(inside, width, height, RGB(255, 0, 0)),
                      Find(inside, width, height, RGB(0, 0, 255)),
                      Find(inside, width, height, RGB(0, 160, 0)), 0.01);
}

// LibreOffice converts a metafile to a PNG of a page.
bool LibreOfficePng(const testing_support::TempFolder& folder, const std::string& name,
                    Image& image) {
    std::string command =
        "cd '" + folder.linux() + "' && timeout 120 soffice -env:UserInstallation=file://" +
        folder.linux("profile") + " --headless --convert-to png '" + name + "' >/dev/null 2>&1";
    if (std::system(command.c_str()) != 0) return false;
    return ReadPng(folder.linux(name.substr(0, name.rfind('.')) + ".png"), image);
}

TEST(OutsideReaders, LibreOfficeDrawsOurPlaceableMetafile) {
    if (!Installed("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    testing_support::TempFolder folder;
    WriteBytes(folder, "scene.wmf", PlaceableExportScene());
    Image image;
    ASSERT_TRUE(LibreOfficePng(folder, "scene.wmf", image));
    ExpectPageInFrame(image);
}

TEST(OutsideReaders, LibreOfficeDrawsOurEnhancedMetafile) {
    if (!Installed("soffice")) GTEST_SKIP() << "LibreOffice is not installed";
    testing_support::TempFolder folder;
    HDC dc = CreateEnhMetaFileA(nullptr, folder.dos("scene.emf").c_str(), nullptr, nullptr);
    ASSERT_NE(dc, nullptr);
    DrawExportScene(dc);
    HENHMETAFILE emf = CloseEnhMetaFile(dc);
    ASSERT_NE(emf, nullptr);
    DeleteEnhMetaFile(emf);
    Image image;
    ASSERT_TRUE(LibreOfficePng(folder, "scene.emf", image));
    ExpectPageInFrame(image);
}

} // namespace
