// The SDL2 renderer of the scene graph: pictures (or placeholders), text, render textures,
// particles and clipping, drawn as quads into a canvas texture.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "engine/engine.h"
#include "engine/host/desktop/desktop.h"
#include "engine/widgets.h"

namespace desk {

const char* const kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kFallbackBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace {

constexpr int kMaxPicture = 2048;     // placeholder textures never grow beyond this
constexpr int kMaxTextPx = 256;       // text is rendered at most this tall, then scaled
constexpr uint64_t kKeepFrames = 60;  // cached textures unused this long are dropped
constexpr size_t kMaxTexts = 512;
constexpr int kNameFontPx = 11;
constexpr float kMaxPiece = 256;  // canvas pixels a side of one piece of a textured quad
constexpr int kMaxPieces = 32;

SDL_BlendFactor sdlFactor(eng::BlendFactor f) {
    switch (f) {
        case eng::BlendFactor::Zero: return SDL_BLENDFACTOR_ZERO;
        case eng::BlendFactor::One: return SDL_BLENDFACTOR_ONE;
        case eng::BlendFactor::SrcAlpha: return SDL_BLENDFACTOR_SRC_ALPHA;
        case eng::BlendFactor::OneMinusSrcAlpha: return SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA;
        case eng::BlendFactor::DstAlpha: return SDL_BLENDFACTOR_DST_ALPHA;
        case eng::BlendFactor::OneMinusDstAlpha: return SDL_BLENDFACTOR_ONE_MINUS_DST_ALPHA;
    }
    return SDL_BLENDFACTOR_ONE;
}

SDL_BlendMode sdlBlend(eng::BlendFunc b) {
    using F = eng::BlendFactor;
    if (b == eng::BlendFunc::alpha()) return SDL_BLENDMODE_BLEND;
    if ((b.src == F::SrcAlpha || b.src == F::One) && b.dst == F::One) return SDL_BLENDMODE_ADD;
    return SDL_ComposeCustomBlendMode(sdlFactor(b.src), sdlFactor(b.dst), SDL_BLENDOPERATION_ADD,
                                      sdlFactor(b.src), sdlFactor(b.dst), SDL_BLENDOPERATION_ADD);
}

// Scale of an affine transform (square root of the area factor).
float scaleOf(const Affine& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

// HSV (h in 0..1) to RGB.
Color3B hsv(float h, float s, float v) {
    const float i = std::floor(h * 6), f = h * 6 - i;
    const float p = v * (1 - s), q = v * (1 - f * s), t = v * (1 - (1 - f) * s);
    float r, g, b;
    switch (int(i) % 6) {
        case 0: r = v, g = t, b = p; break;
        case 1: r = q, g = v, b = p; break;
        case 2: r = p, g = v, b = t; break;
        case 3: r = p, g = q, b = v; break;
        case 4: r = t, g = p, b = v; break;
        default: r = v, g = p, b = q; break;
    }
    return {uint8_t(std::lround(r * 255)), uint8_t(std::lround(g * 255)), uint8_t(std::lround(b * 255))};
}

bool readableFile(const std::string& path) { return !path.empty() && eng::Files::isRegularFile(path); }

}  // namespace

// ---------------------------------------------------------------------------------------------
// Geometry helpers
// ---------------------------------------------------------------------------------------------

Viewport letterbox(int windowW, int windowH, Size design) {
    Viewport vp;
    if (windowW <= 0 || windowH <= 0 || !(design.width > 0) || !(design.height > 0)) return vp;
    const double aspect = double(design.width) / double(design.height);
    if (double(windowW) / double(windowH) > aspect) {
        vp.h = windowH;
        vp.w = std::max(1, int(std::lround(windowH * aspect)));
    } else {
        vp.w = windowW;
        vp.h = std::max(1, int(std::lround(windowW / aspect)));
    }
    vp.x = (windowW - vp.w) / 2;
    vp.y = (windowH - vp.h) / 2;
    return vp;
}

Vec2 windowToView(Vec2 p, const Viewport& vp, Size frame) {
    if (vp.w <= 0 || vp.h <= 0) return {};
    const float x = std::clamp(p.x - float(vp.x), 0.0f, float(vp.w));
    const float y = std::clamp(p.y - float(vp.y), 0.0f, float(vp.h));
    return {x * frame.width / float(vp.w), y * frame.height / float(vp.h)};
}

Color3B placeholderColor(const std::string& name) {
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Hue from the hash; saturation and value in a band that keeps black text readable.
    const float hue = float(h & 0xffff) / 65536.0f;
    const float sat = 0.35f + 0.3f * float((h >> 16) & 0xff) / 255.0f;
    const float val = 0.7f + 0.25f * float((h >> 24) & 0xff) / 255.0f;
    return hsv(hue, sat, val);
}

// ---------------------------------------------------------------------------------------------
// Offscreen
// ---------------------------------------------------------------------------------------------

Offscreen::Offscreen(int w, int h) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, std::max(1, w), std::max(1, h), 32, SDL_PIXELFORMAT_ARGB8888);
    if (surface_) renderer_ = SDL_CreateSoftwareRenderer(surface_);
}

