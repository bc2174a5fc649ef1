// Pictures: textures and their cache, sprites, images and frame animations.
#pragma once

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "engine/node.h"

namespace eng {

// Decoded pixels (RGBA8, row 0 at the top) of a picture, or none.
class Image : public Ref {
public:
    ENG_CLASS(Image)
    // Loads a picture by file name: decoded pixels when a decoder is available for it, otherwise
    // an opaque white image of the picture's size.
    static Image* create(const std::string& file);
    static Image* createBlank(int w, int h, Color4B fill);
    int width() const { return w_; }
    int height() const { return h_; }
    std::vector<uint8_t>& pixels() { return px_; }
    const std::vector<uint8_t>& pixels() const { return px_; }
    Color4B pixel(int x, int y) const;  // (x, y) from the top-left
    void setPixel(int x, int y, Color4B c);

    int w_ = 0, h_ = 0;
    std::vector<uint8_t> px_;
};

// A picture known by file name. Its size follows the size rule: a size set by a test or listed in
// the manifest, else the PNG header of an existing file, else the default (80 x 80).
class Texture : public Ref {
public:
    ENG_CLASS(Texture)
    static Texture* createFromImage(Image* img, const std::string& key);
    const std::string& file() const { return file_; }
    Size size() const { return size_; }
    // Decoded pixels when known (for render textures and the desktop host), else null.
    const Image* image() const { return image_.get(); }
    // Loads pixels on first use (for drawing); null when no decoder applies.
    const Image* pixels();

    std::string file_;
    Size size_;
    RefPtr<Image> image_;
    bool triedPixels_ = false;
};

// Textures by exact, case-sensitive file name. Only hits are cached, so a file that appears later
// is found on the next lookup.
class TextureCache {
public:
    Texture* get(std::string_view file);  // never null for a non-empty name
    void add(Texture* t);
    void clear();
    size_t size() const { return map_.size(); }

private:
    // Keyed by a view of each texture's own file name (the texture is kept alive by the map), so
    // that a lookup by a literal builds no string.
    std::unordered_map<std::string_view, RefPtr<Texture>> map_;
};

// A node showing a picture. A missing picture still has a size and takes touches.
// A sprite without a picture (empty name) has size 0, draws nothing and is never hit.
class Sprite : public Node {
public:
    ENG_CLASS(Sprite)
    static Sprite* create();                       // no picture
    static Sprite* create(const std::string& file);
    static Sprite* createWithTexture(Texture* t);
    // A part of a picture (rect in picture pixels, origin top-left).
    static Sprite* create(const std::string& file, const Rect& rect);
    Sprite();
    bool init() override;
    bool initWithFile(const std::string& file);

    // Changes the picture: the content size becomes the new picture's. An empty name leaves none.
    void setTexture(std::string_view file);
    void setTexture(Texture* t);
    Texture* texture() const { return texture_.get(); }
    // The current picture's file name ("" for none).
    const std::string& pictureName() const;
    // The rectangle of the picture shown (picture pixels, origin top-left).
    Rect textureRect() const { return texRect_; }
    void setTextureRect(const Rect& r);

    bool isFlippedX() const { return flipX_; }
    void setFlippedX(bool f) { flipX_ = f; }
    bool isFlippedY() const { return flipY_; }
    void setFlippedY(bool f) { flipY_ = f; }
    BlendFunc blendFunc() const { return blend_; }
    void setBlendFunc(BlendFunc b) { blend_ = b; }

    void draw(Renderer& r, const Affine& toWorld, uint8_t opacity) override;

protected:
    RefPtr<Texture> texture_;
    Rect texRect_;
    bool flipX_ = false, flipY_ = false;
    BlendFunc blend_;
};

// A list of picture names (repeats allowed) shown one after another, delay seconds each.
// loops: how often the animate action plays the list (0 is treated as 1).
class Animation : public Ref {
public:
    ENG_CLASS(Animation)
    static Animation* create(const std::vector<std::string>& frames, float delayPerFrame, unsigned loops = 1);
    static Animation* create();
    void addFrame(const std::string& file) { frames_.push_back(file); }
    void setDelayPerUnit(float d) { delay_ = d; }
    void setLoops(unsigned n) { loops_ = n; }
    void setRestoreOriginalFrame(bool) {}  // the original picture is never restored
    const std::vector<std::string>& frames() const { return frames_; }
    float delayPerUnit() const { return delay_; }
    unsigned loops() const { return loops_; }
    double duration() const { return double(delay_) * double(frames_.size()) * double(loops_ ? loops_ : 1); }

    std::vector<std::string> frames_;
    float delay_ = 0.1f;
    unsigned loops_ = 1;
};

// Named animations shared between screens.
class AnimationCache {
public:
    void add(Animation* a, const std::string& name);
    Animation* get(const std::string& name) const;
    void clear() { map_.clear(); }

private:
    std::unordered_map<std::string, RefPtr<Animation>> map_;
};

}  // namespace eng
