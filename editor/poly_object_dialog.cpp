/*
 * Edits the caller's shape values in place and shows the resulting outline beside the controls. An
 * edit reads the controls, passes the values through ApplyPolyObjectRules and writes the corrected
 * values back, with filling_ set so that the resulting notices are not taken for new edits. The
 * preview is then repainted from the same values with the outline functions the tool itself uses.
 * RunPolyObjectDialog holds a copy of the values and puts it back unless the dialog ends with OK.
 */
#include "editor/poly_object_dialog.h"

#include "base/numbers.h"
#include "editor/dialog_support.h"
#include "editor/drawing_tools.h"
#include "editor/poly_object_tool.h"
#include "engine/drawing_context.h"
#include "engine/graphics_kernel.h"
#include "toolkit/check_box.h"
#include "toolkit/dialog.h"
#include "toolkit/group_box.h"
#include "toolkit/spin_button.h"
#include "toolkit/ui_objects.h"

#include <algorithm>
#include <memory>
#include <new>

namespace {

// HandleMessage tests the ids from kShapeSpin to kCurvedRadio as one range, and the three number
// spinners get kVertexSpin + k, so these values must stay consecutive. kPreviewId lies outside the
// range.
constexpr int kShapeSpin = 1001;
constexpr int kVertexSpin = 1002;
constexpr int kFirstPercentSpin = 1003;
constexpr int kSecondPercentSpin = 1004;
constexpr int kStraightRadio = 1005;
constexpr int kCurvedRadio = 1006;
constexpr int kPreviewId = 1007;

class PolyObjectDialog : public XLibDialog {
public:
    PolyObjectDialog(WindowBase* owner, PolyObjectParams* params)
        : XLibDialog(owner, kBlankDialogTemplateId, 3, 1), p_(*params) {
        LoadDialogTexts(texts_, 850);
        // Entries 1 to 5 must follow the order of the shape values 0 to 4, because the spinner's
        // index is stored directly as p_.shape.
        for (int k = 0; k < 5; ++k) shapes_[k] = texts_[1 + k];
        new XLibGroup(this, "", 0, 16, 16, 212, 200, kGroupEtched, 0, 0, 0);
        shape_ = new XLibSpinButton(this, "", kShapeSpin, 32, 32, 180, 24, kSpinSunkenFrame, 3, 0,
                                    0, 0, 0, 0, 0, "", shapes_, 5, 0);
        shape_->SetHint(texts_[9]);
        const int rows[3] = {64, 96, 136};
        for (int k = 0; k < 3; ++k) {
            AddDialogLabel(this, texts_[15 + k], 32, rows[k], 116, 24);
            spins_[k] = new XLibSpinButton(this, "", kVertexSpin + k, 156, rows[k], 56, 24,
                                           kSpinSunkenFrame, 3, 0, k == 0 ? 3.0f : 0.0f, 100, 1, 0,
                                           0, "", nullptr, 0, 0);
            spins_[k]->SetHint(texts_[10 + k]);
        }
        new XLibGroup(this, "", 0, 32, 168, 180, 32, kGroupEtched, 0, 0, 0);
        straight_ = new XLibCheck(this, texts_[18], kStraightRadio, 40, 176, 82, 16,
                                  kCheckRadio | kCheckBoxLeft, 0, 0);
        straight_->SetHint(texts_[13]);
        curved_ = new XLibCheck(this, texts_[19], kCurvedRadio, 122, 176, 82, 16,
                                kCheckRadio | kCheckBoxLeft, 0, 0);
        curved_->SetHint(texts_[14]);
        preview_ = new XLibTButton(this, "", kPreviewId, 244, 16, 168, 168,
                                   kTButtonOwnerDraw | kTButtonSunkenFrame, 0, 0, 0);
        AddReservedButton(this, IdHints, 244, 192);
        AddReservedButton(this, IdOk, 276, 192);
        AddReservedButton(this, IdCancel, 348, 192);
    }

    // The rules run before the first display, so a square that arrives with 7 vertices is shown,
    // and stored, with 4.
    void OnCreated() override {
        SetDialogClientSize(hwnd, 428, 232);
        SetWindowTextA(hwnd, texts_[0]);
        ApplyAndShow();
    }

    int CanClose() override {
        ReadControls();
        ApplyAndShow();
        return 1;
    }

    LRESULT HandleMessage(HWND window, UINT message, WPARAM wParam, LPARAM lParam) override {
        const int id = LOWORD(wParam);
        if (message == MsgOwnerDraw && id == kPreviewId) {
            PaintPreview();
            return 0;
        }
        if (message == WM_COMMAND && !filling_ && id >= kShapeSpin && id <= kCurvedRadio) {
            // ReadControls looks at curved_ alone, so a click on the straight radio has to clear
            // it before the controls are read; otherwise the outline would stay curved.
            if (id == kStraightRadio) curved_->SetChecked(false);
            if (id == kCurvedRadio) straight_->SetChecked(false);
            // The shape is taken over here because ReadControls leaves it alone. Changing a
            // 7-vertex gear to a square reads 7 from the spinner, and the rules then make it 4.
            if (id == kShapeSpin) p_.shape = shape_->GetIndex();
            ReadControls();
            ApplyAndShow();
            InvalidateRect(preview_->hwnd, nullptr, TRUE);
            if (id == kShapeSpin) UpdateWindow(preview_->hwnd);
            return 0;
        }
        return XLibDialog::HandleMessage(window, message, wParam, lParam);
    }

private:
    // Nothing is checked against a range here; both callers go on to ApplyAndShow, which clamps
    // the values.
    void ReadControls() {
        p_.vertices = static_cast<std::int16_t>(RoundToLong(spins_[0]->GetValue()));
        p_.innerPercent = static_cast<std::int16_t>(RoundToLong(spins_[1]->GetValue()));
        p_.secondPercent = static_cast<std::int16_t>(RoundToLong(spins_[2]->GetValue()));
        p_.curved = curved_->IsChecked() ? 1 : 0;
    }

