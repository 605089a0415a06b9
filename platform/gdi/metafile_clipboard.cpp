#include "platform/gdi/metafile_clipboard.h"

#include "platform/gdi/bitmap_object.h"
#include "platform/gdi/metafile_bytes.h"
#include "platform/gdi/metafile_handles.h"
#include "platform/gdi/metafile_record.h"
#include "platform/gdi/png_writer.h"
#include "platform/include/win32_kernel.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace platform {
namespace {

constexpr std::uint32_t kPlaceableKey = 0x9AC6CDD7;

// A METAFILEPICT block for a metafile the block then owns; null (metafile deleted) on failure.
HANDLE NewPictBlock(HMETAFILE metafile, LONG xExt, LONG yExt) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(METAFILEPICT));
    auto* pict = block ? static_cast<METAFILEPICT*>(GlobalLock(block)) : nullptr;
    if (!pict) {
        if (block) GlobalFree(block);
        DeleteMetaFile(metafile);
        return nullptr;
    }
    *pict = {MM_ANISOTROPIC, xExt, yExt, metafile};
    GlobalUnlock(block);
    return block;
}

// The enhanced metafile of a METAFILEPICT block, its frame the block's extents; null on failure.
HENHMETAFILE EnhMetafileOfPict(HANDLE metafilePict) {
    auto* pict = static_cast<METAFILEPICT*>(GlobalLock(metafilePict));
    if (!pict) return nullptr;
    HENHMETAFILE emf = nullptr;
    if (auto wmf = LookupMetafile(pict->hMF))
        emf = SetWinMetaFileBits(UINT(wmf->Bytes().size()), wmf->Bytes().data(), nullptr, pict);
    GlobalUnlock(metafilePict);
    return emf;
}

bool RenderPng(HENHMETAFILE metafile, std::string* png) {
    auto emf = LookupEnhMetafile(metafile);
    if (!emf) return false;
    EmfHeaderInfo info = EnhHeader(*emf);
    double width = (double(info.frame.right) - info.frame.left) * 96 / 2540;
    double height = (double(info.frame.bottom) - info.frame.top) * 96 / 2540;
    if (!(width > 0 && height > 0)) {
        width = double(info.bounds.right) - info.bounds.left + 1;
        height = double(info.bounds.bottom) - info.bounds.top + 1;
    }
    if (!(width > 0 && height > 0)) return false;
    double scale = std::min(1.0, kMaxPicturePixels / std::max(width, height));
    int w = std::max(1, int(std::lround(width * scale)));
    int h = std::max(1, int(std::lround(height * scale)));
    std::shared_ptr<BitmapObject> bitmap = NewBitmap(w, h, false);
    if (!bitmap) return false;
    bitmap->Pixels().Fill(kPixelWhite);
    HDC dc = CreateCompatibleDC(nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap->Handle());
    RECT target{0, 0, w, h};
    bool played = PlayEnhMetaFile(dc, metafile, &target);
    SelectObject(dc, old);
    DeleteDC(dc);
    bool ok = played && EncodePng(bitmap->Pixels(), png);
    DeleteObject(bitmap->Handle());
    return ok;
}

} // namespace

HANDLE MetafilePictFromEnhMetafile(HANDLE enhMetafile) {
    auto emf = LookupEnhMetafile(HENHMETAFILE(enhMetafile));
    if (!emf) return nullptr;
    UINT size = GetWinMetaFileBits(HENHMETAFILE(enhMetafile), 0, nullptr, MM_ANISOTROPIC, nullptr);
    std::vector<BYTE> bits(size);
    if (size == 0 || GetWinMetaFileBits(HENHMETAFILE(enhMetafile), size, bits.data(),
                                        MM_ANISOTROPIC, nullptr) != size)
        return nullptr;
    HMETAFILE wmf = SetMetaFileBitsEx(size, bits.data());
    if (!wmf) return nullptr;
    EmfHeaderInfo info = EnhHeader(*emf);
    return NewPictBlock(wmf, ClampedSum(info.frame.right, -std::int64_t(info.frame.left)),
                        ClampedSum(info.frame.bottom, -std::int64_t(info.frame.top)));
}

