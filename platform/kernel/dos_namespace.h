// The DOS-style file namespace: drive letters, per-drive current folders, and the mapping of DOS
// names (Windows-1252, backslashes) to Linux paths (UTF-8, slashes).
//
// Drive C: is the root of the Linux file system. Further drives come from the environment
// variable TESSALYNE_DRIVES, a list of letter=folder pairs separated by ';', for example
// "D=/mnt/data;E=/media/usb" (the folder must be an absolute path to an existing folder).
// Each drive keeps its own current folder, as DOS does. Each component of a name is looked up as
// given and, when that finds nothing, without regard to case (Windows-1252 letters). Full names
// must stay below MAX_PATH characters.
#pragma once

#include <string>
#include <string_view>

namespace platform {

// Reads the drive setting and the process's current folder again (start-up and tests).
void ResetDosNamespace();

// Drive numbers are 1 for A: to 26 for Z:.
bool IsDriveMapped(int drive);
int GetCurrentDriveNumber();
bool SetCurrentDriveNumber(int drive);
// The drive's current folder in full DOS form ("D:\" for its root).
std::string GetDriveCurrentFolder(int drive);

// The full DOS form of a name ("C:\home\anna\x.qek", a root as "C:\"): drive and folder
// supplied from the current ones, '/' taken as '\', "." and ".." applied, trailing dots and
// blanks of each component removed. False (with the last error set) for an invalid name, an
// unmapped drive or a full name of MAX_PATH characters or more.
bool GetFullDosName(std::string_view name, std::string& fullName);

// The Linux path a DOS name stands for. Components that exist under another letter case are
// found that way; those that do not exist are kept as given (so new files can be created).
bool DosNameToLinux(std::string_view name, std::string& linuxPath);

// The DOS name of an absolute (or current-folder relative) Linux path, on the mapped drive whose
// folder holds it most closely. False when a character has no Windows-1252 form (it is then
// written as '?') or the name would be too long.
bool LinuxToDosName(std::string_view linuxPath, std::string& dosName);

// Looks a Windows-1252 name up in a Linux folder: the entry itself when it exists, else the first
// (in byte order) whose name equals it ignoring case; the name as given when none does.
std::string FindEntryNoCase(const std::string& linuxFolder, std::string_view name);

// The program's command line from main()'s arguments: each argument is taken as a file name of
// the folder the program was started in and converted to its full DOS name; the names are
// joined with blanks. False (and an empty line) when a name has no DOS form or the line would
// exceed 255 characters.
bool ConvertCommandLine(int argc, char** argv, std::string& commandLine);

} // namespace platform
