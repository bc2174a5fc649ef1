// The drawing seam: nodes describe themselves to a Renderer; hosts implement it
// (the desktop window, render textures). Headless builds draw nothing.
#pragma once

#include <string>

#include "engine/base.h"

namespace eng {

class Texture;
class RenderTexture;

struct Quad {
    Affine toWorld;           // node space -> world (design units, y up)
    Rect rect;                // in node space
    Texture* texture = nullptr;  // null: a flat colour
    Rect texRect;             // picture pixels, origin top-left
    bool flipX = false, flipY = false;
    Color3B color;
    uint8_t opacity = 255;
    BlendFunc blend;
    const std::string* name = nullptr;  // picture name for placeholders
};

class Renderer {
public:
    virtual ~Renderer() = default;
    virtual void quad(const Quad& q) = 0;
    virtual void text(const Affine& toWorld, const Rect& rect, const std::string& text, const std::string& font,
                      float size, bool bold, Color3B color, uint8_t opacity, int hAlign) = 0;
    // Pixels of a render texture (RGBA8, row 0 at the bottom).
    virtual void pixels(const Affine& toWorld, const RenderTexture& rt, uint8_t opacity) = 0;
    // Particles as points of their colour (pos in node space).
    virtual void points(const Affine& toWorld, const Vec2* pts, int n, float size, Color3B color, uint8_t opacity) {
        (void)toWorld; (void)pts; (void)n; (void)size; (void)color; (void)opacity;
    }
    // Clipping: content drawn between begin and end is limited by the stencil drawn in between.
    virtual void beginStencil(bool inverted, float alphaThreshold) { (void)inverted; (void)alphaThreshold; }
    virtual void beginClipped() {}
    virtual void endStencil() {}
};

}  // namespace eng
