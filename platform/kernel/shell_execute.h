// ShellExecuteA's side of the platform: files are opened with xdg-open, and the Windows folder
// holds a marker NOTEPAD.EXE while xdg-open is there, so that the program's "open this text with
// the system editor" finds an editor to ask for.
#pragma once

#include <string>
#include <vector>

namespace platform {

// Writes the marker NOTEPAD.EXE into the Windows folder (a Linux path) when xdg-open is on PATH
// and the marker is missing.
void WriteShellMarkers(const std::string& windowsFolder);

// When the back end is headless, ShellExecuteA records the command instead of running it, unless
// a test turns launching on.
void SetShellLaunching(bool on);
// The last command ShellExecuteA ran or would have run (an argument vector), or empty.
std::vector<std::string> LastShellCommand();

} // namespace platform
