// MessageBeep on the desktop: a tone of the sound device, never waited for; the X bell rings
// only when no tone can sound.
#include "xvfb_session.h"

#include "platform/kernel/sound_output.h"

#include <X11/XKBlib.h>

#include <cstdio>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace x11test {
namespace {

// The bells the server rings, seen from a connection of its own.
class BellWatch {
public:
    BellWatch() : display_(XOpenDisplay(nullptr)) {
        int opcode = 0, error = 0, major = XkbMajorVersion, minor = XkbMinorVersion;
        if (display_ && XkbQueryExtension(display_, &opcode, &event_, &error, &major, &minor))
            XkbSelectEvents(display_, XkbUseCoreKbd, XkbBellNotifyMask, XkbBellNotifyMask);
        else
            event_ = -1;
        if (display_) XSync(display_, False);
    }
    ~BellWatch() {
        if (display_) XCloseDisplay(display_);
    }
    bool Works() const { return display_ && event_ >= 0; }
    int Rung() {
        XSync(display_, False);
        while (XPending(display_)) {
            XEvent e;
            XNextEvent(display_, &e);
            if (e.type == event_ && reinterpret_cast<XkbEvent&>(e).any.xkb_type == XkbBellNotify)
                ++rung_;
        }
        return rung_;
    }

private:
    Display* display_;
    int event_ = -1;
    int rung_ = 0;
};

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

bool BeepEnds() {
    for (int i = 0; i < 400 && platform::IsBeepTonePlaying(); ++i) usleep(5000);
    return !platform::IsBeepTonePlaying();
}

class X11BeepTest : public X11Test {
protected:
    void TearDown() override {
        platform::SetSoundDevice("");
        X11Test::TearDown();
    }
};

TEST_F(X11BeepTest, MessageBeepIsAToneAndTheBellOnlyStandsIn) {
    Backend();
    BellWatch bells;
    ASSERT_TRUE(bells.Works()) << "the server tells no bells";
    char folder[] = "/tmp/tessalyne-beep-XXXXXX";
    ASSERT_NE(mkdtemp(folder), nullptr);
    std::string tone = std::string(folder) + "/beep.raw";
    platform::SetSoundDevice("file:'" + tone + "',raw");
    EXPECT_TRUE(MessageBeep(0));
    ASSERT_TRUE(BeepEnds());
    Sync();
    EXPECT_GE(ReadAll(tone).size(), 2756u * 2) << "the tone reached the device";
    EXPECT_EQ(bells.Rung(), 0);

    // A device that fails: its first beep tries it, the next ones ring the bell as well.
    platform::SetSoundDevice("tessalyne_no_such_device");
    MessageBeep(0);
    ASSERT_TRUE(BeepEnds());
    Sync();
    EXPECT_EQ(bells.Rung(), 0);
    MessageBeep(0);
    ASSERT_TRUE(BeepEnds());
    Sync();
    EXPECT_EQ(bells.Rung(), 1);
    // No device in use at all: the bell.
    platform::SetSoundDevice("");
    MessageBeep(0);
    Sync();
    EXPECT_EQ(bells.Rung(), 2);
    std::remove(tone.c_str());
    rmdir(folder);
}

} // namespace
} // namespace x11test
