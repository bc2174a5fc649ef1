// Progress timers (bar type): part of a sprite's picture.
#include "engine/render.h"
#include "engine/widgets.h"

namespace eng {

ProgressTimer* ProgressTimer::create(Sprite* sprite) { return eng::createWith<ProgressTimer>(sprite); }

ProgressTimer::ProgressTimer() { anchor_ = Vec2(0.5f, 0.5f); }

ProgressTimer::~ProgressTimer() = default;

bool ProgressTimer::initWith(Sprite* sprite) {
    setSprite(sprite);
    return true;
}

// The timer takes its size from the sprite. With null the size is empty, and draw then shows
// nothing.
void ProgressTimer::setSprite(Sprite* s) {
    sprite_.reset(s);
    setContentSize(s ? s->contentSize() : Size());
}

void ProgressTimer::setPercentage(float p) {
    if (!(p > 0)) p = 0;  // NaN too
    if (p > 100) p = 100;
    pct_ = p;
}

// On each axis rate_ is the share of the extent that follows the percentage: at 0 the full extent
// shows, at 1 it shrinks to nothing at 0 percent. With rate (1, 0), midpoint (0, 0.5) and 25
// percent, hx is 0.125, so x runs from -0.125 to 0.125 and slides to 0 to 0.25: the left quarter
// at full height.
Rect ProgressTimer::shownRect() const {
    const float alpha = pct_ / 100.0f;
    // Half extents of the shown part in normalised content space around the midpoint.
    const float hx = ((1 - rate_.x) + alpha * rate_.x) * 0.5f;
    const float hy = ((1 - rate_.y) + alpha * rate_.y) * 0.5f;
    float x0 = mid_.x - hx, x1 = mid_.x + hx, y0 = mid_.y - hy, y1 = mid_.y + hy;
    // Slide the part back inside the picture.
    if (x0 < 0) { x1 -= x0; x0 = 0; }
    if (x1 > 1) { x0 -= x1 - 1; x1 = 1; }
    if (y0 < 0) { y1 -= y0; y0 = 0; }
    if (y1 > 1) { y0 -= y1 - 1; y1 = 1; }
    // Still negative only when the part is wider than the picture, where sliding alone cannot fit
    // it.
    if (x0 < 0) x0 = 0;
    if (y0 < 0) y0 = 0;
    return {x0 * size_.width, y0 * size_.height, (x1 - x0) * size_.width, (y1 - y0) * size_.height};
}

void ProgressTimer::draw(Renderer& r, const Affine& toWorld, uint8_t opacity) {
    // Written as !(x > 0) so that a NaN size is refused too; the divisions below need both sizes
    // positive.
    if (!sprite_ || !sprite_->texture() || !(size_.width > 0) || !(size_.height > 0)) return;
    const Rect shown = shownRect();
    if (shown.isEmpty()) return;
    const Rect tr = sprite_->textureRect();
    // Fractions of the content, y up. The top edge fy1 picks the first picture row: for the lower
    // half of 80 rows, fy1 is 0.5 and the part starts at row 40.
    const float fx0 = shown.minX() / size_.width, fx1 = shown.maxX() / size_.width;
    const float fy0 = shown.minY() / size_.height, fy1 = shown.maxY() / size_.height;
    Quad q;
    q.toWorld = toWorld;
    q.rect = shown;
    q.texture = sprite_->texture();
    // Picture rows run top-down.
    q.texRect = Rect(tr.minX() + fx0 * tr.size.width, tr.minY() + (1 - fy1) * tr.size.height,
                     (fx1 - fx0) * tr.size.width, (fy1 - fy0) * tr.size.height);
    q.flipX = sprite_->isFlippedX();
    q.flipY = sprite_->isFlippedY();
    q.color = color_;
    q.opacity = opacity;
    q.blend = sprite_->blendFunc();
    q.name = &sprite_->pictureName();
    r.quad(q);
}

}  // namespace eng
