// The scene graph drawn with pixman into a frame in memory: pictures (or placeholders), text,
// render textures, particles and clipping.
#include <SDL_image.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>

#include "engine/engine.h"
#include "engine/host/desktop/desktop.h"
#include "engine/widgets.h"

namespace desk {

// Last resort for drawn text: fontPath picks one of these two when the game's own font file cannot
// be read, and font falls back to the regular one when another path does not open.
const char* const kFallbackFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";
const char* const kFallbackBoldFont = "/usr/share/fonts/truetype/dejavu/DejaVuSans-Bold.ttf";

namespace {

constexpr int kMaxPicture = 2048;     // placeholder textures never grow beyond this
constexpr int kMaxTextPx = 256;       // text is rendered at most this tall, then scaled
constexpr uint64_t kKeepFrames = 60;  // cached textures unused this long are dropped
// Above this count evict also drops texts that were not drawn in the current frame. Those just
// drawn stay, so one crowded frame may hold more than this.
constexpr size_t kMaxTexts = 512;
constexpr int kNameFontPx = 11;

// Scale of an affine transform (square root of the area factor).
float scaleOf(const Affine& m) { return std::sqrt(std::fabs(m.a * m.d - m.b * m.c)); }

// HSV (h in 0..1) to RGB.
Color3B hsv(float h, float s, float v) {
    // i is the sixth of the colour wheel and f the position inside it. A hue of 0.5 gives i = 3
    // and f = 0, hence q = v and the colour (p, v, v), a cyan. A hue of exactly 1 gives 6, which
    // the modulo below brings back to 0.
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

using Box = FrameRenderer::Box;

// x * a / 255, rounded.
inline uint32_t mul255(uint32_t x, uint32_t a) {
    // Divides by 255 without a division. For x = 200 and a = 128, t is 25728 and the result (25728
    // + 100) >> 8 = 100; with a = 255 the value x comes back unchanged.
    const uint32_t t = x * a + 128;
    return (t + (t >> 8)) >> 8;
}

// The blend of a quad as a pixman operator on premultiplied colour: the usual alpha blend and the
// additive one; any other is drawn as the alpha blend.
pixman_op_t pixmanOp(eng::BlendFunc b) {
    using F = eng::BlendFactor;
    // Colours are premultiplied before they reach pixman, so the source factors SrcAlpha and One
    // come to the same operator here.
    if ((b.src == F::SrcAlpha || b.src == F::One) && b.dst == F::One) return PIXMAN_OP_ADD;
    return PIXMAN_OP_OVER;
}

// A colour at an opacity as pixman's premultiplied 16-bit colour.
pixman_color_t premultipliedColor(Color3B c, uint8_t a) {
    // Multiplying by 257 spreads 8 bits over 16, so that 255 becomes 65535. A channel of 200 at
    // opacity 128 is first reduced to 100 and then stored as 25700.
    return {uint16_t(mul255(c.r, a) * 257), uint16_t(mul255(c.g, a) * 257), uint16_t(mul255(c.b, a) * 257),
            uint16_t(a * 257)};
}

// Straight RGBA rows into a premultiplied a8r8g8b8 image of the same size (row order kept, or
// turned over); null when it cannot be made.
pixman_image_t* premultiplied(pixman_image_t* into, const uint8_t* rgba, int w, int h, size_t pitch, bool turnOver) {
    // An image passed in is overwritten in place and must already be w by h, as its size is not
    // checked. Otherwise the caller owns the new image.
    pixman_image_t* img = into ? into : pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
    if (!img) return nullptr;
    uint32_t* bits = pixman_image_get_data(img);
    // pixman gives the stride in bytes, while the rows below are addressed in 32-bit words.
    const int stride = pixman_image_get_stride(img) / 4;
    for (int y = 0; y < h; ++y) {
        const uint8_t* s = rgba + size_t(turnOver ? h - 1 - y : y) * pitch;
        uint32_t* d = bits + size_t(y) * size_t(stride);
        for (int x = 0; x < w; ++x, s += 4) {
            const uint32_t a = s[3];
            // The pixel is put together as one native word, which is how pixman defines a8r8g8b8,
            // so the shifts hold for either byte order.
            d[x] = a << 24 | mul255(s[0], a) << 16 | mul255(s[1], a) << 8 | mul255(s[2], a);
        }
    }
    return img;
}

// An SDL surface of any format as a premultiplied image.
pixman_image_t* premultiplied(SDL_Surface* s) {
    // RGBA32 names the order of the bytes in memory, red first, whatever the machine. The overload
    // above reads its rows in that order.
    SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0);
    if (!rgba) return nullptr;
    pixman_image_t* img = nullptr;
    if (SDL_LockSurface(rgba) == 0) {
        img = premultiplied(nullptr, static_cast<const uint8_t*>(rgba->pixels), rgba->w, rgba->h, size_t(rgba->pitch),
                            false);
        SDL_UnlockSurface(rgba);
    }
    SDL_FreeSurface(rgba);
    return img;
}

// Clears what was drawn into an image and forgets it.
void clear(pixman_image_t* img, Box& b) {
    // Wipes just the box that was drawn into, which is cheap for a small stencil. It depends on
    // the rest of the image still being zero, so whatever draws into a layer image has to report
    // its box through touched.
    if (img && !b.empty())
        pixman_fill(pixman_image_get_data(img), pixman_image_get_stride(img) / 4,
                    PIXMAN_FORMAT_BPP(pixman_image_get_format(img)), b.x0, b.y0, b.x1 - b.x0, b.y1 - b.y0, 0);
    b = Box{};
}

// Nulling the pointer makes a second call harmless and lets the code that creates images on demand
// see that there is none.
void unref(pixman_image_t*& img) {
    if (img) pixman_image_unref(img);
    img = nullptr;
}

}  // namespace

// ---------------------------------------------------------------------------------------------
// Geometry helpers
// ---------------------------------------------------------------------------------------------

Viewport letterbox(int windowW, int windowH, Size design) {
    Viewport vp;
    // The negated comparisons also catch a NaN design size, which would pass a plain "<= 0" test.
    // The default viewport is returned then.
    if (windowW <= 0 || windowH <= 0 || !(design.width > 0) || !(design.height > 0)) return vp;
    const double aspect = double(design.width) / double(design.height);
    // A window wider than the design gets bars at the sides, otherwise above and below. A
    // 1920x1080 window with a 960x640 design has aspects 1.78 and 1.5, so the viewport is
    // 1620x1080 at x = 150, y = 0.
    if (double(windowW) / double(windowH) > aspect) {
        vp.h = windowH;
        // At least one pixel, so that an extreme aspect does not round to an empty viewport.
        vp.w = std::max(1, int(std::lround(windowH * aspect)));
    } else {
        vp.w = windowW;
        vp.h = std::max(1, int(std::lround(windowW / aspect)));
    }
    vp.x = (windowW - vp.w) / 2;
    vp.y = (windowH - vp.h) / 2;
    return vp;
}

// Points on the bars are pulled to the nearest edge of the picture. With a viewport 1620 wide at x
// = 150 and a frame 960 wide, a window x of 960 becomes 810 * 960 / 1620 = 480. The y axis keeps
// its direction.
Vec2 windowToView(Vec2 p, const Viewport& vp, Size frame) {
    if (vp.w <= 0 || vp.h <= 0) return {};
    const float x = std::clamp(p.x - float(vp.x), 0.0f, float(vp.w));
    const float y = std::clamp(p.y - float(vp.y), 0.0f, float(vp.h));
    return {x * frame.width / float(vp.w), y * frame.height / float(vp.h)};
}

Color3B placeholderColor(const std::string& name) {
    // The colour depends on the name alone, so a picture has the same placeholder colour in each
    // run. Hue, saturation and value take separate bits of the hash: the low 16, the next 8 and
    // the top 8.
    uint32_t h = 2166136261u;  // FNV-1a
    for (unsigned char c : name) {
        h ^= c;
        h *= 16777619u;
    }
    // Hue from the hash; saturation and value in a band that keeps black text readable.
    const float hue = float(h & 0xffff) / 65536.0f;
    // Saturation runs from 0.35 to 0.65 and value from 0.7 to 0.95.
    const float sat = 0.35f + 0.3f * float((h >> 16) & 0xff) / 255.0f;
    const float val = 0.7f + 0.25f * float((h >> 24) & 0xff) / 255.0f;
    return hsv(hue, sat, val);
}

// ---------------------------------------------------------------------------------------------
// FrameRenderer
// ---------------------------------------------------------------------------------------------

FrameRenderer::FrameRenderer() {
    // When this fails, font returns null for each request: scenes are drawn without text, and the
    // destructor skips TTF_Quit.
    ttf_ = TTF_Init() == 0;
    // The result is not needed: a picture that cannot be decoded later gets a placeholder in
    // pictureFor.
    IMG_Init(IMG_INIT_PNG | IMG_INIT_JPG);
    const uint32_t opaque = 0xff;
    // A single pixel of coverage that drawFlat stretches over turned quads to give a flat colour
    // their shape.
    unit_ = pixman_image_create_bits(PIXMAN_a8, 1, 1, nullptr, 0);
    if (unit_) std::memcpy(pixman_image_get_data(unit_), &opaque, 1);
}

// Besides its own images the renderer holds references on engine textures, taken in pictureFor and
// pixels, and gives them back here.
FrameRenderer::~FrameRenderer() {
    for (auto& kv : pictures_) unref(kv.second.img);
    for (auto& kv : ownPictures_) {
        unref(kv.second.img);
        kv.second.owner->release();
    }
    for (auto& kv : texts_) unref(kv.second.mask);
    for (auto& kv : surfaces_) {
        unref(kv.second.img);
        const_cast<eng::RenderTexture*>(kv.second.rt)->release();
    }
    for (LayerImages& l : layerImages_) {
        unref(l.stencil);
        unref(l.content);
        unref(l.coverage);
    }
    for (pixman_image_t*& m : alphaMasks_) unref(m);
    unref(unit_);
    // The canvas draws into the memory of frame_, so it goes before the surface that owns the
    // pixels.
    unref(canvas_);
    if (frame_) SDL_FreeSurface(frame_);
    // Fonts must be closed while SDL_ttf is still running. The map also holds null for fonts that
    // could not be opened.
    for (auto& kv : fonts_)
        if (kv.second) TTF_CloseFont(kv.second);
    if (ttf_) TTF_Quit();
}

// An unchanged size keeps the frame and its content. Any other size makes a new black frame, and
// the picture and text caches live on because they do not depend on a frame's size.
bool FrameRenderer::resize(int w, int h) {
    if (w <= 0 || h <= 0) return false;
    if (canvas_ && w == w_ && h == h_) return true;
    // Layer images are as large as the frame, so none can be kept. beginStencil makes them again
    // when a depth is first used.
    for (LayerImages& l : layerImages_) {
        unref(l.stencil);
        unref(l.content);
        unref(l.coverage);
    }
    layerImages_.clear();
    unref(canvas_);
    if (frame_) SDL_FreeSurface(frame_);
    // The size stays zero until the new canvas exists. After a failure canvas_ is null, drawScene
    // and readPixels do nothing, and a later resize, even to the same size, tries again.
    w_ = h_ = 0;
    frame_ = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // The canvas has no pixels of its own: pixman writes straight into the SDL surface, whose
    // ARGB8888 words have the same layout as a8r8g8b8.
    if (frame_)
        canvas_ =
            pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, static_cast<uint32_t*>(frame_->pixels), frame_->pitch);
    if (!canvas_) return false;
    w_ = w;
    h_ = h;
    pixman_fill(pixman_image_get_data(canvas_), frame_->pitch / 4, 32, 0, 0, w, h, 0xff000000);
    return true;
}

