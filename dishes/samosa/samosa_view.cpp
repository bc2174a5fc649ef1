/*
 * Runs the filling screen: stove and pan come in, the stove is lit, oil, vegetables, powders and
 * salt go into the pan, the mixer mashes them and the pan is emptied into a bowl. A tool taken
 * from the panel goes through toolEntry, which brings its prop in and sets f_.stepState to what
 * the next touch means; tapObject then picks the handler, and the finished step hands over through
 * stepDone and its advance callback. f_.toolInUse must be true for a touch to reach tapObject, and
 * f_.objectDrag marks a prop held by the finger. The oil's looped sound and the bubbles run across
 * many steps until knobOff stops them.
 */
#include "dishes/samosa/samosa_view.h"

#include <cmath>

#include "dishes/samosa/samosa_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/captions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/setting_panel.h"

using kitchen::after;
using kitchen::frameRange;
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;
using eng::Vec2;
using samosa::above;
using samosa::kTapRightTime;

namespace {

// Step states beyond the tool indices.
enum : int {
    // The lower states are not simply the tool's index: the oil, tool 2, waits in state 1, bowls 3
    // to 6 wait in 2 to 5, and the spoons use a pair each, 6 then 7 for tool 7 and 8 then 9 for
    // tool 8. In each pair the first state waits at the rest point and the second over the pan.
    kRedSpoonCarried = 11,
    kSugarSpoonCarried = 12,
    kMixerWaits = 14,
    kShakerWaits = 15,
    kShakerHeld = 16,
    kKnobOffWaits = 20,
    kPanWaits = 21,
    kPanCarried = 22,
};

const kitchen::HintTable kHints = {
    {1, 451, 330, 0},   // stove knob
    {2, 730, 487, 0},  {3, 424, 546, 0}, {4, 714, 590, 2}, {5, 424, 546, 0}, {6, 463, 600, 2}, {7, 802, 463, 2},
    {8, 640, 607, 2},   // guided: the oil bottle
    {9, 365, 616, 2},   // guided: the bowl
    {10, 628, 622, 2},  // the pan while a spoon is carried; guided: the spoon at the pan
    {11, 639, 633, 2},  // guided: the mixer
    {12, 307, 483, 2},  // a spoon at its rest point
    {13, 321, 437, 2},  // the pan waiting to be carried
    {14, 599, 505, 2},  // the bowl while the pan is carried
};

// The guided arrow shown when the meter stops itself, by step state.
int guidedHintFor(int state) {
    // The four bowls, states 2 to 5, share one arrow. A result of 0 means no arrow, which the
    // caller tests before it calls ShowHint.
    if (state == 1) return 8;
    if (state >= 2 && state <= 5) return 9;
    if (state == 7 || state == 9) return 10;
    if (state == kMixerWaits) return 11;
    return 0;
}

// Dimmed opacity of a finished tool.
uint8_t dimOf(int tool) { return tool <= 1 || tool == 9 ? kToolDone : kToolDoneDim; }

// Makes one hidden, tilted sprite for each point and keeps the order of the points, because
// pourBowl pairs piece i with target i.
std::vector<eng::Sprite*> pieces(eng::Node* parent, const char* file, std::initializer_list<Vec2> at) {
    std::vector<eng::Sprite*> v;
    for (Vec2 p : at) {
        eng::Sprite* s = prop(parent, file, S(p.x, p.y));
        s->setRotation(46.36f);
        s->setVisible(false);
        v.push_back(s);
    }
    return v;
}

}  // namespace

// How the pieces of one bowl go into the pan.
struct SamosaView::Pour {
    // Points at the view's own list, so the same sprites can still be hidden later by mix. `to`
    // needs at least as many points as there are pieces, since pourBowl reads both with one index:
    // 4 potato, 4 onion, 7 green chilli and 5 coriander.
    std::vector<eng::Sprite*>* pieces;
    std::vector<Vec2> to;
    float scale;   // negative: unchanged
    float rotate;  // NaN: unchanged
    float jitter;  // seconds of each half of the endless jiggle
};

eng::Scene* SamosaView::createScene() {
    return eng::Scene::with<SamosaView>();
}

SamosaView* SamosaView::create() { return eng::create<SamosaView>(); }

