/*
 * Fills the taco from four panel items: a chosen item's food falls from above, and its landing
 * either ends the step or, for the gravy pan, starts a meter that waits for a tap. Control runs
 * from pick() to dropped(), for the pan on through pour() and poured(), and after the tomato to
 * closing(). The links between them are delays and action callbacks, so the durations in one
 * method have to fit those in the next. panWaits_ decides whether a touch on the pan counts, and
 * clearing armed lets the panel answer again.
 */
#include "dishes/taco/taco_view2.h"

#include "dishes/taco/taco_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/instructions.h"

using eng::Vec2;
using kitchen::after;
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

const char* const kFillSound = "ingredient add on pizza.mp3";

}  // namespace

eng::Scene* TacoView2::createScene() { return eng::Scene::with<TacoView2>(); }

TacoView2* TacoView2::create() { return eng::create<TacoView2>(); }

bool TacoView2::init() {
    if (!eng::Layer::init()) return false;
    taco::begin(f_, this, "TacoView2");
    // No lock as the meter comes in: the marker rises at once and the pan answers from its landing.
    kitchen::TimingMeter::Config meter = taco::meter();
    meter.bringIn = kitchen::TimingMeter::BringIn::NoLockTick;
    f_.meter.build(this, &f_.gate, meter);

    plate_ = prop(this, "tacoView2_final_plate.png", S(489, 314));
    shell_ = prop(this, "tacoview2_platetaco.png", S(475, 325));
    for (eng::Sprite* s : {plate_, shell_}) {
        CommonPanelExit(s, 1);
        CommonPanelEntry(s, 1);
    }
    // A food starts 1000 above its resting place, which is exactly the distance pick() brings it
    // down. Its slot in foods_ is the panel index, while the order of creation decides what is
    // drawn in front: the noodles (slot 1) are made after the cabbage (slot 2) and so lie over it.
    auto above = [this](const char* picture, float x, float y) { return prop(this, picture, S(x, y) + Vec2(0, 1000)); };
    foods_[2] = above("tacoview2_platetaco_cabbige.png", 521, 333);
    gravy_ = prop(this, "tacoview2_platetaco_gravy.png", S(532, 343));
    gravy_->setScale(0);
    foods_[1] = above("tacoview2_platetaco_noodles.png", 540, 347);
    foods_[3] = above("tacoview2_platetaco_tomato.png", 521, 347);
    shellFront_ = prop(this, "tacoview2_platetaco_front.png", S(472, 325));
    shellFront_->setVisible(false);
    gravyPan_ = above("tacoview2_stuffingpan.png", 687, 534);
    foods_[0] = gravyPan_;
    panBack_ = prop(this, "taco2_use_panback.png", S(749, 568));
    panGravy_ = prop(this, "taco2_use_pangravy.png", S(716, 522));
    panFront_ = prop(this, "taco2_use_panfront.png", S(718, 510));
    for (eng::Sprite* s : {panBack_, panGravy_, panFront_}) s->setVisible(false);

    f_.panel.build(this, taco::onePage("Tacoview3_PanelItem%d.png", 4));

    kitchen::KitchenFrame::Finish finish;
    finish.touchOffAtStart = 2.5f;
    f_.finish(finish, this);
    return true;
}

bool TacoView2::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    // panWaits_ is set when the meter starts and cleared by pour(), so a touch on the pan while it
    // is falling or already pouring starts nothing.
    if (panWaits_ && hits(this, gravyPan_, p)) pour();
    f_.tapTools(p, [this](int k) { pick(k); });
    return true;
}

void TacoView2::onTouchesMoved(eng::Touch* touch, eng::Event*) { f_.touchAt(touch); }

void TacoView2::onTouchesEnded(eng::Touch* touch, eng::Event*) { f_.touchAt(touch); }

// The item's food falls into place; its step goes on 0.5 s later (the tomato's closes the dish).
void TacoView2::pick(int k) {
    foods_[k]->runAction(kitchen::enterBy(Vec2(0, -1000), kitchen::Entry::withSound(k == 0 ? "panel entry.mp3" : kFillSound)));
    if (k == 0) shellFront_->setVisible(true);
    f_.hideHint();
    if (k < 3) {
        after(this, 0.5f, [this, k] { dropped(k); });
        return;
    }
    // The tomato has no following item, so landing and ending form one sequence: dropped(3) runs
    // at 0.5 s and closing() kAdvanceAfter seconds after that.
    runAction(eng::Sequence::create(eng::DelayTime::create(0.5), eng::CallFunc::create([this] { dropped(3); }),
                                    eng::DelayTime::create(kAdvanceAfter), eng::CallFunc::create([this] { closing(); })));
}

