// libFuzzer target for the metafile readers and players: the input is played as a Windows
// metafile (first byte even) or an enhanced metafile (odd) onto a small bitmap, and converted
// to the other format. Built with -DTESSALYNE_FUZZ=ON and clang (see README.md).
#include "platform/win32.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace {

// A fresh bitmap DC per input, so that every run starts from the same state.
struct Target {
    HDC dc = CreateCompatibleDC(nullptr);
    HBITMAP bitmap = CreateBitmap(64, 64, 1, 32, nullptr);
    HGDIOBJ old = SelectObject(dc, bitmap);
    ~Target() {
        SelectObject(dc, old);
        DeleteObject(bitmap);
        DeleteDC(dc);
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    Target target;
    if (size < 1) return 0;
    const BYTE* bytes = data + 1;
    UINT n = UINT(size - 1);
    if (data[0] % 2 == 0) {
        HMETAFILE mf = SetMetaFileBitsEx(n, bytes);
        if (!mf) return 0;
        PlayMetaFile(target.dc, mf);
        HENHMETAFILE emf = SetWinMetaFileBits(n, bytes, nullptr, nullptr);
        if (emf) DeleteEnhMetaFile(emf);
        DeleteMetaFile(mf);
    } else {
        HENHMETAFILE emf = SetEnhMetaFileBits(n, bytes);
        if (!emf) return 0;
        RECT rect{0, 0, 64, 64};
        PlayEnhMetaFile(target.dc, emf, &rect);
        UINT wmfSize = GetWinMetaFileBits(emf, 0, nullptr, MM_ANISOTROPIC, nullptr);
        std::vector<BYTE> wmf(wmfSize);
        if (wmfSize) GetWinMetaFileBits(emf, wmfSize, wmf.data(), MM_ANISOTROPIC, nullptr);
        DeleteEnhMetaFile(emf);
    }
    return 0;
}
