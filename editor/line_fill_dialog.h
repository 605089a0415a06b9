// The line and fill style dialog: fill type, the three colours, line width and pattern, curve
// fineness and the gradient values of a GxAttributes record, with the fields the user changed.
#pragma once

#include "engine/graphics_kernel.h"
#include "platform/win32.h"

#include <cstdint>

// Bits of the fields whose value at OK differs from the value on entry.
using GxAttributeChanges = std::uint32_t;
inline constexpr GxAttributeChanges kChangedRenderType = 0x10;
inline constexpr GxAttributeChanges kChangedPenColor = 0x20;
inline constexpr GxAttributeChanges kChangedFillColor = 0x40;
inline constexpr GxAttributeChanges kChangedFillColor2 = 0x80;
inline constexpr GxAttributeChanges kChangedLineStyle = 0x100;
inline constexpr GxAttributeChanges kChangedLineWidth = 0x200;
inline constexpr GxAttributeChanges kChangedBezier = 0x400;
inline constexpr GxAttributeChanges kChangedFillMode = 0x800;
inline constexpr GxAttributeChanges kChangedGradientType = 0x1000;
inline constexpr GxAttributeChanges kChangedGradientSteps = 0x2000;
inline constexpr GxAttributeChanges kChangedGradientOffsetX = 0x4000;
inline constexpr GxAttributeChanges kChangedGradientOffsetY = 0x8000;
inline constexpr GxAttributeChanges kChangedGradientAngle = 0x10000;
inline constexpr GxAttributeChanges kChangedGradientParameter = 0x20000;

// The mask of the fields in which after differs from before.
GxAttributeChanges CompareGxAttributes(const GxAttributes& before, const GxAttributes& after);
// Edits the record in place: 0 on OK with the mask in changes; -1 otherwise, with the record
// as it came in and the mask 0.
int RunLineFillStyleDialog(HWND owner, GxAttributes* attributes, const char* caption,
                           GxAttributeChanges* changes);