bool SamosaView::init() {
    if (!eng::Layer::init()) return false;
    samosa::begin(f_, this, "SamosaView");
    f_.hints = kHints;

    kitchen::TimingMeter::Config meter = samosa::guidedMeter();
    // The state is read when the meter calls this, not when it is built, so one callback serves
    // each metered step.
    meter.guidedHint = [this] {
        if (int id = guidedHintFor(f_.stepState)) ShowHint(id);
    };
    f_.meter.build(this, &f_.gate, meter);
    buildProps();
    buildPanel();

    kitchen::KitchenFrame::Finish finish;
    finish.touchOffAtStart = 2.5f;
    f_.finish(finish, this);
    return true;
}

void SamosaView::buildProps() {
    stove_.build(this);

    const kitchen::FryingPan pan = kitchen::fryingPan(this);
    pan_ = pan.pan;
    panOil_ = pan.oil;
    oilBubbles_ = pan.bubbles;
    // Parked 500 above its place; the oil tool's entry brings it down by the same 500.
    oilBottle_ = prop(this, "BurgerViewMainOilBottle.png", above(604, 595, 500));
    fryBurst_ = kitchen::stoppedParticle(this, "FryPanThrowVeg.plist", S(503, 491), 2);
    cornerBubbles_ = kitchen::stoppedParticle(this, "FryPanCornerBubbleCont.plist", S(490, 467));

    // Back half, pieces and front half are added in this order so that the pieces lie between the
    // two halves of the bowl. All stay hidden until pourBowl shows them in place of the carried
    // bowl.
    bowlBack_ = prop(this, "samosa_bowl_back.png", Vec2(341, 550));
    bowlBack_->setVisible(false);
    potato_ = pieces(this, "Samosa_bowl_potato.png", {{327, 583}, {343, 562}, {357, 543}, {365, 520}});
    onion_ = pieces(this, "Samosa_bowl_onion.png", {{316, 594}, {327, 572}, {344, 550}, {359, 529}});
    greenChilli_ = pieces(this, "Samosa_bowl_greenchilli.png",
                          {{306, 603}, {324, 587}, {317, 569}, {342, 565}, {335, 545}, {360, 544}, {352, 518}});
    coriander_ = pieces(this, "Samosa_bowl_coriender.png", {{325, 594}, {341, 578}, {351, 557}, {373, 526}, {320, 584}});
    bowlFront_ = prop(this, "samosa_bowl_front.png", Vec2(341, 550));
    bowlFront_->setVisible(false);

    salt_ = prop(this, "BurgerViewSaltInBowl.png", S(499, 483), 2);
    salt_->setOpacity(0);
    f_.makeCarrier(this);
    redSpoon_ = prop(this, "samosa_red_chilli_spoon.png", Vec2(250, 932));
    redSpoon_->setRotation(35);
    // The powder is a child of the spoon, so it follows the drag and the tilt without code of its
    // own, and spoonAtPan can slide it in the spoon's own coordinates.
    redPowder_ = prop(redSpoon_, "samosa_redchilli_spoon_powder.png", S(31, 52));
    sugarSpoon_ = prop(this, "samosa_red_chilli_spoon.png", Vec2(228, 931));
    sugarSpoon_->setRotation(35);
    sugarPowder_ = prop(sugarSpoon_, "samosa_sugar_spoon_powder.png", S(27, 30));
    sprinkle_ = kitchen::stoppedParticle(f_.carrier, "SugarParticle.plist", S(46, 128), 102);
    sprinkle_->setRotation(-210);
}

void SamosaView::buildPanel() {
    kitchen::ToolPanel::Config c;
    // Picture files are numbered 1 to 11 while the tools count from 0 to 10.
    for (int k = 1; k <= 11; ++k) c.pictures.push_back(getFormatedString("Samosa_1_panelItme_%d.png", k));
    f_.panel.build(this, c);
    // Listed in tool order, so entry 3 is the potato bowl and entry 10 the mixer. The stove, the
    // pan and the oil bottle have sprites of their own and do not come in on the carrier.
    f_.moveImages = {"",
                     "",
                     "",
                     "SamosaView_Move_potatobowl.png",
                     "SamosaView_Move_onionbowl.png",
                     "SamosaView_Move_greenchillibowl.png",
                     "SamosaView_Move_corienderbowl.png",
                     "SamosaView_Move_redchillibowl.png",
                     "SamosaView_Move_sugarbowl.png",
                     "BurgerViewMainSolat.png",
                     "SamosaView_Move_mixer.png"};
}