// Visiting the scene calls back into quad, text, pixels, points and the stencil methods, which
// draw into target_. That is the canvas at first, and a layer's image while a stencil is open.
void FrameRenderer::drawScene(eng::Scene* s, Size design) {
    if (!canvas_) return;
    // Counted before drawing, because cache entries are stamped with this number and evict
    // compares the stamps with it afterwards.
    ++drawn_;
    // Pixels per design unit, separately for each axis: a frame 1620 wide for a design 960 wide
    // gives 1.6875.
    sx_ = double(w_) / design.width;
    sy_ = double(h_) / design.height;
    designH_ = design.height;
    layers_.clear();
    target_ = canvas_;
    // The canvas is wiped whole for each frame, so no box of drawn pixels is kept for it.
    targetDrawn_ = nullptr;
    pixman_fill(pixman_image_get_data(canvas_), frame_->pitch / 4, 32, 0, 0, w_, h_, 0xff000000);
    if (s) s->visit(*this, Affine::identity(), 255);
    // A stencil left open by a broken node: close it so the frame is complete.
    while (!layers_.empty()) {
        // endStencil lays down content just for a layer that reached its clipped phase. Each pass
        // removes one layer, so the loop ends.
        if (!layers_.back().clipping) beginClipped();
        endStencil();
    }
    evict();
}

