/*
 * Lets the user choose the pixel size of a bitmap by resolution or by direct entry, and shows how
 * large the file will be. A choice in the list goes through FromResolution, which sets both spin
 * buttons; an edit of a spin button goes through ToCustom, which sets the list to its last entry.
 * Both end in ShowSize, which stores the file size that CanClose later checks against the free
 * space. The busy_ flag keeps these updates of one control from being taken for input in another.
 */
#include "editor/bmp_export_dialog.h"

#include "editor/dialog_support.h"
#include "toolkit/dialog.h"
#include "toolkit/spin_button.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

// Within the range of the 16-bit results, and a multiple of 16 (1875 * 16), so rounding the width
// down leaves this limit as it is.
constexpr int kMaxPixels = 30000;
// Bytes that must remain free beyond the file itself.
constexpr std::int64_t kRoomToSpare = 25000;

const char* const kResolutions[] = {"72  dpi",  "150  dpi",  "300  dpi",
                                    "600  dpi", "1000  dpi", "Custom"};
// Index of the last entry in kResolutions. The entries before it must begin with their number,
// which atoi reads up to the first space.
constexpr int kCustom = 5;

std::int32_t ClampPixels(double value) {
    // Written as a negation so that a value that is not a number gives 1 as well.
    if (!(value >= 1)) return 1;
    return value > kMaxPixels ? kMaxPixels : static_cast<std::int32_t>(value);
}

class BmpExportDialog : public XLibDialog {
public:
    BmpExportDialog(WindowBase* owner, std::int32_t width, std::int32_t height,
                    std::uint64_t freeBytes, std::int16_t* pixelWidth, std::int16_t* pixelHeight)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), width_(width), height_(height),
          freeBytes_(freeBytes), resultWidth_(pixelWidth), resultHeight_(pixelHeight) {
        // The texts are used by position: 0 is the caption, 1 to 4 the labels, 5 to 8 the hints
        // and 9 the message about missing room.
        LoadDialogTexts(texts_, 120);
        for (int i = 0; i < 4; ++i) AddDialogLabel(this, texts_[1 + i], 16, 16 + 40 * i, 120, 24);
        resolution_ = new XLibSpinButton(this, "", kBmpResolution, 144, 16, 120, 24,
                                         kSpinSunkenFrame | kSpinHasHint, 3, 0, 0, 0, 0, 0, 0, "",
                                         kResolutions, 6, 0);
        widthSpin_ = new XLibSpinButton(this, "", kBmpPixelWidth, 144, 56, 120, 24,
                                        kSpinSunkenFrame | kSpinNumbers | kSpinHasHint, 3, 0, 1,
                                        kMaxPixels, 8, 0, 1, "", nullptr, 0, 0);
        heightSpin_ = new XLibSpinButton(this, "", kBmpPixelHeight, 144, 96, 120, 24,
                                         kSpinSunkenFrame | kSpinNumbers | kSpinHasHint, 3, 0, 1,
                                         kMaxPixels, 1, 0, 1, "", nullptr, 0, 0);
        sizeLine_ = new XLibTButton(this, "", kBmpFileSize, 144, 136, 120, 24,
                                    kTButtonSunken | kTButtonLeft, 0, 0, 0);
        AddReservedButton(this, IdOk, 128, 176);
        AddReservedButton(this, IdCancel, 200, 176);
    }

    void OnCreated() override {
        SetDialogClientSize(hwnd, 280, 216);
        SetWindowTextA(hwnd, texts_[0]);
        // The colour depth of the screen enters the file size, so it has to be read before
        // FromResolution shows the first one.
        HDC dc = GetDC(hwnd);
        bitsPerPixel_ = GetDeviceCaps(dc, BITSPIXEL);
        planes_ = GetDeviceCaps(dc, PLANES);
        ReleaseDC(hwnd, dc);
        resolution_->SetHint(texts_[5]);
        widthSpin_->SetHint(texts_[6]);
        heightSpin_->SetHint(texts_[7]);
        sizeLine_->SetHint(texts_[8]);
        FromResolution();
    }

    LRESULT HandleMessage(HWND, UINT message, WPARAM wParam, LPARAM) override {
        if (message != WM_COMMAND || busy_) return 0;
        switch (LOWORD(wParam)) {
        case kBmpResolution:
            FromResolution();
            break;
        case kBmpPixelWidth:
            // Clearing the low four bits rounds down to a multiple of 16, so 1000 becomes 992;
            // anything below 16 becomes 0 and is raised on the next line. The height is not
            // adjusted to match.
            pixelWidth_ = ClampPixels(std::lround(widthSpin_->GetValue())) & ~15;
            if (pixelWidth_ < 16) pixelWidth_ = 16;
            ToCustom();
            break;
        case kBmpPixelHeight:
            pixelHeight_ = ClampPixels(std::lround(heightSpin_->GetValue()));
            ToCustom();
            break;
        default:
            break;
        }
        return 0;
    }

    // Returning 0 keeps the dialog open. A cancelled dialog closes at once and leaves the caller's
    // results untouched; they are written only after the room check has passed.
    int CanClose() override {
        if (status != StatusOk) return 1;
        if (static_cast<std::int64_t>(freeBytes_) < fileSize_ + kRoomToSpare) {
            MessageBoxA(hwnd, texts_[9], GetSettings()->title, MB_TASKMODAL | MB_ICONINFORMATION);
            return 0;
        }
        *resultWidth_ = static_cast<std::int16_t>(pixelWidth_);
        *resultHeight_ = static_cast<std::int16_t>(pixelHeight_);
        return 1;
    }

