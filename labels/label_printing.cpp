/*
 * Turns a label sheet into running numbers, a scaled preview of one label, and printed pages.
 * Printing walks the labels row by row, picks a file for each from the sheet's artwork slots or
 * from a clip-art folder, draws it into the label's inner area and adds the number and caption.
 * Pen, fill and render type live in attributes shared by all drawing calls, so each step sets what
 * it needs before it draws. The running number and its repeat count are kept in the sheet itself,
 * so they go on from one label, page or job to the next.
 */
#include "labels/label_printing.h"

#include "base/file_search.h"
#include "base/numbers.h"
#include "base/paths.h"
#include "base/strings.h"
#include "base/user_abort.h"
#include "editor/cursors.h"
#include "editor/print_job.h"
#include "engine/app_settings.h"
#include "engine/cmyk_color.h"
#include "engine/drawing_context.h"
#include "engine/drawing_document.h"
#include "engine/error_messages.h"
#include "engine/font_cache.h"
#include "engine/graphics_kernel.h"
#include "engine/loaded_font.h"
#include "engine/palette.h"
#include "engine/render_entries.h"
#include "engine/text_drawing.h"
#include "toolkit/ui_objects.h"

#include <algorithm>
#include <cctype>
#include <cstdio>
#include <cstring>

namespace {

// The last label index a job prints at most.
constexpr int kMaxLabels = 16000;
// The file kinds a preview draws: drawings and pictures.
constexpr std::uint32_t kPreviewFileTypes = 0x7F80;

// Raw screen colours, taken as they are.
void SetRgbColors(COLORREF pen, COLORREF fill) {
    SetPenColor(pen, true);
    SetFillColor(fill, true);
}

void FillRect(DrawingContext* context, int renderType, int left, int top, int right, int bottom) {
    GxAttributes* a = GetGxAttributes();
    // Written straight into the shared attributes, so the render type stays in force for later
    // drawing.
    a->renderType = static_cast<std::int16_t>(renderType);
    DrawRect(context, left, top, right, bottom);
}

// The sheet's caption font with the sheet's size, style and colours; null when it cannot be
// loaded.
LoadedFont* LoadSheetFont(const LabelSheet* sheet) {
    const FontSpec& spec = sheet->font;
    LoadedFont* font = spec.kind == FontKindQof && spec.fileName[0]
                           ? GetFont(GetSettings()->fontsFolder, spec.fileName, 1)
                           : GetFont(nullptr, spec.faceName, 1);
    if (!font) return nullptr;
    // Size, style and colours are written into the font that GetFont returned, and the colours
    // into the shared attributes as well. On success the caller owes a ReleaseFont; on failure the
    // attributes are untouched.
    font->spec.size = std::clamp(spec.size, 1.0f, 1000.0f);
    font->spec.style = spec.style;
    font->spec.penColor = spec.penColor;
    font->spec.fillColor = spec.fillColor;
    font->spec.fill2Color = spec.fill2Color;
    GxAttributes a = *GetGxAttributes();
    a.penColor = spec.penColor;
    a.fillColor = spec.fillColor;
    a.fill2Color = spec.fill2Color;
    SetGxAttributes(&a);
    return font;
}

bool IsClipArtFile(const FoundFileInfo& entry) {
    // The leading dot also rules out the entries for the folder itself and its parent.
    if (entry.isFolder || entry.name[0] == '.' || entry.name[0] == '\0') return false;
    const std::uint32_t type = GetFileType(entry.name);
    return type == kFileTypeQek || type == kFileTypeWmf || type == kFileTypeBmp;
}

// The next clip-art file of the folder's search; false when there is none left.
bool NextClipArt(const char* pattern, bool* started, char* name) {
    FoundFileInfo entry{};
    for (;;) {
        // The last argument is 1 to open the search and 0 to go on with it. The caller keeps the
        // started flag, so one search runs through all pages of a job.
        const std::int16_t found = FindFileEntry(pattern, &entry, *started ? 0 : 1);
        *started = true;
        if (found != 0) return false;
        if (IsClipArtFile(entry)) {
            CopyString(name, entry.name, 259);
            return true;
        }
    }
}

} // namespace