void ReleaseEnhMetafile(HANDLE enhMetafile) {
    DeleteEnhMetaFile(HENHMETAFILE(enhMetafile));
}

void ReleaseMetafilePict(HANDLE metafilePict) {
    auto* pict = static_cast<METAFILEPICT*>(GlobalLock(metafilePict));
    if (pict) {
        DeleteMetaFile(pict->hMF);
        GlobalUnlock(metafilePict);
    }
    GlobalFree(metafilePict);
}

bool EnhMetafileToBytes(HANDLE enhMetafile, std::string* bytes) {
    auto emf = LookupEnhMetafile(HENHMETAFILE(enhMetafile));
    if (!emf || !bytes) return false;
    bytes->assign(emf->Bytes().begin(), emf->Bytes().end());
    return true;
}

HANDLE EnhMetafileFromBytes(const std::string& bytes) {
    return SetEnhMetaFileBits(UINT(bytes.size()), reinterpret_cast<const BYTE*>(bytes.data()));
}

bool MetafilePictToBytes(HANDLE metafilePict, std::string* bytes) {
    if (!bytes) return false;
    auto* pict = static_cast<METAFILEPICT*>(GlobalLock(metafilePict));
    if (!pict) return false;
    auto wmf = LookupMetafile(pict->hMF);
    LONG xExt = pict->xExt, yExt = pict->yExt;
    GlobalUnlock(metafilePict);
    if (!wmf) return false;
    ByteWriter header;
    header.U32(kPlaceableKey);
    header.U16(0);
    header.I16(0);
    header.I16(0);
    header.I16(std::int16_t(std::clamp<LONG>(xExt, 0, 32767)));
    header.I16(std::int16_t(std::clamp<LONG>(yExt, 0, 32767)));
    header.U16(2540);
    header.U32(0);
    std::uint16_t sum = 0;
    for (std::size_t i = 0; i < 20; i += 2)
        sum ^= std::uint16_t(header.Bytes()[i] | header.Bytes()[i + 1] << 8);
    header.U16(sum);
    bytes->assign(header.Bytes().begin(), header.Bytes().end());
    bytes->append(wmf->Bytes().begin(), wmf->Bytes().end());
    return true;
}

HANDLE MetafilePictFromBytes(const std::string& bytes) {
    const auto* data = reinterpret_cast<const BYTE*>(bytes.data());
    ByteReader r(data, bytes.size());
    LONG xExt = 0, yExt = 0;
    std::size_t skip = 0;
    std::uint32_t key = 0;
    if (r.U32(0, key) && key == kPlaceableKey && r.Has(0, 22)) {
        xExt = r.I16At(10) - r.I16At(6);
        yExt = r.I16At(12) - r.I16At(8);
        std::uint16_t unitsPerInch = r.U16At(14);
        if (unitsPerInch > 0) {
            xExt = LONG(std::int64_t(xExt) * 2540 / unitsPerInch);
            yExt = LONG(std::int64_t(yExt) * 2540 / unitsPerInch);
        }
        skip = 22;
    }
    HMETAFILE wmf = SetMetaFileBitsEx(UINT(bytes.size() - skip), data + skip);
    return wmf ? NewPictBlock(wmf, xExt, yExt) : nullptr;
}

bool ClipboardPicturePng(UINT format, const std::string& bytes, std::string* png) {
    HENHMETAFILE emf = nullptr;
    if (format == CF_ENHMETAFILE) {
        emf = HENHMETAFILE(EnhMetafileFromBytes(bytes));
    } else if (format == CF_METAFILEPICT) {
        if (HANDLE pict = MetafilePictFromBytes(bytes)) {
            emf = EnhMetafileOfPict(pict);
            ReleaseMetafilePict(pict);
        }
    }
    if (!emf) return false;
    bool ok = RenderPng(emf, png);
    DeleteEnhMetaFile(emf);
    return ok;
}

} // namespace platform
