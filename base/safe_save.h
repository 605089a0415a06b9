// Saving a file without risking the old one: the new contents go to a temporary file in the same
// folder; only when every write, the flush and the close succeeded is it renamed over the target.
// On any failure the temporary file is deleted and the old file stays as it was.
#pragma once

#include <cstdio>

struct SafeSave {
    FILE* stream;     // write the new contents here (fwrite, fputs, fprintf ...)
    char target[260]; // the file being saved (DOS name)
    char temp[260];   // the temporary file beside it
    bool failed;      // set by the caller when it gives up; also set by SafeSaveWrite
};

// Creates the temporary file; 0, or -1 when it cannot be created (save->stream is then null).
int BeginSafeSave(SafeSave* save, const char* target);
// Writes bytes to the stream; false (and save->failed) when the write fails.
bool SafeSaveWrite(SafeSave* save, const void* data, std::size_t size);
// Finishes: checks the stream's error flag, the flush and the close, then renames the temporary
// file over the target. 0 on success; -2 when anything failed (temporary file removed).
int EndSafeSave(SafeSave* save);
// Gives up: closes and removes the temporary file; the target is untouched.
void CancelSafeSave(SafeSave* save);