void SamosaView::rate() {
    samosa::rate(this);
}

// The usual hand-over to the following tool. Two steps do it differently: the pan's is completed
// by knobOn, and the mixer, the last tool, passes -1 as the next one.
void SamosaView::advanceFrom(int tool) { f_.advance(tool, dimOf(tool), tool + 1); }

// ---- touches ----------------------------------------------------------------------------------

bool SamosaView::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    // The busy lock of a missed drop takes one press: the item taken again on its way back.
    eng::Sprite* back = carriedItem();
    if (back && f_.items.retake(back, p)) {
        carry(back, p);
        return true;
    }
    // Has to come after the retake above: missedDrop locks the gate for a second, and an item
    // jumping back must still answer during that time.
    if (f_.gate.busy()) return true;

    kitchen::ToolPanel& panel = f_.panel;
    // Pages turn only while no step is waiting for a touch on the scene.
    if (!f_.toolInUse && panel.nextHit(p)) {
        TapButtonSound();
        f_.namePanel->stopAllActions();
        panel.nextButton()->stopAllActions();
        f_.hideHint();
        ViewCompletAfterHint();
        panel.turnTo(panel.page() + 1, 0.1f);
    } else if (!f_.toolInUse && panel.prevHit(p)) {
        f_.namePanel->stopAllActions();
        panel.prevButton()->stopAllActions();
        f_.hideHint();
        ViewCompletAfterHint();
        int to = panel.page() - 1;
        TapButtonSound();
        panel.turnTo(to, to == 1 ? 0.4f : 0.0f);
    }

    // The same press is offered to the scene and then to the tools; by the second call, tapObject
    // may already have changed toolInUse and the step state.
    if (f_.toolInUse) tapObject(p);
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    return true;
}

void SamosaView::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    // carriedItem is null in kShakerHeld, so moving the finger does not drag the shaker about.
    eng::Sprite* item = carriedItem();
    // A finger that did not take it again leaves it on its way back.
    if (!f_.objectDrag || !item || f_.items.goingBack(item)) return;
    // dragSpoon takes the tool index, 7 or 8, not the carried state.
    if (item == pan_)
        dragPan(p);
    else
        dragSpoon(item == redSpoon_ ? 7 : 8, p);
}

void SamosaView::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    // A drop that reached its target has already cleared objectDrag in dragSpoon or dragPan, so
    // lifting the finger afterwards does not count as a miss.
    if (f_.objectDrag) missedDrop();
}

// The touch on the scene object the current step waits for.
void SamosaView::tapObject(Vec2 p) {
    switch (f_.stepState) {
        case 0:
            // The knob answers once the pan has come in (the stove's step is over).
            if (f_.panel.tool(0)->tag() == kitchen::kTagDoneTool && stove_.knobHit(p)) knobOn();
            break;
        case 1:
            if (hits(this, oilBottle_, p)) {
                TapButtonSound();
                rate();
                f_.hideHint();
                // Cleared before the animations start, so a second tap on the bottle no longer
                // reaches this case and the oil is poured once.
                f_.toolInUse = false;
                auto* audio = eng::Audio::getInstance();
                audio->playEffect("oil drop.mp3");
                oilBottle_->setTexture("BurgerViewMainOilBottleFallDown.png");
                // The handle is kept because this sound loops through all the frying; knobOff
                // needs it to stop the loop.
                oilSound_ = audio->playEffect("oil ideal in pan.mp3", true);
                // The bubbles, the burst and the oil's fade-in wait for the stream's callback, so
                // the pan does not fill before the stream has run.
                kitchen::pourStream(this, S(526, 602), S(526, 489), [this] {
                    for (eng::ParticleSystem* b : oilBubbles_) b->resetSystem();
                    PlayParticleToolComplete(this, S(502, 549));
                    Go_Progressbar();
                    panOil_->runAction(eng::FadeIn::create(0.5));
                });
                oilBottle_->runAction(eng::Sequence::create(
                    eng::DelayTime::create(0.6), eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(-1000, 0))),
                    eng::CallFunc::create([this] {
                        kitchen::KitchenFrame::Done d;
                        d.tool = 2;
                        // The burst was already played in the stream's callback above.
                        d.burst = false;
                        d.advance = [this] { advanceFrom(2); };
                        f_.stepDone(d);
                    })));
            }
            break;
        case 2:
        case 3:
        case 4:
        case 5:
            if (hits(this, f_.carrier, p)) {
                // Undoes the offset of takeBowl: state 2 is tool 3, the potato, and state 5 is
                // tool 6, the coriander.
                int tool = f_.stepState + 1;
                TapButtonSound();
                f_.hideHint();
                if (tool == 3) f_.hint->HideHint();
                rate();
                f_.toolInUse = false;
                // The potato is poured at once, the other three bowls a second after the tap.
                // toolInUse is already false, so further taps in that second do not start another
                // pour.
                if (tool == 3)
                    pourBowl(tool);
                else
                    after(this, 1.0f, [this, tool] { pourBowl(tool); });
            }
            break;
        case 6:
        case 8: {
            eng::Sprite* spoon = f_.stepState == 6 ? redSpoon_ : sugarSpoon_;
            if (f_.items.answers(spoon, p)) carry(spoon, p);
            break;
        }
        case 7:
        case 9:
            if (hits(this, f_.stepState == 7 ? redSpoon_ : sugarSpoon_, p)) spoonAtPan(f_.stepState == 7 ? 7 : 8);
            break;
        case kMixerWaits:
            if (hits(this, f_.carrier, p)) mix();
            break;
        case kShakerWaits:
            // objectDrag keeps a shaker that is already held from being pressed a second time.
            if (!f_.objectDrag && hits(this, f_.carrier, p)) pressShaker();
            break;
        case kKnobOffWaits:
            if (stove_.knobHit(p)) knobOff();
            break;
        case kPanWaits:
            if (f_.items.answers(pan_, p)) carry(pan_, p);
            break;
        default: break;
    }
}

