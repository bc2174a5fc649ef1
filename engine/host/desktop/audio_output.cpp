// Sound through SDL2_mixer: one mixer channel per playing effect, music on the music stream.
#include <algorithm>
#include <cmath>

#include "engine/host/desktop/desktop.h"

namespace desk {

namespace {

// Effects are tracked from two sides: channelId_ gives the id last put on a channel, effects_
// gives an id's channel and its gain relative to the effects volume. Nothing is told when an
// effect ends by itself, so its entries stay until play reuses the channel or stop is called.
// Without an open device the calls that play, pause or stop do nothing.
constexpr int kChannels = 32;

int mixVolume(float v) {
    // The negated test also turns NaN into silence.
    if (!(v > 0)) return 0;
    return v >= 1 ? MIX_MAX_VOLUME : int(std::lround(v * MIX_MAX_VOLUME));
}

}  // namespace

MixerOutput::MixerOutput() {
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) return;
    // Kept apart from open_, since the subsystem can start and the device still fail to open.
    initedAudio_ = true;
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) return;
    Mix_Init(MIX_INIT_MP3 | MIX_INIT_OGG);
    open_ = true;
    channelId_.assign(size_t(Mix_AllocateChannels(kChannels)), 0);
}

MixerOutput::~MixerOutput() {
    if (open_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
        if (music_) Mix_FreeMusic(music_);
        for (auto& kv : chunks_)
            if (kv.second) Mix_FreeChunk(kv.second);
        Mix_CloseAudio();
        Mix_Quit();
    }
    if (initedAudio_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

Mix_Chunk* MixerOutput::chunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    // A file that does not decode stays silent. The file is closed here: the mixer leaves it open
    // when decoding fails.
    Mix_Chunk* c = nullptr;
    if (SDL_RWops* rw = SDL_RWFromFile(path.c_str(), "rb")) {
        c = Mix_LoadWAV_RW(rw, 0);
        SDL_RWclose(rw);
    }
    // A failure is stored as null too, so a bad file is tried only once.
    chunks_[path] = c;
    return c;
}

void MixerOutput::play(unsigned id, const std::string& path, bool loop, float volume) {
    if (!open_) return;
    Mix_Chunk* c = chunk(path);
    if (!c) return;
    const int ch = Mix_PlayChannel(-1, c, loop ? -1 : 0);
    if (ch < 0 || size_t(ch) >= channelId_.size()) return;
    // The channel may have been another effect's that ended by itself: that one is gone now.
    if (unsigned old = channelId_[size_t(ch)]) effects_.erase(old);
    channelId_[size_t(ch)] = id;
    Mix_Volume(ch, mixVolume(volume));
    // The volume passed in already includes the effects volume, so it is divided out: 0.3 at 0.6
    // keeps gain 0.5, and a later setEffectsVolume(0.8) gives 0.4, mixer volume 51. At zero the
    // gain cannot be recovered and becomes 1.
    effects_[id] = {ch, fxVolume_ > 0 ? volume / fxVolume_ : 1.0f};
}

int MixerOutput::channelOf(unsigned id) const {
    auto it = effects_.find(id);
    return it == effects_.end() ? -1 : it->second.first;
}

void MixerOutput::stop(unsigned id) {
    auto it = effects_.find(id);
    if (it == effects_.end()) return;
    const int ch = it->second.first;
    effects_.erase(it);
    // A channel since given to another id must keep playing.
    if (channelId_[size_t(ch)] != id) return;
    channelId_[size_t(ch)] = 0;
    Mix_HaltChannel(ch);
}

void MixerOutput::pauseAll() {
    if (open_) Mix_Pause(-1);
}

void MixerOutput::resumeAll() {
    if (open_) Mix_Resume(-1);
}

void MixerOutput::setEffectsVolume(float v) {
    fxVolume_ = v;
    if (!open_) return;
    for (auto& kv : effects_) Mix_Volume(kv.second.first, mixVolume(std::min(1.0f, v * kv.second.second)));
}

void MixerOutput::playMusic(const std::string& path, bool loop) {
    if (!open_) return;
    // The old music ends even if the new file fails to load.
    stopMusic();
    music_ = Mix_LoadMUS(path.c_str());
    if (music_) Mix_PlayMusic(music_, loop ? -1 : 0);
}

void MixerOutput::stopMusic() {
    if (!open_) return;
    Mix_HaltMusic();
    if (music_) Mix_FreeMusic(music_);
    music_ = nullptr;
}

void MixerOutput::setMusicVolume(float v) {
    if (open_) Mix_VolumeMusic(mixVolume(v));
}

}  // namespace desk
