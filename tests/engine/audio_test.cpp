// Audio: effect ids, stops, pauses, natural ends after the sound's length, silent plays, music.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/testing/driver.h"
#include "tests/engine/stage.h"

using namespace eng;

namespace {

// Tests take their start frame from d.frameCount() because set-up has already run one frame. At
// the 60 frames per second used here, a length of 0.5 s is expected to end 30 frames later.
class Sounds : public eng::testing::StageTest {
protected:
    void SetUp() override {
        StageTest::SetUp();
        d.frame();
    }
    Audio& a() { return d.audio(); }
    // The frames of the sound-log entries of one kind (and id, when given).
    std::vector<uint64_t> framesOf(SoundEvent::Kind k, unsigned id = 0) {
        // An id of 0 works as "any id", since no effect is ever given that id. The result keeps
        // log order, and its size doubles as a count of matching entries.
        std::vector<uint64_t> out;
        for (const SoundEvent& e : a().log())
            if (e.kind == k && (id == 0 || e.id == id)) out.push_back(e.frame);
        return out;
    }
};

// Records what a host would be asked to do.
struct RecordingOutput : AudioOutput {
    // Calls are flattened to text in the order they arrive, so a test can compare the whole
    // sequence at once. std::to_string prints floats with six decimals, which is why a volume of
    // 0.5 is expected as "0.500000".
    std::vector<std::string> calls;
    void play(unsigned id, const std::string& path, bool loop, float volume) override {
        calls.push_back("play " + std::to_string(id) + " " + path + (loop ? " loop " : " once ") +
                        std::to_string(volume));
    }
    void stop(unsigned id) override { calls.push_back("stop " + std::to_string(id)); }
    void pauseAll() override { calls.push_back("pauseAll"); }
    void resumeAll() override { calls.push_back("resumeAll"); }
    void setEffectsVolume(float v) override { calls.push_back("fx " + std::to_string(v)); }
    void playMusic(const std::string& path, bool loop) override {
        calls.push_back("music " + path + (loop ? " loop" : " once"));
    }
    void stopMusic() override { calls.push_back("stopMusic"); }
    void setMusicVolume(float v) override { calls.push_back("musicVolume " + std::to_string(v)); }
};

}  // namespace

TEST_F(Sounds, IdsAreUniqueNeverZeroAndEachStopEndsOnlyItsOwn) {
    std::set<unsigned> ids;
    for (int i = 0; i < 50; ++i) {
        // Looped, so that no effect can end by itself and disturb the counts below.
        unsigned id = a().playEffect("Other button.mp3", true);
        EXPECT_NE(id, 0u);
        EXPECT_TRUE(ids.insert(id).second);
    }
    // A std::set is sorted, so these are the two smallest ids. Which two does not matter, as long
    // as they differ.
    const unsigned first = *ids.begin(), second = *std::next(ids.begin());
    a().stopEffect(first);
    EXPECT_FALSE(a().isPlaying(first));
    EXPECT_TRUE(a().isPlaying(second));
    EXPECT_EQ(a().playingCount(), 49u);

    // 0, unknown and already stopped ids change nothing but are recorded.
    a().stopEffect(0);
    a().stopEffect(first);
    a().stopEffect(999999);
    EXPECT_EQ(a().playingCount(), 49u);
    // Four entries: the one real stop, then the stops of 0, of first again and of 999999.
    EXPECT_EQ(framesOf(SoundEvent::Stop).size(), 4u);

    a().stopAllEffects();
    EXPECT_EQ(a().playingCount(), 0u);
    EXPECT_TRUE(a().playingIds().empty());
    // Stopping everything logs a single StopAll entry, although 49 effects were playing.
    EXPECT_EQ(framesOf(SoundEvent::StopAll).size(), 1u);
    EXPECT_NE(a().playEffect("Other button.mp3"), 0u);
}

TEST_F(Sounds, AnEffectEndsByItselfAfterItsLength) {
    // The name itself contains a space, so the length is what follows the last space of the
    // manifest line. At 60 frames per second 0.25 s gives the 15 frames expected below.
    d.engine().files().setManifest(Files::parseManifest("from manifest.mp3 0.25\n"));
    a().setLength("half.mp3", 0.5);
    a().setLength("tenth.mp3", 0.1);
    // A length of zero still lasts until the next frame, so the effect can be seen playing once. A
    // file with no known length, and the empty name, count as one second, or 60 frames.
    a().setLength("zero.mp3", 0);
    struct Case {
        const char* file;
        bool loop;
        int endsAfter;  // frames after the play; -1: never
    } cases[] = {
        {"half.mp3", false, 30},
        {"tenth.mp3", false, 6},
        {"zero.mp3", false, 1},
        {"from manifest.mp3", false, 15},
        {"unknown length.mp3", false, 60},
        {"", false, 60},
        {"half.mp3", true, -1},
    };
    for (const Case& c : cases) {
        a().clearLog();
        const uint64_t start = d.frameCount();
        unsigned id = a().playEffect(c.file, c.loop);
        // 200 frames go well past the longest finite case of 60, so a looped effect that wrongly
        // ended would show up here too.
        d.frame(200);
        if (c.endsAfter < 0) {
            EXPECT_TRUE(a().isPlaying(id)) << c.file;
            EXPECT_TRUE(framesOf(SoundEvent::End, id).empty());
            a().stopEffect(id);
        } else {
            EXPECT_FALSE(a().isPlaying(id)) << c.file;
            // The braces make a vector with one element, not one of that size. The comparison
            // therefore checks both the exact frame and that the end was logged only once.
            EXPECT_EQ(framesOf(SoundEvent::End, id), std::vector<uint64_t>{start + c.endsAfter}) << c.file;
        }
    }
}

