// The strawberries: a plate of four, two of them taken to the board in turn, each cut by three
// knife strokes (right, down, right) and carried into the strawberry bowl.
#include "dishes/milkshake/milkshake_steps.h"
#include "dishes/milkshake/milkshake_view.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/setting_panel.h"

using namespace kitchen::names;

using eng::Vec2;
using namespace milkshake;

namespace {

// Leads each strawberry from the plate to the board, through the cuts and into the bowl. Three
// kinds of state work together: the scene state says which step is awaited, a tag on the plate
// strawberry marks it as carried, and strawberries_ counts those already in the bowl. The carrier
// shows whatever is being dragged, while the sprites lying on the table are hidden and shown
// around it. Each cut makes the scene busy and sets the next state only when its animation ends,
// so the cuts can only follow one another in order.
void knifeCut() { eng::Audio::getInstance()->playEffect("knife cut.mp3"); }

eng::Action* moveBy(float t, float x, float y) { return eng::MoveBy::create(t, Vec2(x, y)); }

}  // namespace

void milkshakeview::bringPlate() {
    bringIn("MSV_strawbarry_plate_move.png", Vec2(-700, 305), Vec2(213, 305), [this] {
        // The carrier showed the full plate as one picture; from here the plate and its
        // strawberries are separate sprites. It is only hidden, so pickStrawberry() has to make it
        // visible again.
        f_.carrier->setVisible(false);
        for (eng::Sprite* s : plateStraws_) s->setVisible(true);
        plateShadow_->setVisible(true);
        plate_->setVisible(true);
        AddParticle(this, plate_->position());
        ShowHint(5);
        setState(kPlate);
    });
}

// The first strawberry is always plate strawberry 4, the second plate strawberry 3.
void milkshakeview::pickStrawberry(Vec2 p) {
    f_.hideHint();
    ShowHint(15);
    f_.carrier->setPosition(p);
    TapSound();
    f_.carrier->setVisible(true);
    eng::Sprite* taken = strawberries_ == 0 ? plateStraws_[3] : plateStraws_[2];
    taken->setVisible(false);
    f_.carrier->setTexture("MSV_strawbarry_1.png");
    // The scene state stays kPlate during the drag; this tag is what tells a carried strawberry
    // from one still lying there.
    taken->setTag(kStrawberryCarried);
    hideSettingOnShare();
}

void milkshakeview::dragStrawberry(eng::Sprite* taken, Vec2 p) {
    f_.carrier->setPosition(p);
    // Touching is enough: any overlap of the carried picture with the board's area, x 530 to 630
    // and y 280 to 380, counts as a drop.
    if (!f_.carrier->boundingBox().intersectsRect(kBoard)) return;
    showSettingOnShare();
    f_.hideHint();
    taken->setTag(kAtRest);
    f_.carrier->runAction(eng::Sequence::create(eng::MoveTo::create(0.2, Vec2(584, 334)), eng::CallFunc::create([this] {
                                                    park(f_.carrier);
                                                    for (int i = 0; i < 5; ++i) {
                                                        // For the second strawberry the pieces are still
                                                        // where the first one's cuts left them, the top one
                                                        // 1000 units to the right, so they are put back
                                                        // before they are shown.
                                                        if (strawberries_ > 0) pieces_[i]->setPosition(kPieceAt[i]);
                                                        pieces_[i]->setVisible(true);
                                                    }
                                                    // This guide serves the first and the third cut, so
                                                    // its place and scale are set again each time it is
                                                    // shown.
                                                    guide2_->setPosition(581, 375);
                                                    guide2_->setScale(0.5f);
                                                    guide2_->setVisible(true);
                                                    f_.caption("Swipe and cut", true, false);
                                                    setState(kCut1);
                                                })));
}

void milkshakeview::releaseStrawberry(eng::Sprite* taken) {
    showSettingOnShare();
    taken->setTag(kAtRest);
    // The plate strawberry was hidden but not moved, so its own position is the place to return
    // to. It reappears when the carrier is parked.
    f_.items.goBack(f_.carrier, taken->position(), kitchen::WayBack::jump(), [this, taken] {
        park(f_.carrier);
        taken->setVisible(true);
        setState(kPlate);
        ShowHint(5);
    });
}

// ---- the knife strokes ------------------------------------------------------------------------

// A stroke is measured from where the last touch that began inside the state's rectangle began.
void milkshakeview::strokeBegins(Vec2 p) {
    const int s = sceneState();
    // The range test has to come first, since it keeps the index within the three rectangles:
    // state 8 gives 0 and state 10 gives 2.
    if (s >= kCut1 && s <= kCut3 && kStroke[s - kCut1].containsPoint(p)) strokeStart_ = p;
}

void milkshakeview::strokeEnds(Vec2 end) {
    // A stroke needs more than 30 units in its direction and less than 40 of drift to either side.
    // From (540, 360) to (600, 350) the difference is (60, -10), which makes the first cut. The
    // second needs a downward stroke, so y must fall: (5, -80) passes. A stroke that fails changes
    // nothing and can be tried again.
    const Vec2 d = end - strokeStart_;
    switch (sceneState()) {
        case kCut1:
            if (d.x > 30 && d.y > -40 && d.y < 40) firstCut();
            break;
        case kCut2:
            if (-d.y > 30 && d.x > -40 && d.x < 40) secondCut();
            break;
        case kCut3:
            if (d.x > 30 && d.y > -40 && d.y < 40) thirdCut();
            break;
        default: break;
    }
}

