// Helpers of the desktop host's tests: PNG fixtures and reading frames back.
#pragma once

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdlib>
#include <functional>
#include <string>
#include <vector>

#include "engine/host/desktop/desktop.h"

namespace desktest {

// SDL's drivers that need no display and no sound card.
// A file name of the temporary folder that no other test running at the same time uses.
inline std::string tempFile(const std::string& suffix) {
    const ::testing::TestInfo* t = ::testing::UnitTest::GetInstance()->current_test_info();
    std::string name = std::string(t->test_suite_name()) + "." + t->name();
    for (char& c : name)
        if (c == '/') c = '_';
    return ::testing::TempDir() + "/" + name + "." + std::to_string(getpid()) + suffix;
}

inline void displaylessDrivers() {
    setenv("SDL_VIDEODRIVER", "offscreen", 1);
    setenv("SDL_AUDIODRIVER", "dummy", 1);
}

// Writes a w x h PNG whose pixel (x, y), y from the top, is fn(x, y).
inline void writePng(const std::string& path, int w, int h, const std::function<eng::Color4B(int, int)>& fn) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_RGBA32);
    ASSERT_NE(s, nullptr);
    for (int y = 0; y < h; ++y)
        for (int x = 0; x < w; ++x) {
            const eng::Color4B c = fn(x, y);
            uint8_t* p = static_cast<uint8_t*>(s->pixels) + y * s->pitch + x * 4;
            p[0] = c.r;
            p[1] = c.g;
            p[2] = c.b;
            p[3] = c.a;
        }
    ASSERT_EQ(IMG_SavePNG(s, path.c_str()), 0) << SDL_GetError();
    SDL_FreeSurface(s);
}

// A PNG read back: RGBA pixels, row 0 at the top, looked up at design points.
struct Frame {
    int w = 0, h = 0;
    eng::Size design{1024, 768};
    std::vector<uint8_t> px;

    static Frame load(const std::string& path) {
        Frame f;
        SDL_Surface* raw = IMG_Load(path.c_str());
        if (!raw) return f;
        SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
        SDL_FreeSurface(raw);
        if (!s) return f;
        f.w = s->w;
        f.h = s->h;
        f.px.resize(size_t(f.w) * size_t(f.h) * 4);
        for (int y = 0; y < f.h; ++y)
            std::copy_n(static_cast<uint8_t*>(s->pixels) + y * s->pitch, f.w * 4, f.px.data() + size_t(y) * f.w * 4);
        SDL_FreeSurface(s);
        return f;
    }
    // The pixel at canvas (x, y), y from the top.
    eng::Color4B pixel(int x, int y) const {
        if (x < 0 || y < 0 || x >= w || y >= h) return {};
        const uint8_t* p = &px[(size_t(y) * size_t(w) + size_t(x)) * 4];
        return {p[0], p[1], p[2], p[3]};
    }
    int col(float x) const { return int(x * float(w) / design.width); }
    int row(float y) const { return int((design.height - y) * float(h) / design.height); }
    // The pixel showing a design point (y up).
    eng::Color4B at(eng::Vec2 p) const { return pixel(col(p.x), row(p.y)); }
    // Pixels inside a design rectangle for which pred holds.
    int count(const eng::Rect& r, const std::function<bool(eng::Color4B)>& pred) const {
        int n = 0;
        for (int y = row(r.maxY()); y < row(r.minY()); ++y)
            for (int x = col(r.minX()); x < col(r.maxX()); ++x) n += pred(pixel(x, y)) ? 1 : 0;
        return n;
    }
};

inline bool near(eng::Color4B a, eng::Color3B b, int tol) {
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol;
}

// c at alpha a laid over under.
inline eng::Color3B over(eng::Color3B c, uint8_t a, eng::Color3B under) {
    auto mix = [&](uint8_t x, uint8_t y) { return uint8_t((x * a + y * (255 - a) + 127) / 255); };
    return {mix(c.r, under.r), mix(c.g, under.g), mix(c.b, under.b)};
}

inline std::string show(eng::Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

}  // namespace desktest
