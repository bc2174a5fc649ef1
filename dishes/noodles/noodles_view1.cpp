/*
 * Runs the five steps that finish a bowl of noodles and a cup of tea: meat from a spoon, two eggs,
 * a topping, the cup, then a tea bag. The shared state in f_ (gate, toolInUse, objectDrag,
 * stepState) decides whether a touch counts and what it does. toolEntry() starts a step; the spoon
 * and the egg bowl are dragged to the noodle bowl and tapped against the timing meter, while the
 * other three steps play by themselves. Finished steps go through toolDone(), and the tea bag's
 * ending leads on to ViewComplet().
 */
#include "dishes/noodles/noodles_view1.h"

#include <string>
#include <vector>

#include "dishes/noodles/noodles_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/flight.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::after;
using kitchen::frameRange;
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

// The rows work in pairs: 1 and 3 point at a waiting item, 2 and 4 at its target once it is held.
// armed() shows the even rows and ToolTouchEnd() returns to the odd ones, so renumbering a row
// means changing those ShowHint calls too.
const kitchen::HintTable kHints = {
    {1, 301, 566, 2},  // the spoon
    {2, 607, 484, 0},  // the noodle bowl, while the spoon is held
    {3, 301, 546, 2},  // the egg bowl
    {4, 417, 504, 0},  // the noodle bowl, while the egg bowl is held
};

// Handed to dropHit() as it stands, whereas the two homes below go through S() before they become
// positions.
const Vec2 kBowlDrop(627, 486);  // 20 x 20
// The spoon is built here and also jumps back here, after a missed drop or after its tap, so a
// change moves all three together.
const Vec2 kSpoonHome(253, 557);
const Vec2 kEggBowlHome(165, 384);

}  // namespace

eng::Scene* NoodlesView1::createScene() { return eng::Scene::with<NoodlesView1>(); }

NoodlesView1* NoodlesView1::create() { return eng::create<NoodlesView1>(); }

bool NoodlesView1::init() {
    if (!eng::Layer::init()) return false;
    noodles::begin(f_, this, "NoodlesView1", true);
    f_.hints = kHints;

    // The pages turn with "other button.mp3", also while a step runs.
    f_.pageStyle.click = kitchen::Click::Button;
    f_.pageStyle.whileToolInUse = true;

    buildProps();
    buildPanel();
    // Only the tea bag is carried: it shows its own picture on the way into the cup.
    f_.moveImages = {"", "", "", "", "NoodleViewTeaBagUsedImg.png"};
    f_.makeCarrier(this, "NoodleViewTeaBagUsedImg.png");
    f_.meter.build(this, &f_.gate, kitchen::TimingMeter::Config::lockedStart());

    noodles::finish(f_, this);
    return true;
}

