// Sound effects and background music. Every call is recorded in the sound log; the host may
// play the files (headless: silence). File names are exact and case-sensitive.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <ostream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

namespace eng {

// A file name as the sound log keeps it: one copy per distinct name, shared by every entry and
// playing effect that names it, so that playing a sound again copies no text. Reads as the name.
class SoundName {
public:
    SoundName() : s_(&none()) {}
    explicit SoundName(const std::string* interned) : s_(interned) {}
    const std::string& str() const { return *s_; }
    operator const std::string&() const { return *s_; }  // NOLINT(google-explicit-constructor)
    const char* c_str() const { return s_->c_str(); }
    bool empty() const { return s_->empty(); }
    friend bool operator==(const SoundName& a, const std::string& b) { return *a.s_ == b; }
    friend bool operator==(const SoundName& a, const char* b) { return *a.s_ == b; }
    friend bool operator==(const SoundName& a, const SoundName& b) { return *a.s_ == *b.s_; }
    template <class T>
    friend bool operator!=(const SoundName& a, const T& b) { return !(a == b); }
    friend std::ostream& operator<<(std::ostream& o, const SoundName& n) { return o << *n.s_; }

private:
    static const std::string& none() {
        static const std::string kEmpty;
        return kEmpty;
    }
    const std::string* s_;
};

struct SoundEvent {
    enum Kind { Play, Stop, StopAll, End, PauseAll, ResumeAll, EffectsVolume, MusicPlay, MusicStop, MusicVolume,
                MusicPause, MusicResume };
    uint64_t frame = 0;
    Kind kind = Play;
    SoundName file;
    unsigned id = 0;
    bool loop = false;
    bool silent = false;  // the file is missing or the name empty
    float pitch = 1, pan = 0, gain = 1;
    float volume = 1;
};

// What a host does with sounds (the desktop host plays them; headless does nothing).
class AudioOutput {
public:
    virtual ~AudioOutput() = default;
    virtual void play(unsigned id, const std::string& path, bool loop, float volume) = 0;
    virtual void stop(unsigned id) = 0;
    virtual void pauseAll() = 0;
    virtual void resumeAll() = 0;
    virtual void setEffectsVolume(float v) = 0;
    virtual void playMusic(const std::string& path, bool loop) = 0;
    virtual void stopMusic() = 0;
    virtual void setMusicVolume(float v) = 0;
};

class Audio {
public:
    static Audio* getInstance();

    // Makes the effect ready to play: its name is kept, so that its first play copies no text (a
    // host may load it). Nothing is logged.
    void preloadEffect(const std::string& file) { intern(file); }
    // The kept copy of a file name (made on its first use), for what plays an effect again and
    // again; it lives as long as this engine's sounds.
    SoundName keptName(std::string_view file) {
        asked_.assign(file.data(), file.size());
        return intern(asked_);
    }
    // Returns a fresh id, never 0. A missing file or empty name plays silently with an id too.
    unsigned playEffect(std::string_view file, bool loop = false, float pitch = 1, float pan = 0, float gain = 1);
    void stopEffect(unsigned id);  // 0, unknown and ended ids are harmless
    void stopAllEffects();
    void pauseAllEffects();
    void resumeAllEffects();  // those pause paused
    void setEffectsVolume(float v);
    float effectsVolume() const { return fxVolume_; }

    void playBackgroundMusic(const std::string& file, bool loop = true);
    void stopBackgroundMusic();
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void setBackgroundMusicVolume(float v);
    float backgroundMusicVolume() const { return musicVolume_; }
    const std::string& currentMusic() const { return music_; }
    bool isMusicPlaying() const { return !music_.empty() && !musicPaused_; }

    // Playing effects now (not paused, not ended).
    bool isPlaying(unsigned id) const;
    bool isPaused(unsigned id) const;
    size_t playingCount() const;
    std::vector<unsigned> playingIds() const;
    const std::string& fileOf(unsigned id) const;
    // Visits every effect that has not ended, paused ones too: f(id, file, loop, paused, frame played).
    template <class F>
    void eachEffect(F&& f) const {
        for (const Effect& e : effects_) f(e.id, e.file.str(), e.loop, e.paused, e.started);
    }

    // Lengths: set by tests or the manifest; unknown files last 1.0 s.
    void setLength(const std::string& file, double seconds);
    double lengthOf(const std::string& file) const;

    // Frame loop: ends non-looping effects whose time is up (paused effects stand still).
    void advance(double dt);

    const std::vector<SoundEvent>& log() const { return log_; }
    void clearLog() { log_.clear(); }
    void setOutput(AudioOutput* o) { out_ = o; }
    void reset();

private:
    struct Effect {
        unsigned id;
        SoundName file;
        bool loop;
        bool paused;
        double left;
        uint64_t started;  // frame of the play
    };
    void record(SoundEvent e);
    SoundName intern(const std::string& file);
    Effect* find(unsigned id);
    const Effect* find(unsigned id) const;
    void erase(unsigned id);
    std::vector<unsigned> playingIdsSorted(bool includePaused) const;
    // Playing and paused effects, a handful at a time: kept in a vector whose storage stays.
    std::vector<Effect> effects_;
    std::unordered_set<std::string> names_;  // every file name the log has held (stable addresses)
    std::unordered_map<std::string, double> lengths_;
    std::vector<SoundEvent> log_;
    std::vector<unsigned> ending_;
    std::string asked_;  // the name being played (its buffer kept, so a play copies into it)
    unsigned nextId_ = 1;
    float fxVolume_ = 1, musicVolume_ = 1;
    std::string music_;
    bool musicPaused_ = false;
    bool musicLoop_ = true;
    AudioOutput* out_ = nullptr;
};

}  // namespace eng
