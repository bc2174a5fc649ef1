// Render textures and the headless rasteriser that draws nodes into them.
#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/platform.h"
#include "engine/render.h"
#include "engine/widgets.h"

namespace eng {

namespace {

uint8_t factor(BlendFactor f, uint8_t sa, uint8_t da) {
    switch (f) {
        case BlendFactor::Zero: return 0;
        case BlendFactor::One: return 255;
        case BlendFactor::SrcAlpha: return sa;
        case BlendFactor::OneMinusSrcAlpha: return uint8_t(255 - sa);
        case BlendFactor::DstAlpha: return da;
        case BlendFactor::OneMinusDstAlpha: return uint8_t(255 - da);
    }
    return 0;
}

inline uint8_t mix(unsigned s, unsigned fs, unsigned d, unsigned fd) {
    const unsigned v = (s * fs + d * fd + 127) / 255;
    return uint8_t(v > 255 ? 255 : v);
}

// Straight (not premultiplied) colours; the factors apply to all four channels, alpha included.
inline void blendPixel(uint8_t* d, const uint8_t* s, BlendFunc b) {
    const unsigned fs = factor(b.src, s[3], d[3]);
    const unsigned fd = factor(b.dst, s[3], d[3]);
    d[0] = mix(s[0], fs, d[0], fd);
    d[1] = mix(s[1], fs, d[1], fd);
    d[2] = mix(s[2], fs, d[2], fd);
    d[3] = mix(s[3], fs, d[3], fd);
}

// The pixels i (i + 0.5 their centre) with lo <= f0 + df * (i + 0.5) < hi, intersected with [*a, *b).
void narrow(double f0, double df, double lo, double hi, long* a, long* b) {
    if (std::isnan(f0) || std::isnan(df)) {
        *b = *a;
        return;
    }
    if (df == 0) {
        if (!(f0 >= lo && f0 < hi)) *b = *a;
        return;
    }
    double from, to;  // half-open range of centres c = i + 0.5
    if (df > 0) {
        from = (lo - f0) / df;
        to = (hi - f0) / df;
    } else {
        from = (hi - f0) / df;
        to = (lo - f0) / df;
    }
    // i + 0.5 >= from  and  i + 0.5 < to (the strict side of the negative slope is approximate).
    const double ia = std::ceil(from - 0.5), ib = std::ceil(to - 0.5);
    if (ia > double(*a)) *a = ia > double(*b) ? *b : long(ia);
    if (ib < double(*b)) *b = ib < double(*a) ? *a : long(ib);
}

// One of the rectangle's two limits on the columns of the rows y0, y0 + 1, ...: lo <= f < hi for
// the node coordinate f = off + slope * cy + df * cx at the pixel centre (cx, cy). A limit whose
// columns shift by a constant step a row keeps its two ends in fixed point (32 bits of fraction),
// so that a row costs two additions and two roundings; one that does not change (slope 0) is
// worked out once, exactly; one that cannot be stepped so (df 0) tests each row's f exactly.
class RowLimit {
public:
    static constexpr double kOne = 4294967296.0;  // 1 in fixed point

    // False when the ends leave the fixed-point range over the rows (the caller works per row).
    bool init(double off, double slope, double df, double lo, double hi, long xa, long xb, long y0, long rows) {
        off_ = off;
        slope_ = slope;
        lo_ = lo;
        hi_ = hi;
        test_ = df == 0 && slope != 0;
        return test_ || ends(off, slope, df, lo, hi, xa, xb, y0, rows, &from_, &to_, &step_);
    }

    // The two ends of a limit that is not tested row by row, and their step a row, in fixed point;
    // false when they leave its range over the rows.
    static bool ends(double off, double slope, double df, double lo, double hi, long xa, long xb, long y0,
                     long rows, int64_t* from, int64_t* to, int64_t* step) {
        if (df == 0 || slope == 0) {
            long a = xa, b = xb;
            narrow(off, df, lo, hi, &a, &b);
            *from = int64_t(a) << 32;
            *to = int64_t(b) << 32;
            *step = 0;
            return true;
        }
        const double inv = 1.0 / df;
        if (df < 0) std::swap(lo, hi);
        const double f0 = slope * (double(y0) + 0.5) + off;
        const double fa = (lo - f0) * inv - 0.5, fb = (hi - f0) * inv - 0.5, fs = -slope * inv;
        const double last = double(rows) * fs;
        if (!((std::fabs(fa) < kRange) & (std::fabs(fb) < kRange) & (std::fabs(fa + last) < kRange) &
              (std::fabs(fb + last) < kRange)))
            return false;
        *from = fixed(fa);
        *to = fixed(fb);
        *step = fixed(fs);
        return true;
    }