// The item the carried state moves (null in the other states).
eng::Sprite* SamosaView::carriedItem() const {
    switch (f_.stepState) {
        case kRedSpoonCarried: return redSpoon_;
        case kSugarSpoonCarried: return sugarSpoon_;
        case kPanCarried: return pan_;
        default: return nullptr;
    }
}

// A spoon or the pan taken up, at its rest or on its way back to it: it follows the finger.
void SamosaView::carry(eng::Sprite* item, Vec2 p) {
    const bool pan = item == pan_;
    // The way back has to be stopped before the item is placed under the finger, or a jump still
    // running would go on moving it.
    f_.items.stop(item);
    TapButtonSound();
    if (pan) Tap_Sound();
    f_.objectDrag = true;
    f_.toolInUse = false;
    f_.hideHint();
    ShowHint(pan ? 14 : 10);
    // Remembers the resting order because dragPan raises the pan to 100. missedDrop restores it
    // before the jump starts, so a pan caught again on its way back gives the resting value here
    // and not 100.
    if (pan) panZ_ = pan_->localZ();
    f_.stepState = pan ? kPanCarried : item == redSpoon_ ? kRedSpoonCarried : kSugarSpoonCarried;
    item->setPosition(p);
}

// Let go short of its target, the carried item jumps back to its rest and waits there in `state`
// with the arrow at `hint`; a release while it is on its way leaves the jump alone.
void SamosaView::missedDrop() {
    eng::Sprite* item = carriedItem();
    if (item && f_.items.goingBack(item)) return;
    f_.hideHint();
    f_.gate.lock(1.0f);
    // Makes the callback that runs when the item has landed. Until then the carried state stays
    // set, which is what lets carriedItem name the item and onTouchesBegan take it again in
    // mid-jump. Changing the state at the start of the jump would lose that.
    auto waitAtRest = [this](int state, int hint) {
        return [this, state, hint] {
            f_.objectDrag = false;
            f_.stepState = state;
            f_.toolInUse = true;
            ShowHint(hint);
        };
    };
    switch (f_.stepState) {
        case kRedSpoonCarried:
        case kSugarSpoonCarried:
            // Both spoons go back to the red chilli spoon's rest point.
            f_.items.goBack(item, S(250, 432), kitchen::WayBack::jump(0.2f),
                            waitAtRest(item == redSpoon_ ? 6 : 8, 12));
            break;
        case kPanCarried:
            pan_->setLocalZOrder(panZ_);
            f_.items.goBack(pan_, S(193, 355), kitchen::WayBack::jump(0.2f), waitAtRest(kPanWaits, 13));
            break;
        case kShakerHeld: releaseShaker(); break;
        default: break;
    }
}

