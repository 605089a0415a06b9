// The chart tests' set-up: a white 640 x 480 memory device context at 96 dpi with a plain-window
// drawing context, the fixed test font set, and the chart hook installed. A chart is drawn by
// running a small QEK drawing through the interpreter: SaveState, Translate 125,125, Frame
// 6250,4375 (the device box 12, 48, 612, 468), the ChartStyle block formatted from a style
// record, the ChartBlock block of data lines, ResetState.
#pragma once

#include "charts/chart_data.h"
#include "charts/chart_hooks.h"
#include "charts/chart_layout.h"
#include "charts/chart_style.h"
#include "engine/app_settings.h"
#include "engine/cmyk_color.h"
#include "engine/font_cache.h"
#include "engine/host_hooks.h"
#include "engine/palette.h"
#include "engine/qek_interpreter.h"
#include "engine/qek_test_support.h"
#include "engine/text_test_support.h"
#include "platform/testing/headless_session.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

namespace charttest {

inline constexpr LONG kFrameLeft = 12;
inline constexpr LONG kFrameTop = 48;
inline constexpr LONG kFrameRight = 612;
inline constexpr LONG kFrameBottom = 468;

inline const CmykColor kCyan = MakeCmyk(100, 0, 0, 0);
inline const CmykColor kMagenta = MakeCmyk(0, 100, 0, 0);
inline const CmykColor kYellow = MakeCmyk(0, 0, 100, 0);
inline const CmykColor kRed = MakeCmyk(0, 100, 100, 0);
inline const CmykColor kGreen = MakeCmyk(100, 0, 100, 0);
inline const CmykColor kBlue = MakeCmyk(100, 100, 0, 0);
inline const CmykColor kBlack = MakeCmyk(0, 0, 0, 100);

inline COLORREF Rgb(CmykColor color) {
    return CmykToColorRef(color) & 0xFFFFFF;
}

// The device rectangle of the last chart the interpreter handed over.
struct HandedFrame {
    LONG left = 0, top = 0, right = 0, bottom = 0;
    int calls = 0;
};

inline HandedFrame& LastFrame() {
    static HandedFrame frame;
    return frame;
}

inline int RecordingChartHook(DrawingContext* context, const TextLine* styleFirst,
                              const TextLine* styleEnd, const char* dataFile,
                              const TextLine* dataFirst, const TextLine* dataEnd, LONG left,
                              LONG top, LONG right, LONG bottom) {
    HandedFrame& f = LastFrame();
    f.left = left;
    f.top = top;
    f.right = right;
    f.bottom = bottom;
    ++f.calls;
    return DrawChartBlock(context, styleFirst, styleEnd, dataFile, dataFirst, dataEnd, left, top,
                          right, bottom);
}

// The lines of a style's ChartStyle block body.
inline std::vector<std::string> StyleBody(const ChartStyle& style) {
    std::vector<std::string> lines;
    FormatChartStyleBody(
        &style,
        [](void* user, const char* line) {
            static_cast<std::vector<std::string>*>(user)->push_back(line);
        },
        &lines);
    return lines;
}

// A style to test with: no legend, a box frame, one label line, every font Arial (12 pt labels,
// 24 pt titles), filled shapes without outline, series colours cyan, magenta, yellow, red, green,
// blue and then black, axis colour black, series types 0.
inline ChartStyle PlainStyle() {
    ChartStyle style;
    ResetChartStyle(&style);
    style.flags = ChartNoLegend | ChartAxesBox | ChartLabelLines1;
    for (int f = 0; f < kChartFonts; ++f) {
        ParseFontSpec(&style.fonts[f], "\"Arial\",24.0,1,1677721600,1677721600,0");
        style.fonts[f].penColor = style.fonts[f].fillColor = kBlack;
    }
    style.fonts[3].size = 12.0f;
    style.shapeRender = 2;
    style.axisColor = kBlack;
    const CmykColor colours[6] = {kCyan, kMagenta, kYellow, kRed, kGreen, kBlue};
    for (int i = 0; i < kChartSeries; ++i) {
        style.seriesType[i] = 0;
        style.seriesColor[i] = i < 6 ? colours[i] : kBlack;
    }
    return style;
}

class ChartTest : public ::testing::Test {
protected:
    void SetUp() override {
        platform::testing::UseHeadless();
        enginetest::UseFixtureFonts();
        hooks_ = *GetHostHooks();
        InstallChartHooks();
        EXPECT_EQ(GetHostHooks()->drawChartBlock, &DrawChartBlock);
        GetHostHooks()->drawChartBlock = RecordingChartHook;
        options_ = GetSettings()->options;
        GetSettings()->options &= ~OptionControlPolygons;
        LastFrame() = HandedFrame{};
    }
    void TearDown() override {
        GetSettings()->options = options_;
        *GetHostHooks() = hooks_;
        FreeFontCache();
    }

