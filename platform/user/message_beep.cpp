// MessageBeep: a short tone, played by the back end without waiting (counted headless).
#include "platform/backend/backend.h"

BOOL MessageBeep(UINT) {
    platform::CurrentBackend().Beep();
    return TRUE;
}
