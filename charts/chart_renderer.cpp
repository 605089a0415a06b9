/*
 * Draws a whole chart in a fixed order: layout, three title lines, axes, series, frame and legend,
 * so later parts lie over earlier ones. The layout structure is filled once and then read by the
 * plotters, which also use the two point arrays it carries. Fonts and arrays are held by small
 * owner classes, so an early return on an error or a user stop still gives them back. Series are
 * chosen by type number, from high to low.
 */
#include "charts/chart_renderer.h"

#include "base/strings.h"
#include "base/user_abort.h"
#include "charts/chart_axes.h"
#include "charts/chart_bars.h"
#include "charts/chart_layout.h"
#include "charts/chart_legend.h"
#include "charts/chart_lines.h"
#include "charts/chart_pie.h"
#include "charts/chart_text.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/font_cache.h"
#include "engine/font_metrics.h"
#include "engine/loaded_font.h"

#include <cstdlib>

namespace {

// A chart font: loaded with the style's description, which it keeps while the chart draws. A
// TrueType face is shared through the font cache, so its own description goes back on release.
class ChartFont {
public:
    ChartFont() = default;
    // A copy would restore the description and release the same font a second time.
    ChartFont(const ChartFont&) = delete;
    ChartFont& operator=(const ChartFont&) = delete;
    ~ChartFont() { Release(); }