void milkshakeview::firstCut() {
    showSettingOnShare();
    setState(kBusy);
    knifeCut();
    AddParticle(this, kSlicedAt);
    // The top piece lifts by 20 and flies off to the right. The second cut is open only after
    // these 0.7 seconds, when its guide appears.
    pieces_[0]->runAction(eng::Sequence::create(moveBy(0.2f, 0, 20), moveBy(0.5f, 1000, 0), eng::CallFunc::create([this] {
                                                    guide1_->setPosition(585, 320);
                                                    guide1_->setVisible(true);
                                                    setState(kCut2);
                                                })));
    guide2_->setVisible(false);
}

void milkshakeview::secondCut() {
    showSettingOnShare();
    setState(kBusy);
    knifeCut();
    AddParticle(this, kSlicedAt);
    // Pieces 1 and 3 move 10 to the left, 2 and 4 move 10 to the right, which opens the vertical
    // gap. They all take 0.2 seconds, so the callback on piece 1 speaks for the four.
    pieces_[1]->runAction(eng::Sequence::create(moveBy(0.2f, -10, 0), eng::CallFunc::create([this] {
                                                    guide2_->setPosition(585, 335);
                                                    guide2_->setScale(0.6f);
                                                    guide2_->setVisible(true);
                                                    setState(kCut3);
                                                })));
    pieces_[2]->runAction(moveBy(0.2f, 10, 0));
    pieces_[3]->runAction(moveBy(0.2f, -10, 0));
    pieces_[4]->runAction(moveBy(0.2f, 10, 0));
    guide1_->setVisible(false);
}

void milkshakeview::thirdCut() {
    showSettingOnShare();
    setState(kBusy);
    knifeCut();
    // The upper pair goes up by 20 and the lower pair down. Piece 1 has by now gone from (559,
    // 354) to (549, 354) and ends at (549, 374).
    pieces_[1]->runAction(eng::Sequence::create(moveBy(0.2f, 0, 20), eng::CallFunc::create([this] {
                                                    sliced_->setVisible(true);
                                                    // A single sprite replaces all five pieces,
                                                    // including the one that flew off, so that the
                                                    // strawberry can be carried as one thing.
                                                    for (eng::Sprite* s : pieces_) s->setVisible(false);
                                                    AddParticle(this, sliced_->position());
                                                }),
                                                eng::DelayTime::create(1), eng::CallFunc::create([this] {
                                                    ShowHint(6);
                                                    // Set a second after the sliced strawberry appears,
                                                    // so it cannot be taken before its hint is up.
                                                    setState(kSliced);
                                                })));
    pieces_[2]->runAction(moveBy(0.2f, 0, 20));
    pieces_[3]->runAction(moveBy(0.2f, 0, -20));
    pieces_[4]->runAction(moveBy(0.2f, 0, -20));
    guide2_->setVisible(false);
}

// ---- into the strawberry bowl -----------------------------------------------------------------

void milkshakeview::pickSliced(Vec2 p) {
    f_.hideHint();
    ShowHint(7);
    TapSound();
    sliced_->setVisible(false);
    // Here the scene state itself marks the carrying, unlike the whole strawberry, which uses a
    // tag.
    setState(kSlicedCarried);
    hideSettingOnShare();
    f_.carrier->setVisible(true);
    f_.carrier->setTexture("MSV_strawbarry_3.png");
    f_.carrier->setPosition(p);
}

void milkshakeview::dragSliced(Vec2 p) {
    f_.carrier->setPosition(p);
    // Measured against the bowl sprite's present box, so the drop area follows the bowl if it is
    // moved.
    if (!f_.carrier->boundingBox().intersectsRect(strawBowlBack_->boundingBox())) return;
    showSettingOnShare();
    f_.hideHint();
    setState(kBusy);
    f_.carrier->runAction(eng::Sequence::create(eng::MoveTo::create(0.3, Vec2(325, 453)), eng::CallFunc::create([this] {
                                                    park(f_.carrier);
                                                    bowlStraws_->setVisible(true);
                                                    AddParticle(this, bowlStraws_->position());
                                                    kitchen::after(this, 1, [this] { strawberryInBowl(); });
                                                })));
}

void milkshakeview::releaseSliced() {
    showSettingOnShare();
    f_.hideHint();
    // Busy during the jump back; kSliced returns only when the sprite is on the board again and
    // can be picked up.
    setState(kBusy);
    f_.items.goBack(f_.carrier, kSlicedAt, kitchen::WayBack::jump(), [this] {
        park(f_.carrier);
        sliced_->setVisible(true);
        setState(kSliced);
        ShowHint(6);
    });
}

void milkshakeview::strawberryInBowl() {
    // The count goes up before the test: the first strawberry makes it 1 and play returns to the
    // plate, the second makes it 2 and earns the star. The new count also decides which plate
    // strawberry is taken next and whether the pieces are put back.
    if (++strawberries_ < 2) {
        setState(kPlate);
        ShowHint(5);
        return;
    }
    star(6, true);
    kitchen::after(onLabel_, kHandOverAfter, [this] { sweepToBlender(); });
}
