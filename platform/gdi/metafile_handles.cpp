/*
 * Implements the GDI metafile functions on objects that own the bytes of a metafile. A create call
 * opens a recording DC, drawing fills its recorder's list, and the matching close call writes that
 * list as bytes, deletes the DC and wraps the bytes in a new handle. Playing and converting go the
 * other way, through a MetaList parsed from the bytes on first use and kept with the object.
 * Copies, bit queries and record enumeration work on the bytes directly. Files are written under a
 * temporary name and renamed into place.
 */
#include "platform/gdi/metafile_handles.h"

#include "platform/gdi/device_context.h"
#include "platform/gdi/metafile_emf_writer.h"
#include "platform/gdi/metafile_player.h"
#include "platform/gdi/metafile_recorder.h"
#include "platform/gdi/metafile_wmf_reader.h"
#include "platform/gdi/metafile_wmf_writer.h"
#include "platform/kernel/dos_namespace.h"

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace platform {

namespace {

// A name without a slash lies in ".", one directly under the root in "/", and "/a/b" gives "/a".
std::string FolderOf(const std::string& linuxPath) {
    std::size_t slash = linuxPath.rfind('/');
    return slash == std::string::npos ? "." : slash == 0 ? "/" : linuxPath.substr(0, slash);
}

} // namespace

MetafileObject::MetafileObject(ObjectKind kind, std::vector<std::uint8_t> bytes)
    : GdiObject(kind), bytes_(std::move(bytes)) {}

// Parses on the first call and returns the same list afterwards; it belongs to the object, so a
// caller keeps the object alive while using it. When the reader fails, the list stays cached with
// complete cleared rather than being parsed again.
const MetaList& MetafileObject::List() {
    if (!list_) {
        list_ = std::make_unique<MetaList>();
        bool ok = Kind() == ObjectKind::Metafile ? ReadWmf(bytes_.data(), bytes_.size(), *list_)
                                                 : ReadEmf(bytes_.data(), bytes_.size(), *list_);
        if (!ok) list_->complete = false;
    }
    return *list_;
}

DWORD MetafileObject::ObjectType() const {
    return Kind() == ObjectKind::Metafile ? OBJ_METAFILE : OBJ_ENHMETAFILE;
}

// Reads the header from the bytes on each call; unlike the list it is not cached.
EmfHeaderInfo EnhHeader(const MetafileObject& metafile) {
    EmfHeaderInfo info;
    ReadEmfHeader(metafile.Bytes().data(), metafile.Bytes().size(), info);
    return info;
}

// Both formats share one class, so the kind passed here is what keeps an enhanced metafile handle
// from being accepted as a Windows one.
std::shared_ptr<MetafileObject> LookupMetafile(HMETAFILE handle) {
    return LookupAs<MetafileObject>(handle, ObjectKind::Metafile);
}

std::shared_ptr<MetafileObject> LookupEnhMetafile(HENHMETAFILE handle) {
    return LookupAs<MetafileObject>(handle, ObjectKind::EnhMetafile);
}

// Does no format check: callers pass writer output, bytes of an existing metafile, or data whose
// header has already been read.
HMETAFILE NewMetafileHandle(std::vector<std::uint8_t> bytes) {
    return HMETAFILE(
        RegisterObject(std::make_shared<MetafileObject>(ObjectKind::Metafile, std::move(bytes))));
}

HENHMETAFILE NewEnhMetafileHandle(std::vector<std::uint8_t> bytes) {
    return HENHMETAFILE(RegisterObject(
        std::make_shared<MetafileObject>(ObjectKind::EnhMetafile, std::move(bytes))));
}

// Replaces the target in one step: other processes find either the previous file or the complete
// new one under its name. On failure the target is left as it was.
bool WriteMetafileFile(const std::string& dosName, const std::vector<std::uint8_t>& bytes) {
    std::string target;
    if (!DosNameToLinux(dosName, target)) return false;
    std::string folder = FolderOf(target);
    // The temporary file sits in the target's own folder because rename cannot cross file systems.
    std::string temp = folder + "/.tessalyne-metafile-XXXXXX";
    // mkstemp writes the chosen name back into temp, which rename and unlink then use.
    int fd = mkstemp(temp.data());
    if (fd < 0) return false;
    bool ok = true;
    const std::uint8_t* p = bytes.data();
    std::size_t left = bytes.size();
    while (ok && left > 0) {
        // write may take only part of the data, so the loop advances by n. An interrupted call is
        // retried, while a result of 0 counts as failure, since retrying could loop forever.
        ssize_t n = write(fd, p, left);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0)
            ok = false;
        else
            p += n, left -= std::size_t(n);
    }
    // mkstemp creates the file readable by its owner alone; this gives it ordinary file
    // permissions.
    if (ok && fchmod(fd, 0644) != 0) ok = false;
    // The data is flushed before the rename, so that the new name does not reach the disk ahead of
    // its contents.
    if (ok && fsync(fd) != 0) ok = false;
    // Closed even after an earlier failure, and a failing close also stops the rename.
    if (close(fd) != 0) ok = false;
    if (ok && rename(temp.c_str(), target.c_str()) != 0) ok = false;
    if (!ok) unlink(temp.c_str());
    return ok;
}

} // namespace platform