TEST_F(Sounds, AnEffectPlayedInsideAFrameCountsFromTheNextLikeAnAction) {
    a().setLength("pour.mp3", 0.5);
    unsigned id = 0;
    uint64_t playedIn = 0;
    // The action runs in the middle of a frame. The rest of that frame must not use up any of the
    // sound's length, or the end would be logged at playedIn + 29.
    scene_->runAction(CallFunc::create([&] {
        id = a().playEffect("pour.mp3");
        playedIn = d.frameCount();
    }));
    // One frame to run the action and 30 for the sound, with a few to spare.
    d.frame(40);
    ASSERT_NE(id, 0u);
    EXPECT_EQ(framesOf(SoundEvent::End, id), std::vector<uint64_t>{playedIn + 30});
}

TEST_F(Sounds, PausedEffectsStandStillAndResumeWhereTheyWere) {
    a().setLength("sizzle.mp3", 0.5);
    a().playBackgroundMusic("level screen.mp3");
    const uint64_t start = d.frameCount();
    unsigned once = a().playEffect("sizzle.mp3");
    unsigned loop = a().playEffect("sizzle.mp3", true);
    // Uses up 10 of the 30 frames, leaving 20 for after the pause.
    d.frame(10);
    a().pauseAllEffects();
    EXPECT_TRUE(a().isPaused(once));
    EXPECT_TRUE(a().isPaused(loop));
    EXPECT_FALSE(a().isPlaying(once));
    EXPECT_EQ(a().playingCount(), 0u);
    EXPECT_TRUE(a().isMusicPlaying());  // music keeps playing

    unsigned during = a().playEffect("sizzle.mp3");  // a new effect plays although the others wait
    EXPECT_TRUE(a().isPlaying(during));
    // Far longer than the 20 frames left to the first effect, so it would have ended here if
    // paused effects still aged.
    d.frame(100);
    EXPECT_TRUE(a().isPaused(once));

    a().resumeAllEffects();
    EXPECT_TRUE(a().isPlaying(once));
    d.frame(30);
    // 10 frames before the pause, 100 during it and the remaining 20 after it make 130. The looped
    // effect has no end and simply goes on.
    EXPECT_EQ(framesOf(SoundEvent::End, once), std::vector<uint64_t>{start + 130});
    EXPECT_TRUE(a().isPlaying(loop));
}

TEST_F(Sounds, MissingFilesAndTheEmptyNamePlaySilentlyWithAnId) {
    d.addResource("Other button.mp3", "ID3");
    d.addResource("white liquid  add in bowl.mp3", "ID3");
    // The name keeps the space before its extension, and the last field is the length. Being
    // listed in the manifest is enough for a file to count as present, with no resource added for
    // it.
    d.engine().files().setManifest(Files::parseManifest("butter apply .mp3 1.2\n"));
    RecordingOutput out;
    a().setOutput(&out);
    struct Case {
        const char* file;
        bool silent;
    } cases[] = {
        {"Other button.mp3", false},
        {"other button.mp3", true},  // names are case-sensitive
        {"white liquid  add in bowl.mp3", false},
        {"white liquid add in bowl.mp3", true},
        {"butter apply .mp3", false},  // listed in the package
        {"butter apply.mp3", true},
        {"", true},
        {"your entry effect sound", true},
    };
    for (const Case& c : cases) {
        out.calls.clear();
        // The last three arguments are pitch, pan and gain, in the order the log test below reads
        // them back.
        unsigned id = a().playEffect(c.file, false, 1.0f, 0.0f, 1.0f);
        EXPECT_NE(id, 0u) << c.file;
        EXPECT_TRUE(a().isPlaying(id)) << c.file;
        EXPECT_EQ(a().fileOf(id), c.file);
        const SoundEvent& e = a().log().back();
        EXPECT_EQ(e.kind, SoundEvent::Play);
        EXPECT_EQ(e.file, c.file);
        EXPECT_EQ(e.silent, c.silent) << c.file;
        // A silent play gets an id, counts as playing and is logged like the others. The
        // difference is that the host output is not asked for anything.
        EXPECT_EQ(out.calls.size(), c.silent ? 0u : 1u) << c.file;
    }
    // The output is a local variable, while the audio object belongs to the fixture and outlives
    // it. Detach it before it goes out of scope, or a later call would reach a dead object.
    a().setOutput(nullptr);
}