// ---- the tools --------------------------------------------------------------------------------

void SamosaView::toolEntry(int k) {
    // A taken tool cannot be taken again before its step hands over.
    f_.panel.setTaken(k);
    switch (k) {
        case 0:
            CommonPanelEntry(stove_.stove(), 1);
            f_.hideHint();
            after(this, 0.5f, [this] {
                f_.caption("Great", false, false);
                f_.panel.restorePlate(0);
                kitchen::KitchenFrame::Done d = samosa::propIn(0);
                d.advance = [this] {
                    f_.toolInUse = false;
                    advanceFrom(0);
                };
                f_.stepDone(d);
            });
            break;
        // This step ends without advanceFrom. It leaves the screen in state 0 waiting for the
        // knob, and knobOn later marks tool 1 done and makes tool 2 the next one.
        case 1:
            CommonPanelEntry(pan_, 1);
            f_.hideHint();
            after(this, 0.5f, [this] {
                f_.panel.restorePlate(1);
                f_.panel.tool(1)->setOpacity(dimOf(1));
                f_.caption("Good", false, false);
                kitchen::KitchenFrame::Done d = samosa::propIn(1);
                d.advance = [this] {
                    // The tags stay: the knob comes first.
                    f_.toolInUse = true;
                    ShowHint(1);
                    f_.stepState = 0;
                };
                f_.stepDone(d);
            });
            break;
        case 2:
            oilBottle_->runAction(kitchen::enterBy(Vec2(0, -500), kitchen::Entry::waiting(0)));
            f_.hideHint();
            f_.caption(kTapRightTime, true, false);
            // The tap on the bottle counts only about 1.5 s after the tool is taken: 0.5 s for the
            // bottle to come down, then 1 s for the meter to appear. State and toolInUse are set
            // last for that reason.
            after(this, 0.5f, [this] {
                f_.panel.restorePlate(2);
                f_.panel.tool(2)->setOpacity(kToolDone);
                ComeProgessBar(0);
                f_.meter.stopBy(oilBottle_);
                after(this, 1.0f, [this] {
                    f_.stepState = 1;
                    f_.toolInUse = true;
                });
            });
            break;
        case 3:
        case 4:
        case 5:
        case 6: takeBowl(k); break;
        case 7:
        case 8: takeSpoon(k); break;
        case 9:
            f_.carrier->setPosition(above(687, 648, 500));
            f_.hideHint();
            f_.caption("Tap And Hold", true, false);
            // In hold mode the meter is ended by letting go, in releaseShaker, so no stopBy is set
            // here as it is for the tapped tools.
            f_.meter.setHold(true);
            ComeProgessBar(1);
            f_.toolInUse = true;
            f_.carrier->runAction(kitchen::enterBy(Vec2(0, -500)));
            // With the anchor at the lower right corner the shaker swings about that corner rather
            // than its middle while it turns to -120 degrees.
            f_.carrier->setAnchorPoint(Vec2(1, 0));
            f_.carrier->runAction(eng::RotateTo::create(0.5, -120));
            f_.stepState = kShakerWaits;
            break;
        case 10: samosa::meterToolIn(f_, this, 773, 434, kMixerWaits); break;
        default: break;
    }
}

void SamosaView::knobOn() {
    stove_.lightUp();
    f_.hideHint();
    PlayParticleToolComplete(this, S(478, 286));
    f_.toolInUse = false;
    after(this, 0.5f, [this] {
        stove_.startSteam();
        // toolInUse is false here, so state 2 does not yet accept a tap on a bowl; the oil tool
        // sets state 1 once its meter is ready.
        f_.stepState = 2;
        ShowHint(0);
        f_.panel.setNext(2);
        f_.panel.setDone(1, dimOf(1));
    });
}

// The state is one less than the tool, so tool 3 waits in state 2 and tool 6 in state 5, the range
// tapObject handles together.
void SamosaView::takeBowl(int tool) { samosa::meterToolIn(f_, this, 341, 550, tool - 1); }