// Movable props are built at their working places and then sent out with CommonPanelExit, to be
// brought back when their tool starts. The noodle bowl gets no such call and stays. What later
// steps will reveal is built now too, hidden by visibility, zero scale or zero opacity.
void NoodlesView1::buildProps() {
    noodleBowl_ = prop(this, "NoodlesView1UsedBowl.png", S(548, 364));
    prop(noodleBowl_, "NoodlesView1UsedBowlDownPlate.png", S(154, 56), -1);
    prop(noodleBowl_, "NoodlesView1UsedBowlMixItme4.png", S(175, 170));
    prop(noodleBowl_, "NoodlesView1UsedBowlMixItme5.png", S(132, 174));
    bowlMeat_ = prop(noodleBowl_, "NoodlesView1UsedBowlMixItme3.png", S(174, 170));
    bowlMeat_->setVisible(false);
    bowlEggs_[0] = prop(noodleBowl_, "NoodlesViewbowlInEgg.png", S(34, 199));
    bowlEggs_[0]->setScaleX(-1);
    bowlEggs_[1] = prop(noodleBowl_, "NoodlesViewbowlInEgg.png", S(95, 181));
    bowlEggs_[1]->setRotation(50);
    for (eng::Sprite* egg : bowlEggs_) egg->setVisible(false);
    eng::ParticleSystem* steam = eng::ParticleSystem::create("FryPanSteamParticleNEW.plist");
    steam->setPosition(S(174, 156));
    steam->setScale(0.8f);
    noodleBowl_->addChild(steam);
    const eng::Size nb = noodleBowl_->contentSize();
    // The bowl's upper part is added after the fillings and the steam so that it lies over them.
    prop(noodleBowl_, "NoodlesView1UsedBowlUpPart.png", Vec2(nb.width / 2, nb.height / 2));

    meatBowl_ = prop(this, "NoodlesView1UsedBowlMeat.png", S(160, 400));
    CommonPanelExit(meatBowl_, 0);
    spoon_ = prop(this, "BurgerViewMainSpoonMix.png", S(kSpoonHome.x, kSpoonHome.y));
    CommonPanelExit(spoon_, 0);
    spoonMeat_ = prop(spoon_, "NoodleView1SoppnMeat.png", S(42, 25));

    eggBowl_ = prop(this, "NoodlesView1UsedBowl.png", S(kEggBowlHome.x, kEggBowlHome.y));
    eggBowl_->setScale(0.8f);
    CommonPanelExit(eggBowl_, 0);
    // These eggs are children of the egg bowl, so they travel and tilt with it. Their twins in
    // bowlEggs_ belong to the noodle bowl and take over by index when an egg lands.
    flyingEggs_[0] = prop(eggBowl_, "NoodlesViewbowlInEgg.png", S(186, 171));
    flyingEggs_[1] = prop(eggBowl_, "NoodlesViewbowlInEgg.png", S(139, 172));
    for (eng::Sprite* egg : flyingEggs_) egg->setScale(1.2f);
    const eng::Size eb = eggBowl_->contentSize();
    prop(eggBowl_, "NoodlesView1UsedBowlUpPart.png", Vec2(eb.width / 2, eb.height / 2));

    // Waits 900 above its resting place; the MoveBy of -900 in toolEntry() must cancel this offset
    // exactly.
    topping_ = prop(this, "NoodlesViewFudino.png", S(544, 461) + Vec2(0, 900));

    teaCup_ = prop(this, "NoodlesViewTeaCup.png", S(192, 365));
    prop(teaCup_, "NoodlesViewTeaSauccer.png", S(90, 62), -1);
    // The bag and its string both start 50 too high and at zero scale. dipTeaBag() shows them and
    // lowers both by the same 50, so the two offsets must stay equal.
    teaBag_ = prop(teaCup_, "NoodleViewTeaBagInCup.png", S(99, 82) + Vec2(0, 50));
    teaBag_->setScale(0);
    prop(teaCup_, "NoodleViewTeaCupInnerPart.png", S(90, 64));
    teaColour_ = prop(teaCup_, "NoodleViewTeaCupSecondInnerPart.png", S(89, 64));
    teaColour_->setOpacity(0);
    teaBagString_ = prop(teaCup_, "NoodleViewTeaBagDori.png", S(96, 77) + Vec2(0, 50));
    teaBagString_->setScale(0);
    eng::Sprite* cupSteam = prop(teaCup_, "SteamFrame1.png", S(59, 158));
    cupSteam->runAction(eng::RepeatForever::create(eng::Animate::create(frameRange("SteamFrame%d.png", 1, 18, 0.2f))));
    CommonPanelExit(teaCup_, 0);
}

void NoodlesView1::buildPanel() {
    std::vector<std::string> tools;
    // Picture numbers run from 1 to 5 while tools count from 0, so tool 0 gets
    // NoodleViewl1PanelImg1.png.
    for (int k = 1; k <= 5; ++k) tools.push_back(getFormatedString("NoodleViewl1PanelImg%d.png", k));
    f_.panel.build(this, kitchen::ToolPanel::Config::keptTags(std::move(tools)));
}

// ---- touches ----------------------------------------------------------------------------------

bool NoodlesView1::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy()) return true;
    f_.tapPaging(p);
    // The running step sees the touch before the tool panel does. The other way round, the tap
    // that starts a tool could also be taken as a grab in the step it has just set.
    if (f_.toolInUse) armed(p);
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    return true;
}

void NoodlesView1::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy() || !f_.objectDrag) return;
    if (f_.stepState == kSpoonDrag || f_.stepState == kEggBowlDrag) drag(p);
}

// Not held by the busy lock: every release shows the settings again.
void NoodlesView1::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    ToolTouchEnd();
}

// The drag stays set while the item hops home (its landing clears it); a release in the meantime
// leaves the hop as it goes.
void NoodlesView1::ToolTouchEnd() {
    setSettingVisible(true);
    if (!f_.objectDrag) return;
    // armed() raises objectDrag just in the two drag states, so a state other than the spoon's
    // means the egg bowl here.
    const bool spoon = f_.stepState == kSpoonDrag;
    eng::Sprite* item = spoon ? spoon_ : eggBowl_;
    if (f_.items.goingBack(item)) return;
    const Vec2 home = spoon ? kSpoonHome : kEggBowlHome;
    f_.items.goBack(item, S(home.x, home.y), kitchen::WayBack::jump(), [this, spoon] {
        ShowHint(spoon ? 1 : 3);
        f_.objectDrag = false;
    });
}

