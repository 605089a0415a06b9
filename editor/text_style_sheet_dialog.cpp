/*
 * Lets the user edit a text style sheet tag by tag, with a live preview, and open or save it as a
 * file. Edits go into a working copy: ShowTag fills the controls from the current tag,
 * ReadControls takes them back, and OnCommand calls the two around each change. The current tag
 * index decides which tag both work on, so controls must be read before it moves. A filling flag
 * keeps the notifications raised by ShowTag from being taken for user input. Closing copies the
 * working sheet over the caller's.
 */
#include "editor/text_style_sheet_dialog.h"

#include "base/line_list.h"
#include "base/strings.h"
#include "base/zeroed_memory.h"
#include "editor/colour_picker.h"
#include "editor/colour_swatches.h"
#include "editor/cursors.h"
#include "editor/dialog_support.h"
#include "editor/file_browser.h"
#include "editor/font_list.h"
#include "editor/font_style_switches.h"
#include "editor/preview_pane.h"
#include "editor/view_geometry.h"
#include "engine/drawing_context.h"
#include "engine/error_messages.h"
#include "engine/graphics_kernel.h"
#include "engine/text_block.h"
#include "toolkit/check_box.h"
#include "toolkit/combo_box.h"
#include "toolkit/dialog.h"
#include "toolkit/edit_box.h"
#include "toolkit/group_box.h"
#include "toolkit/spin_button.h"
#include "toolkit/text_button.h"
#include "toolkit/toolkit_ids.h"

#include <cstdio>
#include <cstring>

