// The description lines in the header of the drawing being edited (";Desc1=", ";Desc2=" before
// ";EOH").
#pragma once

// Writes the non-empty texts (63 characters each) into the document's header: an existing
// description line is replaced, a missing one goes before ";EOH". A drawing without ";EOH" gets
// one, after its ";BRect=" line when it has one, else as its first line. An empty text leaves
// its line as it is. 0, or -1 when memory ran out (the header then holds what was written).
int WriteDrawingDescription(const char* desc1, const char* desc2);
