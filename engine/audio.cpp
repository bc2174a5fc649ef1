// Sound effects and music: the model every host shares. The host's output, if any, makes the
// noise; the model decides ids, lengths, pauses and the sound log.
#include "engine/audio.h"

#include <algorithm>
#include <cmath>

#include "engine/engine.h"

namespace eng {

namespace {

// Keeps a model of the effects and music that are playing, whether or not anything makes noise.
// Public calls that change sound update this state, append an entry stamped with the engine's
// current frame, and forward to the output when one is set. An effect enters the list on play with
// its length as time left; the per-frame advance counts that down and ends it, unless a stop or
// reset removes it first. Queries read the list alone, so they answer alike with and without an
// output.
uint64_t frameNow() {
    Engine* e = Engine::get();
    return e ? e->frame() : 0;
}

float clampVolume(float v) {
    if (!(v >= 0)) return 0;  // NaN too
    return v > 1 ? 1 : v;
}

bool audible(const std::string& file) { return !file.empty() && Files::getInstance()->fileExists(file); }

// Ends an effect this close to its length, so that float lengths such as 0.1 s do not slip a frame.
constexpr double kEndTolerance = 0.001 / 60;

}  // namespace

void Audio::record(SoundEvent e) {
    e.frame = frameNow();
    log_.push_back(std::move(e));
}

// The set's elements do not move when it grows, so the pointer inside each SoundName stays good
// while its name is in the set.
SoundName Audio::intern(const std::string& file) {
    auto it = names_.find(file);
    if (it == names_.end()) it = names_.insert(file).first;
    return SoundName(&*it);
}

// The result points into the vector: a later play or erase can leave it dangling.
Audio::Effect* Audio::find(unsigned id) {
    for (Effect& fx : effects_)
        if (fx.id == id) return &fx;
    return nullptr;
}

const Audio::Effect* Audio::find(unsigned id) const {
    for (const Effect& fx : effects_)
        if (fx.id == id) return &fx;
    return nullptr;
}

void Audio::erase(unsigned id) {
    for (size_t i = 0; i < effects_.size(); ++i)
        if (effects_[i].id == id) {
            effects_.erase(effects_.begin() + long(i));
            return;
        }
}

unsigned Audio::playEffect(std::string_view asked, bool loop, float pitch, float pan, float gain) {
    asked_.assign(asked.data(), asked.size());
    const std::string& file = asked_;
    // Ids are never 0 and never one still in use, also after the counter wraps.
    unsigned id = nextId_;
    while (id == 0 || find(id)) ++id;
    // After 4294967295 (32-bit unsigned) this stores 0; the next play then skips 0 and takes 1, or
    // 2 if 1 is still in the list.
    nextId_ = id + 1;

    const bool silent = !audible(file);
    const SoundName name = intern(file);
    // A silent effect is listed with a length as well, so it ends on time like an audible one. The
    // length is read once here: a later setLength() does not change effects already playing.
    effects_.push_back(Effect{id, name, loop, false, lengthOf(file), frameNow()});

    SoundEvent e;
    e.kind = SoundEvent::Play;
    e.file = name;
    e.id = id;
    e.loop = loop;
    e.silent = silent;
    e.pitch = pitch;
    e.pan = pan;
    e.gain = gain;
    e.volume = fxVolume_;
    record(std::move(e));
    // Effects volume 0.5 with gain 3 gives 1.5, passed on as 1, while the log keeps both factors
    // apart. Pitch and pan reach only the log.
    if (out_ && !silent) out_->play(id, Files::getInstance()->fullPath(file), loop, clampVolume(fxVolume_ * gain));
    return id;
}

void Audio::stopEffect(unsigned id) {
    SoundEvent e;
    e.kind = SoundEvent::Stop;
    e.id = id;
    // An id not in the list still logs a Stop, with an empty file name, but the output is not
    // called.
    if (const Effect* fx = find(id)) {
        // Copied before erase(), which invalidates fx.
        e.file = fx->file;
        erase(id);
        if (out_) out_->stop(id);
    }
    record(std::move(e));
}

void Audio::stopAllEffects() {
    // The ids must be gathered before the list is cleared; paused effects are included.
    if (out_)
        for (unsigned id : playingIdsSorted(true)) out_->stop(id);
    effects_.clear();
    SoundEvent e;
    e.kind = SoundEvent::StopAll;
    record(std::move(e));
}

void Audio::pauseAllEffects() {
    // Marks only effects already listed; one played afterwards starts unpaused.
    for (Effect& fx : effects_) fx.paused = true;
    SoundEvent e;
    e.kind = SoundEvent::PauseAll;
    record(std::move(e));
    if (out_) out_->pauseAll();
}

void Audio::resumeAllEffects() {
    for (Effect& fx : effects_) fx.paused = false;
    SoundEvent e;
    e.kind = SoundEvent::ResumeAll;
    record(std::move(e));
    if (out_) out_->resumeAll();
}

void Audio::setEffectsVolume(float v) {
    fxVolume_ = clampVolume(v);
    SoundEvent e;
    e.kind = SoundEvent::EffectsVolume;
    e.volume = fxVolume_;
    record(std::move(e));
    if (out_) out_->setEffectsVolume(fxVolume_);
}

void Audio::playBackgroundMusic(const std::string& file, bool loop) {
    music_ = file;
    musicPaused_ = false;
    musicLoop_ = loop;
    const bool silent = !audible(file);
    SoundEvent e;
    e.kind = SoundEvent::MusicPlay;
    e.file = intern(file);
    e.loop = loop;
    e.silent = silent;
    e.volume = musicVolume_;
    record(std::move(e));
    if (out_) {
        // A missing track still becomes the current music, so the previous one has to be silenced.
        if (silent) out_->stopMusic();
        else out_->playMusic(Files::getInstance()->fullPath(file), loop);
    }
}

void Audio::stopBackgroundMusic() {
    SoundEvent e;
    e.kind = SoundEvent::MusicStop;
    // Must come before the clear, or the entry would lose the name of the stopped track.
    e.file = intern(music_);
    music_.clear();
    musicPaused_ = false;
    record(std::move(e));
    if (out_) out_->stopMusic();
}

void Audio::pauseBackgroundMusic() {
    musicPaused_ = true;
    SoundEvent e;
    e.kind = SoundEvent::MusicPause;
    e.file = intern(music_);
    record(std::move(e));
    // The output interface has no pause for music, so pausing stops it and resuming plays the file
    // again with the remembered loop flag.
    if (out_) out_->stopMusic();
}

void Audio::resumeBackgroundMusic() {
    const bool was = musicPaused_;
    musicPaused_ = false;
    SoundEvent e;
    e.kind = SoundEvent::MusicResume;
    e.file = intern(music_);
    record(std::move(e));
    // Without a preceding pause nothing is replayed, though the resume is still logged.
    if (out_ && was && audible(music_)) out_->playMusic(Files::getInstance()->fullPath(music_), musicLoop_);
}

void Audio::setBackgroundMusicVolume(float v) {
    musicVolume_ = clampVolume(v);
    SoundEvent e;
    e.kind = SoundEvent::MusicVolume;
    e.volume = musicVolume_;
    record(std::move(e));
    if (out_) out_->setMusicVolume(musicVolume_);
}

bool Audio::isPlaying(unsigned id) const {
    const Effect* fx = find(id);
    return fx && !fx->paused;
}

bool Audio::isPaused(unsigned id) const {
    const Effect* fx = find(id);
    return fx && fx->paused;
}

size_t Audio::playingCount() const {
    size_t n = 0;
    for (const Effect& fx : effects_)
        if (!fx.paused) ++n;
    return n;
}

std::vector<unsigned> Audio::playingIds() const { return playingIdsSorted(false); }

std::vector<unsigned> Audio::playingIdsSorted(bool includePaused) const {
    std::vector<unsigned> ids;
    for (const Effect& fx : effects_)
        if (includePaused || !fx.paused) ids.push_back(fx.id);
    std::sort(ids.begin(), ids.end());
    return ids;
}

const std::string& Audio::fileOf(unsigned id) const {
    // Static, so the returned reference outlives the call.
    static const std::string kNone;
    const Effect* fx = find(id);
    return fx ? fx->file.str() : kNone;
}

void Audio::setLength(const std::string& file, double seconds) { lengths_[file] = seconds; }

double Audio::lengthOf(const std::string& file) const {
    auto it = lengths_.find(file);
    // A length set by hand wins over the one Files reports.
    if (it != lengths_.end()) return it->second;
    return Files::getInstance()->soundLength(file);
}

void Audio::advance(double dt) {
    if (effects_.empty()) return;
    // An effect started in this frame first counts in the next one, like every other timed thing.
    const Engine* eng = Engine::get();
    const uint64_t now = eng ? eng->frame() : 0;
    ending_.clear();
    for (Effect& fx : effects_) {
        // Without an engine both frame numbers are 0, so the test needs eng, or no effect would
        // ever count down.
        if (fx.loop || fx.paused || (eng && fx.started == now)) continue;
        fx.left -= dt;
        // A float 0.1 s leaves about 0.0000000015 s after six steps of 1/60; the tolerance of
        // about 0.0000167 s ends it there, not on a seventh. Ids are only collected here because
        // erasing would break the loop over the list.
        if (fx.left <= kEndTolerance) ending_.push_back(fx.id);
    }
    if (ending_.empty()) return;
    std::sort(ending_.begin(), ending_.end());  // the log goes by id
    for (unsigned id : ending_) {
        SoundEvent e;
        e.kind = SoundEvent::End;
        e.id = id;
        e.file = find(id)->file;
        erase(id);
        record(std::move(e));
        if (out_) out_->stop(id);
    }
}

// Logs nothing and keeps the interned names, so a SoundName handed out earlier stays readable. The
// output stays attached too.
void Audio::reset() {
    if (out_) {
        for (unsigned id : playingIdsSorted(true)) out_->stop(id);
        out_->stopMusic();
    }
    effects_.clear();
    lengths_.clear();
    log_.clear();
    ending_.clear();
    nextId_ = 1;
    fxVolume_ = musicVolume_ = 1;
    music_.clear();
    musicPaused_ = false;
}

}  // namespace eng
