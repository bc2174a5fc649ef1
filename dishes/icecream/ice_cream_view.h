// The first ice-cream kitchen screen: the batter, made in two bowls with eight tools taken from a
// two-page panel in a fixed order (chocolate, water, spoon, second bowl, sauce, egg, milk, mixer).
// A timed tool comes down over its bowl as the meter starts to rise and is rated by a tap on it;
// the second bowl and the egg need only their panel tap. One tool sprite shows every timed tool,
// re-textured for each. The heating screen follows 6.74 s after the mixer's tap.
#pragma once

#include <cstdint>
#include <functional>

#include "engine/input.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"

class IceCreamView : public kitchen::KitchenLayer {
public:
    ENG_CLASS(IceCreamView)
    static eng::Scene* createScene();
    static IceCreamView* create();

    bool init() override;
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // The step states while a tool waits for its timing tap.
    enum Armed : int { kChocolate = 21, kWater, kSpoon, kSauce, kMilk, kMixer };

    // The panel item in use or next, or the armed state of the tool that waits for its tap.
    int& stepState = f_.stepState;
    // A tool is out: the panel and the paging buttons do not answer; timing taps are tested.
    bool& busy = f_.toolInUse;

    eng::Sprite* tool() const { return tool_; }
    eng::Sprite* firstBowl() const { return firstBowl_; }
    eng::Sprite* secondBowl() const { return secondBowl_; }
    eng::Sprite* egg() const { return egg_; }
    eng::Sprite* waterLayer() const { return waterLayer_; }
    eng::Sprite* chocolateLayer() const { return chocolateLayer_; }
    eng::Sprite* sauceLayer() const { return sauceLayer_; }
    eng::Sprite* milkLayer() const { return milkLayer_; }

private:
    void buildProps();
    void bringTool(int item);
    void timingTap();
    void waterPours();
    struct StepEnd {
        float starDelay;
        int starZ;
        float wait;
        uint8_t dim;
        bool burst;
        eng::Vec2 burstAt;
        bool shutTillHandOver;  // the spoon, the second bowl and the egg keep the panel shut
        std::function<void()> first;
    };
    StepEnd stepEnd(int item);
    void complete(int item);
    void handOver(int item);

    eng::Sprite* secondBowl_ = nullptr;
    eng::Sprite* firstBowl_ = nullptr;
    eng::Sprite* chocolateLayer_ = nullptr;
    eng::Sprite* tiltedCan_ = nullptr;
    eng::Sprite* chocolateStream_ = nullptr;
    eng::Sprite* sauceLayer_ = nullptr;
    eng::Sprite* tiltedBottle_ = nullptr;
    eng::Sprite* sauceStream_ = nullptr;
    eng::Sprite* milkLayer_ = nullptr;
    eng::Sprite* tiltedGlass_ = nullptr;
    eng::Sprite* milkStream_ = nullptr;
    eng::Sprite* waterLayer_ = nullptr;
    eng::Sprite* firstRim_ = nullptr;
    eng::Sprite* egg_ = nullptr;
    eng::Sprite* secondRim_ = nullptr;
    eng::Sprite* tool_ = nullptr;
    eng::Sprite* waterStream_ = nullptr;
};
