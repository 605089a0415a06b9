/*
 * Converts print settings into the two global-memory blocks that a print dialog exchanges with its
 * caller, and back. The New functions allocate a movable block, fill it under a lock and unlock it
 * before returning the handle; nothing here frees it, so it belongs to whoever receives it. The
 * Read functions work through a scoped lock, compare the block's size with what they need before
 * copying a header out, and take a string from DEVNAMES only when its terminator lies inside the
 * block.
 */
#include "platform/user/print_dialog_records.h"

#include <algorithm>
#include <cstddef>
#include <cstring>

namespace platform {
namespace {

// A locked view of a block, unlocked when it goes.
class Locked {
public:
    // The size stays 0 when the lock fails. Members are initialised in declaration order, so data_
    // must stay declared before size_, which reads it.
    explicit Locked(HGLOBAL block)
        : block_(block), data_(static_cast<unsigned char*>(GlobalLock(block))),
          size_(data_ ? GlobalSize(block) : 0) {}
    ~Locked() {
        if (data_) GlobalUnlock(block_);
    }
    // A copy would unlock the same block twice.
    Locked(const Locked&) = delete;
    Locked& operator=(const Locked&) = delete;
    unsigned char* Data() const { return data_; }
    std::size_t Size() const { return size_; }

private:
    HGLOBAL block_;
    unsigned char* data_;
    std::size_t size_;
};

// The NUL-terminated string at offset, or false when it does not end inside the block.
bool StringAt(const Locked& view, std::size_t offset, std::string& out) {
    // Past this test at least one byte is left to search, and the subtraction below cannot wrap
    // round.
    if (offset >= view.Size()) return false;
    const unsigned char* start = view.Data() + offset;
    const void* nul = std::memchr(start, 0, view.Size() - offset);
    if (!nul) return false;
    out.assign(reinterpret_cast<const char*>(start),
               static_cast<const unsigned char*>(nul) - start);
    return true;
}

} // namespace

std::string ShortDeviceName(const std::string& name) {
    return name.substr(0, CCHDEVICENAME - 1);
}

HGLOBAL NewDevMode(const PrinterSetup& setup) {
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, sizeof(DEVMODEA));
    if (!block) return nullptr;
    auto* dm = static_cast<DEVMODEA*>(GlobalLock(block));
    std::string name = ShortDeviceName(setup.device);
    std::memcpy(dm->dmDeviceName, name.c_str(), name.size() + 1);
    dm->dmSpecVersion = DM_SPECVERSION;
    dm->dmSize = sizeof(DEVMODEA);
    dm->dmDriverExtra = 0;
    // Flags the members a reader may take; ReadDevMode skips a value whose bit is missing.
    dm->dmFields = DM_ORIENTATION | DM_PAPERSIZE | DM_PAPERLENGTH | DM_PAPERWIDTH | DM_COPIES;
    dm->dmOrientation = setup.orientation;
    dm->dmPaperSize = setup.paperSize;
    int width = setup.paperWidth, length = setup.paperLength;
    // A known paper code overrides the measurements in setup, so that code and size agree within
    // the block.
    if (const PaperKind* kind = FindPaper(setup.paperSize))
        width = kind->width, length = kind->length;
    // The member is a signed short and ReadDevMode takes only positive values: 40000 becomes
    // 32767, and 0 becomes 1.
    dm->dmPaperWidth = short(std::clamp(width, 1, 32767));
    dm->dmPaperLength = short(std::clamp(length, 1, 32767));
    dm->dmCopies = setup.copies;
    dm->dmScale = 100;
    GlobalUnlock(block);
    return block;
}

// Header, driver, device and output follow each other, each string with its terminator. After the
// 8-byte header, an 8-character driver and a 3-character device give the offsets 8, 17 and 21.
HGLOBAL NewDevNames(const PrinterQueue& queue, const PrinterSetup& setup) {
    std::string device = ShortDeviceName(queue.name);
    std::string output = (queue.IsPdfFile() && !setup.output.empty() ? setup.output : queue.output)
                             .substr(0, MAX_PATH - 1);
    std::size_t driverAt = sizeof(DEVNAMES), deviceAt = driverAt + queue.driver.size() + 1,
                outputAt = deviceAt + device.size() + 1, size = outputAt + output.size() + 1;
    HGLOBAL block = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, size);
    if (!block) return nullptr;
    auto* bytes = static_cast<unsigned char*>(GlobalLock(block));
    DEVNAMES header{WORD(driverAt), WORD(deviceAt), WORD(outputAt),
                    WORD(queue.isDefault ? DN_DEFAULTPRN : 0)};
    std::memcpy(bytes, &header, sizeof header);
    std::memcpy(bytes + driverAt, queue.driver.c_str(), queue.driver.size() + 1);
    std::memcpy(bytes + deviceAt, device.c_str(), device.size() + 1);
    std::memcpy(bytes + outputAt, output.c_str(), output.size() + 1);
    GlobalUnlock(block);
    return block;
}

bool ReadDevMode(HGLOBAL block, PrinterSetup& setup) {
    Locked view(block);
    // The members read below all lie before dmColor, so a shorter DEVMODEA that reaches this far
    // is accepted.
    constexpr std::size_t needed = offsetof(DEVMODEA, dmColor);
    if (!view.Data() || view.Size() < needed) return false;
    DEVMODEA dm{};
    // Bounded by the block as well as the struct; members the block does not reach stay 0.
    std::memcpy(&dm, view.Data(), std::min(view.Size(), sizeof dm));
    if (dm.dmSize < needed) return false;
    // The name may fill all of its bytes without a terminator.
    dm.dmDeviceName[CCHDEVICENAME - 1] = 0;
    setup.device = reinterpret_cast<const char*>(dm.dmDeviceName);
    if (dm.dmFields & DM_ORIENTATION)
        setup.orientation =
            dm.dmOrientation == DMORIENT_LANDSCAPE ? DMORIENT_LANDSCAPE : DMORIENT_PORTRAIT;
    // Length and width come before the paper size, so that a known paper overwrites them below.
    if (dm.dmFields & DM_PAPERLENGTH && dm.dmPaperLength > 0) setup.paperLength = dm.dmPaperLength;
    if (dm.dmFields & DM_PAPERWIDTH && dm.dmPaperWidth > 0) setup.paperWidth = dm.dmPaperWidth;
    if (dm.dmFields & DM_PAPERSIZE) {
        if (const PaperKind* kind = FindPaper(dm.dmPaperSize)) {
            setup.paperSize = kind->code;
            setup.paperWidth = kind->width;
            setup.paperLength = kind->length;
        } else if (dm.dmPaperSize == DMPAPER_USER) {
            setup.paperSize = DMPAPER_USER;
        }
    }
    if (dm.dmFields & DM_COPIES && dm.dmCopies > 0)
        setup.copies = std::min<short>(dm.dmCopies, 999);
    return true;
}

bool ReadDevNames(HGLOBAL block, std::string& driver, std::string& device, std::string& output) {
    Locked view(block);
    if (!view.Data() || view.Size() < sizeof(DEVNAMES)) return false;
    DEVNAMES header;
    std::memcpy(&header, view.Data(), sizeof header);
    // Stops at the first string that fails, so on false the earlier outputs may already be
    // changed.
    return StringAt(view, header.wDriverOffset, driver) &&
           StringAt(view, header.wDeviceOffset, device) &&
           StringAt(view, header.wOutputOffset, output);
}

} // namespace platform
