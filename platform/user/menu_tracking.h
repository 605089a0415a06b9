// TEMPORARY until menu tracking lands
#pragma once
#include "platform/user/window.h"
namespace platform {
inline void TrackMenuBarByMouse(Window*, POINT) {}
inline void TrackMenuBarByKey(Window*, unsigned char) {}
inline void EndMenuTrackingFor(Window*) {}
inline void RedrawMenuBar(Window*) {}
}
