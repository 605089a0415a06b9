/*
 * Creates the shared dialog table on first use and hands out that one object.
 */
#include "fonteditor/font_editor_dialogs.h"

FontEditorDialogs& GetFontEditorDialogs() {
    static FontEditorDialogs dialogs;
    return dialogs;
}