    // Narrows [*a, *b) to row y's columns, then moves on to the next row.
    void apply(long y, long* a, long* b) {
        if (test_) {
            const double f0 = slope_ * (double(y) + 0.5) + off_;
            if (!(f0 >= lo_ && f0 < hi_)) *b = *a;
            return;
        }
        const long ia = long((from_ + 0xFFFFFFFFll) >> 32), ib = long((to_ + 0xFFFFFFFFll) >> 32);  // rounded up
        from_ += step_;
        to_ += step_;
        if (ia > *a) *a = ia;
        if (ib < *b) *b = ib;
    }

private:
    static constexpr double kRange = 1073741824.0;  // 2^30 columns either way

    // v in fixed point, to the nearest (|v| < 2^30).
    static int64_t fixed(double v) { return int64_t(v * kOne + (v < 0 ? -0.5 : 0.5)); }

    double off_ = 0, slope_ = 0, lo_ = 0, hi_ = 0;
    bool test_ = false;
    int64_t from_ = 0, to_ = 0, step_ = 0;
};

// Draws quads into a pixel buffer whose space is the drawn node's parent space.
class Raster : public Renderer {
public:
    Raster(uint8_t* px, int w, int h, RenderTexture::Rows& rows) : px_(px), rows_(rows), w_(w), h_(h) {}