using namespace platform;

namespace {

std::shared_ptr<MetafileObject> MetafileOf(HMETAFILE h) {
    return LookupMetafile(h);
}

// A null buffer asks for the size needed. A buffer that is too small gets nothing and returns 0,
// not a partial copy.
UINT CopyBits(const std::vector<std::uint8_t>& bytes, UINT size, void* buffer) {
    if (!buffer) return UINT(bytes.size());
    if (size < bytes.size()) return 0;
    std::memcpy(buffer, bytes.data(), bytes.size());
    return UINT(bytes.size());
}

// Ends a recording DC of the given format: its list, its file name, and the DC deleted.
MetafileRecorder* ClosingRecorder(HDC hdc, MetafileRecorder::Format format) {
    // Only finds the recorder and checks its format; the closing function deletes the DC itself. A
    // DC of the other format gives null and stays open.
    MetafileRecorder* recorder = LookupRecorder(hdc);
    return recorder && recorder->Kind() == format ? recorder : nullptr;
}

std::u16string Description(LPCSTR description) {
    if (!description) return {};
    // "application\0picture\0\0": up to the double NUL.
    std::size_t n = 0;
    while (n < 1024 && !(description[n] == 0 && (n == 0 || description[n - 1] == 0))) ++n;
    // For "app\0pic\0\0" the scan stops at n = 8, keeping one final NUL, and the second is
    // appended below. Text cut at 1024 characters has both added if it lacks them, and an empty
    // string becomes two NULs.
    std::string text(description, n);
    if (text.empty() || text.back() != 0) text.push_back(0);
    text.push_back(0);
    return Cp1252ToUtf16(text);
}

// The folder a file is to be written in exists.
bool FolderExists(const std::string& linuxPath) {
    // Tested when recording starts, so a wrong folder is reported by the create call and not after
    // all the drawing has been done.
    std::string folder = FolderOf(linuxPath);
    struct stat st {};
    return stat(folder.c_str(), &st) == 0 && S_ISDIR(st.st_mode);
}

HDC NewRecordingDC(MetafileRecorder::Format format, LPCSTR fileName) {
    std::string path;
    if (fileName && (!DosNameToLinux(fileName, path) || !FolderExists(path))) return nullptr;
    auto recorder = std::make_unique<MetafileRecorder>(format);
    // Ownership moves into CreateRecordingDC, so this pointer is used afterwards only if a DC came
    // back.
    MetafileRecorder* raw = recorder.get();
    // The DOS name is stored untranslated; WriteMetafileFile translates it again at closing.
    if (fileName) raw->fileName = fileName;
    HDC hdc = CreateRecordingDC(std::move(recorder));
    // Attaching has to wait until the DC exists, because the recorder needs the DC object that its
    // handle refers to.
    if (hdc) raw->Attach(LookupDc(hdc));
    return hdc;
}

} // namespace

HDC WINAPI CreateMetaFileA(LPCSTR fileName) {
    return NewRecordingDC(MetafileRecorder::Format::Wmf, fileName);
}

HMETAFILE WINAPI CloseMetaFile(HDC hdc) {
    MetafileRecorder* recorder = ClosingRecorder(hdc, MetafileRecorder::Format::Wmf);
    if (!recorder) return nullptr;
    // The bytes and the file name are taken from the recorder before DeleteDC, since the DC owns
    // it. The DC is deleted even when the file cannot be written; the caller then gets null and
    // the recording is gone.
    std::vector<std::uint8_t> bytes = WriteWmf(recorder->List());
    bool written = recorder->fileName.empty() || WriteMetafileFile(recorder->fileName, bytes);
    DeleteDC(hdc);
    return written ? NewMetafileHandle(std::move(bytes)) : nullptr;
}

