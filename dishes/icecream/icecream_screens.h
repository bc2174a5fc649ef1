// What the three ice-cream screens share: the frame's start and the panel's shape, and the scenes
// as the dish (and random play) opens them.
#pragma once

#include "engine/node.h"
#include "engine/widgets.h"
#include "frame/kit/kitchen_layer.h"
#include "frame/kit/kitchen_screen.h"

namespace icecream {

// The base of the heating and the freezing screens: their re-hint (ViewCompletAfterHint) first
// ends what the paging buttons run (the next-page pulse).
class IceCreamLayer : public kitchen::KitchenLayer {
public:
    void ViewCompletAfterHint() override;
};

// The kitchen start of an ice-cream screen (a busy lock of `startLock` s from the start, the iris
// where the screen opens with it) and its paging: the pressed button bounces, "common pick.mp3".
void begin(kitchen::KitchenFrame& f, eng::Layer* screen, const char* name, float startLock, bool iris);
// The panel of `tools` pictures (a format with %d from 1): it comes in with the kit's entry, not
// the panel's own sound, and the plates slide in by 500.
kitchen::ToolPanel::Config panel(const char* format, int tools);
// A prop that waits hidden (returned for chaining).
eng::Sprite* hidden(eng::Sprite* s);
// A sound effect played once.
void play(const char* file);
// Pictures 1..`last` of `format` shown `delay` s each, for ever (the streams and the mixing).
eng::Action* forever(const char* format, int last, float delay);
// A plain move by `by` in 0.5 s (a tool or a tipped bowl leaving, a lid lifted).
eng::Action* moveAway(eng::Vec2 by);

// The stages a prop on the heating and freezing tables goes through, kept in its tag: each names
// the touch the prop waits for, and one past it (`taken`) that touch has been taken and the prop
// is on its way. A screen's stages in between (15, 25, 35) are its own.
enum Stage : int { kTappable = 10, kSecondStage = 20, kThirdStage = 30, kFourthStage = 40 };
constexpr int taken(int stage) { return stage + 1; }

// The staying caption of a timed step, and the pour of the chocolate and the mixes.
inline const char* const kTapRightTime = "Tap At The Right Time";
inline const char* const kPour = "chocolate pour.mp3";

}  // namespace icecream

// The batter screen, the dish's first.
eng::Scene* makeIceCreamViewScene();
// The heating and mixing screen that follows it.
eng::Scene* makeIceCreamView1Scene();
// The freezing, scooping and topping screen, the last of the dish.
eng::Scene* makeIceCreamView2Scene();
