// The font editor panel: the fields of the character and the font, the point information, the
// character list, the command buttons, the rulers and the em-square pane; it owns the font and
// the glyph buffers and runs every command of the editor's menu.
#pragma once

#include "fonteditor/em_square_view.h"
#include "fonteditor/font_editor_state.h"
#include "toolkit/container.h"

#include <memory>

class EditBox;
class ListBox;
class ScrollBar;
class XLibSpinButton;
class XLibTButton;
class XEmSqWin;

inline constexpr int kFontEditorId = 3000;
inline constexpr int kEmSquarePaneId = 3025;

class XFontEditor : public XLibContainer {
public:
    // texts: the frame's table of section 340 (at least 120 entries).
    XFontEditor(WindowBase* parentObject, const char* const* uiTexts, int width, int height);
    ~XFontEditor() override;
    void OnCreated() override;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;

    FontEditorState& State() { return *state_; }
    HWND PaneHandle() const;
    // Writes the character's and the font's values into the fields.
    void RefreshFields();
    // Repaints the pane with the stored glyph of the current character.
    void RepaintPane();

private:
    const char* Text(int entry) const;
    void RunCommand(int id, int cause);
    void FieldChanged(int id);
    void SelectCharacter(int c, bool fromList);
    void ShowPointInfo(const std::int16_t* words, int length, int px, int py);
    void DrawStored(bool slow);
    void DrawEdited();
    void EnterMode(int mode);
    void LeaveMode();
    void Scroll(bool horizontal, int code, int position);
    void ApplyScrollBars();
    void TakeFont(LoadedFont* font);
    void Load();
    void Save(bool askName);
    void Paste();
    void Undo();

    const char* const* texts_;
    std::unique_ptr<FontEditorState> state_;
    EditBox* faceName_ = nullptr;
    XLibSpinButton* spins_[15] = {}; // by id - 3000 for 3002 and 3006-3014
    XLibTButton* panels_[25] = {};   // by id - 3000 for 3003-3005 and 3015-3024
    XEmSqWin* pane_ = nullptr;
    ScrollBar* hScroll_ = nullptr;
    ScrollBar* vScroll_ = nullptr;
    XLibTButton* hRuler_ = nullptr;
    XLibTButton* vRuler_ = nullptr;
    ListBox* list_ = nullptr;
};

// The em-square pane: paints by asking the editor to redraw, passes everything else on to it.
class XEmSqWin : public XLibWindow {
public:
    XEmSqWin(XFontEditor* editorObject, int left, int top, int size);
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;
    void FillWindowClass(WNDCLASSA* windowClass) override;
    void PreCreate() override;

private:
    XFontEditor* editor_;
};
