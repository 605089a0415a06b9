/*
 * Joins the chart code to the editor and the engine by filling their tables of function pointers,
 * with small adapters where the two sides' signatures differ. Chart blocks are lists of text
 * lines: reading parses them into the caller's structure, formatting turns a structure back into
 * lines for a callback, and drawing parses into local objects, draws and releases them. The
 * parsers carry an index from line to line, so the lines of a block must be parsed in order with
 * the same index variable.
 */
#include "charts/chart_hooks.h"

#include "base/paths.h"
#include "base/strings.h"
#include "charts/chart_data.h"
#include "charts/chart_dialog.h"
#include "charts/chart_dialog_services.h"
#include "charts/chart_renderer.h"
#include "charts/chart_style.h"
#include "editor/chart_dialog_seam.h"
#include "editor/colour_picker.h"
#include "editor/colour_swatches.h"
#include "editor/font_dialog.h"
#include "editor/input_box.h"
#include "editor/object_properties.h"
#include "engine/error_messages.h"
#include "engine/host_hooks.h"

namespace {

// The one-line input box of the editor's dialogs.
int RunChartInputBox(HWND owner, const char* caption, const char* prompt, char* text, int size) {
    // The size counts the NUL while RunInputBox gets the number of characters, so 32 bytes become
    // 31.
    return RunInputBox(owner, caption, prompt, text, size - 1, nullptr, nullptr, 0);
}

// The editor's colour chooser, which answers the given colour when cancelled.
int RunChartColorPicker(HWND owner, CmykColor* color) {
    *color = RunColorPicker(owner, *color);
    return 0;
}

// The chart blocks of the selected object, read and written for the editor's property entries.
void ReadStyleBlock(void* block, int size, TextLine* blockLine, TextLine* endLine) {
    // A buffer too small for the structure is left untouched.
    if (size < static_cast<int>(sizeof(ChartStyle))) return;
    auto* style = static_cast<ChartStyle*>(block);
    ResetChartStyle(style);
    if (!blockLine || !endLine) return;
    std::int16_t fontIndex = 0;
    // The two arguments are the lines that enclose the block, so parsing starts after the first
    // and stops before the second.
    for (const TextLine* line = blockLine->next; line && line != endLine; line = line->next)
        ParseChartStyleLine(style, GetLineText(line), &fontIndex);
}

int ReadDataBlock(void* block, int size, const char* file, TextLine* blockLine, TextLine* endLine) {
    if (size < static_cast<int>(sizeof(ChartData))) return 0;
    auto* data = static_cast<ChartData*>(block);
    if (file && file[0]) {
        char path[kPathBufferSize], folder[kPathBufferSize], name[kPathBufferSize];
        CopyString(path, file, kPathBufferSize - 1);
        // The reader runs once the path has been split; a failure of either step gives the same
        // error.
        if (SplitPath(folder, name, path) != 0 || ReadChartData(data, folder, name) != 0)
            return ErrorChartFile;
    }
    // The block's own lines are applied after the data file, on top of what it supplied.
    if (!blockLine || !endLine) return 0;
    std::int16_t tableLine = 0;
    for (const TextLine* line = blockLine->next; line && line != endLine; line = line->next)
        ParseChartDataLine(data, GetLineText(line), &tableLine);
    return 0;
}

bool FormatBlock(int key, void* block, void (*emit)(void* cookie, const char* line), void* cookie) {
    if (key == PropertyChartStyle) {
        FormatChartStyleBody(static_cast<const ChartStyle*>(block), emit, cookie);
        return true;
    }
    auto* data = static_cast<ChartData*>(block);
    if (!data->rows) return false;
    // This trims the caller's data itself, not a copy.
    TrimChartData(data);
    LineList lines = nullptr;
    // Lines made before a failure still go to emit, and the false result says that the block is
    // incomplete. The list is freed afterwards, so emit has to take what it needs during the call.
    const bool complete = FormatChartDataLines(data, &lines) == 0;
    for (const TextLine* line = lines; line; line = line->next) emit(cookie, GetLineText(line));
    FreeLineList(&lines);
    return complete;
}

} // namespace

void InstallChartHooks() {
    ChartPropertyHooks* properties = GetChartPropertyHooks();
    properties->readStyle = ReadStyleBlock;
    properties->readData = ReadDataBlock;
    properties->formatBlock = FormatBlock;
    GetHostHooks()->drawChartBlock = DrawChartBlock;
    GetChartDialogSeam()->runChartDialog = RunChartDialog;
    ChartDialogServices* services = GetChartDialogServices();
    services->runInputBox = RunChartInputBox;
    services->runColorPicker = RunChartColorPicker;
    services->paintColorSwatch = PaintColorSwatch;
    // The service passes the caption before the font, RunFontDialog takes them the other way
    // round.
    services->runFontDialog = [](HWND owner, const char* caption, FontSpec* font) {
        return RunFontDialog(owner, font, caption);
    };
}

int DrawChartBlock(DrawingContext* context, const TextLine* styleFirst, const TextLine* styleEnd,
                   const char* dataFile, const TextLine* dataFirst, const TextLine* dataEnd,
                   LONG left, LONG top, LONG right, LONG bottom) {
    ChartStyle style;
    ResetChartStyle(&style);
    std::int16_t fontIndex = 0;
    // Unlike in the property readers, the first line is part of the range here.
    for (const TextLine* line = styleFirst; line && line != styleEnd; line = line->next)
        ParseChartStyleLine(&style, GetLineText(line), &fontIndex);

    ChartData data{};
    if (dataFile && dataFile[0]) {
        char path[kPathBufferSize], folder[kPathBufferSize], name[kPathBufferSize];
        CopyString(path, dataFile, kPathBufferSize - 1);
        if (SplitPath(folder, name, path) != 0 || ReadChartData(&data, folder, name) != 0) {
            // The rows belong to this local object, so they are released on the early return as
            // well as after drawing.
            ClearChartData(&data);
            return ErrorChartFile;
        }
    }
    std::int16_t tableLine = 0;
    for (const TextLine* line = dataFirst; line && line != dataEnd; line = line->next)
        ParseChartDataLine(&data, GetLineText(line), &tableLine);

    const int result = DrawChart(context, &style, &data, left, top, right, bottom);
    ClearChartData(&data);
    return result;
}