namespace {

constexpr int kStyleSection = 990;
constexpr int kMaxFonts = 800;

// The groups of consecutive ids are used in arithmetic: the constructor adds a loop index to the
// first id and OnCommand subtracts it again, so 1012 - 1010 gives alignment 2. OnCommand also
// tests ranges such as 1003-1009, so a new id placed inside one would be treated as a value
// control.
enum TextStyleIds {
    IdTagCombo = 1001,
    IdTagName = 1002,
    IdBulletOffset = 1003,
    IdBulletStyle = 1004,
    IdFirstTab = 1005,  // 1005-1009
    IdAlignLeft = 1010, // 1010-1013
    IdLeftIndent = 1014,
    IdFirstIndent = 1015,
    IdRestIndent = 1016,
    IdSpaceBefore = 1017,
    IdSpaceAfter = 1018,
    IdLineGap = 1019,
    IdFontCombo = 1020,
    IdSize = 1021,
    IdFirstStyle = 1022, // 1022-1026
    IdCondensed = 1027,  // 1027-1029
    IdPenButton = 1030,
    IdPenSwatch = 1031,
    IdFillButton = 1032,
    IdFillSwatch = 1033,
    IdNew = 1034,
    IdOpen = 1035,
    IdSave = 1036,
    IdSaveAs = 1037,
    IdPreview = 1038,
};

// QTS files in the file browser.
constexpr std::uint32_t kBrowseOpenStyleSheet = 0x200001;
constexpr std::uint32_t kBrowseSaveStyleSheet = 0x200002;

class TextStyleSheetDialog : public EditorDialog {
public:
    // Takes the working copy and builds the controls. The font list is borrowed and must outlive
    // the dialog's use of it.
    TextStyleSheetDialog(WindowBase* owner, TextStyleSheet* sheet, FontListEntry* list, int count)
        : EditorDialog(owner, kBlankDialogTemplateId, 3, 1), caller_(sheet), working_(*sheet),
          list_(list), count_(count) {
        // Comes before everything else in the body, because the sample lines, bullet names, labels
        // and hints below all point into this table.
        LoadDialogTexts(texts_, kStyleSection);
        // Texts 75 to 79 become the five lines that the preview sets in the current tag's style.
        for (int i = 0; i < 5; ++i) InsertLine(&sample_, nullptr, texts_[75 + i], 0, 1);
        for (int i = 0; i < 9; ++i) bulletNames_[i] = texts_[84 + i];

        new XLibGroup(this, texts_[1], 0, 16, 16, 120, 76, kGroupEtched, 0, 0, 0);
        tagCombo_ = new ComboBox(this, "", IdTagCombo, 20, 32, 112, 120, CBS_DROPDOWNLIST, 0, 0);
        tagName_ = new EditBox(this, "", IdTagName, 21, 65, 110, 22, 12, false, 0);
        fontCombo_ = new ComboBox(this, "", IdFontCombo, 16, 104, 120, 120, CBS_DROPDOWNLIST, 0, 0);
        new XLibGroup(this, texts_[3], 0, 16, 136, 120, 64, kGroupEtched, 0, 0, 0);
        AddDialogLabel(this, texts_[4], 20, 152, 112, 16);
        size_ = Spin(IdSize, 20, 172, 112, 1, 1000, 1, 1, "Point", texts_[43]);

        new XLibGroup(this, texts_[6], 0, 152, 16, 120, 104, kGroupEtched, 0, 0, 0);
        for (int i = 0; i < 4; ++i)
            align_[i] = Radio(IdAlignLeft + i, 156, 36 + 20 * i, texts_[7 + i], texts_[45 + i]);

        new XLibGroup(this, texts_[21], 0, 288, 16, 120, 104, kGroupEtched, 0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            AddDialogLabel(this, texts_[22 + i], 292, 36 + 28 * i, 48, 24);
            indent_[i] = Length(IdLeftIndent + i, 340, 36 + 28 * i, 10, 0.05f, texts_[57 + i]);
        }
        new XLibGroup(this, texts_[27], 0, 424, 16, 120, 104, kGroupEtched, 0, 0, 0);
        for (int i = 0; i < 3; ++i) {
            AddDialogLabel(this, texts_[28 + i], 428, 36 + 28 * i, 48, 24);
            // Limits are in inches: 2 for the space before and after, 1 for the line gap.
            spacing_[i] = Length(IdSpaceBefore + i, 476, 36 + 28 * i, i < 2 ? 2.0f : 1.0f, 0.01f,
                                 texts_[62 + i]);
        }

        new XLibGroup(this, texts_[11], 0, 152, 136, 120, 84, kGroupEtched, 0, 0, 0);
        for (int i = 0; i < 3; ++i)
            switches_.widths[i] =
                Radio(IdCondensed + i, 156, 156 + 20 * i, texts_[12 + i], texts_[49 + i]);

        new XLibGroup(this, texts_[25], 0, 288, 136, 120, 84, kGroupEtched, 0, 0, 0);
        // This spin button steps through nine names instead of a number range, so it is read and
        // set by index, not by value.
        bulletStyle_ =
            new XLibSpinButton(this, "", IdBulletStyle, 292, 156, 112, 24, kSpinSunkenFrame, 3, 0,
                               0, 0, 0, 0, 0, "", bulletNames_, 9, 0);
        bulletStyle_->SetHint(texts_[61]);
        AddDialogLabel(this, texts_[26], 292, 188, 48, 24);
        bulletOffset_ = Length(IdBulletOffset, 340, 188, 10, 0.05f, texts_[60]);

        new XLibGroup(this, texts_[31], 0, 424, 136, 120, 84, kGroupEtched, 0, 0, 0);
        AddPushButton(this, texts_[32], IdFillButton, 428, 156, texts_[65]);
        AddPushButton(this, texts_[33], IdPenButton, 428, 188, texts_[66]);
        fillSwatch_ = AddOwnerDrawnPane(this, IdFillSwatch, 496, 156, 44, 24, texts_[67]);
        penSwatch_ = AddOwnerDrawnPane(this, IdPenSwatch, 496, 188, 44, 24, texts_[68]);

        new XLibGroup(this, texts_[5], 0, 16, 212, 120, 160, kGroupEtched, 0, 0, 0);
        for (int i = 0; i < 5; ++i) {
            char number[4];
            std::snprintf(number, sizeof number, "%d", i + 1);
            tabNumbers_[i] = AddDialogLabel(this, "", 20, 232 + 28 * i, 44, 24);
            tabNumbers_[i]->SetText(number);
            tab_[i] = Length(IdFirstTab + i, 68, 232 + 28 * i, 20, 0.05f, texts_[44]);
        }

        new XLibGroup(this, texts_[15], 0, 152, 236, 120, 136, kGroupEtched, 0, 0, 0);
        for (int i = 0; i < 5; ++i) {
            switches_.styles[i] =
                new XLibCheck(this, texts_[16 + i], IdFirstStyle + i, 156, 256 + 22 * i, 112, 16,
                              kCheckBox | kCheckBoxLeft | kCheckHasHint, 0, 0);
            switches_.styles[i]->SetHint(texts_[52 + i]);
        }
        preview_ = AddOwnerDrawnPane(this, IdPreview, 288, 236, 328, 136, texts_[73]);
        // Id, caption and hint advance together: i = 2 gives IdSave (1036) with texts 36 and 71 at
        // height 80. The order of the ids must therefore match the order of the texts.
        for (int i = 0; i < 4; ++i)
            AddPushButton(this, texts_[34 + i], IdNew + i, 552, 16 + 32 * i, texts_[69 + i]);
        AddReservedButton(this, IdOk, 552, 164);
        AddReservedButton(this, IdCancel, 552, 196);
    }