HMETAFILE WINAPI CopyMetaFileA(HMETAFILE metafile, LPCSTR fileName) {
    auto mf = MetafileOf(metafile);
    // The file is written first, so a failed write leaves no new handle behind. The new object
    // gets its own copy of the bytes, and either one can be deleted independently.
    if (!mf || (fileName && !WriteMetafileFile(fileName, mf->Bytes()))) return nullptr;
    return NewMetafileHandle(mf->Bytes());
}

BOOL WINAPI DeleteMetaFile(HMETAFILE metafile) {
    // The lookup by kind comes first so that a handle to some other GDI object is not unregistered
    // here.
    return MetafileOf(metafile) && UnregisterObject(metafile) ? TRUE : FALSE;
}

UINT WINAPI GetMetaFileBitsEx(HMETAFILE metafile, UINT size, LPVOID buffer) {
    auto mf = MetafileOf(metafile);
    return mf ? CopyBits(mf->Bytes(), size, buffer) : 0;
}

HMETAFILE WINAPI SetMetaFileBitsEx(UINT size, const BYTE* data) {
    WmfHeaderInfo info;
    if (!ReadWmfHeader(data, size, info)) return nullptr;
    // Copies the length reported by the header reader, not size, so data following the metafile is
    // dropped.
    return NewMetafileHandle(std::vector<std::uint8_t>(data, data + info.bytes));
}

BOOL WINAPI PlayMetaFile(HDC hdc, HMETAFILE metafile) {
    auto mf = MetafileOf(metafile);
    if (!mf || !LookupDc(hdc)) return FALSE;
    return PlayWmfList(hdc, mf->List());
}

// Walks the raw bytes rather than the parsed list, because the callback expects records in their
// file form. Returns FALSE if a record is malformed or the callback stops the walk.
BOOL WINAPI EnumMetaFile(HDC hdc, HMETAFILE metafile, MFENUMPROC proc, LPARAM data) {
    auto mf = MetafileOf(metafile);
    WmfHeaderInfo info;
    if (!mf || !proc || !ReadWmfHeader(mf->Bytes().data(), mf->Bytes().size(), info)) return FALSE;
    // At least one slot, so the callback gets a usable table pointer even when the file declares
    // no objects.
    std::vector<HGDIOBJ> table(std::size_t(std::max(info.objects, 1)), nullptr);
    const std::uint8_t* bytes = mf->Bytes().data();
    BOOL result = TRUE;
    std::size_t at = info.firstRecord;
    while (at < info.bytes) {
        std::uint32_t words = 0;
        // Fewer than four bytes may remain; the copy is limited to them and the next test rejects
        // the record.
        std::memcpy(&words, bytes + at, std::min<std::size_t>(4, info.bytes - at));
        // A record has at least three words: a two-word size and the function. The size is doubled
        // in 64 bits because 0x80000001 words would wrap to 2 bytes in 32 and pass the test.
        if (info.bytes - at < 6 || words < 3 || std::uint64_t(words) * 2 > info.bytes - at) {
            result = FALSE;
            break;
        }
        // Each record is handed over in aligned memory of its own.
        std::vector<WORD> record(words);
        std::memcpy(record.data(), bytes + at, std::size_t(words) * 2);
        auto* r = reinterpret_cast<METARECORD*>(record.data());
        if (!proc(hdc, reinterpret_cast<HANDLETABLE*>(table.data()), r, info.objects, data)) {
            result = FALSE;
            break;
        }
        // Function 0 is the end record; the callback has already seen it by now.
        if (r->rdFunction == 0) break;
        at += std::size_t(words) * 2;
    }
    // Objects that playing records left in the table are deleted here, also after an early stop.
    for (HGDIOBJ o : table)
        if (o) DeleteObject(o);
    return result;
}