TEST_F(Sounds, TheLogCarriesFramesArgumentsAndVolumes) {
    d.frame(4);
    a().setEffectsVolume(1.5f);  // clamped
    EXPECT_EQ(a().effectsVolume(), 1.0f);
    a().setEffectsVolume(0.25f);
    unsigned id = a().playEffect("knock.mp3", true, 1.0f, 0.0f, 1.0f);
    a().stopEffect(id);
    a().setEffectsVolume(-3);
    EXPECT_EQ(a().effectsVolume(), 0.0f);

    const auto& log = a().log();
    // Two volume changes, the play, the stop and the last volume change, so the play is at index
    // 2. ASSERT ends the test on a mismatch, before the indexing below could run past the end.
    ASSERT_EQ(log.size(), 5u);
    for (const SoundEvent& e : log) EXPECT_EQ(e.frame, d.frameCount());
    EXPECT_EQ(log[2].kind, SoundEvent::Play);
    EXPECT_EQ(log[2].id, id);
    EXPECT_TRUE(log[2].loop);
    // The entry holds the effects volume at the time of the play, unaffected by the later change
    // to 0. 0.25 has an exact float value, so plain equality works.
    EXPECT_EQ(log[2].volume, 0.25f);
    EXPECT_EQ(log[2].pitch, 1.0f);
    EXPECT_EQ(log[2].pan, 0.0f);
    EXPECT_EQ(log[2].gain, 1.0f);
    EXPECT_EQ(log[3].kind, SoundEvent::Stop);
    EXPECT_EQ(log[3].file, "knock.mp3");
}

TEST_F(Sounds, MusicIsReplacedStoppedAndKeepsPlayingAtVolumeZero) {
    a().playBackgroundMusic("main screen music.mp3");
    EXPECT_EQ(a().currentMusic(), "main screen music.mp3");
    a().setBackgroundMusicVolume(0);
    EXPECT_TRUE(a().isMusicPlaying());
    a().playBackgroundMusic("level screen music.mp3");
    EXPECT_EQ(a().currentMusic(), "level screen music.mp3");
    // The volume belongs to the music channel and not to the track, so the new track starts at the
    // 0 set for the old one.
    EXPECT_EQ(a().backgroundMusicVolume(), 0.0f);
    a().pauseBackgroundMusic();
    EXPECT_FALSE(a().isMusicPlaying());
    a().resumeBackgroundMusic();
    EXPECT_TRUE(a().isMusicPlaying());
    d.frame(600);  // music has no length of its own
    EXPECT_TRUE(a().isMusicPlaying());
    a().stopBackgroundMusic();
    EXPECT_FALSE(a().isMusicPlaying());
    EXPECT_EQ(a().currentMusic(), "");

    std::vector<SoundEvent::Kind> kinds;
    for (const SoundEvent& e : a().log()) kinds.push_back(e.kind);
    // Replacing a track logs no MusicStop, only the second MusicPlay. The extra parentheses are
    // needed because the macro would otherwise split its arguments at the commas inside the
    // braces.
    EXPECT_EQ(kinds, (std::vector<SoundEvent::Kind>{SoundEvent::MusicPlay, SoundEvent::MusicVolume,
                                                    SoundEvent::MusicPlay, SoundEvent::MusicPause,
                                                    SoundEvent::MusicResume, SoundEvent::MusicStop}));
}

TEST_F(Sounds, EffectsOutliveScenes) {
    // Looped, so within the 120 frames only the scene change could end it.
    unsigned id = a().playEffect("sizzle.mp3", true);
    d.engine().director().replaceScene(Scene::create());
    d.frame(120);
    EXPECT_TRUE(a().isPlaying(id));
}

TEST_F(Sounds, TheHostOutputHearsPlaysStopsAndNaturalEnds) {
    d.addResource("tick.mp3", "ID3");
    a().setLength("tick.mp3", 0.1);
    RecordingOutput out;
    a().setOutput(&out);
    a().setEffectsVolume(0.5f);
    unsigned a1 = a().playEffect("tick.mp3");
    unsigned a2 = a().playEffect("tick.mp3", true);
    // 0.1 s is 6 frames, just enough for the first effect to end by itself while the looped one
    // keeps playing.
    d.frame(6);
    a().stopAllEffects();
    a().setOutput(nullptr);
    const std::string path = d.engine().files().fullPath("tick.mp3");
    // The host gets the full path, not the bare name. It hears a natural end as an ordinary stop,
    // and stopAllEffects as one stop for each effect still playing, here only the second.
    EXPECT_EQ(out.calls, (std::vector<std::string>{
                             "fx 0.500000",
                             "play " + std::to_string(a1) + " " + path + " once 0.500000",
                             "play " + std::to_string(a2) + " " + path + " loop 0.500000",
                             "stop " + std::to_string(a1),
                             "stop " + std::to_string(a2),
                         }));
}
