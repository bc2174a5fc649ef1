// Labels, progress timers, render textures, clipping nodes and particle systems.
#pragma once

#include <algorithm>
#include <cstdlib>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/sprite.h"

namespace eng {

enum class HAlign : uint8_t { Left, Center, Right };
enum class VAlign : uint8_t { Top, Center, Bottom };

// Text. The content size is a fixed metric, the same with or without font files:
// width = 0.5 x font size x code points, height = font size (an empty text has width 0).
// Dimensions (0 = none) replace the content size when set; shrink without dimensions does nothing.
class Label : public Node {
public:
    ENG_CLASS(Label)
    // TTF label: font file, size, dimensions, alignment.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                Size dimensions = Size(), HAlign h = HAlign::Left, VAlign v = VAlign::Top);
    // System-font label.
    static Label* createWithSystemFont(const std::string& text, const std::string& fontName, float fontSize,
                                       bool bold = false);
    Label();
    bool init() override;

    void setString(const std::string& text);
    const std::string& string() const { return text_; }
    const std::string& fontFile() const { return font_; }
    float fontSize() const { return fontSize_; }
    bool isSystemFont() const { return systemFont_; }
    bool isBold() const { return bold_; }
    void setDimensions(Size d);
    Size dimensions() const { return dims_; }
    HAlign hAlign() const { return h_; }
    VAlign vAlign() const { return v_; }
    void setHorizontalAlignment(HAlign h) { h_ = h; }
    void setVerticalAlignment(VAlign v) { v_ = v; }
    void setOverflowShrink(bool s) { shrink_ = s; }
    bool overflowShrink() const { return shrink_; }
    // Label colour is the node colour.
    void setTextColor(Color4B c) { setColor(Color3B(c.r, c.g, c.b)); }

    static Size measure(const std::string& text, float fontSize);

    void draw(Renderer& r, const Affine& toWorld, uint8_t opacity) override;

private:
    void relayout();
    std::string text_, font_;
    float fontSize_ = 12;
    bool systemFont_ = false, bold_ = false, shrink_ = false;
    Size dims_;
    HAlign h_ = HAlign::Left;
    VAlign v_ = VAlign::Top;
};

// Shows part of a sprite's picture, bar type. The percentage is clamped to 0..100 on every set.
// midpoint (0,1) rate (1,0): the left p percent; midpoint (0.5,0) rate (0,1): from the bottom up.
class ProgressTimer : public Node {
public:
    ENG_CLASS(ProgressTimer)
    static ProgressTimer* create(Sprite* sprite);
    ProgressTimer();
    bool initWith(Sprite* sprite);
    ~ProgressTimer() override;

    void setSprite(Sprite* s);  // keeps the percentage; content size = the sprite's
    Sprite* sprite() const { return sprite_.get(); }
    float percentage() const { return pct_; }
    void setPercentage(float p);
    Vec2 midpoint() const { return mid_; }
    void setMidpoint(Vec2 m) { mid_ = m; }
    Vec2 barChangeRate() const { return rate_; }
    void setBarChangeRate(Vec2 r) { rate_ = r; }
    void setBarType() {}  // bar type is the only type
    void setReverseDirection(bool r) { reverse_ = r; }
    // The part of the content rectangle (node space) shown at the current percentage.
    Rect shownRect() const;

    void draw(Renderer& r, const Affine& toWorld, uint8_t opacity) override;

private:
    RefPtr<Sprite> sprite_;
    float pct_ = 0;
    Vec2 mid_{0.5f, 0.5f};
    Vec2 rate_{1, 1};
    bool reverse_ = false;
};

// An RGBA8 pixel buffer, one pixel per design unit, (0,0) at its lower-left corner, transparent at
// creation, placed by its centre. A node drawn into it uses only its own node-to-parent transform.
class RenderTexture : public Node {
public:
    ENG_CLASS(RenderTexture)
    static RenderTexture* create(int w, int h);
    RenderTexture();
    bool initWith(int w, int h);

    void begin();        // begin while drawing: logs one line, no-op
    void end();          // end without begin: logs one line, no-op
    bool isDrawing() const { return drawing_; }
    // Draws the node once (its subtree included) with its own node-to-parent transform.
    void drawNode(Node* n);
    void clear(float r, float g, float b, float a);
    // Lets the renderer render (nothing to do headless).
    void render() {}

    int pixelWidth() const { return w_; }
    int pixelHeight() const { return h_; }
    // (x, y) from the lower-left corner.
    Color4B pixel(int x, int y) const;
    uint8_t alphaAt(Vec2 p) const;  // alpha at a point of the buffer's own space, 0 outside
    size_t countOpaque() const;     // pixels with alpha > 0
    // The pixels, w x h x 4 bytes.
    const uint8_t* data() const { return px_.get(); }
    size_t byteSize() const { return size_t(w_) * size_t(h_) * 4; }
    // Bumped on every change, so a host can re-upload lazily.
    uint64_t revision() const { return rev_; }

    void draw(Renderer& r, const Affine& toWorld, uint8_t opacity) override;