BOOL WINAPI PlayMetaFileRecord(HDC hdc, LPHANDLETABLE table, LPMETARECORD record, UINT objects) {
    if (!hdc || !table || !record || record->rdSize < 3) return FALSE;
    std::vector<bool> used(objects);
    // Creation records in a Windows metafile carry no slot number, so the parser is told which
    // slots are occupied.
    for (UINT i = 0; i < objects; ++i) used[i] = table->objectHandle[i] != nullptr;
    MetaRecord parsed;
    WmfParse result = ParseWmfRecord(reinterpret_cast<const std::uint8_t*>(record),
                                     std::size_t(record->rdSize) * 2, used, parsed);
    if (result == WmfParse::Broken) return FALSE;
    // A record that is intact but yields nothing to play counts as success, so an enumeration
    // continues past it.
    if (result != WmfParse::Record) return TRUE;
    return PlayWmfRecord(hdc, parsed, table->objectHandle, int(objects));
}

// The DC argument is ignored, as enhanced metafiles are written for the screen as reference
// device. Frame and description are stored in the recorder and used when it is closed.
HDC WINAPI CreateEnhMetaFileA(HDC, LPCSTR fileName, const RECT* frame, LPCSTR description) {
    HDC hdc = NewRecordingDC(MetafileRecorder::Format::Emf, fileName);
    MetafileRecorder* recorder = LookupRecorder(hdc);
    if (!recorder) return nullptr;
    if (frame) {
        recorder->hasFrame = true;
        recorder->frame = *frame;
    }
    if (description) recorder->description = Description(description);
    return hdc;
}

HENHMETAFILE WINAPI CloseEnhMetaFile(HDC hdc) {
    MetafileRecorder* recorder = ClosingRecorder(hdc, MetafileRecorder::Format::Emf);
    if (!recorder) return nullptr;
    // Everything the writer needs is copied out while the DC, and with it the recorder, still
    // exists.
    EmfWriteInfo info;
    info.hasFrame = recorder->hasFrame;
    info.frame = recorder->frame;
    info.description = recorder->description;
    std::vector<std::uint8_t> bytes = WriteEmf(recorder->List(), info);
    bool written = recorder->fileName.empty() || WriteMetafileFile(recorder->fileName, bytes);
    DeleteDC(hdc);
    return written ? NewEnhMetafileHandle(std::move(bytes)) : nullptr;
}

HENHMETAFILE WINAPI CopyEnhMetaFileA(HENHMETAFILE metafile, LPCSTR fileName) {
    auto mf = LookupEnhMetafile(metafile);
    if (!mf || (fileName && !WriteMetafileFile(fileName, mf->Bytes()))) return nullptr;
    return NewEnhMetafileHandle(mf->Bytes());
}

BOOL WINAPI DeleteEnhMetaFile(HENHMETAFILE metafile) {
    return LookupEnhMetafile(metafile) && UnregisterObject(metafile) ? TRUE : FALSE;
}

UINT WINAPI GetEnhMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer) {
    auto mf = LookupEnhMetafile(metafile);
    return mf ? CopyBits(mf->Bytes(), size, buffer) : 0;
}

HENHMETAFILE WINAPI SetEnhMetaFileBits(UINT size, const BYTE* data) {
    EmfHeaderInfo info;
    if (!ReadEmfHeader(data, size, info)) return nullptr;
    return NewEnhMetafileHandle(std::vector<std::uint8_t>(data, data + info.bytes));
}

UINT WINAPI GetEnhMetaFileHeader(HENHMETAFILE metafile, UINT size, LPENHMETAHEADER header) {
    auto mf = LookupEnhMetafile(metafile);
    if (!mf) return 0;
    // Older files have shorter headers, so the smaller of the file's header and the structure is
    // reported; a null header asks for just this size.
    UINT headerBytes =
        UINT(std::min<std::size_t>(sizeof(ENHMETAHEADER), EnhHeader(*mf).headerBytes));
    if (!header) return headerBytes;
    UINT n = std::min(size, headerBytes);
    // Clears what the file's header does not fill: with an 88-byte header and a buffer of 100, the
    // last 12 bytes are zero and 88 is returned.
    std::memset(header, 0, std::min<std::size_t>(size, sizeof(ENHMETAHEADER)));
    std::memcpy(header, mf->Bytes().data(), n);
    return n;
}

