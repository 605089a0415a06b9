/*
 * Turns X key presses and releases into KeyInput records and hands them on through InputKey.
 * Handle is the centre: it gives a press its scan code, virtual key and character, and reports a
 * release from the record kept at the press. down_ and pressed_ hold what has been reported per
 * key code, and pending_ holds one press that the input method took and whose character may still
 * come. The next key event, Flush or ReleaseKeysNoLongerDown sends a pending press on, so presses
 * and releases keep their order. Without an input method the characters come from the key syms
 * instead.
 */
#include "platform/backend/x11/x11_key_input.h"

#include "platform/backend/x11/x11_keyboard.h"
#include "platform/kernel/text_encoding.h"

#include <X11/XKBlib.h>
#include <X11/Xutil.h>

#include <clocale>
#include <string>

namespace platform {
namespace {

constexpr UINT kVkPacket = 0xE7; // a character that no key of the layout types

// Encodes a code point of up to three UTF-8 bytes: 0x20AC becomes E2 82 AC. Codes from 0x10000 up
// give an empty string, which FirstCharAsCp1252 turns into 0; Windows-1252 has no characters there
// anyway.
std::string Utf8Of(unsigned long code) {
    std::string out;
    if (code < 0x80) {
        out += static_cast<char>(code);
    } else if (code < 0x800) {
        out += static_cast<char>(0xC0 | (code >> 6));
        out += static_cast<char>(0x80 | (code & 0x3F));
    } else if (code < 0x10000) {
        out += static_cast<char>(0xE0 | (code >> 12));
        out += static_cast<char>(0x80 | ((code >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (code & 0x3F));
    }
    return out;
}

// Opens an input method with a UTF-8 character type (the method keeps it); the program's own
// locale is left as it was.
XIM OpenInputMethod(Display* display) {
    // Copied, because the next setlocale call may overwrite the string the pointer refers to.
    std::string saved = std::setlocale(LC_CTYPE, nullptr);
    XIM im = nullptr;
    if ((std::setlocale(LC_CTYPE, "C.UTF-8") || std::setlocale(LC_CTYPE, "en_US.UTF-8")) &&
        XSupportsLocale()) {
        XSetLocaleModifiers("");
        im = XOpenIM(display, nullptr, nullptr, nullptr);
        if (im == nullptr) {
            XSetLocaleModifiers("@im=none"); // the built-in method: dead keys and compose
            im = XOpenIM(display, nullptr, nullptr, nullptr);
        }
    }
    if (im != nullptr) {
        XIMStyles* styles = nullptr;
        bool usable = false;
        // XGetIMValues returns null on success. The style looked for is the one CreateContext asks
        // for; a method without it is closed, and Handle then works from key syms.
        if (XGetIMValues(im, XNQueryInputStyle, &styles, nullptr) == nullptr && styles) {
            for (unsigned short i = 0; i < styles->count_styles; ++i)
                if (styles->supported_styles[i] == (XIMPreeditNothing | XIMStatusNothing))
                    usable = true;
        }
        if (styles) XFree(styles);
        if (!usable) {
            XCloseIM(im);
            im = nullptr;
        }
    }
    std::setlocale(LC_CTYPE, saved.c_str());
    return im;
}

} // namespace

// The lead byte tells the length of the sequence: 0xC3 >> 5 is 6, so two bytes; 0xE2 >> 4 is 14,
// so three. A sequence cut short by length, or a character without an exact Windows-1252 byte,
// gives 0.
unsigned char FirstCharAsCp1252(const char* utf8, int length) {
    if (length <= 0) return 0;
    auto lead = static_cast<unsigned char>(utf8[0]);
    int size = lead < 0x80 ? 1 : (lead >> 5) == 6 ? 2 : (lead >> 4) == 14 ? 3 : 4;
    if (size > length) return 0;
    bool exact = false;
    std::string c = Utf8ToCp1252(std::string_view(utf8, static_cast<size_t>(size)), &exact);
    return exact && c.size() == 1 ? static_cast<unsigned char>(c[0]) : 0;
}

X11KeyInput::X11KeyInput(Display* display) : display_(display) {
    Bool supported = False;
    // With detectable repeat a held key sends presses alone. Without it the server sends a release
    // before each repeated press, and Handle must recognise those pairs.
    detectableRepeat_ = XkbSetDetectableAutoRepeat(display_, True, &supported) && supported;
    im_ = OpenInputMethod(display_);
}

X11KeyInput::~X11KeyInput() {
    if (im_) XCloseIM(im_);
}

XIC X11KeyInput::CreateContext(::Window window) {
    if (im_ == nullptr) return nullptr;
    return XCreateIC(im_, XNInputStyle, XIMPreeditNothing | XIMStatusNothing, XNClientWindow,
                     window, XNFocusWindow, window, nullptr);
}

void X11KeyInput::DestroyContext(XIC context) {
    if (context) XDestroyIC(context);
}

// A null context gives 0, so the result can be added to a window's event mask either way.
long X11KeyInput::ContextEventMask(XIC context) const {
    long mask = 0;
    if (context) XGetICValues(context, XNFilterEvents, &mask, nullptr);
    return mask;
}

void X11KeyInput::SetContextFocus(XIC context, bool focused) {
    if (context == nullptr) return;
    if (focused)
        XSetICFocus(context);
    else
        XUnsetICFocus(context);
}

// Fills key and sym for a press. False means the key is not to be reported: a key code out of
// range, a level selector, or a key without a virtual key. Handle then leaves down_ unset, so the
// release is dropped too.
bool X11KeyInput::Describe(const XKeyEvent& event, KeyInput* key, KeySym* sym) {
    unsigned keycode = event.keycode;
    if (keycode < 8 || keycode > 255) return false;
    unsigned evdev = keycode - 8;
    // XKB keeps the layout group in bits 13 and 14 of the state: 0x2010 gives group 1.
    int group = static_cast<int>((event.state >> 13) & 3);
    auto code = static_cast<KeyCode>(keycode);
    KeySym base = XkbKeycodeToKeysym(display_, code, group, 0);
    KeySym shifted = XkbKeycodeToKeysym(display_, code, group, 1);
    if (IsLevelSelector(base)) return false;
    // XLookupString wants a writable event. Only the sym is used here, since it follows Shift and
    // Num Lock as they are now.
    XKeyEvent copy = event;
    char ignored[8];
    XLookupString(&copy, ignored, sizeof ignored, sym, nullptr);
    *key = KeyInput{};
    key->vk = VirtualKeyForKey(evdev, base, shifted, *sym);
    if (key->vk == 0) return false;
    PcScanCode scan = ScanCodeForEvdevKey(evdev);
    key->scan = scan.scan;
    key->extended = scan.extended;
    return true;
}

bool X11KeyInput::NextIsRepeatOf(const XKeyEvent& release) {
    // XPeekEvent blocks on an empty queue, so the queue is checked first. The peeked event stays
    // queued and arrives later as an ordinary press.
    if (!XEventsQueued(display_, QueuedAfterReading)) return false;
    XEvent next;
    XPeekEvent(display_, &next);
    return next.type == KeyPress && next.xkey.keycode == release.keycode &&
           next.xkey.time == release.time;
}

void X11KeyInput::Handle(XKeyEvent& event, bool filtered, XIC context) {
    bool press = event.type == KeyPress;
    if (press && event.keycode == 0) {
        // The input method's character for the key it held back (or one of its own).
        if (filtered || context == nullptr) return;
        char text[64];
        KeySym sym = NoSymbol;
        Status status = 0;
        int n = Xutf8LookupString(context, &event, text, sizeof text, &sym, &status);
        unsigned char ch = FirstCharAsCp1252(text, n);
        if (ch == 0) {
            Flush();
            return;
        }
        // The character joins the press that was held back, so key and character go out as one
        // record.
        if (pending_) {
            pending_->hasChar = true;
            pending_->ch = ch;
            Flush();
            return;
        }
        KeyInput k{};
        k.vk = kVkPacket;
        k.down = true;
        k.hasChar = true;
        k.ch = ch;
        Emit(k);
        k.down = false;
        k.hasChar = false;
        Emit(k);
        return;
    }
    // Any other key event ends the wait for a character, and the held press must go out before it.
    Flush();
    if (event.keycode < 8 || event.keycode > 255) return;
    unsigned keycode = event.keycode;
    if (!press) {
        // A key that was never reported down, such as a level selector, gets no release.
        if (!down_[keycode]) return;
        if (!detectableRepeat_ && NextIsRepeatOf(event)) return; // the press that follows repeats
        // The stored record keeps press and release alike: keypad 7 pressed as VK_NUMPAD7 is
        // released as that, even if Num Lock changed in between.
        KeyInput k = pressed_[keycode];
        k.down = false;
        k.autoRepeat = false;
        k.hasChar = false;
        k.deadKey = false;
        down_[keycode] = false;
        Emit(k);
        return;
    }
    KeyInput k{};
    KeySym sym = NoSymbol;
    if (!Describe(event, &k, &sym)) return;
    k.down = true;
    // Read before down_ is set below: a key already down is repeating.
    k.autoRepeat = down_[keycode];
    bool ctrl = (event.state & ControlMask) != 0;
    // Tested before filtered, so a dead key is reported at once with its accent even when the
    // input method keeps it for composing.
    if (IsDeadKeySym(sym)) {
        k.deadKey = true;
        k.ch = DeadKeyChar(sym);
        k.hasChar = k.ch != 0;
    } else if (filtered) {
        // The input method holds the key back; its character (if any) comes next.
        down_[keycode] = true;
        pressed_[keycode] = k;
        pending_ = k;
        return;
    } else {
        char text[64];
        int n = 0;
        unsigned char typed = 0;
        if (context != nullptr) {
            Status status = 0;
            KeySym ignored = NoSymbol;
            n = Xutf8LookupString(context, &event, text, sizeof text, &ignored, &status);
            typed = FirstCharAsCp1252(text, n);
        } else {
            KeySym ignored = NoSymbol;
            n = XLookupString(&event, text, sizeof text, &ignored, nullptr);
            // Control characters are taken from the text, so Ctrl+A gives 1. Everything else goes
            // through the sym's Unicode value, which also covers characters outside Latin-1 such
            // as the euro sign.
            if (n == 1 && (static_cast<unsigned char>(text[0]) < 0x20 || text[0] == 0x7F)) {
                typed = static_cast<unsigned char>(text[0]);
            } else if (unsigned long code = KeySymToUnicode(sym)) {
                std::string utf8 = Utf8Of(code);
                typed = FirstCharAsCp1252(utf8.data(), static_cast<int>(utf8.size()));
            }
        }
        k.hasChar = WindowsCharForKey(k.vk, typed, ctrl, &k.ch);
    }
    down_[keycode] = true;
    pressed_[keycode] = k;
    Emit(k);
}

void X11KeyInput::Flush() {
    if (!pending_) return;
    KeyInput k = *pending_;
    // Cleared before Emit, so a nested call to Flush would find nothing to send twice.
    pending_.reset();
    Emit(k);
}

void X11KeyInput::ReleaseKeysNoLongerDown() {
    Flush();
    char held[32] = {};
    XQueryKeymap(display_, held);
    for (unsigned keycode = 0; keycode < down_.size(); ++keycode) {
        // The server's map has one bit per key code: key 38 is bit 6 of byte 4. Keys still held
        // there stay down.
        if (!down_[keycode] || (held[keycode / 8] & (1 << (keycode % 8)))) continue;
        down_[keycode] = false;
        KeyInput k = pressed_[keycode];
        k.down = false;
        k.autoRepeat = false;
        k.hasChar = false;
        k.deadKey = false;
        Emit(k);
    }
}

void X11KeyInput::Emit(const KeyInput& key) {
    InputKey(key);
}

} // namespace platform
