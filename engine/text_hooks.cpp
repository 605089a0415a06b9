/*
 * Enters the text functions in the engine's table of host hooks, after the font hooks are
 * installed.
 */
#include "engine/text_hooks.h"

#include "engine/font_cache.h"
#include "engine/host_hooks.h"
#include "engine/text_block.h"
#include "engine/text_drawing.h"

namespace {

// Widens DrawTextBlock's 16-bit result to int, so a code such as -2 keeps its value.
int DrawBlock(DrawingContext* context, const TextStyleSheet* sheet, LineList lines, LONG left,
              LONG top, LONG right, LONG bottom, std::int16_t tagNumber) {
    return DrawTextBlock(context, sheet, lines, left, top, right, bottom, tagNumber);
}

} // namespace

void InstallTextHooks() {
    InstallFontHooks();
    HostHooks* hooks = GetHostHooks();
    hooks->getFont = GetFont;
    hooks->printText = PrintText;
    hooks->drawTextBlock = DrawBlock;
}
