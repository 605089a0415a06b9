// The CLIPBOARD selection with xclip on the other side: text the program copies is read as
// UTF-8 with LF, text xclip offers is pasted as Windows-1252 with CR LF, metafile bytes travel
// under their MIME types both ways, large ones in pieces.
#include "xvfb_session.h"

#include "platform/gdi/metafile_clipboard.h"
#include "platform/user/clipboard.h"

#include <sys/wait.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <fstream>
#include <sstream>

namespace x11test {
namespace {

// Exchanges clipboard contents with processes outside the program: xclip as reader or owner, and a
// forked clipboard manager. Copy stores bytes through the Win32 calls and xclip reads them back by
// target name; Offer goes the other way, starting an xclip that owns the selection until the
// program asks it for data. Copy and Paste open the clipboard for the fixture's window, so it must
// exist before them. Metafile tests either swap in a raw byte handler, to check the transport
// alone, or use real metafile handles and look at the resulting picture.
class X11ClipboardTest : public X11Test {
protected:
    HWND window = nullptr;

    void SetUp() override {
        X11Test::SetUp();
        // A skip in the base SetUp only returns from that function, so it has to be asked for
        // here; the window then stays null, which TearDown allows for.
        if (IsSkipped()) return;
        window = MakeWindow({100, 100, 400, 300});
        PumpFor(20);
    }
    void TearDown() override {
        if (window) DestroyWindow(window);
        X11Test::TearDown();
    }

