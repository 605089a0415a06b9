/*
 * Puts up to two description texts into the comment header at the top of the drawing's line list.
 * One scan notes where the BRect, Desc and EOH lines stand, then the list is edited at those
 * places. The scan stops at the first line that is neither a ';' nor a '*' comment, so a
 * look-alike further down is left alone.
 */
#include "editor/drawing_header.h"

#include "base/line_list.h"
#include "base/strings.h"
#include "engine/drawing_document.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

bool StartsWith(const TextLine* line, const char* key) {
    const char* text = GetLineText(line);
    while (*text == ' ') ++text;
    return strncasecmp(text, key, std::strlen(key)) == 0;
}

bool IsHeaderComment(const TextLine* line) {
    const char* text = GetLineText(line);
    while (*text == ' ') ++text;
    return *text == ';' || *text == '*';
}

} // namespace

int WriteDrawingDescription(const char* desc1, const char* desc2) {
    const bool has1 = desc1 && desc1[0];
    const bool has2 = desc2 && desc2[0];
    if (!has1 && !has2) return 0;
    LineList* list = &GetDrawingDocument()->drawing;
    TextLine* brect = nullptr;
    TextLine* lines[2] = {};
    TextLine* eoh = nullptr;
    for (TextLine* line = *list; line && IsHeaderComment(line); line = line->next) {
        if (StartsWith(line, ";BRect=")) brect = line;
        if (StartsWith(line, ";Desc1=")) lines[0] = line;
        if (StartsWith(line, ";Desc2=")) lines[1] = line;
        if (StartsWith(line, ";EOH")) {
            eoh = line;
            break;
        }
    }
    if (!eoh) {
        // The last argument 1 inserts behind the given line, 0 before it.
        eoh = brect ? InsertLine(list, brect, ";EOH", 0, 1) : InsertLine(list, *list, ";EOH", 0, 0);
        if (!eoh) return -1;
    }
    const char* texts[2] = {desc1, desc2};
    for (int i = 0; i < 2; ++i) {
        if (!texts[i] || !texts[i][0]) continue;
        char value[64];
        CopyString(value, texts[i], 63);
        char line[80];
        // Seven characters of key and at most 63 of text make 70, so nothing is cut here.
        std::snprintf(line, sizeof line, ";Desc%d=%s", i + 1, value);
        TextLine* written =
            lines[i] ? ReplaceLineText(list, lines[i], line, 0) : InsertLine(list, eoh, line, 0, 0);
        if (!written) return -1;
    }
    return 0;
}
