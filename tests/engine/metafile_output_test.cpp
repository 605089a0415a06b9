// A drawing as a metafile: the placeable WMF file as libwmf reads it (the shapes where the
// mapping puts them, in their colours), the box and the units of both kinds of metafile, the
// drawing's bounds from the editor or the page, read back by the metafile reader, and failed
// saves.
#include "base/strings.h"
#include "engine/app_settings.h"
#include "engine/cmyk_color.h"
#include "engine/drawing_context.h"
#include "engine/drawing_document.h"
#include "engine/editor_hooks.h"
#include "engine/metafile_import.h"
#include "engine/metafile_output.h"
#include "engine/palette.h"
#include "engine_test_support.h"
#include "platform/testing/headless_session.h"
#include "qek_test_support.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

namespace {

using enginetest::Lines;
using enginetest::ReadFile;
using enginetest::TempFolder;

const CmykColor kRed = MakeCmyk(0, 100, 100, 0);
const CmykColor kBlue = MakeCmyk(100, 100, 0, 0);
const CmykColor kBlack = MakeCmyk(0, 0, 0, 100);

std::string Gx(int type, CmykColor pen, CmykColor fill) {
    return "GX " + std::to_string(type) + "," + std::to_string(pen) + "," + std::to_string(fill) +
           ",0,0,0,2,0";
}

// A red square of one inch with its lower left corner at (250, 250) and a blue disc of one
// inch around (2000, 1000) in a black frame of 3 x 2 inches, the page.
const std::vector<std::string> kDrawing{
    ";EOH",
    "SS",
    "TR 750,750",
    "SC 1,1",
    Gx(2, kBlack, kRed),
    "RE -500,500,500,-500,0",
    "RS",
    "SS",
    "TR 2000,1000",
    "SC 1,1",
    Gx(2, kBlack, kBlue),
    "CI 0,0,500,500,0",
    "RS",
    "SS",
    "TR 1500,1000",
    "SC 1,1",
    Gx(2, kBlack, kBlack),
    "RE -1500,1000,1500,950,0",
    "RE -1500,-950,1500,-1000,0",
    "RS",
};

float boundsGiven[4];
bool boundsKnown = false;

class MetafileOutput : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        AppSettings* s = GetSettings();
        s->pageWidth = 3.0f;
        s->pageHeight = 2.0f;
        boundsKnown = false;
        GetEditorHooks()->readDrawingBounds = [](float* minX, float* minY, float* maxX,
                                                 float* maxY) {
            *minX = boundsGiven[0], *minY = boundsGiven[1];
            *maxX = boundsGiven[2], *maxY = boundsGiven[3];
            return boundsKnown;
        };
        document_.drawing = lines_.First();
    }
    void TearDown() override {
        document_.drawing = nullptr;
        GetEditorHooks()->readDrawingBounds = nullptr;
    }
    void Bounds(float minX, float minY, float maxX, float maxY) {
        boundsGiven[0] = minX, boundsGiven[1] = minY, boundsGiven[2] = maxX, boundsGiven[3] = maxY;
        boundsKnown = true;
    }
    int Save(const char* file, std::int16_t enhanced) {
        char folder[260], name[260];
        CopyString(folder, folder_.Dos().c_str(), 259);
        CopyString(name, file, 259);
        return SaveMetafile(&document_, folder, name, enhanced);
    }

    TempFolder folder_;
    Lines lines_{kDrawing};
    DrawingContext document_{};
};

std::int16_t Short(const std::string& bytes, std::size_t at) {
    return static_cast<std::int16_t>(std::uint8_t(bytes[at]) | (std::uint8_t(bytes[at + 1]) << 8));
}

struct SvgBox {
    double left = 1e9, top = 1e9, right = -1e9, bottom = -1e9;
};