void SamosaView::pourBowl(int tool) {
    // Zero is a real angle here, used to turn potato and onion upright, so "leave it alone" needs
    // a value that is no number. It must be tested with isnan, because NaN compares unequal even
    // to itself.
    const float keep = std::nanf("");
    Pour pour;
    switch (tool) {
        case 3: pour = {&potato_, {{504, 460}, {457, 459}, {483, 478}, {533, 467}}, -1, 0, 0.5f}; break;
        case 4: pour = {&onion_, {{508, 474}, {509, 480}, {474, 474}, {464, 466}}, -1, 0, 0.5f}; break;
        case 5:
            pour = {&greenChilli_,
                    {{451, 456}, {464, 475}, {485, 452}, {518, 455}, {487, 490}, {548, 468}, {517, 484}},
                    0.8f,
                    90,
                    0.03f};
            break;
        default:
            // Coriander shrinks to 0.3 and keeps the 46.36 degrees that pieces() gave it.
            pour = {&coriander_, {{459, 451}, {499, 453}, {518, 479}, {536, 459}, {476, 480}}, 0.3f, keep, 0.03f};
            break;
    }
    eng::Audio::getInstance()->playEffect("samosa put in frying bowl.mp3");
    // The single carried picture gives way to the bowl made of two halves, so the pieces can be
    // seen leaving it.
    f_.carrier->setVisible(false);
    bowlBack_->setVisible(true);
    for (eng::Sprite* s : *pour.pieces) s->setVisible(true);
    bowlFront_->setVisible(true);
    for (size_t i = 0; i < pour.pieces->size(); ++i) {
        eng::Sprite* s = (*pour.pieces)[i];
        // Move, scale and turn each last 1 s and run together, so a piece reaches its place, size
        // and angle at the same moment.
        std::vector<eng::Action*> go{eng::MoveTo::create(1.0, S(pour.to[i].x, pour.to[i].y))};
        if (pour.scale >= 0) go.push_back(eng::ScaleTo::create(1.0, pour.scale));
        if (!std::isnan(pour.rotate)) go.push_back(eng::RotateTo::create(1.0, pour.rotate));
        float j = pour.jitter;
        // The sprite and the time are captured by value because `pour` is a local that is gone
        // when this runs. The jiggle is started from a callback since an endless action would
        // never let a sequence finish. Its steps of +2 and -2 cancel out, so the piece does not
        // drift.
        s->runAction(eng::Sequence::create(eng::Spawn::create(go), eng::CallFunc::create([s, j] {
            s->runAction(eng::RepeatForever::create(
                eng::Sequence::create(eng::MoveBy::create(j, Vec2(2, 0)), eng::MoveBy::create(j, Vec2(-2, 0)))));
        })));
    }
    // Just after the 1 s flight, so the frying effects begin when the pieces have landed.
    after(this, 1.1f, [this, tool] {
        switch (tool) {
            case 3:
                fryBurst_->resetSystem();
                cornerBubbles_->resetSystem();
                break;
            case 4:
                cornerBubbles_->resetSystem();
                // The bubbles' order rises with each later ingredient, 10 for onion, 20 for green
                // chilli and 30 for coriander.
                cornerBubbles_->setLocalZOrder(10);
                break;
            case 5:
                cornerBubbles_->setLocalZOrder(20);
                fryBurst_->resetSystem();
                cornerBubbles_->resetSystem();
                break;
            default:
                cornerBubbles_->resetSystem();
                cornerBubbles_->setLocalZOrder(30);
                break;
        }
        bowlBack_->setVisible(false);
        bowlFront_->setVisible(false);
        kitchen::KitchenFrame::Done d;
        d.tool = tool;
        d.meter = true;
        d.advance = [this, tool] { advanceFrom(tool); };
        f_.stepDone(d);
    });
}

void SamosaView::takeSpoon(int tool) {
    bool red = tool == 7;
    eng::Sprite* spoon = red ? redSpoon_ : sugarSpoon_;
    f_.carrier->setPosition(above(213, 378, 500));
    f_.hideHint();
    f_.toolInUse = true;
    f_.carrier->runAction(kitchen::enterBy(Vec2(0, -500)));
    // The spoon starts 0.2 s after its bowl and drops 500, which takes the red one from 932 to
    // 432. The arrow waits until it has arrived.
    spoon->runAction(eng::Sequence::create(eng::DelayTime::create(0.2),
                                           eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(0, -500))),
                                           eng::CallFunc::create([this] { ShowHint(12); })));
    f_.stepState = red ? 6 : 8;
}

