/*
 * Holds the single settings record, built with its defaults on first use.
 */
#include "toolkit/toolkit_settings.h"

ToolkitSettings& GetToolkitSettings() {
    static ToolkitSettings settings;
    return settings;
}