Offscreen::~Offscreen() {
    if (renderer_) SDL_DestroyRenderer(renderer_);
    if (surface_) SDL_FreeSurface(surface_);
}

// ---------------------------------------------------------------------------------------------
// SdlRenderer
// ---------------------------------------------------------------------------------------------

SdlRenderer::SdlRenderer(SDL_Renderer* r) : r_(r) {
    ttf_ = TTF_Init() == 0;
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
}

SdlRenderer::~SdlRenderer() {
    for (auto& kv : pictures_) SDL_DestroyTexture(kv.second.tex);
    for (auto& kv : ownPictures_) {
        SDL_DestroyTexture(kv.second.tex);
        kv.second.owner->release();
    }
    for (auto& kv : texts_) SDL_DestroyTexture(kv.second.tex);
    for (auto& kv : surfaces_) {
        SDL_DestroyTexture(kv.second.tex);
        const_cast<eng::RenderTexture*>(kv.second.rt)->release();
    }
    for (auto& t : targets_) {
        SDL_DestroyTexture(t.first);
        SDL_DestroyTexture(t.second);
    }
    if (composite_) SDL_DestroyTexture(composite_);
    if (canvas_) SDL_DestroyTexture(canvas_);
    for (auto& kv : fonts_)
        if (kv.second) TTF_CloseFont(kv.second);
    if (ttf_) TTF_Quit();
}

bool SdlRenderer::resize(int w, int h) {
    if (w <= 0 || h <= 0) return false;
    if (canvas_ && w == w_ && h == h_) return true;
    if (canvas_) SDL_DestroyTexture(canvas_);
    for (auto& t : targets_) {
        SDL_DestroyTexture(t.first);
        SDL_DestroyTexture(t.second);
    }
    targets_.clear();
    if (composite_) SDL_DestroyTexture(composite_);
    composite_ = nullptr;
    canvas_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w, h);
    w_ = canvas_ ? w : 0;
    h_ = canvas_ ? h : 0;
    return canvas_ != nullptr;
}

void SdlRenderer::drawScene(eng::Scene* s, Size design) {
    if (!canvas_) return;
    ++frame_;
    sx_ = float(w_) / design.width;
    sy_ = float(h_) / design.height;
    designH_ = design.height;
    layers_.clear();
    SDL_SetRenderTarget(r_, canvas_);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 255);
    SDL_RenderClear(r_);
    if (s) s->visit(*this, Affine::identity(), 255);
    // A stencil left open by a broken node: close it so the frame is complete.
    while (!layers_.empty()) {
        if (layers_.back().maskPixels.empty()) beginClipped();
        endStencil();
    }
    evict();
}

std::vector<uint8_t> SdlRenderer::readPixels() {
    std::vector<uint8_t> px;
    if (!canvas_) return px;
    SDL_Texture* old = SDL_GetRenderTarget(r_);
    SDL_SetRenderTarget(r_, canvas_);
    px.resize(size_t(w_) * size_t(h_) * 4);
    if (SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w_ * 4) != 0) px.clear();
    SDL_SetRenderTarget(r_, old);
    return px;
}

