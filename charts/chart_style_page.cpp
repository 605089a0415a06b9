/*
 * Lays out the controls of a chart style page and moves their settings to and from the ChartStyle
 * record. OnCreated loads the controls from the record and CanClose stores them back; until then a
 * changed spin, check box or radio button lives in its control alone. The font and the axis colour
 * work differently: HandleMessage gives a dialog service the address of the record's own field. It
 * also routes a click on a radio button to ChooseRadio with the group that owns the button.
 */
#include "charts/chart_style_page.h"

#include "charts/chart_dialog_services.h"

namespace {

constexpr int kFontButton = 4167, kColorButton = 4168, kColorField = 4169;
// Entry i of each table belongs to button i of the matching array (legend, axes, labelLines);
// reordering one without the other would load and store the wrong choice.
constexpr std::uint32_t kLegendFlags[3] = {ChartLegendBelow, ChartLegendRight, ChartNoLegend};
constexpr std::uint32_t kAxesFlags[3] = {ChartAxesBox, ChartAxesLeftBottom, ChartNoAxes};
constexpr std::uint32_t kLabelFlags[4] = {ChartLabelLines1, ChartLabelLines2, ChartLabelLines3,
                                          ChartLabelLines4};

// The index of the first flag of the group found in flags, else the last one.
int ChosenFlag(std::uint32_t flags, const std::uint32_t* group, int count) {
    for (int i = 0; i < count - 1; ++i)
        if (flags & group[i]) return i;
    return count - 1;
}

// The group's bits cleared and the first checked button's set (the last one without a check).
void StoreRadioGroup(std::uint32_t* flags, XLibCheck* const* buttons, const std::uint32_t* group,
                     int count) {
    int chosen = count - 1;
    for (int i = 0; i < count; ++i)
        if (buttons[i]->IsChecked()) {
            chosen = i;
            break;
        }
    // Clearing the whole group first leaves exactly one of its bits set and the other groups
    // untouched: 0x8112 with the third legend button checked becomes 0x8110, then 0x8114.
    for (int i = 0; i < count; ++i) *flags &= ~group[i];
    *flags |= group[chosen];
}

void StoreBit(std::uint32_t* flags, std::uint32_t bit, const XLibCheck* box) {
    if (box->IsChecked())
        *flags |= bit;
    else
        *flags &= ~bit;
}

bool InGroup(XLibCheck* const* buttons, int count, int id) {
    for (int i = 0; i < count; ++i)
        if (buttons[i]->id == id) return true;
    return false;
}

} // namespace

XConChartStyle::XConChartStyle(WindowBase* parentObject, int width, int height, XLibDialog* owner,
                               ChartStyle* styleCopy, ChartData* dataCopy)
    : ChartDialogPage(parentObject, kChartStylePageId, width, height, owner, styleCopy, dataCopy,
                      240) {
    // The control ids run from 4160 to 4181 without a repeat, and each radio group takes
    // consecutive ones. HandleMessage tells the controls apart by id alone, so a new control needs
    // an id outside this range.
    AddGroup(0, 0, 0, 180, 84);
    AddLabel(1, 10, 22, 80, 20);
    lineWidth = AddSpin(4162, 3, 96, 20, 76, 0.0f, 12.0f, 1.0f, 0, 0.0f, "");
    AddLabel(2, 10, 52, 80, 20);
    barWidth = AddSpin(4163, 4, 96, 50, 76, 0.0f, 100.0f, 1.0f, 0, 0.0f, "");

    AddGroup(5, 0, 92, 180, 148);
    for (int i = 0; i < 3; ++i)
        legend[i] = AddCheck(4164 + i, 6 + i, 11 + i, 10, 110 + i * 22, 160, true);
    AddButton(kFontButton, 9, 14, 10, 180, 76, 24);
    AddButton(kColorButton, 10, 15, 10, 210, 76, 24);
    // Owner-drawn: PaintColorField fills it when MsgOwnerDraw arrives with this id.
    colorField = new XLibTButton(this, "", kColorField, 94, 212, 76, 20,
                                 kTButtonOwnerDraw | kTButtonHasHint, 0, 0, 0);
    colorField->SetHint(Text(16));

    AddGroup(17, 188, 0, 128, 84);
    for (int i = 0; i < 3; ++i)
        axes[i] = AddCheck(4170 + i, 18 + i, 21 + i, 196, 18 + i * 22, 112, true);
    AddGroup(24, 188, 92, 128, 116);
    for (int i = 0; i < 4; ++i)
        labelLines[i] = AddCheck(4178 + i, 25 + i, 29 + i, 196, 110 + i * 22, 112, true);
    AddGroup(33, 324, 0, 128, 84);
    threeD = AddCheck(4160, 34, 36, 332, 18, 112, false);
    AddLabel(35, 332, 52, 40, 20);
    depth = AddSpin(4161, 37, 372, 50, 72, 0.0f, 100.0f, 1.0f, 0, 0.0f, "%");
    AddGroup(38, 324, 92, 128, 68);
    categoryGrid = AddCheck(4173, 39, 41, 332, 110, 112, false);
    horizontalBars = AddCheck(4174, 40, 42, 332, 132, 112, false);
    AddGroup(43, 460, 0, 128, 84);
    for (int i = 0; i < 3; ++i)
        shapes[i] = AddCheck(4175 + i, 44 + i, 47 + i, 468, 18 + i * 22, 112, true);
}

