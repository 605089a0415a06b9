/*
 * Builds a compressed drawing file in two steps: header and token-coded lines go to a temporary
 * file in the target folder, which CompressFile then turns into the named file. The running ok
 * flag skips the later steps after a failure, but closing and deleting the temporary file still
 * happen.
 */
#include "movies/qez_file.h"

#include "base/lzari_compressor.h"
#include "base/paths.h"
#include "base/text_files.h"
#include "engine/app_settings.h"
#include "movies/qek_token_coding.h"
#include "platform/win32.h"

#include <cstdio>

namespace {

constexpr std::int16_t kQezHeaderLength = 8;

// Low byte first, whatever the machine's order: 0x0102 is stored as 02 01.
void PutU16(unsigned char* at, unsigned value) {
    at[0] = static_cast<unsigned char>(value);
    at[1] = static_cast<unsigned char>(value >> 8);
}

} // namespace

std::int16_t WriteQezFile(TextLine* list, const char* folder, const char* name) {
    if (!folder || !name || !name[0]) return -1;
    char folderCopy[kPathBufferSize], nameCopy[kPathBufferSize], tempName[] = "$QMZTEMP.QSZ";
    std::snprintf(folderCopy, sizeof folderCopy, "%s", folder);
    std::snprintf(nameCopy, sizeof nameCopy, "%s", name);
    char target[kPathBufferSize], tempPath[kPathBufferSize];
    if (JoinPathCopy(folderCopy, nameCopy, target) != 0) return -1;
    FILE* temp = OpenPathFile(folderCopy, tempName, tempPath, "wb");
    if (!temp) return -1;
    unsigned char header[kQezHeaderLength] = {'Q', 'D'};
    PutU16(header + 2, 1);
    PutU16(header + 4, static_cast<unsigned>(GetProgramVersion()));
    PutU16(header + 6, 0x10);
    bool ok = std::fwrite(header, 1, sizeof header, temp) == sizeof header;
    std::uint32_t size = 0;
    // A null list gives a file with the header alone.
    ok = ok && (!list || EncodeQekTokens(temp, list, target, &size) == 0);
    // fclose stands first so that it runs after a failure too; its result counts because buffered
    // bytes may be written only then.
    ok = std::fclose(temp) == 0 && ok;
    ok = ok && CompressFile(folderCopy, tempName, folderCopy, nameCopy, kQezHeaderLength) == 0;
    const bool removed = DeleteFileA(tempPath) != FALSE;
    return ok && removed ? 0 : -1;
}
