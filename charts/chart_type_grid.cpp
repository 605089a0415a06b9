/*
 * Turns clicks on a grid of series and rows into edits of seriesType, seriesAxis and
 * seriesOptions. ApplyTypeGridClick picks a rule by row number for one series, and
 * ApplyTypeGridRowButton applies a row across the series; both normally finish in ApplyXYSideRule.
 * Some helpers return true to end a click before that step. TypeGridCellState maps the record back
 * to cells with the same row numbering, so a change of rows has to be made in all three places.
 */
#include "charts/chart_type_grid.h"

namespace {

bool AnyOfTypes(const ChartStyle* style, int low, int high) {
    for (int i = 0; i < kChartSeries; ++i)
        if (style->seriesType[i] >= low && style->seriesType[i] <= high) return true;
    return false;
}

bool IsXYOrPolar(const ChartStyle* style) {
    // One range check is enough because XY line, XY scatter and polar are the adjacent values 9,
    // 10 and 11.
    return AnyOfTypes(style, ChartSeriesXYLine, ChartSeriesPolar);
}

void Toggle(ChartStyle* style, int series, std::int16_t type) {
    style->seriesType[series] = style->seriesType[series] == type ? 0 : type;
}

// Switches the series to side; on XY and polar charts another series switches the other way so
// that one series stays on the secondary side. True when the click ends here.
bool SwitchSide(ChartStyle* style, int series, int side) {
    const bool switched = style->seriesAxis[series] != side;
    if (switched) style->seriesAxis[series] = static_cast<std::int16_t>(side);
    if (!IsXYOrPolar(style)) return false;
    if (switched) {
        // The search takes the lowest other series already on the clicked side and sends it
        // across. With series 0 secondary, clicking series 3 to side 1 puts series 0 on side 0;
        // clicking series 0 to side 0 instead puts series 1 on side 1.
        const int wanted = side == 1 ? 1 : 0; // the other series to send the other way
        for (int i = 0; i < kChartSeries; ++i) {
            if (i == series || (style->seriesAxis[i] != 0) != (wanted == 1)) continue;
            style->seriesAxis[i] = static_cast<std::int16_t>(1 - wanted);
            break;
        }
    }
    return true;
}

// High, low, open and close: series in groups of four. True when the click ends here.
bool ClickHighLow(ChartStyle* style, int series) {
    bool regrouped = false;
    for (int i = 0; i < kChartSeries; ++i) {
        const std::int16_t t = style->seriesType[i];
        if (t == 0 || (t >= ChartSeriesHigh && t <= ChartSeriesClose)) continue;
        // Integer division gives the first series of the group: a bar series 5 gives 4, so series
        // 4 to 7 become high, low, open and close. The loop then skips 6 and 7 as already
        // converted. Groups with nothing drawn stay empty.
        const int group = i / 4 * 4;
        for (int k = 0; k < 4; ++k)
            style->seriesType[group + k] = static_cast<std::int16_t>(ChartSeriesHigh + k);
        regrouped = true;
    }
    if (regrouped) return true;
    // High and low go on together, leaving open and close alone; clicking either while it is drawn
    // clears all four series of the group.
    auto pair = [&](int first) {
        if (style->seriesType[series] != 0) {
            for (int k = 0; k < 4 && first + k < kChartSeries; ++k)
                style->seriesType[first + k] = 0;
        } else {
            style->seriesType[first] = ChartSeriesHigh;
            style->seriesType[first + 1] = ChartSeriesLow;
        }
    };
    // The series' place in its group decides the type, not the row that was clicked: series 6 (6 %
    // 4 = 2) toggles open.
    switch (series % 4) {
    case 0:
        pair(series);
        break;
    case 1:
        pair(series - 1);
        break;
    case 2:
        Toggle(style, series, ChartSeriesOpen);
        break;
    default:
        Toggle(style, series, ChartSeriesClose);
        break;
    }
    return false;
}

// Floating bars: series 0 the start, series 1 the length. True when the click ends here.
bool ClickFloating(ChartStyle* style, int series) {
    bool changed = false;
    for (int i = 0; i < kChartSeries; ++i) {
        const std::int16_t t = style->seriesType[i];
        if (t == 0 || t == ChartSeriesFloatStart || t == ChartSeriesFloatLength) continue;
        style->seriesType[i] = i == 0   ? ChartSeriesFloatStart
                               : i == 1 ? ChartSeriesFloatLength
                                        : ChartSeriesNone;
        changed = true;
    }
    if (changed) return true;
    if (series > 1) return false;
    // Start and length switch together, following the state of the clicked one.
    const bool drawn = style->seriesType[series] != 0;
    style->seriesType[0] = drawn ? ChartSeriesNone : ChartSeriesFloatStart;
    style->seriesType[1] = drawn ? ChartSeriesNone : ChartSeriesFloatLength;
    return false;
}

} // namespace

