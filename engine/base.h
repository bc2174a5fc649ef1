// Reference counting, the autorelease pool and the small value types every engine file uses.
#pragma once

#include <cmath>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

namespace eng {

// ---------------------------------------------------------------------------------------------
// Reference counting
// ---------------------------------------------------------------------------------------------

// Base of every engine object. The count is 1 after allocation; release() at 0 deletes.
// liveCount() counts objects alive now, so tests can check that a shutdown leaves nothing behind.
class Ref {
public:
    Ref();
    Ref(const Ref&) = delete;
    Ref& operator=(const Ref&) = delete;
    virtual ~Ref();

    void retain() { ++refs_; }
    void release();
    // Hands the object to the current autorelease pool (drained at the end of each frame).
    Ref* autorelease();
    int refCount() const { return refs_; }

    // A readable class name for node queries and traces ("Sprite", "SamosaView", ...).
    virtual const char* className() const { return "Ref"; }

    static long liveCount();

    // The creation number: 1, 2, 3, ... in order of construction, never given twice in a process.
    // Tells objects apart where an address cannot: a freed object's address is handed out again.
    uint64_t serial() const { return serial_; }

    // Engine objects keep their storage: a freed object's memory is kept by its size and handed
    // to the next object of that size, so that effects made and dropped again and again (a delay,
    // a sequence, a burst) allocate nothing once the first of their kind has gone.
    static void* operator new(size_t size);
    static void operator delete(void* p, size_t size) noexcept;

private:
    int refs_ = 1;
    uint64_t serial_;
};

// Drains every object handed to autorelease() since the last drain (one release each).
void drainAutoreleasePool();
size_t autoreleasePending();

// The game's factory style: allocate, run init(), hand back autoreleased, or null when init fails.
//   static Foo* create() { return eng::create<Foo>(); }
template <class T, class... A>
T* create(A&&... args) {
    T* p = new T(std::forward<A>(args)...);
    if (!p->init()) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

// Same as create(), for classes whose set-up takes arguments: initWith(args...).
template <class T, class... A>
T* createWith(A&&... args) {
    T* p = new T();
    if (!p->initWith(std::forward<A>(args)...)) {
        delete p;
        return nullptr;
    }
    p->autorelease();
    return p;
}

// Declares the className() of a class in one line.
#define ENG_CLASS(Name) \
    const char* className() const override { return #Name; }

// Storage kept by size as engine objects keep theirs (Ref::operator new), for the engine's own
// containers that grow and shrink as a game plays (a node's children): a block given back is
// handed to the next request of its size. Main thread only.
void* keptAllocate(size_t size);
void keptFree(void* p, size_t size) noexcept;

template <class T>
struct KeptAllocator {
    using value_type = T;
    KeptAllocator() = default;
    template <class U>
    KeptAllocator(const KeptAllocator<U>&) {}  // NOLINT(google-explicit-constructor)
    T* allocate(size_t n) { return static_cast<T*>(keptAllocate(n * sizeof(T))); }
    void deallocate(T* p, size_t n) noexcept { keptFree(p, n * sizeof(T)); }
    friend bool operator==(const KeptAllocator&, const KeptAllocator&) { return true; }
    friend bool operator!=(const KeptAllocator&, const KeptAllocator&) { return false; }
};

// A retaining pointer: retains what it holds, releases on reset or destruction.
template <class T>
class RefPtr {
public:
    RefPtr() = default;
    RefPtr(T* p) : p_(p) { if (p_) p_->retain(); }  // NOLINT(google-explicit-constructor)
    RefPtr(const RefPtr& o) : RefPtr(o.p_) {}
    RefPtr(RefPtr&& o) noexcept : p_(o.p_) { o.p_ = nullptr; }
    ~RefPtr() { if (p_) p_->release(); }
    RefPtr& operator=(RefPtr o) { std::swap(p_, o.p_); return *this; }
    void reset(T* p = nullptr) { RefPtr(p).swap(*this); }
    void swap(RefPtr& o) { std::swap(p_, o.p_); }
    T* get() const { return p_; }
    T* operator->() const { return p_; }
    T& operator*() const { return *p_; }
    explicit operator bool() const { return p_ != nullptr; }
    bool operator==(const T* p) const { return p_ == p; }
    bool operator!=(const T* p) const { return p_ != p; }

private:
    T* p_ = nullptr;
};

// A vector that retains on insert and releases on erase.
template <class T>
class RefVector {
public:
    RefVector() = default;
    RefVector(const RefVector& o) : v_(o.v_) { for (T* p : v_) p->retain(); }
    RefVector& operator=(const RefVector& o) { RefVector t(o); std::swap(v_, t.v_); return *this; }
    ~RefVector() { clear(); }

    void pushBack(T* p) { p->retain(); v_.push_back(p); }
    void insert(size_t i, T* p) { p->retain(); v_.insert(v_.begin() + long(i), p); }
    void erase(size_t i) { T* p = v_[i]; v_.erase(v_.begin() + long(i)); p->release(); }
    void eraseObject(T* p) {
        for (size_t i = 0; i < v_.size(); ++i)
            if (v_[i] == p) { erase(i); return; }
    }
    bool contains(const T* p) const {
        for (T* q : v_) if (q == p) return true;
        return false;
    }
    void clear() { auto t = std::move(v_); v_.clear(); for (T* p : t) p->release(); }
    T* at(size_t i) const { return v_[i]; }
    T* operator[](size_t i) const { return v_[i]; }
    T* back() const { return v_.back(); }
    size_t size() const { return v_.size(); }
    bool empty() const { return v_.empty(); }
    typename std::vector<T*>::const_iterator begin() const { return v_.begin(); }
    typename std::vector<T*>::const_iterator end() const { return v_.end(); }
    const std::vector<T*>& raw() const { return v_; }

private:
    std::vector<T*> v_;
};

// ---------------------------------------------------------------------------------------------
// Geometry
// ---------------------------------------------------------------------------------------------

struct Vec2 {
    float x = 0, y = 0;
    Vec2() = default;
    Vec2(float x_, float y_) : x(x_), y(y_) {}
    Vec2 operator+(Vec2 o) const { return {x + o.x, y + o.y}; }
    Vec2 operator-(Vec2 o) const { return {x - o.x, y - o.y}; }
    Vec2 operator*(float s) const { return {x * s, y * s}; }
    Vec2& operator+=(Vec2 o) { x += o.x; y += o.y; return *this; }
    bool operator==(Vec2 o) const { return x == o.x && y == o.y; }
    bool operator!=(Vec2 o) const { return !(*this == o); }
    float length() const { return std::sqrt(x * x + y * y); }
    float distance(Vec2 o) const { return (*this - o).length(); }
    bool isNaN() const { return std::isnan(x) || std::isnan(y); }
};

struct Vec3 {
    float x = 0, y = 0, z = 0;
    Vec3() = default;
    Vec3(float x_, float y_, float z_) : x(x_), y(y_), z(z_) {}
    bool operator==(Vec3 o) const { return x == o.x && y == o.y && z == o.z; }
};

struct Size {
    float width = 0, height = 0;
    Size() = default;
    Size(float w, float h) : width(w), height(h) {}
    bool operator==(Size o) const { return width == o.width && height == o.height; }
    bool operator!=(Size o) const { return !(*this == o); }
};

// Origin is the lower-left corner; the rectangle extends right and up.
// Edges count: a point on the edge is inside, touching rectangles meet.
// An empty rectangle (width or height <= 0) contains no point and meets nothing; NaN fails everything.
struct Rect {
    Vec2 origin;
    Size size;
    Rect() = default;
    Rect(float x, float y, float w, float h) : origin(x, y), size(w, h) {}
    Rect(Vec2 o, Size s) : origin(o), size(s) {}
    float minX() const { return origin.x; }
    float maxX() const { return origin.x + size.width; }
    float minY() const { return origin.y; }
    float maxY() const { return origin.y + size.height; }
    float midX() const { return origin.x + size.width / 2; }
    float midY() const { return origin.y + size.height / 2; }
    Vec2 center() const { return {midX(), midY()}; }
    bool isEmpty() const { return !(size.width > 0) || !(size.height > 0); }
    bool containsPoint(Vec2 p) const;
    bool intersectsRect(const Rect& r) const;
    bool operator==(const Rect& o) const { return origin == o.origin && size == o.size; }
};

struct Color3B {
    uint8_t r = 255, g = 255, b = 255;
    Color3B() = default;
    Color3B(uint8_t r_, uint8_t g_, uint8_t b_) : r(r_), g(g_), b(b_) {}
    bool operator==(Color3B o) const { return r == o.r && g == o.g && b == o.b; }
    static Color3B white() { return {255, 255, 255}; }
    static Color3B black() { return {0, 0, 0}; }
};

struct Color4B {
    uint8_t r = 0, g = 0, b = 0, a = 0;
    Color4B() = default;
    Color4B(uint8_t r_, uint8_t g_, uint8_t b_, uint8_t a_) : r(r_), g(g_), b(b_), a(a_) {}
    bool operator==(Color4B o) const { return r == o.r && g == o.g && b == o.b && a == o.a; }
};

// 2D affine transform: x' = a x + c y + tx, y' = b x + d y + ty.
struct Affine {
    float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
    static Affine identity() { return {}; }
    Vec2 apply(Vec2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
    // this after o: (this * o)(p) = this(o(p))
    Affine operator*(const Affine& o) const;
    // NaN everywhere when singular.
    Affine inverse() const;
    Rect applyRect(const Rect& r) const;  // axis-aligned box of the transformed rectangle
};

// Blend factors of a sprite drawn into a render texture.
enum class BlendFactor : uint8_t { Zero, One, SrcAlpha, OneMinusSrcAlpha, DstAlpha, OneMinusDstAlpha };
struct BlendFunc {
    BlendFactor src = BlendFactor::SrcAlpha;
    BlendFactor dst = BlendFactor::OneMinusSrcAlpha;
    bool operator==(BlendFunc o) const { return src == o.src && dst == o.dst; }
    static BlendFunc alpha() { return {}; }
    static BlendFunc erase() { return {BlendFactor::Zero, BlendFactor::OneMinusSrcAlpha}; }
};

}  // namespace eng
