// The CLIPBOARD selection. Owning: the program's data is taken as bytes when it closes the
// clipboard and served to other programs as text (UTF8_STRING, STRING, TEXT, text/plain) and
// metafiles (image/x-emf, image/x-wmf, and image/png played from them when first asked for),
// large data incrementally (INCR); at exit it is handed to a clipboard manager. Reading: another
// owner's targets and data, each wait bounded in time and in size, serving other events meanwhile
// without dispatching anything.
#pragma once

#include "platform/backend/x11/x11_connection.h"
#include "platform/win32.h"

#include <cstdint>
#include <functional>
#include <map>
#include <optional>
#include <string>
#include <vector>

namespace platform {

class X11Clipboard {
public:
    // Serves an event that arrived while the clipboard waited for another program.
    using EventHandler = std::function<void(XEvent&)>;

    // window: ours, selecting PropertyChangeMask; xfixesEventBase: the XFixes event base, or
    // -1 when the server has no XFixes (then another owner's targets are asked anew each time).
    X11Clipboard(Display* display, const X11Atoms& atoms, ::Window window, int xfixesEventBase);

    // Takes the CLIPBOARD with the bytes of these formats (the program's byte forms).
    void Own(std::map<UINT, std::string> data, Time time);
    bool Owned() const { return owned_; }

    enum class Notice { NotMine, Handled, TakenByOther };
    Notice HandleEvent(const XEvent& event);

    bool ForeignFormats(std::vector<UINT>* formats, const EventHandler& other);
    bool ForeignData(UINT format, std::string* bytes, const EventHandler& other);

    // At exit: a running clipboard manager takes a copy of what the program owns.
    void HandOverToManager(Time time);

    // Bounds on what is read from other programs and on waiting for them.
    static constexpr size_t kMaxForeignBytes = 64u << 20;
    static constexpr size_t kMaxTargets = 4096;
    static constexpr std::uint64_t kWaitMs = 2000;

private:
    struct Outgoing {
        ::Window requestor;
        Atom property;
        Atom type;
        std::string data;
        size_t offset;
        std::uint64_t lastActivity;
    };

    void Serve(const XSelectionRequestEvent& request);
    bool Convert(Atom target, ::Window requestor, Atom property);
    bool ServeMultiple(::Window requestor, Atom property);
    const std::string* Png();
    void Write(::Window requestor, Atom property, Atom type, std::string data);
    void ContinueOutgoing(::Window requestor, Atom property);
    std::vector<Atom> OfferedTargets() const;

    bool ForeignTargets(std::vector<Atom>* targets, const EventHandler& other);
    bool Request(Atom target, Atom* type, std::string* bytes, const EventHandler& other);
    bool WaitFor(const std::function<bool(const XEvent&)>& match, XEvent* event,
                 const EventHandler& other);

    Display* display_;
    const X11Atoms& atoms_;
    ::Window window_;
    int xfixesEventBase_;
    bool owned_ = false;
    Time ownedSince_ = CurrentTime;
    std::map<UINT, std::string> data_;
    std::optional<std::string> png_; // the picture as PNG, once rendered (empty: it failed)
    std::vector<Outgoing> outgoing_;
    bool haveForeignTargets_ = false; // cached until XFixes tells of a new owner
    std::vector<Atom> foreignTargets_;
};

} // namespace platform
