// Stacking of top-level windows: topmost windows above all others, owned windows above their
// owner; raising a window raises the windows it owns with it. Children stack in creation order
// (the last created on top), which is also their paint and tab order.
#pragma once

#include "platform/user/window.h"

namespace platform {

// Puts a new top-level window at the top of its band (topmost or normal).
void InsertTopLevel(Window* w);
// Raises w with the windows it owns, within its band; tells the back end.
void RaiseTopLevel(Window* w);
void LowerTopLevel(Window* w);
void SetTopmost(Window* w, bool topmost);
// Moves w right below insertAfter (a top-level of the same band).
void PlaceTopLevelBelow(Window* w, Window* insertAfter);
// Children: moves child to the top (end of the creation order) or the bottom (front).
void RaiseChild(Window* child);
void LowerChild(Window* child);

} // namespace platform
