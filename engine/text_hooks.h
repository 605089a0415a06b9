// Connects the fonts, text drawing and text blocks to the rest of the engine: the drawing
// context's font references and the interpreter's Font, Print and TextBlock statements.
#pragma once

// Fills the font hooks and the host hooks getFont, printText and drawTextBlock.
void InstallTextHooks();
