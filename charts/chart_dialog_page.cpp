/*
 * Turns the text numbers and positions a chart dialog page passes in into controls created as
 * children of that page. The constructor keeps the dialog, style and data pointers as given, so a
 * page edits the caller's objects directly and must not outlive them. Captions and hints come from
 * the page's own text section, which has to be loaded before a helper runs.
 */
#include "charts/chart_dialog_page.h"

#include "engine/app_settings.h"

ChartDialogPage::ChartDialogPage(WindowBase* parentObject, int pageId, int width, int height,
                                 XLibDialog* owner, ChartStyle* styleCopy, ChartData* dataCopy,
                                 std::int16_t section)
    : XLibContainer(parentObject, "", pageId, 0, 0, width, height, 0, kChartDialogBackground),
      dialog(owner), style(styleCopy), data(dataCopy) {
    // Derived constructors call the Add helpers at once, and those read Text(n), so the section is
    // loaded here and not in OnCreated.
    texts_.Load(GetSettings()->programFolder, kChartDialogTextFile, section, false);
}

XLibGroup* ChartDialogPage::AddGroup(int textIndex, int left, int top, int width, int height) {
    return new XLibGroup(this, Text(textIndex), 0, left, top, width, height, kGroupEtched, 0, 0, 0);
}

XLibTButton* ChartDialogPage::AddButton(int controlId, int textIndex, int hintIndex, int left,
                                        int top, int width, int height) {
    auto* button = new XLibTButton(this, Text(textIndex), controlId, left, top, width, height,
                                   kTButtonPush | kTButtonFrame | kTButtonCentred, 0, 0, 0);
    // A negative index means no hint; 0 is a valid text number and can't serve as the mark.
    if (hintIndex >= 0) button->SetHint(Text(hintIndex));
    return button;
}

XLibTButton* ChartDialogPage::AddLabel(int textIndex, int left, int top, int width, int height) {
    return new XLibTButton(this, Text(textIndex), 0, left, top, width, height, kTButtonLeft, 0, 0,
                           0);
}

XLibCheck* ChartDialogPage::AddCheck(int controlId, int textIndex, int hintIndex, int left, int top,
                                     int width, bool radio) {
    const std::int16_t flags =
        radio ? static_cast<std::int16_t>(kCheckRadio | kCheckBoxLeft) : kCheckBox;
    auto* check =
        new XLibCheck(this, Text(textIndex), controlId, left, top, width, 20, flags, 0, 0);
    if (hintIndex >= 0) check->SetHint(Text(hintIndex));
    return check;
}

XLibSpinButton* ChartDialogPage::AddSpin(int controlId, int hintIndex, int left, int top, int width,
                                         float minimum, float maximum, float step, int decimals,
                                         float value, const char* units) {
    auto* spin = new XLibSpinButton(this, "", controlId, left, top, width, 24, kSpinSunkenFrame, 3,
                                    0, minimum, maximum, step, static_cast<std::int16_t>(decimals),
                                    value, units, nullptr, 0, 0);
    if (hintIndex >= 0) spin->SetHint(Text(hintIndex));
    return spin;
}

void ChartDialogPage::ChooseRadio(XLibCheck* const* group, int count, int chosenId) {
    // One pass both sets the new choice and clears the old one. An id outside the group leaves all
    // its buttons cleared.
    for (int i = 0; i < count; ++i) group[i]->SetChecked(group[i]->id == chosenId);
}