private:
    void FromResolution() {
        const int index = resolution_->GetIndex();
        // With Custom or no selection there is no resolution to compute from, so the current pixel
        // size stays.
        if (index < 0 || index >= kCustom) {
            ShowSize();
            return;
        }
        ComputeBmpPixelSize(std::atoi(kResolutions[index]), width_, height_, &pixelWidth_,
                            &pixelHeight_);
        // HandleMessage ignores commands while this is set; otherwise a command raised by SetValue
        // would switch the list to Custom.
        busy_ = true;
        widthSpin_->SetValue(static_cast<float>(pixelWidth_));
        heightSpin_->SetValue(static_cast<float>(pixelHeight_));
        busy_ = false;
        ShowSize();
    }

    void ToCustom() {
        busy_ = true;
        resolution_->SetIndex(kCustom);
        busy_ = false;
        ShowSize();
    }

    // Shows plain bytes up to 10239, KB with three decimals from 10240 (10.000), and MB from
    // 1048576 (1.000).
    void ShowSize() {
        fileSize_ = ComputeBmpFileSize(pixelWidth_, pixelHeight_, bitsPerPixel_, planes_);
        char text[64];
        std::int16_t color = 1;
        if (fileSize_ <= 10239) {
            std::snprintf(text, sizeof text, "%ld  bytes", static_cast<long>(fileSize_));
        } else if (fileSize_ <= 0xFFFFF) {
            std::snprintf(text, sizeof text, "%.3f  KB", static_cast<double>(fileSize_) / 1024.0);
            color = 7;
        } else {
            std::snprintf(text, sizeof text, "%.3f  MB",
                          static_cast<double>(fileSize_) / 1048576.0);
            color = 10;
        }
        std::int16_t background = 0;
        // The same test as in CanClose, so the colours announce beforehand whether OK will be
        // refused.
        if (static_cast<std::int64_t>(freeBytes_) < fileSize_ + kRoomToSpare)
            color = 5;
        else
            background = 3;
        sizeLine_->SetColors(background, 0, color);
        sizeLine_->SetText(text);
    }

    UiTextTable<10, 1000> texts_;
    std::int32_t width_;
    std::int32_t height_;
    std::uint64_t freeBytes_;
    std::int16_t* resultWidth_;
    std::int16_t* resultHeight_;
    std::int32_t pixelWidth_ = 16;
    std::int32_t pixelHeight_ = 1;
    // Set by ShowSize and read by CanClose, so each change of the pixel size has to end in
    // ShowSize.
    std::int64_t fileSize_ = 0;
    int bitsPerPixel_ = 24;
    int planes_ = 1;
    bool busy_ = false;
    XLibSpinButton* resolution_;
    XLibSpinButton* widthSpin_;
    XLibSpinButton* heightSpin_;
    XLibTButton* sizeLine_;
};

} // namespace

void ComputeBmpPixelSize(int dpi, std::int32_t width, std::int32_t height, std::int32_t* pixelWidth,
                         std::int32_t* pixelHeight) {
    // A drawing 8500 by 11000 at 300 dpi gives 2550, which is rounded down to 2544. The height is
    // taken from the unrounded 2550 and becomes 3300.
    const double exact = static_cast<double>(dpi) * width * 0.001;
    std::int32_t w = ClampPixels(std::lround(exact)) & ~15;
    *pixelWidth = w < 16 ? 16 : w;
    // A drawing without width keeps its height at the resolution alone.
    const double h = width > 0 ? static_cast<double>(height) / width * exact
                               : static_cast<double>(dpi) * height * 0.001;
    *pixelHeight = ClampPixels(std::lround(h));
}

std::int64_t ComputeBmpFileSize(std::int32_t pixelWidth, std::int32_t pixelHeight, int bitsPerPixel,
                                int planes) {
    // The first cast keeps the product in 64 bits: 30000 rows of 3750 * 32 bytes are 3.6 billion.
    // A width that is a multiple of 16 divides by 8 exactly. For 2544 by 3300 at 24 bits and one
    // plane the result is 25185654, with 54 bytes for the headers.
    return static_cast<std::int64_t>(pixelHeight) * bitsPerPixel * planes * (pixelWidth / 8) + 54;
}

int RunBmpExportDialog(HWND owner, std::int32_t width, std::int32_t height, std::uint64_t freeBytes,
                       std::int16_t* pixelWidth, std::int16_t* pixelHeight) {
    WindowBase* ownerObject = FindOwnerObject(owner);
    // CanClose writes through both pointers without testing them, so they are checked here.
    if (!ownerObject || !pixelWidth || !pixelHeight) return -1;
    auto* dialog =
        new BmpExportDialog(ownerObject, width, height, freeBytes, pixelWidth, pixelHeight);
    return dialog->Create() == StatusOk ? 0 : -1;
}
