/*
 * Carries one save from BeginSafeSave through the writes to either EndSafeSave or CancelSafeSave.
 * A non-null stream marks the save as open; both endings close it and set it to null, so a second
 * ending leaves the files alone.
 */
#include "base/safe_save.h"

#include "platform/win32.h"

#include <cstring>

int BeginSafeSave(SafeSave* save, const char* target) {
    if (!save) return -1;
    std::memset(save, 0, sizeof *save);
    if (!target || !target[0] || std::strlen(target) >= sizeof save->target) return -1;
    std::strcpy(save->target, target);
    // The folder part keeps its separator, so the temporary file lands beside the target.
    const char* cut = std::strrchr(target, '\\');
    // "C:a.txt" has no backslash, so the cut falls at the colon and the folder part is "C:", 2
    // characters.
    if (!cut && target[1] == ':') cut = target + 1;
    std::size_t folderLength = cut ? static_cast<std::size_t>(cut - target) + 1 : 0;
    // The temporary name takes 12 characters and a NUL, so a folder part of up to 246 characters
    // passes.
    if (folderLength + 13 >= sizeof save->temp) return -1;
    static unsigned counter = 0;
    for (int attempt = 0; attempt < 100; ++attempt) {
        unsigned stamp = (GetTickCount() * 2654435761u) ^ (++counter * 40503u);
        std::memcpy(save->temp, target, folderLength);
        std::snprintf(save->temp + folderLength, sizeof save->temp - folderLength, "~TS%05X.TMP",
                      stamp & 0xFFFFF);
        // The x mode refuses an existing file, so a name clash leads to another attempt, not an
        // overwrite.
        save->stream = CrtFopen(save->temp, "wbx");
        if (save->stream) return 0;
        if (_access(save->temp, 0) != 0) break; // not a name clash: the folder refuses
    }
    save->temp[0] = '\0';
    return -1;
}

bool SafeSaveWrite(SafeSave* save, const void* data, std::size_t size) {
    if (!save || !save->stream || save->failed) return false;
    if (size && std::fwrite(data, 1, size, save->stream) != size) save->failed = true;
    return !save->failed;
}

int EndSafeSave(SafeSave* save) {
    if (!save || !save->stream) return -2;
    bool ok = !save->failed && !std::ferror(save->stream);
    // The call stands left of && so that it runs even after an earlier failure.
    ok = std::fflush(save->stream) == 0 && ok;
    ok = std::fclose(save->stream) == 0 && ok;
    save->stream = nullptr;
    if (ok && MoveFileExA(save->temp, save->target, MOVEFILE_REPLACE_EXISTING)) return 0;
    DeleteFileA(save->temp);
    return -2;
}

void CancelSafeSave(SafeSave* save) {
    if (!save || !save->stream) return;
    std::fclose(save->stream);
    save->stream = nullptr;
    DeleteFileA(save->temp);
}