// The box of the points of the paths filled with the colour, from wmf2svg's output.
SvgBox FilledBox(const std::string& svg, const std::string& colour) {
    SvgBox box;
    std::size_t at = 0;
    while ((at = svg.find("<path d=\"", at)) != std::string::npos) {
        const std::size_t end = svg.find("/>", at);
        const std::string element = svg.substr(at, end - at);
        at = end;
        if (element.find("fill:" + colour + ";") == std::string::npos) continue;
        const std::regex point("(-?[0-9.]+),(-?[0-9.]+)");
        for (std::sregex_iterator i(element.begin(), element.end(), point), e; i != e; ++i) {
            const double x = std::stod((*i)[1]), y = std::stod((*i)[2]);
            box.left = std::min(box.left, x), box.right = std::max(box.right, x);
            box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y);
        }
    }
    return box;
}

TEST_F(MetafileOutput, TheBoxIsTheDrawingsBoundsAtAThousandUnitsPerInch) {
    for (std::int16_t enhanced : {0, 1}) {
        Bounds(250, 250, 2500, 1500);
        HANDLE handle = nullptr;
        std::int32_t left, top, right, bottom;
        std::int16_t units = 0;
        ASSERT_EQ(
            RenderMetafile(&document_, &handle, &left, &top, &right, &bottom, &units, enhanced), 0);
        ASSERT_NE(handle, nullptr);
        EXPECT_EQ(units, 1000);
        // The metafile's y grows downwards: the top is the drawing's highest y turned negative.
        EXPECT_EQ(left, 250);
        EXPECT_EQ(top, -1500);
        EXPECT_EQ(right, 2500);
        EXPECT_EQ(bottom, -250);
        if (enhanced)
            DeleteEnhMetaFile(static_cast<HENHMETAFILE>(handle));
        else
            DeleteMetaFile(static_cast<HMETAFILE>(handle));
    }
}

TEST_F(MetafileOutput, WithoutTheEditorsBoundsThePageIsTheBox) {
    HANDLE handle = nullptr;
    std::int32_t left, top, right, bottom;
    std::int16_t units = 0;
    RenderMetafile(&document_, &handle, &left, &top, &right, &bottom, &units, 0);
    ASSERT_NE(handle, nullptr);
    EXPECT_EQ(left, 0);
    EXPECT_EQ(top, -2000);
    EXPECT_EQ(right, 3000);
    EXPECT_EQ(bottom, 0);
    DeleteMetaFile(static_cast<HMETAFILE>(handle));
}

TEST_F(MetafileOutput, LibwmfReadsThePlaceableFileWithTheShapesInPlace) {
    ASSERT_EQ(std::system("command -v wmf2svg >/dev/null 2>&1"), 0) << "libwmf-bin is missing";
    for (std::int16_t enhanced : {0, 1}) {
        ASSERT_EQ(Save("scene.wmf", enhanced), 0);
        const std::string wmf = ReadFile(folder_.File("scene.wmf"));
        ASSERT_GT(wmf.size(), 22u);
        EXPECT_EQ(Short(wmf, 6), 0); // the page: 3 x 2 inches at 1000 units per inch
        EXPECT_EQ(Short(wmf, 8), -2000);
        EXPECT_EQ(Short(wmf, 10), 3000);
        EXPECT_EQ(Short(wmf, 12), 0);
        EXPECT_EQ(Short(wmf, 14), 1000);
        const std::string svg = folder_.File("scene.svg");
        const std::string command =
            "wmf2svg -o '" + svg + "' '" + folder_.File("scene.wmf") + "' >/dev/null 2>&1";
        ASSERT_EQ(std::system(command.c_str()), 0);
        const std::string text = ReadFile(svg);
        const std::smatch size = [&] {
            std::smatch m;
            std::regex_search(text, m, std::regex("width=\"([0-9.]+)\" height=\"([0-9.]+)\""));
            return m;
        }();
        ASSERT_EQ(size.size(), 3u) << text.substr(0, 400);
        const double sx = std::stod(size[1]) / 3000, sy = std::stod(size[2]) / 2000;
        // Drawing units from the top left corner of the page.
        struct Shape {
            const char* colour;
            double left, top, right, bottom;
        };
        const Shape shapes[] = {{"red", 250, 750, 1250, 1750}, {"blue", 1500, 500, 2500, 1500}};
        for (const Shape& shape : shapes) {
            const SvgBox box = FilledBox(text, shape.colour);
            EXPECT_NEAR(box.left / sx, shape.left, 10) << shape.colour << enhanced;
            EXPECT_NEAR(box.top / sy, shape.top, 10) << shape.colour << enhanced;
            EXPECT_NEAR(box.right / sx, shape.right, 10) << shape.colour << enhanced;
            EXPECT_NEAR(box.bottom / sy, shape.bottom, 10) << shape.colour << enhanced;
        }
    }
}

