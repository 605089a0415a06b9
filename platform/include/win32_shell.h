// Shell, sound and help: ShellExecuteA (open a file with its desktop application through
// xdg-open), sndPlaySoundA and PlaySoundA (WAVE images on ALSA), WinHelpA (no help viewer here).
#pragma once

#include "platform/include/win32_types.h"

// ---- ShellExecuteA ------------------------------------------------------------------------------

// Opens file (or, when file is the Windows folder's NOTEPAD.EXE, the text file named by
// parameters) with xdg-open, which is not waited for. Returns a value > 32 on success, else
// SE_ERR_FNF (the file does not exist), SE_ERR_NOASSOC (no xdg-open, or a verb other than
// "open") or SE_ERR_ACCESSDENIED.
HINSTANCE ShellExecuteA(HWND hwnd, LPCSTR operation, LPCSTR file, LPCSTR parameters,
                        LPCSTR directory, INT showCommand);

#define SE_ERR_FNF 2
#define SE_ERR_PNF 3
#define SE_ERR_ACCESSDENIED 5
#define SE_ERR_OOM 8
#define SE_ERR_SHARE 26
#define SE_ERR_ASSOCINCOMPLETE 27
#define SE_ERR_DDETIMEOUT 28
#define SE_ERR_DDEFAIL 29
#define SE_ERR_DDEBUSY 30
#define SE_ERR_NOASSOC 31
#define SE_ERR_DLLNOTFOUND 32

// ---- Sound --------------------------------------------------------------------------------------

#define SND_SYNC 0x0000
#define SND_ASYNC 0x0001
#define SND_NODEFAULT 0x0002
#define SND_MEMORY 0x0004
#define SND_LOOP 0x0008
#define SND_NOSTOP 0x0010
#define SND_PURGE 0x0040
#define SND_NOWAIT 0x00002000
#define SND_ALIAS 0x00010000
#define SND_FILENAME 0x00020000
#define SND_RESOURCE 0x00040004

// sound is a WAVE image in memory (SND_MEMORY) or a file name; NULL stops the sound playing.
// SND_SYNC plays it to its end before returning, SND_ASYNC in the background, SND_LOOP (with
// SND_ASYNC) again and again until stopped. FALSE for a bad image, a missing file or no sound
// device; there is no default sound.
BOOL sndPlaySoundA(LPCSTR sound, UINT flags);
BOOL PlaySoundA(LPCSTR sound, HMODULE module, DWORD flags);

// ---- Help ---------------------------------------------------------------------------------------

#define HELP_CONTEXT 0x0001
#define HELP_QUIT 0x0002
#define HELP_INDEX 0x0003
#define HELP_CONTENTS 0x0003
#define HELP_HELPONHELP 0x0004

// There is no help viewer: always FALSE, so the caller's failure path runs.
BOOL WinHelpA(HWND hwnd, LPCSTR helpFile, UINT command, ULONG_PTR data);