// Returns straight RGBA bytes, top row first, or an empty vector when there is no canvas.
std::vector<uint8_t> FrameRenderer::readPixels() const {
    std::vector<uint8_t> px;
    if (!canvas_) return px;
    px.resize(size_t(w_) * size_t(h_) * 4);
    const uint32_t* bits = pixman_image_get_data(canvas_);
    const size_t stride = size_t(pixman_image_get_stride(canvas_) / 4);
    uint8_t* d = px.data();
    for (int y = 0; y < h_; ++y) {
        const uint32_t* row = bits + size_t(y) * stride;
        for (int x = 0; x < w_; ++x, d += 4) {
            const uint32_t p = row[x], a = p >> 24;
            uint32_t c[3] = {(p >> 16) & 0xff, (p >> 8) & 0xff, p & 0xff};
            // Undoes the premultiplication. A stored 100 at alpha 128 gives (25500 + 64) / 128 =
            // 199, one off an original 200, since 8 bits lose precision. The limit of 255 covers a
            // channel larger than its alpha, and alpha 0 yields black instead of a division by
            // zero.
            if (a != 255)
                for (uint32_t& k : c) k = a ? std::min(255u, (k * 255 + a / 2) / a) : 0;
            d[0] = uint8_t(c[0]);
            d[1] = uint8_t(c[1]);
            d[2] = uint8_t(c[2]);
            d[3] = uint8_t(a);
        }
    }
    return px;
}

bool FrameRenderer::savePNG(const std::string& path, std::string* error) const {
    std::vector<uint8_t> px = readPixels();
    if (px.empty()) {
        if (error) *error = "no frame to write";
        return false;
    }
    // The surface borrows the bytes of px instead of copying them, so px has to outlive it.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormatFrom(px.data(), w_, h_, 32, w_ * 4, SDL_PIXELFORMAT_RGBA32);
    const bool ok = s && IMG_SavePNG(s, path.c_str()) == 0;
    if (!ok && error) *error = SDL_GetError();
    if (s) SDL_FreeSurface(s);
    return ok;
}

// Node coordinates grow upwards from the bottom and frame rows grow downwards. With a design
// height of 640 and sy_ = 1.6875, y = 640 lands on row 0 and y = 0 on 1080.
void FrameRenderer::toFrame(Vec2 p, double& x, double& y) const {
    x = double(p.x) * sx_;
    y = (designH_ - double(p.y)) * sy_;
}

// Widens the box of the current layer image to include b. endStencil composites just that box and
// clear wipes just that box, so a draw that failed to report here would be cut off and leave
// pixels behind for the next use.
void FrameRenderer::touched(const Box& b) {
    if (!targetDrawn_ || b.empty()) return;
    Box& d = *targetDrawn_;
    if (d.empty()) {
        d = b;
        return;
    }
    d.x0 = std::min(d.x0, b.x0);
    d.y0 = std::min(d.y0, b.y0);
    d.x1 = std::max(d.x1, b.x1);
    d.y1 = std::max(d.y1, b.y1);
}

// One solid image per opacity, made on first use and kept until the destructor; callers must not
// release it.
pixman_image_t* FrameRenderer::alphaMask(uint8_t a) {
    pixman_image_t*& m = alphaMasks_[a];
    if (!m) {
        const pixman_color_t c{uint16_t(a * 257), uint16_t(a * 257), uint16_t(a * 257), uint16_t(a * 257)};
        m = pixman_image_create_solid_fill(&c);
    }
    return m;
}

