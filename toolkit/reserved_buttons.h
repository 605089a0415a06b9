// What the reserved control ids (OK, Cancel, hints on/off) give any button that carries them.
#pragma once

// The standard hint of IdOk, IdCancel or IdHints, or null for any other id.
const char* ReservedButtonHint(int controlId);
// True for IdOk, IdCancel and IdHints.
bool IsReservedButtonId(int controlId);
