/*
 * Registers the edit, list box, combo box and scroll bar classes, then installs
 * PaintWindowScrollBar as the painter of the bars built into windows.
 */
#include "platform/user/controls/system_classes.h"

#include "platform/user/controls/combo_box.h"
#include "platform/user/controls/edit_control.h"
#include "platform/user/controls/list_box.h"
#include "platform/user/controls/scroll_bar.h"
#include "platform/user/controls/window_scroll_bars.h"
#include "platform/user/window_paint.h"

namespace platform {

void RegisterSystemControlClasses() {
    RegisterEditClass();
    RegisterListBoxClasses();
    RegisterComboBoxClass();
    RegisterScrollBarClass();
    SetScrollBarPainter(PaintWindowScrollBar);
}

} // namespace platform
