// The seams other units build on: recording DCs hand calls over in logical units, vector DCs
// hand geometry over in device units, window DCs draw into a shared surface.
#include "canvas.h"

#include "platform/gdi/dc_recorder.h"
#include "platform/gdi/vector_device.h"

#include <sstream>

namespace {

using gditest::Canvas;

// Writes each call as one line of text, so that a test can compare order and arguments in a single
// step. The lines go to a vector held by reference, because the recorder itself is handed over to
// the DC; that vector must outlive the recorder.
class LogRecorder : public platform::DcRecorder {
public:
    explicit LogRecorder(std::vector<std::string>& log) : log_(log) {}
    void SaveDC() override { log_.push_back("SaveDC"); }
    void RestoreDC(int level) override { log_.push_back("RestoreDC " + std::to_string(level)); }
    void SelectObject(platform::GdiObject& o) override {
        log_.push_back("SelectObject " + std::to_string(int(o.Kind())));
    }
    void SetMapMode(int mode) override { log_.push_back("SetMapMode " + std::to_string(mode)); }
    void SetWindowExt(int x, int y) override {
        log_.push_back("SetWindowExt " + std::to_string(x) + " " + std::to_string(y));
    }
    // The refusal is deliberate: the test checks that this result reaches the caller of BeginPath.
    BOOL BeginPath() override {
        log_.push_back("BeginPath");
        return FALSE;
    }
    BOOL Rectangle(int l, int t, int r, int b) override {
        std::ostringstream s;
        s << "Rectangle " << l << " " << t << " " << r << " " << b;
        log_.push_back(s.str());
        return TRUE;
    }
    BOOL Polygon(const POINT*, int count) override {
        log_.push_back("Polygon " + std::to_string(count));
        return TRUE;
    }
    // Notes only the size and whether the source DC has a surface to read from, since the caller's
    // BitBlt arrives here too, with equal source and destination sizes.
    BOOL StretchBlt(int, int, int w, int h, platform::DeviceContext* source, int, int, int, int,
                    DWORD) override {
        log_.push_back("StretchBlt " + std::to_string(w) + " " + std::to_string(h) +
                       (source && source->GetSurface() ? " with source" : " no source"));
        return TRUE;
    }

private:
    std::vector<std::string>& log_;
};

TEST(RecordingDc, HandsCallsOverInLogicalUnitsAndDrawsNothing) {
    std::vector<std::string> log;
    HDC dc = platform::CreateRecordingDC(std::make_unique<LogRecorder>(log));
    ASSERT_NE(dc, nullptr);
    EXPECT_EQ(GetObjectType(dc), DWORD(OBJ_METADC));
    SetMapMode(dc, MM_ANISOTROPIC);
    SetWindowExtEx(dc, 8500, 11000, nullptr);
    // The level comes from the DC's own state, as the recorder's SaveDC returns nothing.
    EXPECT_EQ(SaveDC(dc), 1);
    HPEN pen = CreatePen(PS_SOLID, 3, 0);
    HGDIOBJ old = SelectObject(dc, pen);
    EXPECT_EQ(old, GetStockObject(BLACK_PEN)) << "the state is kept as on any DC";
    EXPECT_TRUE(Rectangle(dc, 100, 200, 4000, 5000));
    POINT p[] = {{0, 0}, {10, 0}, {0, 10}};
    EXPECT_TRUE(Polygon(dc, p, 3));
    EXPECT_FALSE(BeginPath(dc)) << "this recorder keeps no paths";
    // The relative level is handed over as given; the log shows -1 and not the level it leads to.
    EXPECT_TRUE(RestoreDC(dc, -1));
    Canvas source(4, 4);
    EXPECT_TRUE(BitBlt(dc, 0, 0, 4, 4, source.dc(), 0, 0, SRCCOPY));
    // There is no surface behind the DC, so no pixel can be read. This query and the two after it
    // leave no line in the log.
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 96);
    EXPECT_EQ(GetDeviceCaps(dc, TECHNOLOGY), DT_METAFILE);
    // MM_ANISOTROPIC is 8 and a pen is kind 1. The coordinates are those the test passed,
    // untouched by the window extent of 8500 by 11000.
    const std::vector<std::string> expected = {"SetMapMode 8",
                                               "SetWindowExt 8500 11000",
                                               "SaveDC",
                                               "SelectObject 1",
                                               "Rectangle 100 200 4000 5000",
                                               "Polygon 3",
                                               "BeginPath",
                                               "RestoreDC -1",
                                               "StretchBlt 4 4 with source"};
    EXPECT_EQ(log, expected);
    DeleteDC(dc);
    DeleteObject(pen);
}

TEST(RecordingDc, DeletionHookReportsDeletedObjects) {
    // Static storage lets the hook reach the vector without a capture.
    static std::vector<platform::ObjectKind> deleted;
    platform::SetObjectDeletedHook([](platform::GdiObject& o) { deleted.push_back(o.Kind()); });
    HBRUSH b = CreateSolidBrush(0);
    DeleteObject(b);
    // Stock objects outlive DeleteObject, so the hook must stay silent here and the count stays at
    // one.
    DeleteObject(GetStockObject(BLACK_BRUSH));
    // The hook is removed before the assertions, because a failing ASSERT leaves the test at once
    // and would keep it installed for later tests.
    platform::SetObjectDeletedHook(nullptr);
    ASSERT_EQ(deleted.size(), 1u);
    EXPECT_EQ(deleted[0], platform::ObjectKind::Brush);
}