void SamosaView::dragSpoon(int tool, Vec2 p) {
    eng::Sprite* spoon = tool == 7 ? redSpoon_ : sugarSpoon_;
    spoon->setPosition(p);
    hideSettingOnShare();
    if (!kitchen::dropHit(spoon, Vec2(619, 573))) return;
    // Cleared as soon as the target is hit, so lifting the finger is not taken for a missed drop.
    f_.objectDrag = false;
    showSettingOnShare();
    ComeProgessBar(0);
    f_.meter.stopBy(spoon);
    PlayParticleToolComplete(this, S(619, 573));
    f_.caption(kTapRightTime, true, false);
    f_.hideHint();
    spoon->setOpacity(kSetDown);
    spoon->setPosition(S(619, 573));
    f_.toolInUse = true;
    // Leaving the carried state makes carriedItem null, so the spoon stays over the pan however
    // the finger moves on. The next tap on it goes to spoonAtPan.
    f_.stepState = tool == 7 ? 7 : 9;
}

void SamosaView::spoonAtPan(int tool) {
    bool red = tool == 7;
    eng::Sprite* spoon = red ? redSpoon_ : sugarSpoon_;
    TapButtonSound();
    f_.toolInUse = false;
    rate();
    f_.hideHint();
    // The spoon is levelled from 35 degrees to 0 before its powder slides off.
    spoon->setRotation(0);
    eng::Audio::getInstance()->playEffect("chilli and white item add.mp3");
    (red ? redPowder_ : sugarPowder_)
        ->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, Vec2(-6, 10)), eng::Hide::create()));
    // The powder in the pan is a new sprite on the screen, not a child of the pan. It is kept in
    // panPowders_ so that mix can hide it when the mash appears.
    eng::Sprite* inPan = red ? prop(this, "samosa_redchilli_pan_powder.png", Vec2(508, 479))
                             : prop(this, "samosa_sugar_spoon_powder.png", Vec2(522, 479));
    if (!red) inPan->setRotation(-90);
    inPan->setOpacity(0);
    inPan->runAction(eng::FadeTo::create(0.5, 255));
    panPowders_.push_back(inPan);
    // The 0.55 s wait lets the 0.5 s slide of the powder end before the spoon lifts away. The
    // powder's bowl is hidden only once the spoon has gone.
    spoon->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.55), eng::MoveBy::create(0.5, Vec2(0, 1000)), eng::CallFunc::create([this, tool] {
            f_.carrier->setVisible(false);
            kitchen::KitchenFrame::Done d;
            d.tool = tool;
            d.meter = true;
            d.advance = [this, tool] { advanceFrom(tool); };
            f_.stepDone(d);
        })));
}

void SamosaView::pressShaker() {
    TapButtonSound();
    // The oil sprite's delay keeps the shaking sound at most every 0.7 s.
    f_.pressShaker(sprinkle_, panOil_, S(663, 643), S(687, 648), salt_, kShakerHeld);
}

void SamosaView::releaseShaker() {
    // The meter is read at the moment the finger lifts. This is reached from onTouchesEnded
    // through missedDrop, which has already hidden the arrow and locked the gate for a second.
    rate();
    kitchen::KitchenFrame::Done d;
    d.tool = 9;
    d.burst = false;
    d.starDelay = kStarDelay;
    d.starZ = 250;
    d.advanceAfter = kStepHold;
    d.advance = [this] { advanceFrom(9); };
    f_.releaseShaker(sprinkle_, d);
}

