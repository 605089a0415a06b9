// The program folder: where the UI texts, templates, the INI file and the default folders live.
//
// It is the executable's folder when that holds the program's files (TSLYA.TXT) and is writable
// (a build tree, a portable copy). Otherwise it is $XDG_DATA_HOME/tessalyne (by default
// ~/.local/share/tessalyne), created on first start and filled from the installed data folder
// <prefix>/share/tessalyne for an executable in <prefix>/bin. Files already there are never
// overwritten.
#pragma once

#include <string>

namespace platform {

// Applies the rule for the given executable (a Linux path) and returns the folder as a Linux
// path; creates and fills the per-user folder when it is chosen and lacks the program's files.
std::string ChooseProgramFolder(const std::string& executablePath);

// The running program's executable and its program folder (chosen once per run).
std::string GetExecutablePath();
const std::string& GetProgramFolder();

// The per-user data folder: $XDG_DATA_HOME, or ~/.local/share.
std::string GetUserDataHome();

// Test hook: choose the program folder again at the next query.
void ResetProgramFolder();

} // namespace platform
