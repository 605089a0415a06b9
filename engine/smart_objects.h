// Smart objects: named objects whose SmartObject block holds constraints on how the editor may
// move and size them, and listener lines that make them follow another named object. Changes
// are queued in the document and propagated, one record per idle step.
#pragma once

#include <cstdint>

struct DrawingContext;

enum SmartObjectKind : std::int16_t {
    SmartMovedByFrame = 8,
    SmartValuePrinted = 23,
};

// One queued change: the object that changed, the object whose change produced it, and the
// object's new box in drawing units.
struct SmartObject {
    std::int16_t kind;
    // Propagation steps from the editor's change; a chain stops at kSmartPropagationLimit, so
    // objects that follow each other in a circle settle instead of moving for ever.
    std::int16_t generation;
    char name[32];
    char sourceName[32];
    float x1;
    float y1;
    float x2;
    float y2;
    float width;
    float height;
};

inline constexpr int kSmartPropagationLimit = 16;

// Flags of ParseSmartConstraint: 1 reads "Conv_Factor=", 2 the other constraint keys.
inline constexpr int kSmartConversion = 1;
inline constexpr int kSmartConstraints = 2;

// Reads one constraint line of a SmartObject block into the context's smart fields; always 0.
int ParseSmartConstraint(DrawingContext* context, const char* line, int flags);
// Names the record after the context's current object, computes its width and height and
// appends it to the queue; 0, or 9 when the record cannot be stored.
int AddSmartObject(DrawingContext* context, SmartObject* record);
// One propagation step of the document's queue: -1 idle mode off (or the context cannot be set
// up), -2 the queue is empty or records remain after this step, 0 the queue became empty.
int UpdateSmartObjects(DrawingContext* document);