bool SdlRenderer::savePNG(const std::string& path, std::string* error) {
    std::vector<uint8_t> px = readPixels();
    if (px.empty()) {
        if (error) *error = std::string("cannot read the frame: ") + SDL_GetError();
        return false;
    }
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w_, h_, 32, w_ * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok && error) *error = SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return ok;
}

SDL_FPoint SdlRenderer::toCanvasF(Vec2 p) const { return {p.x * sx_, (designH_ - p.y) * sy_}; }

void SdlRenderer::drawQuad(const Affine& m, const Rect& r, SDL_Texture* tex, float u0, float v0, float u1, float v1,
                           SDL_Color c, eng::BlendFunc blend) {
    const SDL_FPoint p0 = toCanvasF(m.apply({r.minX(), r.minY()}));
    const SDL_FPoint p1 = toCanvasF(m.apply({r.maxX(), r.minY()}));
    const SDL_FPoint p3 = toCanvasF(m.apply({r.minX(), r.maxY()}));
    for (const SDL_FPoint& p : {p0, p1, p3})
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) return;
    const SDL_FPoint ex{p1.x - p0.x, p1.y - p0.y}, ey{p3.x - p0.x, p3.y - p0.y};
    const SDL_BlendMode mode = sdlBlend(blend);
    if (tex) {
        if (SDL_SetTextureBlendMode(tex, mode) != 0) SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_BLEND);
    } else if (SDL_SetRenderDrawBlendMode(r_, mode) != 0) {
        SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    }
    // Upright quads (mirrored or not) are rectangle copies and fills: the fast path.
    if (std::fabs(ex.y) < 1e-3f && std::fabs(ey.x) < 1e-3f) {
        const SDL_FRect dst{std::min(p0.x, p1.x), std::min(p0.y, p3.y), std::fabs(ex.x), std::fabs(ey.y)};
        if (!(dst.w > 0) || !(dst.h > 0)) return;
        if (!tex) {
            SDL_SetRenderDrawColor(r_, c.r, c.g, c.b, c.a);
            SDL_RenderFillRectF(r_, &dst);
            return;
        }
        int tw = 0, th = 0;
        SDL_QueryTexture(tex, nullptr, nullptr, &tw, &th);
        const float ua = std::clamp(std::min(u0, u1), 0.0f, 1.0f), ub = std::clamp(std::max(u0, u1), 0.0f, 1.0f);
        const float va = std::clamp(std::min(v0, v1), 0.0f, 1.0f), vb = std::clamp(std::max(v0, v1), 0.0f, 1.0f);
        SDL_Rect src{int(std::lround(ua * float(tw))), int(std::lround(va * float(th))), 0, 0};
        src.w = std::max(1, int(std::lround(ub * float(tw))) - src.x);
        src.h = std::max(1, int(std::lround(vb * float(th))) - src.y);
        // The node's right edge lies left of its left edge, or its top below its bottom: mirrored.
        int flip = SDL_FLIP_NONE;
        if ((ex.x < 0) != (u1 < u0)) flip |= SDL_FLIP_HORIZONTAL;
        if ((ey.y > 0) != (v0 > v1)) flip |= SDL_FLIP_VERTICAL;
        SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
        SDL_SetTextureAlphaMod(tex, c.a);
        SDL_RenderCopyExF(r_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
        return;
    }
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
    }
    // SDL's software renderer fails on large textured triangles (it crashes on a texture of a
    // thousand pixels drawn a thousand pixels wide): textured quads go in pieces of at most
    // kMaxPiece pixels a side.
    int nx = 1, ny = 1;
    if (tex) {
        nx = std::clamp(int(std::ceil(std::hypot(ex.x, ex.y) / kMaxPiece)), 1, kMaxPieces);
        ny = std::clamp(int(std::ceil(std::hypot(ey.x, ey.y) / kMaxPiece)), 1, kMaxPieces);
    }
    // It also draws a pair of triangles turned by a quarter as an upright copy and loses the
    // turn: such pieces go as four triangles around their centre.
    const bool quarter = std::fabs(ex.x) < 1e-3f && std::fabs(ey.y) < 1e-3f;
    verts_.clear();
    idx_.clear();
    auto vertex = [&](float fx, float fy) {
        SDL_Vertex v;
        v.position = {p0.x + ex.x * fx + ey.x * fy, p0.y + ex.y * fx + ey.y * fy};
        v.color = c;
        // fy runs up the node, from the bottom edge's row v1 to the top edge's v0.
        v.tex_coord = {std::clamp(u0 + (u1 - u0) * fx, 0.0f, 1.0f), std::clamp(v1 + (v0 - v1) * fy, 0.0f, 1.0f)};
        verts_.push_back(v);
        return int(verts_.size()) - 1;
    };
    for (int j = 0; j <= ny; ++j)
        for (int i = 0; i <= nx; ++i) vertex(float(i) / float(nx), float(j) / float(ny));
    for (int j = 0; j < ny; ++j)
        for (int i = 0; i < nx; ++i) {
            const int a = j * (nx + 1) + i, b = a + 1, d = a + nx + 1, e = d + 1;
            if (quarter) {
                const int mid = vertex((float(i) + 0.5f) / float(nx), (float(j) + 0.5f) / float(ny));
                for (int k : {mid, a, b, mid, b, e, mid, e, d, mid, d, a}) idx_.push_back(k);
            } else {
                for (int k : {a, b, e, a, e, d}) idx_.push_back(k);
            }
        }
    SDL_RenderGeometry(r_, tex, verts_.data(), int(verts_.size()), idx_.data(), int(idx_.size()));
}