    // Runs the lines as a drawing; the run's status.
    int Run(const std::vector<std::string>& texts) {
        enginetest::Lines lines(texts);
        DrawingContext* context = surface_.Context();
        context->status = 0;
        RunQekList(context, lines.First());
        return context->status;
    }
    // Draws a chart of the style and data lines; the run's status.
    int Render(const ChartStyle& style, const std::vector<std::string>& data) {
        std::vector<std::string> texts = {"SS", "TR 125,125", "FR 6250,4375", "CS"};
        for (const std::string& line : StyleBody(style)) texts.push_back(line);
        texts.push_back("#E");
        texts.push_back("CB");
        for (const std::string& line : data) texts.push_back(line);
        texts.push_back("#E");
        texts.push_back("RS");
        return Run(texts);
    }
    // The layout the chart of that style and data gets in the test frame, and its result.
    std::int16_t Layout(const ChartStyle& style, const std::vector<std::string>& data,
                        ChartLayout* layout) {
        ChartStyle parsed;
        ResetChartStyle(&parsed);
        std::int16_t fontIndex = 0;
        for (const std::string& line : StyleBody(style))
            ParseChartStyleLine(&parsed, line.c_str(), &fontIndex);
        ChartData records{};
        std::int16_t tableLine = 0;
        for (const std::string& line : data) ParseChartDataLine(&records, line.c_str(), &tableLine);
        *layout = ChartLayout{};
        layout->frameLeft = kFrameLeft;
        layout->frameTop = kFrameTop;
        layout->frameRight = kFrameRight;
        layout->frameBottom = kFrameBottom;
        const std::int16_t result = LayoutChart(surface_.Context(), &parsed, &records, layout);
        ClearChartData(&records);
        return result;
    }

    const enginetest::TestSurface& Surface() const { return surface_.Surface(); }
    COLORREF Pixel(int x, int y) const { return surface_.Surface().Pixel(x, y); }
    // The first and last x of pixels of that colour on row y (-1, -1 for none).
    std::pair<int, int> RunOf(COLORREF rgb, int y, int x0 = 0, int x1 = 639) const {
        int first = -1, last = -1;
        for (int x = x0; x <= x1; ++x)
            if (Pixel(x, y) == rgb) {
                if (first < 0) first = x;
                last = x;
            }
        return {first, last};
    }
    // The first and last y of pixels of that colour in column x.
    std::pair<int, int> ColumnRunOf(COLORREF rgb, int x, int y0 = 0, int y1 = 479) const {
        int first = -1, last = -1;
        for (int y = y0; y <= y1; ++y)
            if (Pixel(x, y) == rgb) {
                if (first < 0) first = y;
                last = y;
            }
        return {first, last};
    }
    int CountColour(COLORREF rgb, int x0 = 0, int y0 = 0, int x1 = 639, int y1 = 479) const {
        int n = 0;
        for (int y = y0; y <= y1; ++y)
            for (int x = x0; x <= x1; ++x) n += Pixel(x, y) == rgb ? 1 : 0;
        return n;
    }
    // The segments of pixels of that colour on row y, as [first, last] pairs.
    std::vector<std::pair<int, int>> SegmentsOf(COLORREF rgb, int y) const {
        std::vector<std::pair<int, int>> out;
        for (int x = 0; x < 640; ++x) {
            if (Pixel(x, y) != rgb) continue;
            if (!out.empty() && out.back().second == x - 1)
                out.back().second = x;
            else
                out.push_back({x, x});
        }
        return out;
    }

    enginetest::TextSurface surface_{640, 480};
    HostHooks hooks_{};
    std::uint32_t options_ = 0;
};

} // namespace charttest