    bool Load(const FontSpec& spec) {
        // Gives back a font still held, so one object can serve several loads in turn.
        Release();
        // A font file of this type is looked up by file name in the fonts folder, other fonts by
        // face name. With neither, the pointer stays null and the load fails.
        if (GetFileType(spec.fileName) == kFileTypeQof) {
            char folder[260];
            CopyString(folder, GetSettings()->fontsFolder, 259);
            font_ = GetFont(folder, spec.fileName, 1);
        } else if (spec.faceName[0]) {
            font_ = GetFont(nullptr, spec.faceName, 1);
        }
        if (!font_) return false;
        // The old description has to be saved before the style's replaces it, since Release puts
        // it back and other users of the cached font rely on it.
        saved_ = font_->spec;
        font_->spec = spec;
        font_->spec.kind = saved_.kind; // the font's kind says how its glyphs are drawn
        font_->spec.size = ChartFontSize(&spec);
        return true;
    }
    void Release() {
        // A second call does nothing, so the destructor may follow an explicit release.
        if (!font_) return;
        // Restoring comes before ReleaseFont, while the font is still held; afterwards the pointer
        // may no longer be used.
        font_->spec = saved_;
        ReleaseFont(&font_);
        font_ = nullptr;
    }
    LoadedFont* Get() const { return font_; }

private:
    LoadedFont* font_ = nullptr;
    FontSpec saved_{};
};

// The two point arrays of the lines, areas, XY and polar charts, one (x, y) pair per row.
class PointArrays {
public:
    explicit PointArrays(ChartLayout* layout) : layout_(layout) {
        // A pair of floats takes 8 bytes, so 80 bytes mean 10 pairs. With no rows one pair is
        // still allocated, because calloc may return null for a size of zero and Ok would report
        // that as lack of memory.
        const std::size_t rows =
            layout->pointArrayBytes > 0 ? static_cast<std::size_t>(layout->pointArrayBytes) / 8 : 1;
        layout->lowerPoints = static_cast<float*>(std::calloc(rows, 2 * sizeof(float)));
        layout->upperPoints = static_cast<float*>(std::calloc(rows, 2 * sizeof(float)));
    }
    ~PointArrays() {
        std::free(layout_->lowerPoints);
        std::free(layout_->upperPoints);
        // The layout outlives this object, so its pointers are cleared rather than left pointing
        // at freed memory. The layout must be declared before the arrays for the destructor to
        // reach it.
        layout_->lowerPoints = layout_->upperPoints = nullptr;
    }
    PointArrays(const PointArrays&) = delete;
    PointArrays& operator=(const PointArrays&) = delete;
    bool Ok() const { return layout_->lowerPoints && layout_->upperPoints; }

private:
    ChartLayout* layout_;
};

// Long renders into a window stop when the user clicks or presses Esc, with abort polling on.
bool IsAbortRequested(const DrawingContext* context) {
    const bool window = (context->outputKind & (kOutputWindow | kOutputPlainWindow)) != 0;
    // The user is polled last, and just for window output with the option on; printing and export
    // skip the check.
    return window && (GetSettings()->options & OptionAbortPolling) && CheckUserAbort();
}

// A title line centred over the frame, never left of its left edge.
void DrawTitle(DrawingContext* context, LoadedFont* font, const ChartLayout& L, const char* text,
               std::int32_t baseline) {
    char title[64];
    CopyString(title, text, 63);
    if (!title[0]) return;
    // A frame from 0 to 1000 and a width of 200 start the text at 400. A width of 1200 would give
    // -100, which the next step moves to the frame's left edge.
    float x =
        (static_cast<float>(L.frameLeft + L.frameRight) - GetStringWidth(context, font, title)) /
        2.0f;
    if (x < static_cast<float>(L.frameLeft)) x = static_cast<float>(L.frameLeft);
    DrawChartText(context, font, x, static_cast<float>(baseline), title);
}

void DrawAxes(DrawingContext* context, LoadedFont* font, const ChartStyle* style,
              const ChartData* data, const ChartLayout* layout) {
    const ChartLayout& L = *layout;
    const std::uint32_t flags = style->flags;
    const bool log0 = (flags & ChartAxis0Log) != 0, log1 = (flags & ChartAxis1Log) != 0;
    if (IsPolarChart(layout)) {
        // A polar chart has one scale, that of axis 0, drawn twice: first as a vertical axis at
        // the horizontal origin, then as a horizontal axis at the vertical origin. Grid lines are
        // off for both.
        for (int horizontalAxis = 0; horizontalAxis < 2; ++horizontalAxis)
            DrawValueAxis(context, font, style, layout, L.axis0Start, L.axis0Pitch, L.axis0Step,
                          L.axis0Ticks, log0, horizontalAxis != 0, false, L.axis0Min, L.axis0Range,
                          style->axis0Decimals, 0, horizontalAxis ? L.axis0Origin : L.axis1Origin);
        return;
    }
    // When the bars lie on their side the value axis moves from the left edge of the plot to its
    // bottom.
    if (L.side0Count)
        DrawValueAxis(context, font, style, layout, L.axis0Start, L.axis0Pitch, L.axis0Step,
                      L.axis0Ticks, log0, L.horizontal != 0, (flags & ChartAxis0Grid) != 0,
                      L.axis0Min, L.axis0Range, style->axis0Decimals, 0,
                      static_cast<float>(L.horizontal ? L.plotBottom : L.plotLeft));
    // In an XY chart axis 1 is the horizontal value axis along the bottom, so it takes the place
    // of the category axis.
    if (IsXYChart(layout)) {
        if (L.side1Count)
            DrawValueAxis(context, font, style, layout, L.axis1Start, L.axis1Pitch, L.axis1Step,
                          L.axis1Ticks, log1, true, (flags & ChartAxis1Grid) != 0, L.axis1Min,
                          L.axis1Range, style->axis1Decimals, 1, static_cast<float>(L.plotBottom));
        return;
    }
    // Here axis 1 is a second vertical scale on the right, moved out by the depth so that it
    // clears the 3-D side.
    if (L.side1Count)
        DrawValueAxis(context, font, style, layout, L.axis1Start, L.axis1Pitch, L.axis1Step,
                      L.axis1Ticks, log1, false, (flags & ChartAxis1Grid) != 0, L.axis1Min,
                      L.axis1Range, style->axis1Decimals, 1,
                      static_cast<float>(L.plotRight + L.depth));
    DrawCategoryAxis(context, font, style, data, layout);
}

// The plotter of a type that draws all its series at once (types 3 ... 17).
void DrawSeriesOfType(DrawingContext* context, LoadedFont* font, const ChartStyle* style,
                      const ChartData* data, const ChartLayout* layout, std::int16_t type) {
    const bool horizontal = layout->horizontal != 0;
    switch (type) {
    case ChartSeriesBars:
        if (horizontal)
            DrawHorizontalBarSeries(context, style, data, layout, type);
        else
            DrawBarSeries(context, style, data, layout, type);
        return;
    case ChartSeriesStackedBars:
        if (horizontal)
            DrawHorizontalStackedBarSeries(context, style, data, layout, type);
        else
            DrawStackedBarSeries(context, style, data, layout, type);
        return;
    case ChartSeriesPercentBars:
        if (horizontal)
            DrawHorizontalPercentBarSeries(context, style, data, layout, type);
        else
            DrawPercentBarSeries(context, style, data, layout, type);
        return;
    case ChartSeriesStackedArea:
        DrawAreaSeries(context, style, data, layout);
        return;
    case ChartSeriesRowPie:
    case ChartSeriesColumnPie:
        DrawPieChart(context, font, style, data, layout, type);
        return;
    case ChartSeriesXYLine:
    case ChartSeriesXYScatter:
        DrawXYSeries(context, style, data, layout, type);
        return;
    case ChartSeriesPolar:
        DrawPolarSeries(context, style, data, layout, type);
        return;
    case ChartSeriesFloatStart:
    case ChartSeriesFloatLength:
        DrawFloatingBars(context, style, data, layout);
        return;
    // Markers and lines do not get here, because DrawAllSeries draws them series by series; what
    // remains is the high, low, open and close group.
    default:
        DrawHighLowOpenClose(context, style, data, layout);
        return;
    }
}

// Every series, from type 17 down to 1: areas, then bars, then lines, then markers; of the types
// 7 ... 17 only the first found is drawn. 0, or -2 when the user stopped it.
std::int16_t DrawAllSeries(DrawingContext* context, LoadedFont* font, const ChartStyle* style,
                           const ChartData* data, const ChartLayout* layout) {
    for (std::int16_t type = 17; type >= 1; --type) {
        int first = -1;
        // Looks for the first series of this type. The abort check sits inside the search, so it
        // is also polled between types that turn out to be absent.
        for (int i = 0; i < data->seriesCount && first < 0; ++i) {
            if (IsAbortRequested(context)) return -2;
            if (ChartSeriesTypeAt(style, data, i) == type) first = i;
        }
        if (first < 0) continue;
        // These two plotters take one series at a time, while the others gather the series of
        // their type themselves and are called once.
        if (type == ChartSeriesMarkers || type == ChartSeriesLine) {
            for (int i = first; i < data->seriesCount; ++i) {
                if (ChartSeriesTypeAt(style, data, i) != type) continue;
                if (type == ChartSeriesMarkers)
                    DrawMarkerSeries(context, style, data, layout, i);
                else
                    DrawLineSeries(context, style, data, layout, i);
            }
            continue;
        }
        DrawSeriesOfType(context, font, style, data, layout, type);
        // Leaves the type loop, so lower types are not drawn beside a pie, XY, polar, floating or
        // high/low chart. The option loop below still runs.
        if (type >= ChartSeriesRowPie) break;
    }
    // Connecting lines and markers asked for by the series options.
    for (int i = 0; i < data->seriesCount; ++i) {
        const std::int16_t type = ChartSeriesTypeAt(style, data, i);
        // Pies, XY, polar and types 16 and 17 take no extra lines or markers. An option value of 3
        // asks for both, and the line goes first so that the marker lies on top.
        if (!((type >= 1 && type <= 6) || (type >= 12 && type <= 15))) continue;
        if (style->seriesOptions[i] & 2) DrawLineSeries(context, style, data, layout, i);
        if (style->seriesOptions[i] & 1) DrawMarkerSeries(context, style, data, layout, i);
    }
    return 0;
}

} // namespace

