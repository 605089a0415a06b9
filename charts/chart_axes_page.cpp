/*
 * Edits the axis settings of a chart through check boxes and spin buttons. The constructor creates
 * the controls with empty ranges, OnCreated loads them from the style, and CanClose writes them
 * back to the style and data copies the page was given. Settings that exist once per axis are
 * handled in loops, with small arrays pairing the two sets of style fields with the control
 * arrays, so the order of entries has to agree throughout.
 */
#include "charts/chart_axes_page.h"

#include "base/line_list.h"

namespace {

// The flags of the options, per axis, in the order of the boxes.
constexpr std::uint32_t kOptionFlags[2][4] = {
    {ChartAxis0Log, ChartAxis0Grid, ChartAxis0Fixed, ChartAxis0SkipZero},
    {ChartAxis1Log, ChartAxis1Grid, ChartAxis1Fixed, ChartAxis1SkipZero},
};
// Control ids come in blocks of four that interleave with the value ids below: 4120 to 4135
// without a gap, followed by the row controls from 4136. A fifth option or value per axis would
// collide with the next block.
constexpr int kFirstOption[2] = {4124, 4132};
constexpr int kFirstValue[2] = {4120, 4128};
constexpr float kRangeLimit = 1.0e9f;

// The highest row number the range spin buttons offer: rows count from 1 as the chart reads
// them (0 stands for the first row too).
float LastRowNumber(const ChartData* data) {
    return static_cast<float>(CountLines(data->rows));
}

} // namespace

XConChartAxes::XConChartAxes(WindowBase* parentObject, int width, int height, XLibDialog* owner,
                             ChartStyle* styleCopy, ChartData* dataCopy)
    : ChartDialogPage(parentObject, kChartAxesPageId, width, height, owner, styleCopy, dataCopy,
                      190) {
    // Two equal groups with 8 pixels between them: a width of 608 gives groups of 300, the second
    // starting at 308.
    const int groupWidth = (width - 8) / 2;
    for (int axis = 0; axis < 2; ++axis) {
        const int left = axis * (groupWidth + 8);
        AddGroup(axis, left, 0, groupWidth, 136);
        for (int i = 0; i < 4; ++i) {
            options[axis][i] =
                AddCheck(kFirstOption[axis] + i, 2 + i, 10 + i, left + 10, 20 + i * 28, 120, false);
            AddLabel(6 + i, left + 140, 22 + i * 28, 60, 20);
            // Takes what is left of the group, 90 pixels in a group of 300, so the page has to be
            // wide enough for groups of more than 210. The range of 0 to 0 is filled in by
            // OnCreated.
            values[axis][i] = AddSpin(kFirstValue[axis] + i, 14 + i, left + 200, 20 + i * 28,
                                      groupWidth - 210, 0.0f, 0.0f, 1.0f, 0, 0.0f, "");
        }
    }
    AddGroup(20, 0, 144, groupWidth, 116);
    rowRange = AddCheck(4136, 21, 25, 10, 164, 160, false);
    AddLabel(22, 10, 194, 100, 20);
    firstRow = AddSpin(4137, 26, 120, 192, 90, 0.0f, 0.0f, 1.0f, 0, 0.0f, "");
    AddLabel(23, 10, 224, 100, 20);
    lastRow = AddSpin(4138, 27, 120, 222, 90, 0.0f, 0.0f, 1.0f, 0, 0.0f, "");
}

XConChartAxes::~XConChartAxes() = default;

void XConChartAxes::FillWindowClass(WNDCLASSA* windowClass) {
    // The base fills the whole structure first; only the class name is then replaced.
    XLibContainer::FillWindowClass(windowClass);
    windowClass->lpszClassName = "XConChartAxes";
}

// Each range is set before its value, so the value meets the real limits and not the constructor's
// 0 to 0.
void XConChartAxes::OnCreated() {
    const float minimum[2] = {style->axis0Min, style->axis1Min};
    const float maximum[2] = {style->axis0Max, style->axis1Max};
    const float step[2] = {style->axis0Step, style->axis1Step};
    const std::int16_t decimals[2] = {style->axis0Decimals, style->axis1Decimals};
    for (int axis = 0; axis < 2; ++axis) {
        for (int i = 0; i < 4; ++i)
            options[axis][i]->SetChecked((style->flags & kOptionFlags[axis][i]) != 0);
        const float shown[3] = {minimum[axis], maximum[axis], step[axis]};
        for (int i = 0; i < 3; ++i) {
            // The stored decimals of the axis apply to its minimum, maximum and step fields.
            values[axis][i]->SetRange(-kRangeLimit, kRangeLimit, 1.0f, decimals[axis]);
            values[axis][i]->SetValue(shown[i]);
        }
        // The decimals field itself takes whole numbers from 0 to 5.
        values[axis][3]->SetRange(0.0f, 5.0f, 1.0f, 0);
        values[axis][3]->SetValue(decimals[axis]);
    }
    rowRange->SetChecked((style->flags & ChartRowRange) != 0);
    const float last = LastRowNumber(data);
    firstRow->SetRange(0.0f, last, 1.0f, 0);
    firstRow->SetValue(style->firstRow);
    lastRow->SetRange(0.0f, last, 1.0f, 0);
    lastRow->SetValue(style->lastRow);
}

LRESULT XConChartAxes::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    return XLibContainer::HandleMessage(window, message, wParam, lParam);
}

// Stores every control and returns 1 in all cases, so this page does not hold the dialog open.
int XConChartAxes::CanClose() {
    float* minimum[2] = {&style->axis0Min, &style->axis1Min};
    float* maximum[2] = {&style->axis0Max, &style->axis1Max};
    float* step[2] = {&style->axis0Step, &style->axis1Step};
    std::int16_t* decimals[2] = {&style->axis0Decimals, &style->axis1Decimals};
    for (int axis = 0; axis < 2; ++axis) {
        *minimum[axis] = values[axis][0]->GetValue();
        *maximum[axis] = values[axis][1]->GetValue();
        *step[axis] = values[axis][2]->GetValue();
        *decimals[axis] = static_cast<std::int16_t>(values[axis][3]->GetValue());
        // Sets or clears one bit at a time, which leaves the style's other flags as they were.
        for (int i = 0; i < 4; ++i) {
            if (options[axis][i]->IsChecked())
                style->flags |= kOptionFlags[axis][i];
            else
                style->flags &= ~kOptionFlags[axis][i];
        }
    }
    // The row numbers are stored even when the range box is off, so they are there when it is
    // switched on again.
    style->firstRow = static_cast<std::int16_t>(firstRow->GetValue());
    style->lastRow = static_cast<std::int16_t>(lastRow->GetValue());
    // A reversed range shrinks to its last row: 8 to 3 becomes 3 to 3.
    if (style->lastRow < style->firstRow) style->firstRow = style->lastRow;
    if (rowRange->IsChecked())
        style->flags |= ChartRowRange;
    else
        style->flags &= ~static_cast<std::uint32_t>(ChartRowRange);
    // The data has one setting for both axes and takes the finer: 1 and 3 give 3.
    data->decimals =
        style->axis0Decimals > style->axis1Decimals ? style->axis0Decimals : style->axis1Decimals;
    return 1;
}