bool SdlRenderer::coverageOnly() const {
    return !layers_.empty() && layers_.back().maskPixels.empty() && !(layers_.back().threshold < 1);
}

void SdlRenderer::quad(const eng::Quad& q) {
    if (q.rect.isEmpty()) return;
    // A stencil without an alpha test counts every point its quads cover.
    if (coverageOnly()) {
        drawQuad(q.toWorld, q.rect, nullptr, 0, 0, 1, 1, SDL_Color{255, 255, 255, 255}, eng::BlendFunc::alpha());
        return;
    }
    if (q.opacity == 0 && q.blend == eng::BlendFunc::alpha()) return;
    const SDL_Color c{q.color.r, q.color.g, q.color.b, q.opacity};
    if (!q.texture) {
        drawQuad(q.toWorld, q.rect, nullptr, 0, 0, 1, 1, c, q.blend);
        return;
    }
    SDL_Texture* tex = pictureFor(q.texture);
    if (!tex) return;
    // Texture rectangles are in the picture's own size (which the manifest may set).
    const Size ps = q.texture->size();
    const float pw = ps.width > 0 ? ps.width : 1, ph = ps.height > 0 ? ps.height : 1;
    float u0 = q.texRect.minX() / pw, u1 = q.texRect.maxX() / pw;
    float v0 = q.texRect.minY() / ph, v1 = q.texRect.maxY() / ph;
    if (q.flipX) std::swap(u0, u1);
    if (q.flipY) std::swap(v0, v1);
    drawQuad(q.toWorld, q.rect, tex, u0, v0, u1, v1, c, q.blend);
}

SDL_Texture* SdlRenderer::pictureFor(eng::Texture* t) {
    // Pictures made from engine pixels (their own key, their own pixels).
    if (const eng::Image* img = t->image()) {
        auto it = ownPictures_.find(t);
        if (it != ownPictures_.end()) {
            it->second.used = frame_;
            return it->second.tex;
        }
        if (img->width() <= 0 || img->height() <= 0) return nullptr;
        SDL_Texture* tex =
            SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, img->width(), img->height());
        if (!tex) return nullptr;
        SDL_UpdateTexture(tex, nullptr, img->pixels().data(), img->width() * 4);
        t->retain();
        ownPictures_[t] = Picture{tex, t, frame_};
        return tex;
    }
    const std::string& name = t->file();
    auto it = pictures_.find(name);
    if (it != pictures_.end()) {
        it->second.used = frame_;
        return it->second.tex;
    }
    SDL_Texture* tex = nullptr;
    const std::string path = eng::Files::getInstance()->fullPath(name);
    if (readableFile(path)) {
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            tex = SDL_CreateTextureFromSurface(r_, s);
            SDL_FreeSurface(s);
        }
    }
    if (!tex) tex = placeholder(name, t->size());
    if (!tex) return nullptr;
    pictures_[name] = Picture{tex, nullptr, frame_};
    return tex;
}

