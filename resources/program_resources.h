// The program's own resources (menus, accelerator tables, bitmaps, cursors, icon), compiled from
// the files in this folder by tools/rescomp.
#pragma once

#include "platform/kernel/resource_table.h"

namespace tessalyne {

extern const platform::ResourceModule kProgramResources;

// Makes kProgramResources the module the platform's resource loaders search. The program calls it
// once at start, before anything loads a menu, bitmap, cursor or icon; a test that loads the
// program's resources calls it first too.
void RegisterProgramResources();

} // namespace tessalyne
