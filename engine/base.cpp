// Reference counting, the autorelease pool and the geometry helpers.
#include "engine/base.h"

#include <algorithm>
#include <limits>

namespace eng {

namespace {
long g_live = 0;
uint64_t g_serials = 0;
// Two buffers swapped on each drain, so a steady frame reuses their capacity.
std::vector<Ref*> g_pool;
std::vector<Ref*> g_draining;
}  // namespace

// ---------------------------------------------------------------------------------------------
// Object storage: freed blocks by size, in steps of kStep bytes up to kMaxKept; a free block holds
// the next one of its list. Single-threaded, like the counts. Builds with AddressSanitizer or
// ThreadSanitizer allocate plainly, so that they still see every use after free.
// ---------------------------------------------------------------------------------------------

namespace {
#if defined(__SANITIZE_ADDRESS__) || defined(__SANITIZE_THREAD__)
constexpr bool kKeepStorage = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer) || __has_feature(thread_sanitizer)
constexpr bool kKeepStorage = false;
#else
constexpr bool kKeepStorage = true;
#endif
#else
constexpr bool kKeepStorage = true;
#endif

constexpr size_t kStep = 16;
constexpr size_t kMaxKept = 1024;
struct FreeBlock {
    FreeBlock* next;
};
FreeBlock* g_kept[kMaxKept / kStep + 1];
}  // namespace

void* keptAllocate(size_t size) {
    if (!kKeepStorage || size > kMaxKept) return ::operator new(size);
    const size_t c = (size + kStep - 1) / kStep;
    if (FreeBlock* b = g_kept[c]) {
        g_kept[c] = b->next;
        return b;
    }
    return ::operator new(c * kStep);
}

void keptFree(void* p, size_t size) noexcept {
    if (!p) return;
    if (!kKeepStorage || size > kMaxKept) {
        ::operator delete(p);
        return;
    }
    const size_t c = (size + kStep - 1) / kStep;
    auto* b = static_cast<FreeBlock*>(p);
    b->next = g_kept[c];
    g_kept[c] = b;
}

void* Ref::operator new(size_t size) { return keptAllocate(size); }

void Ref::operator delete(void* p, size_t size) noexcept { keptFree(p, size); }

Ref::Ref() : serial_(++g_serials) { ++g_live; }

Ref::~Ref() { --g_live; }

void Ref::release() {
    if (--refs_ == 0) delete this;
}

Ref* Ref::autorelease() {
    g_pool.push_back(this);
    return this;
}

long Ref::liveCount() { return g_live; }

void drainAutoreleasePool() {
    // A release may run destructors that autorelease again: keep draining until the pool is empty.
    while (!g_pool.empty()) {
        g_draining.swap(g_pool);
        for (Ref* r : g_draining) r->release();
        g_draining.clear();
    }
}

size_t autoreleasePending() { return g_pool.size(); }

// ---------------------------------------------------------------------------------------------

bool Rect::containsPoint(Vec2 p) const {
    if (isEmpty()) return false;
    // Written so that any NaN makes a comparison false.
    return p.x >= minX() && p.x <= maxX() && p.y >= minY() && p.y <= maxY();
}

bool Rect::intersectsRect(const Rect& r) const {
    if (isEmpty() || r.isEmpty()) return false;
    return r.minX() <= maxX() && r.maxX() >= minX() && r.minY() <= maxY() && r.maxY() >= minY();
}

Affine Affine::operator*(const Affine& o) const {
    Affine m;
    m.a = a * o.a + c * o.b;
    m.b = b * o.a + d * o.b;
    m.c = a * o.c + c * o.d;
    m.d = b * o.c + d * o.d;
    m.tx = a * o.tx + c * o.ty + tx;
    m.ty = b * o.tx + d * o.ty + ty;
    return m;
}

Affine Affine::inverse() const {
    const float det = a * d - b * c;
    if (det == 0 || !std::isfinite(det)) {
        const float n = std::numeric_limits<float>::quiet_NaN();
        return {n, n, n, n, n, n};
    }
    const float k = 1.0f / det;
    Affine m;
    m.a = d * k;
    m.b = -b * k;
    m.c = -c * k;
    m.d = a * k;
    m.tx = (c * ty - d * tx) * k;
    m.ty = (b * tx - a * ty) * k;
    return m;
}

Rect Affine::applyRect(const Rect& r) const {
    // The corners as apply() gives them, the products shared.
    const float x0 = r.minX(), x1 = r.maxX(), y0 = r.minY(), y1 = r.maxY();
    const float ax0 = a * x0, ax1 = a * x1, cy0 = c * y0, cy1 = c * y1;
    const float bx0 = b * x0, bx1 = b * x1, dy0 = d * y0, dy1 = d * y1;
    const float px0 = ax0 + cy0 + tx, px1 = ax1 + cy0 + tx, px2 = ax0 + cy1 + tx, px3 = ax1 + cy1 + tx;
    const float py0 = bx0 + dy0 + ty, py1 = bx1 + dy0 + ty, py2 = bx0 + dy1 + ty, py3 = bx1 + dy1 + ty;
    // A pair is unordered when either is NaN: four tests, without a branch between them.
    const bool nan01 = std::isunordered(px0, px1), nan23 = std::isunordered(px2, px3);
    const bool nanY01 = std::isunordered(py0, py1), nanY23 = std::isunordered(py2, py3);
    if (nan01 | nan23 | nanY01 | nanY23) {
        const float n = std::numeric_limits<float>::quiet_NaN();
        return {n, n, n, n};
    }
    // As std::min and std::max, on values (whose copies compile to one instruction each).
    const auto lo = [](float p, float q) { return q < p ? q : p; };
    const auto hi = [](float p, float q) { return p < q ? q : p; };
    const float lx = lo(lo(lo(px0, px1), px2), px3), hx = hi(hi(hi(px0, px1), px2), px3);
    const float ly = lo(lo(lo(py0, py1), py2), py3), hy = hi(hi(hi(py0, py1), py2), py3);
    return {lx, ly, hx - lx, hy - ly};
}

}  // namespace eng
