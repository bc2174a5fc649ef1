// The desktop host: draws the scene graph with SDL2, plays sounds with SDL2_mixer and turns the
// mouse and keyboard into the engine's touches and back key.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>
#include <vector>

#include "engine/audio.h"
#include "engine/base.h"
#include "engine/render.h"

namespace eng {
class Engine;
class Scene;
class Texture;
}  // namespace eng

namespace desk {

using eng::Affine;
using eng::Color3B;
using eng::Rect;
using eng::Size;
using eng::Vec2;

// ---------------------------------------------------------------------------------------------
// Window geometry
// ---------------------------------------------------------------------------------------------

// The largest rectangle with the design's aspect that fits the window, centred (pixels).
struct Viewport {
    int x = 0, y = 0, w = 0, h = 0;
    bool contains(Vec2 p) const { return p.x >= x && p.y >= y && p.x < x + w && p.y < y + h; }
};
Viewport letterbox(int windowW, int windowH, Size design);
// A window point (pixels, y down) as a point of the GL view's frame (pixels, y down). Points
// outside the viewport are pulled onto its edge, as a finger cannot leave the screen.
Vec2 windowToView(Vec2 p, const Viewport& vp, Size frame);

// Window events as the engine's input: the left button is the single touch (a press in the bars
// is ignored), Escape and Backspace are the back key, losing and regaining the focus run the
// background and foreground hooks (a touch that is down is cancelled first).
class InputMapper {
public:
    // Where the design area lies in the window (window points).
    void setViewport(const Viewport& vp) { vp_ = vp; }
    const Viewport& viewport() const { return vp_; }
    // Queues what the event means on the engine; false for a request to quit.
    bool handle(const SDL_Event& ev, eng::Engine& e);
    bool touchDown() const { return down_; }
    bool inBackground() const { return background_; }

private:
    Viewport vp_;
    bool down_ = false;
    bool background_ = false;
};

// The placeholder of a picture that the package does not hold: a rectangle of its size in a colour
// chosen from its name (the same for the same name), a little see-through so that an overlay does
// not hide the screen under it, with a darker edge and the file name written inside.
Color3B placeholderColor(const std::string& name);
constexpr uint8_t kPlaceholderAlpha = 200;

// Debian's fonts, used when the game's font file is absent.
extern const char* const kFallbackFont;
extern const char* const kFallbackBoldFont;

// ---------------------------------------------------------------------------------------------
// Drawing
// ---------------------------------------------------------------------------------------------

// Draws the scene graph into a canvas texture of the renderer: the design space (y up) fills the
// canvas (exact fit). Owns its SDL textures and fonts, not the SDL renderer, which must outlive it.
class SdlRenderer : public eng::Renderer {
public:
    explicit SdlRenderer(SDL_Renderer* r);
    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Canvas size in pixels (re-made on a change); false when the target cannot be made.
    bool resize(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }
    SDL_Texture* canvas() const { return canvas_; }
    // Clears the canvas to black and draws the scene over the design area (null: black).
    void drawScene(eng::Scene* s, Size design);
    // The canvas as RGBA pixels, row 0 at the top; empty when it cannot be read.
    std::vector<uint8_t> readPixels();
    // Writes the canvas as a PNG; false (with SDL's error) when it cannot.
    bool savePNG(const std::string& path, std::string* error = nullptr);

    // eng::Renderer
    void quad(const eng::Quad& q) override;
    void text(const Affine& toWorld, const Rect& rect, const std::string& text, const std::string& font, float size,
              bool bold, Color3B color, uint8_t opacity, int hAlign) override;
    void pixels(const Affine& toWorld, const eng::RenderTexture& rt, uint8_t opacity) override;
    void points(const Affine& toWorld, const Vec2* pts, int n, float size, Color3B color, uint8_t opacity) override;
    void beginStencil(bool inverted, float alphaThreshold) override;
    void beginClipped() override;
    void endStencil() override;

