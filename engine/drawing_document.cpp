/*
 * Holds the edited drawing in one static document and carries its line lists through saving,
 * clearing and undo. TakeUndoSnapshot has to run before a change, since SwapUndo merely exchanges
 * the current lines with the copy left there. Saving and swapping both put another list in the
 * drawing's place, so they tell the editor through its hooks that the selection is gone. The
 * context is passed in as an argument, but the undo validity mark belongs to the static document
 * alone.
 */
#include "engine/drawing_document.h"

#include "base/paths.h"
#include "base/strings.h"
#include "base/text_files.h"
#include "engine/app_settings.h"
#include "engine/editor_hooks.h"
#include "engine/font_hooks.h"

#include <cstdio>
#include <cstring>
#include <strings.h>

namespace {

struct Document {
    DrawingContext context{};
    SelectionRecord* selectionRecord = nullptr;
    // Guards TakeUndoSnapshot against being entered again; one flag covers every context.
    bool takingSnapshot = false;
    // False after a snapshot that could not be made: the undo copy does not hold the drawing
    // as it was, so Undo must not show it.
    bool undoValid = true;
};

// Built on the first call and kept at one address, so comparing a context with
// &TheDocument().context tells whether it is the edited drawing.
Document& TheDocument() {
    static Document document;
    return document;
}

// Handed out as void*, so it is aligned for elements that need up to 8 bytes.
alignas(8) unsigned char selectionPoints[kSelectionPointBytes];

// The output needs 260 bytes: up to 259 characters and the terminator. Null text becomes an empty
// string.
void CopyField(char* out, const char* text) {
    CopyString(out, text ? text : "", 259);
}

bool Readable(const char* path) {
    return path[0] != '\0' && _access(path, 4) == 0;
}

// Leaves out untouched when the first join fails, so callers must initialise it beforehand.
void JoinThree(const char* a, const char* b, const char* c, char* out) {
    char middle[260];
    if (JoinPathCopy(a, b, middle) == 0) JoinPathCopy(middle, c, out);
}

} // namespace

DrawingContext* GetDrawingDocument() {
    return &TheDocument().context;
}

// The pointer is stored twice; GetSelectionRecord reads the document's copy, not the one in the
// context.
void LinkSelectionRecord(SelectionRecord* record) {
    TheDocument().selectionRecord = record;
    TheDocument().context.selectionRecord = record;
}

SelectionRecord* GetSelectionRecord() {
    return TheDocument().selectionRecord;
}

void* GetSelectionPoints() {
    return selectionPoints;
}

int LocateFile(char* path, char* folder, char* name, const char* base, const char* subfolder) {
    if (!folder || !name) return 1;
    // Emptied before the other arguments are checked, so results 1 and 2 cannot leave old names
    // behind.
    folder[0] = '\0';
    name[0] = '\0';
    if (!path || path[0] == '\0' || !base || base[0] == '\0' || !subfolder || subfolder[0] == '\0')
        return 1;
    char givenFolder[260], givenName[260];
    char pathCopy[260];
    // The split works on a copy, and path is written only after a hit, so a failed search leaves
    // it as given.
    CopyField(pathCopy, path);
    if (SplitPath(givenFolder, givenName, pathCopy) != 0 || givenName[0] == '\0') return 2;
    // Zero-filled so that a failed or skipped join leaves an empty candidate, which Readable
    // rejects. With path "art\logo.wmf", base "C:\Q" and subfolder "PIX" the order is
    // art\logo.wmf, C:\Q\PIX\logo.wmf, C:\Q\logo.wmf, C:\Q\art\logo.wmf; the first readable one
    // wins.
    char candidates[4][260] = {};
    JoinPathCopy(givenFolder, givenName, candidates[0]);
    JoinThree(base, subfolder, givenName, candidates[1]);
    JoinPathCopy(base, givenName, candidates[2]);
    if (givenFolder[0] != '\0') JoinThree(base, givenFolder, givenName, candidates[3]);
    for (const char* candidate : candidates) {
        if (!Readable(candidate)) continue;
        CopyField(path, candidate);
        CopyField(pathCopy, candidate);
        SplitPath(folder, name, pathCopy);
        return 0;
    }
    return 2;
}

void ClearDrawing(DrawingContext* context, int clearAll) {
    if (!context) return;
    if (context->drawing && GetFontHooks()->freeUsedFonts) GetFontHooks()->freeUsedFonts();
    FreeLineList(&context->drawing);
    FreeLineList(&context->undo);
    if (clearAll) {
        FreeLineList(&context->clipboard);
        FreeLineList(&context->selection);
    }
    FreeLineList(&context->smartObjects);
    // The undo copy now stands for an empty drawing, so the mark of an earlier failed snapshot no
    // longer applies.
    if (context == &TheDocument().context) TheDocument().undoValid = true;
    InitDrawingContext(GetSettings()->canvasWindow, nullptr, context, kOutputWindow);
    if (GetEditorHooks()->scrollView) GetEditorHooks()->scrollView(kScrollRecompute, 0);
}