void NoodlesView1::armed(Vec2 p) {
    switch (f_.stepState) {
        case kSpoonDrag:
        case kEggBowlDrag: {
            const bool spoon = f_.stepState == kSpoonDrag;
            eng::Sprite* item = spoon ? spoon_ : eggBowl_;
            if (!f_.items.answers(item, p)) break;
            // Taken again on its way home, it stops there and follows the finger.
            f_.items.stop(item);
            // From here onTouchesMoved() feeds drag(), until the item reaches the noodle bowl or
            // has landed back home.
            f_.objectDrag = true;
            setSettingVisible(false);
            TapSound();
            ShowHint(spoon ? 2 : 4);
            break;
        }
        case kSpoonTap:
            // A tap beside the item is ignored and leaves the meter running.
            if (hits(this, spoon_, p)) tapSpoon();
            break;
        case kEggBowlTap:
            if (hits(this, eggBowl_, p)) tapEggBowl();
            break;
        default: break;
    }
}

// The spoon or the egg bowl follows the finger; at the noodle bowl it glides to its place and the
// meter comes in.
void NoodlesView1::drag(Vec2 p) {
    const bool spoon = f_.stepState == kSpoonDrag;
    eng::Sprite* item = spoon ? spoon_ : eggBowl_;
    if (f_.items.goingBack(item)) return;  // a finger pressed beside it
    // The item jumps to the finger itself, with no grab offset kept, and the drop test below uses
    // this new position.
    item->setPosition(p);
    if (!kitchen::dropHit(item, kBowlDrop, eng::Size(20, 20))) return;
    // With the drag ended, further moves are ignored and the coming release does not send the item
    // home.
    f_.objectDrag = false;
    setSettingVisible(false);
    f_.caption(noodles::kTapRightTime, true, false);
    ComeProgessBar(0);
    f_.meter.stopBy(item);
    f_.hideHint();
    // The tap state is set when the glide ends, so the meter cannot be stopped by a tap while the
    // item is still moving into place.
    if (spoon) {
        spoon_->runAction(eng::Sequence::create(eng::MoveTo::create(0.3, S(705, 603)),
                                                eng::CallFunc::create([this] { f_.stepState = kSpoonTap; })));
        return;
    }
    eggBowl_->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(0.5, S(588, 602)), eng::RotateTo::create(0.5, -70)),
        eng::CallFunc::create([this] { f_.stepState = kEggBowlTap; })));
}

// A finished tool: the burst, the star to its check mark, the next tool tagged, and the arrow on
// it 3.5 s later.
void NoodlesView1::toolDone(int tool, Vec2 burstAt) {
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::keptTag(tool);
    d.burstAt = burstAt;
    const int next = tool + 1;
    // The last tool has no successor: after tool 4, next is 5, which equals the panel's count, and
    // no advance is set.
    if (next < f_.panel.count()) d.advance = [this, next] { f_.pointAt(next); };
    f_.markDone(tool, kToolDone, next);
    f_.stepDone(d);
}

// The locks are sized to outlast the arrow that follows toolDone() by 3.5 s. For the cup,
// toolDone() comes at 0.5 s and the arrow at 4.0 s, inside the 4.1 s lock. Lengthening an
// animation means lengthening its lock.
void NoodlesView1::toolEntry(int k) {
    switch (k) {
        case 0:
            CommonPanelEntry(meatBowl_, 0);
            CommonPanelEntry(spoon_, 0);
            f_.stepState = kSpoonDrag;
            after(this, 0.5f, [this] { ShowHint(1); });
            break;
        case 1:
            CommonPanelEntry(eggBowl_, 0);
            f_.stepState = kEggBowlDrag;
            after(this, 0.5f, [this] { ShowHint(3); });
            break;
        case 2:
            f_.gate.lock(0.5f);
            topping_->runAction(eng::Sequence::create(eng::MoveBy::create(0.5, Vec2(0, -900)), eng::CallFunc::create([this] {
                f_.toolInUse = false;
                f_.gate.lock(3.8f);
                toolDone(2, Vec2(543, 459));
            })));
            break;
        case 3:
            CommonPanelEntry(teaCup_, 0);
            f_.toolInUse = false;
            f_.gate.lock(4.1f);
            after(this, 0.5f, [this] { toolDone(3, Vec2(187, 387)); });
            break;
        case 4:
            // The carrier is put 900 above the cup and drops by the same amount; dipTeaBag() then
            // swaps it for the cup's own bag.
            f_.carrier->setPosition(S(204, 433) + Vec2(0, 900));
            f_.carrier->runAction(eng::Sequence::create(eng::DelayTime::create(0.2),
                                                        eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(0, -900))),
                                                        eng::CallFunc::create([this] { dipTeaBag(); })));
            break;
        default: break;
    }
}

