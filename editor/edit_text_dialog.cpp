/*
 * Runs a text editor dialog over one of two sources: a fixed character buffer, which wins when
 * both are given, or a list of lines. On opening, the source goes into the edit box; in
 * text-object mode the buffer and style sheet are first fetched from the selection. Commands then
 * work on the edit box alone, and CanClose carries the result back to the buffer or list, and in
 * text-object mode with a buffer to the selection. Find and Replace use a second dialog that
 * leaves its answers in a search state shared by the whole program, which the editor reads once
 * that dialog ends with StatusOk.
 */
#include "editor/edit_text_dialog.h"

#include "base/strings.h"
#include "base/text_files.h"
#include "base/ui_text_table.h"
#include "editor/dialog_support.h"
#include "editor/file_browser.h"
#include "editor/selection_record.h"
#include "editor/selection_seam.h"
#include "editor/text_style_sheet_dialog.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "engine/error_messages.h"
#include "engine/text_style_sheet.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/dialog.h"
#include "toolkit/edit_box.h"
#include "toolkit/text_button.h"
#include "toolkit/toolkit_ids.h"

#include <cstdio>
#include <cstring>
#include <new>
#include <string>
#include <vector>

namespace {

constexpr int kTextSection = 930;
// The same two keys read the selection when the dialog opens and write it when it closes, so each
// must stay the same in both places.
constexpr int kTextKey = 16;
constexpr int kStyleKey = 15;
// For a selection of this kind the style sheet is not fetched, and sheet_ keeps the values
// InitTextStyleSheet gave it.
constexpr int kPrintKind = 23;
// The last character a loaded line may end at, so that the edit's limit is never reached.
constexpr int kLoadLimit = 0x4FFFE - 256;

// IdCopy to IdReplace must stay consecutive: OnCommand tests that range to decide whether the
// focus returns to the edit box.
enum Control : int {
    IdEdit = 1001,
    IdCopy = 1002,
    IdCut = 1003,
    IdPaste = 1004,
    IdUndo = 1005,
    IdFind = 1006,
    IdFindNext = 1007,
    IdReplace = 1008,
    IdTags = 1009,
    IdStyleSheet = 1010,
    IdTagFont = 1011,
    IdImport = 1012,
    IdExport = 1013,
    IdFindText = 1101,
    IdMatchCase = 1102,
    IdReplaceText = 1201,
    IdReplaceAll = 1202,
    IdConfirmEach = 1203,
};

using DialogTexts = UiTextTable<60, 4096>;

// Counts lines rather than breaks: an empty text gives 1 and "a\r\nb" gives 2. Only the carriage
// return is counted, so a CR LF pair counts once.
int CountLineBreaks(const char* text) {
    int lines = 1;
    for (; *text; ++text)
        if (*text == '\r') ++lines;
    return lines;
}

XLibCheck* AddCheck(WindowBase* dialog, const char* text, int id, int left, int top, int width,
                    bool on, const char* hint) {
    auto* check = new XLibCheck(dialog, text, id, left, top, width, 20,
                                kCheckBox | kCheckBoxLeft | kCheckHasHint, 0, 0);
    check->SetHint(hint);
    if (on) check->state |= kCheckChecked;
    return check;
}

// The Find dialog (replace false) and the Replace dialog over the remembered search state.
class SearchDialog : public XLibDialog {
public:
    // One constructor lays out both forms. In the Find form with_, all_ and confirm_ stay null, so
    // the other methods test replace_ or with_ before touching them.
    SearchDialog(WindowBase* owner, const DialogTexts& texts, bool replace)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), texts_(texts), replace_(replace) {
        const TextSearchState* s = GetTextSearchState();
        const int width = replace ? 390 : 366;
        AddDialogLabel(this, texts[replace ? 41 : 35], 16, 16, replace ? 390 : 368, 20);
        find_ = new EditBox(this, "", IdFindText, 17, 41, width, 22, 64, false, 0);
        match_ = AddCheck(this, texts[replace ? 43 : 36], IdMatchCase, 16, replace ? 128 : 72, 120,
                          s->matchCase != 0, texts[replace ? 46 : 37]);
        if (replace) {
            AddDialogLabel(this, texts[42], 16, 72, 390, 20);
            with_ = new EditBox(this, "", IdReplaceText, 17, 97, 390, 22, 64, false, 0);
            all_ = AddCheck(this, texts[44], IdReplaceAll, 144, 128, 120, s->replaceAll != 0,
                            texts[47]);
            confirm_ = AddCheck(this, texts[45], IdConfirmEach, 272, 128, 140, s->confirmEach != 0,
                                texts[48]);
            AddReservedButton(this, IdHints, 464, 60);
            AddReservedButton(this, IdOk, 424, 92);
            AddReservedButton(this, IdCancel, 424, 124);
        } else {
            AddReservedButton(this, IdHints, 440, 16);
            AddReservedButton(this, IdOk, 400, 48);
            AddReservedButton(this, IdCancel, 400, 80);
        }
    }