SDL_Texture* SdlRenderer::placeholder(const std::string& name, Size size) {
    const int w = std::clamp(int(std::lround(size.width)), 1, kMaxPicture);
    const int h = std::clamp(int(std::lround(size.height)), 1, kMaxPicture);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const Color3B c = placeholderColor(name);
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, uint8_t(c.r * 0.6f), uint8_t(c.g * 0.6f), uint8_t(c.b * 0.6f), 255));
    if (w > 2 && h > 2) {
        SDL_Rect inner{1, 1, w - 2, h - 2};
        SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, c.r, c.g, c.b, kPlaceholderAlpha));
    }
    // The file name, small, centred, shrunk to fit.
    if (TTF_Font* f = font(kFallbackFont, kNameFontPx); f && w > 8 && h > 6) {
        if (SDL_Surface* t = TTF_RenderUTF8_Blended(f, name.c_str(), SDL_Color{0, 0, 0, 255})) {
            float k = std::min(1.0f, std::min(float(w - 4) / float(t->w), float(h - 2) / float(t->h)));
            SDL_Rect dst{0, 0, std::max(1, int(t->w * k)), std::max(1, int(t->h * k))};
            dst.x = (w - dst.w) / 2;
            dst.y = (h - dst.h) / 2;
            SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_BlitScaled(t, nullptr, s, &dst);
            SDL_FreeSurface(t);
        }
    }
    SDL_Texture* tex = SDL_CreateTextureFromSurface(r_, s);
    SDL_FreeSurface(s);
    return tex;
}

const std::string& SdlRenderer::fontPath(const std::string& file, bool bold) {
    std::string key = file;
    key += bold ? '\x01' : '\x00';
    auto it = fontPaths_.find(key);
    if (it != fontPaths_.end()) return it->second;
    // The game's font file when the package holds it, else Debian's.
    std::string path;
    if (!file.empty()) {
        const std::string p = eng::Files::getInstance()->fullPath(file);
        if (readableFile(p)) path = p;
    }
    if (path.empty()) path = bold ? kFallbackBoldFont : kFallbackFont;
    return fontPaths_.emplace(std::move(key), std::move(path)).first->second;
}

TTF_Font* SdlRenderer::font(const std::string& path, int px) {
    if (!ttf_) return nullptr;
    auto key = std::make_pair(path, px);
    auto it = fonts_.find(key);
    if (it != fonts_.end()) return it->second;
    TTF_Font* f = TTF_OpenFont(path.c_str(), px);
    if (!f && path != kFallbackFont) f = TTF_OpenFont(kFallbackFont, px);
    if (!f && !warnedFont_) {
        warnedFont_ = true;
        std::fprintf(stderr, "desktop: no font to draw text with (%s)\n", TTF_GetError());
    }
    fonts_[key] = f;
    return f;
}

void SdlRenderer::text(const Affine& toWorld, const Rect& rect, const std::string& text, const std::string& fontName,
                       float size, bool bold, Color3B color, uint8_t opacity, int hAlign) {
    if (text.empty() || opacity == 0 || !(size > 0) || !std::isfinite(size)) return;
    // Rendered at the size it shows on the canvas, so it stays sharp in a large window.
    const float onCanvas = size * scaleOf(toWorld) * std::sqrt(sx_ * sy_);
    if (!(onCanvas >= 1)) return;
    const int px = std::min(kMaxTextPx, int(std::lround(onCanvas)));
    const std::string& path = fontPath(fontName, bold);
    std::string key = path;
    key += '\x1f';
    key += std::to_string(px);
    key += '\x1f';
    key += text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTex tt;
        if (TTF_Font* f = font(path, px)) {
            if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0)) {
                tt.tex = SDL_CreateTextureFromSurface(r_, s);
                tt.w = s->w;
                tt.h = s->h;
                SDL_FreeSurface(s);
            }
        }
        tt.px = px;
        it = texts_.emplace(std::move(key), tt).first;
    }
    it->second.used = frame_;
    const TextTex& tt = it->second;
    if (!tt.tex) return;
    // Node units per text pixel.
    const float unit = size / float(tt.px);
    const float w = float(tt.w) * unit, h = float(tt.h) * unit;
    float x = rect.minX();
    if (hAlign == int(eng::HAlign::Center)) x = rect.midX() - w / 2;
    else if (hAlign == int(eng::HAlign::Right)) x = rect.maxX() - w;
    const float y = rect.midY() - h / 2;
    drawQuad(toWorld, Rect(x, y, w, h), tt.tex, 0, 0, 1, 1, SDL_Color{color.r, color.g, color.b, opacity},
             eng::BlendFunc::alpha());
}

