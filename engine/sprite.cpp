// Images, textures and their cache, sprites, frame animations.
#include "engine/sprite.h"

#include "engine/engine.h"
#include "engine/render.h"

namespace eng {

namespace {

Size pictureSizeOf(const std::string& file) {
    if (Engine* e = Engine::get()) return e->files().pictureSize(file);
    return {Files::kDefaultPicture, Files::kDefaultPicture};
}

// Whole pixels of a picture size; negative or absurd sizes give nothing.
int pixelsOf(float v) {
    // Written as !(v > 0) so that NaN also gives 0.
    if (!(v > 0)) return 0;
    // Capped before the cast, as converting a float too big for int is undefined. Below the cap
    // 79.5 becomes 80.
    if (v > 4096) return 4096;
    return int(v + 0.5f);
}

const std::string kNoName;

}  // namespace

// --- Image -------------------------------------------------------------------------------------

Image* Image::create(const std::string& file) {
    const Size s = pictureSizeOf(file);
    // No decoder: the picture's size, opaque white.
    return createBlank(pixelsOf(s.width), pixelsOf(s.height), Color4B(255, 255, 255, 255));
}

Image* Image::createBlank(int w, int h, Color4B fill) {
    auto* img = new Image();
    if (w < 0) w = 0;
    if (h < 0) h = 0;
    img->w_ = w;
    img->h_ = h;
    // Widened before multiplying, so a large w * h does not overflow int.
    img->px_.resize(size_t(w) * size_t(h) * 4);
    for (size_t i = 0; i < img->px_.size(); i += 4) {
        img->px_[i] = fill.r;
        img->px_[i + 1] = fill.g;
        img->px_[i + 2] = fill.b;
        img->px_[i + 3] = fill.a;
    }
    img->autorelease();
    return img;
}

Color4B Image::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    // Rows follow one another without padding: with a width of 10, pixel (3, 2) starts at (2 * 10
    // + 3) * 4 = 92.
    const uint8_t* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
    return {p[0], p[1], p[2], p[3]};
}

void Image::setPixel(int x, int y, Color4B c) {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return;
    uint8_t* p = &px_[(size_t(y) * size_t(w_) + size_t(x)) * 4];
    p[0] = c.r;
    p[1] = c.g;
    p[2] = c.b;
    p[3] = c.a;
}

// --- Texture -----------------------------------------------------------------------------------

Texture* Texture::createFromImage(Image* img, const std::string& key) {
    auto* t = new Texture();
    t->file_ = key;
    if (img) {
        // The texture shares img, so later setPixel calls show through image(); size_ is a copy
        // taken now.
        t->image_.reset(img);
        t->size_ = Size(float(img->width()), float(img->height()));
    }
    t->triedPixels_ = true;
    t->autorelease();
    return t;
}

const Image* Texture::pixels() {
    // Pictures are not decoded: only textures made from an image have pixels.
    triedPixels_ = true;
    return image_.get();
}

// --- TextureCache ------------------------------------------------------------------------------

Texture* TextureCache::get(std::string_view file) {
    if (file.empty()) return nullptr;
    auto it = map_.find(file);
    if (it != map_.end()) return it->second.get();
    auto* t = new Texture();
    // The map's key views this copy of the name, so file_ must not change while the texture is
    // cached.
    t->file_ = std::string(file);
    t->size_ = pictureSizeOf(t->file_);
    t->autorelease();
    Engine* e = Engine::get();
    // Only pictures the package holds are kept, so one that appears later is seen at once.
    if (e && e->files().fileExists(t->file_)) map_.emplace(std::string_view(t->file_), RefPtr<Texture>(t));
    return t;
}

// Sprites already showing a replaced texture keep it, as they hold their own reference; later
// lookups of the name get t.
void TextureCache::add(Texture* t) {
    if (!t) return;
    RefPtr<Texture> keep(t);  // t may be the entry it replaces
    // The key views the old texture's name: the entry is replaced whole.
    map_.erase(std::string_view(t->file()));
    map_.emplace(std::string_view(t->file()), std::move(keep));
}

