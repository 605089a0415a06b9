/*
 * Moves clipboard data between the program and other X clients over the CLIPBOARD selection, in
 * both directions. Outgoing, Own stores the data and claims the selection; HandleEvent then routes
 * each request through Serve and Convert to Write, which puts the answer in a property of the
 * requestor's window. Incoming, ForeignFormats and ForeignData look up the owner's target list
 * through ForeignTargets, then Request fetches one target while WaitFor hands unrelated events to
 * the caller's handler. Large data goes piecewise both ways, driven by PropertyNotify events, so
 * HandleEvent must keep receiving events while anything is in outgoing_. Fetches share one
 * transfer property on window_, so the handler must not start another fetch while one is running.
 */
#include "platform/backend/x11/x11_clipboard.h"

#include "platform/backend/x11/x11_clipboard_text.h"
#include "platform/gdi/metafile_clipboard.h"
#include "platform/kernel/clock.h"

#include <X11/Xatom.h>
#include <X11/extensions/Xfixes.h>

#include <poll.h>

#include <algorithm>

namespace platform {
namespace {

// Data above this size goes in pieces (INCR), as other programs expect.
constexpr size_t kIncrThreshold = 256u << 10;
constexpr size_t kIncrChunk = 64u << 10;
// An incremental transfer the requestor stopped taking is dropped after this long.
constexpr std::uint64_t kOutgoingIdleMs = 10000;

// What a property holds: bytes (format 8) or 32-bit items (format 32, one long each).
struct PropertyValue {
    Atom type = None;
    int format = 0;
    std::string bytes;
    std::vector<unsigned long> items;
};

// Reads (and deletes) a property, in pieces, giving up beyond maxBytes.
bool ReadProperty(Display* display, ::Window window, Atom property, size_t maxBytes,
                  PropertyValue* value) {
    *value = PropertyValue{};
    // XGetWindowProperty counts offsets and lengths in 32-bit units whatever the format. The
    // length 1L << 18 is thus 1 MiB per round, and a full piece of 1048576 bytes moves the offset
    // on by 262144.
    long offset = 0;
    for (;;) {
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        if (XGetWindowProperty(display, window, property, offset, 1L << 18, False, AnyPropertyType,
                               &type, &format, &count, &after, &data) != Success) {
            if (data) XFree(data);
            return false;
        }
        if (type == None) {
            if (data) XFree(data);
            return offset > 0;
        }
        // The value may be replaced between two rounds. A changed type or format shows that the
        // pieces no longer belong together, so the read fails rather than joining them.
        if ((offset > 0 && (type != value->type || format != value->format)) ||
            (format != 8 && format != 16 && format != 32)) {
            XFree(data);
            return false;
        }
        value->type = type;
        value->format = format;
        size_t bytes = 0;
        if (format == 8) {
            value->bytes.append(reinterpret_cast<const char*>(data), count);
            bytes = count;
        } else if (format == 32) {
            // Xlib hands over format 32 data as an array of long, even where long has 64 bits, yet
            // each item counts as 4 bytes in the protocol. Hence the factor 4 in the sizes and in
            // the offset.
            const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
            value->items.insert(value->items.end(), items, items + count);
            bytes = count * 4;
        } else {
            bytes = count * 2; // no target we read comes in 16-bit items
        }
        XFree(data);
        if (value->bytes.size() + value->items.size() * 4 > maxBytes) return false;
        // A round without data also ends the loop, since the offset would not advance. A property
        // that exists but is empty arrives here with nothing read and counts as success, which is
        // how Request recognises the end of an incremental transfer.
        if (after == 0 || bytes == 0) break;
        offset += static_cast<long>(bytes / 4);
    }
    // Deleted only once all of it is read, because the deletion tells an incremental sender to
    // write its next piece. The failing returns above leave the property in place, and Request
    // removes it then.
    XDeleteProperty(display, window, property);
    return true;
}

bool IsTextTarget(const X11Atoms& a, Atom t) {
    return t == a.utf8String || t == a.textPlainUtf8 || t == XA_STRING || t == a.textPlain ||
           t == a.text;
}
bool IsEmfTarget(const X11Atoms& a, Atom t) {
    return t == a.imageXEmf || t == a.imageEmf || t == a.applicationXEmf;
}
bool IsWmfTarget(const X11Atoms& a, Atom t) {
    return t == a.imageXWmf || t == a.imageWmf || t == a.applicationXWmf ||
           t == a.applicationXMsMetafile;
}

// The targets to ask another owner for a format, the best first.
std::vector<Atom> TargetsFor(const X11Atoms& a, UINT format) {
    // UTF-8 comes ahead of XA_STRING because the latter carries only Latin-1 characters. A format
    // not listed gives an empty list, so ForeignData fails for it without asking for any data.
    switch (format) {
    case CF_TEXT:
        return {a.utf8String, a.textPlainUtf8, XA_STRING, a.textPlain, a.text};
    case CF_ENHMETAFILE:
        return {a.imageXEmf, a.imageEmf, a.applicationXEmf};
    case CF_METAFILEPICT:
        return {a.imageXWmf, a.imageWmf, a.applicationXWmf, a.applicationXMsMetafile};
    default:
        return {};
    }
}

} // namespace

X11Clipboard::X11Clipboard(Display* display, const X11Atoms& atoms, ::Window window,
                           int xfixesEventBase)
    : display_(display), atoms_(atoms), window_(window), xfixesEventBase_(xfixesEventBase) {
    // A negative event base means that there is no XFixes. With it, changes of owner are reported
    // even while another program owns the clipboard, and that is what lets ForeignTargets keep its
    // cached list.
    if (xfixesEventBase_ >= 0)
        XFixesSelectSelectionInput(display_, window_, atoms_.clipboard,
                                   XFixesSetSelectionOwnerNotifyMask |
                                       XFixesSelectionWindowDestroyNotifyMask |
                                       XFixesSelectionClientCloseNotifyMask);
}

void X11Clipboard::Own(std::map<UINT, std::string> data, Time time) {
    // The PNG is derived from data_, so the two are always dropped together.
    data_ = std::move(data);
    png_.reset();
    XSetSelectionOwner(display_, atoms_.clipboard, window_, time);
    // XSetSelectionOwner reports no result, and the server ignores a claim whose time is older
    // than the last change of owner. Asking who owns the selection now is the way to learn whether
    // it worked; if not, the data is dropped again.
    owned_ = XGetSelectionOwner(display_, atoms_.clipboard) == window_;
    ownedSince_ = time;
    haveForeignTargets_ = false;
    if (!owned_) data_.clear();
}

// Built from what data_ holds now. PNG is offered for either kind of picture before it has been
// drawn, so Convert can still refuse it later if drawing fails.
std::vector<Atom> X11Clipboard::OfferedTargets() const {
    std::vector<Atom> targets{atoms_.targets, atoms_.timestamp, atoms_.multiple};
    if (data_.count(CF_TEXT))
        targets.insert(targets.end(), {atoms_.utf8String, atoms_.textPlainUtf8, XA_STRING,
                                       atoms_.text, atoms_.textPlain});
    if (data_.count(CF_ENHMETAFILE))
        targets.insert(targets.end(), {atoms_.imageXEmf, atoms_.imageEmf});
    if (data_.count(CF_METAFILEPICT))
        targets.insert(targets.end(), {atoms_.imageXWmf, atoms_.imageWmf});
    if (data_.count(CF_ENHMETAFILE) || data_.count(CF_METAFILEPICT))
        targets.push_back(atoms_.imagePng);
    return targets;
}

X11Clipboard::Notice X11Clipboard::HandleEvent(const XEvent& event) {
    std::uint64_t now = ClockNowMs();
    // Stalled transfers are cleared whenever an event arrives, not by a timer, so one may outlive
    // the limit while the connection is quiet.
    std::erase_if(outgoing_,
                  [now](const Outgoing& o) { return now - o.lastActivity > kOutgoingIdleMs; });
    switch (event.type) {
    case SelectionRequest:
        if (event.xselectionrequest.owner != window_) return Notice::NotMine;
        Serve(event.xselectionrequest);
        return Notice::Handled;
    case SelectionClear:
        if (event.xselectionclear.window != window_ ||
            event.xselectionclear.selection != atoms_.clipboard)
            return Notice::NotMine;
        // Another client has taken the clipboard. Transfers already in outgoing_ carry their own
        // data and go on to their end.
        owned_ = false;
        data_.clear();
        png_.reset();
        haveForeignTargets_ = false;
        return Notice::TakenByOther;
    case PropertyNotify:
        // Only deletions matter: they mean that the requestor has consumed a piece. The new-value
        // events caused by our own writes to its property are passed over.
        if (event.xproperty.state != PropertyDelete) return Notice::NotMine;
        for (const Outgoing& o : outgoing_)
            if (o.requestor == event.xproperty.window && o.property == event.xproperty.atom) {
                // ContinueOutgoing may erase the element that this loop stands on, so the loop
                // must be left at once.
                ContinueOutgoing(o.requestor, o.property);
                return Notice::Handled;
            }
        return Notice::NotMine;
    default:
        break;
    }
    if (xfixesEventBase_ >= 0 && event.type == xfixesEventBase_ + XFixesSelectionNotify) {
        const auto& e = reinterpret_cast<const XFixesSelectionNotifyEvent&>(event);
        if (e.selection != atoms_.clipboard) return Notice::NotMine;
        // Any change of owner makes the cached target list stale. Only a foreign owner is reported
        // as a takeover; our own claim, or a clipboard left without owner, is just marked as
        // handled.
        haveForeignTargets_ = false;
        if (e.owner != window_ && e.owner != None) return Notice::TakenByOther;
        return Notice::Handled;
    }
    return Notice::NotMine;
}

void X11Clipboard::Serve(const XSelectionRequestEvent& request) {
    XEvent reply{};
    reply.xselection.type = SelectionNotify;
    reply.xselection.display = display_;
    reply.xselection.requestor = request.requestor;
    reply.xselection.selection = request.selection;
    reply.xselection.target = request.target;
    reply.xselection.time = request.time;
    // Obsolete requestors name no property: the target stands for it.
    Atom property = request.property != None ? request.property : request.target;
    // A request dated before we became owner was meant for the previous one and is refused. With
    // ownedSince_ at 5000, a request of time 4990 fails and one of 5000 passes, as does
    // CurrentTime, which is zero and means no particular time.
    bool ok = owned_ && request.selection == atoms_.clipboard &&
              (request.time == CurrentTime || request.time >= ownedSince_);
    if (ok) {
        // MULTIPLE reads its list of pairs from the named property, so the fallback for obsolete
        // requestors cannot apply to it.
        if (request.target == atoms_.multiple)
            ok = request.property != None && ServeMultiple(request.requestor, property);
        else
            ok = Convert(request.target, request.requestor, property);
    }
    // The property must be written before this notice goes out, because the requestor reads it on
    // arrival. None in its place tells the requestor that the conversion was refused.
    reply.xselection.property = ok ? property : None;
    XSendEvent(display_, request.requestor, False, NoEventMask, &reply);
    XFlush(display_);
}

bool X11Clipboard::Convert(Atom target, ::Window requestor, Atom property) {
    if (target == atoms_.targets) {
        std::vector<Atom> targets = OfferedTargets();
        // Format 32 data must be passed to Xlib as longs, so the atoms are copied into an array of
        // that type.
        std::vector<long> items(targets.begin(), targets.end());
        XChangeProperty(display_, requestor, property, XA_ATOM, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(items.data()),
                        static_cast<int>(items.size()));
        return true;
    }
    if (target == atoms_.timestamp) {
        long time = static_cast<long>(ownedSince_);
        XChangeProperty(display_, requestor, property, XA_INTEGER, 32, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(&time), 1);
        return true;
    }
    auto find = [this](UINT format) -> const std::string* {
        auto it = data_.find(format);
        return it == data_.end() ? nullptr : &it->second;
    };
    // The property's type tells the requestor the encoding. TEXT leaves the choice to the owner
    // and is answered as UTF8_STRING; the other UTF-8 answers carry the requested target as their
    // type.
    if (IsTextTarget(atoms_, target)) {
        const std::string* text = find(CF_TEXT);
        if (text == nullptr) return false;
        if (target == XA_STRING)
            Write(requestor, property, XA_STRING, ClipboardTextToLatin1(*text));
        else
            Write(requestor, property, target == atoms_.text ? atoms_.utf8String : target,
                  ClipboardTextToUtf8(*text));
        return true;
    }
    // The application targets are honoured here although OfferedTargets does not list them. A
    // picture kind absent from data_ gives null, and the request is refused.
    const std::string* picture = IsEmfTarget(atoms_, target)   ? find(CF_ENHMETAFILE)
                                 : IsWmfTarget(atoms_, target) ? find(CF_METAFILEPICT)
                                 : target == atoms_.imagePng   ? Png()
                                                               : nullptr;
    if (picture == nullptr) return false;
    Write(requestor, property, target, *picture);
    return true;
}

// Played from the enhanced metafile, else the Windows one, on the first request.
const std::string* X11Clipboard::Png() {
    if (!png_) {
        // The value is set before drawing is tried, so a failure stays behind as an empty string
        // and later requests do not draw again. Own and the loss of the selection reset it.
        png_.emplace();
        for (UINT format : {CF_ENHMETAFILE, CF_METAFILEPICT}) {
            auto it = data_.find(format);
            if (it != data_.end() && ClipboardPicturePng(format, it->second, &*png_)) break;
            // Whatever a failed attempt wrote is thrown away before the next format is tried.
            png_->clear();
        }
    }
    return png_->empty() ? nullptr : &*png_;
}

bool X11Clipboard::ServeMultiple(::Window requestor, Atom property) {
    PropertyValue pairs;
    {
        // The requestor's window may already be gone, and the X error from reading it would
        // otherwise reach the normal error handler. The block ends the trap before any conversion
        // starts.
        X11ErrorTrap trap(display_);
        Atom type = None;
        int format = 0;
        unsigned long count = 0, after = 0;
        unsigned char* data = nullptr;
        bool ok =
            XGetWindowProperty(display_, requestor, property, 0, 2 * kMaxTargets, False,
                               AnyPropertyType, &type, &format, &count, &after, &data) == Success &&
            format == 32 && count % 2 == 0;
        if (ok) {
            const unsigned long* items = reinterpret_cast<const unsigned long*>(data);
            pairs.items.assign(items, items + count);
        }
        if (data) XFree(data);
        if (!ok || trap.Failed()) return false;
    }
    // The list holds pairs of target and destination property. A pair that cannot be served gets
    // None as its property: when the first of (A, P) and (B, Q) works and the second does not, the
    // list goes back as (A, P), (B, None). Nested MULTIPLE is refused, and the whole request still
    // counts as answered when single pairs fail.
    for (size_t i = 0; i + 1 < pairs.items.size(); i += 2) {
        Atom target = pairs.items[i];
        Atom into = pairs.items[i + 1];
        if (target == atoms_.multiple || into == None || !Convert(target, requestor, into))
            pairs.items[i + 1] = None;
    }
    std::vector<long> items(pairs.items.begin(), pairs.items.end());
    XChangeProperty(display_, requestor, property, atoms_.atomPair, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(items.data()),
                    static_cast<int>(items.size()));
    return true;
}

void X11Clipboard::Write(::Window requestor, Atom property, Atom type, std::string data) {
    // Request sizes are in 4-byte units, and zero from the extended query means that big requests
    // are not supported. The 256 bytes taken off leave room for the request header. With a maximum
    // of 65535 units the limit is 262140 - 256 = 261884 bytes, a little below kIncrThreshold.
    long maxRequest = XExtendedMaxRequestSize(display_);
    if (maxRequest == 0) maxRequest = XMaxRequestSize(display_);
    size_t limit = std::min(kIncrThreshold, static_cast<size_t>(maxRequest) * 4 - 256);
    if (data.size() <= limit) {
        XChangeProperty(display_, requestor, property, type, 8, PropModeReplace,
                        reinterpret_cast<const unsigned char*>(data.data()),
                        static_cast<int>(data.size()));
        return;
    }
    // In pieces: the size first; each time the requestor deletes the property, the next piece.
    XSelectInput(display_, requestor, PropertyChangeMask);
    // The requestor's property events were selected before the INCR property is written. In the
    // other order its deletion could come first and go unseen, and the transfer would never start.
    long size = static_cast<long>(data.size());
    XChangeProperty(display_, requestor, property, atoms_.incr, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(&size), 1);
    // A new transfer into the same property replaces an unfinished one. With two entries for one
    // pair, deletions would keep feeding the older data.
    std::erase_if(outgoing_, [&](const Outgoing& o) {
        return o.requestor == requestor && o.property == property;
    });
    outgoing_.push_back({requestor, property, type, std::move(data), 0, ClockNowMs()});
}

void X11Clipboard::ContinueOutgoing(::Window requestor, Atom property) {
    auto it = std::find_if(outgoing_.begin(), outgoing_.end(), [&](const Outgoing& o) {
        return o.requestor == requestor && o.property == property;
    });
    if (it == outgoing_.end()) return;
    // After the last data the remainder is zero, and that empty piece is still written because it
    // marks the end. 300000 bytes go as four pieces of 65536, one of 37856 and one of 0, each sent
    // after a deletion by the requestor.
    size_t chunk = std::min(kIncrChunk, it->data.size() - it->offset);
    XChangeProperty(display_, requestor, property, it->type, 8, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(it->data.data() + it->offset),
                    static_cast<int>(chunk));
    XFlush(display_);
    it->offset += chunk;
    it->lastActivity = ClockNowMs();
    if (chunk == 0) outgoing_.erase(it); // the empty piece ends the transfer
}

bool X11Clipboard::WaitFor(const std::function<bool(const XEvent&)>& match, XEvent* event,
                           const EventHandler& other) {
    // The deadline is fixed on entry, so a stream of unrelated events does not extend it. Request
    // calls this once per piece, which gives every piece its own full wait.
    std::uint64_t deadline = ClockNowMs() + kWaitMs;
    for (;;) {
        // Xlib may already hold events in its own queue, which poll on the socket cannot see, so
        // the queue is emptied before sleeping. XPending also flushes pending requests, without
        // which the other side might never get the question.
        while (XPending(display_)) {
            XEvent e;
            XNextEvent(display_, &e);
            if (match(e)) {
                *event = e;
                return true;
            }
            // The event has left the queue by now, so without a handler it is lost.
            if (other) other(e);
        }
        std::uint64_t now = ClockNowMs();
        if (now >= deadline) return false;
        pollfd fd{ConnectionNumber(display_), POLLIN, 0};
        // An early return, from a signal for instance, does no harm: the loop looks at the queue
        // and the clock again.
        poll(&fd, 1, static_cast<int>(deadline - now));
    }
}

bool X11Clipboard::Request(Atom target, Atom* type, std::string* bytes, const EventHandler& other) {
    Atom property = atoms_.transferProperty;
    // Clears what an earlier, abandoned request may have left, so that it cannot be taken for this
    // answer.
    XDeleteProperty(display_, window_, property);
    XConvertSelection(display_, atoms_.clipboard, target, property, window_, CurrentTime);
    XEvent e;
    bool answered = WaitFor(
        [&](const XEvent& ev) {
            // The target is compared too, so a late answer to an earlier request for a different
            // target goes to the handler instead.
            return ev.type == SelectionNotify && ev.xselection.requestor == window_ &&
                   ev.xselection.selection == atoms_.clipboard && ev.xselection.target == target;
        },
        &e, other);
    if (!answered || e.xselection.property == None) return false;
    PropertyValue value;
    if (!ReadProperty(display_, window_, property, kMaxForeignBytes, &value)) {
        XDeleteProperty(display_, window_, property);
        return false;
    }
    if (value.type != atoms_.incr) {
        *type = value.type;
        if (value.format == 32) {
            // Items such as atoms, as 32-bit words in this machine's order.
            bytes->clear();
            // Each item is narrowed to 4 bytes, so three atoms give 12 bytes. ForeignTargets takes
            // them apart in the same way.
            for (unsigned long item : value.items) {
                auto word = static_cast<std::uint32_t>(item);
                bytes->append(reinterpret_cast<const char*>(&word), 4);
            }
        } else {
            *bytes = std::move(value.bytes);
        }
        return true;
    }
    // In pieces: each new value of the property is the next one, an empty one the end. Deleting
    // the INCR property (done by the read above) asked for the first.
    std::string all;
    for (;;) {
        // The property event of the INCR marker itself came before the SelectionNotify and was
        // used up by the first wait, so it is not mistaken for a piece. These waits need window_
        // to have PropertyChangeMask selected.
        bool more = WaitFor(
            [&](const XEvent& ev) {
                return ev.type == PropertyNotify && ev.xproperty.window == window_ &&
                       ev.xproperty.atom == property && ev.xproperty.state == PropertyNewValue;
            },
            &e, other);
        if (!more) return false;
        // The size limit covers the whole transfer: each piece may use only what the earlier ones
        // left. As every read stays within its allowance, the subtraction cannot wrap.
        if (!ReadProperty(display_, window_, property, kMaxForeignBytes - all.size(), &value) ||
            value.format != 8) {
            XDeleteProperty(display_, window_, property);
            return false;
        }
        if (value.bytes.empty()) break;
        all += value.bytes;
        *type = value.type;
    }
    *bytes = std::move(all);
    return true;
}

bool X11Clipboard::ForeignTargets(std::vector<Atom>* targets, const EventHandler& other) {
    // While we own the clipboard, nothing is fetched through the server; the program's own data is
    // not foreign.
    if (owned_ || XGetSelectionOwner(display_, atoms_.clipboard) == None) return false;
    if (haveForeignTargets_) {
        *targets = foreignTargets_;
        return true;
    }
    Atom type = None;
    std::string bytes;
    targets->clear();
    if (Request(atoms_.targets, &type, &bytes, other) &&
        (type == XA_ATOM || type == atoms_.targets)) {
        // A trailing group of fewer than 4 bytes is ignored, and the list is capped at kMaxTargets
        // however much the owner sends.
        for (size_t i = 0; i + 4 <= bytes.size() && targets->size() < kMaxTargets; i += 4) {
            std::uint32_t atom = 0;
            std::copy_n(bytes.data() + i, 4, reinterpret_cast<char*>(&atom));
            targets->push_back(atom);
        }
    } else {
        targets->push_back(XA_STRING); // an owner from before TARGETS still has text
    }
    // Without XFixes nothing would announce that one foreign owner has replaced another, so the
    // list is then fetched anew on each call.
    if (xfixesEventBase_ >= 0) {
        foreignTargets_ = *targets;
        haveForeignTargets_ = true;
    }
    return true;
}

bool X11Clipboard::ForeignFormats(std::vector<UINT>* formats, const EventHandler& other) {
    std::vector<Atom> targets;
    if (!ForeignTargets(&targets, other)) return false;
    formats->clear();
    // One matching target is enough to report a format, and the result follows this fixed order
    // rather than the owner's. No data is transferred here, so a later ForeignData can still fail.
    for (UINT format : {CF_TEXT, CF_METAFILEPICT, CF_ENHMETAFILE}) {
        std::vector<Atom> wanted = TargetsFor(atoms_, format);
        bool offered = std::any_of(wanted.begin(), wanted.end(), [&](Atom t) {
            return std::find(targets.begin(), targets.end(), t) != targets.end();
        });
        if (offered) formats->push_back(format);
    }
    return !formats->empty();
}

bool X11Clipboard::ForeignData(UINT format, std::string* bytes, const EventHandler& other) {
    std::vector<Atom> targets;
    if (!ForeignTargets(&targets, other)) return false;
    for (Atom target : TargetsFor(atoms_, format)) {
        if (std::find(targets.begin(), targets.end(), target) == targets.end()) continue;
        Atom type = None;
        std::string raw;
        // A refusal, timeout or failed read moves on to the next offered target, so UTF-8 text
        // that cannot be had may still arrive as XA_STRING. The text is then decoded by the type
        // the owner returned, not by the target asked for.
        if (!Request(target, &type, &raw, other)) continue;
        if (format == CF_TEXT) {
            // TEXT may come in any encoding: only the plain ones are taken.
            if (type == atoms_.compoundText) continue;
            *bytes = ClipboardTextFromDesktop(raw, type == XA_STRING);
        } else {
            *bytes = std::move(raw);
        }
        return true;
    }
    return false;
}

void X11Clipboard::HandOverToManager(Time time) {
    // Meant for the time before the program's window goes away: the data is served from data_, so
    // this object must stay the owner until the wait below is over.
    if (!owned_ || data_.empty()) return;
    if (XGetSelectionOwner(display_, atoms_.clipboardManager) == None) return;
    std::vector<long> targets;
    // The first three targets describe the selection itself and hold no content to save.
    for (Atom t : OfferedTargets())
        if (t != atoms_.targets && t != atoms_.timestamp && t != atoms_.multiple)
            targets.push_back(static_cast<long>(t));
    XChangeProperty(display_, window_, atoms_.transferProperty, XA_ATOM, 32, PropModeReplace,
                    reinterpret_cast<const unsigned char*>(targets.data()),
                    static_cast<int>(targets.size()));
    // SAVE_TARGETS reads the list from the property named here, so it has to be in place before
    // the request is sent.
    XConvertSelection(display_, atoms_.clipboardManager, atoms_.saveTargets,
                      atoms_.transferProperty, window_, time);
    // The outcome is not examined: after an answer or the timeout the caller simply goes on.
    // HandleEvent also takes the property deletions here, so large data can go to the manager in
    // pieces.
    XEvent e;
    // The manager asks for each target meanwhile; only clipboard events are served.
    WaitFor(
        [&](const XEvent& ev) {
            return ev.type == SelectionNotify && ev.xselection.selection == atoms_.clipboardManager;
        },
        &e, [this](XEvent& ev) { HandleEvent(ev); });
}

} // namespace platform
