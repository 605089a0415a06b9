/*
 * Keeps the clipboard as an ordered list of format and handle pairs in one static store and runs
 * the Win32 clipboard calls on it. A read tries a held handle first, then another program's data
 * if the store has none of its own, then a conversion from a held format; whatever it obtains goes
 * into the store, which releases it later. OpenClipboard must succeed before data can be emptied,
 * set, read or enumerated, and CloseClipboard reports changes to the back end.
 */
#include "platform/user/clipboard.h"

#include "platform/backend/backend.h"
#include "platform/gdi/metafile_clipboard.h"
#include "platform/user/failure_points.h"
#include "platform/user/window.h"

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <map>
#include <vector>

namespace platform {
namespace {

// GlobalFree returns a handle, so it needs this wrapper to fit the void release pointer.
void ReleaseGlobal(HANDLE h) {
    GlobalFree(h);
}

bool TextToBytes(HANDLE h, std::string* bytes) {
    const char* p = static_cast<const char*>(GlobalLock(h));
    if (p == nullptr) return false;
    size_t size = GlobalSize(h);
    // The block may be larger than its text, so the copy stops at the NUL, or at the block's end
    // if there is none.
    bytes->assign(p, strnlen(p, size));
    GlobalUnlock(h);
    return true;
}

HANDLE TextFromBytes(const std::string& bytes) {
    // One byte more than the text for the closing NUL: "Hello" takes 6.
    HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + 1);
    if (h == nullptr) return nullptr;
    char* p = static_cast<char*>(GlobalLock(h));
    std::memcpy(p, bytes.data(), bytes.size());
    p[bytes.size()] = 0;
    GlobalUnlock(h);
    return h;
}

struct ClipboardState {
    bool open = false;
    HWND openedBy = nullptr;
    HWND owner = nullptr;
    bool changed = false;
    bool foreignData = false;                  // data holds copies of another program's clipboard
    std::vector<std::pair<UINT, HANDLE>> data; // in the order set
    std::map<UINT, ClipboardFormatHandler> handlers{
        {CF_TEXT, {ReleaseGlobal, TextToBytes, TextFromBytes}},
        {CF_ENHMETAFILE, {ReleaseEnhMetafile, EnhMetafileToBytes, EnhMetafileFromBytes}},
        {CF_METAFILEPICT, {ReleaseMetafilePict, MetafilePictToBytes, MetafilePictFromBytes}},
    };
    std::map<std::pair<UINT, UINT>, ClipboardConverter> converters{
        {{CF_ENHMETAFILE, CF_METAFILEPICT}, MetafilePictFromEnhMetafile},
    };
};

ClipboardState& C() {
    static ClipboardState c;
    return c;
}

HANDLE Held(UINT format) {
    for (auto& [f, h] : C().data)
        if (f == format) return h;
    return nullptr;
}

// Frees through the format's handler; a handle whose format has no release function is left as it
// is.
void Release(UINT format, HANDLE h) {
    auto it = C().handlers.find(format);
    if (it != C().handlers.end() && it->second.release) it->second.release(h);
}

// Stores h under format and takes over its ownership. A format is held at most once, and a
// replaced one keeps its place in the order.
void Put(UINT format, HANDLE h) {
    // What the clipboard still holds when the program ends is freed then; the global memory heap
    // outlives every exit handler.
    static bool cleanupRegistered = false;
    // The callers have already used C(), so the store is built before this registration and the
    // handler runs before the store is destroyed.
    if (!cleanupRegistered) {
        cleanupRegistered = true;
        std::atexit([] { ForgetOwnClipboardData(); });
    }
    for (auto& entry : C().data) {
        if (entry.first == format) {
            // Setting the same handle again must not free it, or the entry would point to released
            // memory.
            if (entry.second != h) Release(format, entry.second);
            entry.second = h;
            return;
        }
    }
    C().data.emplace_back(format, h);
}

// A format that another present one converts to.
HANDLE Convert(UINT format) {
    for (auto& [key, converter] : C().converters) {
        if (key.second != format) continue;
        if (HANDLE source = Held(key.first)) return converter(source);
    }
    return nullptr;
}

bool Convertible(UINT format) {
    for (auto& [key, converter] : C().converters)
        if (key.second == format && Held(key.first)) return true;
    return false;
}

// What another program offers: format itself, or one that converts to it.
bool ForeignHas(UINT format) {
    std::vector<UINT> formats;
    if (!CurrentBackend().ForeignClipboardFormats(&formats)) return false;
    auto offered = [&](UINT f) {
        return std::find(formats.begin(), formats.end(), f) != formats.end();
    };
    if (offered(format)) return true;
    for (auto& [key, converter] : C().converters)
        if (key.second == format && offered(key.first)) return true;
    return false;
}

// A copy of another program's data in this format, kept in the store; null when it has none.
HANDLE TakeForeign(UINT format) {
    ClipboardState& c = C();
    auto it = c.handlers.find(format);
    std::string bytes;
    // The handler is checked first, so the back end is not asked for bytes that could not be made
    // into a handle.
    if (it == c.handlers.end() || !it->second.fromBytes ||
        !CurrentBackend().ForeignClipboardData(format, &bytes))
        return nullptr;
    HANDLE h = it->second.fromBytes(bytes);
    if (h == nullptr) return nullptr;
    Put(format, h);
    // Marks the store as a cache of foreign data, so later reads still ask the back end for
    // formats not yet copied.
    c.foreignData = true;
    return h;
}

} // namespace

