// DEVMODEA and DEVNAMES blocks as PrintDlgA hands them out and takes them back: movable global
// memory, DEVMODEA in its public 156-byte form, DEVNAMES with its three strings after the header.
// Blocks coming back are read with every offset and length checked against the block.
#pragma once

#include "platform/gdi/printer_device.h"
#include "platform/include/win32_kernel.h"
#include "platform/include/win32_print.h"

#include <string>

namespace platform {

// Device names are kept to 31 characters, as DEVMODEA and the program's copies hold them.
std::string ShortDeviceName(const std::string& name);

// New movable blocks, or null when memory runs out.
HGLOBAL NewDevMode(const PrinterSetup& setup);
HGLOBAL NewDevNames(const PrinterQueue& queue, const PrinterSetup& setup);

// Applies the fields a DEVMODEA sets (by dmFields) to setup: orientation, paper size (which wins
// over paper length and width unless it is DMPAPER_USER), length, width, copies. The device name
// goes to setup.device. False when the block holds no DEVMODEA.
bool ReadDevMode(HGLOBAL block, PrinterSetup& setup);
// The three strings of a DEVNAMES block; false when an offset or string leaves the block.
bool ReadDevNames(HGLOBAL block, std::string& driver, std::string& device, std::string& output);

} // namespace platform