    ~TextStyleSheetDialog() override { FreeLineList(&sample_); }

    void OnCreated() override {
        SetDialogClientSize(hwnd, 632, 388);
        AddControlFrame(tagName_);
        AddHoverHint(tagName_, texts_[40]);
        AddHoverHint(tagCombo_, texts_[41]);
        AddHoverHint(fontCombo_, texts_[42]);
        // The fonts are added in list order because a combo index is used directly as an index
        // into list_, both in ShowTag and when a font is picked.
        for (int i = 0; i < count_; ++i)
            SendMessageA(fontCombo_->hwnd, CB_ADDSTRING, 0,
                         reinterpret_cast<LPARAM>(list_[i].face));
        SendMessageA(fontCombo_->hwnd, CB_SETCURSEL, 0, 0);
        FillTagCombo();
        current_ = 0;
        // Starts on the tag named BodyText, in any letter case; without one, the first tag stays
        // current.
        for (int i = 0; i < kTextStyleTags; ++i)
            if (lstrcmpiA(working_.tags[i].name, "BodyText") == 0) {
                current_ = static_cast<std::int16_t>(i);
                break;
            }
        SendMessageA(tagCombo_->hwnd, CB_SETCURSEL, current_, 0);
        ShowTag();
    }

    // Reads the controls first so that the current tag's last values are in the working copy
    // before it replaces the caller's sheet.
    int CanClose() override {
        ReadControls();
        *caller_ = working_;
        // The file browser's choice of folder and name already went to the caller's sheet.
        return 1;
    }

private:
    XLibSpinButton* Spin(int id, int left, int top, int width, float min, float max, float step,
                         int decimals, const char* units, const char* hint) {
        auto* spin = new XLibSpinButton(this, "", id, left, top, width, 24, kSpinSunkenFrame, 3, 0,
                                        min, max, step, static_cast<std::int16_t>(decimals), min,
                                        units, nullptr, 0, 0);
        spin->SetHint(hint);
        return spin;
    }
    // A length in inches shown in the measuring unit with two decimals.
    XLibSpinButton* Length(int id, int left, int top, float maxInches, float stepInches,
                           const char* hint) {
        // The limit and step pass through InchesToUnit, so a limit of 10 inches is the same length
        // whichever measuring unit is set. The unit text stays empty.
        return Spin(id, left, top, 64, 0, InchesToUnit(maxInches), InchesToUnit(stepInches), 2, "",
                    hint);
    }
    XLibCheck* Radio(int id, int left, int top, const char* text, const char* hint) {
        auto* radio = new XLibCheck(this, text, id, left, top, 112, 16,
                                    kCheckRadio | kCheckBoxLeft | kCheckHasHint, 0, 0);
        radio->SetHint(hint);
        return radio;
    }
    // Looks the tag up by current_ at each call. A reference taken before current_ changes still
    // refers to the former tag.
    TextStyleTag& Tag() { return working_.tags[current_]; }

