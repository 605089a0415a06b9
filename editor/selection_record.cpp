/*
 * Keeps the editor's one current object and the list of selected objects, and moves data between
 * the two. Entries are stored as raw bytes in list lines, so a line's text is read back as a
 * SelectionEntry. An object is told apart by its start line alone. Toggling copies the state and
 * record out, and taking an entry copies them back, while the loaded font and the point array stay
 * with the context and the record.
 */
#include "editor/selection_record.h"

#include "engine/drawing_document.h"

#include <array>
#include <cstring>

static_assert(sizeof(SelectionEntry) < 32000, "a selection entry fits one list record");

std::int16_t& PickTolerance() {
    static std::int16_t tolerance = 3;
    return tolerance;
}

MarqueeRect& TheMarqueeRect() {
    static MarqueeRect rect{};
    return rect;
}

SelectionRecord* EditorSelectionRecord() {
    static SelectionRecord record{};
    return &record;
}

void InstallSelectionRecord() {
    SelectionRecord* record = EditorSelectionRecord();
    record->points = static_cast<std::int32_t*>(GetSelectionPoints());
    LinkSelectionRecord(record);
}

SelectionEntry* EntryOf(TextLine* line) {
    return line ? reinterpret_cast<SelectionEntry*>(GetLineText(line)) : nullptr;
}

TextLine* FindSelectionEntry(DrawingContext* context, const SelectionRecord* record) {
    for (TextLine* line = context->selection; line; line = line->next)
        if (EntryOf(line)->record.startLine == record->startLine) return line;
    return nullptr;
}

void ReenterSelectionEntry(DrawingContext* context, SelectionRecord* record) {
    if (TextLine* line = FindSelectionEntry(context, record)) {
        DeleteLine(&context->selection, line);
        return;
    }
    SelectionEntry entry;
    std::memset(&entry, 0, sizeof entry);
    entry.state = context->state;
    // The entry keeps no font pointer; TakeSelectionEntry leaves the context's own font in place
    // instead.
    entry.state.font = nullptr;
    entry.record = *record;
    InsertLine(&context->selection, nullptr, &entry, sizeof entry, 1);
}

void TakeSelectionEntry(DrawingContext* context, SelectionRecord* record, const TextLine* line) {
    if (!line) return;
    const SelectionEntry* entry = reinterpret_cast<const SelectionEntry*>(GetLineText(line));
    LoadedFont* font = context->state.font;
    context->state = entry->state;
    context->state.font = font;
    // Put aside before the record is overwritten, since points refers to one shared array. Entries
    // copy the pointer but not the coordinates, so after a take the array still holds what was
    // last written to it.
    std::int32_t* points = record->points;
    *record = entry->record;
    record->points = points;
}

int CountSelectionEntries(const DrawingContext* context) {
    return static_cast<int>(CountLines(context->selection));
}

namespace {

// Every line field of the record, the header fields first.
constexpr int kHeaderFields = 4;
// ClearRecordLines skips by position, so the four header fields must stay in front. A new line
// field has to be added here, or neither clearing nor retargeting reaches it.
std::array<TextLine**, 27> LineFields(SelectionRecord* r) {
    return {&r->headerBRectLine,   &r->headerDesc1Line, &r->headerDesc2Line,   &r->headerEohLine,
            &r->boundingBoxLine,   &r->callLine,        &r->chartLine,         &r->fontLine,
            &r->frameLine,         &r->gxSetLine,       &r->imageLine,         &r->invertXLine,
            &r->invertYLine,       &r->firstMoveToLine, &r->endLine,           &r->rotateLine,
            &r->startLine,         &r->scaleLine,       &r->textPathLine,      &r->translateLine,
            &r->locatedLine,       &r->smartBlockLine,  &r->smartBlockEndLine, &r->styleBlockLine,
            &r->styleBlockEndLine, &r->dataBlockLine,   &r->dataBlockEndLine};
}

} // namespace

void ClearRecordLines(SelectionRecord* r) {
    auto fields = LineFields(r);
    for (std::size_t i = kHeaderFields; i < fields.size(); ++i) *fields[i] = nullptr;
}

void RetargetRecordLines(SelectionRecord* r, const TextLine* old, TextLine* now) {
    for (TextLine** field : LineFields(r))
        if (*field == old) *field = now;
}
