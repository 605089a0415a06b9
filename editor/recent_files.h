// The list of the five most recent drawings (folder and name pairs in the settings), most recent
// first.
#pragma once

#include "engine/app_settings.h"

// Puts folder\name at the top of the list: an entry with the same folder and name (compared
// without regard to case) is taken out first, the others move down and the fifth is dropped.
// Nothing happens when either text is empty.
void AddRecentEntry(AppSettings* settings, const char* folder, const char* name);
// True when entry i (0-4) has both a folder and a name.
bool HasRecentEntry(const AppSettings* settings, int i);
