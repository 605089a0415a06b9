// What the editor's small dialogs share: their client size, their texts from TSLYB.TXT, plain
// labels, the OK, Cancel and hints buttons, and the toolkit object behind an owner window.
#pragma once

#include "base/ui_text_table.h"
#include "engine/app_settings.h"
#include "platform/win32.h"
#include "toolkit/bitmap_button.h"
#include "toolkit/dialog.h"
#include "toolkit/text_button.h"

#include <cstdint>
#include <utility>
#include <vector>

class WindowBase;

// Sizes the dialog so that its client area is width x height: two dialog frames across, a
// caption and two frames down.
void SetDialogClientSize(HWND dialog, int width, int height);
// The toolkit object of an owner window, or null.
WindowBase* FindOwnerObject(HWND owner);
// A left-aligned text without an id.
XLibTButton* AddDialogLabel(WindowBase* dialog, const char* text, int left, int top, int width,
                            int height);
// A 64 x 24 push button with a centred text and a hint.
XLibTButton* AddPushButton(WindowBase* dialog, const char* text, int controlId, int left, int top,
                           const char* hint);
// An owner-drawn pane (a preview or a colour swatch) with a hint: the dialog gets MsgOwnerDraw
// with the id after each paint.
XLibTButton* AddOwnerDrawnPane(WindowBase* dialog, int controlId, int left, int top, int width,
                               int height, const char* hint);
// OK, Cancel or the hints button with its reserved id and bitmap face: 64 x 24, hints 24 x 24.
XLibBButton* AddReservedButton(WindowBase* dialog, int controlId, int left, int top);
// Moves a child window to (left, top) of its parent's client area, keeping its size.
void MoveChild(WindowBase* child, int left, int top);
// Shows or hides a child window.
void ShowChild(WindowBase* child, bool visible);

// One section of TSLYB.TXT from the program folder (missing entries stay empty).
template <std::int16_t Count, std::uint16_t BufferSize>
void LoadDialogTexts(UiTextTable<Count, BufferSize>& table, int section) {
    table.Load(GetSettings()->programFolder, "TSLYB.TXT", static_cast<std::int16_t>(section),
               false);
}

// A dialog that routes its commands and owner-drawn panes to two handlers and shows the hints of
// its system controls (which have no hint of their own) while the mouse is over them.
class EditorDialog : public XLibDialog {
public:
    using XLibDialog::XLibDialog;
    LRESULT HandleMessage(HWND hwnd, UINT message, WPARAM wParam, LPARAM lParam) override;

protected:
    // True when the command was handled.
    virtual bool OnCommand(int id, int code) = 0;
    virtual void OnOwnerDraw(int /*id*/) {}
    void AddHoverHint(WindowBase* control, const char* hint);

private:
    std::vector<std::pair<WindowBase*, const char*>> hoverHints_;
};