    void OnCreated() override {
        if (replace_)
            SetDialogClientSize(hwnd, 504, 164);
        else
            SetDialogClientSize(hwnd, 480, 120);
        SetWindowTextA(hwnd, texts_[replace_ ? 40 : 34]);
        AddControlFrame(find_);
        find_->SetText(GetTextSearchState()->findText);
        if (with_) {
            AddControlFrame(with_);
            with_->SetText(GetTextSearchState()->replaceText);
        }
        SetFocus(find_->hwnd);
    }

    // Copies the controls into the shared search state, where Find and Replace pick them up. The
    // Find form leaves the replacement text and its two options as they were, so the next Replace
    // dialog still offers them. GetWindowTextA cuts at the size of the field and terminates the
    // text.
    int CanClose() override {
        TextSearchState* s = GetTextSearchState();
        GetWindowTextA(find_->hwnd, s->findText, sizeof s->findText);
        s->matchCase = match_->IsChecked() ? 1 : 0;
        if (replace_) {
            GetWindowTextA(with_->hwnd, s->replaceText, sizeof s->replaceText);
            s->replaceAll = all_->IsChecked() ? 1 : 0;
            s->confirmEach = confirm_->IsChecked() ? 1 : 0;
        }
        return 1;
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        // For WM_SETCURSOR, wParam is the window under the pointer and the high word of lParam the
        // mouse message. Testing for WM_MOUSEMOVE keeps clicks from showing the hint, and the
        // message still goes on to the base class, which handles the cursor.
        if (message == WM_SETCURSOR && HIWORD(lParam) == WM_MOUSEMOVE) {
            const HWND over = reinterpret_cast<HWND>(wParam);
            if (over == find_->hwnd)
                ShowHint(find_, texts_[replace_ ? 49 : 38]);
            else if (with_ && over == with_->hwnd)
                ShowHint(with_, texts_[50]);
        }
        return XLibDialog::HandleMessage(window, message, wParam, lParam);
    }

private:
    // A reference to the editor's own table, not a copy, so the editor must outlive this dialog.
    const DialogTexts& texts_;
    bool replace_;
    EditBox* find_ = nullptr;
    EditBox* with_ = nullptr;
    XLibCheck* match_ = nullptr;
    XLibCheck* all_ = nullptr;
    XLibCheck* confirm_ = nullptr;
};

