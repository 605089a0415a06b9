/*
 * Takes a snapshot of a folder when a search opens and then hands its entries out one by one.
 * FindFirstFileA splits the name into folder and wildcard, reads the folder, keeps the entries
 * that match and can be examined, sorts them and files the list under a new handle. FindNextFileA
 * only moves an index through that list and FindClose drops it, so files created or removed
 * meanwhile do not alter a running search.
 */
#include "platform/kernel/find_file.h"

#include "platform/include/win32_kernel.h"
#include "platform/kernel/dos_namespace.h"
#include "platform/kernel/last_error.h"
#include "platform/kernel/text_encoding.h"

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <dirent.h>
#include <map>
#include <memory>
#include <sys/stat.h>
#include <vector>

namespace platform {
namespace {

// Compares from the left, with p and n as what is left of pattern and name. Literals and '?'
// shorten both in the loop; a star, or a '?' standing for nothing, recurses so that a failed
// attempt can be followed by another.
bool MatchFrom(std::string_view p, std::string_view n) {
    while (!p.empty()) {
        char c = p[0];
        if (c == '*') {
            std::string_view rest = p.substr(1);
            // Before a dot the star stops at the name's last dot ("*." and "*.EXT").
            std::size_t reach = n.size();
            // Without this limit "*." would match "a.txt": the star could swallow the whole name
            // and leave the dot to meet its end. With reach 1 the star takes at most "a", and the
            // "txt" left over fails the match.
            if (!rest.empty() && rest[0] == '.' && n.rfind('.') != std::string_view::npos)
                reach = n.rfind('.');
            // The bound is inclusive, so the star may take nothing or everything up to reach. For
            // "*.TXT" and "a.b.txt" reach is 3: k = 1 fails on 'b', k = 3 matches.
            for (std::size_t k = 0; k <= reach; ++k) {
                if (MatchFrom(rest, n.substr(k))) return true;
            }
            return false;
        }
        if (c == '?') {
            // At the end of the name or at a dot, '?' may stand for nothing.
            if ((n.empty() || n[0] == '.') && MatchFrom(p.substr(1), n)) return true;
            if (n.empty()) return false;
            p.remove_prefix(1);
            n.remove_prefix(1);
            continue;
        }
        if (c == '.' && n.empty()) {
            // A dot of the pattern may meet the end of a name without an extension when only
            // wildcards follow it.
            return p.substr(1).find_first_not_of("*?") == std::string_view::npos;
        }
        if (n.empty() || Cp1252ToLower(static_cast<unsigned char>(c)) !=
                             Cp1252ToLower(static_cast<unsigned char>(n[0])))
            return false;
        p.remove_prefix(1);
        n.remove_prefix(1);
    }
    return n.empty();
}

// Unix time 0 gives 116444736000000000 ticks, stored as high 0x019DB1DE and low 0xD53E8000.
FILETIME ToFileTime(const struct timespec& t) {
    // 100-nanosecond steps since 1601-01-01 UTC.
    ULONGLONG ticks = static_cast<ULONGLONG>(t.tv_sec + 11644473600LL) * 10000000ull +
                      static_cast<ULONGLONG>(t.tv_nsec / 100);
    return FILETIME{static_cast<DWORD>(ticks), static_cast<DWORD>(ticks >> 32)};
}

// The entries stay fixed once the search is open; next is the index of the one to hand out, and
// equals the size when the search is used up.
struct Search {
    std::vector<WIN32_FIND_DATAA> entries;
    std::size_t next = 0;
};

// Owns the open searches. Handle numbers count up and are not given out again after a close, so a
// stale handle does not reach a later search.
struct SearchTable {
    std::map<std::uintptr_t, std::unique_ptr<Search>> searches;
    std::uintptr_t nextHandle = 0x5EA0001;
};

SearchTable& Searches() {
    static SearchTable table;
    return table;
}

// Follows symbolic links, so a link to a folder is reported as a folder. linuxPath locates the
// file, while name is only what the caller gets to see.
bool FillEntry(const std::string& linuxPath, const std::string& name, WIN32_FIND_DATAA& data) {
    struct stat st {};
    if (stat(linuxPath.c_str(), &st) != 0) return false; // broken links are left out
    std::memset(&data, 0, sizeof data);
    DWORD attributes = 0;
    if (S_ISDIR(st.st_mode))
        attributes |= FILE_ATTRIBUTE_DIRECTORY;
    else
        attributes |= FILE_ATTRIBUTE_ARCHIVE;
    // Looks at the owner's write bit alone, not at whether this process may write the file.
    if (!(st.st_mode & S_IWUSR)) attributes |= FILE_ATTRIBUTE_READONLY;
    data.dwFileAttributes = attributes;
    // POSIX stat has no creation time, so the modification time serves for both.
    data.ftCreationTime = ToFileTime(st.st_mtim);
    data.ftLastAccessTime = ToFileTime(st.st_atim);
    data.ftLastWriteTime = ToFileTime(st.st_mtim);
    ULONGLONG size = S_ISDIR(st.st_mode) ? 0 : static_cast<ULONGLONG>(st.st_size);
    data.nFileSizeHigh = static_cast<DWORD>(size >> 32);
    data.nFileSizeLow = static_cast<DWORD>(size);
    // At most MAX_PATH - 1 bytes are copied; the memset above has already put the terminating zero
    // behind them.
    std::size_t length = std::min(name.size(), static_cast<std::size_t>(MAX_PATH - 1));
    std::memcpy(data.cFileName, name.data(), length);
    return true;
}

} // namespace

bool MatchDosWildcard(std::string_view pattern, std::string_view name) {
    if (pattern == "*" || pattern == "*.*") return true;
    return MatchFrom(pattern, name);
}

} // namespace platform