std::int16_t FormatLabelNumber(LabelSheet* sheet, char* out, int preview) {
    // Emptied before the checks, so a refused call leaves an empty string and not old text.
    if (out) out[0] = '\0';
    if (!sheet || !out || !sheet->numbering) return -1;
    char digits[16];
    std::snprintf(digits, sizeof digits, "%ld", static_cast<long>(sheet->nextNumber));
    // The mask is a 32-byte field of a file: never read or write past it.
    std::size_t length = strnlen(sheet->mask, sizeof sheet->mask);
    length = std::min<std::size_t>(length, kLabelNumberSize - 1);
    std::memcpy(out, sheet->mask, length);
    out[length] = '\0';
    std::size_t left = std::strlen(digits);
    // Digits go in from the right: number 42 in the mask "No. ###" gives "No. 042", while 1234
    // gives "No. 234", its leading digit dropped. Characters other than # stay as they are. The
    // test before the decrement lets the unsigned index end at 0 and also covers an empty mask.
    for (std::size_t i = length; i-- > 0;) {
        if (out[i] != '#') continue;
        out[i] = left > 0 ? digits[--left] : '0';
    }
    ++sheet->repeatCount;
    // With a repeat of 3 and a step of 1, three labels get the same number before it moves on; a
    // repeat of 0 or 1 moves it after every label.
    if (!preview && sheet->repeatCount >= sheet->repeat) {
        // Wraps like the 32-bit number it is instead of overflowing.
        sheet->nextNumber =
            static_cast<std::int32_t>(static_cast<std::uint32_t>(sheet->nextNumber) +
                                      static_cast<std::uint32_t>(sheet->step));
        sheet->repeatCount = 0;
    }
    return 0;
}