    // Emptying the combo box also drops its selection, so callers must set the current item again
    // afterwards, as OnCreated and Reopened do.
    void FillTagCombo() {
        SendMessageA(tagCombo_->hwnd, CB_RESETCONTENT, 0, 0);
        for (const TextStyleTag& tag : working_.tags)
            SendMessageA(tagCombo_->hwnd, CB_ADDSTRING, 0, reinterpret_cast<LPARAM>(tag.name));
    }

    // The sheet holds lengths in inches and the spin buttons hold them in the measuring unit. This
    // and GetLength are the two places where values cross over.
    static void SetLength(XLibSpinButton* spin, float inches) {
        spin->SetValue(InchesToUnit(inches));
    }
    static float GetLength(XLibSpinButton* spin) { return UnitToInches(spin->GetValue()); }

    // Entries of kind 1 are compared by file name, all others by face name, without regard to
    // letter case.
    bool MatchesEntry(const FontListEntry& entry, const FontSpec& font) const {
        return entry.kind == 1 ? lstrcmpiA(entry.file, font.fileName) == 0
                               : lstrcmpiA(entry.face, font.faceName) == 0;
    }

    // Fills every control from the current tag and repaints the swatches and the preview. Control
    // values that have not been read into the working copy are lost here.
    void ShowTag() {
        if (filling_) return;
        // Setting a control can send a notification back into OnCommand. Without the flag,
        // ReadControls would run with half of the controls still showing the previous tag and
        // write those values into the new one.
        filling_ = 1;
        char title[400];
        // The name comes from the caller's sheet because the file browser writes its choice there,
        // not into the working copy.
        if (caller_->fileName[0])
            std::snprintf(title, sizeof title, "%s [%s]", texts_[0], caller_->fileName);
        else
            std::snprintf(title, sizeof title, "%s [Untitled]", texts_[0]);
        SetWindowTextA(hwnd, title);
        const TextStyleTag& tag = Tag();
        tagName_->SetText(tag.name);
        const int shown = static_cast<int>(SendMessageA(fontCombo_->hwnd, CB_GETCURSEL, 0, 0));
        // An entry whose face already matches is kept, so a pick among several entries with the
        // same face does not jump to the first of them. A negative index means that nothing is
        // selected.
        if (shown < 0 || shown >= count_ || lstrcmpiA(list_[shown].face, tag.font.faceName) != 0) {
            // If no entry matches, the first font is shown but the tag keeps its own font, since
            // ReadControls does not read this combo box.
            int chosen = 0;
            for (int i = 0; i < count_; ++i)
                if (MatchesEntry(list_[i], tag.font)) {
                    chosen = i;
                    break;
                }
            SendMessageA(fontCombo_->hwnd, CB_SETCURSEL, chosen, 0);
        }
        SetLength(bulletOffset_, tag.bulletOffset);
        // The tab stops belong to the sheet, not to a tag, so a change made under one tag shows
        // under all of them.
        for (int i = 0; i < kTextStyleTabs; ++i) SetLength(tab_[i], working_.tabs[i]);
        SetLength(indent_[0], tag.leftIndent);
        SetLength(indent_[1], tag.firstIndent);
        SetLength(indent_[2], tag.restIndent);
        SetLength(spacing_[0], tag.spaceBefore);
        SetLength(spacing_[1], tag.spaceAfter);
        SetLength(spacing_[2], tag.lineGap);
        bulletStyle_->SetIndex(tag.bulletStyle);
        for (int i = 0; i < 4; ++i) align_[i]->SetChecked(i == tag.alignment);
        size_->SetValue(tag.font.size);
        ShowFontStyle(switches_, tag.font.style);
        // These panes are owner-drawn: invalidating them leads to OnOwnerDraw, which takes the
        // colours and text style from the current tag.
        for (XLibTButton* pane : {fillSwatch_, penSwatch_, preview_})
            InvalidateRect(pane->hwnd, nullptr, FALSE);
        filling_ = 0;
    }