    void quad(const Quad& q) override {
        if (stencil_ || (q.opacity == 0 && q.blend == BlendFunc::alpha())) return;
        if (q.rect.isEmpty()) return;
        const Affine inv = q.toWorld.inverse();
        if (std::isnan(inv.a)) return;
        const Rect box = q.toWorld.applyRect(q.rect);
        long y0 = long(std::max(0.0, std::ceil(double(box.minY()) - 0.5)));
        long y1 = long(std::min(double(h_), std::floor(double(box.maxY()) - 0.5) + 1));
        long xa = long(std::max(0.0, std::ceil(double(box.minX()) - 0.5)));
        long xb = long(std::min(double(w_), std::floor(double(box.maxX()) - 0.5) + 1));
        if (y0 >= y1 || xa >= xb) return;

        Texture* tex = q.texture;
        const Image* img = tex ? tex->pixels() : nullptr;
        if (img && (img->width() == 0 || img->height() == 0)) img = nullptr;
        if (!img && q.opacity == 255 && q.blend == BlendFunc::erase()) {
            if (rows_.clearBox.holds(rows_.gen, xa, xb, y0, y1)) return;  // nothing left to clear
            if (clearStamp(inv, q.rect, y0, y1, xa, xb)) return;
        }
        uint8_t src[4] = {q.color.r, q.color.g, q.color.b, q.opacity};
        const bool erase = q.blend == BlendFunc::erase();
        const bool over = q.blend == BlendFunc::alpha();
        // Factors that do not read the destination are the same for every pixel of a flat quad.
        auto readsDst = [](BlendFactor f) { return f == BlendFactor::DstAlpha || f == BlendFactor::OneMinusDstAlpha; };
        const bool constFactors = !readsDst(q.blend.src) && !readsDst(q.blend.dst);
        const unsigned fs = factor(q.blend.src, src[3], 0), fd = factor(q.blend.dst, src[3], 0);
        const unsigned srcPart[4] = {src[0] * fs, src[1] * fs, src[2] * fs, src[3] * fs};

        const double rx0 = q.rect.minX(), rx1 = q.rect.maxX(), ry0 = q.rect.minY(), ry1 = q.rect.maxY();
        // Node-space coordinates along a row: u = (c cy + tx) + a (x + 0.5), v = (d cy + ty) + b (x + 0.5).
        RowLimit uLimit, vLimit;
        const bool finite = std::isfinite(inv.a) && std::isfinite(inv.b) && std::isfinite(inv.c) &&
                            std::isfinite(inv.d) && std::isfinite(inv.tx) && std::isfinite(inv.ty);
        const bool stepped = finite && uLimit.init(inv.tx, inv.c, inv.a, rx0, rx1, xa, xb, y0, y1 - y0) &&
                             vLimit.init(inv.ty, inv.d, inv.b, ry0, ry1, xa, xb, y0, y1 - y0);
        // A full erase of a flat quad only clears pixels; anything else may leave them not clear.
        const bool clears = !img && erase && src[3] == 255;
        if (!clears) {
            ++rows_.gen;
            rows_.written(y0, y1);
        }
        uint32_t fill;  // the opaque colour as it lies in memory
        std::memcpy(&fill, src, 4);
        for (long y = y0; y < y1; ++y) {
            const double cy = double(y) + 0.5;
            long a = xa, b = xb;
            if (stepped) {
                uLimit.apply(y, &a, &b);
                vLimit.apply(y, &a, &b);
            } else {
                narrow(double(inv.c) * cy + inv.tx, inv.a, rx0, rx1, &a, &b);
                narrow(double(inv.d) * cy + inv.ty, inv.b, ry0, ry1, &a, &b);
            }
            if (a >= b) continue;
            uint8_t* d = &px_[(size_t(y) * size_t(w_) + size_t(a)) * 4];
            if (!img) {
                if (over && src[3] == 255) {
                    for (long x = a; x < b; ++x, d += 4) std::memcpy(d, &fill, 4);
                } else if (clears) {
                    clearRuns().clear(y, a, b);
                } else if (erase) {
                    const unsigned k = 255u - src[3];
                    for (long x = a; x < b; ++x, d += 4)
                        for (int i = 0; i < 4; ++i) d[i] = uint8_t((d[i] * k + 127) / 255);
                } else if (constFactors) {
                    for (long x = a; x < b; ++x, d += 4)
                        for (int i = 0; i < 4; ++i) {
                            const unsigned v = (srcPart[i] + d[i] * fd + 127) / 255;
                            d[i] = uint8_t(v > 255 ? 255 : v);
                        }
                } else {
                    for (long x = a; x < b; ++x, d += 4) blendPixel(d, src, q.blend);
                }
                continue;
            }
            const double u0 = double(inv.c) * cy + inv.tx, du = inv.a;
            const double v0 = double(inv.d) * cy + inv.ty, dv = inv.b;
            const Rect& tr = q.texRect;
            const double sx = tr.size.width / (rx1 - rx0), sy = tr.size.height / (ry1 - ry0);
            for (long x = a; x < b; ++x, d += 4) {
                const double cx = double(x) + 0.5;
                double fu = (u0 + du * cx - rx0) * sx, fv = (v0 + dv * cx - ry0) * sy;
                if (q.flipX) fu = tr.size.width - fu;
                if (!q.flipY) fv = tr.size.height - fv;  // picture rows run top-down
                int tx = int(std::floor(tr.minX() + fu)), ty = int(std::floor(tr.minY() + fv));
                tx = std::clamp(tx, 0, img->width() - 1);
                ty = std::clamp(ty, 0, img->height() - 1);
                const uint8_t* p = &img->pixels()[(size_t(ty) * size_t(img->width()) + size_t(tx)) * 4];
                uint8_t s[4] = {uint8_t((p[0] * q.color.r + 127) / 255), uint8_t((p[1] * q.color.g + 127) / 255),
                                uint8_t((p[2] * q.color.b + 127) / 255), uint8_t((p[3] * q.opacity + 127) / 255)};
                blendPixel(d, s, q.blend);
            }
        }
    }

    void text(const Affine&, const Rect&, const std::string&, const std::string&, float, bool, Color3B, uint8_t,
              int) override {}
    void pixels(const Affine&, const RenderTexture&, uint8_t) override {}
    void beginStencil(bool, float) override { stencil_ = true; }
    void beginClipped() override { stencil_ = false; }
    void endStencil() override { stencil_ = false; }

private:
    using Run = RenderTexture::Rows::Run;

    // A row end in fixed point: at(i) = start + i * step (exact in 64 bits over the quad's rows).
    struct Line {
        int64_t start, step;
        int64_t at(long i) const { return start + int64_t(i) * step; }
    };

