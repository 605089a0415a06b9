// LoadBitmapA: a bitmap of the program's resources as a screen-compatible colour bitmap.
#include "platform/gdi/bitmap_object.h"
#include "platform/kernel/resource_table.h"
#include "platform/user/failure_points.h"

// Takes only integer resource ids: a string name, a null instance, an unknown id or a failed
// bitmap allocation all give null.
HBITMAP LoadBitmapA(HINSTANCE instance, LPCSTR name) {
    if (instance == nullptr || !IS_INTRESOURCE(name)) return nullptr;
    if (platform::ConsumeFailure(platform::FailurePoint::ResourceLoad)) return nullptr;
    const platform::BitmapResource* res =
        platform::FindBitmapResource(static_cast<unsigned>(reinterpret_cast<UINT_PTR>(name)));
    if (res == nullptr) return nullptr;
    std::shared_ptr<platform::BitmapObject> bitmap =
        platform::NewBitmap(res->width, res->height, false);
    if (!bitmap) return nullptr;
    // The resource holds its pixels row after row without padding, so with a width of 10 the pixel
    // at x 3, y 2 is element 23.
    for (int y = 0; y < res->height; ++y)
        for (int x = 0; x < res->width; ++x)
            bitmap->Pixels().Row(y)[x] = res->pixels[static_cast<size_t>(y * res->width + x)];
    return static_cast<HBITMAP>(bitmap->Handle());
}