    HGLOBAL Global(const std::string& bytes, bool terminate) {
        // CF_TEXT is zero-terminated, so "second" takes 7 bytes; other formats get no extra byte,
        // because their length is read back from the block's size.
        HGLOBAL h = GlobalAlloc(GMEM_MOVEABLE, bytes.size() + (terminate ? 1 : 0));
        char* p = static_cast<char*>(GlobalLock(h));
        std::copy(bytes.begin(), bytes.end(), p);
        if (terminate) p[bytes.size()] = 0;
        GlobalUnlock(h);
        return h;
    }
    void Copy(UINT format, const std::string& bytes) {
        ASSERT_TRUE(OpenClipboard(window));
        // Emptying drops the formats of the copy before and makes this window the owner; without
        // it old data would stay beside the new.
        EmptyClipboard();
        // Once this succeeds the clipboard owns the memory, so nothing here frees it.
        ASSERT_NE(SetClipboardData(format, Global(bytes, format == CF_TEXT)), nullptr);
        CloseClipboard();
    }
    // Starts xclip offering bytes and waits until it owns the CLIPBOARD.
    void Offer(const std::string& bytes, const char* target = nullptr) {
        // With -quiet xclip stays in the foreground instead of forking away, so the pid from Start
        // is the process that holds the selection.
        std::vector<std::string> args{"xclip", "-quiet", "-selection", "clipboard", "-i"};
        if (target) args.insert(args.end(), {"-t", target});
        Atom clipboard = XInternAtom(Dpy(), "CLIPBOARD", False);
        ::Window before = XGetSelectionOwner(Dpy(), clipboard);
        int pid = Start(args, bytes);
        ASSERT_GT(pid, 0);
        ::Window owner = None;
        // The owner must change, not merely exist: in a second Offer the first xclip still owns
        // the selection. The failure text is built only on failure, where a 0 from waitpid with
        // WNOHANG means the child still runs.
        ASSERT_TRUE(PumpUntil(
            [&] {
                owner = XGetSelectionOwner(Dpy(), clipboard);
                return owner != None && owner != before;
            },
            10000))
            << "owner " << owner << ", before " << before << ", xclip running "
            << (waitpid(pid, nullptr, WNOHANG) == 0);
        PumpFor(20);
    }
    std::string Paste(UINT format) {
        std::string bytes;
        // Failures come back as text in brackets, so the caller's comparison fails and shows which
        // step went wrong.
        if (!OpenClipboard(window)) return "(not opened)";
        if (HANDLE h = GetClipboardData(format)) {
            const char* p = static_cast<const char*>(GlobalLock(h));
            // A global block may be larger than what was asked for, so text ends at its first
            // zero, with the block's size as the limit; other formats take the whole block.
            bytes.assign(p, format == CF_TEXT ? strnlen(p, GlobalSize(h)) : GlobalSize(h));
            GlobalUnlock(h);
        } else {
            bytes = "(nothing)";
        }
        CloseClipboard();
        return bytes;
    }
};

// Metafile bytes travel as they are: a store handler like the metafile unit's, on plain global
// memory.
void UseRawHandler(UINT format) {
    platform::ClipboardFormatHandler h;
    // Handles of this handler are plain global memory, so GlobalFree is the matching release; a
    // real metafile handle must not be put on the clipboard while it is installed.
    h.release = [](HANDLE data) { GlobalFree(data); };
    h.toBytes = [](HANDLE data, std::string* bytes) {
        const char* p = static_cast<const char*>(GlobalLock(data));
        bytes->assign(p, GlobalSize(data));
        GlobalUnlock(data);
        return true;
    };
    h.fromBytes = [](const std::string& bytes) -> HANDLE {
        HGLOBAL g = GlobalAlloc(GMEM_MOVEABLE, bytes.size());
        std::copy(bytes.begin(), bytes.end(), static_cast<char*>(GlobalLock(g)));
        GlobalUnlock(g);
        return g;
    };
    platform::SetClipboardFormatHandler(format, h);
}

TEST_F(X11ClipboardTest, TextCopiedByTheProgramIsReadByXclip) {
    // FC, DF and 80 are u-umlaut, sharp s and the euro sign in Windows-1252. The literal is split
    // because the e after \xDF would be read as one more hex digit.
    Copy(CF_TEXT, "Gr\xFC\xDF"
                  "e \x80\r\nzweite Zeile");
    std::string out;
    EXPECT_EQ(Run({"xclip", "-o", "-selection", "clipboard"}, &out), 0);
    EXPECT_EQ(out, "Gr\xC3\xBC\xC3\x9F"
                   "e \xE2\x82\xAC\nzweite Zeile");
    // STRING is Latin-1: FC and DF keep their bytes, but the euro sign has no place there and
    // becomes a question mark.
    EXPECT_EQ(Run({"xclip", "-o", "-selection", "clipboard", "-t", "STRING"}, &out), 0);
    EXPECT_EQ(out, "Gr\xFC\xDF"
                   "e ?\nzweite Zeile");
    EXPECT_EQ(Run({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}, &out), 0);
    EXPECT_NE(out.find("UTF8_STRING"), std::string::npos);
    EXPECT_NE(out.find("text/plain"), std::string::npos);
    // The program still reads its own data.
    EXPECT_EQ(Paste(CF_TEXT), "Gr\xFC\xDF"
                              "e \x80\r\nzweite Zeile");
}

TEST_F(X11ClipboardTest, TextOfferedByXclipIsPastedByTheProgram) {
    Offer("Caf\xC3\xA9 \xE2\x82\xAC\nline two\n");
    EXPECT_TRUE(IsClipboardFormatAvailable(CF_TEXT));
    EXPECT_FALSE(IsClipboardFormatAvailable(CF_ENHMETAFILE));
    // C3 A9 shrinks to E9 and E2 82 AC to 80, while each LF grows to CR LF, the last one included.
    EXPECT_EQ(Paste(CF_TEXT), "Caf\xE9 \x80\r\nline two\r\n");
    // A new owner replaces what was read before.
    Offer("second");
    EXPECT_EQ(Paste(CF_TEXT), "second");
}

TEST_F(X11ClipboardTest, MetafilesTravelUnderTheirTypesLargeOnesInPieces) {
    UseRawHandler(CF_ENHMETAFILE);
    // 716,800 bytes are far more than the 262,140 a core X request can hold.
    std::string emf(700 * 1024, '\0');
    // The first bytes are 0, 16, 32 and 49; a varying fill shows bytes damaged or shifted inside a
    // piece, which a constant one would hide.
    for (size_t i = 0; i < emf.size(); ++i) emf[i] = static_cast<char>((i * 131) >> 3);
    Copy(CF_ENHMETAFILE, emf);
    std::string out;
    EXPECT_EQ(Run({"xclip", "-o", "-selection", "clipboard", "-t", "image/x-emf"}, &out), 0);
    // Compared inside EXPECT_TRUE so that a failure prints the size and not hundreds of kilobytes
    // of binary.
    EXPECT_TRUE(out == emf) << out.size() << " bytes";

    std::string wmf(400 * 1024, 'w');
    wmf[0] = '\xD7';
    Offer(wmf, "image/x-wmf");
    std::string got;
    // The back end is asked for the bytes themselves, since this filler is no playable metafile
    // that a handle could be made from.
    ASSERT_TRUE(Backend().ForeignClipboardData(CF_METAFILEPICT, &got));
    EXPECT_TRUE(got == wmf) << got.size() << " bytes";
    std::vector<UINT> formats;
    ASSERT_TRUE(Backend().ForeignClipboardFormats(&formats));
    EXPECT_EQ(formats, std::vector<UINT>{CF_METAFILEPICT});
}

std::string ReadFixture(const std::string& name) {
    // A file that can't be opened gives an empty string, not an error, so callers check the size
    // before using the bytes.
    std::ifstream in(std::string(TESSALYNE_FIXTURES_DIR) + "/metafiles/" + name, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

// The fixtures' drawing (an SVG) as LibreOffice cropped it: SVG point (x, y) lands at
// (x - 13.5, y - 13.5) when played at 96 dpi.
struct ScenePixel {
    double x, y;
    const char* colour;
};
constexpr ScenePixel kScene[] = {
    {95, 70, "#FF0000"},   // rectangle
    {280, 80, "#0000FF"},  // ellipse
    {120, 250, "#00C000"}, // triangle
    {200, 140, "#FFFFFF"}, // nothing drawn there: white
};

// Programs that take no metafile get the picture as PNG, played from the metafile the program
// put, whichever of the two kinds it is.
TEST_F(X11ClipboardTest, APictureIsAlsoOfferedAsPng) {
    std::string emf = ReadFixture("libreoffice_scene.emf");
    std::string wmf = ReadFixture("libreoffice_scene.wmf");
    ASSERT_FALSE(emf.empty());
    ASSERT_GT(wmf.size(), 22u);
    auto u16 = [&](size_t at) {
        // Little-endian: bytes 34 12 give 0x1234. The casts keep a byte above 7F from being
        // sign-extended into the result.
        return int(std::uint8_t(wmf[at]) | std::uint8_t(wmf[at + 1]) << 8);
    };
    // The placeable header's box at 2540 units per inch, and the EMF's frame, at 96 dpi.
    int wmfWidth = int(std::lround(u16(10) * 96.0 / 2540));
    // Offsets 10 and 12 are the box's right and bottom edges, which equal width and height for a
    // box that starts at 0, 0. 2540 units make 96 pixels.
    int wmfHeight = int(std::lround(u16(12) * 96.0 / 2540));
    HENHMETAFILE picture =
        SetEnhMetaFileBits(UINT(emf.size()), reinterpret_cast<const BYTE*>(emf.data()));
    ASSERT_NE(picture, nullptr);
    ENHMETAHEADER header{};
    GetEnhMetaFileHeader(picture, sizeof header, &header);
    // The frame is in hundredths of a millimetre, also 2540 to the inch, so a frame 12700 wide
    // gives 480 pixels.
    int emfWidth = int(std::lround((header.rclFrame.right - header.rclFrame.left) * 96.0 / 2540));
    int emfHeight = int(std::lround((header.rclFrame.bottom - header.rclFrame.top) * 96.0 / 2540));
    const struct {
        const char* name;
        UINT format;
        HANDLE data;
        int width, height;
    } cases[] = {
        {"enhanced metafile", CF_ENHMETAFILE, picture, emfWidth, emfHeight},
        {"Windows metafile picture", CF_METAFILEPICT, platform::MetafilePictFromBytes(wmf),
         wmfWidth, wmfHeight},
    };
    char folder[] = "/tmp/tessalyne-png-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string file = std::string(folder) + "/picture.png";
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        ASSERT_NE(c.data, nullptr);
        ASSERT_TRUE(OpenClipboard(window));
        EmptyClipboard();
        // The picture now belongs to the clipboard; EmptyClipboard in the next round gives up the
        // first one, so the test deletes neither.
        ASSERT_NE(SetClipboardData(c.format, c.data), nullptr);
        CloseClipboard();
        std::string out;
        EXPECT_EQ(Run({"xclip", "-o", "-selection", "clipboard", "-t", "TARGETS"}, &out), 0);
        EXPECT_NE(out.find("image/png"), std::string::npos) << out;
        EXPECT_EQ(Run({"xclip", "-o", "-selection", "clipboard", "-t", "image/png"}, &out), 0);
        ASSERT_EQ(out.substr(0, 8), "\x89PNG\r\n\x1A\n");
        // The temporary stream closes at the end of this statement, so the file is complete before
        // identify opens it.
        std::ofstream(file, std::ios::binary) << out;
        std::string size;
        ASSERT_EQ(Run({"identify", "-format", "%w %h", file}, &size), 0);
        EXPECT_EQ(size, std::to_string(c.width) + " " + std::to_string(c.height));
        for (const ScenePixel& p : kScene) {
            // The rectangle's point (95, 70) becomes 81.5, 56.5, cut to 81 and 56: the crop is
            // 1x1+81+56.
            std::string at =
                "1x1+" + std::to_string(int(p.x - 13.5)) + "+" + std::to_string(int(p.y - 13.5));
            std::string pixel;
            ASSERT_EQ(Run({"convert", file, "-crop", at, "txt:-"}, &pixel), 0);
            EXPECT_NE(pixel.find(p.colour), std::string::npos) << at << ": " << pixel;
        }
    }
    std::remove(file.c_str());
    rmdir(folder);
}

// Another program's picture reaches the program's Paste, which asks for CF_METAFILEPICT: an
// enhanced metafile is converted, a Windows one (placeable or bare) taken as it is.
TEST_F(X11ClipboardTest, AnotherProgramsPictureIsPastedAsAWindowsMetafilePicture) {
    std::string emf = ReadFixture("libreoffice_scene.emf");
    std::string wmf = ReadFixture("libreoffice_scene.wmf");
    ASSERT_FALSE(emf.empty());
    // The placeable header is 22 bytes long; more than that must be there for the bare case, which
    // cuts it off, to have any content.
    ASSERT_GT(wmf.size(), 22u);
    const struct {
        const char* name;
        std::string bytes;
        const char* target;
    } cases[] = {
        {"enhanced metafile", emf, "image/x-emf"},
        {"placeable Windows metafile", wmf, "image/x-wmf"},
        {"bare Windows metafile", wmf.substr(22), "image/x-wmf"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        Offer(c.bytes, c.target);
        ASSERT_TRUE(IsClipboardFormatAvailable(CF_METAFILEPICT));
        ASSERT_TRUE(OpenClipboard(window));
        HANDLE h = GetClipboardData(CF_METAFILEPICT);
        ASSERT_NE(h, nullptr);
        auto* pict = static_cast<METAFILEPICT*>(GlobalLock(h));
        EXPECT_EQ(pict->mm, MM_ANISOTROPIC);
        // The handle stays the clipboard's and is used only while it is open. A null file name
        // makes a copy in memory, which the test owns and deletes.
        HMETAFILE copy = CopyMetaFileA(pict->hMF, nullptr);
        GlobalUnlock(h);
        CloseClipboard();
        ASSERT_NE(copy, nullptr);
        // A null buffer asks for the size only; an empty metafile has just 24 bytes, so 1000 shows
        // that the drawing came along.
        EXPECT_GT(GetMetaFileBitsEx(copy, 0, nullptr), 1000u);
        DeleteMetaFile(copy);
    }
}

// A clipboard manager in a child process: it owns CLIPBOARD_MANAGER, and when asked to save the
// clipboard it reads the text and answers; its exit status tells what it got.
[[noreturn]] void RunClipboardManager(const std::string& expected) {
    alarm(10); // never outlives a program that does not ask
    // The child needs a connection of its own: using the one inherited through fork would mix two
    // request streams on one socket.
    Display* d = XOpenDisplay(nullptr);
    if (d == nullptr) _exit(2);
    ::Window w = XCreateSimpleWindow(d, DefaultRootWindow(d), 0, 0, 1, 1, 0, 0, 0);
    Atom manager = XInternAtom(d, "CLIPBOARD_MANAGER", False);
    Atom clipboard = XInternAtom(d, "CLIPBOARD", False);
    Atom utf8 = XInternAtom(d, "UTF8_STRING", False);
    Atom into = XInternAtom(d, "SAVED", False);
    XSetSelectionOwner(d, manager, w, CurrentTime);
    XSync(d, False);
    for (;;) {
        XEvent e;
        XNextEvent(d, &e);
        if (e.type != SelectionRequest) continue;
        XSelectionRequestEvent request = e.xselectionrequest;
        // The text is fetched before the save request is answered, so the program has to serve the
        // CLIPBOARD while it waits for the manager.
        XConvertSelection(d, clipboard, utf8, into, w, CurrentTime);
        do XNextEvent(d, &e);
        while (e.type != SelectionNotify);
        std::string text;
        Atom type;
        int format;
        unsigned long count, after;
        unsigned char* data = nullptr;
        // No property means the owner refused; text then stays empty and the exit status is 1. The
        // length 1 << 16 counts 4-byte units, so up to 262,144 bytes are read.
        if (e.xselection.property != None &&
            XGetWindowProperty(d, w, into, 0, 1 << 16, True, AnyPropertyType, &type, &format,
                               &count, &after, &data) == Success &&
            data) {
            text.assign(reinterpret_cast<char*>(data), count);
            XFree(data);
        }
        XEvent reply{};
        reply.xselection.type = SelectionNotify;
        reply.xselection.requestor = request.requestor;
        reply.xselection.selection = request.selection;
        reply.xselection.target = request.target;
        reply.xselection.property = request.property;
        reply.xselection.time = request.time;
        XSendEvent(d, request.requestor, False, NoEventMask, &reply);
        // _exit does not flush Xlib's buffer, so without this the reply might never leave the
        // child.
        XSync(d, False);
        _exit(text == expected ? 0 : 1);
    }
}

TEST_F(X11ClipboardTest, AClipboardManagerTakesTheTextAtExit) {
    Atom manager = XInternAtom(Dpy(), "CLIPBOARD_MANAGER", False);
    pid_t child = fork();
    if (child == 0) RunClipboardManager("kept \xC3\xA9\n");
    ASSERT_GT(child, 0);
    // The manager must own its selection before the program ends, or there would be nobody to hand
    // the text to.
    ASSERT_TRUE(PumpUntil([&] { return XGetSelectionOwner(Dpy(), manager) != None; }));
    Copy(CF_TEXT, "kept \xE9\r\n");
    DestroyWindow(window);
    // Cleared so that TearDown does not destroy the window a second time.
    window = nullptr;
    platform::InstallBackend(nullptr); // the program ends
    int status = -1;
    // This wait is bounded by the child's alarm: a manager that is never asked dies of the signal,
    // and WIFEXITED is then false.
    waitpid(child, &status, 0);
    EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << status;
}

} // namespace
} // namespace x11test