// LibreOffice's picture of the enhanced metafile itself (through ImageMagick into a PPM): the
// picture is the drawing's box, the page, and the shapes lie in it where they lie on the page.
TEST_F(MetafileOutput, LibreOfficeDrawsTheEnhancedMetafileWithTheShapesInPlace) {
    if (std::system("command -v soffice >/dev/null 2>&1") != 0)
        GTEST_SKIP() << "LibreOffice is not installed";
    HANDLE handle = nullptr;
    std::int32_t left, top, right, bottom;
    std::int16_t units = 0;
    RenderMetafile(&document_, &handle, &left, &top, &right, &bottom, &units, 1);
    ASSERT_NE(handle, nullptr);
    HENHMETAFILE emf = static_cast<HENHMETAFILE>(handle);
    std::string bits(GetEnhMetaFileBits(emf, 0, nullptr), '\0');
    GetEnhMetaFileBits(emf, static_cast<UINT>(bits.size()), reinterpret_cast<BYTE*>(bits.data()));
    DeleteEnhMetaFile(emf);
    enginetest::WriteFile(folder_.File("scene.emf"), bits);
    const std::string command = "cd '" + folder_.Path() +
                                "' && timeout 120 soffice -env:UserInstallation=file://" +
                                folder_.File("profile") +
                                " --headless --convert-to png scene.emf >/dev/null 2>&1 && "
                                "convert scene.png -flatten scene.ppm >/dev/null 2>&1";
    ASSERT_EQ(std::system(command.c_str()), 0);
    // "P6", width, height, the largest value, one blank, the pixels.
    const std::string ppm = ReadFile(folder_.File("scene.ppm"));
    std::smatch head;
    ASSERT_TRUE(std::regex_search(ppm, head, std::regex("^P6\\s+(\\d+)\\s+(\\d+)\\s+255\\s")));
    const int width = std::stoi(head[1]), height = std::stoi(head[2]);
    const std::string pixels = ppm.substr(static_cast<std::size_t>(head.length(0)));
    ASSERT_EQ(pixels.size(), 3u * static_cast<std::size_t>(width) * height);
    struct Area {
        int left, top, right, bottom;
    };
    // The box of the pixels near a colour.
    auto find = [&](int r, int g, int b) {
        Area box{width, height, -1, -1};
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x) {
                const std::size_t at = 3 * (static_cast<std::size_t>(y) * width + x);
                const int d = std::abs(std::uint8_t(pixels[at]) - r) +
                              std::abs(std::uint8_t(pixels[at + 1]) - g) +
                              std::abs(std::uint8_t(pixels[at + 2]) - b);
                if (d > 60) continue;
                box.left = std::min(box.left, x), box.right = std::max(box.right, x + 1);
                box.top = std::min(box.top, y), box.bottom = std::max(box.bottom, y + 1);
            }
        return box;
    };
    // LibreOffice puts the picture on a page of its own: the black strips along the top and
    // the bottom edge of the drawing show where the drawing's page lies on it.
    const Area page = find(0, 0, 0);
    ASSERT_GT(page.right, page.left);
    const double w = page.right - page.left, h = page.bottom - page.top;
    EXPECT_NEAR(w / h, 1.5, 0.02);
    struct Shape {
        int r, g, b;
        double left, top, right, bottom; // fractions of the page from its top left corner
    };
    const Shape shapes[] = {{255, 0, 0, 250 / 3000.0, 750 / 2000.0, 1250 / 3000.0, 1750 / 2000.0},
                            {0, 0, 255, 1500 / 3000.0, 500 / 2000.0, 2500 / 3000.0, 1500 / 2000.0}};
    for (const Shape& s : shapes) {
        const Area box = find(s.r, s.g, s.b);
        ASSERT_GE(box.right, 0) << s.r << "," << s.g << "," << s.b;
        EXPECT_NEAR((box.left - page.left) / w, s.left, 0.01);
        EXPECT_NEAR((box.top - page.top) / h, s.top, 0.01);
        EXPECT_NEAR((box.right - page.left) / w, s.right, 0.01);
        EXPECT_NEAR((box.bottom - page.top) / h, s.bottom, 0.01);
    }
}

