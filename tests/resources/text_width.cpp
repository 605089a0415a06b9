#include "resources/text_width.h"

#include "platform/win32.h"

namespace text_width {

int TextWidth(const std::string& text, int pixelHeight, bool bold) {
    HDC dc = CreateCompatibleDC(nullptr);
    if (!dc) return -1;
    // The toolkit's UI font: negative height (em size), default charset, output precision 5,
    // clip precision 2, quality 2.
    HFONT font =
        CreateFontA(-pixelHeight, 0, 0, 0, bold ? 700 : 400, 0, 0, 0, 1, 5, 2, 2, 0, "Arial");
    int width = -1;
    if (font) {
        HGDIOBJ previous = SelectObject(dc, font);
        SIZE size{};
        if (GetTextExtentPoint32A(dc, text.c_str(), static_cast<int>(text.size()), &size))
            width = size.cx;
        SelectObject(dc, previous);
        DeleteObject(font);
    }
    DeleteDC(dc);
    return width;
}

} // namespace text_width