void SamosaView::mix() {
    TapButtonSound();
    rate();
    f_.toolInUse = false;
    f_.hideHint();
    eng::Sprite* mixer = f_.carrier;
    // Three swings of 1 s each, out by 100 and back, bring the mixer to its starting point just as
    // the 3 s wait below runs out.
    mixer->runAction(eng::Repeat::create(
        eng::Sequence::create(eng::MoveBy::create(0.5, Vec2(-100, 0)), eng::MoveBy::create(0.5, Vec2(100, 0))), 3));
    mixer->runAction(eng::RepeatForever::create(eng::Animate::create(
        eng::Animation::create({"SamosaView_Move_mixer.png", "SamosaView_Move_mixer.png"}, 0.3f))));
    mixerSound_ = eng::Audio::getInstance()->playEffect("blender mix.mp3", true);
    // The mash is a child of the pan and so travels with it later. The pieces, powders and salt
    // are children of the screen and would stay behind when the pan is carried, which is why they
    // are hidden here.
    mash_ = prop(pan_, "messpotato_ani1.png", S(128, 77));
    mash_->runAction(eng::Animate::create(frameRange("messpotato_ani%d.png", 1, 6, 0.6f)));
    for (auto* group : {&potato_, &onion_, &greenChilli_, &coriander_})
        for (eng::Sprite* s : *group) s->setVisible(false);
    for (eng::Sprite* s : panPowders_) s->setVisible(false);
    salt_->setVisible(false);
    after(this, 3.0f, [this] {
        f_.carrier->runAction(eng::MoveBy::create(0.5, Vec2(0, 500)));
        kitchen::KitchenFrame::Done d;
        d.tool = 10;
        d.meter = true;
        eng::Audio::getInstance()->stopEffect(mixerSound_);
        d.advance = [this] {
            // There is no further tool, so the next index is -1; what remains is done on the
            // scene, starting with the knob.
            f_.advance(10, dimOf(10), -1);
            // Ends the mixer's endless picture animation, which would otherwise keep running after
            // it has left.
            f_.carrier->stopAllActions();
            ShowHint(1);
            f_.stepState = kKnobOffWaits;
            f_.toolInUse = true;
        };
        f_.stepDone(d);
    });
}

void SamosaView::knobOff() {
    // Whatever has been running since the frying began must be stopped one by one here: burst,
    // looped oil sound, pan bubbles and corner bubbles.
    fryBurst_->stopSystem();
    stove_.turnOff();
    eng::Audio::getInstance()->stopEffect(oilSound_);
    for (eng::ParticleSystem* b : oilBubbles_) b->stopSystem();
    cornerBubbles_->stopSystem();
    PlayParticleToolComplete(this, S(502, 549));
    f_.hideHint();
    f_.gate.lock(2.0f);
    stove_.knob()->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::CallFunc::create([this] {
                                                       CommonPanelExit(stove_.stove(), 1);
                                                       CommonPanelExit(stove_.knob(), 1);
                                                   })));
    // Five parts of 0.5 s each, so the pan can be taken about 2.5 s after the knob is turned off.
    // It ends at (193, 355), the same rest point missedDrop sends it back to.
    pan_->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.5), eng::MoveBy::create(0.5, Vec2(0, -150)), eng::DelayTime::create(0.5),
        eng::MoveTo::create(0.5, S(193, 355)), eng::DelayTime::create(0.5), eng::CallFunc::create([this] {
            eng::Sprite* bowl = prop(this, "Samosa_gray_bowl.png", Vec2(508, 371));
            CommonPanelExit(bowl, 1);
            CommonPanelEntry(bowl, 1);
            f_.stepState = kPanWaits;
            ShowHint(13);
        })));
}

void SamosaView::dragPan(Vec2 p) {
    pan_->setPosition(p);
    hideSettingOnShare();
    // Lifts the pan, with the mash inside it, above the other props while it is carried.
    pan_->setLocalZOrder(100);
    if (!kitchen::dropHit(pan_, Vec2(624, 495))) return;
    // The state stays kPanCarried until the screen changes, so this flag is what stops later moves
    // and the release from acting on the pan.
    f_.objectDrag = false;
    showSettingOnShare();
    eng::Audio::getInstance()->playEffect("samosa put in plate.mp3");
    eng::Sprite* stuffing = prop(this, "samosa_stuffing.png", S(512, 400));
    stuffing->setScale(1.4f, 1.3f);
    stuffing->setOpacity(0);
    stuffing->runAction(eng::FadeTo::create(0.8, 255));
    PlayParticleToolComplete(this, S(755, 519));
    f_.hideHint();
    pan_->setOpacity(kSetDown);
    pan_->setPosition(S(755, 519));
    pan_->setRotation(-35);
    pan_->setLocalZOrder(50);
    // Null until mix has run. The mash slides to the pan's edge in 0.5 s, the same time after
    // which the pan itself is hidden.
    if (mash_) {
        mash_->setPosition(S(126, 80));
        mash_->setLocalZOrder(stuffing->localZ() + 1);
        mash_->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, S(38, 80)), eng::Hide::create()));
    }
    pan_->runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::Hide::create()));
    // The 1.5 s wait leaves room for the 0.8 s fade-in of the stuffing before the dough screen
    // replaces this one.
    after(f_.background, 1.5f, [this] { f_.replaceWith(makeSamosaView1Scene()); });
}
