// TEMPORARY until painting lands
#pragma once
#include "platform/user/window.h"
namespace platform {
inline void RepaintAfterGeometryChange(Window*, const RECT&, const RECT&, bool, bool) {}
inline bool DefaultPaintMessage(Window*, UINT, WPARAM, LPARAM, LRESULT*) { return false; }
}
