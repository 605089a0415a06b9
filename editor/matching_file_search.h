// A search of a folder tree, depth first, for a file whose name or drawing description holds a
// text; it can go on after its last hit.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// Searches folder (260 bytes, lower-cased in place) and its subfolders for a file whose name,
// or whose ";Desc1=" or ";Desc2=" line for a QEK drawing, contains text (case-blind). While
// resume is not empty, every file up to and including the one it names is passed over: a plain
// name is met by any file of that name, a full path only by that file. The owner's title shows
// the folder being searched, status the name being examined. 0 found: folder and name hold the
// hit, position its place among its folder's entries (from 1), resume is empty; -1 nothing (more)
// found or an argument missing (an empty text counts as missing); -2 stopped by a click or Esc
// waiting in the queue (left there).
int FindMatchingFile(HWND owner, char* folder, char* name, std::int16_t* position, const char* text,
                     HWND status, char* resume);
