#include "frame/kit/oil_bubbles.h"

#include <limits>

#include "engine/action.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "frame/kit/kitchen_screen.h"

namespace kitchen {

namespace {

constexpr const char* kFirstPicture = "FFOilBubbleFrame_1.png";
constexpr float kPopDelay = 0.1f;  // each popping picture
constexpr double kFadeOut = 0.1;
constexpr double kBoundaryMargin = 1e-9;  // seconds

// Every bubble's cycle, all hundred stepped by one action: wait, jump, the first picture again,
// faded in, scale 0, grown to its size, the popping pictures, faded out, for ever. Each part is
// timed as the engine times it in a sequence repeated for ever (a part ends when at most the
// tolerance of its time is missing, and the time it leaves over goes on to the next part), and
// sets what that part's action sets, so the bubbles look the same frame for frame as with an
// action chain each; only the hundred chains of eight actions are not stepped one by one.
class BubbleCycles : public eng::ActionInterval {
public:
    struct Bubble {
        eng::Sprite* sprite;
        double wait;
        eng::Vec2 jump;
        float size;
    };

    static BubbleCycles* create(std::vector<Bubble> bubbles, double grow, eng::Animation* pop) {
        auto* a = new BubbleCycles();
        a->duration_ = std::numeric_limits<double>::infinity();
        a->grow_ = grow;
        a->pop_.reset(pop);
        a->popLength_ = pop->duration();
        a->endless_ = true;
        // The pictures looked up once, as every bubble shows the same ones again and again.
        eng::TextureCache& cache = eng::Engine::get()->textures();
        a->first_.reset(cache.get(kFirstPicture));
        for (const std::string& f : pop->frames()) a->popFrames_.emplace_back(cache.get(f));
        // Where each popping picture may give way to the next: the engine's frame boundaries, less
        // a margin far above their rounding, so that frames before them need not ask the engine.
        // The last picture stays until the part ends. (Only for a pop played once through.)
        if (pop->loops() <= 1) {
            for (size_t k = 0; k < pop->frames().size(); ++k) {
                a->popEnds_.push_back(k + 1 < pop->frames().size()
                                          ? double(k + 1) * pop->delayPerUnit() - kTolerance - kBoundaryMargin
                                          : std::numeric_limits<double>::infinity());
            }
        }
        a->bubbles_.reserve(bubbles.size());
        for (const Bubble& b : bubbles) a->bubbles_.push_back(State{b});
        a->autorelease();
        return a;
    }

    void startWithTarget(eng::Node* t) override {
        ActionInterval::startWithTarget(t);
        for (State& s : bubbles_) s = State{s.b};
    }

    void step(double dt) override {
        elapsed_ += dt;
        leftover_ = 0;
        for (State& s : bubbles_) advance(s, dt);
    }

private:
    enum Part { Wait, Jump, FirstPicture, FadeIn, ScaleZero, Grow, Pop, FadeOut, kParts };

    struct State {
        Bubble b;
        int part = Wait;
        bool needStart = true;
        double elapsed = 0;
        float fromX = 0, fromY = 0;  // the scale at the start of a scaling part
        uint8_t fromOpacity = 255;   // at the fade-out's start
        long shown = -1;             // the popping picture shown
        double popNext = 0;          // before this time into the pop, the picture stays
    };

    double length(Part p, const State& s) const {
        switch (p) {
            case Wait: return s.b.wait;
            case Grow: return grow_;
            case Pop: return popLength_;
            case FadeOut: return kFadeOut;
            default: return 0;
        }
    }

    void start(State& s) {
        s.elapsed = 0;
        eng::Sprite* n = s.b.sprite;
        switch (Part(s.part)) {
            case ScaleZero:
            case Grow:
                s.fromX = n->scaleX();
                s.fromY = n->scaleY();
                break;
            case Pop:
                s.shown = 0;
                n->setTexture(popFrames_[0].get());
                break;
            case FadeOut: s.fromOpacity = n->opacity(); break;
            default: break;
        }
    }