void TextureCache::clear() { map_.clear(); }

// --- Sprite ------------------------------------------------------------------------------------

Sprite* Sprite::create() { return eng::create<Sprite>(); }

Sprite* Sprite::create(const std::string& file) {
    auto* s = new Sprite();
    s->initWithFile(file);
    s->autorelease();
    return s;
}

Sprite* Sprite::createWithTexture(Texture* t) {
    auto* s = new Sprite();
    s->setTexture(t);
    s->autorelease();
    return s;
}

Sprite* Sprite::create(const std::string& file, const Rect& rect) {
    auto* s = new Sprite();
    s->initWithFile(file);
    // Must follow initWithFile, whose setTexture resets the rectangle to the whole picture.
    // Without a texture the rect is ignored, so the sprite gets no size from it.
    if (s->texture_) s->setTextureRect(rect);
    s->autorelease();
    return s;
}

Sprite::Sprite() { anchor_ = Vec2(0.5f, 0.5f); }

bool Sprite::init() { return true; }

bool Sprite::initWithFile(const std::string& file) {
    setTexture(file);
    return true;
}

void Sprite::setTexture(std::string_view file) {
    if (file.empty()) {
        // The cast picks the Texture* overload; a bare nullptr would be ambiguous with
        // string_view.
        setTexture(static_cast<Texture*>(nullptr));
        return;
    }
    Engine* e = Engine::get();
    // Without an engine the current picture stays, while an empty name above still clears it.
    if (!e) return;
    setTexture(e->textures().get(file));
}

void Sprite::setTexture(Texture* t) {
    if (texture_.get() != t) texture_.reset(t);
    const Size s = t ? t->size() : Size();
    // Done even for the same texture, so setting it again undoes an earlier setTextureRect.
    texRect_ = Rect(0, 0, s.width, s.height);
    setContentSize(s);
}

const std::string& Sprite::pictureName() const { return texture_ ? texture_->file() : kNoName; }

void Sprite::setTextureRect(const Rect& r) {
    texRect_ = r;
    setContentSize(r.size);
}

void Sprite::draw(Renderer& r, const Affine& toWorld, uint8_t opacity) {
    if (!texture_) return;
    Quad q;
    q.toWorld = toWorld;
    // rect is the area covered in the node's own units, texRect the part of the picture shown.
    // Their sizes match until the content size is changed on its own.
    q.rect = Rect(0, 0, size_.width, size_.height);
    // q borrows the texture and its name by pointer; both stay valid while texture_ holds the
    // texture.
    q.texture = texture_.get();
    q.texRect = texRect_;
    q.flipX = flipX_;
    q.flipY = flipY_;
    q.color = color_;
    q.opacity = opacity;
    q.blend = blend_;
    q.name = &texture_->file();
    r.quad(q);
}

// --- Animation ---------------------------------------------------------------------------------

Animation* Animation::create(const std::vector<std::string>& frames, float delayPerFrame, unsigned loops) {
    // Stores picture names and loads nothing. Three frames at 0.1 with 2 loops give a duration()
    // of 0.6 seconds.
    auto* a = new Animation();
    a->frames_ = frames;
    a->delay_ = delayPerFrame;
    a->loops_ = loops;
    a->autorelease();
    return a;
}

Animation* Animation::create() {
    auto* a = new Animation();
    a->autorelease();
    return a;
}

void AnimationCache::add(Animation* a, const std::string& name) {
    // A null a leaves an earlier entry in place; otherwise an entry of the same name is replaced.
    if (a) map_[name] = RefPtr<Animation>(a);
}

// Null for an unknown name. The cache holds the reference, so a caller keeping the animation past
// a replacement or clear() needs its own.
Animation* AnimationCache::get(const std::string& name) const {
    auto it = map_.find(name);
    return it == map_.end() ? nullptr : it->second.get();
}

}  // namespace eng
