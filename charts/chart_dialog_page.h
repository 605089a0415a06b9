// The base of the chart dialog's five pages: a container inside the tab group's page that works
// on the dialog's two working copies, with its own table of texts and helpers that build its
// labelled controls.
#pragma once

#include "base/ui_text_table.h"
#include "charts/chart_data.h"
#include "charts/chart_style.h"
#include "toolkit/check_box.h"
#include "toolkit/container.h"
#include "toolkit/group_box.h"
#include "toolkit/spin_button.h"
#include "toolkit/text_button.h"

#include <cstdint>

class XLibDialog;

inline constexpr const char* kChartDialogTextFile = "TSLYB.TXT";
inline constexpr std::int16_t kChartDialogBackground = 3;

class ChartDialogPage : public XLibContainer {
public:
    ChartDialogPage(WindowBase* parentObject, int pageId, int width, int height, XLibDialog* owner,
                    ChartStyle* styleCopy, ChartData* dataCopy, std::int16_t section);

    // Entry n of the page's texts ("" for none).
    const char* Text(int n) const { return texts_[n]; }

protected:
    XLibGroup* AddGroup(int textIndex, int left, int top, int width, int height);
    XLibTButton* AddButton(int controlId, int textIndex, int hintIndex, int left, int top,
                           int width, int height);
    XLibTButton* AddLabel(int textIndex, int left, int top, int width, int height);
    // A check box with its box at the right, or a radio button with its mark at the left.
    XLibCheck* AddCheck(int controlId, int textIndex, int hintIndex, int left, int top, int width,
                        bool radio);
    XLibSpinButton* AddSpin(int controlId, int hintIndex, int left, int top, int width,
                            float minimum, float maximum, float step, int decimals, float value,
                            const char* units);
    // The radio button of a group that the click chose is set, the others cleared.
    static void ChooseRadio(XLibCheck* const* group, int count, int chosenId);

    XLibDialog* dialog;
    ChartStyle* style;
    ChartData* data;

private:
    UiTextTable<50, 2048> texts_;
};
