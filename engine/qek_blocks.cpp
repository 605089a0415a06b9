/*
 * Passes the chart and text blocks of a drawing to host hooks, which do the drawing. Each function
 * returns at once when its hook is unset, otherwise gives the hook the frame's device box and
 * turns a nonzero result into the context's status. The text version first builds a style sheet
 * and a private copy of its lines, which it frees before returning.
 */
#include "engine/qek_blocks.h"

#include "base/strings.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/drawing_document.h"
#include "engine/error_messages.h"
#include "engine/host_hooks.h"
#include "engine/qek_statements.h"
#include "engine/text_style_sheet.h"

void DrawQekChart(DrawingContext* context, const TextLine* styleFirst, const TextLine* styleEnd,
                  const char* dataFileName, const TextLine* dataFirst, const TextLine* dataEnd) {
    HostHooks* hooks = GetHostHooks();
    if (!hooks->drawChartBlock) return; // no chart renderer: the block is passed over
    char path[260] = "", folder[260], name[260];
    if (dataFileName && dataFileName[0]) {
        CopyString(path, dataFileName, 259);
        // A failed lookup only empties the path: the hook still runs, with the data lines alone.
        if (LocateFile(path, folder, name, GetSettings()->programFolder, "DRAWINGS") != 0)
            path[0] = '\0';
    }
    LONG left, top, right, bottom;
    GetFrameDeviceBox(context, &left, &top, &right, &bottom);
    const int result = hooks->drawChartBlock(context, styleFirst, styleEnd, path, dataFirst,
                                             dataEnd, left, top, right, bottom);
    // An error already in the status is kept, so the first failure is the one reported.
    if (result != 0 && context->status == 0) context->status = static_cast<std::int16_t>(result);
}

void DrawQekTextBlock(DrawingContext* context, const TextLine* styleFirst, const TextLine* styleEnd,
                      const TextLine* first, const TextLine* end) {
    HostHooks* hooks = GetHostHooks();
    if (!hooks->drawTextBlock) return; // no text blocks: the block is passed over
    TextStyleSheet sheet;
    InitTextStyleSheet(&sheet);
    std::int16_t tag = -1;
    for (const TextLine* line = styleFirst; line && line != styleEnd; line = line->next)
        ParseTextStyleLine(&sheet, GetLineText(line), &tag);
    LineList lines = nullptr;
    TextLine* last = nullptr;
    for (const TextLine* line = first; line && line != end; line = line->next) {
        // Inserting after the previous copy keeps the lines in their order.
        last = InsertLine(&lines, last, GetLineText(line), 0, 1);
        if (!last) {
            FreeLineList(&lines);
            context->status = ErrorOutOfMemory;
            return;
        }
    }
    if (lines) {
        LONG left, top, right, bottom;
        GetFrameDeviceBox(context, &left, &top, &right, &bottom);
        const int result =
            hooks->drawTextBlock(context, &sheet, lines, left, top, right, bottom, 0);
        if (result != 0 && context->status == 0)
            context->status = static_cast<std::int16_t>(result);
    }
    // The copies end here, so the hook must not keep pointers to them.
    FreeLineList(&lines);
}