void NoodlesView1::tapSpoon() {
    // Cleared first, so that a second tap no longer reaches armed() and cannot score the step
    // twice.
    f_.toolInUse = false;
    f_.gate.lock(1);
    f_.gate.lock(5.8f);
    kitchen::showRating(this, StopProgressBar());
    TapSound();
    playKitSound("meat piece add in bowl.mp3");
    // The meat slips off the spoon before its copy in the bowl appears, and the spoon leaves after
    // that. The step is finished at 0.3 + 0.5 + 0.3 = 1.1 s.
    spoonMeat_->runAction(eng::Sequence::create(eng::MoveBy::create(0.3, Vec2(0, -20)), eng::CallFunc::create([this] {
        spoonMeat_->setScale(0);
        bowlMeat_->setVisible(true);
        spoon_->runAction(eng::Sequence::create(
            eng::JumpTo::create(0.5, S(kSpoonHome.x, kSpoonHome.y), 100, 1), eng::DelayTime::create(0.3),
            eng::CallFunc::create([this] {
                CommonPanelExit(meatBowl_, 0);
                CommonPanelExit(spoon_, 0);
                Go_Progressbar();
                toolDone(0, Vec2(635, 432));
            })));
    })));
}

// The two eggs fly from the tipped bowl into the noodles; the second lands first.
void NoodlesView1::tapEggBowl() {
    f_.toolInUse = false;
    TapSound();
    f_.gate.lock(5);
    kitchen::showRating(this, StopProgressBar());
    // Egg 0 lands at 0.4 + 1 = 1.4 s and egg 1 at 1.3 s. The egg bowl therefore leaves on egg 0's
    // landing, since leaving earlier would carry that egg away with it, while egg 1's landing
    // finishes the step.
    flyEgg(0, 0.4f, 360, Vec2(-280, 85), [this] {
        playKitSound("egg put in bowl.mp3");
        CommonPanelExit(eggBowl_, 1);
    });
    flyEgg(1, 0.3f, 540, Vec2(-230, 35), [this] {
        playKitSound("egg put in bowl.mp3");
        Go_Progressbar();
        toolDone(1, Vec2(441, 424));
    });
}

// An egg turns and flies (in the egg bowl's own space) for 1 s after a wait, then shows in the
// noodle bowl.
void NoodlesView1::flyEgg(int i, float wait, float turn, Vec2 by, std::function<void()> landed) {
    // The offset is measured inside the scaled and tilted egg bowl, so changing the bowl's scale
    // or its -70 turn also changes where the eggs come down.
    eng::Sprite* egg = flyingEggs_[i];
    egg->runAction(kitchen::flight(wait, 1, turn, by, [this, i, egg, landed = std::move(landed)] {
        bowlEggs_[i]->setVisible(true);
        egg->setVisible(false);
        landed();
    }));
}

void NoodlesView1::dipTeaBag() {
    teaBag_->setScale(1);
    teaBagString_->setScale(1);
    f_.carrier->setScale(0);
    f_.toolInUse = false;
    teaBagString_->runAction(eng::MoveBy::create(0.2, Vec2(0, -50)));
    // The whole ending takes 0.2 + 0.5 + 0.3 + 4 + 2 = 7 s, so this lock still holds when
    // ViewComplet() runs.
    f_.gate.lock(10);
    teaBag_->runAction(eng::Sequence::create(eng::MoveBy::create(0.2, Vec2(0, -50)), eng::CallFunc::create([this] {
        playKitSound("tea bag dip.mp3");
        teaColour_->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::FadeTo::create(0.3, 255),
                                                    eng::CallFunc::create([this] {
                                                        toolDone(4, Vec2(169, 395));
                                                        runAction(eng::Sequence::create(
                                                            eng::DelayTime::create(4),
                                                            eng::CallFunc::create([this] { ViewCompletParticl(this); }),
                                                            eng::DelayTime::create(2),
                                                            eng::CallFunc::create([this] { ViewComplet(); })));
                                                    })));
    })));
}

// Stops the layer's scheduled work first, then clears the panel away and brings in the score board
// with the finished dishes shrunk to half size.
void NoodlesView1::ViewComplet() {
    unscheduleUpdate();
    unscheduleAllCallbacks();
    CommonPanelExit(f_.panel.layer(), 1);
    AddScoreBord(this);
    auto under = [](eng::Node* n, float x, float y) {
        n->runAction(eng::Spawn::create(eng::MoveTo::create(0.3, S(x, y)), eng::ScaleTo::create(0.3, 0.5f)));
    };
    under(noodleBowl_, 929, 425);
    under(teaCup_, 777, 385);
    // The topping is a child of the layer, not of the bowl, so it needs its own move. It sat 97
    // above the bowl's position at full size and sits 55 above it at half size.
    under(topping_, 929, 480);
}