BOOL WINAPI PlayEnhMetaFile(HDC hdc, HENHMETAFILE metafile, const RECT* rect) {
    auto mf = LookupEnhMetafile(metafile);
    if (!mf || !rect || !LookupDc(hdc)) return FALSE;
    EmfHeaderInfo info = EnhHeader(*mf);
    EmfPlacement placement;
    placement.target = *rect;
    // The frame is in 0.01 mm and the placement in reference pixels. A screen of 1920 pixels over
    // 508 mm gives about 0.0378 per unit, so a frame edge at 25400 lands on 960.
    double kx = info.PixelsPer01mmX(), ky = info.PixelsPer01mmY();
    placement.frameLeft = info.frame.left * kx;
    placement.frameTop = info.frame.top * ky;
    placement.frameRight = info.frame.right * kx;
    placement.frameBottom = info.frame.bottom * ky;
    // Without a usable frame the bounds stand in (inclusive pixels).
    if (placement.frameRight <= placement.frameLeft ||
        placement.frameBottom <= placement.frameTop) {
        placement.frameLeft = info.bounds.left;
        placement.frameTop = info.bounds.top;
        // Adding 1.0 makes the right edge exclusive, and doing it in double avoids overflow at the
        // largest LONG.
        placement.frameRight = info.bounds.right + 1.0;
        placement.frameBottom = info.bounds.bottom + 1.0;
    }
    // An inch is 2540 units of 0.01 mm, so 0.0378 comes out as 96 dpi; 96 also stands in when the
    // header gives no scale.
    placement.dpiX = kx > 0 ? kx * 2540 : 96;
    placement.dpiY = ky > 0 ? ky * 2540 : 96;
    const MetaList& list = mf->List();
    placement.windowFramed = WindowFramed(list);
    return PlayEmfList(hdc, list, placement);
}

namespace {

// The window a Windows metafile of this enhanced one sets: the frame in the file's logical units,
// when the file maps those onto the reference device with a window and a viewport of its own
// (the first of each under a scalable mapping mode). False when it does not.
bool FrameInLogicalUnits(const MetaList& list, const EmfHeaderInfo& info, RECT* window) {
    bool scalable = false, haveWindow = false, haveViewport = false;
    POINT windowOrg{0, 0}, viewportOrg{0, 0};
    SIZE windowExt{1, 1}, viewportExt{1, 1};
    for (const MetaRecord& r : list.records) {
        // Tracks the mode as the records go by, because window and viewport extents count only
        // under a scalable one.
        if (r.op == MetaOp::SetMapMode)
            scalable = r.a[0] == MM_ISOTROPIC || r.a[0] == MM_ANISOTROPIC;
        // An origin is followed until the first extent of its kind is accepted; later ones belong
        // to mappings set up further on in the drawing.
        if (r.op == MetaOp::SetWindowOrg && !haveWindow) windowOrg = {r.a[0], r.a[1]};
        if (r.op == MetaOp::SetViewportOrg && !haveViewport) viewportOrg = {r.a[0], r.a[1]};
        if (r.op == MetaOp::SetWindowExt && scalable && !haveWindow) {
            windowExt = {r.a[0], r.a[1]};
            haveWindow = true;
        }
        if (r.op == MetaOp::SetViewportExt && scalable && !haveViewport) {
            viewportExt = {r.a[0], r.a[1]};
            haveViewport = true;
        }
    }
    double kx = info.PixelsPer01mmX(), ky = info.PixelsPer01mmY();
    // Zero extents would divide by zero below, and without a scale or a proper frame there is
    // nothing to convert.
    if (!haveWindow || !haveViewport || windowExt.cx == 0 || windowExt.cy == 0 ||
        viewportExt.cx == 0 || viewportExt.cy == 0 || !(kx > 0 && ky > 0) ||
        info.frame.right <= info.frame.left || info.frame.bottom <= info.frame.top)
        return false;
    // Reference pixels back to logical units.
    auto logicalX = [&](double px) {
        // The inverse of GDI's mapping: with a window extent of 2000 on a viewport extent of 500,
        // pixel 100 from the viewport origin is 400 units from the window origin. Extents of
        // opposite sign flip the axis, so right may come out below left.
        return std::lround((px - viewportOrg.x) * windowExt.cx / viewportExt.cx + windowOrg.x);
    };
    auto logicalY = [&](double px) {
        return std::lround((px - viewportOrg.y) * windowExt.cy / viewportExt.cy + windowOrg.y);
    };
    long left = logicalX(info.frame.left * kx), right = logicalX(info.frame.right * kx);
    long top = logicalY(info.frame.top * ky), bottom = logicalY(info.frame.bottom * ky);
    // A frame that rounds to no width or height would give a window extent of zero.
    if (left == right || top == bottom) return false;
    *window = {ClampedSum(left, 0), ClampedSum(top, 0), ClampedSum(right, 0),
               ClampedSum(bottom, 0)};
    return true;
}

bool IsMappingRecord(const MetaRecord& r) {
    return r.op == MetaOp::SetMapMode || r.op == MetaOp::SetWindowOrg ||
           r.op == MetaOp::SetWindowExt || r.op == MetaOp::SetViewportOrg ||
           r.op == MetaOp::SetViewportExt;
}

} // namespace