void SetClipboardFormatHandler(UINT format, const ClipboardFormatHandler& handler) {
    C().handlers[format] = handler;
}

void SetClipboardConverter(UINT from, UINT to, ClipboardConverter converter) {
    C().converters[{from, to}] = converter;
}

void ForgetOwnClipboardData() {
    ClipboardState& c = C();
    for (auto& [format, h] : c.data) Release(format, h);
    c.data.clear();
    c.foreignData = false;
    c.owner = nullptr;
}

bool ClipboardDataBytes(UINT format, std::string* bytes) {
    auto it = C().handlers.find(format);
    if (it == C().handlers.end() || !it->second.toBytes) return false;
    if (HANDLE h = Held(format)) return it->second.toBytes(h, bytes);
    HANDLE converted = Convert(format);
    if (converted == nullptr) return false;
    // Storing the converted handle gives it an owner and spares the next request the conversion.
    Put(format, converted);
    return it->second.toBytes(converted, bytes);
}

} // namespace platform

using namespace platform;

BOOL OpenClipboard(HWND owner) {
    ClipboardState& c = C();
    if (c.open) return FALSE;
    if (owner != nullptr && LookupWindow(owner) == nullptr) return FALSE;
    if (ConsumeFailure(FailurePoint::OpenClipboard)) return FALSE;
    c.open = true;
    c.openedBy = owner;
    // Only changes made during this opening count when the clipboard is closed.
    c.changed = false;
    return TRUE;
}

BOOL EmptyClipboard() {
    ClipboardState& c = C();
    if (!c.open) return FALSE;
    for (auto& [format, h] : c.data) Release(format, h);
    c.data.clear();
    c.foreignData = false;
    // Ownership passes to the window that opened the clipboard, or to none if it was opened with
    // null.
    c.owner = c.openedBy;
    c.changed = true;
    return TRUE;
}

// On success the handle belongs to the clipboard and the caller must not free it. Null, which in
// Win32 promises data for later, is refused.
HANDLE SetClipboardData(UINT format, HANDLE data) {
    ClipboardState& c = C();
    if (!c.open || data == nullptr || format == 0) return nullptr;
    Put(format, data);
    c.changed = true;
    return data;
}

HANDLE GetClipboardData(UINT format) {
    ClipboardState& c = C();
    if (!c.open) return nullptr;
    if (HANDLE h = Held(format)) return h;
    if (c.data.empty() || c.foreignData) {
        // Nothing of ours: what another program offers, in this format or in one the store
        // converts from (a picture copied as an enhanced metafile is pasted as a Windows one).
        if (HANDLE h = TakeForeign(format)) return h;
        // Fetches one source format only; Convert below then finds it in the store and makes the
        // wanted format from it.
        for (auto& [key, converter] : c.converters)
            if (key.second == format && !Held(key.first) && TakeForeign(key.first)) break;
    }
    if (HANDLE converted = Convert(format)) {
        Put(format, converted);
        return converted;
    }
    return nullptr;
}

// Works without opening the clipboard, and neither copies nor converts anything.
BOOL IsClipboardFormatAvailable(UINT format) {
    ClipboardState& c = C();
    if (Held(format) || Convertible(format)) return TRUE;
    return (c.data.empty() || c.foreignData) && ForeignHas(format);
}

BOOL CloseClipboard() {
    ClipboardState& c = C();
    if (!c.open) return FALSE;
    c.open = false;
    if (c.changed) {
        std::vector<UINT> formats;
        for (auto& [format, h] : c.data) formats.push_back(format);
        // Formats that can be made on demand are announced too: with only CF_ENHMETAFILE set, the
        // back end hears of that and CF_METAFILEPICT.
        for (auto& [key, converter] : c.converters)
            if (Held(key.first) && !Held(key.second)) formats.push_back(key.second);
        CurrentBackend().ClipboardChanged(formats);
        c.changed = false;
    }
    return TRUE;
}

HWND GetClipboardOwner() {
    // The owner may have been destroyed since, so its handle is looked up on each call.
    return LookupWindow(C().owner) ? C().owner : nullptr;
}

int CountClipboardFormats() {
    return static_cast<int>(C().data.size());
}

// Zero starts the walk, and zero comes back after the last format or for one not held. Convertible
// formats appear only once they have been converted and stored.
UINT EnumClipboardFormats(UINT format) {
    ClipboardState& c = C();
    if (!c.open) return 0;
    if (format == 0) return c.data.empty() ? 0 : c.data.front().first;
    for (size_t i = 0; i + 1 < c.data.size(); ++i)
        if (c.data[i].first == format) return c.data[i + 1].first;
    return 0;
}