    // The brush's case, on its own: a flat full erase whose two limits both step (see RowLimit)
    // clears every row's columns. Each end of a row is the nearer of two stepping lines (rounded
    // up in the shift), so the rows split where the lines of an end cross into at most three runs
    // in which each end follows one. False where a limit cannot step so: the caller goes row by
    // row, to the same pixels.
    bool clearStamp(const Affine& inv, const Rect& r, long y0, long y1, long xa, long xb) {
        // A sum of the six is finite only if each one is.
        if (!std::isfinite(double(inv.a) + inv.b + inv.c + inv.d + inv.tx + inv.ty)) return false;
        const long n = y1 - y0;
        Line uFrom, uTo, vFrom, vTo;
        if (!stepEnds(inv.tx, inv.c, inv.a, r.minX(), r.maxX(), xa, xb, y0, n, &uFrom, &uTo) ||
            !stepEnds(inv.ty, inv.d, inv.b, r.minY(), r.maxY(), xa, xb, y0, n, &vFrom, &vTo))
            return false;
        const long fromCross = crossing(uFrom, vFrom, n), toCross = crossing(uTo, vTo, n);
        const long cuts[4] = {0, std::min(fromCross, toCross), std::max(fromCross, toCross), n};
        Runs runs = clearRuns();
        bool allClear = true;  // every row clear already across the whole box
        for (int k = 0; k < 3; ++k) {
            const long s = cuts[k], e = cuts[k + 1];
            if (s >= e) continue;
            // The later line from the left, the earlier one from the right.
            const Line& from = uFrom.at(s) >= vFrom.at(s) ? uFrom : vFrom;
            const Line& to = uTo.at(s) <= vTo.at(s) ? uTo : vTo;
            const uint64_t now = runs.gen;
            Run* const row0 = runs.run + y0;
            for (Run *r = row0 + s, *end = row0 + e; r != end; ++r) {
                // Most rows of a brush going over its path are clear already, often across
                // the quad's whole box.
                const bool known = r->gen == now;
                if (known && r->from <= xa && r->to >= xb) continue;
                allClear = false;
                const long i = long(r - row0);
                long a = long(from.at(i) >> 32), b = long(to.at(i) >> 32);
                a = a > xa ? a : xa;
                b = b < xb ? b : xb;
                if (a >= b || (known && a >= r->from && b <= r->to)) continue;
                runs.clear(y0 + i, a, b);
            }
        }
        // The latest box found clear takes the place of the one before: the next stamps of a
        // brush held at one place lie in it, or hold it.
        if (allClear) rows_.clearBox = {xa, xb, y0, y1, runs.gen};
        return true;
    }

    // One limit's ends over the rows y0 .. y0 + n - 1 as RowLimit steps them, each rounded up in
    // the shift; false where RowLimit would not step them.
    static bool stepEnds(double off, double slope, double df, double lo, double hi, long xa, long xb, long y0,
                         long n, Line* from, Line* to) {
        constexpr int64_t kUp = 0xFFFFFFFFll;
        int64_t a, b, step;
        if ((df == 0 && slope != 0) || !RowLimit::ends(off, slope, df, lo, hi, xa, xb, y0, n, &a, &b, &step))
            return false;
        *from = {a + kUp, step};
        *to = {b + kUp, step};
        return true;
    }

    // The first row i in [0, n) at which p >= q no longer holds as it does at row 0 (two lines
    // cross once at most), or n. The difference g(i) = g0 + i dg stays within 64 bits.
    static long crossing(const Line& p, const Line& q, long n) {
        const int64_t g0 = p.start - q.start, dg = p.step - q.step;
        long i = n;
        if (g0 >= 0 && dg < 0)
            i = long(g0 / -dg) + 1;  // the first i with g0 + i dg < 0
        else if (g0 < 0 && dg > 0)
            i = long((-g0 - 1) / dg) + 1;  // the first i with g0 + i dg >= 0
        return i < n ? i : n;
    }

