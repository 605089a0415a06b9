/*
 * Keeps the reserved ids and their hint texts in one switch, so the id test and the hint lookup
 * agree on which ids count.
 */
#include "toolkit/reserved_buttons.h"

#include "toolkit/toolkit_ids.h"

const char* ReservedButtonHint(int controlId) {
    switch (controlId) {
    case IdOk:
        return "Ok...  Accept changes and Close.";
    case IdCancel:
        return "Cancel...  Discard changes and Close.";
    case IdHints:
        return "Help...  Enables/Disables Floating Hints.";
    default:
        return nullptr;
    }
}

bool IsReservedButtonId(int controlId) {
    return ReservedButtonHint(controlId) != nullptr;
}