void SdlRenderer::pixels(const Affine& toWorld, const eng::RenderTexture& rt, uint8_t opacity) {
    const int w = rt.pixelWidth(), h = rt.pixelHeight();
    if (w <= 0 || h <= 0) return;
    if (coverageOnly()) {
        drawQuad(toWorld, Rect(0, 0, float(w), float(h)), nullptr, 0, 0, 1, 1, SDL_Color{255, 255, 255, 255},
                 eng::BlendFunc::alpha());
        return;
    }
    if (opacity == 0) return;
    auto it = surfaces_.find(&rt);
    if (it == surfaces_.end()) {
        Surface s;
        s.tex = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w, h);
        if (!s.tex) return;
        s.rt = &rt;
        const_cast<eng::RenderTexture&>(rt).retain();  // keeps the key's address from being reused
        it = surfaces_.emplace(&rt, s).first;
    }
    Surface& s = it->second;
    s.used = frame_;
    if (s.revision != rt.revision()) {
        SDL_UpdateTexture(s.tex, nullptr, rt.buffer().data(), w * 4);
        s.revision = rt.revision();
    }
    // Row 0 of the buffer is its bottom row.
    drawQuad(toWorld, Rect(0, 0, float(w), float(h)), s.tex, 0, 1, 1, 0, SDL_Color{255, 255, 255, opacity},
             eng::BlendFunc::alpha());
}

void SdlRenderer::points(const Affine& toWorld, const Vec2* pts, int n, float size, Color3B color, uint8_t opacity) {
    if (n <= 0 || opacity == 0) return;
    const float half = std::max(1.0f, size * scaleOf(toWorld) * std::sqrt(sx_ * sy_)) / 2;
    std::vector<SDL_Vertex> v;
    std::vector<int> idx;
    v.reserve(size_t(n) * 4);
    idx.reserve(size_t(n) * 6);
    const SDL_Color c{color.r, color.g, color.b, opacity};
    for (int i = 0; i < n; ++i) {
        const SDL_FPoint p = toCanvasF(toWorld.apply(pts[i]));
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) continue;
        const int b = int(v.size());
        v.push_back({{p.x - half, p.y - half}, c, {0, 0}});
        v.push_back({{p.x + half, p.y - half}, c, {0, 0}});
        v.push_back({{p.x + half, p.y + half}, c, {0, 0}});
        v.push_back({{p.x - half, p.y + half}, c, {0, 0}});
        for (int k : {0, 1, 2, 0, 2, 3}) idx.push_back(b + k);
    }
    if (v.empty()) return;
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_BLEND);
    SDL_RenderGeometry(r_, nullptr, v.data(), int(v.size()), idx.data(), int(idx.size()));
}

// ---------------------------------------------------------------------------------------------
// Clipping: the stencil and the clipped content are drawn into targets of their own, combined
// on the CPU (alpha test against the threshold) and laid over what was there.
// ---------------------------------------------------------------------------------------------

SDL_Texture* SdlRenderer::target(size_t depth, bool mask) {
    while (targets_.size() <= depth) {
        SDL_Texture* m = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
        SDL_Texture* c = SDL_CreateTexture(r_, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_TARGET, w_, h_);
        if (m) SDL_SetTextureBlendMode(m, SDL_BLENDMODE_BLEND);
        if (c) SDL_SetTextureBlendMode(c, SDL_BLENDMODE_BLEND);
        targets_.emplace_back(m, c);
    }
    return mask ? targets_[depth].first : targets_[depth].second;
}