    // Stores the control values in the current tag, and the tabs in the sheet. Name, font face and
    // colours are not read here; their handlers in OnCommand write them directly.
    void ReadControls() {
        TextStyleTag& tag = Tag();
        tag.bulletStyle = bulletStyle_->GetIndex();
        for (int i = 0; i < kTextStyleTabs; ++i) working_.tabs[i] = GetLength(tab_[i]);
        // With no button on, the alignment stays as it was; with several on, the last would win,
        // which is why OnCommand clears the others first.
        for (int i = 0; i < 4; ++i)
            if (align_[i]->IsChecked()) tag.alignment = static_cast<std::int16_t>(i);
        tag.leftIndent = GetLength(indent_[0]);
        tag.firstIndent = GetLength(indent_[1]);
        tag.restIndent = GetLength(indent_[2]);
        tag.spaceBefore = GetLength(spacing_[0]);
        tag.spaceAfter = GetLength(spacing_[1]);
        tag.lineGap = GetLength(spacing_[2]);
        tag.bulletOffset = GetLength(bulletOffset_);
        tag.font.size = size_->GetValue();
        tag.font.style = ReadFontStyle(switches_);
    }

    void Preview() { InvalidateRect(preview_->hwnd, nullptr, FALSE); }

    // Only one of a radio group is on.
    static void ChooseRadio(XLibCheck* const* radios, int n, int chosen) {
        for (int i = 0; i < n; ++i) radios[i]->SetChecked(i == chosen);
    }

    // Shows a sheet that has just replaced the working copy, starting at its first tag.
    // ReadControls must not run before this, as the controls still hold values of the former
    // sheet.
    void Reopened() {
        FillTagCombo();
        current_ = 0;
        SendMessageA(tagCombo_->hwnd, CB_SETCURSEL, 0, 0);
        ShowTag();
    }

    // Asks for a file and saves the working copy there. The two description texts travel through
    // the browser's data block so that they can be edited along with the name.
    void SaveAs() {
        FileBrowserData data{};
        CopyString(data.desc1, working_.desc1, sizeof data.desc1 - 1);
        CopyString(data.desc2, working_.desc2, sizeof data.desc2 - 1);
        // A negative result ends the save before anything is copied back, so the working
        // descriptions stay unchanged.
        if (RunFileBrowser(hwnd, caller_->folder, caller_->fileName, texts_[82],
                           kBrowseSaveStyleSheet, &data) < 0)
            return;
        CopyString(working_.desc1, data.desc1, sizeof working_.desc1 - 1);
        CopyString(working_.desc2, data.desc2, sizeof working_.desc2 - 1);
        ReadControls();
        SaveTextStyleSheet(&working_, caller_->folder, caller_->fileName);
        // Brings the newly chosen file name into the window title.
        ShowTag();
    }