XConChartStyle::~XConChartStyle() = default;

void XConChartStyle::FillWindowClass(WNDCLASSA* windowClass) {
    XLibContainer::FillWindowClass(windowClass);
    windowClass->lpszClassName = "XConChartStyle";
}

void XConChartStyle::OnCreated() {
    lineWidth->SetValue(style->lineWidth);
    barWidth->SetValue(style->barWidthPercent);
    depth->SetValue(style->depthPercent);
    legend[ChosenFlag(style->flags, kLegendFlags, 3)]->SetChecked(true);
    axes[ChosenFlag(style->flags, kAxesFlags, 3)]->SetChecked(true);
    labelLines[ChosenFlag(style->flags, kLabelFlags, 4)]->SetChecked(true);
    // Values other than 0 and 1 check the third button, so a stored 5 becomes 2 in CanClose unless
    // another button is chosen.
    shapes[style->shapeRender == 0 ? 0 : style->shapeRender == 1 ? 1 : 2]->SetChecked(true);
    threeD->SetChecked((style->flags & Chart3D) != 0);
    categoryGrid->SetChecked((style->flags & ChartCategoryGrid) != 0);
    horizontalBars->SetChecked((style->flags & ChartHorizontalBars) != 0);
}

int XConChartStyle::CanClose() {
    style->lineWidth = static_cast<std::int16_t>(lineWidth->GetValue());
    style->depthPercent = static_cast<std::int16_t>(depth->GetValue());
    style->barWidthPercent = static_cast<std::int16_t>(barWidth->GetValue());
    // A record that came in with two bits of one group leaves with the earlier one, since
    // OnCreated checked the button of that bit.
    StoreRadioGroup(&style->flags, legend, kLegendFlags, 3);
    StoreRadioGroup(&style->flags, axes, kAxesFlags, 3);
    StoreRadioGroup(&style->flags, labelLines, kLabelFlags, 4);
    StoreBit(&style->flags, ChartHorizontalBars, horizontalBars);
    StoreBit(&style->flags, Chart3D, threeD);
    StoreBit(&style->flags, ChartCategoryGrid, categoryGrid);
    style->shapeRender = static_cast<std::int16_t>(shapes[0]->IsChecked()   ? 0
                                                   : shapes[1]->IsChecked() ? 1
                                                                            : 2);
    return 1;
}

void XConChartStyle::PaintColorField() {
    RECT r{};
    GetClientRect(colorField->hwnd, &r);
    PaintChartSwatch(colorField->hwnd, r.left + 2, r.top + 2, r.right - 2, r.bottom - 2,
                     style->axisColor);
}

LRESULT XConChartStyle::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MsgOwnerDraw && static_cast<int>(wParam) == kColorField) {
        PaintColorField();
        return 0;
    }
    if (message == WM_COMMAND) {
        const int id = LOWORD(wParam);
        const ChartDialogServices* services = GetChartDialogServices();
        // Index 3 is the font of the labels and legend. A service pointer may be null, and the
        // button then only beeps.
        if (id == kFontButton) {
            if (services->runFontDialog)
                services->runFontDialog(hwnd, Text(5), &style->fonts[3]);
            else
                MessageBeep(0);
            return 0;
        }
        if (id == kColorButton) {
            if (!services->runColorPicker) {
                MessageBeep(0);
                return 0;
            }
            // A result of 0 repaints the swatch, which reads style->axisColor afresh each time.
            if (services->runColorPicker(hwnd, &style->axisColor) == 0)
                InvalidateRect(colorField->hwnd, nullptr, FALSE);
            return 0;
        }
        // The two arrays run in step. Ids that match none of the groups, such as those of the
        // plain check boxes, go on to the base class.
        XLibCheck* const* groups[4] = {legend, axes, labelLines, shapes};
        const int counts[4] = {3, 3, 4, 3};
        for (int g = 0; g < 4; ++g)
            if (InGroup(groups[g], counts[g], id)) {
                ChooseRadio(groups[g], counts[g], id);
                return 0;
            }
    }
    return XLibContainer::HandleMessage(window, message, wParam, lParam);
}
