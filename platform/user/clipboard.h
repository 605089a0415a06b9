// The clipboard store. The data of each format is a handle the clipboard owns once set: CF_TEXT
// is global memory (Windows-1252, CR LF, NUL-terminated); the metafile formats are handled by
// the metafile unit, which registers how to free, serialise and convert them. A desktop back end
// takes the store's contents to the desktop clipboard (ClipboardDataBytes) and brings foreign
// data in (ForeignClipboardData in backend.h).
#pragma once

#include "platform/win32.h"

#include <string>

namespace platform {

struct ClipboardFormatHandler {
    void (*release)(HANDLE data) = nullptr;                     // frees data the store owns
    bool (*toBytes)(HANDLE data, std::string* bytes) = nullptr; // the desktop's byte form
    HANDLE (*fromBytes)(const std::string& bytes) = nullptr;    // a handle made from it
};
void SetClipboardFormatHandler(UINT format, const ClipboardFormatHandler& handler);

// A conversion the clipboard makes on its own when a format is asked for that is not there but
// another one is (Win32 gives CF_METAFILEPICT for CF_ENHMETAFILE data): returns a new handle.
using ClipboardConverter = HANDLE (*)(HANDLE source);
void SetClipboardConverter(UINT from, UINT to, ClipboardConverter converter);

// Another program took the desktop clipboard: the store lets go of its own data.
void ForgetOwnClipboardData();

// The bytes of one of the program's own formats (also converted ones), for the desktop.
bool ClipboardDataBytes(UINT format, std::string* bytes);

} // namespace platform
