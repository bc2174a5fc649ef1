// The rainbow salad's last tools: the serving bowl back with the fruit, each syrup spooned over it
// from its pan, the fruit mixed on the meter, the pineapple shell, the bowl carried to the shell
// and poured on the meter, and the end of the dish at the score board.
#include <string>
#include <vector>

#include "dishes/salad/rainbow_salad_steps.h"
#include "dishes/salad/rainbow_salad_view.h"
#include "engine/action.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/setting_panel.h"

using namespace kitchen::names;

using eng::Vec2;
using namespace salad;

namespace {

// A syrup spoon comes down into its pan with the pan; let go away from the fruit, it goes back there.
const Vec2 kSyrupSpoonAbove(647, 1454);
const Vec2 kSyrupSpoonInPan(647, 454);
// Over the fruit: a syrup spoon is dropped when its box holds this point.
const Vec2 kOverFruit(238, 549);
// Over the shell: the serving bowl is dropped when its box holds this point.
const Vec2 kOverShell(451, 481);
// The serving bowl, the fruit mix and the two syrup bowls come to the middle for the mixing.
const Vec2 kToMiddle(342, -2);

}  // namespace

void Rainbow_Salad_View::servingTool(int k) {
    switch (k) {
        case 25:
            placePansAbove();
            f_.carrier->setTexture("BurgerViewMainSpoonMix2.png");
            f_.carrier->setPosition(kSyrupSpoonAbove);
            f_.carrier->setLocalZOrder(0);
            fruitMix_->setPosition(fruitMix_->position() + Vec2(200, 0));
            play("object entry.mp3");
            kitchen::slideIn(
                {fruitMix_, servingBack_, servingFront_}, Vec2(800, 0), true,
                [this] {
                    servingShadow_->setVisible(true);
                    stepDone(25, servingFront_, true);
                },
                [this] { release(25, 26, true); });
            break;
        case 26:
        case 27: {
            f_.carrier->setRotation(0);
            if (k == 27) f_.carrier->setTexture("BurgerViewMainSpoonMix2.png");
            placePansAbove();
            f_.carrier->setPosition(kSyrupSpoonAbove);
            f_.carrier->setLocalZOrder(0);
            eng::Sprite* syrup = k == 26 ? panWater_ : panRed_;
            if (k == 26) syrup->setTexture("rainbow_onion_anim_6.png");
            syrup->setVisible(true);
            syrup->setOpacity(255);
            const int armed = k == 26 ? kOrangeSpoon : kRedSpoon;
            kitchen::slideIn({panBack_, syrup, f_.carrier, panFront_}, kDown, true,
                             [this, armed] {
                                 AddParticle(this, panFront_->position());
                                 kitchen::after(this, 1.0f, [this, armed] {
                                     ShowHint(9);
                                     armed_ = armed;
                                 });
                             },
                             {});
            break;
        }
        case 28:
            play("object entry.mp3");
            f_.carrier->setTexture("rainbow_pinaple_back.png");
            f_.carrier->setPosition(611, 1336);
            f_.carrier->runAction(eng::Sequence::create(eng::MoveBy::create(0.5, kDown), eng::CallFunc::create([this] {
                                                            AddParticle(this, shellBack_->position());
                                                            park(f_.carrier);
                                                            shellBack_->setVisible(true);
                                                            shellFront_->setVisible(true);
                                                            kitchen::after(this, 1.0f, [this] {
                                                                armed_ = kServingBowl;
                                                                ShowHint(11);
                                                            });
                                                        })));
            break;
        default: break;
    }
}

// The pan parts for the syrup pans, above the screen; they come down with tools 26 and 27.
void Rainbow_Salad_View::placePansAbove() {
    panFront_->setPosition(672, 1348);
    panBack_->setPosition(546, 1399);
    panRed_->setPosition(548, 1386);
    panWater_->setPosition(548, 1352);
}

// ---- the syrup spoons -------------------------------------------------------------------------

void Rainbow_Salad_View::pickSyrupSpoon(Vec2 p) {
    // Taken again on its way back into the pan, it stops there.
    f_.items.stop(f_.carrier);
    TapSound();
    f_.hideHint();
    ShowHint(10);
    f_.carrier->setLocalZOrder(100);
    f_.objectDrag = true;
    hideSettingOnShare();
    f_.carrier->setTexture(armed_ == kOrangeSpoon ? "rainbow_orange_spoon.png" : "rainbow_red_spoon.png");
    f_.carrier->setPosition(p);
}

