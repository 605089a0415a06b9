// sndPlaySoundA and PlaySoundA: recorded when headless, refused for bad images and missing
// devices, and played through ALSA's file plugin, whose samples are compared with sox's.
#include "platform/kernel/shell_process.h"
#include "platform/kernel/sound_output.h"
#include "platform/win32.h"

#include <gtest/gtest.h>

#include <cstring>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

std::string ReadAll(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

class Folder {
public:
    // mkdtemp replaces the X's in the array itself, so the pattern holds the real name afterwards.
    Folder() {
        char pattern[] = "/tmp/tessalyne-sound-XXXXXX";
        path_ = mkdtemp(pattern) ? pattern : "";
    }
    ~Folder() { platform::RunProgram({"rm", "-rf", path_}); }
    std::string File(const std::string& name) const { return path_ + "/" + name; }

private:
    std::string path_;
};

// A WAVE image in a movable global block, as the program loads a file.
class GlobalImage {
public:
    // Passing extra makes the block larger than the image, with zeros behind it. The lock is held
    // for the object's whole life, because the address of a movable block is good only while it is
    // locked.
    explicit GlobalImage(const std::string& bytes, std::size_t extra = 0) {
        block_ = GlobalAlloc(GMEM_MOVEABLE | GMEM_ZEROINIT, bytes.size() + extra);
        data_ = static_cast<char*>(GlobalLock(block_));
        std::memcpy(data_, bytes.data(), bytes.size());
    }
    // Unlocked before it is freed; the pointer from Get() is dead after this.
    ~GlobalImage() {
        GlobalUnlock(block_);
        GlobalFree(block_);
    }
    LPCSTR Get() const { return data_; }

private:
    HGLOBAL block_;
    char* data_;
};

// A WAVE file made by sox, or empty when sox is missing.
std::string SoxWave(const Folder& folder, const std::string& name, int rate, int channels,
                    int bits) {
    // The tone lasts 0.15 s, so the frame count is rate × 0.15, for example 1200 at 8000 Hz. WAVE
    // stores 8-bit samples unsigned and 16-bit samples signed, hence the choice of encoding.
    std::string path = folder.File(name);
    platform::ProgramRun run = platform::RunProgram(
        {"sox", "-n", "-r", std::to_string(rate), "-c", std::to_string(channels), "-b",
         std::to_string(bits), "-e", bits == 8 ? "unsigned-integer" : "signed-integer", path,
         "synth", "0.15", "sine", "440", "sine", "660"});
    return run.exitCode == 0 ? ReadAll(path) : std::string();
}

class SoundTest : public ::testing::Test {
protected:
    // Requests are recorded outside the fixture, so without this a test could see the last request
    // of the one before.
    void SetUp() override { platform::ClearSoundRequests(); }
    // Playing is stopped before the folder goes: folder_ is destroyed after TearDown, and a
    // looping sound may still be writing a file in it.
    void TearDown() override {
        platform::StopSound();
        platform::SetSoundDevice("");
    }
    Folder folder_;
};

TEST_F(SoundTest, HeadlessRecordsAndDoesNotPlay) {
    std::string wave = SoxWave(folder_, "a.wav", 8000, 1, 8);
    if (wave.empty()) GTEST_SKIP() << "sox is not installed";
    GlobalImage image(wave);
    // With no device chosen the call succeeds and is recorded, yet "played" stays false.
    EXPECT_TRUE(sndPlaySoundA(image.Get(), SND_MEMORY | SND_NODEFAULT));
    std::optional<platform::SoundRequest> last = platform::LastSoundRequest();
    ASSERT_TRUE(last);
    EXPECT_FALSE(last->played);
    EXPECT_EQ(last->rate, 8000);
    EXPECT_EQ(last->channels, 1);
    EXPECT_EQ(last->bits, 8);
    // 8000 frames a second × 0.15 s.
    EXPECT_EQ(last->frames, 1200u);
    EXPECT_EQ(last->mode, platform::SoundMode::Sync);
    // A null name is the request to stop; it is recorded too, with its stop flag set.
    EXPECT_TRUE(sndPlaySoundA(nullptr, 0));
    EXPECT_TRUE(platform::LastSoundRequest()->stop);
}

TEST_F(SoundTest, BadImagesAndMissingThingsAreRefused) {
    std::string wave = SoxWave(folder_, "a.wav", 8000, 1, 16);
    if (wave.empty()) GTEST_SKIP() << "sox is not installed";
    // A block shorter than the RIFF length says: the block bounds the image.
    GlobalImage cut(wave.substr(0, wave.size() - 100));
    EXPECT_FALSE(sndPlaySoundA(cut.Get(), SND_MEMORY | SND_NODEFAULT));
    // A single zero byte cannot hold even the RIFF header.
    GlobalImage empty(std::string(1, '\0'));
    EXPECT_FALSE(sndPlaySoundA(empty.Get(), SND_MEMORY | SND_NODEFAULT));
    // A refused image leaves no request behind. The missing device further down differs: there the
    // image is good, so the request is recorded but not played.
    EXPECT_FALSE(platform::LastSoundRequest()) << "nothing reached the output";

    GlobalImage image(wave, 7); // a block larger than the image is fine
    // The image is valid here, so the refusal can come only from SND_LOOP without SND_ASYNC.
    EXPECT_FALSE(sndPlaySoundA(image.Get(), SND_MEMORY | SND_LOOP))
        << "a loop must be asynchronous";
    EXPECT_FALSE(PlaySoundA("SystemAsterisk", nullptr, SND_ALIAS));
    EXPECT_FALSE(PlaySoundA("C:\\no\\such\\file.wav", nullptr, SND_FILENAME));

    platform::SetSoundDevice("tessalyne_no_such_device");
    EXPECT_FALSE(sndPlaySoundA(image.Get(), SND_MEMORY | SND_NODEFAULT)) << "no sound device";
    ASSERT_TRUE(platform::LastSoundRequest());
    EXPECT_FALSE(platform::LastSoundRequest()->played);
}

TEST_F(SoundTest, PlaysTheSamplesThroughAlsa) {
    const struct {
        int rate, channels, bits;
    } cases[] = {{11025, 2, 16}, {8000, 1, 8}, {22050, 1, 16}};
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.rate) + " Hz, " + std::to_string(c.channels) +
                     " channel(s), " + std::to_string(c.bits) + " bits");
        // The rate is not part of the name. The three cases still differ (tone16-2, tone8-1,
        // tone16-1), but a new case with the same bits and channels would share their files.
        std::string name = "tone" + std::to_string(c.bits) + "-" + std::to_string(c.channels);
        std::string wave = SoxWave(folder_, name + ".wav", c.rate, c.channels, c.bits);
        if (wave.empty()) GTEST_SKIP() << "sox is not installed";
        // sox strips the header, leaving the bare samples that the device should receive.
        platform::RunProgram(
            {"sox", folder_.File(name + ".wav"), "-t", "raw", folder_.File(name + ".sox")});
        std::string expected = ReadAll(folder_.File(name + ".sox"));
        ASSERT_FALSE(expected.empty());

        std::string out = folder_.File(name + ".raw");
        // ALSA's file plugin writes what it is sent to the named file, in raw form without a
        // header.
        platform::SetSoundDevice("file:'" + out + "',raw");
        GlobalImage image(wave);
        // Without SND_ASYNC the call returns after the sound has ended, so the output can be read
        // at once.
        ASSERT_TRUE(sndPlaySoundA(image.Get(), SND_MEMORY | SND_NODEFAULT));
        EXPECT_TRUE(platform::LastSoundRequest()->played);
        std::string played = ReadAll(out);
        // The device pads the last period with silence.
        ASSERT_GE(played.size(), expected.size());
        EXPECT_TRUE(played.compare(0, expected.size(), expected) == 0);
        // Silence is the midpoint of the range: 0x80 for unsigned 8-bit samples, zero for signed
        // 16-bit ones.
        char silence = c.bits == 8 ? char(0x80) : 0;
        // Also holds when there is no padding, since a search starting at the end finds nothing.
        EXPECT_EQ(played.find_first_not_of(silence, expected.size()), std::string::npos);
    }
}

