// HFONT objects: a logical font as the program created it, realized lazily for the mapping of the
// device context it is used on (creating a font costs no lookup; the engine creates one per text
// run). The stock fonts are objects of the same kind.
#pragma once

#include "platform/gdi/font_instance.h"
#include "platform/gdi/gdi_object.h"

#include <memory>

namespace platform {

class LogicalFont : public FontObject {
public:
    explicit LogicalFont(const LOGFONTA& lf);

    const LOGFONTA& Logical() const { return lf_; }
    // GetObject: the LOGFONTA.
    int GetObjectData(int size, void* buffer) const override;

    // The font realized for device units per logical unit xScale, yScale (signs ignored); null when
    // no outline font is installed.
    std::shared_ptr<FontInstance> Realized(double xScale, double yScale);

private:
    LOGFONTA lf_;
    std::shared_ptr<FontInstance> realized_;
    double xScale_ = 0, yScale_ = 0;
};

// The font object of a stock index (SYSTEM_FONT, ANSI_VAR_FONT, DEFAULT_GUI_FONT, ...), or null.
std::shared_ptr<FontObject> MakeStockFont(int index);

} // namespace platform
