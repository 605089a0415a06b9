/*
 * Lets the user pick a file or folder in a dialog. RunFileBrowser fills a request, opens the
 * dialog on it and copies folder and name back after OK. The request is the state the methods
 * share: handlers change it and then refresh the controls from it. The process's current folder is
 * a second shared state: a move changes it first, and FillLists reads it back into the request.
 * Type controls, file facts and preview follow from the request's name, so they are refreshed
 * after it. CanClose has the last word on OK.
 */
#include "editor/file_browser.h"

#include "base/csv_fields.h"
#include "base/disk_files.h"
#include "base/file_search.h"
#include "base/numbers.h"
#include "base/packed_date.h"
#include "base/paths.h"
#include "base/strings.h"
#include "base/text_files.h"
#include "base/ui_text_table.h"
#include "editor/bmp_export_dialog.h"
#include "editor/cursors.h"
#include "editor/dialog_support.h"
#include "editor/document_file_commands.h"
#include "editor/drawing_header.h"
#include "editor/edit_text_dialog.h"
#include "editor/file_copy_dialog.h"
#include "editor/file_format_hooks.h"
#include "editor/input_box.h"
#include "editor/matching_file_search.h"
#include "editor/pointer_events.h"
#include "editor/selection_seam.h"
#include "engine/app_settings.h"
#include "engine/drawing_context.h"
#include "engine/drawing_document.h"
#include "engine/error_messages.h"
#include "engine/font_cache.h"
#include "engine/font_metrics.h"
#include "engine/graphics_kernel.h"
#include "engine/illustrator_import.h"
#include "engine/loaded_font.h"
#include "engine/metafile_output.h"
#include "engine/palette.h"
#include "engine/postscript_export.h"
#include "engine/render_entries.h"
#include "engine/text_drawing.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/edit_box.h"
#include "toolkit/group_box.h"
#include "toolkit/list_box.h"
#include "toolkit/text_button.h"
#include "toolkit/ui_drawing.h"
#include "toolkit/window_registry.h"

#include <algorithm>
#include <cstdio>
#include <cstring>
#include <memory>
#include <new>

namespace {

// folder\\name into out; the inputs stay as they are.
bool Joined(const char* folder, const char* name, char* out) {
    // The 0 of JoinPathCopy becomes true here, so callers can chain the call with && and stop
    // before out is used.
    return JoinPathCopy(folder, name, out) == 0;
}

// The client area without frame and caption, which OnCreated adds. The constructor's positions are
// laid out for it: the right column ends at 340 + 220 = 560, which leaves the same 16 as at the
// left edge.
constexpr int kClientWidth = 576;
constexpr int kClientHeight = 386;

// Section 80 entries of the single-kind bits, fonts first.
constexpr struct {
    // May hold several flags; one of them in the request's flags is enough for a match.
    std::uint32_t bits;
    // Index of the extension among the type texts; the description stands 20 entries further on.
    int entry;
} kSingleKinds[] = {
    {kBrowseFontKinds, 6}, {kBrowseQcs, 7},  {kBrowseQts, 8},  {kBrowseQls, 9},  {kBrowseCsv, 10},
    {kBrowseTxt, 11},      {kBrowseQms, 12}, {kBrowseQmz, 13}, {kBrowseQdp, 14},
};

// Types for which the two description fields are shown and whose descriptions CanClose passes on.
constexpr std::uint32_t kDescribedTypes =
    kFileTypeQek | kFileTypeQcs | kFileTypeQts | kFileTypeQls | kFileTypeQms | kFileTypeQdp;
// Types for which UpdateTypeControls shows the button that opens the file in the text editor.
constexpr std::uint32_t kEditableTypes = kFileTypeQek | kFileTypeAi | kFileTypeQcs | kFileTypeQts |
                                         kFileTypeQls | kFileTypeCsv | kFileTypeTxt | kFileTypeQms |
                                         kFileTypeQdp;
// Types that RunFileBrowser may add to its result when the flags name no kind; a file of another
// type adds nothing.
constexpr std::uint32_t kResultTypes =
    kFileTypeQez | kFileTypeQek | kFileTypeWmf | kFileTypeAi | kFileTypeEps | kFileTypeBmp;

// The drive letter of a folder (upper case), or 0 without one.
char DriveLetter(const char* folder) {
    // The first character is tested before the second, so an empty string is not read past its
    // terminator.
    if (!folder || !folder[0] || folder[1] != ':') return 0;
    char c = folder[0];
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    return c >= 'A' && c <= 'Z' ? c : 0;
}

bool OnFloppyDrive(const char* folder) {
    // A folder without a drive letter gives 0 here and so does not count as a floppy.
    const char letter = DriveLetter(folder);
    return letter == 'A' || letter == 'B';
}

void RemoveTrailingBackslash(char* folder) {
    // The backslash goes even from a drive root: "C:\" has length 3 and becomes "C:", so the
    // patterns built later as folder, backslash and mask hold a single backslash. Texts of one or
    // two characters stay as they are.
    const std::size_t length = std::strlen(folder);
    if (length > 2 && folder[length - 1] == '\\') folder[length - 1] = '\0';
}

// "<size> <unit>" and the rest, by the size rule of the browser's lines.
void FormatSizeLine(char* out, std::size_t size, std::int64_t bytes, const char* bytesFormat,
                    const char* kbFormat, const char* mbFormat, const char* tail1,
                    const char* tail2) {
    // The limits are inclusive: 10239 is shown in bytes, 10240 as 10.000 KB, 1048575 as 1023.999
    // KB and 1048576 as 1.000 MB. The byte format must take a long and the other two a double,
    // each followed by two strings; a caller without tails passes empty ones.
    if (bytes <= 10239)
        std::snprintf(out, size, bytesFormat, static_cast<long>(bytes), tail1, tail2);
    else if (bytes <= 0xFFFFF)
        std::snprintf(out, size, kbFormat, static_cast<double>(bytes) / 1024.0, tail1, tail2);
    else
        std::snprintf(out, size, mbFormat, static_cast<double>(bytes) / 1048576.0, tail1, tail2);
}

void SetLine(XLibTButton* line, const char* text) {
    if (line) line->SetText(text);
}

// The text with its first "%s" replaced by the name; every other character, '%' included, is
// taken as it is, since the text comes from a file the user may edit.
void FormatWithName(char* out, std::size_t size, const char* text, const char* name) {
    std::size_t n = 0;
    bool replaced = false;
    auto put = [&](char c) {
        // One place stays free for the terminator: with a size of 400 at most 399 characters are
        // stored and the rest is dropped. The size must be at least 1, because the terminator is
        // written without a test.
        if (n + 1 < size) out[n++] = c;
    };
    for (const char* p = text; *p; ++p) {
        // Only the first mark counts; a second one is copied as two ordinary characters. "Replace
        // %s at 100%?" with the name "a.qek" gives "Replace a.qek at 100%?". At the last character
        // p[1] is the terminator, so the look ahead stays inside the text.
        if (!replaced && p[0] == '%' && p[1] == 's') {
            for (const char* q = name; *q; ++q) put(*q);
            replaced = true;
            // Steps over the percent sign; the loop's own step then passes the letter.
            ++p;
        } else {
            put(*p);
        }
    }
    out[n] = '\0';
}

// A file shown as text: its lines in a small font from the top left, until the pane is full;
// the first line that is not plain text ends the listing with the notice of a binary file.
void DrawTextPreview(HDC dc, const char* path, int width, int height, const char* binaryNotice) {
    // Binary mode leaves the carriage returns in the lines, which is why they are cut off by hand
    // below.
    std::FILE* file = std::fopen(path, "rb");
    if (!file) return;
    // A negative height asks for the character height without internal leading. Seven points at 96
    // dots per inch are 7 * 96 / 72, rounded to 9.
    HFONT font = CreateFontA(-MulDiv(7, GetDeviceCaps(dc, LOGPIXELSY), 72), 0, 0, 0, FW_NORMAL, 0,
                             0, 0, ANSI_CHARSET, 0, 0, 0, 0, "Arial");
    HGDIOBJ previousFont = font ? SelectObject(dc, font) : nullptr;
    SetBkMode(dc, TRANSPARENT);
    SetTextColor(dc, RGB(0, 0, 0));
    char line[256];
    // A line longer than 252 characters is read in pieces, each drawn as a row of its own. Rows
    // are 12 pixels apart; with a height of 142 they start at 2, 14 and so on up to 134, which
    // makes 12 rows.
    for (int y = 2; y < height - 3 && std::fgets(line, 253, file); y += 12) {
        std::size_t length = std::strlen(line);
        // The line feed must go first: in a CR LF pair the carriage return becomes the last
        // character only after that.
        if (length > 0 && line[length - 1] == '\n') line[--length] = '\0';
        if (length > 0 && line[length - 1] == '\r') line[--length] = '\0';
        if (!IsTextLine(line)) {
            // Rows drawn before the unreadable line are wiped, so the notice stands alone in the
            // pane.
            FillUiRect(nullptr, dc, 2, 2, width - 4, height - 4, 5);
            char notice[14];
            // 13 leaves one byte of the 14 for the terminator; a longer notice is shortened.
            CopyString(notice, binaryNotice, 13);
            TextOutA(dc, 2, 2, notice, static_cast<int>(std::strlen(notice)));
            break;
        }
        TextOutA(dc, 2, y, line, static_cast<int>(length));
    }
    // A font must not be deleted while it is selected into a device context, so the earlier one
    // goes back in first.
    if (previousFont) SelectObject(dc, previousFont);
    if (font) DeleteObject(font);
    std::fclose(file);
}

// "ABC" over "xyz" in the font file at 48 points, centred in the pane.
void DrawFontPreview(HWND pane, HDC dc, char* folder, const char* name, int width, int height) {
    // Each font obtained here has to be given back with ReleaseFont at the end, also when the
    // drawing context could not be set up.
    LoadedFont* font = GetFont(folder, name, 1);
    if (!font) return;
    // The size is changed in the loaded font itself, so the whole spec is saved and put back
    // before the release; otherwise the font would keep the preview's 48 points.
    const FontSpec saved = font->spec;
    font->spec.size = 48.0f;
    DrawingContext context{};
    if (InitDrawingContext(pane, dc, &context, kOutputPlainWindow) == 0) {
        const RECT clip{2, 2, width - 3, height - 3};
        SetClipMode(&clip, 1);
        const float fontHeight = GetFontHeight(&context, font);
        // Centres the text but never starts left of 2. In a pane 220 wide the middle is 109: a
        // text 80 wide starts at 69, while one 240 wide would start at -11 and is moved to 2.
        const float x = std::max(2.0f, static_cast<float>((width - 1) / 2) -
                                           GetStringWidth(&context, font, "ABC") / 2);
        // An eighth of the font height before the middle; the second line follows 0.7 of the
        // height further on. With a height of 142 and a font height of 40 the two lines are drawn
        // at 70 - 5 = 65 and at 65 + 28 = 93.
        const float y = static_cast<float>((height - 1) / 2) - fontHeight / 8;
        DrawString(&context, font, x, y, "ABC");
        DrawString(&context, font, x, y + static_cast<float>(RoundToLong(0.7f * fontHeight)),
                   "xyz");
    }
    font->spec = saved;
    ReleaseFont(&font);
}

// The drawing's width and height in thousandths of an inch, from the box of its metafile.
void GetDrawingExtent(std::int32_t* width, std::int32_t* height) {
    // Only the box is wanted, but the call also hands over a metafile, which must be deleted here.
    // The edges start at zero, so a call that sets none of them yields an extent of 0 by 0.
    HANDLE metafile = nullptr;
    std::int32_t left = 0, top = 0, right = 0, bottom = 0;
    std::int16_t unitsPerInch = 0;
    RenderMetafile(GetDrawingDocument(), &metafile, &left, &top, &right, &bottom, &unitsPerInch, 0);
    if (metafile) DeleteMetaFile(static_cast<HMETAFILE>(metafile));
    *width = right - left;
    *height = bottom - top;
}

// Asks a new name (trimmed; refused when empty or holding '*' or '\\'); false when none.
bool AskNewName(HWND owner, const char* caption, const char* prompt, char* name) {
    // The name starts empty, so an earlier text is not offered again. The caller's buffer must
    // hold 260 characters.
    name[0] = '\0';
    if (RunInputBox(owner, caption, prompt, name, 259, nullptr, nullptr, 0) != 0) return false;
    // Blanks are trimmed before the test, so that an entry made of blanks alone counts as empty
    // and is refused.
    TrimLeadingBlanks(name);
    TrimTrailingBlanks(name);
    return name[0] && !std::strchr(name, '*') && !std::strchr(name, '\\');
}

// The save question of the document commands, TSLYA.TXT entry 70.
struct SaveQuestion {
    // 71 entries make 70 the last valid index. The texts are read from disk on construction, so an
    // object is built only at the point where the question has to be asked.
    UiTextTable<71, 8000> table;
    SaveQuestion() { table.Load(GetSettings()->programFolder, "TSLYA.TXT", 0, true); }
};

} // namespace

