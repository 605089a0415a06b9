/*
 * Packs a movie and the files it uses into one package, and reads single members back out of such
 * a package. Writing builds a list of fixed-size member records from the saved script, gives each
 * record its path, size and offset, and then writes header, directory and members in list order.
 * WriteMembers takes the head of that list for the script member. Reading turns the package into a
 * plain image on disk, checks its whole directory and leaves the list in the movie state, where
 * extraction looks members up by name. An opened package has to be closed, because a compressed
 * one keeps its expanded image on disk until then.
 */
#include "movies/qmz_package.h"

#include "base/csv_fields.h"
#include "base/file_search.h"
#include "base/lzari_compressor.h"
#include "base/packed_date.h"
#include "base/paths.h"
#include "base/safe_save.h"
#include "base/text_files.h"
#include "base/zeroed_memory.h"
#include "engine/app_settings.h"
#include "engine/drawing_document.h"
#include "engine/error_messages.h"
#include "movies/movie_script.h"
#include "movies/qek_token_coding.h"
#include "platform/win32.h"

#include <cstdio>
#include <cstring>
#include <string>
#include <strings.h>

namespace {

char kPackageTemp[] = "$QMZTEMP.QMZ";
char kImageTemp[] = "$QMZTEMP.QMI";
// The largest package image a reader expands.
constexpr std::uint64_t kMaxImageSize = 256u << 20;
// Bytes of one entry on disk: the name in 16, the size at 16 and the offset at 20.
constexpr int kEntrySize = 24;
constexpr std::size_t kCopyChunk = 1 << 16;

// Takes null as an empty text and cuts a long one to size - 1 characters, so out always ends in a
// zero. out and text must not overlap.
void CopyText(char* out, std::size_t size, const char* text) {
    std::snprintf(out, size, "%s", text ? text : "");
}

// Writes the low 16 bits, low byte first, whatever the machine's own byte order: 0x1234 becomes 34
// 12. Higher bits are dropped, so the caller keeps the value in range.
void PutU16(unsigned char* at, unsigned value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

void PutU32(unsigned char* at, std::uint32_t value) {
    PutU16(at, value & 0xFFFF);
    PutU16(at + 2, value >> 16);
}

unsigned GetU16(const unsigned char* at) {
    return at[0] | static_cast<unsigned>(at[1]) << 8;
}

std::uint32_t GetU32(const unsigned char* at) {
    return GetU16(at) | static_cast<std::uint32_t>(GetU16(at + 2)) << 16;
}

QmzMember* Member(TextLine* line) {
    return reinterpret_cast<QmzMember*>(GetLineText(line));
}

// Leaves the stream at its start, so the caller can read from the first byte on. Any failing seek
// gives -1.
long long StreamSize(FILE* file) {
    if (std::fseek(file, 0, SEEK_END) != 0) return -1;
    const long long size = std::ftell(file);
    return std::fseek(file, 0, SEEK_SET) == 0 ? size : -1;
}

// Copies size bytes from the input's position; false when the input ends early or a write fails.
bool CopyBytes(FILE* input, FILE* output, std::uint64_t size, bool* readFailed) {
    // Static to keep 64 KB off the stack; two copies therefore must not run at the same time.
    static char buffer[kCopyChunk];
    *readFailed = false;
    while (size > 0) {
        // 150000 bytes go through as 65536, 65536 and 18928.
        const std::size_t part = size < kCopyChunk ? static_cast<std::size_t>(size) : kCopyChunk;
        // The size is exact, so a short read is a failure and not a normal end of file.
        if (std::fread(buffer, 1, part, input) != part) {
            *readFailed = true;
            return false;
        }
        if (std::fwrite(buffer, 1, part, output) != part) return false;
        size -= part;
    }
    return true;
}

// ---- Gathering the members ----------------------------------------------------------------------

void ShowNameTooLong(const char* name) {
    char text[400];
    std::snprintf(text, sizeof text,
                  "Filename [%s] too long.\nMovie filenames MUST be <= 12 bytes\nto ensure 16/32 "
                  "bit compatibility!",
                  name);
    MessageBoxA(nullptr, text, GetSettings()->title, MB_OK | MB_ICONINFORMATION | MB_TASKMODAL);
}

// The name part of a path (a path without a folder is a name).
void SplitMemberPath(const char* path, char* folder, char* name) {
    // SplitPath gets a copy, so the caller's path stays as it was.
    char copy[kPathBufferSize];
    CopyText(copy, sizeof copy, path);
    if (SplitPath(folder, name, copy) != 0) {
        folder[0] = '\0';
        CopyText(name, kPathBufferSize, path);
    }
}

// Adds the file unless a member of that name (ignoring case) is already there: the first one
// wins. false when the name is too long (after the box) or memory runs out.
bool AddMember(LineList* members, const char* path) {
    char folder[kPathBufferSize], name[kPathBufferSize];
    SplitMemberPath(path, folder, name);
    // Checked before the name is copied into the 16-byte field of the entry, and before the search
    // for a duplicate.
    if (std::strlen(name) > static_cast<std::size_t>(kQmzMaxNameLength)) {
        ShowNameTooLong(name);
        return false;
    }
    for (TextLine* line = *members; line; line = line->next)
        if (strcasecmp(Member(line)->entry.name, name) == 0) return true;
    // Zeroed first: the copy below brings at most 12 bytes and no terminator, so the rest of the
    // name field ends the text and pads it.
    QmzMember member{};
    std::memcpy(member.entry.name, name, std::strlen(name));
    CopyText(member.path, sizeof member.path, folder);
    return InsertLine(members, nullptr, &member, sizeof member, 1) != nullptr;
}

// A background drawing becomes a member and, in the movie, its bare member name.
bool AddDrawing(LineList* members, char* drawing) {
    // No drawing is a valid state and adds no member.
    if (!drawing[0]) return true;
    // The member is added while the path still has its folder; only afterwards may the movie's
    // text shrink to the bare name, or the file could not be found later.
    if (!AddMember(members, drawing)) return false;
    char folder[kPathBufferSize], name[kPathBufferSize];
    SplitMemberPath(drawing, folder, name);
    CopyText(drawing, kPathBufferSize, name);
    return true;
}

// Gathers the script, the backgrounds and the cel files, and rewrites the movie for the package:
// bare drawing names, no descriptions, no cel folders.
bool GatherMembers(MovieState* movie, LineList* members) {
    char path[kPathBufferSize];
    if (JoinPathCopy(movie->folder, movie->scriptName, path) != 0 || !AddMember(members, path))
        return false;
    if (!AddDrawing(members, movie->backgroundDrawing)) return false;
    // Each scene passes through movie->scene: selected, parsed, changed and written back. Without
    // WriteScene the bare names would be lost when the next scene is parsed.
    for (std::int16_t n = 0; n < movie->sceneCount; ++n) {
        if (SelectScene(movie, n) != 0 || ParseScene(movie) != 0) return false;
        Scene& scene = movie->scene;
        if (!AddDrawing(members, scene.backgroundDrawing)) return false;
        scene.description[0] = '\0';
        for (Cel& cel : scene.cels) {
            for (const char* file : cel.files) {
                // Empty file slots are skipped wherever they stand in the array.
                if (!file[0]) continue;
                if (JoinPathCopy(cel.folder, file, path) != 0) {
                    ShowError(file, ErrorPathNotFound);
                    return false;
                }
                if (!AddMember(members, path)) return false;
            }
            // Cleared only after the loop above, which needs the folder to build the path of each
            // file.
            cel.folder[0] = '\0';
            cel.description[0] = '\0';
        }
        if (WriteScene(movie) != 0) return false;
    }
    return true;
}

// Finds every member (the path, then below the program folder and its DRAWINGS folder) and
// gives it its size and offset.
bool LocateMembers(LineList members, std::uint32_t count) {
    // The members start behind the header and the full directory. With 3 members that is 160 + 3 *
    // 24 = 232; if the first has 100 bytes, the second starts at 332.
    std::uint64_t offset = kQmzHeaderSize + static_cast<std::uint64_t>(kEntrySize) * count;
    bool ok = true;
    for (TextLine* line = members; ok && line; line = line->next) {
        QmzMember& member = *Member(line);
        char path[kPathBufferSize], folder[kPathBufferSize], name[kPathBufferSize];
        JoinPathCopy(member.path, member.entry.name, path);
        FoundFileInfo info;
        // A folder of that name is refused as well as a missing file. The end of the member is
        // summed in 64 bits, so a package beyond the 32-bit offsets is noticed before the values
        // are narrowed below.
        ok = LocateFile(path, folder, name, GetSettings()->programFolder, "DRAWINGS") == 0 &&
             FindFileEntry(path, &info, 1) == 0 && !info.isFolder && info.size >= 0 &&
             offset + static_cast<std::uint64_t>(info.size) <= 0xFFFFFFFFu;
        if (!ok) {
            ShowError(path, ErrorPathNotFound);
            break;
        }
        // The located path replaces the folder in the record, because the members are later opened
        // by member.path alone.
        CopyText(member.path, sizeof member.path, path);
        member.entry.size = static_cast<std::uint32_t>(info.size);
        member.entry.offset = static_cast<std::uint32_t>(offset);
        offset += member.entry.size;
    }
    FindFileEntry(nullptr, nullptr, 1);
    return ok;
}

// ---- Writing ------------------------------------------------------------------------------------

bool WriteDirectory(FILE* out, LineList members) {
    // Builds each entry byte by byte, which fixes the byte order of the numbers. The length
    // depends only on the number of members, so a second call can overwrite the first directory
    // exactly.
    for (TextLine* line = members; line; line = line->next) {
        const QmzDirEntry& entry = Member(line)->entry;
        unsigned char bytes[kEntrySize] = {};
        std::memcpy(bytes, entry.name, sizeof entry.name);
        PutU32(bytes + 16, entry.size);
        PutU32(bytes + 20, entry.offset);
        if (std::fwrite(bytes, 1, sizeof bytes, out) != sizeof bytes) return false;
    }
    return true;
}

// The count goes into 16 bits, which is why WriteQmzPackage refuses more than 0xFFFF members. The
// flags at 6 lie within the first 8 bytes, which stay uncompressed, so a reader knows them before
// it expands anything. Bytes 12 to 159 stay zero.
bool WriteHeader(FILE* out, std::uint32_t count, std::int16_t flags, LineList members) {
    unsigned char header[kQmzHeaderSize] = {'Q', 'M'};
    PutU16(header + 2, count);
    PutU16(header + 4, static_cast<unsigned>(GetProgramVersion()));
    PutU16(header + 6, static_cast<std::uint16_t>(flags));
    PutU32(header + 8, GetToday());
    return std::fwrite(header, 1, sizeof header, out) == sizeof header &&
           WriteDirectory(out, members);
}

// Collects the result of a series of writes: after the first failure ok stays false and later
// lines are dropped, so the caller checks once at the end. size counts the line ends too and
// becomes the member's size.
struct ScriptWriter {
    FILE* out;
    std::uint64_t size = 0;
    bool ok = true;
    void Add(std::string line) {
        if (!ok) return;
        line += '\n';
        ok = std::fwrite(line.data(), 1, line.size(), out) == line.size();
        size += line.size();
    }
};

// The script member rebuilt from the movie: descriptions, the global lines and the scene lines
// without their trailing commas, each ended by LF.
bool WriteScriptMember(FILE* out, MovieState* movie, QmzMember& member) {
    // Opened only to see that the script file is there and readable; the text written below comes
    // from the movie in memory.
    FILE* script = CrtFopen(member.path, "rb");
    if (!script) {
        ShowError(member.path, ErrorWrite);
        return false;
    }
    std::fclose(script);
    ScriptWriter writer{out};
    writer.Add(std::string(";Desc1=") + movie->desc1);
    writer.Add(std::string(";Desc2=") + movie->desc2);
    writer.Add("MG1," + std::to_string(movie->framesPerSecond) + "," +
               std::to_string(movie->continuous));
    // The colour is written as a signed number: 0xFFFFFFFF comes out as -1.
    writer.Add("MG2," + std::to_string(movie->backgroundKind) + "," +
               std::to_string(static_cast<std::int32_t>(movie->backgroundColour)) + "," +
               ScriptTextField(movie->backgroundDrawing));
    FormatMovieScriptLines(
        movie,
        [](void* user, const char* text) {
            // "a,b,," is written as "a,b". A line of nothing but commas becomes an empty line and
            // still gets its LF.
            std::string line = text;
            while (!line.empty() && line.back() == ',') line.pop_back();
            static_cast<ScriptWriter*>(user)->Add(line);
        },
        &writer);
    if (!writer.ok || writer.size > 0xFFFFFFFFu) {
        ShowError(member.path, ErrorWrite);
        return false;
    }
    // Replaces the size LocateMembers took from the file on disk, which the rebuilt text need not
    // match. WriteMembers works out the offsets again from it.
    member.entry.size = static_cast<std::uint32_t>(writer.size);
    return true;
}

bool CopyMember(FILE* out, const QmzMember& member) {
    FILE* input = CrtFopen(member.path, "rb");
    if (!input) {
        ShowError(member.path, ErrorOpen);
        return false;
    }
    bool readFailed = false;
    // Copies exactly the size already entered in the directory. A file that has become shorter
    // since then fails as a read error, and one that has grown is cut, so the following offsets
    // still hold.
    const bool ok = CopyBytes(input, out, member.entry.size, &readFailed);
    std::fclose(input);
    if (!ok) ShowError(member.path, readFailed ? ErrorRead : ErrorWrite);
    return ok;
}

bool WriteMembers(FILE* out, MovieState* movie, LineList members, std::int16_t flags) {
    // Either of the two low bits is enough: kQmzProgramFlags, 0x12, gives 0x12 & 0x3 = 2 and so
    // counts as rebuilt, and its 0x10 asks for compression as well.
    const bool rebuilt = (flags & kQmzRebuilt) != 0;
    for (TextLine* line = members; line; line = line->next) {
        QmzMember& member = *Member(line);
        bool ok;
        if (rebuilt && line == members) {
            ok = WriteScriptMember(out, movie, member);
        } else if (rebuilt && GetFileType(member.entry.name) == kFileTypeQek) {
            // The coder stores the coded length in entry.size, in place of the length of the
            // drawing file.
            ok = EncodeQekTokens(out, nullptr, member.path, &member.entry.size) == 0;
            // The coder reports its own write errors; a drawing it could not open is reported
            // here.
            if (!ok && !std::ferror(out)) ShowError(member.path, ErrorWrite);
        } else {
            ok = CopyMember(out, member);
        }
        if (!ok) return false;
    }
    // Plain copies have the sizes LocateMembers found, so the directory written ahead of them is
    // already right.
    if (!rebuilt) return true;
    // The real sizes, and the offsets that follow from them.
    std::uint64_t offset = kQmzHeaderSize + static_cast<std::uint64_t>(kEntrySize) *
                                                static_cast<std::uint64_t>(CountLines(members));
    // Runs over the list in the order the members were written. With 2 members the first starts at
    // 160 + 48 = 208, and if it took 50 bytes the second starts at 258.
    for (TextLine* line = members; line; line = line->next) {
        if (offset > 0xFFFFFFFFu) return false;
        Member(line)->entry.offset = static_cast<std::uint32_t>(offset);
        offset += Member(line)->entry.size;
    }
    // Goes back and overwrites the provisional directory. The number of entries is the same, so
    // the first member behind it is not touched.
    return std::fseek(out, kQmzHeaderSize, SEEK_SET) == 0 && WriteDirectory(out, members);
}

// The package file: written as "$QMZTEMP.QMZ" and compressed over the target, or written beside
// the target and renamed over it.
bool WritePackageFile(MovieState* movie, LineList members, char* folder, char* name,
                      std::int16_t flags) {
    const std::uint32_t count = static_cast<std::uint32_t>(CountLines(members));
    if (flags & kQmzCompressed) {
        char tempPath[kPathBufferSize];
        FILE* out = OpenPathFile(folder, kPackageTemp, tempPath, "wb");
        if (!out) return false;
        bool ok =
            WriteHeader(out, count, flags, members) && WriteMembers(out, movie, members, flags);
        // fclose stands first so that the file is closed after a failure too. Its result counts,
        // because buffered bytes may reach the disk only here, and CompressFile needs the finished
        // file.
        ok = std::fclose(out) == 0 && ok;
        ok = ok && CompressFile(folder, kPackageTemp, folder, name, 8) == 0;
        // The deletion comes before ok in the expression, so the temporary file goes away even
        // when writing or compressing failed.
        return DeleteFileA(tempPath) != FALSE && ok;
    }
    char target[kPathBufferSize];
    SafeSave save;
    // Once BeginSafeSave has succeeded, each way out passes through CancelSafeSave or EndSafeSave;
    // the target is replaced only by the latter.
    if (JoinPathCopy(folder, name, target) != 0 || BeginSafeSave(&save, target) != 0) return false;
    if (!WriteHeader(save.stream, count, flags, members) ||
        !WriteMembers(save.stream, movie, members, flags)) {
        CancelSafeSave(&save);
        return false;
    }
    return EndSafeSave(&save) == 0;
}

// ---- Reading ------------------------------------------------------------------------------------

// A member name that names a file in the package folder and nothing else.
bool IsPlainMemberName(const char* name, std::size_t length) {
    if (length == 0 || length > static_cast<std::size_t>(kQmzMaxNameLength)) return false;
    if (std::strcmp(name, ".") == 0 || std::strcmp(name, "..") == 0) return false;
    for (std::size_t i = 0; i < length; ++i) {
        // Read as unsigned, so that letters from 128 up pass. As a negative char they would fall
        // below 32 and be refused.
        const unsigned char c = static_cast<unsigned char>(name[i]);
        if (c < 32 || std::strchr("\\/:*?\"<>|", c)) return false;
    }
    return true;
}

// The directory of the package image, every entry checked; -2 for a broken image.
std::int16_t ReadDirectory(FILE* image, LineList* members) {
    // Also rewinds the stream, so the header is read from byte 0. A size of -1 fails the
    // comparison below like a short file.
    const long long imageSize = StreamSize(image);
    unsigned char header[kQmzHeaderSize];
    if (imageSize < kQmzHeaderSize || std::fread(header, 1, sizeof header, image) != sizeof header)
        return -2;
    const unsigned count = GetU16(header + 2);
    const std::uint64_t dataStart = kQmzHeaderSize + static_cast<std::uint64_t>(kEntrySize) * count;
    // The whole directory has to fit before any entry is read. The largest count, 65535, puts
    // dataStart at 1573000.
    if (dataStart > static_cast<std::uint64_t>(imageSize)) return -2;
    for (unsigned i = 0; i < count; ++i) {
        unsigned char bytes[kEntrySize];
        if (std::fread(bytes, 1, sizeof bytes, image) != sizeof bytes) return -2;
        QmzMember member{};
        std::memcpy(member.entry.name, bytes, sizeof member.entry.name);
        member.entry.size = GetU32(bytes + 16);
        member.entry.offset = GetU32(bytes + 20);
        // A stored name may fill all 16 bytes without a zero. Such a name is refused first,
        // because the check that follows uses strcmp and needs a terminated text.
        const std::size_t length = strnlen(member.entry.name, sizeof member.entry.name);
        // A member may not begin inside the header or the directory. The end is summed in 64 bits:
        // offset 0xFFFFFFF0 and size 0x20 give 0x100000010 and are refused, where a 32-bit sum
        // would wrap to 0x10 and pass.
        if (length == sizeof member.entry.name || !IsPlainMemberName(member.entry.name, length) ||
            member.entry.offset < dataStart ||
            static_cast<std::uint64_t>(member.entry.offset) + member.entry.size >
                static_cast<std::uint64_t>(imageSize))
            return -2;
        // The entries read so far stay in the list on failure; OpenQmzPackage frees them.
        if (!InsertLine(members, nullptr, &member, sizeof member, 1)) return -1;
    }
    return 0;
}

// The result points into the list's own record, so it is valid only until the package is closed.
// Of equal names the first one is found.
const QmzMember* FindMember(LineList members, const char* name) {
    for (TextLine* line = members; line; line = line->next)
        if (strcasecmp(Member(line)->entry.name, name) == 0) return Member(line);
    return nullptr;
}

// The member's bytes as text lines (LF or CR LF ends, a last line also without one).
std::int16_t ReadTextMember(FILE* image, LineList* list, std::uint32_t size) {
    TextLine* last = *list ? GetLastLine(*list) : nullptr;
    std::string line;
    // Runs one step past the last byte, where an LF is supplied to end an unfinished last line.
    // "A", CR, LF, "B" has size 4 and gives "A" and, in the step i = 4, "B". After a text that
    // ends in LF the line is empty in that step and nothing is added.
    for (std::uint32_t i = 0; i <= size; ++i) {
        const int c = i < size ? std::fgetc(image) : '\n';
        if (c == EOF) return -1;
        if (c != '\n') {
            line += static_cast<char>(c);
            // Tested while the line grows, so a member without line ends is given up at the limit
            // and not collected whole.
            if (line.size() >= static_cast<std::size_t>(kMaxLinePayload)) return -1;
            continue;
        }
        if (i == size && line.empty()) break;
        // Drops just the one CR before the LF; others stay in the line.
        if (!line.empty() && line.back() == '\r') line.pop_back();
        last = InsertLine(list, last, line.c_str(), 0, 1);
        if (!last) return -1;
        line.clear();
    }
    return 0;
}

} // namespace

std::int16_t WriteQmzPackage(MovieState* state, const char* folder, const char* name,
                             std::int16_t flags) {
    if (!state || !state->scriptName[0] || !folder || !name || !name[0]) return -1;
    // The package is made from the script as saved, in a movie of its own: the one being edited
    // keeps its unsaved changes.
    auto* movie = static_cast<MovieState*>(AllocZeroed(sizeof(MovieState)));
    if (!movie) return -1;
    char folderCopy[kPathBufferSize], nameCopy[kPathBufferSize];
    CopyText(folderCopy, sizeof folderCopy, folder);
    CopyText(nameCopy, sizeof nameCopy, name);
    LineList members = nullptr;
    // The order is fixed: gathering needs the parsed movie, locating needs the complete list for
    // its count, and writing needs the paths and sizes. The first failure skips the rest and still
    // reaches the clean-up below.
    const bool ok = ReadMovieScript(movie, state->folder, state->scriptName) == 0 &&
                    movie->sceneCount > 0 && GatherMembers(movie, &members) &&
                    CountLines(members) <= 0xFFFF &&
                    LocateMembers(members, static_cast<std::uint32_t>(CountLines(members))) &&
                    WritePackageFile(movie, members, folderCopy, nameCopy, flags);
    FreeLineList(&members);
    // Must come before FreeMemory, which releases the state itself.
    ResetMovie(movie);
    FreeMemory(&movie);
    return ok ? 0 : -1;
}

std::int16_t OpenQmzPackage(MovieState* state, const char* folder, const char* name) {
    if (!state || !folder || !name) return -1;
    // The package open so far is closed even if the new one then fails to open. folder and name
    // must not point into the state's own package fields, which are emptied here.
    CloseQmzPackage(state);
    // Refused because this name is the target of the expansion: the package would be overwritten
    // by its own image and deleted on closing.
    if (strcasecmp(name, kImageTemp) == 0) return -1;
    char folderCopy[kPathBufferSize], nameCopy[kPathBufferSize], path[kPathBufferSize];
    CopyText(folderCopy, sizeof folderCopy, folder);
    CopyText(nameCopy, sizeof nameCopy, name);
    FILE* file = OpenPathFile(folderCopy, nameCopy, path, "rb");
    if (!file) return -1;
    // 8 bytes of plain header and, in a compressed file, the 4-byte length of the rest.
    unsigned char head[12];
    const std::size_t got = std::fread(head, 1, sizeof head, file);
    std::fclose(file);
    if (got < 8 || head[0] != 'Q' || head[1] != 'M') return -2;
    const std::int16_t flags = static_cast<std::int16_t>(GetU16(head + 6));
    char* imageName = nameCopy;
    if (flags & kQmzCompressed) {
        // The size is checked before expansion, so a file that announces too much writes nothing.
        // The limit is 268435456 bytes, so a stated length of 268435448 is just accepted.
        if (got < sizeof head || 8 + static_cast<std::uint64_t>(GetU32(head + 8)) > kMaxImageSize)
            return -2;
        // Tells a folder that cannot be written, -1, from a damaged package, -2, and fills path
        // for the deletion after a failed expansion.
        FILE* probe = OpenPathFile(folderCopy, kImageTemp, path, "wb");
        if (!probe) return -1;
        std::fclose(probe);
        if (ExpandFile(folderCopy, nameCopy, folderCopy, kImageTemp, 8) != 0) {
            DeleteFileA(path);
            return -2;
        }
        imageName = kImageTemp;
    }
    LineList members = nullptr;
    FILE* image = OpenPathFile(folderCopy, imageName, path, "rb");
    const std::int16_t result = image ? ReadDirectory(image, &members) : -1;
    if (image) std::fclose(image);
    if (result != 0) {
        FreeLineList(&members);
        // For an uncompressed package path is the package itself, so only an expanded image may be
        // deleted here.
        if (flags & kQmzCompressed) DeleteFileA(path);
        return result;
    }
    // The state is filled only now that the checks are done; from here on it owns the list, and
    // CloseQmzPackage frees it.
    state->packageDirectory = members;
    CopyText(state->packageFolder, sizeof state->packageFolder, folderCopy);
    CopyText(state->packageName, sizeof state->packageName, imageName);
    state->packageFlags = flags;
    return 0;
}

void CloseQmzPackage(MovieState* state) {
    if (!state) return;
    char path[kPathBufferSize];
    // Without the compression flag packageName is the user's own file and must stay. The path is
    // built before the fields are cleared below, and a second call finds neither flag nor name and
    // deletes nothing.
    if ((state->packageFlags & kQmzCompressed) && state->packageName[0] &&
        JoinPathCopy(state->packageFolder, state->packageName, path) == 0)
        DeleteFileA(path);
    FreeLineList(&state->packageDirectory);
    state->packageFolder[0] = state->packageName[0] = '\0';
    state->packageFlags = 0;
}

std::int16_t ExtractQmzMember(MovieState* state, const char* name, LineList* list,
                              std::uint32_t type, char* path) {
    if (!state || !state->packageDirectory || !name) return -1;
    const QmzMember* member = FindMember(state->packageDirectory, name);
    if (!member) return -1;
    // Lines need exactly one of the two types, while for pictures one bit within a wider mask is
    // enough.
    const bool lines = type == kFileTypeQek || type == kFileTypeQms;
    const bool picture = (type & (kFileTypeWmf | kFileTypeBmp)) != 0;
    if ((lines && !list) || (!lines && picture && !path)) return -1;
    // Reached only when the member exists, so with another type the call tells whether a name is
    // in the package.
    if (!lines && !picture) return 0;
    char imagePath[kPathBufferSize];
    FILE* image = OpenPathFile(state->packageFolder, state->packageName, imagePath, "rb");
    if (!image) return -1;
    if (std::fseek(image, static_cast<long>(member->entry.offset), SEEK_SET) != 0) {
        std::fclose(image);
        return -1;
    }
    std::int16_t result = 0;
    if (lines) {
        // Remembers where the caller's own lines end, so that only the new ones are checked and,
        // on failure, removed.
        TextLine* before = *list ? GetLastLine(*list) : nullptr;
        const bool coded = type == kFileTypeQek && (state->packageFlags & kQmzRebuilt);
        // The decoder takes the end position in the image, the text reader a length: at offset 232
        // with size 100 the first gets 332 and the second 100.
        result = coded ? DecodeQekTokens(image, list,
                                         static_cast<long>(member->entry.offset) +
                                             static_cast<long>(member->entry.size))
                       : ReadTextMember(image, list, member->entry.size);
        TextLine* first = before ? before->next : *list;
        for (TextLine* line = first; result == 0 && line; line = line->next)
            if (!IsPlainText(GetLineText(line))) result = -2;
        if (result != 0 && first) DeleteLineRange(list, first, GetLastLine(*list));
    } else {
        char tempName[] = "$QMZTEMP.WMF";
        // "$QMZTEMP." has 9 characters, so the extension starts at 9. If both picture bits are
        // set, WMF is used.
        if (!(type & kFileTypeWmf)) std::memcpy(tempName + 9, "BMP", 3);
        FILE* out = OpenPathFile(state->packageFolder, tempName, path, "wb");
        bool readFailed = false;
        bool ok = out && CopyBytes(image, out, member->entry.size, &readFailed);
        // Closed before a possible deletion; a failing close counts as a failed copy.
        if (out) ok = std::fclose(out) == 0 && ok;
        if (!ok) {
            if (out) DeleteFileA(path);
            // An empty path tells the caller that there is no file to delete.
            path[0] = '\0';
            result = -1;
        }
    }
    std::fclose(image);
    return result;
}
