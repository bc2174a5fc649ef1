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
    const Vec2 p[4] = {apply({r.minX(), r.minY()}), apply({r.maxX(), r.minY()}), apply({r.minX(), r.maxY()}),
                       apply({r.maxX(), r.maxY()})};
    float x0 = p[0].x, x1 = p[0].x, y0 = p[0].y, y1 = p[0].y;
    for (const Vec2& q : p) {
        if (q.isNaN()) {
            const float n = std::numeric_limits<float>::quiet_NaN();
            return {n, n, n, n};
        }
        x0 = std::min(x0, q.x);
        x1 = std::max(x1, q.x);
        y0 = std::min(y0, q.y);
        y1 = std::max(y1, q.y);
    }
    return {x0, y0, x1 - x0, y1 - y0};
}

}  // namespace eng