bool FrameRenderer::mapQuad(const Affine& m, const Rect& r, double u0, double v0, double u1, double v1,
                            Mapping& out) const {
    double x0, y0, x1, y1, x3, y3;
    // Three corners describe the whole quad, since an affine transform keeps it a parallelogram.
    // The fourth is added up from the edges below.
    toFrame(m.apply({r.minX(), r.minY()}), x0, y0);  // bottom left
    toFrame(m.apply({r.maxX(), r.minY()}), x1, y1);  // bottom right
    toFrame(m.apply({r.minX(), r.maxY()}), x3, y3);  // top left
    for (double v : {x0, y0, x1, y1, x3, y3})
        if (!std::isfinite(v)) return false;
    const double exx = x1 - x0, exy = y1 - y0, eyx = x3 - x0, eyy = y3 - y0;
    const double det = exx * eyy - eyx * exy;
    // The determinant is the quad's signed area in pixels. A flat quad has no inverse mapping, and
    // the negated test refuses NaN as well.
    if (!(std::fabs(det) > 1e-9)) return false;
    // The frame box of the four corners.
    const double xs[4] = {x0, x1, x3, x1 + eyx}, ys[4] = {y0, y1, y3, y1 + eyy};
    const double lx = *std::min_element(xs, xs + 4), hx = *std::max_element(xs, xs + 4);
    const double ly = *std::min_element(ys, ys + 4), hy = *std::max_element(ys, ys + 4);
    Box& b = out.box;
    // Clamped while still a double, because converting a huge value to int is undefined. Rounding
    // outwards keeps partly covered pixels. Where the box is larger than the quad, pixman samples
    // beyond the picture and reads transparent pixels, as no repeat is set.
    b.x0 = int(std::floor(std::clamp(lx, 0.0, double(w_))));
    b.x1 = int(std::ceil(std::clamp(hx, 0.0, double(w_))));
    b.y0 = int(std::floor(std::clamp(ly, 0.0, double(h_))));
    b.y1 = int(std::ceil(std::clamp(hy, 0.0, double(h_))));
    if (b.empty()) return false;
    // Frame point -> position on the quad (fx along its bottom edge, fy up its left edge) ->
    // picture pixel: fy runs from the bottom edge's row v1 to the top edge's v0.
    const double du = u1 - u0, dv = v0 - v1;
    pixman_f_transform f;
    // pixman wants the way back, from frame to picture. Take a quad 100x50 with its bottom left at
    // (10, 80), showing a picture of 200x100: det = -5000, and the rows become u = 2x - 20 and v =
    // 2y - 60. The top left (10, 30) then reads pixel (0, 0), and the bottom right (110, 80) reads
    // (200, 100).
    f.m[0][0] = du * eyy / det;
    f.m[0][1] = -du * eyx / det;
    f.m[0][2] = u0 + du * (eyx * y0 - eyy * x0) / det;
    f.m[1][0] = -dv * exy / det;
    f.m[1][1] = dv * exx / det;
    f.m[1][2] = v1 + dv * (exy * x0 - exx * y0) / det;
    f.m[2][0] = f.m[2][1] = 0;
    f.m[2][2] = 1;
    // A picture drawn at its own size, upright, moves by whole pixels: pixman's plain copies apply.
    const double bw = b.x1 - b.x0, bh = b.y1 - b.y0;
    // The terms add up how far the mapping drifts from a pure move across the whole box; under
    // half a pixel it counts as one. A mirrored picture has -1 on the diagonal and fails the test.
    out.shift = std::fabs(f.m[0][0] - 1) * bw + std::fabs(f.m[0][1]) * bh < 0.5 &&
                std::fabs(f.m[1][0]) * bw + std::fabs(f.m[1][1] - 1) * bh < 0.5;
    if (out.shift) {
        // The picture pixel that the middle pixel of the box samples.
        const double cx = b.x0 + std::floor(bw / 2) + 0.5, cy = b.y0 + std::floor(bh / 2) + 0.5;
        const double u = f.m[0][0] * cx + f.m[0][1] * cy + f.m[0][2];
        const double v = f.m[1][0] * cx + f.m[1][1] * cy + f.m[1][2];
        // For a picture 100 wide placed at x = 10, the middle is cx = 60.5 and u = 50.5, so dx =
        // 50 - 60 = -10. The box's left column 10 then reads picture column 0.
        out.dx = int(std::floor(u)) - int(std::floor(cx));
        out.dy = int(std::floor(v)) - int(std::floor(cy));
        // Refuses offsets of a million pixels and more, which keeps the later integer sums small.
        // The caller then draws nothing.
        return std::abs(out.dx) < (1 << 20) && std::abs(out.dy) < (1 << 20);
    }
    // pixman's fixed-point matrix has a limited range. The conversion returns false when an entry
    // does not fit, and the quad is left out.
    return pixman_transform_from_pixman_f_transform(&out.t, &f);
}

// u and v are fractions of the picture, with v0 at the top edge. An end smaller than its start
// means mirrored: U0..V1 keep that direction for mapQuad, while the pixel range below is sorted.
void FrameRenderer::drawPicture(const Affine& m, const Rect& r, pixman_image_t* img, int iw, int ih, float u0,
                                float v0, float u1, float v1, Color3B color, uint8_t opacity, eng::BlendFunc blend) {
    if (!target_ || !img || iw <= 0 || ih <= 0) return;
    const double U0 = std::clamp(double(u0), 0.0, 1.0) * iw, U1 = std::clamp(double(u1), 0.0, 1.0) * iw;
    const double V0 = std::clamp(double(v0), 0.0, 1.0) * ih, V1 = std::clamp(double(v1), 0.0, 1.0) * ih;
    // The part of the picture shown, in whole pixels; a part is drawn from a view of it, so that
    // nothing beyond it is sampled.
    const int px0 = std::clamp(int(std::floor(std::min(U0, U1) + 1e-3)), 0, iw);
    // The small tolerance absorbs float noise: an end at 64.0004 stays 64 instead of taking in a
    // column of the neighbouring picture in an atlas.
    const int px1 = std::clamp(int(std::ceil(std::max(U0, U1) - 1e-3)), 0, iw);
    const int py0 = std::clamp(int(std::floor(std::min(V0, V1) + 1e-3)), 0, ih);
    const int py1 = std::clamp(int(std::ceil(std::max(V0, V1) - 1e-3)), 0, ih);
    if (px1 <= px0 || py1 <= py0) return;
    Mapping mp;
    // Positions are given relative to the cut-out part, because src starts at that part's first
    // pixel.
    if (!mapQuad(m, r, U0 - px0, V0 - py0, U1 - px0, V1 - py0, mp)) return;
    pixman_image_t* src = img;
    if (px0 != 0 || py0 != 0 || px1 != iw || py1 != ih) {
        const int stride = pixman_image_get_stride(img);
        // The view points into the picture's own pixels and keeps its stride, so nothing is
        // copied. The picture must live until the view is released at the end.
        uint32_t* bits = pixman_image_get_data(img) + size_t(py0) * size_t(stride / 4) + size_t(px0);
        src = pixman_image_create_bits(PIXMAN_a8r8g8b8, px1 - px0, py1 - py0, bits, stride);
        if (!src) return;
    }
    pixman_image_set_filter(src, PIXMAN_FILTER_NEAREST, nullptr, 0);
    // Filter and transform stay on a cached image between draws, so both are set each time. Null
    // clears a transform left by an earlier draw.
    pixman_image_set_transform(src, mp.shift ? nullptr : &mp.t);
    const Box& b = mp.box;
    // The matrix expects frame positions, so the box's own corner serves as the source origin. For
    // a plain copy, dx and dy turn that corner into a picture pixel.
    const int sx = b.x0 + mp.dx, sy = b.y0 + mp.dy, w = b.x1 - b.x0, h = b.y1 - b.y0;
    const pixman_op_t op = pixmanOp(blend);
    if (color == Color3B::white()) {
        pixman_image_composite32(op, src, opacity == 255 ? nullptr : alphaMask(opacity), target_, sx, sy, 0, 0, b.x0,
                                 b.y0, w, h);
    } else {
        // A tinted picture: the colour multiplies each channel (a component-alpha mask), and under
        // the alpha blend what lies below is first faded by the picture's own coverage.
        const pixman_color_t c = premultipliedColor(color, opacity);
        if (pixman_image_t* tint = pixman_image_create_solid_fill(&c)) {
            pixman_image_set_component_alpha(tint, 1);
            // A single OVER with a component mask would fade the ground by coverage times tint, so
            // a picture tinted black would leave the ground visible. Fading by the untinted
            // coverage first and then adding the tinted picture avoids that.
            if (op == PIXMAN_OP_OVER) {
                pixman_image_composite32(PIXMAN_OP_OUT_REVERSE, src, opacity == 255 ? nullptr : alphaMask(opacity),
                                         target_, sx, sy, 0, 0, b.x0, b.y0, w, h);
                pixman_image_composite32(PIXMAN_OP_ADD, src, tint, target_, sx, sy, 0, 0, b.x0, b.y0, w, h);
            } else {
                pixman_image_composite32(op, src, tint, target_, sx, sy, 0, 0, b.x0, b.y0, w, h);
            }
            pixman_image_unref(tint);
        }
    }
    // Drops just the view; the picture itself belongs to its cache.
    if (src != img) pixman_image_unref(src);
    touched(b);
}