int LoadDrawingFile(LineList* list, const char* folder, const char* name) {
    char folderCopy[260], nameCopy[260];
    CopyField(folderCopy, folder);
    CopyField(nameCopy, name);
    // A null folder is passed on as null rather than as the empty string CopyField would make of
    // it.
    return LoadLineList(folder ? folderCopy : nullptr, nameCopy, list, 255, 0);
}

int SaveDrawingFile(DrawingContext* context, const char* folder, const char* name) {
    if (!context) return -1;
    EditorHooks* editor = GetEditorHooks();
    // Runs before the lines are written, so the file gets the drawing as it stands after
    // deselection.
    if (editor->runEditOperation) editor->runEditOperation(kEditDeselect);
    char folderCopy[260], nameCopy[260];
    CopyField(folderCopy, folder);
    CopyField(nameCopy, name);
    const int result = SaveLineList(folder ? folderCopy : nullptr, nameCopy, context->drawing);
    if (context->drawing) {
        // A fresh copy returns the space of deleted and rewritten lines.
        LineList copy = CopyLineRange(context->drawing, GetLastLine(context->drawing));
        // This happens whatever the save returned. If the copy fails, the old list stays in place
        // and the selection remains valid.
        if (copy) {
            FreeLineList(&context->drawing);
            context->drawing = copy;
            // Selection entries name lines of the old list.
            FreeLineList(&context->selection);
            if (editor->runEditOperation) editor->runEditOperation(kEditSelectionGone);
        }
    }
    return result;
}

int TakeUndoSnapshot(DrawingContext* context) {
    Document& document = TheDocument();
    if (!context || document.takingSnapshot) return -1;
    document.takingSnapshot = true;
    LineList copy = nullptr;
    bool ok = true;
    // An empty drawing is a valid snapshot: copy stays null and ok stays true, so undo can return
    // to an empty page.
    if (context->drawing) {
        copy = CopyLineRange(context->drawing, GetLastLine(context->drawing));
        ok = copy != nullptr;
    }
    // The previous undo copy is given up even when the new one failed; undoValid then keeps
    // SwapUndo from replacing the drawing with the resulting null list.
    FreeLineList(&context->undo);
    context->undo = copy;
    if (context == &document.context) document.undoValid = ok;
    document.takingSnapshot = false;
    return ok ? 0 : -1;
}

int SwapUndo(DrawingContext* context) {
    if (!context) return -1;
    if (context == &TheDocument().context && !TheDocument().undoValid) return -1;
    // Only the two list pointers change places, so a second call without a snapshot in between
    // restores the first state and acts as redo.
    LineList drawing = context->drawing;
    context->drawing = context->undo;
    context->undo = drawing;
    if (GetEditorHooks()->runEditOperation) GetEditorHooks()->runEditOperation(kEditSelectionGone);
    RequestRedraw(kRedrawCanvas);
    return 0;
}

// Both outputs need 64 bytes. If just one is given it is emptied and the result is -1.
int ReadDrawingDescription(const char* folder, const char* name, char* desc1, char* desc2) {
    if (desc1) desc1[0] = '\0';
    if (desc2) desc2[0] = '\0';
    if (!desc1 || !desc2) return -1;
    char folderCopy[260], nameCopy[260], path[260];
    CopyField(folderCopy, folder);
    CopyField(nameCopy, name);
    std::FILE* file = OpenPathFile(folderCopy, nameCopy, path, "rb");
    if (!file) return -1;
    // Only the header is read: comment lines up to the first statement or ";EOH".
    char line[260];
    while (std::fgets(line, sizeof line, file)) {
        std::size_t length = std::strlen(line);
        const bool whole = length > 0 && line[length - 1] == '\n';
        while (length > 0 && (line[length - 1] == '\n' || line[length - 1] == '\r'))
            line[--length] = '\0';
        // A line that did not fit the buffer ends the header, because its remainder would
        // otherwise be read as a new line. A final line without a newline is still accepted.
        if (!whole && !std::feof(file)) break;
        const char* text = line;
        while (*text == ' ') ++text;
        // An empty line also stops the scan, as its first character is the terminator.
        if (*text != ';') break;
        char* target = nullptr;
        if (strncasecmp(text, ";Desc1=", 7) == 0)
            target = desc1;
        else if (strncasecmp(text, ";Desc2=", 7) == 0)
            target = desc2;
        else if (strncasecmp(text, ";EOH", 4) == 0)
            break;
        if (!target) continue;
        char value[64];
        // The 63-character limit applies before leading spaces are skipped, so those spaces use up
        // part of it. ";Desc1=  Plan" gives "Plan"; a repeated key overwrites the earlier text.
        CopyString(value, text + 7, 63);
        const char* start = value;
        while (*start == ' ') ++start;
        CopyString(target, start, 63);
    }
    std::fclose(file);
    return 0;
}
