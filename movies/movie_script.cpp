/*
 * Moves a movie between its script file and the MovieState. Reading resets the state first, then
 * takes the description lines itself and hands the others one by one to ParseMovieScriptLine,
 * which sets global fields or extends the state's scene list. Writing rebuilds the header from
 * those fields, lets FormatMovieScriptLines filter the scene list into a line builder, and after a
 * complete save reads the file back into the same state.
 */
#include "movies/movie_script.h"

#include "base/csv_fields.h"
#include "base/strings.h"
#include "base/text_files.h"
#include "movies/script_line_fields.h"

#include <cstring>
#include <string>
#include <strings.h>

namespace {

// Null text counts as empty. The size is narrowed to 16 bits, so it must lie between 1 and 32768.
void CopyField(char* out, std::size_t size, const char* text) {
    CopyString(out, text ? text : "", static_cast<std::int16_t>(size - 1));
}

} // namespace

std::int16_t ReadMovieScript(MovieState* state, const char* folder, const char* name) {
    if (!state) return -1;
    // Copied before ResetMovie, so a caller may pass the state's own folder and scriptName.
    char folderCopy[260], nameCopy[260];
    CopyField(folderCopy, sizeof folderCopy, folder);
    CopyField(nameCopy, sizeof nameCopy, name);
    ResetMovie(state);
    CopyField(state->folder, sizeof state->folder, folderCopy);
    CopyField(state->scriptName, sizeof state->scriptName, nameCopy);
    LineList lines = nullptr;
    const std::int16_t loaded = LoadLineList(folderCopy, nameCopy, &lines, 0, 0);
    // Only these two statuses give up, with the state already reset and renamed; after any other
    // one the loaded lines are still applied.
    if (loaded == -1 || loaded == -2) {
        FreeLineList(&lines);
        return -1;
    }
    // A line too long for a list (no script line is) ends the read like a control character.
    std::int16_t result = loaded == kLineTooLong ? -2 : 0;
    for (TextLine* line = lines; line; line = line->next) {
        const char* text = GetLineText(line);
        // Tested before the line is applied, so nothing of a rejected line reaches the state.
        if (!IsPlainText(text)) {
            result = -2;
            break;
        }
        if (strncasecmp(text, ";Desc1=", 7) == 0)
            CopyField(state->desc1, sizeof state->desc1, text + 7);
        else if (strncasecmp(text, ";Desc2=", 7) == 0)
            CopyField(state->desc2, sizeof state->desc2, text + 7);
        else
            ParseMovieScriptLine(state, text);
    }
    FreeLineList(&lines);
    return result;
}

void ParseMovieScriptLine(MovieState* state, const char* line) {
    if (!state || !line) return;
    // A field the line does not have reads as empty: 0, clamped, or the empty text.
    if (strncasecmp(line, "MG1", 3) == 0) {
        ScriptLineFields f(line);
        state->framesPerSecond = 1;
        state->continuous = 0;
        // Field 0 is the keyword, so values start at 1. "MG1,250,1" is held to 100 frames per
        // second; the lower bound of 1 keeps the rate usable as the divisor of the timer interval.
        f.Integer(1, &state->framesPerSecond, 1, 100);
        f.Integer(2, &state->continuous, 0, 1);
    } else if (strncasecmp(line, "MG2", 3) == 0) {
        ScriptLineFields f(line);
        state->backgroundKind = 0;
        state->backgroundColour = 0;
        state->backgroundDrawing[0] = '\0';
        f.Integer(1, &state->backgroundKind, 0, 3);
        f.Word(2, &state->backgroundColour);
        f.Text(3, state->backgroundDrawing, sizeof state->backgroundDrawing);
    } else if (strncasecmp(line, "SCN", 3) == 0 || strncasecmp(line, "CEL", 3) == 0 ||
               strncasecmp(line, "PTH", 3) == 0) {
        TextLine* added = InsertLine(&state->script, nullptr, line, 0, 1);
        // A scene counts only when its line was really stored, and the count stops at the 16-bit
        // maximum.
        if (added && strncasecmp(line, "SCN", 3) == 0 && state->sceneCount < 32767)
            ++state->sceneCount;
    }
}

void FormatMovieScriptLines(MovieState* state, void (*add)(void* user, const char* line),
                            void* user) {
    if (!state || !add) return;
    for (TextLine* line = state->script; line; line = line->next) {
        char* text = GetLineText(line);
        // Trims the text inside the state's own list, so formatting also changes the script in
        // memory.
        TrimTrailingBlanks(text);
        // After a skipped "CEL,0," line its PTH line comes round as the loop's next line, matches
        // neither branch and so drops out too.
        if (strncasecmp(text, "SCN", 3) == 0) {
            add(user, text);
        } else if (strncasecmp(text, "CEL", 3) == 0 && strncasecmp(text, "CEL,0,", 6) != 0) {
            add(user, text);
            // A CEL line goes with the PTH line after it; one without (a hand-edited script)
            // is written alone, and the line after it is taken as it comes.
            TextLine* next = line->next;
            if (next && strncasecmp(GetLineText(next), "PTH", 3) == 0) {
                TrimTrailingBlanks(GetLineText(next));
                add(user, GetLineText(next));
                // Stands on the PTH line, so that the loop's step goes on behind it.
                line = next;
            }
        }
    }
}

std::int16_t WriteMovieScript(MovieState* state, const char* folder, const char* name) {
    if (!state || !state->script) return -1;
    char folderCopy[260], nameCopy[260];
    CopyField(folderCopy, sizeof folderCopy, folder);
    CopyField(nameCopy, sizeof nameCopy, name);
    // Clears what an earlier background left behind, so MG2 carries no stale colour or drawing.
    // This changes the state even if the save then fails.
    if (state->backgroundKind == BackgroundNone) {
        state->backgroundDrawing[0] = '\0';
        state->backgroundColour = 0;
    }
    LineListBuilder lines;
    std::string text;
    lines.AddDescribedHeader("[QEK Movie Script]", state->desc1, state->desc2);
    lines.Add("");
    lines.Add(
        ("MG1," + std::to_string(state->framesPerSecond) + "," + std::to_string(state->continuous))
            .c_str());
    char drawing[260];
    MakeScriptPath(state->backgroundDrawing, drawing, sizeof drawing);
    text = "MG2," + std::to_string(state->backgroundKind) + "," +
           std::to_string(static_cast<std::int32_t>(state->backgroundColour)) + ",";
    text += ScriptTextField(drawing);
    lines.Add(text.c_str());
    lines.Add("");
    FormatMovieScriptLines(
        state, [](void* user, const char* line) { static_cast<LineListBuilder*>(user)->Add(line); },
        &lines);
    const std::int16_t saved = lines.Save(folderCopy, nameCopy);
    if (saved == -1) return -1;
    // The new folder and name are taken over even when writing failed part way, but modified is
    // then left as it was.
    CopyField(state->folder, sizeof state->folder, folderCopy);
    CopyField(state->scriptName, sizeof state->scriptName, nameCopy);
    if (saved != 0) return -2;
    state->modified = 0;
    ReadMovieScript(state, folderCopy, nameCopy);
    return 0;
}