void NormalizeBrowserFolder(char* folder) {
    // Lower-cases everything first, so a single range test is enough for the drive letter, which
    // is then raised again: "c:\WORK" becomes "C:\work". A folder without a drive letter stays in
    // lower case.
    CharLowerBuffA(folder, static_cast<DWORD>(std::strlen(folder)));
    if (folder[0] && folder[1] == ':' && folder[0] >= 'a' && folder[0] <= 'z') folder[0] -= 32;
}

bool IsExistingFile(const char* path) {
    // FindFirstFileA would take a wildcard as a pattern and report its first match as if the file
    // itself existed, so such names are refused beforehand.
    for (const char* p = path; *p; ++p)
        if (*p == '*' || *p == '?') return false;
    WIN32_FIND_DATAA found{};
    HANDLE search = FindFirstFileA(path, &found);
    if (search == INVALID_HANDLE_VALUE) return false;
    FindClose(search);
    // A folder of that name does not count as a file.
    return (found.dwFileAttributes & FILE_ATTRIBUTE_DIRECTORY) == 0;
}

int BuildBrowserTypeList(std::uint32_t flags, int* entries) {
    // The caller's array needs room for kBrowserMaxTypes entries. The order matters, because the
    // first entry becomes the type selected at the start. For example, open with the bitmap flag
    // gives 1, 5; open with the QCS flag gives 7, 0; export gives 15, 2, 3, 4, 5.
    int count = 0;
    auto add = [&](int entry) {
        if (count < kBrowserMaxTypes) entries[count++] = entry;
    };
    // A single kind overrides the general lists below; if the flags hold several kinds, the first
    // one in the table wins.
    for (const auto& kind : kSingleKinds)
        if (flags & kind.bits) {
            add(kind.entry);
            if (flags & kBrowseOpen) add(0);
            return count;
        }
    // When several of these flags are set, open goes before save, save before import and import
    // before export.
    if (flags & kBrowseOpen) {
        add(1);
        if (flags & kBrowseWithWmf) add(2);
        if (flags & kBrowseWithBmp) add(5);
    } else if (flags & kBrowseSave) {
        add(1);
    } else if (flags & kBrowseImport) {
        for (int entry : {1, 2, 3, 5, 0}) add(entry);
    } else if (flags & kBrowseExport) {
        for (int entry : {15, 2, 3, 4, 5}) add(entry);
    }
    return count;
}

