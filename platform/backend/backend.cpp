/*
 * Owns the single back end in use and chooses it, either explicitly at start or on first use. Each
 * path that puts one in place then passes its screen metrics to the GDI.
 */
#include "platform/backend/backend.h"

#include "platform/backend/headless/headless_backend.h"
#include "platform/gdi/device_context.h"

#include "platform/backend/x11/x11_backend.h"

#include <cstdlib>
#include <cstring>

namespace platform {
namespace {

std::unique_ptr<Backend>& Current() {
    static std::unique_ptr<Backend> backend;
    return backend;
}

bool HeadlessRequested() {
    const char* value = std::getenv("TESSALYNE_BACKEND");
    return value != nullptr && std::strcmp(value, "headless") == 0;
}

std::unique_ptr<Backend> ChooseBackend(std::string* error) {
    if (HeadlessRequested()) return std::make_unique<HeadlessBackend>(HeadlessConfig{});
    return CreateX11Backend(error);
}

// The screen DC reports the screen of the back end in use.
void TellGdiTheScreen() {
    ScreenInfo s = Current()->Screen();
    SetScreenMetrics(s.width, s.height, s.dpiX, s.dpiY);
}

} // namespace

Backend& CurrentBackend() {
    // Unlike StartBackend, which reports the failure, this falls back to the headless back end
    // when X11 gives none, so there is one to return.
    if (!Current()) {
        Current() = ChooseBackend(nullptr);
        if (!Current()) Current() = std::make_unique<HeadlessBackend>(HeadlessConfig{});
        TellGdiTheScreen();
    }
    return *Current();
}

bool HaveBackend() {
    return Current() != nullptr;
}

bool StartBackend(std::string* error) {
    if (Current()) return true;
    std::string message;
    Current() = ChooseBackend(&message);
    if (!Current()) {
        if (error) *error = message;
        return false;
    }
    TellGdiTheScreen();
    return true;
}

std::unique_ptr<Backend> InstallBackend(std::unique_ptr<Backend> backend) {
    // Installing null leaves no back end, and the next CurrentBackend call then chooses one anew.
    // The caller owns the previous one.
    std::unique_ptr<Backend> previous = std::move(Current());
    Current() = std::move(backend);
    if (Current()) TellGdiTheScreen();
    return previous;
}

} // namespace platform