std::int16_t DrawLabelPreview(HWND pane, int width, int height, LabelSheet* sheet, int slot) {
    // Below 6 pixels the scale computed from width - 5 or height - 5 would no longer be positive.
    if (!pane || !sheet || width < 6 || height < 6) return 0;
    const float lw = sheet->labelWidth, lh = sheet->labelHeight;
    float s;
    // A label flatter than the pane is limited by the width, otherwise by the height. A label
    // without a width takes the height branch, which avoids the division.
    if (lw > 0 && lh / lw < static_cast<float>(height - 4) / static_cast<float>(width - 4))
        s = static_cast<float>(width - 5) / lw;
    else
        s = lh > 0 ? static_cast<float>(height - 5) / lh : 1.0f;
    // Shrinks the label until 13 pixels are left over in both directions: in a 200 by 200 pane a
    // label of 4 by 2 starts at 48.75, where 195 exceeds 187, and ends near 46.87. The lower bound
    // on s is needed for tiny panes, where width - 13 is negative and no scale could meet the
    // condition.
    while (s > 0.01f && (RoundToShort(s * lw) > width - 13 || RoundToShort(s * lh) > height - 13))
        s -= 0.01f;
    const int labelW = RoundToShort(s * lw), labelH = RoundToShort(s * lh);
    const int left = ((width - 4) >> 1) - (labelW >> 1) + 2;
    const int top = ((height - 4) >> 1) - (labelH >> 1) + 2;
    const int right = left + labelW, bottom = top + labelH;
    // The inner margins cut the artwork area out of the label; they are scaled like the label
    // itself.
    const int areaLeft = left + RoundToShort(s * sheet->innerLeft);
    const int areaTop = top + RoundToShort(s * sheet->innerTop);
    const int areaRight = right - RoundToShort(s * sheet->innerRight);
    const int areaBottom = bottom - RoundToShort(s * sheet->innerBottom);

    SetCursorById(kCursorWaitId);
    HDC dc = GetDC(pane);
    DrawingContext context{};
    if (dc && InitDrawingContext(pane, dc, &context, kOutputPlainWindow) == 0) {
        RECT clip{2, 2, width - 3, height - 3};
        SetClipMode(&clip, 1);
        SetRgbColors(GetUiColor(5), GetUiColor(5));
        FillRect(&context, RenderFill, 0, 0, width - 1, height - 1);
        SetRgbColors(0x808080, 0x808080);
        FillRect(&context, RenderFill, 2, 2, width - 3, height - 3);
        SetPenColor(GetPaletteColor(0), false);
        SetFillColor(0x80FFFF, true);
        FillRect(&context, RenderOutlineFill, left, top, right, bottom);
        SetRgbColors(0xFFFFFF, 0xFFFFFF);
        FillRect(&context, RenderFill, areaLeft, areaTop, areaRight, areaBottom);
        RECT area{areaLeft, areaTop, areaRight, areaBottom};
        // From here on artwork and number block are clipped to the inner area, so neither can
        // cover the label's margins.
        SetClipMode(&area, 1);
        if (slot >= 0 && slot < kArtworkSlots && areaRight > areaLeft && areaBottom > areaTop &&
            sheet->artworkFolder[slot][0] && sheet->artworkName[slot][0]) {
            const std::uint32_t type = GetFileType(sheet->artworkName[slot]);
            char path[260];
            // A file of another kind leaves the area white.
            if ((type & kPreviewFileTypes) &&
                JoinPath(sheet->artworkFolder[slot], sheet->artworkName[slot], path) == 0) {
                AppSettings* settings = GetSettings();
                const std::uint32_t options = settings->options;
                // The option is a program-wide setting, so it is switched off for this one drawing
                // and put back right after.
                settings->options &= ~static_cast<std::uint32_t>(OptionControlPolygons);
                DrawFileInRect(pane, dc, kOutputPlainWindow, areaLeft, areaTop, areaRight,
                               areaBottom, nullptr, path, 0, sheet->keepProportions, nullptr, type);
                settings->options = options;
            }
        }
        // The number appears as a red block four font heights wide, not as text, so the preview
        // leaves the running number alone.
        if (sheet->numbering) {
            const int fh = RoundToShort(s * sheet->fontHeight);
            const int x = areaLeft + RoundToShort(s * sheet->numberX);
            const int y = areaTop + RoundToShort(s * sheet->numberY);
            SetRgbColors(0xFF, 0xFF);
            FillRect(&context, RenderFill, x, y, x + 4 * fh, y + fh);
        }
    }
    if (dc) ReleaseDC(pane, dc);
    SetCursorById(0);
    return 0;
}