FileBrowserDialog::FileBrowserDialog(WindowBase* owner, FileBrowserRequest* browserRequest,
                                     FileBrowserData* callerData)
    : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), request(browserRequest), data(callerData) {
    // The request and the caller's data are borrowed and must outlive the dialog. The type list is
    // built here, before there are windows; the controls are filled later in OnCreated, which
    // needs their handles.
    const AppSettings* s = GetSettings();
    // Each pointer starts at a buffer whose first byte is set to zero below, so a text that the
    // load leaves unset reads as empty and not as a stray address.
    for (char*& text : texts_) text = textBuffer_;
    for (char*& text : typeTexts_) text = typeBuffer_;
    textBuffer_[0] = typeBuffer_[0] = '\0';
    LoadUiTexts(s->programFolder, "TSLYB.TXT", textBuffer_, sizeof textBuffer_, texts_,
                kBrowserTextCount, 0, 0);
    LoadUiTexts(s->programFolder, "TSLYB.TXT", typeBuffer_, sizeof typeBuffer_, typeTexts_,
                kBrowserTypeTextCount, 80, 0);
    int entries[kBrowserMaxTypes];
    request->typeCount = static_cast<std::int16_t>(BuildBrowserTypeList(request->flags, entries));
    // Entry 7, for instance, takes its extension from type text 7 and its description from 27. The
    // request receives pointers to the dialog's texts, not copies, so they must not be used once
    // the dialog is gone.
    for (int i = 0; i < request->typeCount; ++i) {
        request->extensions[i] = typeTexts_[entries[i]];
        request->descriptions[i] = typeTexts_[entries[i] + 20];
    }
    request->currentType = 0;

    // Groups and captions get the id 0, since nothing looks them up. Buttons that are not kept in
    // a member are reached later through their id.
    new XLibGroup(this, Text(2), 0, 16, 16, 308, 112, kGroupEtched, 0, 0, 0);
    nameEdit = new EditBox(this, request->name, kBrowserName, 21, 32, 298, 20, 260, false, 0);
    factsLine = new XLibTButton(this, "", kBrowserFacts, 20, 56, 300, 20, kTButtonLeft, 0, 0, 0);
    desc1Edit = new EditBox(this, "", kBrowserDesc1, 21, 79, 298, 20, 64, false, 0);
    desc2Edit = new EditBox(this, "", kBrowserDesc2, 21, 103, 298, 20, 64, false, 0);
    new XLibGroup(this, Text(3), 0, 16, 136, 308, 60, kGroupEtched, 0, 0, 0);
    folderLine =
        new XLibTButton(this, "", kBrowserFolderLine, 20, 152, 300, 20, kTButtonLeft, 0, 0, 0);
    totalsLine = new XLibTButton(this, "", kBrowserTotals, 20, 172, 300, 20, kTButtonLeft, 0, 0, 0);
    new XLibTButton(this, Text(5), 0, 16, 204, 148, 20, kTButtonLeft, 0, 0, 0);
    driveCombo = new ComboBox(this, "", kBrowserDrives, 16, 228, 106, 120, CBS_DROPDOWNLIST, 0, 0);
    upButton = new XLibTButton(this, Text(6), kBrowserUp, 128, 228, 36, 24,
                               kTButtonPush | kTButtonFrame | kTButtonCentred, 0, 0, 0);
    folderList =
        new ListBox(this, "", kBrowserFolders, 17, 261, 146, 108, LBS_NOTIFY | LBS_SORT, 0);
    new XLibTButton(this, Text(4), 0, 176, 204, 148, 20, kTButtonLeft, 0, 0, 0);
    fileList = new ListBox(this, "", kBrowserFiles, 177, 229, 146, 140, LBS_NOTIFY | LBS_SORT, 0);
    typeCombo = new ComboBox(this, "", kBrowserTypes, 340, 16, 220, 120, CBS_DROPDOWNLIST, 0, 0);
    asPictureCheck = new XLibCheck(this, Text(7), kBrowserAsPicture, 340, 48, 220, 20,
                                   kCheckBox | kCheckBoxLeft, 0, 0);
    previewCheck = new XLibCheck(this, Text(8), kBrowserPreviewCheck, 340, 72, 220, 20,
                                 kCheckBox | kCheckBoxLeft, 0, 0);
    previewPane = new XLibTButton(this, "", kBrowserPreview, 340, 100, 220, 142,
                                  kTButtonOwnerDraw | kTButtonSunken, 0, 0, 0);
    const std::int16_t push = kTButtonPush | kTButtonFrame | kTButtonCentred;
    findEdit = new EditBox(this, "", kBrowserFindText, 341, 251, 148, 22, 64, false, 0);
    findButton = new XLibTButton(this, Text(9), kBrowserFind, 496, 250, 64, 24, push, 0, 0, 0);
    new XLibTButton(this, Text(11), kBrowserCopy, 340, 282, 64, 24, push, 0, 0, 0);
    new XLibTButton(this, Text(14), kBrowserRename, 412, 282, 64, 24, push, 0, 0, 0);
    new XLibTButton(this, Text(12), kBrowserDelete, 340, 314, 64, 24, push, 0, 0, 0);
    new XLibTButton(this, Text(15), kBrowserNewFolder, 412, 314, 64, 24, push, 0, 0, 0);
    new XLibTButton(this, Text(13), kBrowserEditText, 340, 346, 64, 24, push, 0, 0, 0);
    new XLibTButton(this, Text(16), kBrowserRemoveFolder, 412, 346, 64, 24, push, 0, 0, 0);
    AddReservedButton(this, IdHints, 536, 282);
    // Kept in a member because the button is enabled and disabled along with the name.
    okButton = AddReservedButton(this, IdOk, 496, 314);
    AddReservedButton(this, IdCancel, 496, 346);
}

const char* FileBrowserDialog::Text(int n) const {
    // Gives an empty string for a number out of range or a text that is not there, so callers can
    // use the result without a null test.
    return n >= 0 && n < kBrowserTextCount && texts_[n] ? texts_[n] : "";
}

bool FileBrowserDialog::IsOpenKind() const {
    // These kinds read an existing file: the name follows the selection in the file list, and
    // CanClose insists that the file exists.
    return (request->flags & (kBrowseOpen | kBrowseImport)) != 0;
}

bool FileBrowserDialog::IsWriteKind() const {
    // These kinds produce a file: the name takes the extension of the chosen type, and an existing
    // file is replaced only after a question.
    return (request->flags & (kBrowseSave | kBrowseExport)) != 0;
}

std::uint32_t FileBrowserDialog::NameType() const {
    // Judges the name in the request, not the text in the field; after typing, ReadName has to run
    // first.
    return GetFileType(request->name);
}

void FileBrowserDialog::OnCreated() {
    const int frame = GetSystemMetrics(SM_CXDLGFRAME);
    // The window size includes frame and caption: with a frame of 3 and a caption of 19, the 576
    // by 386 client area needs a window of 582 by 411.
    SetWindowPos(hwnd, nullptr, 0, 0, kClientWidth + 2 * frame,
                 kClientHeight + 2 * frame + GetSystemMetrics(SM_CYCAPTION),
                 SWP_NOMOVE | SWP_NOZORDER);
    SetWindowTextA(hwnd, request->title);
    AddControlFrame(nameEdit);
    AddControlFrame(desc1Edit);
    AddControlFrame(desc2Edit);
    AddControlFrame(findEdit);
    static constexpr struct {
        int id;
        int hint;
    } kButtonHints[] = {{kBrowserFacts, 23},     {kBrowserFolderLine, 24},  {kBrowserTotals, 25},
                        {kBrowserUp, 26},        {kBrowserFind, 34},        {kBrowserCopy, 35},
                        {kBrowserDelete, 36},    {kBrowserEditText, 37},    {kBrowserRename, 38},
                        {kBrowserNewFolder, 39}, {kBrowserRemoveFolder, 40}};
    // The cast gives null for an id whose window is not a toolkit button, and that entry is
    // skipped.
    for (const auto& h : kButtonHints)
        if (auto* button = dynamic_cast<XLibTButton*>(FindWindowObject(GetDlgItem(hwnd, h.id))))
            button->SetHint(Text(h.hint));
    asPictureCheck->SetHint(Text(30));
    previewCheck->SetHint(Text(31));
    previewPane->SetHint(Text(32));
    previewCheck->SetChecked((GetSettings()->options & OptionBrowserPreview) != 0);
    // While this is set, HandleMessage leaves WM_COMMAND to the base class, so notices from
    // controls that are being filled do not start the browser's own handlers.
    filling_ = true;
    for (int i = 0; i < request->typeCount; ++i)
        SendMessageA(typeCombo->hwnd, CB_ADDSTRING, 0,
                     reinterpret_cast<LPARAM>(request->descriptions[i]));
    SendMessageA(typeCombo->hwnd, CB_SETCURSEL, 0, 0);
    filling_ = false;
    // The name needs its extension before UpdateTypeControls below reads the type from it.
    if (IsWriteKind()) ApplyTypeExtension();
    FillLists();
    if (IsOpenKind()) {
        // A name given by the caller stays in place even if the list lacks it; the first file is
        // then merely highlighted. Without a given name, the first file's name is taken over.
        if (request->name[0]) {
            SelectName(request->name);
            if (fileList->GetCurSel() < 0 && SendMessageA(fileList->hwnd, LB_GETCOUNT, 0, 0) > 0)
                fileList->SetCurSel(0);
        } else if (SendMessageA(fileList->hwnd, LB_GETCOUNT, 0, 0) > 0) {
            fileList->SetCurSel(0);
            TakeSelectedName();
            nameEdit->SetText(request->name);
        }
    }
    if (request->flags & kBrowseSave) {
        const std::uint32_t described =
            kBrowseQcs | kBrowseQts | kBrowseQls | kBrowseQms | kBrowseQdp;
        // The description comes either from the file already on disk or from the caller's data.
        // The latter is used for described types only: by their flag, or by the extension QEK for
        // a save without a kind flag.
        if (request->flags & kBrowseOwnDescription) {
            ReadFileDescription(request->folder, request->name, desc1, desc2);
        } else if (data &&
                   (request->typeCount > 0 && (std::strcmp(request->extensions[0], "QEK") == 0 ||
                                               (request->flags & described)))) {
            CopyString(desc1, data->desc1, 63);
            CopyString(desc2, data->desc2, 63);
        }
        desc1Edit->SetText(desc1);
        desc2Edit->SetText(desc2);
    }
    UpdateTypeControls();
    ShowFileInformation(7);
    // Choosing a folder needs no name, so OK stays enabled there; otherwise it needs one.
    if (!(request->flags & kBrowseFolderOnly))
        EnableWindow(okButton->hwnd, request->name[0] ? TRUE : FALSE);
    SetFocus(nameEdit->hwnd);
}