    bool OnCommand(int id, int code) override {
        // Messages that arrive while the controls are being filled count as handled and change
        // nothing. OK and Cancel still get through.
        if (filling_ && id != IdOk && id != IdCancel) return true;
        switch (id) {
        case IdTagCombo:
            if (code == CBN_SELCHANGE) {
                // Must come before current_ changes, because it writes to the tag that current_
                // names. Going from tag 2 to tag 5, the controls are stored in tag 2, current_
                // becomes 5, and ShowTag then loads tag 5.
                ReadControls();
                const int chosen =
                    static_cast<int>(SendMessageA(tagCombo_->hwnd, CB_GETCURSEL, 0, 0));
                if (chosen >= 0 && chosen < kTextStyleTags)
                    current_ = static_cast<std::int16_t>(chosen);
                ShowTag();
            }
            return true;
        case IdTagName:
            // The first tag cannot be renamed: text typed for it is not stored, and the next
            // ShowTag puts the old name back.
            if (code == EN_CHANGE && current_ != 0) {
                char name[sizeof Tag().name] = {};
                GetWindowTextA(tagName_->hwnd, name, sizeof name);
                CopyString(Tag().name, name, sizeof Tag().name - 1);
                // A combo box has no message that changes an item's text, so the item is deleted
                // and inserted again at the same index. Deleting it loses the selection, which is
                // then restored. The flag keeps notifications sent meanwhile from being acted on.
                filling_ = 1;
                SendMessageA(tagCombo_->hwnd, CB_DELETESTRING, current_, 0);
                SendMessageA(tagCombo_->hwnd, CB_INSERTSTRING, current_,
                             reinterpret_cast<LPARAM>(Tag().name));
                SendMessageA(tagCombo_->hwnd, CB_SETCURSEL, current_, 0);
                filling_ = 0;
            }
            return true;
        case IdAlignLeft:
        case IdAlignLeft + 1:
        case IdAlignLeft + 2:
        case IdAlignLeft + 3:
            // Switches the other three buttons off before ReadControls looks for the one that is
            // on.
            ChooseRadio(align_, 4, id - IdAlignLeft);
            ReadControls();
            Preview();
            return true;
        case IdCondensed:
        case IdCondensed + 1:
        case IdCondensed + 2:
            ChooseWidth(switches_, id - IdCondensed);
            ReadControls();
            Preview();
            return true;
        case IdFontCombo:
            if (code == CBN_SELCHANGE) {
                const int chosen =
                    static_cast<int>(SendMessageA(fontCombo_->hwnd, CB_GETCURSEL, 0, 0));
                if (chosen >= 0 && chosen < count_) {
                    // The pick goes straight into the tag. Face, file and kind must change
                    // together, since MatchesEntry decides by the kind which of the two names
                    // identifies the font.
                    FontSpec& font = Tag().font;
                    CopyString(font.faceName, list_[chosen].face, sizeof font.faceName - 1);
                    CopyString(font.fileName, list_[chosen].file, sizeof font.fileName - 1);
                    font.kind = list_[chosen].kind;
                }
                ShowTag();
            }
            return true;
        case IdPenButton:
        case IdFillButton: {
            // A reference into the current tag, so assigning the picker's result changes the
            // working copy at once.
            CmykColor& colour = id == IdPenButton ? Tag().font.penColor : Tag().font.fillColor;
            colour = RunColorPicker(hwnd, colour);
            InvalidateRect((id == IdPenButton ? penSwatch_ : fillSwatch_)->hwnd, nullptr, FALSE);
            Preview();
            return true;
        }
        case IdNew:
            // An answer of 0 resets the working sheet; any other answer leaves it alone.
            if (AskYesNoCancel(texts_[80]) == 0) {
                InitTextStyleSheet(&working_);
                Reopened();
            }
            return true;
        case IdOpen:
            // The browser stores its choice in the caller's folder and file name, and the load
            // then reads from there into the working copy. A negative result keeps the present
            // sheet.
            if (RunFileBrowser(hwnd, caller_->folder, caller_->fileName, texts_[81],
                               kBrowseOpenStyleSheet, nullptr) >= 0) {
                LoadTextStyleSheet(&working_, caller_->folder, caller_->fileName);
                Reopened();
            }
            return true;
        case IdSave:
            // A sheet that has no file name yet goes through SaveAs, which asks for one.
            if (!caller_->fileName[0]) {
                SaveAs();
            } else {
                ReadControls();
                SaveTextStyleSheet(&working_, caller_->folder, caller_->fileName);
                ShowTag();
            }
            return true;
        case IdSaveAs:
            SaveAs();
            return true;
        default:
            // Covers the value controls: bullet offset, bullet style and tabs (1003-1009), indents
            // and spacing (1014-1019), size (1021) and the style boxes (1022-1026). Whatever the
            // notification code, all controls are read and the preview is repainted.
            if ((id >= IdBulletOffset && id <= IdFirstTab + 4) ||
                (id >= IdLeftIndent && id <= IdLineGap) || id == IdSize ||
                (id >= IdFirstStyle && id <= IdFirstStyle + 4)) {
                ReadControls();
                Preview();
                return true;
            }
            // Other ids, OK and Cancel among them, are reported as not handled here.
            return false;
        }
    }