TEST_F(MetafileOutput, AFailedSaveReportsItAndADrawingTooLargeForTheHeaderIsNotWritten) {
    char folder[260], name[260] = "scene.wmf";
    CopyString(folder, (folder_.Dos() + "\\missing").c_str(), 259);
    EXPECT_EQ(SaveMetafile(&document_, folder, name, 0), -1);
    Bounds(0, 0, 40000, 2000); // 40 inches across do not fit the header's 16 bits
    EXPECT_EQ(Save("large.wmf", 0), -1);
    EXPECT_TRUE(ReadFile(folder_.File("large.wmf")).empty());
}

} // namespace

namespace {

struct Taken {
    int kind;
    std::vector<POINT> points;
    GxAttributes attributes;
    int unitsPerInch, mirrorY;
};
std::vector<Taken> taken;

// What the reader makes of the metafile the drawing became: the square and the disc again, in
// their places and colours.
TEST_F(MetafileOutput, TheMetafileReadsBackAsTheDrawingsShapes) {
    GetEditorHooks()->appendNewObject = [](int kind, const POINT* points, int count, const char*,
                                           const GxAttributes* attributes, const FontSpec*, int,
                                           int unitsPerInch, int mirrorY) {
        taken.push_back(
            {kind, std::vector<POINT>(points, points + count), *attributes, unitsPerInch, mirrorY});
        return -3;
    };
    HANDLE handle = nullptr;
    std::int32_t left, top, right, bottom;
    std::int16_t units = 0;
    RenderMetafile(&document_, &handle, &left, &top, &right, &bottom, &units, 0);
    ASSERT_NE(handle, nullptr);
    HMETAFILE metafile = static_cast<HMETAFILE>(handle);
    std::vector<std::uint8_t> bits(GetMetaFileBitsEx(metafile, 0, nullptr));
    ASSERT_EQ(GetMetaFileBitsEx(metafile, static_cast<UINT>(bits.size()), bits.data()),
              bits.size());
    DeleteMetaFile(metafile);
    DrawingContext target{};
    taken.clear();
    ASSERT_EQ(ConvertMetafile(&target, bits.data(), bits.size(), MM_ANISOTROPIC, right - left,
                              bottom - top),
              0);
    GetEditorHooks()->appendNewObject = nullptr;
    FreeLineList(&target.drawing);
    ASSERT_EQ(taken.size(), 4u);
    const Taken& square = taken[0];
    EXPECT_EQ(square.kind, 9);
    EXPECT_EQ(square.unitsPerInch, 1000);
    EXPECT_EQ(square.mirrorY, 1);
    EXPECT_EQ(square.attributes.renderType, 2);
    EXPECT_EQ(square.attributes.fillColor, GetPaletteColor(FindPaletteIndex(kRed)));
    ASSERT_FALSE(square.points.empty());
    // Mirrored by the writer, these are the square's corners in drawing units.
    LONG minX = 1 << 30, maxX = -(1 << 30), minY = 1 << 30, maxY = -(1 << 30);
    for (const POINT& p : square.points) {
        minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
        minY = std::min(minY, -p.y), maxY = std::max(maxY, -p.y);
    }
    EXPECT_NEAR(minX, 250, 2);
    EXPECT_NEAR(maxX, 1250, 2);
    EXPECT_NEAR(minY, 250, 2);
    EXPECT_NEAR(maxY, 1250, 2);
    EXPECT_EQ(taken[1].attributes.fillColor, GetPaletteColor(FindPaletteIndex(kBlue)));
}

} // namespace