void FrameRenderer::drawFlat(const Affine& m, const Rect& r, Color3B color, uint8_t opacity, eng::BlendFunc blend) {
    if (!target_) return;
    const pixman_color_t c = premultipliedColor(color, opacity);
    const pixman_op_t op = pixmanOp(blend);
    double x0, y0, x1, y1, x3, y3;
    toFrame(m.apply({r.minX(), r.minY()}), x0, y0);
    toFrame(m.apply({r.maxX(), r.minY()}), x1, y1);
    toFrame(m.apply({r.minX(), r.maxY()}), x3, y3);
    for (double v : {x0, y0, x1, y1, x3, y3})
        if (!std::isfinite(v)) return;
    // Tolerance in frame pixels. A quad turned by 90 degrees fails this test too and takes the
    // mapped way below.
    if (std::fabs(y1 - y0) < 1e-3 && std::fabs(x3 - x0) < 1e-3) {
        // Upright: the pixels whose centres it covers.
        auto edge = [](double v, int hi) { return int(std::lround(std::clamp(v, 0.0, double(hi)))); };
        // Rounding both edges picks the pixels whose centres lie inside: 10.4 to 20.6 gives
        // columns 10 up to, but not including, 21. Quads sharing an edge round it alike, so they
        // neither overlap nor leave a gap. The minima and maxima handle mirrored quads.
        Box b{edge(std::min(x0, x1), w_), edge(std::min(y0, y3), h_), edge(std::max(x0, x1), w_),
              edge(std::max(y0, y3), h_)};
        if (b.empty()) return;
        const pixman_box32_t box{b.x0, b.y0, b.x1, b.y1};
        pixman_image_fill_boxes(op, target_, &c, 1, &box);
        touched(b);
        return;
    }
    // Turned: the colour through the quad's shape (one opaque pixel stretched over it).
    Mapping mp;
    if (!unit_ || !mapQuad(m, r, 0, 0, 1, 1, mp)) return;
    pixman_image_t* src = pixman_image_create_solid_fill(&c);
    if (!src) return;
    pixman_image_set_filter(unit_, PIXMAN_FILTER_NEAREST, nullptr, 0);
    // unit_ is shared by these draws, so the transform of the previous one has to be replaced or
    // cleared.
    pixman_image_set_transform(unit_, mp.shift ? nullptr : &mp.t);
    const Box& b = mp.box;
    pixman_image_composite32(op, src, unit_, target_, 0, 0, b.x0 + mp.dx, b.y0 + mp.dy, b.x0, b.y0, b.x1 - b.x0,
                             b.y1 - b.y0);
    pixman_image_unref(src);
    touched(b);
}

// True while the stencil itself is being drawn with a threshold of 1 or more. Once beginClipped
// has run, quads are drawn normally again.
bool FrameRenderer::coverageOnly() const {
    return !layers_.empty() && !layers_.back().clipping && !(layers_.back().threshold < 1);
}

void FrameRenderer::quad(const eng::Quad& q) {
    if (q.rect.isEmpty()) return;
    // A stencil without an alpha test counts every point its quads cover.
    if (coverageOnly()) {
        drawFlat(q.toWorld, q.rect, Color3B::white(), 255, eng::BlendFunc::alpha());
        return;
    }
    // Has to follow the coverage test, where even a fully transparent quad counts.
    if (q.opacity == 0 && q.blend == eng::BlendFunc::alpha()) return;
    if (!q.texture) {
        drawFlat(q.toWorld, q.rect, q.color, q.opacity, q.blend);
        return;
    }
    pixman_image_t* img = pictureFor(q.texture);
    if (!img) return;
    // Texture rectangles are in the picture's own size (which the manifest may set).
    const Size ps = q.texture->size();
    // A size of zero is replaced by 1 to keep the divisions below defined.
    const float pw = ps.width > 0 ? ps.width : 1, ph = ps.height > 0 ? ps.height : 1;
    // Fractions let the file's real size differ from the declared one. A rectangle from 0 to 50 in
    // a texture declared 100 wide gives 0 to 0.5, which is columns 0 to 100 of a file 200 wide.
    float u0 = q.texRect.minX() / pw, u1 = q.texRect.maxX() / pw;
    float v0 = q.texRect.minY() / ph, v1 = q.texRect.maxY() / ph;
    if (q.flipX) std::swap(u0, u1);
    if (q.flipY) std::swap(v0, v1);
    drawPicture(q.toWorld, q.rect, img, pixman_image_get_width(img), pixman_image_get_height(img), u0, v0, u1, v1,
                q.color, q.opacity, q.blend);
}