class EditTextDialog : public XLibDialog {
public:
    // Title and name are copied, but lines and buffer are kept as plain pointers and must stay
    // valid until the dialog has closed. hasName_ keeps a null name apart from an empty one,
    // because LoadText gives them different titles. The texts are loaded before the first button,
    // since the buttons take their captions and hints from them.
    EditTextDialog(WindowBase* owner, const char* title, const char* name, LineList* lines,
                   char* buffer, int bufferSize, int mode)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), title_(title ? title : ""),
          hasName_(name != nullptr), name_(name ? name : ""), lines_(lines), buffer_(buffer),
          bufferSize_(bufferSize), mode_(mode) {
        InitTextStyleSheet(&sheet_);
        LoadDialogTexts(texts_, kTextSection);
        const int ids[] = {IdCopy, IdCut, IdPaste, IdUndo, IdFind, IdFindNext, IdReplace};
        // Caption, hint and position all follow from the index: IdReplace has i = 6, so it takes
        // text 7, hint 21 and left edge 412. A new button in this row shifts the text numbers of
        // those after it.
        for (int i = 0; i < 7; ++i)
            AddPushButton(this, texts_[1 + i], ids[i], 4 + 68 * i, 4, texts_[15 + i]);
        tags_ = new ComboBox(this, "", IdTags, 4, 32, 200, 120, CBS_DROPDOWNLIST, 0, 0);
        styleButton_ = AddPushButton(this, texts_[8], IdStyleSheet, 208, 32, texts_[22]);
        MoveWindowSize(styleButton_, 132);
        import_ = AddPushButton(this, texts_[9], IdImport, 344, 32, texts_[23]);
        export_ = AddPushButton(this, texts_[10], IdExport, 412, 32, texts_[24]);
        tagFont_ = new XLibTButton(this, "", IdTagFont, 4, 60, 472, 20, kTButtonLeft, 0, 0, 0);
        tagFont_->SetHint(texts_[25]);
        edit_ = new EditBox(this, "", IdEdit, 4, 84, 592, 352, kEditTextLimit, true, 0);
        AddReservedButton(this, IdHints, 504, 4);
        AddReservedButton(this, IdOk, 532, 4);
        AddReservedButton(this, IdCancel, 532, 32);
    }

    // The order matters. The style sheet must be fetched before FillTags lists its names, and the
    // buffer before LoadText shows it. UpdateTagControls comes after LoadText because it depends
    // on the number of lines in the edit box.
    void OnCreated() override {
        SetDialogClientSize(hwnd, 600, 440);
        CentreOnScreen();
        int stops[32];
        // Tab stops are in dialog units, four to an average character width, so 16, 32, 48 and so
        // on put a stop at every fourth character.
        for (int i = 0; i < 32; ++i) stops[i] = 16 * (i + 1);
        SendMessageA(edit_->hwnd, EM_SETTABSTOPS, 32, reinterpret_cast<LPARAM>(stops));
        AddControlFrame(edit_);
        if (mode_ == EditTextObject) {
            if (buffer_) GetSelectionPropertyHook(kTextKey, buffer_, bufferSize_);
            if (QuerySelectionKey(kSelectionKind) != kPrintKind)
                GetSelectionPropertyHook(kStyleKey, &sheet_, sizeof sheet_);
            FillTags("BodyText");
        }
        LoadText(lines_, buffer_);
        UpdateTagControls();
        if (mode_ != EditTextObject) {
            ShowChild(import_, false);
            ShowChild(export_, false);
        }
        SetFocus(edit_->hwnd);
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        switch (message) {
        case WM_PAINT:
            // The caret and selection found by LoadText are applied once, at the first paint.
            // Without a located line, or with an empty one, the selection range is empty and only
            // the caret is set, on caretLine_.
            if (firstPaint_) {
                firstPaint_ = false;
                edit_->SetCaretPos(caretLine_, 0);
                if (selectEnd_ > selectStart_) edit_->SetSelection(selectStart_, selectEnd_);
                edit_->ScrollCaret();
            }
            break;
        case WM_COMMAND:
            // Commands that OnCommand does not know, among them OK, Cancel and Hints, return false
            // and go on to the base class.
            if (OnCommand(LOWORD(wParam), HIWORD(wParam))) return 0;
            break;
        case WM_SETCURSOR:
            if (HIWORD(lParam) == WM_MOUSEMOVE) {
                const HWND over = reinterpret_cast<HWND>(wParam);
                if (over == edit_->hwnd)
                    ShowHint(edit_, texts_[26]);
                else if (over == tags_->hwnd)
                    ShowHint(tags_, texts_[27]);
            }
            break;
        default:
            break;
        }
        return XLibDialog::HandleMessage(window, message, wParam, lParam);
    }

    int CanClose() override {
        // After a failed load the edit box holds only the first part of the text. Refusing here
        // keeps that part from replacing the complete list.
        if (loadFailed_) return 0;
        if (buffer_) {
            // The whole buffer is cleared because its full size is handed to the selection below,
            // not just the text. The count passed to GetWindowTextA includes the terminator, so a
            // buffer of 256 bytes takes at most 254 characters.
            std::memset(buffer_, 0, static_cast<std::size_t>(bufferSize_));
            if (bufferSize_ > 1) GetWindowTextA(edit_->hwnd, buffer_, bufferSize_ - 1);
        } else if (lines_) {
            FreeLineList(lines_);
            for (const std::string& line : EditLines())
                if (!InsertLine(lines_, nullptr, line.c_str(), 0, 1)) break;
        }
        if (mode_ == EditTextObject && buffer_) {
            // The style sheet is stored only for a text of more than one line, the same condition
            // under which its controls are shown. It goes to the selection before the text.
            if (CountLineBreaks(buffer_) > 1)
                SetSelectionPropertyHook(kStyleKey, &sheet_, sizeof sheet_, 0);
            SetSelectionPropertyHook(kTextKey, buffer_, bufferSize_, 0);
        }
        return 1;
    }

