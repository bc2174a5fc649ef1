// What the two spaghetti screens share: their base (the step code and the touch chain), the frame's
// settings, the places of the bowl pieces, and the scenes as the road (and random play) opens them.
#pragma once

#include <vector>

#include "engine/node.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/kitchen_screen.h"

namespace spaghetti {

// The pieces' starting points in the ingredient bowl at its working place (642, 578): the onion,
// garlic, tomato and cheese bowls use the first six, the coriander bowl its own nine.
extern const eng::Vec2 kBowlPoints[6];
extern const eng::Vec2 kCorianderPoints[9];

// The base of both screens: no drags, a step code while a tool on the table waits for its tap.
// A press goes to the paging buttons, to the armed tap while a step is armed, then to the panel
// tools; nothing answers while the busy lock runs.
class StepScreen : public kitchen::KitchenLayer {
public:
    bool onTouchesBegan(eng::Touch* touch, eng::Event* event) override;
    void onTouchesMoved(eng::Touch* touch, eng::Event* event) override;
    void onTouchesEnded(eng::Touch* touch, eng::Event* event) override;

    // While not armed the next panel tool's index; while armed the awaited tap's code.
    int& stepType = f_.stepState;
    // A tool on the table waits for its tap (or its object is still on its way): the panel and the
    // page buttons do not answer.
    bool& isArmed = f_.toolInUse;

protected:
    // The tap the armed step waits for, and the panel tool taken.
    virtual void armedTap(eng::Vec2 p) = 0;
    virtual void toolTaken(int k) = 0;
    // The meter stopped and its word shown.
    void rate();
};

// The burst at the pan on the stove as a step ends.
inline const eng::Vec2 kPanBurst(486, 416);

// The staying caption while a meter rises.
inline const char* const kTapRightTime = "Tap At The Right Time";

void play(const char* file);

// The end of both screens' start: the touch held off for the opening 2.5 s.
template <class Screen>
void finishFrame(kitchen::KitchenFrame& f, Screen* screen) {
    kitchen::KitchenFrame::Finish finish;
    finish.touchOffAtStart = 2.5f;
    f.finish(finish, screen);
}

// A timed tap: the meter comes in and a tap on `stopper` stops it; the staying caption where
// `caption`.
void timedTap(kitchen::KitchenFrame& f, eng::Node* stopper, bool caption = true);

// Hidden pieces of a bowl: a sprite of `picture` at each of the n design points, at z.
void hiddenPieces(eng::Node* screen, const char* picture, const eng::Vec2* at, int n, std::vector<eng::Sprite*>& out,
                  int z = 0);

// The start of both screens' frame: the kitchen start, the meter (a 1 s busy lock as it comes in,
// bar and marker at z 0), the knob's arrow (hint 1) and the page turns (the pop-ins of page 1 from
// 0.4 s when it is reached going back).
void beginFrame(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name);

}  // namespace spaghetti

// The sauce screen, the dish's first.
eng::Scene* makeSpaghettiViewScene();
// The boiling, plating and topping screen that follows it.
eng::Scene* makeSpaghettiView1Scene();