void FileBrowserDialog::SelectName(const char* name) {
    // The start index -1 makes the search cover the whole list from the top. Without an exact
    // match the selection is cleared.
    const LRESULT index = SendMessageA(fileList->hwnd, LB_FINDSTRINGEXACT, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(name));
    fileList->SetCurSel(index == LB_ERR ? -1 : static_cast<int>(index));
}

bool FileBrowserDialog::TakeSelectedName() {
    const int index = fileList->GetCurSel();
    // On false the name in the request is unchanged, and callers that ignore the result go on with
    // the old name.
    if (index < 0) return false;
    char text[260] = {};
    // The length excludes the terminator: 259 characters still fit into the buffer, 260 do not.
    if (SendMessageA(fileList->hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >= 260)
        return false;
    SendMessageA(fileList->hwnd, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(text));
    CopyString(request->name, text, 259);
    return true;
}

void FileBrowserDialog::ReadName() {
    // Typing changes the field only, so the request still holds the last name until this runs.
    // OnTypeChosen and CanClose call it before they use the name.
    char text[260] = {};
    GetWindowTextA(nameEdit->hwnd, text, sizeof text);
    CopyString(request->name, text, 259);
}

void FileBrowserDialog::ApplyTypeExtension() {
    TrimLeadingBlanks(request->name);
    TrimTrailingBlanks(request->name);
    // Cuts at the first dot, not the last: "plan.v2.qek" with the type QTS becomes "plan.QTS". A
    // name that starts with a dot becomes empty and gets no extension.
    if (char* dot = std::strchr(request->name, '.')) *dot = '\0';
    if (request->name[0] && request->currentType < request->typeCount) {
        char text[300];
        std::snprintf(text, sizeof text, "%s.%s", request->name,
                      request->extensions[request->currentType]);
        CopyString(request->name, text, 259);
    }
    nameEdit->SetText(request->name);
}

void FileBrowserDialog::UpdateTypeControls() {
    // Without a name there is no type to judge, so the controls keep their state.
    if (!request->name[0]) return;
    const std::uint32_t type = NameType();
    const bool importing = (request->flags & kBrowseImport) != 0;
    // The check follows the type: a bitmap import sets it, although the box is hidden; for a
    // drawing or metafile import the user's choice stays; in other cases it is cleared. CanClose
    // reads it, so a stale mark would otherwise reach the caller.
    if (importing && type == kFileTypeBmp)
        asPictureCheck->SetChecked(true);
    else if (!(importing && (type == kFileTypeQek || type == kFileTypeWmf)))
        asPictureCheck->SetChecked(false);
    const int describedShow = (type & kDescribedTypes) ? SW_SHOW : SW_HIDE;
    ShowWindow(desc1Edit->hwnd, describedShow);
    ShowWindow(desc2Edit->hwnd, describedShow);
    ShowWindow(GetDlgItem(hwnd, kBrowserEditText), (type & kEditableTypes) ? SW_SHOW : SW_HIDE);
    ShowWindow(asPictureCheck->hwnd,
               importing && (type == kFileTypeQek || type == kFileTypeWmf) ? SW_SHOW : SW_HIDE);
}

void FileBrowserDialog::FillLists() {
    filling_ = true;
    // The folder comes from the process, so callers must change the current folder first; a folder
    // written to the request alone would be overwritten here. The backslash is removed before the
    // patterns below are built from it.
    GetCurrentFolder(request->folder);
    RemoveTrailingBackslash(request->folder);
    NormalizeBrowserFolder(request->folder);
    SetLine(folderLine, request->folder);

    // DlgDirListComboBoxA may write to its path argument, so it needs an array and not a literal.
    // DDL_EXCLUSIVE limits the list to drives.
    char pattern[270] = "*.*";
    SendMessageA(driveCombo->hwnd, CB_RESETCONTENT, 0, 0);
    DlgDirListComboBoxA(hwnd, pattern, kBrowserDrives, 0, DDL_DRIVES | DDL_EXCLUSIVE);
    char driveEntry[8] = "[- -]";
    // Drive entries look like "[-c-]", so for "C" the letter goes in as 67 + 32 = 99, "c". If the
    // entry is not found, the first drive is selected.
    driveEntry[2] = static_cast<char>(DriveLetter(request->folder) + 32);
    const LRESULT drive = SendMessageA(driveCombo->hwnd, CB_FINDSTRING, static_cast<WPARAM>(-1),
                                       reinterpret_cast<LPARAM>(driveEntry));
    SendMessageA(driveCombo->hwnd, CB_SETCURSEL, drive == CB_ERR ? 0 : static_cast<WPARAM>(drive),
                 0);

    // The selection is kept by position, not by name, since the contents may change. A handler
    // that wants a certain entry has to select it after this call.
    const int previousFolder = folderList->GetCurSel();
    SendMessageA(folderList->hwnd, LB_RESETCONTENT, 0, 0);
    // A drive root such as "C:" has no parent and gets no entry for it; "C:\a", with four
    // characters, does.
    if (std::strlen(request->folder) > 3)
        SendMessageA(folderList->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(".."));
    std::snprintf(pattern, sizeof pattern, "%s\\*.*", request->folder);
    FoundFileInfo info;
    // The 1 starts a search and the 0 goes on with it, so each search runs to its end before the
    // next begins. Names with a leading dot are left out, which also drops the two special
    // entries; the parent was added above.
    for (std::int16_t first = 1; FindFileEntry(pattern, &info, first) == 0; first = 0)
        if (info.isFolder && info.name[0] != '.')
            SendMessageA(folderList->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(info.name));
    if (previousFolder >= 0) folderList->SetCurSel(previousFolder);

    const int previousFile = fileList->GetCurSel();
    SendMessageA(fileList->hwnd, LB_RESETCONTENT, 0, 0);
    // Without a type there is no pattern, and the list stays empty.
    if (request->currentType < request->typeCount) {
        std::snprintf(pattern, sizeof pattern, "%s\\*.%s", request->folder,
                      request->extensions[request->currentType]);
        for (std::int16_t first = 1; FindFileEntry(pattern, &info, first) == 0; first = 0)
            if (!info.isFolder)
                SendMessageA(fileList->hwnd, LB_ADDSTRING, 0, reinterpret_cast<LPARAM>(info.name));
    }
    if (previousFile >= 0) fileList->SetCurSel(previousFile);
    filling_ = false;
}

void FileBrowserDialog::ShowFileInformation(int parts) {
    // parts is a sum of bits: 1 for the chosen file, 2 for the totals line, 4 for the free space.
    // On drives A and B nothing is read, and the lines keep their texts.
    if (OnFloppyDrive(request->folder)) return;
    char text[400];
    // Done first, because the totals line below prints this value; without bit 4 it uses the one
    // from the last call.
    if (parts & 4) freeBytes = GetDriveFreeSpace(0);
    if (parts & 2) {
        std::int64_t total = 0;
        int count = 0;
        if (request->currentType < request->typeCount) {
            char pattern[270];
            std::snprintf(pattern, sizeof pattern, "%s\\*.%s", request->folder,
                          request->extensions[request->currentType]);
            FoundFileInfo info;
            for (std::int16_t first = 1; FindFileEntry(pattern, &info, first) == 0; first = 0)
                if (!info.isFolder) {
                    total += info.size;
                    ++count;
                }
        }
        char freeText[80];
        const auto freeCount = static_cast<std::int64_t>(freeBytes);
        FormatSizeLine(freeText, sizeof freeText, freeCount, "%ld  bytes free.%s%s",
                       "%.3f  KB free.%s%s", "%.3f  MB free.%s%s", "", "");
        // Uses the same limits as FormatSizeLine but is written out, since the file count stands
        // between the size and the free space.
        if (total <= 10239)
            std::snprintf(text, sizeof text, "%ld  bytes  in  %d  files.    %s",
                          static_cast<long>(total), count, freeText);
        else if (total <= 0xFFFFF)
            std::snprintf(text, sizeof text, "%.3f  KB  in  %d  files.    %s",
                          static_cast<double>(total) / 1024.0, count, freeText);
        else
            std::snprintf(text, sizeof text, "%.3f  MB  in %d  files.    %s",
                          static_cast<double>(total) / 1048576.0, count, freeText);
        SetLine(totalsLine, text);
    }
    if (parts & 1) {
        nameEdit->SetText(request->name);
        text[0] = '\0';
        // Reset first, so that a name without a file leaves 0 for the preview's hint and not the
        // size of the file before.
        fileSize = 0;
        // A name with an asterisk is a pattern; the search would report some other file's facts
        // for it.
        if (request->name[0] && !std::strchr(request->name, '*')) {
            char path[260];
            FoundFileInfo info;
            if (Joined(request->folder, request->name, path) &&
                FindFileEntry(path, &info, 1) == 0 && !info.isFolder) {
                char date[64];
                FormatDate(MakeDate(static_cast<std::int16_t>(info.year),
                                    static_cast<std::int16_t>(info.month),
                                    static_cast<std::int16_t>(info.day)),
                           1, 1, 1, 3, 1, "  ", "  ", ",  '", date, sizeof date);
                char time[32];
                if (info.hour < 12)
                    std::snprintf(time, sizeof time, "%d:%02d  am", info.hour, info.minute);
                else
                    std::snprintf(time, sizeof time, "%d:%02d  pm", info.hour - 12, info.minute);
                FormatSizeLine(text, sizeof text, info.size, "%ld  bytes    %s    %s",
                               "%.3f  KB    %s    %s", "%.3f  MB    %s    %s", date, time);
                fileSize = info.size;
            }
        }
        SetLine(factsLine, text);
        // When saving, the fields hold what the user typed, so the description on disk is not read
        // over it.
        if (IsOpenKind()) {
            ReadFileDescription(request->folder, request->name, desc1, desc2);
            desc1Edit->SetText(desc1);
            desc2Edit->SetText(desc2);
        }
    }
}

void FileBrowserDialog::RepaintPreview() {
    // No background erase is needed, because PaintPreview fills the pane itself. UpdateWindow
    // makes the painting happen at once instead of with the next idle paint message.
    InvalidateRect(previewPane->hwnd, nullptr, FALSE);
    UpdateWindow(previewPane->hwnd);
}

void FileBrowserDialog::PaintPreview() {
    RECT client{};
    GetClientRect(previewPane->hwnd, &client);
    const int width = client.right;
    const int height = client.bottom;
    // The option is checked before any file is opened, so with the preview off no file is read or
    // played.
    if (!previewCheck->IsChecked()) {
        // No preview: the pane stays empty rather than showing an earlier file.
        FillUiRect(previewPane->hwnd, nullptr, 2, 2, width - 4, height - 4, 5);
        return;
    }
    const HCURSOR previous = SetCursorById(kCursorWaitId);
    HDC dc = GetDC(previewPane->hwnd);
    // Saves the device context's state, so that RestoreDC can undo the clipping and whatever the
    // drawing calls select. The clipping keeps the two-pixel border of the pane intact.
    const int saved = SaveDC(dc);
    IntersectClipRect(dc, 2, 2, width - 2, height - 2);
    FillUiRect(previewPane->hwnd, dc, 2, 2, width - 4, height - 4, 5);
    const std::uint32_t type = NameType();
    char path[260] = {};
    // A name typed for a file yet to be written does not exist, and the pane then stays blank.
    const bool named = request->folder[0] && request->name[0] &&
                       Joined(request->folder, request->name, path) && IsExistingFile(path);
    // Besides painting, this method collects the picture's figures: CanClose passes them to the
    // caller when opening, and the hint below shows them. They are cleared so that a file of
    // another type does not keep those of the last picture.
    previewX = previewY = previewWidth = previewHeight = previewColors = 0;
    if (named && (type == kFileTypeQek || type == kFileTypeWmf || type == kFileTypeBmp)) {
        AppSettings* s = GetSettings();
        // The option lives in the shared settings, so it is switched off just for this call. The
        // variable holds either the bit or 0, so the later OR restores exactly the former state.
        const std::uint32_t polygons = s->options & OptionControlPolygons;
        s->options &= ~OptionControlPolygons;
        PictureInfo info{};
        DrawFileInRect(previewPane->hwnd, dc, kOutputPlainWindow, 2, 2, width - 3, height - 3,
                       nullptr, path, 0, 1, &info, type);
        s->options |= polygons;
        previewX = info.x;
        previewY = info.y;
        previewWidth = info.width;
        previewHeight = info.height;
        previewColors = info.colors;
    } else if (named && (type & (kFileTypeQof | kFileTypeTtf | kFileTypePsf))) {
        DrawFontPreview(previewPane->hwnd, dc, request->folder, request->name, width, height);
    } else if (named && type == kFileTypeWav) {
        // A sound has nothing to draw; it is played if a player has been hooked in.
        if (FileFormatHooks* hooks = GetFileFormatHooks(); hooks->playWaveFile)
            hooks->playWaveFile(path);
    } else if (named) {
        // Types without a viewer of their own are shown as text, and DrawTextPreview finds out
        // whether they are.
        DrawTextPreview(dc, path, width, height, Text(58));
    }
    RestoreDC(dc, saved);
    ReleaseDC(previewPane->hwnd, dc);
    SetCursor(previous);
    char hint[700];
    if (named && (type == kFileTypeQek || type == kFileTypeWmf))
        std::snprintf(hint, sizeof hint,
                      "Name\t\t%s\nSize\t\t%ld\nX Origin\t%ld\nY Origin\t%ld\nWidth\t\t%ld\n"
                      "Height\t\t%ld",
                      request->name, static_cast<long>(fileSize), static_cast<long>(previewX),
                      static_cast<long>(previewY), static_cast<long>(previewWidth),
                      static_cast<long>(previewHeight));
    else if (named && type == kFileTypeBmp)
        std::snprintf(hint, sizeof hint,
                      "Name\t\t%s\nSize\t\t%ld\nWidth\t\t%ld\nHeight\t\t%ld\nColors\t\t%ld",
                      request->name, static_cast<long>(fileSize), static_cast<long>(previewWidth),
                      static_cast<long>(previewHeight), static_cast<long>(previewColors));
    else
        CopyString(hint, Text(32), 311);
    // Formatted in a larger buffer and then shortened. The member buffer is what goes to SetHint,
    // so the text still exists after this method returns.
    CopyString(previewHint, hint, 311);
    previewPane->SetHint(previewHint);
}

void FileBrowserDialog::OnFileSelected() {
    // Without a selection nothing changes. Otherwise the name goes into the request first, as all
    // the steps below work from it.
    if (!TakeSelectedName()) return;
    UpdateTypeControls();
    Joined(request->folder, request->name, request->fullPath);
    ShowFileInformation(1);
    EnableWindow(okButton->hwnd, TRUE);
    RepaintPreview();
}

void FileBrowserDialog::EndSearch() {
    // Position 0 tells Find to start afresh from the folder then shown, and the button goes back
    // from its continuing label to the first one.
    searchPosition = 0;
    findButton->SetText(Text(9));
}

void FileBrowserDialog::AfterNavigation() {
    // This must come first, because it brings the new folder into the request. When opening, the
    // name then follows the selected file; when saving, it stays as it was.
    FillLists();
    if (IsOpenKind()) TakeSelectedName();
    UpdateTypeControls();
    ShowFileInformation(7);
    RepaintPreview();
    EndSearch();
}

void FileBrowserDialog::ChangeDrive() {
    char entry[16] = {};
    const LRESULT index = SendMessageA(driveCombo->hwnd, CB_GETCURSEL, 0, 0);
    // The text and its terminator must fit into 16 bytes; a longer entry or no selection leaves
    // the drive as it is.
    if (index == CB_ERR ||
        SendMessageA(driveCombo->hwnd, CB_GETLBTEXTLEN, static_cast<WPARAM>(index), 0) >= 16)
        return;
    SendMessageA(driveCombo->hwnd, CB_GETLBTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(entry));
    if (std::strlen(entry) < 3) return;
    // The letter stands at index 2 of an entry: "[-d-]" gives "D:".
    char drive[3] = {
        static_cast<char>(entry[2] >= 'a' && entry[2] <= 'z' ? entry[2] - 32 : entry[2]), ':',
        '\0'};
    // A drive that cannot be entered leads back to the folder shown. The refresh runs in both
    // cases, so that the drive box shows the real drive again.
    if (!SetCurrentDirectoryA(drive)) SetCurrentDirectoryA(request->folder);
    AfterNavigation();
}

void FileBrowserDialog::GoUp() {
    char left[260] = {};
    const char* slash = std::strrchr(request->folder, '\\');
    // Remembers the last part of the folder being left, to select it in the parent: going up from
    // "C:\work\old", "old" is selected in the list of "C:\work".
    if (slash) CopyString(left, slash + 1, 259);
    // Relative to the process's current folder, not to the text in the request; at the top there
    // may be nowhere to go, and then nothing is refreshed.
    if (!SetCurrentDirectoryA("..")) return;
    FillLists();
    const LRESULT index = SendMessageA(folderList->hwnd, LB_FINDSTRINGEXACT,
                                       static_cast<WPARAM>(-1), reinterpret_cast<LPARAM>(left));
    folderList->SetCurSel(index == LB_ERR ? 0 : static_cast<int>(index));
    if (IsOpenKind()) TakeSelectedName();
    UpdateTypeControls();
    ShowFileInformation(7);
    RepaintPreview();
    EndSearch();
}

void FileBrowserDialog::OnFolderSelected() {
    const int index = folderList->GetCurSel();
    if (index < 0) return;
    char entry[260] = {};
    if (SendMessageA(folderList->hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >= 260) return;
    SendMessageA(folderList->hwnd, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(entry));
    // Leaving upwards goes through GoUp, which selects the folder just left instead of the top
    // entry.
    if (std::strcmp(entry, "..") == 0) {
        GoUp();
        return;
    }
    char path[260];
    if (!Joined(request->folder, entry, path) || !SetCurrentDirectoryA(path)) return;
    // Clears the selection so that FillLists does not carry the old position into the new folder's
    // list.
    folderList->SetCurSel(-1);
    FillLists();
    // Setting a selection by message sends no LBN_SELCHANGE, so this does not enter the folder and
    // run this method again.
    folderList->SetCurSel(0);
    if (IsOpenKind()) TakeSelectedName();
    UpdateTypeControls();
    ShowFileInformation(7);
    RepaintPreview();
    EndSearch();
}

void FileBrowserDialog::OnTypeChosen() {
    const LRESULT index = SendMessageA(typeCombo->hwnd, CB_GETCURSEL, 0, 0);
    if (index == CB_ERR || index >= request->typeCount) return;
    // The typed name must be fetched before the extension is applied, since ApplyTypeExtension
    // works on the request and writes the result over the field.
    ReadName();
    request->currentType = static_cast<std::int16_t>(index);
    if (IsWriteKind()) ApplyTypeExtension();
    UpdateTypeControls();
    // The file list is filtered by the chosen type, so it has to be read again.
    FillLists();
    ShowFileInformation(7);
    SetFocus(nameEdit->hwnd);
}

LRESULT FileBrowserDialog::HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    if (message == MsgOwnerDraw && static_cast<int>(wParam) == kBrowserPreview) {
        PaintPreview();
        return 1;
    }
    // For WM_SETCURSOR the high word of lParam is the mouse message and wParam the window under
    // the pointer. The edit fields, lists and combo boxes get their hints here; the buttons and
    // checks were given theirs in OnCreated.
    if (message == WM_SETCURSOR && HIWORD(lParam) == WM_MOUSEMOVE) {
        static constexpr struct {
            int id;
            int hint;
        } kSystemHints[] = {{kBrowserName, 20},     {kBrowserDesc1, 21},   {kBrowserDesc2, 22},
                            {kBrowserFiles, 27},    {kBrowserFolders, 28}, {kBrowserTypes, 29},
                            {kBrowserFindText, 33}, {kBrowserDrives, 42}};
        const HWND over = reinterpret_cast<HWND>(wParam);
        for (const auto& h : kSystemHints)
            if (over == GetDlgItem(hwnd, h.id)) {
                ShowHint(FindWindowObject(over), Text(h.hint));
                return 0;
            }
        // Over any other window the hint of the last control is taken away.
        ShowHint(nullptr, nullptr);
        return 0;
    }
    if (message != WM_COMMAND || filling_)
        return XLibDialog::HandleMessage(window, message, wParam, lParam);
    const int control = LOWORD(wParam);
    const int code = HIWORD(wParam);
    switch (control) {
    case kBrowserName:
        // OK follows the field as the user types; the request itself gets the name later, in
        // ReadName.
        if (code == EN_CHANGE && !(request->flags & kBrowseFolderOnly))
            EnableWindow(okButton->hwnd, GetWindowTextLengthA(nameEdit->hwnd) > 0 ? TRUE : FALSE);
        break;
    case kBrowserFiles:
        if (code == LBN_SELCHANGE) OnFileSelected();
        if (code == LBN_DBLCLK) {
            OnFileSelected();
            // Posted rather than sent, so the list box finishes its double click before the dialog
            // may close.
            PostMessageA(hwnd, WM_COMMAND, IdOk, 0);
        }
        break;
    case kBrowserDrives:
        if (code == CBN_SELCHANGE) ChangeDrive();
        break;
    case kBrowserUp:
        GoUp();
        break;
    case kBrowserFolders:
        if (code == LBN_SELCHANGE) OnFolderSelected();
        break;
    case kBrowserTypes:
        if (code == CBN_SELCHANGE) OnTypeChosen();
        break;
    case kBrowserPreviewCheck:
        // The check box is set from the setting after the change, so the two cannot drift apart.
        GetSettings()->options ^= OptionBrowserPreview;
        previewCheck->SetChecked((GetSettings()->options & OptionBrowserPreview) != 0);
        InvalidateRect(previewPane->hwnd, nullptr, TRUE);
        RepaintPreview();
        break;
    case kBrowserFindText:
        // A changed search text starts a new search; going on from the last hit would skip files
        // that the new text matches.
        if (code == EN_CHANGE) EndSearch();
        break;
    case kBrowserFind:
        Find();
        break;
    case kBrowserPreview:
        OnPreviewClick();
        break;
    case kBrowserCopy:
    case kBrowserRename:
    case kBrowserNewFolder:
    case kBrowserDelete:
    case kBrowserEditText:
    case kBrowserRemoveFolder: {
        // Shared preparation of the six buttons: each needs a folder, and all but the two folder
        // commands need a file name as well.
        RemoveTrailingBackslash(request->folder);
        const bool folderOnly = control == kBrowserNewFolder || control == kBrowserRemoveFolder;
        if (!request->folder[0] || (!folderOnly && !request->name[0])) break;
        if (control == kBrowserCopy) CopyChosenFile();
        if (control == kBrowserRename) Rename();
        if (control == kBrowserNewFolder) NewFolder();
        if (control == kBrowserDelete) DeleteChosenFile();
        if (control == kBrowserEditText) {
            // A file that cannot be read as text is left alone; on OK the lines go back to it.
            LineList lines = nullptr;
            if (LoadLineList(request->folder, request->name, &lines, 255, 1) == 0 &&
                RunEditTextDialog(hwnd, Text(49), request->folder, request->name, &lines, nullptr,
                                  0, EditTextFile) == 0)
                SaveLineList(request->folder, request->name, lines);
            // Runs whether the load, the dialog or the saving was the last step reached.
            FreeLineList(&lines);
            FillLists();
        }
        if (control == kBrowserRemoveFolder) RemoveFolder();
        // The commands may have changed files, sizes or the name, so facts, totals and free space
        // are all read again before the preview.
        ShowFileInformation(7);
        RepaintPreview();
        break;
    }
    default:
        break;
    }
    return 0;
}

int FileBrowserDialog::CanClose() {
    // The result 1 lets the dialog close and 0 keeps it open. Leaving without OK is not held up by
    // any check.
    if (status != StatusOk) return 1;
    ReadName();
    if (request->flags & kBrowseFolderOnly) return 1;
    if (!request->folder[0] || !request->name[0]) return 0;
    bool cleaned = false;
    // The cast matters: where char is signed, letters above 127 are negative and would count as
    // control characters.
    for (char* p = request->name; *p; ++p)
        if (static_cast<unsigned char>(*p) < 32 || std::strchr(":;,=/[]<>|", *p)) {
            *p = ' ';
            cleaned = true;
        }
    if (cleaned) {
        // Once a forbidden character was found, all blanks go, typed ones included: "a:b c" first
        // becomes "a b c" and then "abc". The dialog stays open with the new name, so the user
        // sees it before pressing OK again. A name without forbidden characters keeps its blanks.
        char* out = request->name;
        for (const char* p = request->name; *p; ++p)
            if (*p != ' ') *out++ = *p;
        *out = '\0';
        nameEdit->SetText(request->name);
        MessageBeep(0);
        return 0;
    }
    if (IsOpenKind()) {
        if (data) {
            data->x = previewX;
            data->y = previewY;
            data->width = previewWidth;
            data->height = previewHeight;
            data->colors = previewColors;
        }
        // The typed name may have another type than the last selected file, so the check is
        // brought in line before it is read.
        UpdateTypeControls();
        request->asPicture = asPictureCheck->IsChecked() ? 1 : 0;
        return Joined(request->folder, request->name, request->fullPath) &&
                       IsExistingFile(request->fullPath)
                   ? 1
                   : 0;
    }
    ApplyTypeExtension();
    // A name that was only blanks or an extension is empty by now.
    if (!request->name[0]) return 0;
    const std::uint32_t type = NameType();
    // A bitmap needs its size in pixels, so a second dialog asks for it; if that one is not
    // confirmed, the browser stays open.
    if (type == kFileTypeBmp && (request->flags & kBrowseExport)) {
        std::int32_t width = 0, height = 0;
        GetDrawingExtent(&width, &height);
        std::int16_t pixelWidth = 0, pixelHeight = 0;
        if (RunBmpExportDialog(hwnd, width, height, GetDriveFreeSpace(0), &pixelWidth,
                               &pixelHeight) != 0)
            return 0;
        if (data) {
            data->width = pixelWidth;
            data->height = pixelHeight;
        }
    }
    if (type & kDescribedTypes) {
        GetWindowTextA(desc1Edit->hwnd, desc1, sizeof desc1);
        GetWindowTextA(desc2Edit->hwnd, desc2, sizeof desc2);
        // For a drawing the texts go into the document's own description; for the other described
        // types the caller receives them and has to write them.
        if (type == kFileTypeQek)
            WriteDrawingDescription(desc1, desc2);
        else if (data) {
            CopyString(data->desc1, desc1, 63);
            CopyString(data->desc2, desc2, 63);
        }
    }
    if (!Joined(request->folder, request->name, request->fullPath)) return 0;
    // A new file needs no question.
    if (!IsExistingFile(request->fullPath)) return 1;
    // Yes is 0; both no and cancel keep the browser open, so the user can choose another name.
    char question[400];
    FormatWithName(question, sizeof question, Text(48), request->name);
    // The old file stays until the new one is complete: the writers save through a temporary
    // file and rename it over the old one, so nothing is deleted here.
    return AskYesNoCancel(question) == 0 ? 1 : 0;
}

void FileBrowserDialog::CopyChosenFile() {
    char source[260];
    if (!Joined(request->folder, request->name, source)) return;
    if (source[0] >= 'a' && source[0] <= 'z') source[0] = static_cast<char>(source[0] - 32);
    char targetFolder[260], targetName[260];
    // The copy dialog starts with the current folder and the same name as its target.
    GetCurrentFolder(targetFolder);
    CopyString(targetName, request->name, 259);
    RunFileCopyDialog(hwnd, source, targetFolder, targetName, fileSize);
    // The copy may land in the folder shown. FillLists restores a position only, so the file is
    // selected again by name.
    FillLists();
    SelectName(request->name);
}

void FileBrowserDialog::Rename() {
    char caption[400], newName[260];
    std::snprintf(caption, sizeof caption, "%s [%s]", Text(55), request->name);
    if (!AskNewName(hwnd, caption, Text(56), newName)) return;
    char from[260], to[260];
    // MoveFileA fails when the target exists, so a rename does not replace another file; the
    // request then keeps the old name.
    if (!Joined(request->folder, request->name, from) || !Joined(request->folder, newName, to) ||
        !MoveFileA(from, to))
        return;
    // The request takes the new name before the list is searched for it; the old one is no longer
    // there.
    CopyString(request->name, newName, 259);
    FillLists();
    SelectName(request->name);
    nameEdit->SetText(request->name);
}

void FileBrowserDialog::NewFolder() {
    char newName[260];
    if (!AskNewName(hwnd, Text(52), Text(53), newName)) return;
    char path[260];
    if (Joined(request->folder, newName, path)) CreateDirectoryA(path, nullptr);
    // The list is read again whether or not the folder could be made.
    FillLists();
}

void FileBrowserDialog::Find() {
    const HCURSOR previous = SetCursorById(kCursorWaitId);
    char resume[260] = {};
    // At position 0 the folder shown becomes the root of the search. Later calls keep that root,
    // although the browser has meanwhile moved to the last hit, and pass the hit's full path as
    // the place to resume.
    if (searchPosition == 0) {
        CopyString(searchFolder, request->folder, 259);
    } else if (!Joined(workingFolder, lastHit, resume)) {
        resume[0] = '\0';
    }
    // The working folder goes back to the root, so the resume path had to be built from it before.
    CopyString(workingFolder, searchFolder, 259);
    lastHit[0] = '\0';
    GetWindowTextA(findEdit->hwnd, findText, sizeof findText);
    const int found = FindMatchingFile(hwnd, workingFolder, lastHit, &searchPosition, findText,
                                       findButton->hwnd, resume);
    SetWindowTextA(hwnd, request->title);
    // A position other than 0 means there is more to search, and the button then offers to
    // continue.
    findButton->SetText(Text(searchPosition != 0 ? 10 : 9));
    if (found == 0) {
        CopyString(request->folder, workingFolder, 259);
        CopyString(request->name, lastHit, 259);
        nameEdit->SetText(request->name);
        // FillLists reads the current folder, so it has to be the hit's folder by then.
        SetCurrentDirectoryA(request->folder);
        // Carried over the refresh, so that the next click goes on from this hit even if a step
        // below resets the search.
        const std::int16_t position = searchPosition;
        FillLists();
        SelectName(request->name);
        UpdateTypeControls();
        ShowFileInformation(7);
        RepaintPreview();
        searchPosition = position;
    }
    SetCursor(previous);
}

// Ctrl and Alt held: the chosen drawing is rewritten through an Illustrator file and back, with
// the description of the edits, in the editor's document.
void FileBrowserDialog::OnPreviewClick() {
    constexpr int kCtrlAlt = kModifierCtrl | kModifierAlt;
    // Both keys have to be down: the masked value must equal the whole mask, so one key alone does
    // not pass.
    if ((GetModifierKeys() & kCtrlAlt) != kCtrlAlt || NameType() != kFileTypeQek) return;
    RemoveTrailingBackslash(request->folder);
    if (!request->folder[0] || !request->name[0]) return;
    DrawingContext* document = GetDrawingDocument();
    AppSettings* s = GetSettings();
    // The command uses the editor's own document, so an unsaved drawing comes first: cancel stops,
    // yes saves and stops if the saving fails, no goes on and gives the changes up.
    if ((s->redrawFlags & kRedrawModified) && document->drawing) {
        SaveQuestion texts;
        const int answer = AskYesNoCancel(texts.table[70]);
        if (answer == -1) return;
        if (answer == 0 &&
            SaveDrawingAs(hwnd, s->drawingsFolder, s->drawingName, 0, texts.table.texts) != 0)
            return;
    }
    char question[400];
    FormatWithName(question, sizeof question, Text(48), request->name);
    if (AskYesNoCancel(question) != 0) return;
    char temp[260];
    char tempName[] = "$TEMP.AI";
    if (!Joined(request->folder, tempName, temp)) return;
    // Removes a file left under that name, so the import below cannot pick up an old one.
    DeleteFileA(temp);
    ClearDrawing(document, 0);
    // The editor's drawing is replaced: it no longer stands for its file.
    s->drawingName[0] = '\0';
    s->redrawFlags &= ~kRedrawModified;
    RequestRedraw(kRedrawTitle);
    // The chosen file is overwritten only if both loading and export succeed; until then it is
    // merely read.
    if (LoadDrawingFile(&document->drawing, request->folder, request->name) == 0 &&
        ExportPostScript(document, request->folder, tempName, 4608) == 0) {
        // The loaded drawing goes before the import, so that just the imported objects are saved.
        ClearDrawing(document, 0);
        ImportIllustrator(document, request->folder, tempName);
        // Taken from the fields and set after the clearing and import, immediately before the
        // steps that end in the save.
        GetWindowTextA(desc1Edit->hwnd, desc1, sizeof desc1);
        GetWindowTextA(desc2Edit->hwnd, desc2, sizeof desc2);
        WriteDrawingDescription(desc1, desc2);
        RunEditOperationHook(25);
        if (SaveDrawingFile(document, request->folder, request->name) != 0)
            ShowError(request->name, ErrorWrite);
    }
    // Reached after success and failure alike: the editor is left with an empty document, and the
    // temporary file goes.
    ClearDrawing(document, 0);
    DeleteFileA(temp);
    ShowFileInformation(7);
    RepaintPreview();
}

void FileBrowserDialog::DeleteChosenFile() {
    char question[400];
    std::snprintf(question, sizeof question, "%s  %s ?", Text(51), request->name);
    if (AskYesNoCancel(question) != 0) return;
    char path[260];
    // If the file cannot be deleted, name, fields and selection stay as they were.
    if (!Joined(request->folder, request->name, path) || !DeleteFileA(path)) return;
    const int index = fileList->GetCurSel();
    // Clears the name, as the refresh that follows in HandleMessage would otherwise look for the
    // deleted file.
    request->name[0] = '\0';
    desc1[0] = desc2[0] = '\0';
    nameEdit->SetText("");
    desc1Edit->SetText("");
    desc2Edit->SetText("");
    FillLists();
    const int count = static_cast<int>(SendMessageA(fileList->hwnd, LB_GETCOUNT, 0, 0));
    // The next file moves up into the old position. After deleting the last of five, index 4 is no
    // longer below the count of 4, so 3 is selected; an empty list gives -1, no selection.
    fileList->SetCurSel(index < count ? index : count - 1);
}

void FileBrowserDialog::RemoveFolder() {
    const int index = folderList->GetCurSel();
    if (index < 0 ||
        SendMessageA(folderList->hwnd, LB_GETTEXTLEN, static_cast<WPARAM>(index), 0) >= 260)
        return;
    char entry[260] = {};
    SendMessageA(folderList->hwnd, LB_GETTEXT, static_cast<WPARAM>(index),
                 reinterpret_cast<LPARAM>(entry));
    // Refuses the entry for the parent folder, which must not be offered for removal.
    if (!entry[0] || entry[0] == '.') return;
    char question[600];
    std::snprintf(question, sizeof question, "%s  %s\\%s ?", Text(50), request->folder, entry);
    if (AskYesNoCancel(question) != 0) return;
    char path[260];
    // RemoveDirectoryA removes empty folders only, so a folder with contents stays and the list is
    // left alone.
    if (!Joined(request->folder, entry, path) || !RemoveDirectoryA(path)) return;
    FillLists();
}

std::int32_t RunFileBrowser(HWND owner, char* folder, char* name, const char* caption,
                            std::uint32_t flags, FileBrowserData* data) {
    // folder and name are both input and output and need room for 260 characters each. The result
    // is -1 without a choice, otherwise 0 for a folder or the bits of the chosen kind.
    if (!folder || !name) return -1;
    std::unique_ptr<FileBrowserRequest> request(new (std::nothrow) FileBrowserRequest{});
    if (!request) return -1;
    AppSettings* s = GetSettings();
    NormalizeBrowserFolder(s->programFolder);
    // Changes the caller's text in place, even if the dialog is cancelled later.
    NormalizeBrowserFolder(folder);
    request->flags = flags;
    request->caption = caption ? caption : "";
    const char letter = DriveLetter(folder);
    // Drives A and B and folders without a drive letter, which give 0, fall below "C": the browser
    // then starts in the program folder, and the name stays empty from the zeroed request.
    if (letter >= 'C') {
        CopyString(request->folder, folder, 259);
        CopyString(request->name, name, 259);
        if (!Joined(request->folder, request->name, request->fullPath))
            CopyString(request->fullPath, request->folder, 259);
    } else {
        CopyString(request->folder, s->programFolder, 259);
        CopyString(request->fullPath, s->programFolder, 259);
    }
    // If the folder cannot be entered, the program folder replaces it and the name is dropped,
    // since it belonged to the other folder.
    if (!SetCurrentDirectoryA(request->folder)) {
        CopyString(request->folder, s->programFolder, 259);
        request->name[0] = '\0';
        SetCurrentDirectoryA(request->folder);
    }
    WindowBase* ownerObject = FindWindowObject(owner);
    if (!ownerObject) return -1;
    char titleWord[64] = {};
    {
        char* entries[1];
        char buffer[80] = {};
        entries[0] = buffer;
        // The title is needed before the dialog loads its own texts, so this one entry is read
        // separately.
        LoadUiTexts(s->programFolder, "TSLYB.TXT", buffer, sizeof buffer, entries, 1, 0, 0);
        CopyString(titleWord, entries[0], 63);
    }
    char title[400];
    if (flags & kBrowseFolderOnly)
        std::snprintf(title, sizeof title, "%s : %s", titleWord, request->caption);
    else
        std::snprintf(title, sizeof title, "%s : %s [%s]", titleWord, request->caption,
                      request->name[0] ? request->name : "Untitled");
    CopyString(request->title, title, 127);
    auto* dialog = new FileBrowserDialog(ownerObject, request.get(), data);
    // Cleared before the dialog runs, so the caller does not take figures from an earlier call for
    // those of this file.
    if (data) data->x = data->y = data->width = data->height = data->colors = 0;
    if (dialog->Create() != StatusOk) return -1;
    // Reached after OK only; otherwise the caller's name is left alone.
    CopyString(folder, request->folder, 259);
    CopyString(name, request->name, 259);
    if (flags & kBrowseFolderOnly) return 0;
    std::uint32_t result = flags & kBrowseResultMask;
    // A kind named in the flags is already part of the result; without one, the type is taken from
    // the chosen name, provided it is among the result types.
    if (!(flags & kBrowseKindBits)) result |= GetFileType(request->name) & kResultTypes;
    // A bitmap counts as a picture whatever the request says; drawings and metafiles follow the
    // check box.
    if ((flags & kBrowseImport) &&
        (request->asPicture || GetFileType(request->name) == kFileTypeBmp))
        result |= kBrowseAsPicture;
    return static_cast<std::int32_t>(result);
}
