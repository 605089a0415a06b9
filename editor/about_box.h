// The about box with its companion text files, the quit confirmation, and the read-only viewer
// in which the about box shows a text file. Both launchers take either the owner's toolkit
// object or an instance handle with an owner window.
#pragma once

#include "platform/win32.h"

#include <cstddef>

class WindowBase;

// Any of the four file names may be null: its button is hidden. 0 on OK, -1 otherwise (also
// when neither an owner object nor both handles are given).
int RunAboutDialog(WindowBase* ownerObject, HINSTANCE instance, HWND owner, const char* caption,
                   int iconId, const char* programFolder, const char* programName,
                   const char* licenseFile, const char* productsFile, const char* orderFile,
                   const char* readmeFile);
// 0 when the user confirms with OK, -1 otherwise.
int RunQuitDialog(WindowBase* ownerObject, HINSTANCE instance, HWND owner, const char* caption,
                  int iconId);
// The about text: the program's fixed lines, appended in order while the text stays shorter
// than size - 3.
void FormatAboutText(char* buffer, std::size_t size);
// The longest text the viewer shows of a file.
constexpr int kTextViewerMaxBytes = 32750;