TypeGridClick ApplyTypeGridClick(ChartStyle* style, int column, int row) {
    if (column < 0 || column >= kTypeGridColumns || row < 0 || row >= kTypeGridRows)
        return TypeGridClick::Outside;
    const int d = column;
    bool endedEarly = false;
    if (row <= 1) {
        endedEarly = SwitchSide(style, d, row);
    } else if (row <= 3) {
        style->seriesOptions[d] ^= static_cast<std::int16_t>(row == 2 ? 1 : 2);
    } else if (row <= 9) {
        // Rows 4 to 9 are types 1 to 6. The loop below replaces types 7 and up, so clicking bars
        // (row 6) on a pie chart turns its remaining pie series into bars.
        const auto type = static_cast<std::int16_t>(row - 3);
        Toggle(style, d, type);
        // Types 1-6 mix with each other only.
        for (std::int16_t& t : style->seriesType)
            if (t >= ChartSeriesRowPie) t = type;
    } else if (row <= 14) {
        // Rows 10 to 14 are types 7 to 11. The other drawn series take the type even when the
        // click switches this one off.
        const auto type = static_cast<std::int16_t>(row - 3);
        Toggle(style, d, type);
        // Types 7-11 stand alone: every drawn series takes the same one.
        for (int i = 0; i < kChartSeries; ++i)
            if (i != d && style->seriesType[i] != 0) style->seriesType[i] = type;
    } else if (row <= 18) {
        endedEarly = ClickHighLow(style, d);
    } else if (row <= 20) {
        endedEarly = ClickFloating(style, d);
    } else {
        return TypeGridClick::PickColor;
    }
    if (!endedEarly) ApplyXYSideRule(style);
    return TypeGridClick::Done;
}

bool ApplyTypeGridRowButton(ChartStyle* style, int id) {
    const int row = id - kTypeGridFirstRowButton;
    if (row < 0 || row >= kTypeGridRows) return false;
    for (int i = 0; i < kChartSeries; ++i) {
        // Rows 4 to 14 convert drawn series only, whereas rows 15 to 20 overwrite undrawn ones
        // too. Row 21 matches no branch and leaves the types as they are.
        std::int16_t& type = style->seriesType[i];
        if (row <= 1)
            style->seriesAxis[i] = static_cast<std::int16_t>(row);
        else if (row <= 3)
            style->seriesOptions[i] ^= static_cast<std::int16_t>(row == 2 ? 1 : 2);
        else if (row <= 14) {
            if (type != 0) type = static_cast<std::int16_t>(row - 3);
        } else if (row <= 18)
            type = static_cast<std::int16_t>(ChartSeriesHigh + i % 4);
        else if (row <= 20)
            type = i == 0   ? ChartSeriesFloatStart
                   : i == 1 ? ChartSeriesFloatLength
                            : ChartSeriesNone;
    }
    ApplyXYSideRule(style);
    return true;
}

void ApplyXYSideRule(ChartStyle* style) {
    if (!IsXYOrPolar(style)) return;
    bool kept = false;
    for (std::int16_t& side : style->seriesAxis) {
        // The kept side is normalised to 1. With series 1 and 3 secondary, series 1 stays and
        // series 3 goes to 0.
        if (side != 0 && !kept) {
            side = 1;
            kept = true;
        } else {
            side = 0;
        }
    }
    if (!kept) style->seriesAxis[0] = 1;
}

int TypeGridCellState(const ChartStyle* style, int column, int row) {
    if (column < 0 || column >= kTypeGridColumns) return 0;
    if (row <= 1) return (style->seriesAxis[column] != 0 ? 1 : 0) == row ? 1 : 0;
    if (row <= 3) return (style->seriesOptions[column] & (row == 2 ? 1 : 2)) ? 1 : 0;
    if (row <= 20) {
        const std::int16_t type = style->seriesType[column];
        // A series of type 3 (bars) lights row 6.
        return type != 0 && type + 3 == row ? 1 : 0;
    }
    return 0;
}
