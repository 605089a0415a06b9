// tessalyne_rescomp <script> <output.cpp>: compiles the program's resource files into the C++
// source of tessalyne::kProgramResources (resources/program_resources.h).
#include "tools/rescomp/resource_compiler.h"

#include <cstdio>

// Returns 2 for a wrong argument count, 1 when compiling or writing fails and 0 on success. The
// source is generated in memory and written only after every input has passed its checks, so an
// input error leaves an existing output file as it was.
int main(int argc, char** argv) {
    if (argc != 3) {
        std::fprintf(stderr, "usage: %s <resource script> <output.cpp>\n", argv[0]);
        return 2;
    }
    rescomp::CompiledResources resources;
    std::string error;
    if (!rescomp::CompileResources(argv[1], resources, error)) {
        std::fprintf(stderr, "%s\n", error.c_str());
        return 1;
    }
    const std::string source = rescomp::GenerateModuleSource(
        resources, "resources/program_resources.h", "tessalyne::kProgramResources");
    if (!rescomp::WriteTextFile(argv[2], source)) {
        std::fprintf(stderr, "%s: cannot be written\n", argv[2]);
        return 1;
    }
    return 0;
}
