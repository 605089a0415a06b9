/*
 * Registers the program's compiled resource table with the platform's resource loaders.
 */
#include "resources/program_resources.h"

namespace tessalyne {

void RegisterProgramResources() {
    platform::RegisterResourceModule(&kProgramResources);
}

} // namespace tessalyne
