// Key events of the X display as the program's key input: scan code, virtual key, character
// (Windows-1252) and repeat state. Characters come from the layout through an input method
// when one opens (dead keys and compose sequences then combine), else from the key syms.
#pragma once

#include "platform/backend/input_sink.h"

#include <X11/Xlib.h>

#include <array>
#include <optional>

namespace platform {

class X11KeyInput {
public:
    explicit X11KeyInput(Display* display);
    ~X11KeyInput();
    X11KeyInput(const X11KeyInput&) = delete;
    X11KeyInput& operator=(const X11KeyInput&) = delete;

    bool HasInputMethod() const { return im_ != nullptr; }
    // An input context for a top-level window (null without an input method), and the events
    // the window must select for it.
    XIC CreateContext(::Window window);
    void DestroyContext(XIC context);
    long ContextEventMask(XIC context) const;
    void SetContextFocus(XIC context, bool focused);

    // A key event, after XFilterEvent told whether the input method took it.
    void Handle(XKeyEvent& event, bool filtered, XIC context);
    // Ends a key press the input method held back when no character followed it.
    void Flush();
    // The focus came back from another program: keys released meanwhile are released now,
    // so no modifier stays down (their releases went to the other program).
    void ReleaseKeysNoLongerDown();

private:
    void Emit(const KeyInput& key);
    bool Describe(const XKeyEvent& event, KeyInput* key, KeySym* sym);
    bool NextIsRepeatOf(const XKeyEvent& release);

    Display* display_;
    XIM im_ = nullptr;
    bool detectableRepeat_ = false;
    std::array<bool, 256> down_{};
    std::array<KeyInput, 256> pressed_{}; // what each held key was reported as
    std::optional<KeyInput> pending_;
};

// The first character of UTF-8 text in Windows-1252; 0 when it has none there.
unsigned char FirstCharAsCp1252(const char* utf8, int length);

} // namespace platform