TEST_F(SoundTest, AsyncAndLoopingSoundsStopOnRequest) {
    std::string wave = SoxWave(folder_, "loop.wav", 8000, 1, 16);
    if (wave.empty()) GTEST_SKIP() << "sox is not installed";
    std::string out = folder_.File("loop.raw");
    platform::SetSoundDevice("file:'" + out + "',raw");
    {
        GlobalImage image(wave);
        ASSERT_TRUE(sndPlaySoundA(image.Get(), SND_MEMORY | SND_ASYNC | SND_LOOP));
    } // the caller's block may go at once: the sound keeps its own copy
    EXPECT_EQ(platform::LastSoundRequest()->mode, platform::SoundMode::Loop);
    GlobalImage again(wave);
    // The false result is the busy answer; the loop must still be running when the samples are
    // counted below.
    EXPECT_FALSE(sndPlaySoundA(again.Get(), SND_MEMORY | SND_ASYNC | SND_NOSTOP))
        << "SND_NOSTOP leaves the playing sound alone";
    // The null device takes samples as fast as they come: wait until the loop wrapped around.
    for (int i = 0; i < 200 && ReadAll(out).size() < 3 * (wave.size() - 44); ++i) usleep(5000);
    // Stopping has to be complete on return, because the next line checks the state without
    // waiting.
    EXPECT_TRUE(sndPlaySoundA(nullptr, 0));
    EXPECT_FALSE(platform::IsSoundPlaying());
    // A WAVE header takes 44 bytes, which leaves 1200 frames × 2 = 2400 bytes of samples. One pass
    // cannot give 7200, so reaching that shows the sound repeated.
    EXPECT_GE(ReadAll(out).size(), 3 * (wave.size() - 44));
}

