// The glass: it slides in once the lid is off again, the jar is lifted, held over it and poured on
// the meter; the blender leaves, the glass moves to the centre and tools 12 and 13 top it; then
// the panel leaves, the glass is shown large and the score board opens.
#include <vector>

#include "dishes/milkshake/milkshake_steps.h"
#include "dishes/milkshake/milkshake_view.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using namespace milkshake;

namespace {

// Takes the drink from the blender jar to the finished glass. The carrier first plays the arriving
// glass and then the lifted jar, whose drag ends either over the glass, where the meter starts, or
// in a glide back to the stand. pourJar() fills the glass, clears the blender away and hands over
// to the toppings, and the second topping leads to the closing scene. The glass is made of
// separate back, juice and front nodes, so each move or change of size has to be given to all of
// them with matching times.
eng::Action* moveScale(float t, Vec2 to, float sx, float sy) {
    return eng::Spawn::create(eng::MoveTo::create(t, to), eng::ScaleTo::create(t, sx, sy));
}
eng::Action* moveScale(float t, Vec2 to, float s) { return moveScale(t, to, s, s); }

}  // namespace

void milkshakeview::glassArrives() {
    // One picture of the whole glass slides in from the right at x 1352, overshooting a little
    // before it settles. The separate back and front then replace it, which frees the carrier for
    // the jar.
    f_.carrier->setTexture("MSV_glass_full.png");
    f_.carrier->setPosition(1352, 380);
    f_.carrier->runAction(eng::Sequence::create(eng::EaseBackOut(eng::MoveTo::create(1, kGlassAt)), eng::CallFunc::create([this] {
                                                    glassBack_->setVisible(true);
                                                    glassFront_->setVisible(true);
                                                    park(f_.carrier);
                                                })));
}

// ---- the jar ----------------------------------------------------------------------------------

void milkshakeview::liftJar(Vec2 p) {
    TapSound();
    f_.hint->HideHint();  // the hand and the ring; the arrow stays until the next hint
    // Jar, handle and blend are three nodes; while carried, they are replaced by a single picture
    // on the carrier. releaseJar() has to show all three again.
    jar_->setVisible(false);
    handle_->setVisible(false);
    blend_->setVisible(false);
    f_.carrier->setTexture("MSV_juice_jug_1.png");
    f_.carrier->setPosition(p);
    jar_->setTag(kJarCarried);
    hideSettingOnShare();
    ShowHint(14);
}

void milkshakeview::dragJar(Vec2 p) {
    f_.carrier->setPosition(p);
    if (!f_.carrier->boundingBox().containsPoint(kJarOverGlass)) return;
    showSettingOnShare();
    f_.hideHint();
    // Ends the carrying before the half second move to the pouring place, so the finger no longer
    // leads the jar while it settles.
    jar_->setTag(kAtRest);
    f_.carrier->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, Vec2(510, 516)),
                                                eng::CallFunc::create([this] { meterStart(kPourJar); })));
}

void milkshakeview::releaseJar() {
    showSettingOnShare();
    f_.hideHint();
    jar_->setTag(kAtRest);
    // The blender's own parts return only when the carrier has landed and is parked, so two jars
    // are never seen at once.
    f_.items.goBack(f_.carrier, kJarAt, kitchen::WayBack::glide(1), [this] {
        park(f_.carrier);
        jar_->setVisible(true);
        handle_->setVisible(true);
        blend_->setVisible(true);
        ShowHint(13);
    });
}

