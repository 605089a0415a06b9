// The drawing's internal clipboard on the Windows clipboard as a picture, so that other programs
// can paste the copied objects, and a picture from the Windows clipboard pasted into the drawing
// as ordinary objects.
#pragma once

struct DrawingContext;

// Renders the context's internal clipboard lines into an enhanced metafile and puts it on the
// Windows clipboard (emptied first) for the main window. The result of CopyMetafileToClipboard
// (0 done, 4 the clipboard refused, 5 no metafile), or -1 when no metafile could be rendered.
int CopyClipboardAsMetafile(DrawingContext* context);
// Converts the Windows metafile picture of the clipboard into objects appended to the drawing.
// -3 once the clipboard was opened (whether or not objects were added); -1 when it holds no
// metafile picture or cannot be opened.
int PasteMetafile(DrawingContext* context);