// Waits (a bounded while) until the beep's thread is done with the device.
bool BeepEnds() {
    // At most 400 × 5 ms. The state is asked again afterwards, so a timeout comes back as false.
    for (int i = 0; i < 400 && platform::IsBeepTonePlaying(); ++i) usleep(5000);
    return !platform::IsBeepTonePlaying();
}

TEST_F(SoundTest, TheBeepSoundsBesideAPlayingSoundAndLeavesIt) {
    std::string wave = SoxWave(folder_, "loop.wav", 8000, 1, 16);
    if (wave.empty()) GTEST_SKIP() << "sox is not installed";
    platform::SetSoundDevice("file:'" + folder_.File("loop.raw") + "',raw");
    GlobalImage image(wave);
    ASSERT_TRUE(sndPlaySoundA(image.Get(), SND_MEMORY | SND_ASYNC | SND_LOOP));

    std::string beep = folder_.File("beep.raw");
    // The new device name serves the beep, while the loop keeps the device it has already opened.
    // The beep's file therefore holds the tone alone.
    platform::SetSoundDevice("file:'" + beep + "',raw");
    EXPECT_TRUE(platform::PlayBeepTone());
    // A dropped beep still counts as success; the upper limit on the file size below shows that it
    // added no second tone.
    EXPECT_TRUE(platform::PlayBeepTone()) << "a second beep while one sounds is dropped";
    // The tone is written on another thread, so its file is complete only after this wait.
    ASSERT_TRUE(BeepEnds());
    EXPECT_TRUE(platform::IsSoundPlaying()) << "the loop plays on";
    // The beep leaves no request of its own, so the loop is still the last one.
    EXPECT_EQ(platform::LastSoundRequest()->mode, platform::SoundMode::Loop);
    // One eighth of a second of 16-bit mono at 22050 Hz, once.
    std::string tone = ReadAll(beep);
    // 22050 / 8 gives 2756 whole frames, or 5512 bytes. Padding may add some, but 11024 bytes
    // would mean two tones.
    ASSERT_GE(tone.size(), 2756u * 2);
    EXPECT_LT(tone.size(), 2 * 2756u * 2);
    // Rules out a file of the right length that holds nothing but silence.
    EXPECT_NE(tone.substr(0, 2756 * 2).find_first_not_of('\0'), std::string::npos);
}

TEST_F(SoundTest, TheBeepSaysWhenNoToneCanSound) {
    EXPECT_FALSE(platform::PlayBeepTone()) << "headless: no device is used";
    EXPECT_FALSE(platform::IsBeepTonePlaying());
    EXPECT_FALSE(platform::LastSoundRequest());
    platform::SetSoundDevice("tessalyne_no_such_device");
    // The device is opened on the beep's thread, so this call returns before the failure is known.
    // Waiting for the end makes the next call see it.
    EXPECT_TRUE(platform::PlayBeepTone()) << "not known to fail yet";
    ASSERT_TRUE(BeepEnds());
    EXPECT_FALSE(platform::PlayBeepTone()) << "the device failed the last tone";
    ASSERT_TRUE(BeepEnds());
    // Choosing another device clears the way: the failure of the old one no longer decides the
    // answer.
    platform::SetSoundDevice("null");
    EXPECT_TRUE(platform::PlayBeepTone());
    ASSERT_TRUE(BeepEnds());
}

} // namespace