std::int16_t DrawChart(DrawingContext* context, ChartStyle* style, ChartData* data,
                       std::int32_t left, std::int32_t top, std::int32_t right,
                       std::int32_t bottom) {
    if (!context || !style || !data) return -1;
    // The 64-bit difference cannot overflow: -2000000000 to 2000000000 gives 4000000000. A
    // reversed rectangle gives a negative size and is turned away too.
    if (std::int64_t{right} - left < 8 || std::int64_t{bottom} - top < 8) return ErrorFrameTooSmall;
    ChartLayout layout{};
    layout.frameLeft = left;
    layout.frameTop = top;
    layout.frameRight = right;
    layout.frameBottom = bottom;
    const std::int16_t laid = LayoutChart(context, style, data, &layout);
    if (laid != 0) return laid;

    // Has to follow LayoutChart, which settles the row count, and precede the arrays, which take
    // their size from this field.
    layout.pointArrayBytes = data->rowCount * 8;
    PointArrays arrays(&layout);
    if (!arrays.Ok()) return ErrorOutOfMemory;

    ChartFont font;
    const char* titles[3] = {data->title, data->subTitle, data->footNote};
    const std::int32_t baselines[3] = {layout.titleY, layout.subTitleY, layout.footNoteY};
    for (int f = 0; f < 3; ++f) {
        // The font is loaded even for an empty title, so a font that cannot be found stops the
        // chart in either case.
        if (!font.Load(style->fonts[f])) return ErrorStyleSheetFont;
        DrawTitle(context, font.Get(), layout, titles[f], baselines[f]);
        font.Release();
    }
    // The fourth font stays loaded to the end, as axes, pie labels and the legend share the
    // pointer taken from it.
    if (!font.Load(style->fonts[3])) return ErrorStyleSheetFont;
    LoadedFont* labels = font.Get();

    if (layout.axesShown && !(style->flags & ChartNoAxes))
        DrawAxes(context, labels, style, data, &layout);
    // A stop leaves the titles, axes and series drawn so far on the context, without frame or
    // legend.
    if (DrawAllSeries(context, labels, style, data, &layout) != 0) return -2;
    // This tests the layout alone, so a style that hides its axes can still get a frame.
    if (layout.axesShown) DrawChartFrame(context, style, &layout);
    DrawChartLegend(context, labels, style, data, &layout);
    return 0;
}
