// Playing WAV files: the request reaches the sound output whole and synchronously; missing,
// empty and broken files.
#include "movies/wave_playback.h"

#include "movie_test_support.h"
#include "platform/kernel/sound_output.h"
#include "platform/testing/headless_session.h"
#include "support/temp_folder.h"

#include <gtest/gtest.h>

#include <string>

namespace {

using testing_support::TempFolder;

// Fixture for PlayWaveFile: each test writes its files to a temporary folder, plays them by path
// and then inspects the last sound request and the headless beep count. The return value is 0 in
// all the cases here, even for a missing file, so only those two records tell the outcomes apart.
class WavePlayback : public ::testing::Test {
protected:
    void SetUp() override {
        backend = &platform::testing::UseHeadless();
        // Requests are recorded outside the fixture, so one left by an earlier test would satisfy
        // or break the has_value() checks.
        platform::ClearSoundRequests();
    }
    platform::HeadlessBackend* backend = nullptr;
    TempFolder folder;
};

TEST_F(WavePlayback, PlaysTheWholeFileAndWaitsForIt) {
    folder.write("TONE.WAV", movietest::WaveImage(8000, std::string(800, '\x80')));
    EXPECT_EQ(PlayWaveFile(folder.dos("TONE.WAV").c_str()), 0);
    const auto request = platform::LastSoundRequest();
    ASSERT_TRUE(request.has_value());
    EXPECT_FALSE(request->stop);
    EXPECT_EQ(request->mode, platform::SoundMode::Sync);
    EXPECT_EQ(request->channels, 1);
    EXPECT_EQ(request->rate, 8000);
    EXPECT_EQ(request->bits, 8);
    // One channel at 8 bits makes a frame one byte, so the 800 bytes of samples are 800 frames.
    EXPECT_EQ(request->frames, 800u);
    EXPECT_EQ(backend->BeepCount(), 0u);
}

TEST_F(WavePlayback, AMissingFileBeepsOnce) {
    EXPECT_EQ(PlayWaveFile(folder.dos("NONE.WAV").c_str()), 0);
    EXPECT_EQ(PlayWaveFile(nullptr), 0);
    // The count adds up over both calls: one beep for the absent file, one for the null path.
    EXPECT_EQ(backend->BeepCount(), 2u);
    EXPECT_FALSE(platform::LastSoundRequest().has_value());
}

TEST_F(WavePlayback, EmptyAndBrokenFilesPlayNothingSilently) {
    folder.write("EMPTY.WAV", "");
    folder.write("TEXT.WAV", "not a sound at all");
    // A header that promises more samples than the file holds.
    std::string cut = movietest::WaveImage(8000, std::string(800, '\x40'));
    folder.write("CUT.WAV", cut.substr(0, 60));
    for (const char* name : {"EMPTY.WAV", "TEXT.WAV", "CUT.WAV"}) {
        EXPECT_EQ(PlayWaveFile(folder.dos(name).c_str()), 0) << name;
        EXPECT_EQ(backend->BeepCount(), 0u) << name;
    }
    const auto request = platform::LastSoundRequest();
    // Either outcome passes for the cut file: no request, or one limited to the samples present.
    // With the usual 44-byte WAV header, 60 bytes leave 16 one-byte frames.
    EXPECT_TRUE(!request.has_value() || request->frames <= 16u);
}

} // namespace
