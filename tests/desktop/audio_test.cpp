// Sound through SDL2_mixer (SDL's dummy audio driver: no sound card needed): effect ids on mixer
// channels, loops, stop, pause and volumes, and the engine's sounds reaching the mixer.
#include <gtest/gtest.h>

#include <cstdint>
#include <fstream>
#include <string>

#include "engine/host/desktop/desktop.h"
#include "engine/testing/driver.h"
#include "tests/desktop/desktop_test_util.h"

using namespace eng;

namespace {

// A short mono 16-bit WAV tone.
std::string wav(double seconds) {
    const uint32_t rate = 22050, n = uint32_t(seconds * rate), bytes = n * 2;
    std::string s;
    auto u32 = [&](uint32_t v) { for (int i = 0; i < 4; ++i) s += char((v >> (8 * i)) & 0xff); };
    auto u16 = [&](uint16_t v) { s += char(v & 0xff); s += char(v >> 8); };
    s += "RIFF";
    u32(36 + bytes);
    s += "WAVEfmt ";
    u32(16);
    u16(1);
    u16(1);
    u32(rate);
    u32(rate * 2);
    u16(2);
    u16(16);
    s += "data";
    u32(bytes);
    for (uint32_t i = 0; i < n; ++i) u16(uint16_t(int16_t((i % 50) < 25 ? 3000 : -3000)));
    return s;
}

class MixerTest : public ::testing::Test {
protected:
    static void SetUpTestSuite() { desktest::displaylessDrivers(); }
    void SetUp() override {
        if (!out.open()) GTEST_SKIP() << "no audio device: " << SDL_GetError();
        d.addResource("tone.wav", wav(0.5));
        d.addResource("broken.wav", "not a sound");
        tone = d.resourcesDir() + "/tone.wav";
    }
    eng::testing::Driver d;
    desk::MixerOutput out;
    std::string tone;
};

TEST_F(MixerTest, EffectsPlayStopAndKeepTheirOwnChannel) {
    out.play(1, tone, true, 1);
    const int ch = out.channelOf(1);
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(Mix_Playing(ch));
    out.stop(1);
    EXPECT_FALSE(Mix_Playing(ch));
    EXPECT_EQ(out.channelOf(1), -1);
    out.stop(1);   // again: harmless
    out.stop(99);  // never played: harmless

    // An effect that ended by itself leaves its channel to the next one; stopping the old id
    // must not silence the new effect.
    out.play(2, tone, false, 1);
    const int ch2 = out.channelOf(2);
    ASSERT_GE(ch2, 0);
    Mix_HaltChannel(ch2);  // as if it had played out
    out.play(3, tone, true, 1);
    ASSERT_EQ(out.channelOf(3), ch2);
    out.stop(2);
    EXPECT_TRUE(Mix_Playing(ch2));
    EXPECT_EQ(out.channelOf(3), ch2);
}

TEST_F(MixerTest, PauseResumeAndVolumes) {
    out.play(1, tone, true, 0.5f);
    const int ch = out.channelOf(1);
    ASSERT_GE(ch, 0);
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 2);
    // The effects volume scales what plays already.
    out.setEffectsVolume(0.5f);
    EXPECT_EQ(Mix_Volume(ch, -1), MIX_MAX_VOLUME / 4);
    out.pauseAll();
    EXPECT_TRUE(Mix_Paused(ch));
    out.resumeAll();
    EXPECT_FALSE(Mix_Paused(ch));
    out.setMusicVolume(0.25f);
    EXPECT_EQ(Mix_VolumeMusic(-1), MIX_MAX_VOLUME / 4);
}

TEST_F(MixerTest, FilesThatDoNotDecodeStaySilent) {
    out.play(1, d.resourcesDir() + "/broken.wav", false, 1);
    EXPECT_EQ(out.channelOf(1), -1);
    out.playMusic(d.resourcesDir() + "/broken.wav", true);
    EXPECT_FALSE(Mix_PlayingMusic());
    out.stop(1);
    out.stopMusic();
}

TEST_F(MixerTest, EngineSoundsReachTheMixer) {
    d.audio().setOutput(&out);
    const unsigned id = d.audio().playEffect("tone.wav", true);
    const int ch = out.channelOf(id);
    ASSERT_GE(ch, 0);
    EXPECT_TRUE(Mix_Playing(ch));
    // A sound the package does not hold plays silently in the engine and not at all here.
    const unsigned silent = d.audio().playEffect("missing.wav");
    EXPECT_EQ(out.channelOf(silent), -1);
    d.audio().stopEffect(id);
    EXPECT_FALSE(Mix_Playing(ch));
    d.audio().playBackgroundMusic("tone.wav", true);
    EXPECT_TRUE(Mix_PlayingMusic());
    d.audio().stopBackgroundMusic();
    EXPECT_FALSE(Mix_PlayingMusic());
    d.audio().setOutput(nullptr);
}

}  // namespace
