// The text of the information box: the number of selected objects, the settings summary when
// nothing is selected, or the kind, name and (for a path) the measurements of one object.
#pragma once

#include <cstdint>
#include <string>

struct InfoBoxFacts {
    int selectedCount;
    int kind; // the selected object's kind (its body opcode), 0 nothing selected
    int subkind;
    std::uint32_t options;
    int unit;               // measuring unit 0-4
    const char* objectName; // from its SaveState line; null or empty when it has none
    const char* smartName;  // its smart-object name; null or empty when it is not one
    bool measured;          // a path whose measurements follow
    double width, height, area, perimeter; // in screen pixels
    double unitFactor;                     // units per screen pixel
};

// True for a selection the box measures as a path.
bool IsInfoBoxPath(int kind, int subkind);
// The whole text; it grows as needed, whatever the lengths of the entries and names.
std::string BuildInfoBoxText(char* const* texts, const InfoBoxFacts& facts);