void SdlRenderer::beginStencil(bool inverted, float alphaThreshold) {
    Layer l;
    l.prev = SDL_GetRenderTarget(r_);
    l.mask = target(layers_.size(), true);
    l.content = target(layers_.size(), false);
    l.inverted = inverted;
    l.threshold = alphaThreshold;
    layers_.push_back(std::move(l));
    SDL_SetRenderTarget(r_, layers_.back().mask);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
}

void SdlRenderer::beginClipped() {
    if (layers_.empty()) return;
    Layer& l = layers_.back();
    l.maskPixels.assign(size_t(w_) * size_t(h_) * 4, 0);
    if (!l.mask || SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, l.maskPixels.data(), w_ * 4) != 0)
        std::fill(l.maskPixels.begin(), l.maskPixels.end(), 0);
    SDL_SetRenderTarget(r_, l.content);
    SDL_SetRenderDrawBlendMode(r_, SDL_BLENDMODE_NONE);
    SDL_SetRenderDrawColor(r_, 0, 0, 0, 0);
    SDL_RenderClear(r_);
}

void SdlRenderer::endStencil() {
    if (layers_.empty()) return;
    Layer l = std::move(layers_.back());
    layers_.pop_back();
    if (l.maskPixels.empty()) {  // no clipped part: nothing to lay over
        SDL_SetRenderTarget(r_, l.prev);
        return;
    }
    std::vector<uint8_t> px(size_t(w_) * size_t(h_) * 4, 0);
    if (!l.content || SDL_RenderReadPixels(r_, nullptr, SDL_PIXELFORMAT_RGBA32, px.data(), w_ * 4) != 0) {
        SDL_SetRenderTarget(r_, l.prev);
        return;
    }
    // A threshold of 1 or more tests nothing: all that the stencil drew counts.
    const bool test = l.threshold < 1;
    const unsigned cut = test ? unsigned(std::max(0.0f, l.threshold) * 255.0f) : 0;
    for (size_t i = 0; i < px.size(); i += 4) {
        const unsigned m = l.maskPixels[i + 3];
        const bool inside = test ? m > cut : m > 0;
        if (inside == l.inverted) {
            px[i + 3] = 0;
            continue;
        }
        // Drawing onto a clear target leaves colours multiplied by their alpha: undo it.
        const unsigned a = px[i + 3];
        if (a == 0 || a == 255) continue;
        for (int k = 0; k < 3; ++k) px[i + k] = uint8_t(std::min(255u, (px[i + k] * 255u + a / 2) / a));
    }
    if (!composite_) {
        composite_ = SDL_CreateTexture(r_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING, w_, h_);
        if (composite_) SDL_SetTextureBlendMode(composite_, SDL_BLENDMODE_BLEND);
    }
    SDL_SetRenderTarget(r_, l.prev);
    if (!composite_) return;
    SDL_UpdateTexture(composite_, nullptr, px.data(), w_ * 4);
    SDL_RenderCopy(r_, composite_, nullptr, nullptr);
}

void SdlRenderer::evict() {
    auto stale = [&](uint64_t used) { return frame_ - used > kKeepFrames; };
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (stale(it->second.used) || (texts_.size() > kMaxTexts && it->second.used != frame_)) {
            if (it->second.tex) SDL_DestroyTexture(it->second.tex);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = ownPictures_.begin(); it != ownPictures_.end();) {
        if (stale(it->second.used)) {
            SDL_DestroyTexture(it->second.tex);
            it->second.owner->release();
            it = ownPictures_.erase(it);
        } else {
            ++it;
        }
    }
    // A render texture not drawn in this frame may be gone by the next one.
    for (auto it = surfaces_.begin(); it != surfaces_.end();) {
        if (it->second.used != frame_) {
            SDL_DestroyTexture(it->second.tex);
            const_cast<eng::RenderTexture*>(it->second.rt)->release();
            it = surfaces_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desk