void Rainbow_Salad_View::dragSyrupSpoon(Vec2 p) {
    f_.carrier->setPosition(p);
    if (!f_.carrier->boundingBox().containsPoint(kOverFruit)) return;
    f_.hideHint();
    f_.objectDrag = false;
    showSettingOnShare();
    syrupOverFruit();
}

// The syrup poured over the fruit from the spoon; after the red one the bowl comes to the middle
// and the stirring spoon comes down for the mix on the meter.
void Rainbow_Salad_View::syrupOverFruit() {
    const bool orange = armed_ == kOrangeSpoon;
    armed_ = kNone;
    eng::Sprite* bowl = orange ? orangeSyrupBowl_ : redSyrupBowl_;
    eng::Sprite* syrup = orange ? panWater_ : panRed_;
    const int tool = orange ? 26 : 27;
    std::vector<eng::Action*> steps{
        eng::MoveTo::create(0.3, kOverFruit), eng::CallFunc::create([this, bowl, orange] {
            f_.carrier->setLocalZOrder(0);
            f_.carrier->setTexture("BurgerViewMainSpoonMix.png");
            bowl->setVisible(true);
            bowl->runAction(eng::MoveBy::create(0.5, orange ? Vec2(10, -80) : Vec2(-10, -60)));
        }),
        eng::DelayTime::create(0.5), eng::CallFunc::create([this, bowl, syrup, tool] {
            AddParticle(this, bowl->position());
            park({f_.carrier, panFront_, panBack_, syrup});
            stepDone(tool, nullptr, true);
        }),
        eng::DelayTime::create(kHandOverAfter)};
    if (orange) {
        steps.push_back(eng::CallFunc::create([this] { release(26, 27, true); }));
    } else {
        steps.push_back(eng::CallFunc::create([this] {
            f_.panel.restorePlate(27);
            slide({servingBack_, servingFront_, fruitMix_, redSyrupBowl_, orangeSyrupBowl_, servingShadow_}, kToMiddle);
        }));
        steps.push_back(eng::DelayTime::create(0.5));
        steps.push_back(eng::CallFunc::create([this] {
            f_.carrier->setTexture("BurgerViewMainSpoonMix2.png");
            f_.carrier->setPosition(614, 1477);
            play("object entry.mp3");
            f_.carrier->runAction(eng::Sequence::create(
                eng::MoveBy::create(0.5, kDown), eng::CallFunc::create([this] { AddParticle(this, f_.carrier->position()); }),
                eng::DelayTime::create(1.0), eng::CallFunc::create([this] { meterStart(kMix, false); })));
        }));
    }
    f_.carrier->runAction(eng::Sequence::create(steps));
}

// Let go away from the fruit: the spoon goes back into its pan.
void Rainbow_Salad_View::releaseSyrupSpoon() {
    f_.hideHint();
    f_.items.goBack(f_.carrier, kSyrupSpoonInPan, kitchen::WayBack::glide(), [this] {
        f_.carrier->setLocalZOrder(0);
        f_.carrier->setTexture("BurgerViewMainSpoonMix2.png");
        ShowHint(9);
    });
}

// ---- mixing -----------------------------------------------------------------------------------

void Rainbow_Salad_View::mixFruit() {
    armed_ = kNone;
    TapSound();
    rate();
    kitchen::after(this, 1.0f, [this] { Go_Progressbar(); });
    play("whisk stir.mp3");
    f_.carrier->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(1.0, Vec2(-120, 0)), eng::MoveBy::create(1.0, Vec2(120, 0)))));
    redSyrupBowl_->runAction(eng::FadeOut::create(1.0));
    orangeSyrupBowl_->runAction(eng::FadeOut::create(1.0));
    fruitMix_->runAction(eng::Sequence::create(
        eng::Animate::create(kitchen::frameList("rainbow_mix_fruit_anim_%d.png", {1, 2, 3, 2, 1, 2, 3, 2, 1, 2, 3, 4}, 0.3f)),
        eng::CallFunc::create([this] {
            f_.carrier->stopAllActions();
            park(f_.carrier);
            AddParticle(this, fruitMix_->position());
        }),
        eng::DelayTime::create(1.0), eng::CallFunc::create([this] {
            slide({servingBack_, servingFront_, fruitMix_, servingShadow_}, kToMiddle * -1.0f);
        }),
        eng::DelayTime::create(0.5), eng::CallFunc::create([this] { release(27, 28, true); })));
}