private:
    // Changes the width only: the height is read back from the window, and SWP_NOMOVE makes the
    // zero position be ignored.
    void MoveWindowSize(WindowBase* child, int width) {
        RECT r{};
        GetWindowRect(child->hwnd, &r);
        SetWindowPos(child->hwnd, nullptr, 0, 0, width, r.bottom - r.top,
                     SWP_NOMOVE | SWP_NOZORDER);
    }

    // Measures the whole window, frame included, so it must run after the client size is set. On a
    // screen 1920 wide, a window of 620 gets its left edge at 650.
    void CentreOnScreen() {
        RECT r{};
        GetWindowRect(hwnd, &r);
        const int w = r.right - r.left, h = r.bottom - r.top;
        SetWindowPos(hwnd, nullptr, (GetSystemMetrics(SM_CXSCREEN) - w) / 2,
                     (GetSystemMetrics(SM_CYSCREEN) - h) / 2, 0, 0, SWP_NOSIZE | SWP_NOZORDER);
    }

    // The edit's lines; a line longer than a list line holds is cut.
    std::vector<std::string> EditLines() {
        std::vector<std::string> out;
        const int count = edit_->GetLineCount();
        for (int i = 0; i < count; ++i) {
            const int length = edit_->GetLineLength(i);
            // One byte more than the line for the terminator; a length of zero or less gives an
            // empty line. The resize to strlen then drops the terminator and whatever GetLine left
            // unfilled.
            std::string line(static_cast<std::size_t>(length > 0 ? length : 0) + 1, '\0');
            if (length > 0) edit_->GetLine(line.data(), length + 1, i);
            line.resize(std::strlen(line.c_str()));
            if (line.size() > 255) line.resize(255);
            out.push_back(line);
        }
        return out;
    }

    // A non-null buffer is shown as it is, under the plain title. Otherwise the list is joined
    // with CR LF, and a null list gives an empty edit box. ImportText passes a null buffer to take
    // the second path even when the dialog itself works on a buffer.
    void LoadText(LineList* lines, const char* buffer) {
        if (buffer) {
            SetWindowTextA(hwnd, title_.c_str());
            edit_->SetText(buffer);
            return;
        }
        edit_->SetText("");
        std::string title = title_;
        // With the title "Text", a null name gives "Text", an empty one "Text [Untitled]" and "a"
        // gives "Text [a]".
        if (hasName_) title += name_.empty() ? " [Untitled]" : " [" + name_ + "]";
        SetWindowTextA(hwnd, title.c_str());
        std::string text;
        const TextLine* located = nullptr;
        // The located line is recognised by its address, so it is found only if the list being
        // loaded holds that very node and not a copy of it.
        if (mode_ == EditTextDrawing) located = LocatedLine();
        int index = 0;
        for (const TextLine* l = lines ? *lines : nullptr; l; l = l->next, ++index) {
            const char* line = GetLineText(l);
            // The length is worked out before anything is appended, with two characters for the
            // break before every line but the first, so a line that does not fit is left out
            // whole.
            const std::size_t end = text.size() + (index > 0 ? 2 : 0) + std::strlen(line);
            if (end > static_cast<std::size_t>(kLoadLimit)) {
                // The lines gathered so far are still shown, but this flag blocks closing with
                // CanClose and exporting until an import succeeds in full.
                loadFailed_ = true;
                ShowError(texts_[30], 6);
                break;
            }
            if (index > 0) text += "\r\n";
            if (l == located) {
                caretLine_ = index;
                // Offsets count the CR LF pairs, as the edit box does. For the lines "ab" and
                // "cd", the second starts at 4 and ends at 6.
                selectStart_ = static_cast<int>(text.size());
                selectEnd_ = selectStart_ + static_cast<int>(std::strlen(line));
            }
            text += line;
        }
        edit_->SetText(text.c_str());
    }

    // Gives null when there is no selection record or its kind is zero; LoadText then marks no
    // line.
    static const TextLine* LocatedLine() {
        const SelectionRecord* r = GetSelectionRecord();
        return r && r->kind ? r->locatedLine : nullptr;
    }

    // Lists the named tags of the sheet and selects the wanted one, or the first when wanted is
    // null or not found. Unnamed tags are skipped, so a position in the combo box is not an index
    // into the sheet: with names at 0, 2 and 5, the second entry stands for tag 2.
    void FillTags(const char* wanted) {
        SendMessageA(tags_->hwnd, CB_RESETCONTENT, 0, 0);
        tagIndex_.clear();
        int chosen = 0;
        for (int i = 0; i < kTextStyleTags; ++i) {
            if (!sheet_.tags[i].name[0]) continue;
            if (wanted && std::strcmp(sheet_.tags[i].name, wanted) == 0)
                chosen = static_cast<int>(tagIndex_.size());
            // The push and the CB_ADDSTRING must stay paired and in the same order, because
            // ChooseTag turns a combo position into a tag through tagIndex_.
            tagIndex_.push_back(i);
            SendMessageA(tags_->hwnd, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(sheet_.tags[i].name));
        }
        SendMessageA(tags_->hwnd, CB_SETCURSEL, static_cast<WPARAM>(chosen), 0);
        selectedTag_ = tagIndex_.empty() ? -1 : tagIndex_[static_cast<std::size_t>(chosen)];
    }

    // Tags apply only to a text object of more than one line; OnCommand checks this again before
    // acting on the tag list or the style sheet button.
    bool ShowsTags() { return mode_ == EditTextObject && edit_->GetLineCount() > 1; }

    void UpdateTagControls() {
        const bool shown = ShowsTags();
        ShowChild(tags_, shown);
        ShowChild(styleButton_, shown);
        if (shown)
            ShowTagFont();
        else
            tagFont_->SetText("");
    }

    // Describes the selected tag's font by appending pieces at n. Arial at size 12 with style 0x14
    // has both the 4 and the 0x10 bit and reads "Arial : (12.0 point, Bold, Italic)".
    void ShowTagFont() {
        if (selectedTag_ < 0) {
            tagFont_->SetText("");
            return;
        }
        const FontSpec& f = sheet_.tags[selectedTag_].font;
        char text[160];
        int n = std::snprintf(text, sizeof text, "%s : (%.1f point", f.faceName,
                              static_cast<double>(f.size));
        if (f.style & 4)
            n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ", Bold");
        if (f.style & 0x10)
            n += std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ", Italic");
        std::snprintf(text + n, sizeof text - static_cast<std::size_t>(n), ")");
        tagFont_->SetText(text);
    }

    // With ask false the remembered text is searched for again, from the last hit onward.
    // Cancelling the dialog leaves the edit box alone and shows no message.
    void Find(bool ask) {
        if (ask && !RunSearchDialog(false)) return;
        const TextSearchState* s = GetTextSearchState();
        if (edit_->FindText(-1, s->findText, s->matchCase != 0) < 0)
            ShowError(texts_[31], kErrorTextOnly);
    }

    // True only when the dialog could be made and ended with StatusOk; callers read the shared
    // search state straight afterwards.
    bool RunSearchDialog(bool replace) {
        auto* dialog = new (std::nothrow) SearchDialog(this, texts_, replace);
        return dialog && dialog->Create() == StatusOk;
    }

    void Replace() {
        if (!RunSearchDialog(true)) return;
        const TextSearchState* s = GetTextSearchState();
        int found = 0;
        // FindText refuses an empty text, and each search starts after the last hit or its
        // replacement, so the loop always ends.
        while (edit_->FindText(-1, s->findText, s->matchCase != 0) >= 0) {
            ++found;
            // Zero means replace, so without confirmation every hit is replaced. When asked, -1
            // stops the loop and any other nonzero answer skips this hit.
            int answer = 0;
            if (s->confirmEach) answer = AskYesNoCancel(texts_[32]);
            if (answer == -1) break;
            if (answer == 0) edit_->ReplaceSelection(s->replaceText);
            // Without replaceAll the loop ends after the first hit, even if the user chose to skip
            // it. Skipped hits still count in found, so the message below appears only when the
            // text did not occur at all.
            if (!s->replaceAll) break;
        }
        if (found == 0) ShowError(texts_[31], kErrorTextOnly);
    }

    // Puts the chosen tag's marker at the start of the caret's line, replacing one already there.
    // In "@Head@Text" the closing @ is at 5, so six characters are selected and "@BodyText@" takes
    // their place. A line starting with @ but lacking a second one loses just that first
    // character, and any other line gets the marker inserted before it.
    void ChooseTag() {
        const LRESULT pick = SendMessageA(tags_->hwnd, CB_GETCURSEL, 0, 0);
        // CB_GETCURSEL gives -1 when nothing is selected, which must not be used as an index.
        if (pick < 0 || pick >= static_cast<LRESULT>(tagIndex_.size())) return;
        selectedTag_ = tagIndex_[static_cast<std::size_t>(pick)];
        int line = 0, column = 0;
        edit_->GetCaretPos(&line, &column);
        char text[256] = "";
        edit_->GetLine(text, sizeof text, line);
        const int start = edit_->GetLineIndex(line);
        if (text[0] == '@') {
            const char* end = std::strchr(text + 1, '@');
            const int length = end ? static_cast<int>(end - text) + 1 : 1;
            edit_->SetSelection(start, start + length);
        } else {
            edit_->SetSelection(start, start);
        }
        char marker[32];
        std::snprintf(marker, sizeof marker, "@%s@", sheet_.tags[selectedTag_].name);
        edit_->ReplaceSelection(marker);
        ShowTagFont();
        SetFocus(edit_->hwnd);
    }

    // Returns true when the command is dealt with, which keeps it from the base class. Of the edit
    // box's notifications only EN_CHANGE is taken, while all those of the tag list are.
    bool OnCommand(int id, int code) {
        switch (id) {
        case IdCopy:
            edit_->Copy();
            break;
        case IdCut:
            edit_->Cut();
            break;
        case IdPaste:
            edit_->Paste();
            break;
        case IdUndo:
            edit_->Undo();
            break;
        case IdFind:
            Find(true);
            break;
        case IdFindNext:
            Find(false);
            break;
        case IdReplace:
            Replace();
            break;
        case IdEdit:
            if (code == EN_CHANGE && mode_ == EditTextObject) UpdateTagControls();
            return code == EN_CHANGE;
        case IdTags:
            if (code == CBN_SELCHANGE && ShowsTags()) ChooseTag();
            return true;
        case IdStyleSheet:
            // The style sheet dialog works directly on sheet_. Names may differ afterwards, so the
            // list is rebuilt, which selects the first tag again, and the font line follows. The
            // selection itself gets the sheet only in CanClose.
            if (ShowsTags() && RunTextStyleSheetDialog(hwnd, &sheet_) == 0) {
                FillTags(nullptr);
                ShowTagFont();
            }
            break;
        case IdImport:
            ImportText();
            break;
        case IdExport:
            ExportText();
            break;
        default:
            return false;
        }
        if (id >= IdCopy && id <= IdReplace) SetFocus(edit_->hwnd);
        return true;
    }

    void ImportText() {
        char folder[260], name[260] = "";
        GetProgramSubfolder("DRAWINGS", folder);
        if (RunFileBrowser(hwnd, folder, name, texts_[28], 0x1000001, nullptr) < 0) return;
        LineList lines = nullptr;
        if (LoadLineList(folder, name, &lines, 255, 0) == 0) {
            // Cleared before LoadText, which sets it again if the imported text is too long. When
            // the file cannot be loaded, the present text and flag stay as they are.
            loadFailed_ = false;
            LoadText(&lines, nullptr);
        }
        // LoadText has copied the characters by now, so the temporary list can go.
        FreeLineList(&lines);
    }

    // Refuses after a failed load, so that a partial text is not written out as if it were
    // complete. Lines come through EditLines and are therefore cut at 255 characters.
    void ExportText() {
        if (loadFailed_) return;
        LineListBuilder lines;
        for (const std::string& line : EditLines()) lines.Add(line.c_str());
        char folder[260], name[260] = "";
        GetProgramSubfolder("DRAWINGS", folder);
        if (RunFileBrowser(hwnd, folder, name, texts_[29], 0x1000002, nullptr) < 0) return;
        lines.Save(folder, name);
    }

    DialogTexts texts_;
    std::string title_;
    bool hasName_;
    std::string name_;
    LineList* lines_;
    char* buffer_;
    int bufferSize_;
    int mode_;
    // The dialog's working copy; edits to it are lost unless CanClose stores them.
    TextStyleSheet sheet_;
    std::vector<int> tagIndex_;
    // An index into sheet_.tags, not a combo position; -1 when no tag has a name.
    int selectedTag_ = -1;
    bool firstPaint_ = true;
    // A line number, whereas selectStart_ and selectEnd_ are character offsets into the whole
    // text.
    int caretLine_ = 0;
    int selectStart_ = 0;
    int selectEnd_ = 0;
    bool loadFailed_ = false;
    ComboBox* tags_ = nullptr;
    XLibTButton* styleButton_ = nullptr;
    XLibTButton* import_ = nullptr;
    XLibTButton* export_ = nullptr;
    XLibTButton* tagFont_ = nullptr;
    EditBox* edit_ = nullptr;
};

} // namespace

// The state starts out zeroed, with an empty search text and all options off, and lasts until the
// program ends, so each search dialog opens with the previous answers.
TextSearchState* GetTextSearchState() {
    static TextSearchState state{};
    return &state;
}

// Returns 0 when the dialog ended with StatusOk, and -1 when it did not, when the owner window has
// no object or when memory ran out. The result is then in the buffer, or in the list if no buffer
// was given.
int RunEditTextDialog(HWND owner, const char* title, const char* /*folder*/, const char* name,
                      LineList* lines, char* buffer, int bufferSize, int mode) {
    WindowBase* ownerObject = FindOwnerObject(owner);
    if (!ownerObject) return -1;
    auto* dialog = new (std::nothrow)
        EditTextDialog(ownerObject, title, name, lines, buffer, bufferSize, mode);
    return dialog && dialog->Create() == StatusOk ? 0 : -1;
}
