// The File menu's document commands: New, Open (also of a recent file and of the file named on
// the command line), Save, Save As, Import, Export and the save question on close. They connect
// the file browser with the drawing document and the format readers and writers. folder and
// name are the document's 260-byte buffers in the settings; texts is the TSLYA.TXT table.
#pragma once

#include "platform/win32.h"

#include <cstdint>

// New drawing; 0 done, -1 stopped (the question was not answered Yes, or a save failed).
int NewDrawing(HWND window, char* folder, char* name, char** texts);
// Open (import 0) or Import (import 1); reopen 1 loads folder\name without the browser. 0 done,
// -1 cancelled or stopped by the save question.
int OpenDrawingFile(HWND window, char* folder, char* name, std::int16_t reopen, std::int16_t import,
                    char** texts);
// Save under the document's name, Save As when it has none. 0 saved, -1 not saved.
int SaveDrawing(HWND window, char* folder, char* name, char** texts);
// Save As (exportFlag 0) or Export (1); 0 done, -1 cancelled or the drawing could not be written
// (the document keeps its name and modified flag then).
int SaveDrawingAs(HWND window, char* folder, char* name, std::int16_t exportFlag, char** texts);
// The save question before the main window closes: 0 close, -1 keep the window open.
int ConfirmSaveOnClose(HWND window, char** texts);
// Appends a placed picture (kind 13 a drawing or metafile, 14 a bitmap) of the file at the top
// left of the canvas, 200 pixels wide with the picture's proportions (160 x 120 when its size is
// unknown or below 8); the object writer's result.
int PlacePictureObject(const char* path, std::int32_t width, std::int32_t height, int kind);

// Object kinds of placed pictures.
inline constexpr int kPlacedDrawing = 13;
inline constexpr int kPlacedBitmap = 14;