// The scene state stays 24: the jug is parked after the pour, so a second tap finds nothing.
void milkshakeview::pourJar() {
    eng::Audio::getInstance()->playEffect("water pour.mp3");
    rate();
    f_.carrier->runAction(eng::Animate::create(kitchen::frameRange("MSV_juice_jug_%d.png", 2, 4, 1.0f)));
    eng::Sprite* stream = kitchen::prop(this, "MSV_juice_anim_1.png", Vec2(637, 444));
    stream->runAction(
        eng::RepeatForever::create(eng::Animate::create(kitchen::frameRange("MSV_juice_anim_%d.png", 1, 2, 0.2f))));
    glassFront_->setLocalZOrder(111);
    // Fills in three seconds, which matches the 0.4 and 2.6 second waits below: the stream is
    // taken away just as the glass is full. Change these times together.
    glassJuice_->runAction(eng::ProgressTo::create(3, 100));
    // Runs on the view and not on the carrier, because the carrier's actions are all stopped
    // halfway through and would take this sequence with them. Counted from the start, the pour is
    // cleared at 3 seconds, the blender leaves at 4 and the glass moves at 4.5.
    runAction(eng::Sequence::create(
        eng::DelayTime::create(0.4), eng::CallFunc::create([this] { Go_Progressbar(); }), eng::DelayTime::create(2.6),
        eng::CallFunc::create([this, stream] {
            f_.carrier->stopAllActions();
            park(f_.carrier);
            stream->stopAllActions();
            park(stream);
            glassFront_->setLocalZOrder(1);
            AddParticle(this, glassFront_->position());
        }),
        eng::DelayTime::create(1), eng::CallFunc::create([this] {
            // The blender leaves to the left.
            for (eng::Node* n : std::vector<eng::Node*>{lid_, stand_, onLabel_, offLabel_, switch_})
                n->runAction(eng::MoveBy::create(0.5, Vec2(-1000, 0)));
        }),
        eng::DelayTime::create(0.5), eng::CallFunc::create([this] {
            glassFront_->runAction(moveScale(1, Vec2(512, 384), 1.3f));
            glassBack_->runAction(moveScale(1, Vec2(512, 384), 1.3f));
            // The juice is kept at three quarters of the glass's scale: 0.975 to 1.3 here, and
            // 1.35 to 1.8 in endOfDish().
            glassJuice_->runAction(moveScale(1, Vec2(512, 396), 0.975f));
            // Taps again, with the pulse for page 3 but no arrow until it is turned to.
            handOver(11, 12, false);
        })));
}

// ---- tools 12 and 13: the toppings --------------------------------------------------------------

void milkshakeview::glassTool(int k) {
    eng::Sprite* topping = k == 12 ? creamTopping_ : strawTopping_;
    topping->setPosition(k == 12 ? Vec2(511, 1463) : Vec2(510, 1503));
    eng::Audio::getInstance()->playEffect("object entry.mp3");
    twoCalls(
        topping, eng::MoveTo::create(0.5, k == 12 ? Vec2(511, 476) : Vec2(510, 513)),
        [this, k, topping] {
            AddParticle(this, topping->position());
            star(k, true);
        },
        [this, k] {
            if (k == 12)
                handOver(12, 13);
            else
                endOfDish();
        });
}

void milkshakeview::endOfDish() {
    f_.panel.restorePlate(13);
    CommonPanelExit(f_.panel.panel(), 1);
    // The exit calls take a bare pointer and a count, so the 14 passed to them must agree with the
    // loop that fills these lists.
    std::vector<eng::Sprite*> tools, marks, plates;
    for (int k = 0; k < 14; ++k) {
        tools.push_back(f_.panel.tool(k));
        marks.push_back(f_.panel.mark(k));
        plates.push_back(f_.panel.plate(k));
    }
    CommonPanelToolExit(14, tools.data(), 1);
    CommonPanelToolExit(14, marks.data(), 1);
    CommonPanelToolExit(14, plates.data(), 1);
    strawTopping_->runAction(moveScale(1, Vec2(508, 578), 1.5f));
    creamTopping_->runAction(moveScale(1, Vec2(515, 516), 1.44f, 1.5f));
    // Only the scale changes, because pourJar() has already moved the glass to the centre.
    glassFront_->runAction(eng::ScaleTo::create(1, 1.8f));
    glassBack_->runAction(eng::ScaleTo::create(1, 1.8f));
    // The juice carries the callback for the whole group. All five nodes move for one second, so
    // the score board opens when everything is in place.
    glassJuice_->runAction(eng::Sequence::create(moveScale(1, Vec2(515, 404), 1.35f), eng::CallFunc::create([this] {
        AddParticle(this, "ViewCmplt_StarParticle.plist", Vec2(512, 0), false, false, 10000);
        AddScoreBord(this);
        // The glass moves aside under the board.
        glassJuice_->runAction(moveScale(1, Vec2(855, 472), 0.7f));
        strawTopping_->runAction(moveScale(1, Vec2(855, 553), 1));
        creamTopping_->runAction(moveScale(1, Vec2(856, 525), 0.7f));
        glassFront_->runAction(moveScale(1, Vec2(855, 456), 1));
        glassBack_->runAction(moveScale(1, Vec2(855, 456), 1));
    })));
}
