/*
 * Translates between a font's style bits and eight check controls. The five style checks match the
 * bit table by position, while the width is a choice of three in which normal has no bit of its
 * own.
 */
#include "editor/font_style_switches.h"

#include "engine/font_description.h"
#include "toolkit/check_box.h"

namespace {

constexpr std::int16_t kStyleBits[5] = {FontStyleFilled, FontStyleOutlined, FontStyleBold,
                                        FontStyleLight, FontStyleItalic};

} // namespace

std::int16_t ReadFontStyle(const FontStyleSwitches& switches) {
    std::int16_t style = 0;
    for (int i = 0; i < 5; ++i)
        if (switches.styles[i]->IsChecked()) style |= kStyleBits[i];
    if (switches.widths[0]->IsChecked())
        style |= FontStyleCondensed;
    else if (switches.widths[2]->IsChecked())
        style |= FontStyleExpanded;
    return style;
}

void ShowFontStyle(const FontStyleSwitches& switches, std::int16_t style) {
    for (int i = 0; i < 5; ++i) switches.styles[i]->SetChecked((style & kStyleBits[i]) != 0);
    // A style with both width bits shows as Condensed, the same precedence ReadFontStyle gives it.
    ChooseWidth(switches, (style & FontStyleCondensed) ? 0 : (style & FontStyleExpanded) ? 2 : 1);
}

void ChooseWidth(const FontStyleSwitches& switches, int chosen) {
    for (int i = 0; i < 3; ++i) switches.widths[i]->SetChecked(i == chosen);
}
