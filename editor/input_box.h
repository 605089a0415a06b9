// A small modal dialog asking for one or two lines of text under prompts the caller gives.
#pragma once

#include "platform/win32.h"

// The buffers carry the initial texts in and, on OK, the edits' texts out; a maximum length
// counts characters (each buffer holds one more for the terminator). Without buffer2 the box
// has one line. 0 for OK; -1 for Cancel, an owner without a toolkit object, or a dialog that
// could not be made.
int RunInputBox(HWND owner, const char* caption, const char* prompt1, char* buffer1, int maxLength1,
                const char* prompt2, char* buffer2, int maxLength2);
