// The desktop host: draws the scene graph with SDL2, plays sounds with SDL2_mixer and turns the
// mouse and keyboard into the engine's touches and back key.
#pragma once

#include <SDL.h>
#include <SDL_mixer.h>
#include <SDL_ttf.h>
#include <pixman.h>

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

// Draws the scene graph into a frame in memory with pixman: the design space (y up) fills the frame
// (exact fit). Pictures are kept premultiplied and sampled at the nearest pixel; the frame is an
// SDL surface (ARGB8888, opaque once drawn) that the window uploads and screenshots are read from.
class FrameRenderer : public eng::Renderer {
public:
    FrameRenderer();
    ~FrameRenderer() override;
    FrameRenderer(const FrameRenderer&) = delete;
    FrameRenderer& operator=(const FrameRenderer&) = delete;

    // Frame size in pixels (re-made on a change); false when it cannot be made.
    bool resize(int w, int h);
    int width() const { return w_; }
    int height() const { return h_; }
    SDL_Surface* frame() const { return frame_; }
    // Clears the frame to black and draws the scene over the design area (null: black).
    void drawScene(eng::Scene* s, Size design);
    // The frame as RGBA pixels, row 0 at the top; empty before the first resize.
    std::vector<uint8_t> readPixels() const;
    // Writes the frame as a PNG; false (with SDL's error) when it cannot.
    bool savePNG(const std::string& path, std::string* error = nullptr) const;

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

    // A pixel box of the frame (x1, y1 exclusive).
    struct Box {
        int x0 = 0, y0 = 0, x1 = 0, y1 = 0;
        bool empty() const { return x1 <= x0 || y1 <= y0; }
    };

private:
    struct Picture {
        pixman_image_t* img = nullptr;  // premultiplied a8r8g8b8
        eng::Texture* owner = nullptr;  // retained for pictures made from engine pixels
        uint64_t used = 0;
    };
    struct TextTex {
        pixman_image_t* mask = nullptr;  // a8 coverage of the white text
        int w = 0, h = 0, px = 0;
        uint64_t used = 0;
    };
    struct Surface {
        pixman_image_t* img = nullptr;
        const eng::RenderTexture* rt = nullptr;  // retained while cached
        uint64_t revision = ~uint64_t(0);
        uint64_t used = 0;
    };
    // The images of one depth of clipping, kept from frame to frame; the boxes say what was drawn
    // into them (and is cleared before the next use).
    struct LayerImages {
        pixman_image_t* stencil = nullptr;  // a8: what the stencil drew
        pixman_image_t* content = nullptr;  // a8r8g8b8: what the clipped children drew
        pixman_image_t* coverage = nullptr;  // a8: where the content shows
        Box stencilDrawn, contentDrawn;
    };
    struct Layer {
        bool inverted = false;
        bool clipping = false;  // past beginClipped
        float threshold = 1;
    };
    // Where a textured quad lands: the frame box it may touch and the frame-to-picture transform.
    struct Mapping {
        Box box;
        bool shift = false;  // a whole-pixel shift: no transform
        int dx = 0, dy = 0;
        pixman_transform_t t;
    };

    pixman_image_t* pictureFor(eng::Texture* t);
    pixman_image_t* placeholder(const std::string& name, Size size);
    // The font file for a label's font name (resolved once per name).
    const std::string& fontPath(const std::string& file, bool bold);
    TTF_Font* font(const std::string& path, int px);
    // The frame point of a design point.
    void toFrame(Vec2 world, double& x, double& y) const;
    // Maps a node-space rectangle onto the picture rectangle [u0, u1] x [v0, v1] (picture pixels,
    // v0 the top edge's row); false when nothing of it can show.
    bool mapQuad(const Affine& m, const Rect& r, double u0, double v0, double u1, double v1, Mapping& out) const;
    // A picture (or a part of it, in whole pixels) laid over the target as a node's quad.
    void drawPicture(const Affine& m, const Rect& r, pixman_image_t* img, int iw, int ih, float u0, float v0, float u1,
                     float v1, Color3B color, uint8_t opacity, eng::BlendFunc blend);
    // A flat colour over a node-space rectangle.
    void drawFlat(const Affine& m, const Rect& r, Color3B color, uint8_t opacity, eng::BlendFunc blend);
    // A solid alpha mask (white, the given alpha), kept for the renderer's life.
    pixman_image_t* alphaMask(uint8_t a);
    // True while a stencil without an alpha test is drawn.
    bool coverageOnly() const;
    void touched(const Box& b);
    void evict();

    SDL_Surface* frame_ = nullptr;
    pixman_image_t* canvas_ = nullptr;  // over frame_'s pixels
    pixman_image_t* target_ = nullptr;  // what is drawn into now
    Box* targetDrawn_ = nullptr;        // grows with what is drawn into a clipping image
    pixman_image_t* unit_ = nullptr;    // 1 x 1 opaque a8: the shape of a turned flat quad
    pixman_image_t* alphaMasks_[256] = {};
    int w_ = 0, h_ = 0;
    double sx_ = 1, sy_ = 1, designH_ = 768;
    uint64_t drawn_ = 0;  // frames drawn
    std::unordered_map<std::string, Picture> pictures_;
    std::unordered_map<const eng::Texture*, Picture> ownPictures_;
    std::unordered_map<std::string, TextTex> texts_;
    std::unordered_map<const eng::RenderTexture*, Surface> surfaces_;
    std::map<std::pair<std::string, int>, TTF_Font*> fonts_;
    std::unordered_map<std::string, std::string> fontPaths_;
    std::vector<LayerImages> layerImages_;  // per depth of clipping
    std::vector<Layer> layers_;
    bool ttf_ = false;
    bool warnedFont_ = false;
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
