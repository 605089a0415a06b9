// MessageBeep: the desktop's bell (counted by the headless back end).
#include "platform/backend/backend.h"

BOOL MessageBeep(UINT) {
    platform::CurrentBackend().Beep();
    return TRUE;
}