    // The range is set before the values, since it depends on the shape. A star with 7 vertices
    // and a second percentage of 50 becomes 8 vertices with a range of 4 to 100 in steps of 2, and
    // the spinner changes from 7 to 8.
    void ApplyAndShow() {
        int low = 3, high = 100, step = 1;
        ApplyPolyObjectRules(&p_, &low, &high, &step);
        filling_ = true;
        shape_->SetIndex(p_.shape);
        spins_[0]->SetRange(static_cast<float>(low), static_cast<float>(high),
                            static_cast<float>(step), 0);
        Show(spins_[0], p_.vertices);
        Show(spins_[1], p_.innerPercent);
        Show(spins_[2], p_.secondPercent);
        straight_->SetChecked(p_.curved == 0);
        curved_->SetChecked(p_.curved != 0);
        filling_ = false;
    }

    // A spinner shows a value only when it holds another, so that typing goes on undisturbed.
    static void Show(XLibSpinButton* spin, int value) {
        if (RoundToLong(spin->GetValue()) != value) spin->SetValue(static_cast<float>(value));
    }

    void PaintPreview() {
        HWND pane = preview_->hwnd;
        HDC dc = GetDC(pane);
        if (!dc) return;
        const int w = preview_->w;
        const int h = preview_->h;
        auto context = std::make_unique<DrawingContext>();
        if (InitDrawingContext(pane, dc, context.get(), kOutputPlainWindow) == 0) {
            // The attributes are copied before the clip and pen change, so that the drawing state
            // can be put back after the preview.
            const GxAttributes saved = *GetGxAttributes();
            const RECT clip{2, 2, w - 3, h - 3};
            SetClipMode(&clip, 1);
            const RECT clear{2, 2, w - 4, h - 4};
            FillRect(dc, &clear, GetUiBrush(5));
            SetPenColor(0xFF0000, true);
            // The fixed drag point sets both size and turn: in a pane of 168 by 168 the centre is
            // (84, 84) and the radius 80, with the first direction towards the upper left corner.
            const std::vector<POINT> points =
                ComputePolyObjectPoints(POINT{w / 2, h / 2}, POINT{4, 4}, p_);
            DrawPolyObjectOutline(context.get(), points, p_.curved != 0);
            SetGxAttributes(&saved);
            const RECT oldClip{saved.clipLeft, saved.clipTop, saved.clipRight, saved.clipBottom};
            SetClipMode(&oldClip, 1);
        }
        ReleaseDC(pane, dc);
    }

    PolyObjectParams& p_;
    UiTextTable<20, 800> texts_;
    const char* shapes_[5] = {};
    bool filling_ = false; // controls being set from the values: their notices are not edits
    XLibSpinButton* shape_ = nullptr;
    XLibSpinButton* spins_[3] = {};
    XLibCheck* straight_ = nullptr;
    XLibCheck* curved_ = nullptr;
    XLibTButton* preview_ = nullptr;
};

} // namespace

void ApplyPolyObjectRules(PolyObjectParams* p, int* minVertices, int* maxVertices,
                          int* vertexStep) {
    int low = 3, high = 100, step = 1;
    // The percentages are clamped but never forced, so going from star to circle and back keeps
    // them.
    p->shape = static_cast<std::int16_t>(std::clamp<int>(p->shape, 0, 4));
    p->innerPercent = static_cast<std::int16_t>(std::clamp<int>(p->innerPercent, 0, 100));
    p->secondPercent = static_cast<std::int16_t>(std::clamp<int>(p->secondPercent, 0, 100));
    switch (p->shape) {
    case PolyShapeCircle:
        p->vertices = 8;
        p->curved = 1;
        low = high = 8;
        break;
    case PolyShapeSquare:
        p->vertices = 4;
        p->curved = 0;
        low = high = 4;
        break;
    case PolyShapeGear:
        p->curved = 0;
        break;
    case PolyShapeStar:
        // Outer points of the star alternate between full and second radius, which closes only
        // with an even count. With 5 vertices there are 10 nodes, and the closing node 10 would
        // get the second radius while node 0 has the full one; 6 vertices give 12 nodes and both
        // ends agree.
        if (p->secondPercent < 100) {
            p->vertices = static_cast<std::int16_t>((p->vertices + 1) & ~1);
            low = 4;
            step = 2;
        }
        break;
    default:
        break;
    }
    // The clamp follows the rounding to even: 101 first becomes 102 and then 100, which is still
    // even.
    p->vertices = static_cast<std::int16_t>(std::clamp<int>(p->vertices, low, high));
    p->curved = p->curved ? 1 : 0;
    if (minVertices) *minVertices = low;
    if (maxVertices) *maxVertices = high;
    if (vertexStep) *vertexStep = step;
}

// The dialog writes through the pointer while it is open, hence the copy. An owner without a
// window object or a failed allocation also gives -1.
int RunPolyObjectDialog(HWND owner, PolyObjectParams* params) {
    if (!params) return -1;
    const PolyObjectParams saved = *params;
    WindowBase* ownerObject = FindOwnerObject(owner);
    auto* dialog = ownerObject ? new (std::nothrow) PolyObjectDialog(ownerObject, params) : nullptr;
    if (dialog && dialog->Create() == StatusOk) return 0;
    *params = saved;
    return -1;
}