// The returned image belongs to the cache and must not be released by the caller. Looking it up
// also stamps it with the current frame.
pixman_image_t* FrameRenderer::pictureFor(eng::Texture* t) {
    // Pictures made from engine pixels (their own key, their own pixels).
    if (const eng::Image* img = t->image()) {
        auto it = ownPictures_.find(t);
        if (it != ownPictures_.end()) {
            it->second.used = drawn_;
            return it->second.img;
        }
        // Too short a buffer is refused here, since premultiplied reads width * height * 4 bytes
        // without checking.
        if (img->width() <= 0 || img->height() <= 0 ||
            img->pixels().size() < size_t(img->width()) * size_t(img->height()) * 4)
            return nullptr;
        pixman_image_t* p = premultiplied(nullptr, img->pixels().data(), img->width(), img->height(),
                                          size_t(img->width()) * 4, false);
        if (!p) return nullptr;
        // The map is keyed by address. The reference keeps the texture alive, so that another one
        // cannot appear at the same address and be given this picture; evict and the destructor
        // release it.
        t->retain();
        ownPictures_[t] = Picture{p, t, drawn_};
        return p;
    }
    // Pictures from files are keyed by name, so textures with the same file share one image. evict
    // leaves this cache alone.
    const std::string& name = t->file();
    auto it = pictures_.find(name);
    if (it != pictures_.end()) {
        it->second.used = drawn_;
        return it->second.img;
    }
    pixman_image_t* p = nullptr;
    const std::string path = eng::Files::getInstance()->fullPath(name);
    if (readableFile(path)) {
        if (SDL_Surface* s = IMG_Load(path.c_str())) {
            p = premultiplied(s);
            SDL_FreeSurface(s);
        }
    }
    // A missing or undecodable file is cached as a placeholder too, so the disk is not asked again
    // in later frames. Its size is that of the first texture to ask for it.
    if (!p) p = placeholder(name, t->size());
    if (!p) return nullptr;
    pictures_[name] = Picture{p, nullptr, drawn_};
    return p;
}

pixman_image_t* FrameRenderer::placeholder(const std::string& name, Size size) {
    const int w = std::clamp(int(std::lround(size.width)), 1, kMaxPicture);
    const int h = std::clamp(int(std::lround(size.height)), 1, kMaxPicture);
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    const Color3B c = placeholderColor(name);
    // The whole surface gets the darker shade at 60 percent, and the lighter inner fill leaves a
    // border of one pixel. Pictures 2 pixels wide or high, or less, stay entirely dark.
    SDL_FillRect(s, nullptr, SDL_MapRGBA(s->format, uint8_t(c.r * 0.6f), uint8_t(c.g * 0.6f), uint8_t(c.b * 0.6f), 255));
    if (w > 2 && h > 2) {
        SDL_Rect inner{1, 1, w - 2, h - 2};
        SDL_FillRect(s, &inner, SDL_MapRGBA(s->format, c.r, c.g, c.b, kPlaceholderAlpha));
    }
    // The file name, small, centred, shrunk to fit.
    if (TTF_Font* f = font(kFallbackFont, kNameFontPx); f && w > 8 && h > 6) {
        if (SDL_Surface* t = TTF_RenderUTF8_Blended(f, name.c_str(), SDL_Color{0, 0, 0, 255})) {
            // Shrinks but does not enlarge. A name of 200x14 on a 100x40 picture gives k =
            // min(96/200, 38/14) = 0.48, so it is drawn 96x6 at (2, 17).
            float k = std::min(1.0f, std::min(float(w - 4) / float(t->w), float(h - 2) / float(t->h)));
            SDL_Rect dst{0, 0, std::max(1, int(t->w * k)), std::max(1, int(t->h * k))};
            dst.x = (w - dst.w) / 2;
            dst.y = (h - dst.h) / 2;
            SDL_SetSurfaceBlendMode(t, SDL_BLENDMODE_BLEND);
            SDL_BlitScaled(t, nullptr, s, &dst);
            SDL_FreeSurface(t);
        }
    }
    pixman_image_t* p = premultiplied(s);
    SDL_FreeSurface(s);
    return p;
}

const std::string& FrameRenderer::fontPath(const std::string& file, bool bold) {
    std::string key = file;
    // One extra character keeps the bold and regular answers for the same file apart.
    key += bold ? '\x01' : '\x00';
    auto it = fontPaths_.find(key);
    if (it != fontPaths_.end()) return it->second;
    // The game's font file when the package holds it, else Debian's.
    std::string path;
    if (!file.empty()) {
        const std::string p = eng::Files::getInstance()->fullPath(file);
        if (readableFile(p)) path = p;
    }
    // Weight matters just for the fallback: a readable game font gives the same path for bold and
    // regular.
    if (path.empty()) path = bold ? kFallbackBoldFont : kFallbackFont;
    return fontPaths_.emplace(std::move(key), std::move(path)).first->second;
}

TTF_Font* FrameRenderer::font(const std::string& path, int px) {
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
    // Failure is stored as null as well, so a font that cannot be opened is not tried for each
    // text drawn.
    fonts_[key] = f;
    return f;
}