    // For the rasteriser: per row a run of columns known to be clear (0, 0, 0, 0), valid while its
    // generation is the current one. Erasing stamps that overlap (a brush drawn again and again at
    // one place) then write only what is not clear yet; anything else that draws starts a new
    // generation.
    struct Rows {
        struct Run {
            long from = 0, to = 0;  // columns [from, to)
            uint64_t gen = 0;
        };
        std::vector<Run> clear;  // one a row
        uint64_t gen = 1;
        // Rows [written0, written1) are the only ones that may hold a pixel that is not clear.
        long written0 = 0, written1 = 0;
        // A rectangle of columns [x0, x1) over rows [y0, y1) known to be clear as a whole, valid
        // while its generation is the current one: a brush held over what it has cleared (many
        // stamps at one place a frame) skips each stamp inside it at once.
        struct Box {
            long x0 = 0, x1 = 0, y0 = 0, y1 = 0;
            uint64_t gen = 0;
            bool holds(uint64_t now, long xa, long xb, long ya, long yb) const {
                return gen == now && xa >= x0 && xb <= x1 && ya >= y0 && yb <= y1;
            }
        } clearBox;
        void written(long y0, long y1) {
            if (written0 >= written1) {
                written0 = y0;
                written1 = y1;
            } else {
                written0 = std::min(written0, y0);
                written1 = std::max(written1, y1);
            }
        }
    };

private:
    struct FreeBytes {
        void operator()(uint8_t* p) const { std::free(p); }
    };
    int w_ = 0, h_ = 0;
    // Zeroed by the system as it is first touched: a window-sized texture costs only the rows
    // something is drawn into.
    std::unique_ptr<uint8_t, FreeBytes> px_;
    Rows rows_;
    bool drawing_ = false;
    uint64_t rev_ = 0;
};

// Clips its children by a stencil node (not a child: never drawn by itself, never touched).
class ClippingNode : public Node {
public:
    ENG_CLASS(ClippingNode)
    static ClippingNode* create(Node* stencil);
    ClippingNode();
    bool initWith(Node* stencil);
    ~ClippingNode() override;
    Node* stencil() const { return stencil_.get(); }
    void setStencil(Node* s);
    float alphaThreshold() const { return alpha_; }
    void setAlphaThreshold(float a) { alpha_ = a; }
    bool isInverted() const { return inverted_; }
    void setInverted(bool i) { inverted_ = i; }
    void onEnter() override;
    void onExit() override;
    void cleanup() override;

    void visit(Renderer& r, const Affine& parentToWorld, uint8_t parentOpacity) override;

private:
    RefPtr<Node> stencil_;
    float alpha_ = 1;
    bool inverted_ = false;
};

// Particle system from a property-list file. Keys read: duration (-1 endless), particleLifespan,
// particleLifespanVariance, maxParticles, textureFileName. A missing or bad file gives the
// defaults (duration 0.1 s, lifespan 0.5 s, variance 0, total 10); a missing key or bad value gives
// that key's default. A file listed in the manifest but absent takes the listed seconds as its
// duration. Finished = emission over (duration elapsed or stopped) and lifespan + variance passed
// since; an auto-removing system then removes itself (with clean-up). Advances each frame like an
// update, paused with its node and the director, running while hidden. Content size 0.
class ParticleSystem : public Node {
public:
    ENG_CLASS(ParticleSystem)
    static ParticleSystem* create(std::string_view plistFile);
    ParticleSystem();
    bool initWith(std::string_view plistFile);

    struct Config {
        float duration = 0.1f;
        float lifespan = 0.5f;
        float lifespanVariance = 0;
        int totalParticles = 10;
        std::string texture;
    };
    // Parses property-list text; false (and the defaults) when it is not a usable plist.
    static bool parse(const std::string& text, Config& out);

    const std::string& file() const { return *file_; }
    const Config& config() const { return cfg_; }
    void stopSystem();   // emission ends at once; emitted particles play out
    void resetSystem();  // emission begins again from the start
    bool isActive() const { return active_; }  // emitting
    bool isFinished() const;                   // emission over and the last particle gone
    int totalParticles() const { return cfg_.totalParticles; }
    void setTotalParticles(int n) { cfg_.totalParticles = n; }
    bool isAutoRemoveOnFinish() const { return autoRemove_; }
    void setAutoRemoveOnFinish(bool b) { autoRemove_ = b; }
    void setTexture(Texture* t);
    Texture* texture() const { return texture_.get(); }
    float duration() const { return cfg_.duration; }
    void setDuration(float d) { cfg_.duration = d; }
    // Particles alive now (model: an even stream of totalParticles per lifespan while emitting).
    int particleCount() const;

    // Entry schedules the node's own per-frame update, so the system pauses with its node and
    // the director and runs while hidden.
    void onEnter() override;
    void update(float dt) override;
    // One frame of the system; a second call in the same engine frame does nothing.
    void advance(double dt);
    void draw(Renderer& r, const Affine& toWorld, uint8_t opacity) override;

private:
    std::shared_ptr<const std::string> file_;  // shared with the engine's particle files
    Config cfg_;
    RefPtr<Texture> texture_;
    bool active_ = true;
    bool autoRemove_ = false;
    double elapsed_ = 0;       // since the emission (re)started
    double sinceEmit_ = 1e9;   // since emission ended
    uint64_t lastFrame_ = ~uint64_t(0);
};

// The particle files the package holds, each read once per engine: what a system of that file
// starts with. A file the package lacks is asked for again by every system made of it; a new
// manifest drops what was read.
class ParticleFiles {
public:
    struct File {
        std::shared_ptr<const std::string> name;
        ParticleSystem::Config cfg;
    };
    // What a system of the file starts with.
    const File& get(std::string_view name);
    void clear() { map_.clear(); }

private:
    std::unordered_map<std::string_view, File> map_;  // keyed by a view of each entry's name
    File asked_;                                      // the last file the package lacks
    uint64_t manifest_ = 0;  // the manifest the entries were read with
};

}  // namespace eng