void TacoView2::dropped(int k) {
    if (k == 0) {
        f_.panel.tool(0)->setTag(kTagUsedTool);
        PlayParticleToolComplete(this, gravy_->position());
        // The pan accepts its tap 1.0 s after it was picked: 0.5 s for the fall in pick() and 0.5
        // s here.
        after(this, 0.5f, [this] {
            stepId = 1;
            f_.caption("Tap At The Right Time", true, false);
            ComeProgessBar(0);
            f_.meter.stopBy(gravyPan_);
            panWaits_ = true;
        });
        return;
    }
    // The first word is not read, because k == 0 has returned above.
    const char* const words[4] = {"", "Good", "Superb", "Good"};
    PlayParticleToolComplete(this, foods_[k]->position());
    f_.caption(words[k], false, false);
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::starOnly(k);
    d.holdOff = 0;
    d.starZ = 100;
    if (k < 3) {
        // For k = 1 this frees the panel, makes 2 the current step and marks item 1 done with item
        // 2 as the next one.
        d.advance = [this, k] {
            armed = false;
            stepId = k + 1;
            ShowHint(0);
            f_.markDone(k, f_.panel.tool(k)->opacity(), k + 1);
        };
    } else {
        d.advance = [this] {
            f_.panel.setDone(3, f_.panel.tool(3)->opacity());
            ViewCompletParticl(this, 10000, true);
        };
    }
    f_.stepDone(d);
}

// The timed tap: the pan is swapped for its three layers and the gravy part tips into the shell.
void TacoView2::pour() {
    panWaits_ = false;
    TapButtonSound();
    armed = false;
    f_.gate.holdTouchOff(1.5f);
    gravyPan_->setVisible(false);
    for (eng::Sprite* s : {panBack_, panGravy_, panFront_}) s->setVisible(true);
    kitchen::showRating(this, StopProgressBar());
    // The gravy part moves from 0.25 s to 0.75 s and tips until 1.25 s; then it hides and gravy_,
    // kept at scale 0 since init(), appears in the shell. The pan's back and front leave between
    // 0.8 s and 1.3 s, so poured() follows just after the gravy shows and still inside the 1.5 s
    // touch hold.
    panGravy_->runAction(eng::Sequence::create(
        {eng::DelayTime::create(0.25), CCZorderLocal::create(10), eng::MoveTo::create(0.5, S(623, 450)),
         eng::Spawn::create(eng::MoveTo::create(0.5, S(540, 399)), eng::RotateTo::create(0.5, 50.49f)),
         eng::Hide::create(), eng::CallFunc::create([this] {
             gravy_->setScale(1);
             eng::Audio::getInstance()->playEffect(kFillSound);
         }),
         eng::CallFunc::create([this] {
             Go_Progressbar();
             PlayParticleToolComplete(this, gravy_->position());
         })}));
    auto away = [] {
        return eng::Sequence::create(eng::DelayTime::create(0.8), eng::EaseBackInOut(eng::MoveBy::create(0.5, Vec2(0, 1000))));
    };
    panFront_->runAction(away());
    panBack_->runAction(eng::Sequence::create(away(), eng::CallFunc::create([this] { poured(); })));
}

void TacoView2::poured() {
    f_.caption("Great", false, false);
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::starOnly(0);
    d.advanceAfter = kStepHold;
    d.advance = [this] {
        stepId = 1;
        ShowHint(0);
        f_.panel.tool(0)->setTag(kTagUsedTool);
        f_.panel.setNext(1);
    };
    f_.stepDone(d);
}

// The finished taco slides aside and shrinks while the score board opens over it.
void TacoView2::closing() {
    CommonPanelExit(f_.panel.layer(), 1);
    // Moving and shrinking run one after the other, 1.0 s together. The pan needs no entry: it is
    // hidden, and its layers are hidden or have left upwards.
    for (eng::Sprite* s : {foods_[3], foods_[2], gravy_, foods_[1], shell_, shellFront_, plate_})
        s->runAction(eng::Sequence::create(eng::MoveBy::create(0.5, Vec2(350, 40)), eng::ScaleTo::create(0.5, 0.7f)));
    AddScoreBord(this);
}