// Turns each piece of geometry into one line of text in its own log. The clip is recorded only for
// fills, and only by its right edge, which is enough to tell that the page rectangle arrived.
class LogVector : public platform::VectorDevice {
public:
    std::vector<std::string> log;
    void FillPolygons(const platform::Contours& contours, int fillMode, COLORREF colour,
                      const platform::Region& clip) override {
        std::ostringstream s;
        s << "Fill mode " << fillMode << " colour " << colour << " clip " << clip.Bounds().right;
        for (const auto& c : contours)
            for (const platform::PointD& p : c) s << " " << p.x << "," << p.y;
        log.push_back(s.str());
    }
    void StrokePolyline(const std::vector<platform::PointD>& points, bool closed,
                        const platform::VectorPen& pen, const platform::Region&) override {
        std::ostringstream s;
        s << "Stroke " << (closed ? "closed" : "open") << " width " << pen.width << " style "
          << pen.style << (pen.opaqueGaps ? " gaps" : "");
        for (const platform::PointD& p : points) s << " " << p.x << "," << p.y;
        log.push_back(s.str());
    }
    void DrawImage(const RECT& dest, const platform::Surface& image,
                   const platform::Region&) override {
        std::ostringstream s;
        s << "Image " << dest.left << "," << dest.top << "," << dest.right << "," << dest.bottom
          << " " << image.Width() << "x" << image.Height() << " " << std::hex << image.At(0, 0);
        log.push_back(s.str());
    }
    // Answers one code and returns 0 for the others. The output is written as a POINT, so the
    // caller must supply one for that code.
    int Escape(int code, int, const void*, void* out) override {
        if (code != GETPHYSPAGESIZE) return 0;
        *static_cast<POINT*>(out) = {5100, 6600};
        return 1;
    }
};

TEST(VectorDc, HandsGeometryOverInDeviceUnits) {
    auto device = std::make_unique<LogVector>();
    // The device is moved into the DC below, so this plain pointer is the way back to its log. It
    // is read before DeleteDC, while the DC still owns the device.
    LogVector* log = device.get();
    platform::DeviceCaps caps;
    caps.Set(LOGPIXELSX, 600);
    caps.Set(LOGPIXELSY, 600);
    caps.Set(TECHNOLOGY, DT_RASPRINTER);
    HDC dc = platform::CreateVectorDC(std::move(device), caps, RECT{0, 0, 4800, 6000});
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    POINT size{};
    EXPECT_EQ(Escape(dc, GETPHYSPAGESIZE, 0, nullptr, &size), 1);
    EXPECT_EQ(size.x, 5100);
    EXPECT_EQ(Escape(dc, 99, 0, nullptr, &size), 0);
    EXPECT_EQ(GetPixel(dc, 0, 0), CLR_INVALID);

    SetMapMode(dc, MM_ANISOTROPIC);
    // Doubles every logical unit. The rectangle 1..5 by 1..3 becomes device 2..10 by 2..6, and its
    // outline runs through the centres of the outermost pixels, from 2.5 to 9.5 and from 2.5 to
    // 5.5.
    SetViewportExtEx(dc, 2, 2, nullptr);
    HBRUSH brush = CreateSolidBrush(RGB(0, 0, 255));
    SelectObject(dc, brush);
    Rectangle(dc, 1, 1, 5, 3);
    // A width of 0 is handed over as one device unit, not scaled. The gaps are opaque because the
    // background mode is still the default.
    HPEN dotted = CreatePen(PS_DOT, 0, 0);
    SelectObject(dc, dotted);
    MoveToEx(dc, 0, 0, nullptr);
    // The end point 10 maps to 20 and then moves to the pixel centre, 20.5.
    LineTo(dc, 10, 0);
    Canvas picture(2, 1, RGB(1, 2, 3));
    StretchBlt(dc, 0, 0, 100, 50, picture.dc(), 0, 0, 2, 1, SRCCOPY);
    // RGB(0, 0, 255) is 0xFF0000 as a COLORREF, or 16711680. The picture's pixel prints as 10203
    // because a surface keeps red in the high byte, unlike COLORREF.
    const std::vector<std::string> expected = {
        "Fill mode 1 colour 16711680 clip 4800 2.5,2.5 9.5,2.5 9.5,5.5 2.5,5.5",
        "Stroke closed width 1 style 0 2.5,2.5 9.5,2.5 9.5,5.5 2.5,5.5",
        "Stroke open width 1 style 2 gaps 0.5,0.5 20.5,0.5", "Image 0,0,200,100 2x1 10203"};
    EXPECT_EQ(log->log, expected);
    DeleteDC(dc);
    DeleteObject(brush);
    DeleteObject(dotted);
}

} // namespace