// Places the text block in rect by hAlign and centres it vertically. The text is neither wrapped
// nor shrunk to the rectangle.
void FrameRenderer::text(const Affine& toWorld, const Rect& rect, const std::string& text, const std::string& fontName,
                         float size, bool bold, Color3B color, uint8_t opacity, int hAlign) {
    if (!target_ || text.empty() || opacity == 0 || !(size > 0) || !std::isfinite(size)) return;
    // Rendered at the size it shows in the frame, so it stays sharp in a large window.
    const double onFrame = double(size) * scaleOf(toWorld) * std::sqrt(sx_ * sy_);
    // Text that would show smaller than one pixel is skipped, and so is a NaN scale.
    if (!(onFrame >= 1)) return;
    // Size 24 at node scale 1 in a frame scaled by 1.6875 comes to 40.5 and is rendered at 41.
    const int px = std::min(kMaxTextPx, int(std::lround(onFrame)));
    const std::string& path = fontPath(fontName, bold);
    // The key holds font path, pixel size and text, but no colour: the same words in two colours
    // share one mask. The separator keeps the parts from running into each other.
    std::string key = path;
    key += '\x1f';
    key += std::to_string(px);
    key += '\x1f';
    key += text;
    auto it = texts_.find(key);
    if (it == texts_.end()) {
        TextTex tt;
        if (TTF_Font* f = font(path, px)) {
            // With a wrap length of 0, SDL_ttf breaks lines just at the newlines in the text.
            if (SDL_Surface* s = TTF_RenderUTF8_Blended_Wrapped(f, text.c_str(), SDL_Color{255, 255, 255, 255}, 0)) {
                // Only the coverage is kept: the colour comes with each draw.
                if (SDL_Surface* rgba = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_RGBA32, 0)) {
                    tt.mask = pixman_image_create_bits(PIXMAN_a8, rgba->w, rgba->h, nullptr, 0);
                    if (tt.mask && SDL_LockSurface(rgba) == 0) {
                        uint8_t* bits = reinterpret_cast<uint8_t*>(pixman_image_get_data(tt.mask));
                        const int stride = pixman_image_get_stride(tt.mask);
                        for (int y = 0; y < rgba->h; ++y) {
                            const uint8_t* row = static_cast<const uint8_t*>(rgba->pixels) + y * rgba->pitch;
                            // The glyphs are rendered in white, so the alpha byte alone holds
                            // their shape.
                            for (int x = 0; x < rgba->w; ++x) bits[y * stride + x] = row[x * 4 + 3];
                        }
                        SDL_UnlockSurface(rgba);
                        tt.w = rgba->w;
                        tt.h = rgba->h;
                    }
                    SDL_FreeSurface(rgba);
                }
                SDL_FreeSurface(s);
            }
        }
        tt.px = px;
        // A text that could not be rendered is stored without a mask. It is then skipped without
        // another attempt until evict drops the entry.
        it = texts_.emplace(std::move(key), tt).first;
    }
    it->second.used = drawn_;
    const TextTex& tt = it->second;
    if (!tt.mask || tt.w <= 0 || tt.h <= 0) return;
    // Node units per text pixel.
    const float unit = size / float(tt.px);
    const float w = float(tt.w) * unit, h = float(tt.h) * unit;
    float x = rect.minX();
    if (hAlign == int(eng::HAlign::Center)) x = rect.midX() - w / 2;
    else if (hAlign == int(eng::HAlign::Right)) x = rect.maxX() - w;
    const float y = rect.midY() - h / 2;
    Mapping mp;
    if (!mapQuad(toWorld, Rect(x, y, w, h), 0, 0, tt.w, tt.h, mp)) return;
    const pixman_color_t c = premultipliedColor(color, opacity);
    pixman_image_t* src = pixman_image_create_solid_fill(&c);
    if (!src) return;
    pixman_image_set_filter(tt.mask, PIXMAN_FILTER_NEAREST, nullptr, 0);
    pixman_image_set_transform(tt.mask, mp.shift ? nullptr : &mp.t);
    const Box& b = mp.box;
    // The solid source looks the same everywhere, so the box's offset goes to the mask instead.
    pixman_image_composite32(PIXMAN_OP_OVER, src, tt.mask, target_, 0, 0, b.x0 + mp.dx, b.y0 + mp.dy, b.x0, b.y0,
                             b.x1 - b.x0, b.y1 - b.y0);
    pixman_image_unref(src);
    touched(b);
}

// One buffer pixel covers one node unit, with the origin at the bottom left.
void FrameRenderer::pixels(const Affine& toWorld, const eng::RenderTexture& rt, uint8_t opacity) {
    const int w = rt.pixelWidth(), h = rt.pixelHeight();
    if (w <= 0 || h <= 0 || !rt.data()) return;
    if (coverageOnly()) {
        drawFlat(toWorld, Rect(0, 0, float(w), float(h)), Color3B::white(), 255, eng::BlendFunc::alpha());
        return;
    }
    if (opacity == 0) return;
    auto it = surfaces_.find(&rt);
    if (it == surfaces_.end()) {
        Surface s;
        s.img = pixman_image_create_bits(PIXMAN_a8r8g8b8, w, h, nullptr, 0);
        if (!s.img) return;
        s.rt = &rt;
        const_cast<eng::RenderTexture&>(rt).retain();  // keeps the key's address from being reused
        it = surfaces_.emplace(&rt, s).first;
    }
    Surface& s = it->second;
    s.used = drawn_;
    // Converts the buffer just when its revision has moved on, and into the existing image, so an
    // unchanged texture is cheap to draw again.
    if (s.revision != rt.revision()) {
        // Row 0 of the buffer is its bottom row.
        premultiplied(s.img, rt.data(), w, h, size_t(w) * 4, true);
        s.revision = rt.revision();
    }
    drawPicture(toWorld, Rect(0, 0, float(w), float(h)), s.img, w, h, 0, 0, 1, 1, Color3B::white(), opacity,
                eng::BlendFunc::alpha());
}

void FrameRenderer::points(const Affine& toWorld, const Vec2* pts, int n, float size, Color3B color, uint8_t opacity) {
    if (!target_ || n <= 0 || opacity == 0) return;
    // A point is a square at least one pixel wide. Size 4 at a frame scale of 1.6875 gives half =
    // 3.375; centred on x = 100 it fills columns 97 to 102.
    const double half = std::max(1.0, double(size) * scaleOf(toWorld) * std::sqrt(sx_ * sy_)) / 2;
    const pixman_color_t c = premultipliedColor(color, opacity);
    for (int i = 0; i < n; ++i) {
        double x, y;
        toFrame(toWorld.apply(pts[i]), x, y);
        // One bad point is left out without losing the rest.
        if (!std::isfinite(x) || !std::isfinite(y)) continue;
        auto edge = [](double v, int hi) { return int(std::lround(std::clamp(v, 0.0, double(hi)))); };
        const Box b{edge(x - half, w_), edge(y - half, h_), edge(x + half, w_), edge(y + half, h_)};
        if (b.empty()) continue;
        const pixman_box32_t box{b.x0, b.y0, b.x1, b.y1};
        pixman_image_fill_boxes(PIXMAN_OP_OVER, target_, &c, 1, &box);
        touched(b);
    }
}