// ---- the serving bowl to the shell ------------------------------------------------------------

// The bowl at its place, or the carried bowl on its way back there.
void Rainbow_Salad_View::pickServingBowl(Vec2 p) {
    if (!f_.items.answers(servingFront_, p) && !f_.items.retake(f_.carrier, p)) return;
    TapSound();
    f_.hideHint();
    ShowHint(12);
    for (eng::Sprite* s : {servingFront_, servingBack_, fruitMix_, servingShadow_}) s->setVisible(false);
    f_.objectDrag = true;
    hideSettingOnShare();
    f_.carrier->setTexture("rainbow_move_fruit_bowl.png");
    f_.carrier->setPosition(p);
}

void Rainbow_Salad_View::dragServingBowl(Vec2 p) {
    f_.carrier->setPosition(p);
    if (!f_.carrier->boundingBox().containsPoint(kOverShell)) return;
    f_.hideHint();
    f_.objectDrag = false;
    showSettingOnShare();
    f_.carrier->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, Vec2(307, 396)), eng::CallFunc::create([this] {
                                                    AddParticle(this, f_.carrier->position());
                                                    meterStart(kPour, false);
                                                })));
}

// Let go away from the shell: the bowl goes back to its place, to be taken again (on its way too).
void Rainbow_Salad_View::releaseServingBowl() {
    f_.hideHint();
    f_.items.goBack(f_.carrier, servingFront_->position(), kitchen::WayBack::glide(), [this] {
        park(f_.carrier);
        for (eng::Sprite* s : {servingBack_, servingFront_, servingShadow_, fruitMix_}) s->setVisible(true);
        ShowHint(11);
    });
}

// The bowl tipped into the shell on the meter; the panel leaves and the board opens 4.5 s after the
// pour, while shell and fruit move to their corner.
void Rainbow_Salad_View::pourIntoShell() {
    TapSound();
    play("mixture put in pineapple.mp3");
    armed_ = kNone;
    rate();
    park(f_.carrier);
    servingFront_->setPosition(333, 478);
    servingBack_->setPosition(333, 478);
    fruitMix_->setPosition(430, 510);
    for (eng::Sprite* s : {fruitMix_, servingFront_, servingBack_}) s->setRotation(72);
    for (eng::Sprite* s : {servingBack_, servingFront_, fruitMix_}) s->setVisible(true);
    fruitMix_->setLocalZOrder(1);
    shellFront_->setLocalZOrder(11);
    fruitMix_->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(0.8, Vec2(526, 402)), eng::RotateTo::create(0.8, 0),
                           eng::ScaleTo::create(0.8, 0.8f)),
        eng::MoveTo::create(0.2, Vec2(526, 381)), eng::CallFunc::create([this] {
            Go_Progressbar();
            servingFront_->setVisible(false);
            servingBack_->setVisible(false);
            stepDone(28, fruitMix_, false);
        }),
        eng::DelayTime::create(kHandOverAfter), eng::CallFunc::create([this] {
            f_.panel.restorePlate(28);
            CommonPanelExit(f_.panel.layer(), 1);
        }),
        eng::DelayTime::create(1.0), eng::CallFunc::create([this] { endOfDish(); })));
}

void Rainbow_Salad_View::endOfDish() {
    AddParticle(this, "ViewCmplt_StarParticle.plist", Vec2(512, 0), false, false, 10000);
    struct Corner {
        eng::Node* node;
        Vec2 to;
        float scale;
    };
    for (const Corner& c : {Corner{shellBack_, {882, 397}, 0.7f}, Corner{shellFront_, {829, 381}, 0.7f},
                            Corner{fruitMix_, {824, 434}, 0.6f}})
        c.node->runAction(eng::Spawn::create(eng::MoveTo::create(0.5, c.to), eng::ScaleTo::create(0.5, c.scale)));
    AddScoreBord(this);
}