using namespace platform;

HANDLE FindFirstFileA(LPCSTR fileName, LPWIN32_FIND_DATAA findData) {
    if (!fileName || !findData) {
        SetLastError(ERROR_INVALID_PARAMETER);
        return INVALID_HANDLE_VALUE;
    }
    std::string_view pattern(fileName);
    // "C:\DATA\*.TXT" is cut at index 7, giving folder "C:\DATA\" and wildcard "*.TXT"; a plain
    // "*.TXT" searches ".".
    std::size_t cut = pattern.find_last_of("\\/");
    // The folder part keeps its separator ("C:\\" stays the root); a bare "D:" is D's folder.
    std::size_t nameStart = cut != std::string_view::npos              ? cut + 1
                            : pattern.size() >= 2 && pattern[1] == ':' ? 2
                                                                       : 0;
    std::string folder(nameStart > 0 ? pattern.substr(0, nameStart) : std::string_view("."));
    std::string wildcard(pattern.substr(nameStart));
    std::string fullFolder, linuxFolder;
    if (wildcard.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    // The last error stays as the name helpers left it.
    if (!GetFullDosName(folder, fullFolder) || !DosNameToLinux(fullFolder, linuxFolder))
        return INVALID_HANDLE_VALUE;
    DIR* dir = opendir(linuxFolder.c_str());
    if (!dir) {
        // ENOENT here means the folder itself is missing, which the general translation would
        // report as a missing file.
        SetLastError(errno == ENOTDIR || errno == ENOENT ? ERROR_PATH_NOT_FOUND
                                                         : Win32ErrorFromErrno(errno));
        return INVALID_HANDLE_VALUE;
    }
    // A full name of three characters is a drive root such as "C:\", where the dot entries are
    // left out.
    bool atRoot = fullFolder.size() == 3;
    auto search = std::make_unique<Search>();
    std::vector<std::pair<std::string, WIN32_FIND_DATAA>> found;
    while (dirent* entry = readdir(dir)) {
        std::string raw = entry->d_name;
        bool dots = raw == "." || raw == "..";
        if (dots && atRoot) continue;
        // Matching and the reported name use Windows-1252, but the path below is built from the
        // raw bytes, or stat would not find names with accents.
        std::string name = Utf8ToCp1252(raw);
        if (!MatchDosWildcard(wildcard, name)) continue;
        WIN32_FIND_DATAA data;
        std::string path = linuxFolder == "/" ? "/" + raw : linuxFolder + "/" + raw;
        if (!FillEntry(path, name, data)) continue;
        // The sort keys 1 and 2 lie below the printable characters, which puts "." and ".." first;
        // the entry itself keeps its real name.
        found.emplace_back(dots ? std::string(raw == "." ? "\x01" : "\x02") : name, data);
    }
    closedir(dir);
    // Linux allows names that differ only in case. Comparing their bytes as well gives them a
    // fixed order, whatever order readdir delivers.
    std::sort(found.begin(), found.end(), [](const auto& a, const auto& b) {
        int order = Cp1252CompareNoCase(a.first, b.first);
        return order != 0 ? order < 0 : a.first < b.first;
    });
    if (found.empty()) {
        SetLastError(ERROR_FILE_NOT_FOUND);
        return INVALID_HANDLE_VALUE;
    }
    for (auto& item : found) search->entries.push_back(item.second);
    *findData = search->entries[0];
    // Entry 0 goes out with this call.
    search->next = 1;
    SearchTable& table = Searches();
    std::uintptr_t handle = table.nextHandle++;
    table.searches[handle] = std::move(search);
    return reinterpret_cast<HANDLE>(handle);
}

// At the end of the list findData is left alone and the handle stays open until FindClose.
BOOL FindNextFileA(HANDLE findFile, LPWIN32_FIND_DATAA findData) {
    SearchTable& table = Searches();
    auto it = table.searches.find(reinterpret_cast<std::uintptr_t>(findFile));
    if (it == table.searches.end() || !findData) return FailWith(ERROR_INVALID_HANDLE);
    Search& search = *it->second;
    if (search.next >= search.entries.size()) return FailWith(ERROR_NO_MORE_FILES);
    *findData = search.entries[search.next++];
    return TRUE;
}

BOOL FindClose(HANDLE findFile) {
    SearchTable& table = Searches();
    if (table.searches.erase(reinterpret_cast<std::uintptr_t>(findFile)) == 0)
        return FailWith(ERROR_INVALID_HANDLE);
    return TRUE;
}