// ---------------------------------------------------------------------------------------------
// Clipping: the stencil and the clipped content are drawn into images of their own; the content
// is then laid over what was there through the stencil's coverage (alpha tested against the
// threshold).
// ---------------------------------------------------------------------------------------------

void FrameRenderer::beginStencil(bool inverted, float alphaThreshold) {
    const size_t depth = layers_.size();
    if (layerImages_.size() <= depth) layerImages_.resize(depth + 1);
    LayerImages& l = layerImages_[depth];
    // Each nesting depth has its own three images, made on first use and reused in later frames
    // until resize drops them.
    if (!l.stencil) l.stencil = pixman_image_create_bits(PIXMAN_a8, w_, h_, nullptr, 0);
    if (!l.content) l.content = pixman_image_create_bits(PIXMAN_a8r8g8b8, w_, h_, nullptr, 0);
    if (!l.coverage) l.coverage = pixman_image_create_bits(PIXMAN_a8, w_, h_, nullptr, 0);
    // Whatever an earlier layer at this depth left behind must go, or it would show up in this
    // one.
    clear(l.stencil, l.stencilDrawn);
    clear(l.content, l.contentDrawn);
    layers_.push_back(Layer{inverted, false, alphaThreshold});
    // If an image is missing the target is null and the drawing methods return early. The layer is
    // still pushed, so that the matching endStencil closes the right one.
    target_ = l.stencil && l.content && l.coverage ? l.stencil : nullptr;
    targetDrawn_ = &l.stencilDrawn;
}

void FrameRenderer::beginClipped() {
    // A second call for the same layer changes nothing, so content already drawn is kept.
    if (layers_.empty() || layers_.back().clipping) return;
    layers_.back().clipping = true;
    LayerImages& l = layerImages_[layers_.size() - 1];
    target_ = l.stencil && l.content && l.coverage ? l.content : nullptr;
    targetDrawn_ = &l.contentDrawn;
}

void FrameRenderer::endStencil() {
    if (layers_.empty()) return;
    const Layer layer = layers_.back();
    layers_.pop_back();
    // After the pop, the number of open layers is the index of the one just closed.
    LayerImages& l = layerImages_[layers_.size()];
    // Back to what was drawn into before.
    if (layers_.empty()) {
        target_ = canvas_;
        targetDrawn_ = nullptr;
    } else {
        LayerImages& up = layerImages_[layers_.size() - 1];
        const bool ok = up.stencil && up.content && up.coverage;
        // The outer layer may itself still be drawing its stencil; the clipped result then becomes
        // part of that stencil.
        target_ = !ok ? nullptr : layers_.back().clipping ? up.content : up.stencil;
        targetDrawn_ = layers_.back().clipping ? &up.contentDrawn : &up.stencilDrawn;
    }
    const Box b = l.contentDrawn;
    // With no content drawn there is nothing to lay down, even for an inverted stencil, which
    // shows content and adds none.
    if (!layer.clipping || !target_ || !l.coverage || b.empty()) return;
    // A threshold of 1 or more tests nothing: all that the stencil drew counts.
    const bool test = layer.threshold < 1;
    // A threshold of 0.5 gives a cut of 127, so a stencil alpha of 128 passes and 127 does not. A
    // threshold of 0 or less lets through whatever has some alpha.
    const unsigned cut = test ? unsigned(std::max(0.0f, layer.threshold) * 255.0f) : 0;
    const uint8_t* st = reinterpret_cast<const uint8_t*>(pixman_image_get_data(l.stencil));
    uint8_t* cov = reinterpret_cast<uint8_t*>(pixman_image_get_data(l.coverage));
    const size_t sst = size_t(pixman_image_get_stride(l.stencil)), cst = size_t(pixman_image_get_stride(l.coverage));
    // Coverage is written just inside the content's box. Older values outside it can stay, because
    // the composite below reads the same box, and so this image needs no clearing.
    for (int y = b.y0; y < b.y1; ++y)
        for (int x = b.x0; x < b.x1; ++x) {
            const bool inside = st[size_t(y) * sst + size_t(x)] > cut;
            // For an inverted layer the comparison swaps the two sides: points the stencil did not
            // reach get 255.
            cov[size_t(y) * cst + size_t(x)] = inside != layer.inverted ? 255 : 0;
        }
    pixman_image_composite32(PIXMAN_OP_OVER, l.content, l.coverage, target_, b.x0, b.y0, b.x0, b.y0, b.x0, b.y0,
                             b.x1 - b.x0, b.y1 - b.y0);
    // targetDrawn_ already belongs to the outer layer, so the box is added there and that layer
    // later composites and clears it.
    touched(b);
}

void FrameRenderer::evict() {
    // A stamp cannot be later than drawn_, so the unsigned difference does not wrap. An entry last
    // used in frame 100 goes at the end of frame 161.
    auto stale = [&](uint64_t used) { return drawn_ - used > kKeepFrames; };
    for (auto it = texts_.begin(); it != texts_.end();) {
        if (stale(it->second.used) || (texts_.size() > kMaxTexts && it->second.used != drawn_)) {
            unref(it->second.mask);
            it = texts_.erase(it);
        } else {
            ++it;
        }
    }
    for (auto it = ownPictures_.begin(); it != ownPictures_.end();) {
        if (stale(it->second.used)) {
            unref(it->second.img);
            // Gives back the reference taken in pictureFor, which may destroy the texture. From
            // here on its address may be reused, so the entry is erased at once.
            it->second.owner->release();
            it = ownPictures_.erase(it);
        } else {
            ++it;
        }
    }
    // A render texture not drawn in this frame may be gone by the next one.
    for (auto it = surfaces_.begin(); it != surfaces_.end();) {
        // Stricter than for the other caches: holding the reference for many frames would keep the
        // texture's whole pixel buffer alive. If it is drawn again, pixels makes a new entry.
        if (it->second.used != drawn_) {
            unref(it->second.img);
            const_cast<eng::RenderTexture*>(it->second.rt)->release();
            it = surfaces_.erase(it);
        } else {
            ++it;
        }
    }
}

}  // namespace desk