std::int16_t PrintLabels(HWND owner, LabelSheet* sheet, const char* clipArtFolder,
                         char* const* texts) {
    if (!sheet) return -1;
    const AppSettings* settings = GetSettings();
    PrintJob* job =
        BeginPrintJob(owner, settings->title, 1, sheet->pageWidth, sheet->pageHeight, 0);
    if (!job) return -1;
    POINT offset{};
    DrawingContext context{};
    // The offset is the part of the paper the printer cannot reach at the left and top. Device
    // coordinates start behind it, so it is taken off the margins: 0.5 at 300 dpi is 150, less an
    // offset of 50 gives 100.
    if (Escape(job->printerDc, GETPRINTINGOFFSET, 0, nullptr, &offset) <= 0 ||
        InitDrawingContext(nullptr, job->printerDc, &context, kOutputPrinter | kOutputColor) != 0) {
        SetPrintAborted(1);
        EndPrintJob(job);
        return -1;
    }
    const GxAttributes& state = context.state.attributes;
    RECT clip{state.clipLeft, state.clipTop, state.clipRight, state.clipBottom};
    SetClipMode(&clip, 1);

    const float dx = static_cast<float>(context.state.dpi);
    // Vertical lengths use their own resolution, as printer pixels need not be square.
    const float dy = dx * context.state.aspect;
    const float leftPx = sheet->leftMargin * dx - static_cast<float>(offset.x);
    const float topPx = sheet->topMargin * dy - static_cast<float>(offset.y);
    const float labelWidth = sheet->labelWidth * dx, hGap = sheet->hGap * dx;
    const float innerLeft = sheet->innerLeft * dx, innerRight = sheet->innerRight * dx;
    const float captionTab = sheet->captionTab * dx;
    const int numberX = RoundToShort(sheet->numberX * dx);
    const float labelHeight = sheet->labelHeight * dy, vGap = sheet->vGap * dy;
    const float innerTop = sheet->innerTop * dy, innerBottom = sheet->innerBottom * dy;
    const float fontHeight = sheet->fontHeight * dy;
    const int numberY = RoundToShort(sheet->numberY * dy);

    // Negative counts are taken as 0, which makes a sheet that takes no labels.
    const int across = std::max<int>(sheet->across, 0), down = std::max<int>(sheet->down, 0);
    const int perSheet = across * down;
    int first = 0, last = kMaxLabels, page = 1;
    // Pages 2 to 3 of a sheet with 24 labels give first 24 and last 72, so the labels 24 to 71;
    // last itself is not printed.
    if (job->dialog.Flags & PD_PAGENUMS) {
        const int from = std::min<int>(job->dialog.nFromPage, 0x7FFF);
        const int to = std::min<int>(job->dialog.nToPage, 0x7FFF);
        // Counted in full width: a large page number times the labels of a sheet stays exact.
        first = std::clamp((from - 1) * perSheet, 0, kMaxLabels);
        last = std::min(perSheet * to, kMaxLabels);
        page = from;
    }
    int index = first;

    char pattern[300] = "";
    if (clipArtFolder) std::snprintf(pattern, sizeof pattern, "%s\\*.*", clipArtFolder);
    bool searchStarted = false, done = false;
    const char* printingText =
        texts && texts[kLabelPrintingTextEntry] ? texts[kLabelPrintingTextEntry] : "";

    while (!done) {
        BeginPrintPage(job, page);
        const int pageStart = index;
        for (int r = 0; r < down && !done; ++r) {
            for (int c = 0; c < across && !done; ++c) {
                // Asked before every label, so a cancelled job stops between two labels.
                if (CheckUserAbort() || IsPrintAborted()) {
                    SetPrintAborted(1);
                    done = true;
                    break;
                }
                if (index >= last) {
                    // Setting r ends the row loop too, but leaves done alone; the test after the
                    // page then ends the job.
                    r = down;
                    break;
                }
                char folder[260] = "", name[260] = "";
                if (clipArtFolder) {
                    if (!NextClipArt(pattern, &searchStarted, name)) {
                        done = true;
                        break;
                    }
                    CopyString(folder, clipArtFolder, 259);
                } else {
                    // Mode 1 gives each column its own artwork, mode 2 each row; otherwise slot 0
                    // serves the whole sheet.
                    const int slot =
                        sheet->artworkMode == 1 ? c : (sheet->artworkMode == 2 ? r : 0);
                    // Columns or rows beyond the slots stay empty. They do not advance the index
                    // and use up no number.
                    if (slot >= kArtworkSlots) break;
                    CopyString(folder, sheet->artworkFolder[slot], 259);
                    CopyString(name, sheet->artworkName[slot], 259);
                }
                if (owner) {
                    char title[600];
                    std::snprintf(title, sizeof title, "%s [%s]", printingText, name);
                    SetWindowTextA(owner, title);
                }
                // The right edge is the rounded left edge plus a rounded width, so all labels come
                // out equally wide whatever their column rounds to. With left 100, label 750, gap
                // 30 and inner margins of 30, column 1 runs from 910 to 1600.
                const int x1 = RoundToShort(leftPx + c * (labelWidth + hGap) + innerLeft);
                const int x2 = x1 + RoundToShort(labelWidth - innerLeft - innerRight);
                const int y1 = RoundToShort(topPx + r * (labelHeight + vGap) + innerTop);
                const int y2 = y1 + RoundToShort(labelHeight - innerTop - innerBottom);
                // A label without a file has type 0: no artwork is drawn, but number and caption
                // still are.
                const std::uint32_t type = name[0] ? GetFileType(name) : 0;
                if (sheet->outlineOnly) {
                    GxAttributes a = *GetGxAttributes();
                    a.renderType = RenderOutline;
                    // Black: the palette's first entry is white, which would print nothing.
                    a.penColor = a.fillColor = ColorRefToCmyk(0x000000);
                    SetGxAttributes(&a);
                    DrawRect(&context, x1, y1, x2, y2);
                } else if (name[0]) {
                    char path[260];
                    // A path that cannot be joined counts as a failed drawing.
                    const int drawn =
                        JoinPath(folder, name, path) != 0
                            ? 1
                            : DrawFileInRect(nullptr, job->printerDc, kOutputPrinter | kOutputColor,
                                             x1, y1, x2, y2, nullptr, path, 0,
                                             sheet->keepProportions, nullptr, type);
                    // A file that cannot be found or drawn stops the job.
                    if (drawn != 0) {
                        SetPrintAborted(1);
                        done = true;
                        break;
                    }
                }
                if (sheet->numbering || sheet->textLines > 0) {
                    // Fetched for every label, because this also sets the caption colours again
                    // after the outline above has put its own into the shared attributes.
                    LoadedFont* font = LoadSheetFont(sheet);
                    if (!font) {
                        done = true;
                        break;
                    }
                    const int fh = RoundToShort(fontHeight);
                    if (sheet->numbering) {
                        char number[kLabelNumberSize];
                        // Not a preview, so each printed label counts towards the repeat and moves
                        // the number on when it is reached.
                        FormatLabelNumber(sheet, number, 0);
                        DrawString(&context, font, static_cast<float>(x1 + numberX),
                                   static_cast<float>(y1 + fh + numberY), number);
                    }
                    if (sheet->textLines >= 1) {
                        // The caption starts at the label's outer left edge, not at the inner
                        // margin. It lies one font height below the artwork area, or below the
                        // label's top edge when it goes above.
                        const float x = RoundToShort(leftPx + c * (labelWidth + hGap));
                        const float y =
                            sheet->textBelow ? y2 + fh : y1 - RoundToShort(innerTop) + fh;
                        DrawString(&context, font, x, y, "File:");
                        char upper[260];
                        // Only a copy is put in capitals; the name itself is still needed to read
                        // the description.
                        CopyString(upper, name, 259);
                        for (char* p = upper; *p; ++p)
                            *p = static_cast<char>(std::toupper(static_cast<unsigned char>(*p)));
                        DrawString(&context, font, x + captionTab, y, upper);
                        char desc1[64] = "", desc2[64] = "";
                        // The description takes exactly 2 text lines as the setting and a drawing
                        // file; a picture gets the file line alone.
                        if (sheet->textLines == 2 && type == kFileTypeQek &&
                            ReadDrawingDescription(folder, name, desc1, desc2) == 0) {
                            const float tab = x + RoundToShort(captionTab);
                            DrawString(&context, font, x, y + fh, "Desc:");
                            DrawString(&context, font, tab, y + fh, desc1);
                            DrawString(&context, font, tab, y + 2 * fh, desc2);
                        }
                    }
                    ReleaseFont(&font);
                }
                // Reached only by a finished label, so an unchanged index after the page means
                // that nothing was printed on it.
                ++index;
            }
        }
        // The page is closed on every way out of the loops, including a cancelled job or a failed
        // file.
        EndPrintPage(job);
        ++page;
        // A label sheet is one page; a catalogue goes on while files are left, and stops when a
        // page could take none (a sheet without rows or columns).
        if (!clipArtFolder || index >= last || index == pageStart) done = true;
    }
    EndPrintJob(job);
    // A job stopped inside the loop also returns 0; -1 is kept for one that could not start.
    return 0;
}