UINT WINAPI GetWinMetaFileBits(HENHMETAFILE metafile, UINT size, LPBYTE buffer, INT, HDC) {
    auto mf = LookupEnhMetafile(metafile);
    if (!mf) return 0;
    // A copy, because records are removed and inserted below while the object's cached list must
    // stay as parsed.
    MetaList list = mf->List();
    EmfHeaderInfo info = EnhHeader(*mf);
    // A Windows metafile picture sets its window; the viewport is the player's. A file that
    // sets only a window keeps it: the window is the picture. Otherwise the window becomes the
    // frame in the file's own units (a file with a window and a viewport of its own) or its
    // bounds (a recording in device units), so the picture's extents scale it.
    bool framed = WindowFramed(list);
    RECT window{};
    if (!framed && FrameInLogicalUnits(list, info, &window)) {
        // The file's whole mapping goes, since the window inserted below already expresses the
        // frame in the same logical units.
        std::erase_if(list.records, IsMappingRecord);
    } else {
        std::erase_if(list.records, [](const MetaRecord& r) {
            return r.op == MetaOp::SetViewportExt || r.op == MetaOp::SetViewportOrg;
        });
        // Bounds are inclusive, so one is added: left 10 and right 109 give 110, an extent of 100.
        // The maximum keeps the extent at one or more when the bounds are empty, such as 0 to -1.
        window = {info.bounds.left, info.bounds.top,
                  std::max(ClampedSum(info.bounds.right, 1), ClampedSum(info.bounds.left, 1)),
                  std::max(ClampedSum(info.bounds.bottom, 1), ClampedSum(info.bounds.top, 1))};
    }
    if (!framed) {
        MetaRecord mode(MetaOp::SetMapMode), origin(MetaOp::SetWindowOrg),
            extent(MetaOp::SetWindowExt);
        mode.a[0] = MM_ANISOTROPIC;
        origin.a[0] = window.left, origin.a[1] = window.top;
        // The left edge is negated in 64 bits, as the lowest 32-bit value has no positive
        // counterpart. A flipped frame keeps its negative extent and thus its orientation.
        extent.a[0] = ClampedSum(window.right, -std::int64_t(window.left));
        extent.a[1] = ClampedSum(window.bottom, -std::int64_t(window.top));
        // The mode must precede the extent, which GDI ignores in fixed mapping modes, and all
        // three must precede the drawing.
        list.records.insert(list.records.begin(), {mode, origin, extent});
    }
    // The conversion runs in full for a size query and again for the fetch.
    return CopyBits(WriteWmf(list), size, buffer);
}

HENHMETAFILE WINAPI SetWinMetaFileBits(UINT size, const BYTE* data, HDC,
                                       const METAFILEPICT* picture) {
    MetaList list;
    if (!ReadWmf(data, size, list)) return nullptr;
    EmfWriteInfo info;
    if (picture && (picture->mm == MM_ANISOTROPIC || picture->mm == MM_ISOTROPIC)) {
        // The picture's mapping comes first: a metafile that only sets its window (as most do)
        // is scaled by it, as it would be played into the picture.
        MetaRecord mode(MetaOp::SetMapMode);
        mode.a[0] = picture->mm;
        list.records.insert(list.records.begin(), mode);
        // Only positive extents give a real size in 0.01 mm. With zero or negative ones no frame
        // is passed, and the writer works one out from the drawing.
        if (picture->xExt > 0 && picture->yExt > 0) {
            info.hasFrame = true;
            info.frame = {0, 0, picture->xExt, picture->yExt};
        }
    }
    return NewEnhMetafileHandle(WriteEmf(list, info));
}
