// The numbers that mean one thing on every kitchen screen, named once: where a thing waits out of
// play, the tags and opacities that carry the state of tools and props, and the timings of a step's
// end. A number whose meaning is one screen's own stays a named constant of that screen.
#pragma once

#include <cstdint>

#include "engine/base.h"

namespace kitchen {
// A screen takes them all with `using namespace kitchen::names;`.
inline namespace names {

// Far off the screen: a node parked there is out of every page, drop test and touch.
constexpr float kFarAway = 100000;
inline const eng::Vec2 kParked(kFarAway, kFarAway);

// The step order kept in the panel tools' tags.
constexpr int kTagNextTool = 777;
constexpr int kTagDoneTool = 776;
// A panel tool that has served, on the screens that keep no step order in the tags.
constexpr int kTagUsedTool = 254;

// Opacity doubles as state. 255 is idle: a tool not yet finished, a prop no handler acts on.
constexpr uint8_t kIdle = 255;
// A prop on the table that answers its next tap, drag or grab.
constexpr uint8_t kArmed = 254;
// A finished panel tool, dimmed (254, or 245 where the screen dims it further).
constexpr uint8_t kToolDone = 254;
constexpr uint8_t kToolDoneDim = 245;
// A prop set down at its target that waits for the tap that works it (the spoon resting on the
// bowl, with the meter running).
constexpr uint8_t kSetDown = 250;
// The paging buttons.
constexpr uint8_t kButtonActive = 255;
constexpr uint8_t kButtonInactive = 150;

// A step's end (KitchenFrame::Done): the listener held off, the busy lock, and the advance to the
// next tool as the lock ends; the kept-tag and next-index screens hand over 3.5 s later, and
// slideIn releases its objects as long after their arrival.
constexpr float kStepHold = 3.2f;
constexpr float kStepLock = 3.6f;
constexpr float kAdvanceAfter = kStepLock;
constexpr float kHandOverAfter = 3.5f;
// The step's star flies this long after the step ends.
constexpr float kStarDelay = 1.3f;

}  // namespace names
}  // namespace kitchen
