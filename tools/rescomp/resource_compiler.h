// The resource compiler: reads a resource script with its palette and picture files and writes
// the C++ source of one platform::ResourceModule (platform/kernel/resource_table.h).
#pragma once

#include "tools/rescomp/pixel_art.h"
#include "tools/rescomp/resource_script.h"

#include <string>
#include <vector>

namespace rescomp {

// A picture statement with its pictures read.
struct CompiledImage {
    ImageKind kind = ImageKind::Bitmap;
    std::uint16_t id = 0;
    std::vector<PixelArt> pictures; // one; icons one per size, ascending
};

struct CompiledResources {
    ResourceScript script;
    std::vector<CompiledImage> images;   // each kind in ascending id order
    std::vector<std::string> inputFiles; // every file read, the script first
};

// Checks a picture against what its kind needs: a bitmap is opaque and has no hotspot; a cursor
// is 32 x 32, black, white, transparent or inverting, with its hotspot given; an icon picture is
// square and has no inverting pixels.
bool CheckPicture(ImageKind kind, const PixelArt& art, std::string& error);

// Reads and checks everything the script at scriptPath names. An icon needs a 32 x 32 picture and
// no two of the same size.
bool CompileResources(const std::string& scriptPath, CompiledResources& resources,
                      std::string& error);

// The C++ source defining `const platform::ResourceModule <qualifiedName>` (for example
// "tessalyne::kProgramResources"), after including includeHeader, which declares it.
std::string GenerateModuleSource(const CompiledResources& resources,
                                 const std::string& includeHeader,
                                 const std::string& qualifiedName);

// Whole-file helpers; false when the file cannot be read, or written completely (the output is
// written to a temporary file beside it and renamed over it).
bool ReadTextFile(const std::string& path, std::string& text);
bool WriteTextFile(const std::string& path, const std::string& text);

} // namespace rescomp
