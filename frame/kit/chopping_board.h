// The knife and the foods of a chopping board: a food is brought onto the board, each knife stroke
// that ends far enough from where the knife stood at the grab cuts it, a slice flies off, the knife
// moves along the food's path, and the finished food slides off the board, leaving its pile.
//
// A food is data (Food): one or more passes of cuts; a pass eats a bar timer from the right (its
// picture drawn the less the lower its percentage) with a flying slice per cut, or steps a sprite
// of the screen's through pictures. A later pass starts on a timer of its own (the crushed part of
// a cut food) or on the same sprite with another stroke direction, grab area and knife. The board
// keeps the food on it, the cuts done and the grab; the screen keeps its steps, captions and hints.
// All points are design units, multiplied by the screen factors.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "engine/sprite.h"
#include "engine/widgets.h"

namespace kitchen {

class ChoppingBoard {
public:
    enum class Stroke {
        Down,   // the release lies more than the threshold below the knife's place at the grab
        Right,  // ... to the right of it
    };
    // The rectangle a touch grabs the knife in: it extends right and up from the centre of the
    // knife's box, or from its lower-left corner.
    struct Grab {
        eng::Size size{1000, 1000};
        bool fromCentre = true;
    };
    struct Pass {
        int cuts = 5;
        Stroke stroke = Stroke::Down;
        Grab grab;
        std::string knife;        // the knife's picture from this pass on (empty: as it is)
        // The food as a bar timer of this picture (empty: the food's body sprite and `frames`),
        // at its place and scale; every cut takes `percent` off it.
        std::string timer;
        eng::Vec2 at;
        float scale = 1;
        float percent = 20;
        // A slice per cut, from the knife to its destination (scale 0 until then).
        std::string slice;
        int slices = 0;           // sprites made: at least one per cut (and one for a flying rest)
        float sliceScale = 1;
        std::vector<eng::Vec2> sliceTo;
        // The body's picture after each cut of the pass (a food without a timer).
        std::vector<std::string> frames;
        // A later pass with a timer of its own: that timer shows at this opacity when the pass
        // starts and moves by `shift` in 0.5 s; the earlier timer slides off with its slices.
        uint8_t opacity = 255;
        eng::Vec2 shift;
    };
    struct Food {
        std::vector<Pass> passes;
        std::vector<eng::Vec2> knifePath;  // where the knife stands after k cuts (k from 0)
        std::string pile;                  // shown when the food is finished (empty: none)
        eng::Vec2 pileAt;
        float pileScale = 1;
        bool finishOnLastCut = true;       // false: the screen calls finish (or its parts) itself
        // After the last cut the rest of the timer flies off as one more slice, 0.5 s later, and
        // the food is finished then.
        bool restAsSlice = false;
        eng::Sprite* body = nullptr;       // the screen's sprite of a food without a timer
    };
    struct Config {
        float threshold = 5;
        std::string knife = "CommonIndicaionKinfe1.png";
        std::string sound = "knife cut.mp3";
        int knifeZ = 5, timerZ = 2, sliceZ = 4;
    };
    enum class Cut {
        None,      // no cut (no knife held, not far enough, nothing left to cut)
        Cut,       // a cut, more to come
        PassDone,  // the last cut of a pass; the next pass has begun
        FoodDone,  // the last cut of the food
    };

    // A food of one pass on a bar timer of `picture` at `at`: `cuts` strokes of `percent` each,
    // slice k flying to `sliceTo[k]`, the knife along `knifePath`, then `pile` at `pileAt`; the
    // timer, its slices and the pile drawn at `scale`.
    static Food timerFood(const std::string& picture, eng::Vec2 at, float scale, float percent, int cuts,
                          const std::string& slice, std::vector<eng::Vec2> sliceTo, std::vector<eng::Vec2> knifePath,
                          const std::string& pile, eng::Vec2 pileAt);

    ChoppingBoard() = default;
    ChoppingBoard(const ChoppingBoard&) = delete;
    ChoppingBoard& operator=(const ChoppingBoard&) = delete;

    void attach(eng::Node* screen, Config c);
    // A food's timers (hidden, 100 %), slices and pile on the screen, in that order; its index.
    int addFood(Food f);
    // The knife, parked far away and hidden (after the foods, so that it lies over them).
    void addKnife();

    // Food i comes onto the board: its first timer (or its body) shows at `from` (a point of the
    // screen) and moves to its place in `seconds`; then the knife stands at the first point of the
    // path, shows, and `then` runs.
    void bringOn(int i, eng::Vec2 from, float seconds = 0.3f, std::function<void()> then = {});

    // A touch in the grab area of the visible knife holds it and keeps the knife's place.
    bool grab(eng::Vec2 p);
    void letGo() { held_ = false; }
    bool held() const { return held_; }
    eng::Vec2 grabPoint() const { return grabAt_; }

    // The release of the held knife at p (the screen's space): a stroke past the threshold in the
    // pass's direction cuts the food on the board, unless its pile shows or it is all cut.
    Cut release(eng::Vec2 p);

    // The finished food leaves: its timer slides off, its slices hide, the pile shows, the knife
    // hides and the cuts start again; then `cleared` runs. The parts on their own, for screens
    // that spread them out.
    void finish(int i);
    void slideOff(int i);
    void hideSlices(int i);
    void showPile(int i);
    void hideKnife();
    std::function<void(int)> cleared;

    int current() const { return current_; }
    int cutsDone() const { return cuts_; }
    // The pass the next cut belongs to (the last one when all are done).
    int passIndex() const;
    int foodCount() const { return int(foods_.size()); }
    eng::Sprite* knife() const { return knife_; }
    eng::ProgressTimer* timer(int food, int pass = 0) const;
    eng::Sprite* slice(int food, int k, int pass = 0) const;
    eng::Sprite* pile(int food) const { return built_[size_t(food)].pile; }
    const Food& food(int i) const { return foods_[size_t(i)]; }

private:
    struct Built {
        std::vector<eng::ProgressTimer*> timers;             // per pass (null without a timer)
        std::vector<std::vector<eng::Sprite*>> slices;       // per pass
        eng::Sprite* pile = nullptr;
    };
    int totalCuts(const Food& f) const;
    eng::Vec2 knifePoint(const Food& f, int k) const;
    void startPass(int i, int pass);
    void restFlies(int i);

    Config cfg_;
    eng::Node* screen_ = nullptr;
    eng::Sprite* knife_ = nullptr;
    std::vector<Food> foods_;
    std::vector<Built> built_;
    int current_ = -1;
    int cuts_ = 0;
    bool held_ = false;
    eng::Vec2 grabAt_;
};

}  // namespace kitchen