    void set(State& s, double t) {
        eng::Sprite* n = s.b.sprite;
        switch (Part(s.part)) {
            case Jump: n->setPosition(s.b.jump); break;
            case FirstPicture: n->setTexture(first_.get()); break;
            case FadeIn: n->setOpacity(255); break;
            case ScaleZero: n->setScale(eng::scaleAt(s.fromX, 0, t), eng::scaleAt(s.fromY, 0, t)); break;
            case Grow: n->setScale(eng::scaleAt(s.fromX, s.b.size, t), eng::scaleAt(s.fromY, s.b.size, t)); break;
            case Pop: {
                const long k = eng::animationFrameAt(*pop_, popLength_, t);
                if (k != s.shown) {
                    s.shown = k;
                    n->setTexture(popFrames_[size_t(k)].get());
                }
                s.popNext = popEnds_.empty() ? 0 : popEnds_[size_t(k)];
                break;
            }
            case FadeOut: n->setOpacity(eng::fadeAt(s.fromOpacity, 0, t)); break;
            default: break;
        }
    }

    // One frame of one bubble: the parts it finishes hand their left-over time to the next.
    void advance(State& s, double dt) {
        // Most frames a part goes on: the wait sets nothing, the growing sets the scale, the
        // popping sets nothing until the next picture is due.
        if (!s.needStart) {
            const double e = s.elapsed + dt;
            switch (Part(s.part)) {
                case Wait:
                    if (e < s.b.wait - kTolerance) {
                        s.elapsed = e;
                        return;
                    }
                    break;
                case Grow:
                    if (e < grow_ - kTolerance) {
                        s.elapsed = e;
                        const double t = e > 0 ? e / grow_ : 0.0;
                        s.b.sprite->setScale(eng::scaleAt(s.fromX, s.b.size, t), eng::scaleAt(s.fromY, s.b.size, t));
                        return;
                    }
                    break;
                case Pop:
                    if (e < s.popNext && e < popLength_ - kTolerance) {
                        s.elapsed = e;
                        return;
                    }
                    break;
                default: break;
            }
        }
        double rem = dt;
        for (;;) {
            while (s.part < kParts) {
                if (s.needStart) {
                    s.needStart = false;
                    start(s);
                }
                const double len = length(Part(s.part), s);
                s.elapsed += rem;
                if (!(s.elapsed >= len - kTolerance)) {
                    set(s, s.elapsed > 0 ? s.elapsed / len : 0.0);
                    return;
                }
                rem = s.elapsed - len;
                s.elapsed = len;
                set(s, 1.0);
                ++s.part;
                s.needStart = true;
            }
            s.part = Wait;  // the cycle again, on the time the last part left
        }
    }

    std::vector<State> bubbles_;
    double grow_ = 0, popLength_ = 0;
    eng::RefPtr<eng::Animation> pop_;
    eng::RefPtr<eng::Texture> first_;
    std::vector<eng::RefPtr<eng::Texture>> popFrames_;
    std::vector<double> popEnds_;  // by picture shown
};

}  // namespace

void OilBubbles::build(eng::Node* screen, const Draws& d) {
    auto unit = [] { return eng::Random::getInstance()->next01(); };
    const std::function<float()> a = d.place ? d.place : unit;
    const std::function<float()> r = d.timing ? d.timing : unit;
    bubbles_.clear();
    grow_ = 0.2f + 0.6f * r();
    std::vector<BubbleCycles::Bubble> cycles;
    for (int i = 0; i < 100; ++i) {
        const float x = 426 + 159 * a();
        const float y = 470 + 55 * a();
        const float turn = 360 * a();
        eng::Sprite* b = prop(screen, kFirstPicture, eng::Vec2(x, y), i < 20 ? 5 : 7);
        b->setRotation(turn);
        b->setVisible(false);
        b->setScale(0);
        const float wait = 0.2f + 0.3f * r();
        eng::Vec2 jump(x, y);
        if (d.ownJump) {
            jump.x = 426 + 159 * a();
            jump.y = 470 + 55 * a();
        }
        const float size = 0.3f + 0.2f * r();
        cycles.push_back({b, double(wait), jump, size});
        bubbles_.push_back(b);
    }
    bubbles_[0]->runAction(
        BubbleCycles::create(std::move(cycles), double(grow_), frameRange("FFOilBubbleFrame_%d.png", 2, 4, kPopDelay)));
}

void OilBubbles::show(int n) {
    for (int i = 0; i < n && i < int(bubbles_.size()); ++i) {
        bubbles_[size_t(i)]->setVisible(true);
        bubbles_[size_t(i)]->setLocalZOrder(1000);
    }
}

void OilBubbles::hide() {
    for (eng::Sprite* b : bubbles_) b->setVisible(false);
}

}  // namespace kitchen