    // The texture's rows with their clear runs, held in plain pointers for a loop over rows.
    struct Runs {
        uint8_t* px;
        size_t stride;
        Run* run;
        uint64_t gen;
        // Clears columns [a, b) of row y, skipping those the row's clear run already covers; the
        // run grows to the union when the two meet; apart, it keeps the longer of the two (a
        // brush's path stays known when a stroke passes beside it).
        __attribute__((noinline)) void clear(long y, long a, long b) {
            Run& r = run[y];
            const bool fresh = r.gen != gen;
            uint8_t* row = px + size_t(y) * stride;
            const long from = fresh ? b : r.from, to = fresh ? b : r.to;
            const bool apart = fresh || b < from || a > to;
            const long loEnd = std::min(b, from), hiStart = std::max(a, to);
            if (loEnd > a) std::memset(row + a * 4, 0, size_t(loEnd - a) * 4);
            if (b > hiStart) std::memset(row + hiStart * 4, 0, size_t(b - hiStart) * 4);
            if (!apart) {
                r.from = std::min(a, from);
                r.to = std::max(b, to);
            } else if (fresh || b - a > to - from) {
                r.from = a;
                r.to = b;
            }
            r.gen = gen;
        }
    };
    Runs clearRuns() {
        return {px_, size_t(w_) * 4, rows_.clear.data(), rows_.gen};
    }

    uint8_t* px_;
    RenderTexture::Rows& rows_;
    int w_, h_;
    bool stencil_ = false;
};

uint8_t unitToByte(float v) {
    if (!(v > 0)) return 0;
    if (v >= 1) return 255;
    return uint8_t(std::lround(v * 255.0f));
}

}  // namespace

RenderTexture* RenderTexture::create(int w, int h) { return eng::createWith<RenderTexture>(w, h); }

RenderTexture::RenderTexture() { anchor_ = Vec2(0.5f, 0.5f); }

bool RenderTexture::initWith(int w, int h) {
    if (w <= 0 || h <= 0 || w > 8192 || h > 8192) return false;
    w_ = w;
    h_ = h;
    px_.reset(static_cast<uint8_t*>(std::calloc(size_t(w) * size_t(h), 4)));
    if (!px_) return false;
    rows_.written0 = rows_.written1 = 0;
    rows_.clear.assign(size_t(h), {});
    setContentSize(Size(float(w), float(h)));
    return true;
}

void RenderTexture::begin() {
    if (drawing_) {
        log("RenderTexture: begin while drawing");
        return;
    }
    drawing_ = true;
}

void RenderTexture::end() {
    if (!drawing_) {
        log("RenderTexture: end without begin");
        return;
    }
    drawing_ = false;
}

void RenderTexture::drawNode(Node* n) {
    if (!drawing_ || !n) return;
    Raster r(px_.get(), w_, h_, rows_);
    n->visit(r, Affine::identity(), 255);
    ++rev_;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    const uint8_t c[4] = {unitToByte(r), unitToByte(g), unitToByte(b), unitToByte(a)};
    uint8_t* px = px_.get();
    const size_t stride = size_t(w_) * 4;
    if (!c[0] && !c[1] && !c[2] && !c[3]) {
        // Clear: only the rows something was drawn into hold anything.
        if (rows_.written0 < rows_.written1)
            std::memset(px + size_t(rows_.written0) * stride, 0, size_t(rows_.written1 - rows_.written0) * stride);
        rows_.written0 = rows_.written1 = 0;
    } else {
        for (size_t i = 0; i < byteSize(); i += 4) std::copy(c, c + 4, px + i);
        rows_.written0 = 0;
        rows_.written1 = h_;
    }
    ++rows_.gen;
    ++rev_;
}

Color4B RenderTexture::pixel(int x, int y) const {
    if (x < 0 || y < 0 || x >= w_ || y >= h_) return {};
    const uint8_t* p = px_.get() + (size_t(y) * size_t(w_) + size_t(x)) * 4;
    return {p[0], p[1], p[2], p[3]};
}

uint8_t RenderTexture::alphaAt(Vec2 p) const {
    if (!(p.x >= 0) || !(p.y >= 0) || !(p.x < float(w_)) || !(p.y < float(h_))) return 0;
    return pixel(int(p.x), int(p.y)).a;
}

size_t RenderTexture::countOpaque() const {
    size_t n = 0;
    const size_t stride = size_t(w_) * 4;
    const uint8_t* px = px_.get();
    for (size_t i = size_t(rows_.written0) * stride + 3; i < size_t(rows_.written1) * stride; i += 4) n += px[i] > 0;
    return n;
}

void RenderTexture::draw(Renderer& r, const Affine& toWorld, uint8_t opacity) { r.pixels(toWorld, *this, opacity); }

}  // namespace eng
