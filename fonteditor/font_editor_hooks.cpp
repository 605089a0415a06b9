#include "fonteditor/font_editor_hooks.h"

#include "editor/input_box.h"
#include "editor/top_level_windows.h"
#include "fonteditor/font_edit_window.h"
#include "fonteditor/font_editor_dialogs.h"

namespace {

constexpr int kFontEditorCommand = 32;

WindowBase* MakeFontEditor(HINSTANCE instance, HWND owner) {
    return OpenFontEditorWindow(instance, owner);
}

} // namespace

void InstallFontEditorHooks() {
    SetTopLevelWindowMaker(kFontEditorCommand, MakeFontEditor);
    GetFontEditorDialogs().runInputBox = RunInputBox;
}