    // Cache sizes (tests).
    size_t textCacheSize() const { return texts_.size(); }
    size_t pictureCacheSize() const { return pictures_.size(); }

private:
    struct Picture {
        SDL_Texture* tex = nullptr;
        eng::Texture* owner = nullptr;  // retained for pictures made from engine pixels
        uint64_t used = 0;
    };
    struct TextTex {
        SDL_Texture* tex = nullptr;
        int w = 0, h = 0, px = 0;
        uint64_t used = 0;
    };
    struct Surface {
        SDL_Texture* tex = nullptr;
        const eng::RenderTexture* rt = nullptr;  // retained while cached
        uint64_t revision = ~uint64_t(0);
        uint64_t used = 0;
    };
    struct Layer {
        SDL_Texture* prev = nullptr;
        SDL_Texture* mask = nullptr;
        SDL_Texture* content = nullptr;
        std::vector<uint8_t> maskPixels;
        bool inverted = false;
        float threshold = 1;
    };

    SDL_Texture* pictureFor(eng::Texture* t);
    SDL_Texture* placeholder(const std::string& name, Size size);
    // The font file for a label's font name (resolved once per name).
    const std::string& fontPath(const std::string& file, bool bold);
    TTF_Font* font(const std::string& path, int px);
    SDL_FPoint toCanvasF(Vec2 world) const;
    // A textured (or flat, tex null) quad of a node-space rectangle; v0 is the top edge's row.
    void drawQuad(const Affine& m, const Rect& r, SDL_Texture* tex, float u0, float v0, float u1, float v1,
                  SDL_Color c, eng::BlendFunc blend);
    SDL_Texture* target(size_t depth, bool mask);
    // True while a stencil without an alpha test is drawn.
    bool coverageOnly() const;
    void evict();

    SDL_Renderer* r_;
    SDL_Texture* canvas_ = nullptr;
    int w_ = 0, h_ = 0;
    float sx_ = 1, sy_ = 1, designH_ = 768;
    uint64_t frame_ = 0;
    std::unordered_map<std::string, Picture> pictures_;
    std::unordered_map<const eng::Texture*, Picture> ownPictures_;
    std::unordered_map<std::string, TextTex> texts_;
    std::unordered_map<const eng::RenderTexture*, Surface> surfaces_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, std::string> fontPaths_;
    std::vector<std::pair<SDL_Texture*, SDL_Texture*>> targets_;  // mask and content per depth
    SDL_Texture* composite_ = nullptr;
    std::vector<SDL_Vertex> verts_;  // scratch of drawQuad
    std::vector<int> idx_;
    std::vector<Layer> layers_;
    bool ttf_ = false;
    bool warnedFont_ = false;
};

// A software renderer drawing into memory: needs no display (screenshots, tests).
class Offscreen {
public:
    Offscreen(int w, int h);
    ~Offscreen();
    Offscreen(const Offscreen&) = delete;
    Offscreen& operator=(const Offscreen&) = delete;
    bool ok() const { return renderer_ != nullptr; }
    SDL_Renderer* sdl() const { return renderer_; }

private:
    SDL_Surface* surface_ = nullptr;
    SDL_Renderer* renderer_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// Sound
// ---------------------------------------------------------------------------------------------

// Plays the engine's sounds through SDL2_mixer. Without an audio device it stays silent.
class MixerOutput : public eng::AudioOutput {
public:
    MixerOutput();
    ~MixerOutput() override;
    MixerOutput(const MixerOutput&) = delete;
    MixerOutput& operator=(const MixerOutput&) = delete;
    bool open() const { return open_; }

    void play(unsigned id, const std::string& path, bool loop, float volume) override;
    void stop(unsigned id) override;
    void pauseAll() override;
    void resumeAll() override;
    void setEffectsVolume(float v) override;
    void playMusic(const std::string& path, bool loop) override;
    void stopMusic() override;
    void setMusicVolume(float v) override;

    // The mixer channel an effect plays on, -1 when it plays on none.
    int channelOf(unsigned id) const;

private:
    Mix_Chunk* chunk(const std::string& path);
    bool open_ = false;
    bool initedAudio_ = false;
    float fxVolume_ = 1;
    std::map<std::string, Mix_Chunk*> chunks_;
    std::vector<unsigned> channelId_;                 // the effect each channel was last given
    std::unordered_map<unsigned, std::pair<int, float>> effects_;  // id -> channel, gain
    Mix_Music* music_ = nullptr;
};

// ---------------------------------------------------------------------------------------------
// The program
// ---------------------------------------------------------------------------------------------

// The desktop program: the headless runner's options and script, in a window or, with
// --screenshot, offscreen. Exit status: 0 done, 1 an expectation failed, 2 a bad option or script
// line, 3 no window or the screenshot could not be written.
int runDesktop(int argc, char** argv);

}  // namespace desk