    void OnOwnerDraw(int id) override {
        if (id == IdFillSwatch || id == IdPenSwatch) {
            XLibTButton* swatch = id == IdFillSwatch ? fillSwatch_ : penSwatch_;
            RECT r{};
            GetClientRect(swatch->hwnd, &r);
            // The patch is inset by 2 pixels on each side: a client area of 44 by 24 is painted
            // from (2, 2) to (42, 22).
            PaintColorSwatch(swatch->hwnd, 2, 2, r.right - 2, r.bottom - 2,
                             id == IdFillSwatch ? Tag().font.fillColor : Tag().font.penColor);
        } else if (id == IdPreview) {
            DrawPreview();
        }
    }

    // Draws the sample lines on white with the working copy, so edits show before they are saved.
    // The wait cursor is up meanwhile.
    void DrawPreview() {
        const HCURSOR previous = SetCursorById(kCursorWaitId);
        DrawInPreviewPane(preview_->hwnd, [&](DrawingContext& context, int width, int height) {
            FillSolidRect(&context, 2, 2, width - 3, height - 3, 0xFFFFFF);
            // The tag number passed here counts from 1 while current_ counts from 0, so the first
            // tag is sent as 1.
            DrawTextBlock(&context, &working_, sample_, 2, 2, width - 3, height - 3,
                          static_cast<std::int16_t>(current_ + 1));
        });
        if (previous) SetCursor(previous);
    }

    // The caller's sheet, not owned. Its folder and file name are updated by the file browser
    // while the dialog is open; its styles are replaced in CanClose.
    TextStyleSheet* caller_;
    TextStyleSheet working_;
    // Borrowed from RunTextStyleSheetDialog, which frees it once Create has returned.
    FontListEntry* list_;
    int count_;
    // Index of the tag shown in the controls, from 0 to kTextStyleTags - 1; changes from the combo
    // box are range-checked first.
    std::int16_t current_ = 0;
    // Nonzero while code, not the user, is changing the controls.
    std::int16_t filling_ = 0;
    LineList sample_ = nullptr;
    UiTextTable<100, 6144> texts_;
    // Pointers into texts_, not copies of the names.
    const char* bulletNames_[9] = {};
    ComboBox* tagCombo_;
    EditBox* tagName_;
    ComboBox* fontCombo_;
    XLibSpinButton* size_;
    XLibCheck* align_[4];
    XLibSpinButton* indent_[3];
    XLibSpinButton* spacing_[3];
    XLibSpinButton* bulletStyle_;
    XLibSpinButton* bulletOffset_;
    XLibTButton* fillSwatch_;
    XLibTButton* penSwatch_;
    XLibTButton* tabNumbers_[5];
    XLibSpinButton* tab_[5];
    FontStyleSwitches switches_{};
    XLibTButton* preview_;
};

} // namespace

// Runs the dialog on the caller's sheet: 0 when it ends with StatusOk, otherwise -1, also for a
// null sheet, an unknown owner or an empty font list.
int RunTextStyleSheetDialog(HWND owner, TextStyleSheet* sheet) {
    if (!sheet) return -1;
    WindowBase* ownerObject = FindOwnerObject(owner);
    if (!ownerObject) return -1;
    FontListEntry* list = nullptr;
    const int count = BuildFontList(owner, &list, kMaxFonts);
    if (count == 0) {
        FreeMemory(&list);
        return -1;
    }
    auto* dialog = new TextStyleSheetDialog(ownerObject, sheet, list, count);
    const int status = dialog->Create();
    // Freed after Create has returned and not earlier, because the dialog reads the list through
    // its own pointer while it fills the combo box and looks up fonts.
    FreeMemory(&list);
    return status == StatusOk ? 0 : -1;
}
