// The one header through which program code reaches the platform layer: our own subset of the
// Win32 API (names, types, constants and semantics), implemented on Linux.
#pragma once

#include "platform/include/win32_types.h"
#include "platform/include/win32_kernel.h"
#include "platform/include/win32_gdi.h"
#include "platform/include/win32_text.h"
#include "platform/include/win32_metafile.h"
#include "platform/include/win32_user.h"
#include "platform/include/win32_controls.h"
#include "platform/include/win32_print.h"
#include "platform/include/win32_shell.h"
