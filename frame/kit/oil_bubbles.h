// The bubbles of hot oil in a frying pan: a hundred sprites built once, each popping for ever at a
// place of its own, hidden until the screen shows them (half of them, when the food lands).
#pragma once

#include <functional>
#include <vector>

#include "engine/sprite.h"

namespace kitchen {

class OilBubbles {
public:
    // Where the random numbers come from. Every bubble: place x (426 + 159 a), place y (470 + 55 a),
    // turn (360 a), wait (0.2 + 0.3 r), with ownJump a second place (a, a) that each cycle jumps to
    // (else it jumps back to its own place), size (0.3 + 0.2 r); the growth time (0.2 + 0.6 r) is
    // drawn once for all, first. Both default to the engine's random number in [0, 1].
    struct Draws {
        std::function<float()> place;   // a
        std::function<float()> timing;  // r
        bool ownJump = true;
    };

    OilBubbles() = default;
    OilBubbles(const OilBubbles&) = delete;
    OilBubbles& operator=(const OilBubbles&) = delete;

    // The bubbles on the screen, z 5 for the first 20 and 7 for the rest, hidden at scale 0, each
    // running: wait, jump, the first picture again, faded in, scale 0, grown to its size, the three
    // popping pictures (0.1 s each), faded out, for ever.
    void build(eng::Node* screen, const Draws& d);
    void build(eng::Node* screen) { build(screen, Draws{}); }
    // The first n shown, over the food (z 1000).
    void show(int n);
    void hide();

    const std::vector<eng::Sprite*>& sprites() const { return bubbles_; }
    float growth() const { return grow_; }

private:
    std::vector<eng::Sprite*> bubbles_;
    float grow_ = 0;
};

}  // namespace kitchen
