// The blender: its lid taken off, nuts, sugar (held), strawberries, milk and vanilla poured in from
// the panel, the lid put back, the blender switched on and, on the meter, off again. The lid's
// third trip (off again, before the glass) is here too.
#include <string>
#include <vector>

#include "dishes/milkshake/milkshake_steps.h"
#include "dishes/milkshake/milkshake_view.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using namespace milkshake;

namespace {

void play(const char* file, bool loop = false) { eng::Audio::getInstance()->playEffect(file, loop); }

// The blending: frames 1, 2, 3 and 7, then 8 and 9 in turn 21 times each, 0.1 s a frame.
eng::Animation* blending() {
    std::vector<std::string> frames{"MSV_mix_ani_1.png", "MSV_mix_ani_2.png", "MSV_mix_ani_3.png", "MSV_mix_ani_7.png"};
    for (int i = 0; i < 21; ++i) {
        frames.emplace_back("MSV_mix_ani_8.png");
        frames.emplace_back("MSV_mix_ani_9.png");
    }
    return eng::Animation::create(frames, 0.1f);
}

}  // namespace

void milkshakeview::blenderTool(int k) {
    switch (k) {
        case 7: bringIn("MSV_nut_bowl_move.png", Vec2(587, 1573), Vec2(587, 573), [this] { meterStart(kNuts); }); break;
        case 8:
            // The meter comes only with the press.
            f_.caption("Tap And Hold", true, false);
            bringIn("MSV_suger_bag.png", Vec2(577, 1571), Vec2(577, 571), [this] {
                AddParticle(this, f_.carrier->position());
                setState(kBlenderSugar);
            });
            break;
        case 9:
            bringIn("MSV_Strawbarry_bowl_move.png", Vec2(587, 1573), Vec2(587, 573),
                    [this] { meterStart(kStrawberries); });
            break;
        case 10:
            bringIn("MSV_milk_bottle.png", Vec2(577, 1561), Vec2(577, 561), [this] { meterStart(kBlenderMilk); });
            break;
        case 11: bringIn("MSV_liquid.png", Vec2(564, 1554), Vec2(564, 554), [this] { meterStart(kVanilla); }); break;
        default: break;
    }
}

// ---- the lid ------------------------------------------------------------------------------------

void milkshakeview::pickLid(Vec2 p, int tag, int hint) {
    TapSound();
    f_.hideHint();
    ShowHint(hint);
    lid_->setTag(tag);
    hideSettingOnShare();
    lid_->setPosition(p);
}

void milkshakeview::dragLid(Vec2 p) {
    const int tag = lid_->tag();
    if (tag != kLidCarriedOff && tag != kLidCarriedOn && tag != kLidCarriedOffAgain) return;
    lid_->setPosition(p);
    const Vec2 to = tag == kLidCarriedOn ? kLidOnBlender : kLidBeside;
    if (!lid_->boundingBox().containsPoint(to)) return;
    showSettingOnShare();
    f_.hideHint();
    lid_->setTag(kAtRest);
    lid_->runAction(eng::Sequence::create(eng::MoveTo::create(0.3, to), eng::CallFunc::create([this, tag] { lidLanded(tag); })));
}

void milkshakeview::lidLanded(int tag) {
    setState(kBusy);
    AddParticle(this, lid_->position());
    eng::Action* wait = eng::DelayTime::create(1);
    switch (tag) {
        case kLidCarriedOff:
            lid_->runAction(eng::Sequence::create(wait, eng::CallFunc::create([this] { handOver(6, 7); })));
            break;
        case kLidCarriedOn:
            lid_->runAction(eng::Sequence::create(wait, eng::CallFunc::create([this] {
                                                      ShowHint(12);
                                                      setState(kSwitchOn);
                                                  })));
            break;
        default:
            lid_->runAction(eng::Sequence::create(wait, eng::CallFunc::create([this] { glassArrives(); }),
                                                  eng::DelayTime::create(1), eng::CallFunc::create([this] {
                                                      ShowHint(13);
                                                      setState(kLiftJar);
                                                  })));
            break;
    }
}

// A lid let go away from its place jumps back to where it was taken from.
void milkshakeview::releaseLid() {
    const int tag = lid_->tag();
    if (tag != kLidCarriedOff && tag != kLidCarriedOn && tag != kLidCarriedOffAgain) return;
    if (lid_->numberOfRunningActions() != 0) return;
    showSettingOnShare();
    f_.hideHint();
    lid_->setTag(kAtRest);
    const bool fromBeside = tag == kLidCarriedOn;
    f_.items.goBack(lid_, fromBeside ? kLidBeside : kLidOnBlender, kitchen::WayBack::jump(1),
                    [this, fromBeside] { ShowHint(fromBeside ? 5 : 8); });
}

// ---- tools 7 to 11: into the blender ----------------------------------------------------------

// Nuts, strawberries, milk and vanilla: the rating, the pour, then the pour's finish with the star
// and, 3.5 s later, the next tool (the lid for the vanilla).
void milkshakeview::pourIntoBlender(int state) {
    struct Pour {
        int tool;
        const char* sound;
        bool loop;
        eng::ParticleSystem* particle;
        float seconds;
    };
    const Pour pour = state == kNuts           ? Pour{7, "ingredient add in pan.mp3", false, nutFall_, 1}
                      : state == kStrawberries ? Pour{9, "ingredient add in pan.mp3", false, strawFall_, 2}
                      : state == kBlenderMilk  ? Pour{10, "water pour.mp3", false, milkStream_, 3}
                                               : Pour{11, "essence drop.mp3", true, vanillaDrops_, 1.2f};
    if (pour.tool == 11) {
        play(pour.sound, pour.loop);
        f_.hideHint();
        setState(kBusy);
        rate();
        f_.carrier->setTexture("MSV_liquid_use.png");
    } else {
        rate();
        f_.hideHint();
        play(pour.sound, pour.loop);
        setState(kBusy);
        f_.carrier->setRotation(-60);
    }
    pour.particle->setVisible(true);
    pour.particle->resetSystem();
    handle_->setLocalZOrder(111);
    switch (pour.tool) {
        case 7: jarNuts_->runAction(eng::FadeIn::create(1)); break;
        case 9: jarStraws_->runAction(eng::FadeIn::create(1)); break;
        case 10: jarMilk_->runAction(eng::ProgressTo::create(2.5, 100)); break;
        default: break;
    }
    const int k = pour.tool;
    eng::ParticleSystem* particle = pour.particle;
    twoCalls(
        f_.carrier, eng::DelayTime::create(pour.seconds),
        [this, k, particle] {
            if (k == 11) eng::Audio::getInstance()->stopAllEffects();  // the looping drops
            park(f_.carrier);
            Go_Progressbar();
            particle->setVisible(false);
            if (k == 10) particle->stopSystem();
            handle_->setLocalZOrder(1);
            f_.carrier->setRotation(0);
            AddParticle(this, jar_->position());
            if (k == 11) jarVanilla_->setVisible(true);
            star(k);
        },
        [this, k] {
            if (k < 11) {
                handOver(k, k + 1);  // tool 8 opens page 2: the next-page button pulses
                return;
            }
            // The lid goes back on before the next tool: taps stay off.
            f_.panel.restorePlate(11);
            ShowHint(5);
            setState(kLidOn);
        });
}

// Tool 8: the meter comes in with the press, its marker rising a second later.
void milkshakeview::pressBlenderSugar() {
    f_.meter.holdLoop("flour pour.mp3");
    setState(kBlenderSugarPouring);
    f_.hideHint();
    f_.carrier->setRotation(-80);
    sugarStream_->setVisible(true);
    sugarStream_->resetSystem();
    handle_->setLocalZOrder(111);
    jarSugar_->runAction(eng::FadeIn::create(1));
    ComeProgressBar(0);
    f_.meter.stopBy(f_.carrier);
}

// A release within that second rates the marker at its start and drops its pending rise.
void milkshakeview::releaseBlenderSugar() {
    eng::Audio::getInstance()->stopAllEffects();
    showSettingOnShare();
    setState(kNothing);
    rate();
    twoCalls(
        f_.carrier, eng::DelayTime::create(0.2),
        [this] {
            park(f_.carrier);
            Go_Progressbar();
            sugarStream_->setVisible(false);
            handle_->setLocalZOrder(1);
            f_.carrier->setRotation(0);
            AddParticle(this, jar_->position());
            jarSugar_->setOpacity(255);
            star(8);
        },
        [this] { handOver(8, 9); });
}

// ---- blending -----------------------------------------------------------------------------------

void milkshakeview::switchOn() {
    switch_->setScaleX(-1);
    f_.hideHint();
    blend_ = kitchen::prop(this, "MSV_mix_ani_1.png", Vec2(450, 384));
    play("mixer sound.mp3", true);
    blend_->runAction(eng::Animate::create(blending()));  // once: it keeps its last frame
    for (eng::Node* n : std::vector<eng::Node*>{jarNuts_, jarStraws_, jarSugar_, jarVanilla_, jarMilk_})
        n->runAction(eng::FadeOut::create(1));
    meterStart(kBlending, false, switch_);
}

void milkshakeview::switchOff() {
    switch_->setScaleX(1);
    setState(kBusy);
    blend_->stopAllActions();
    eng::Audio::getInstance()->stopAllEffects();
    play("mixer on off.mp3");
    blend_->runAction(eng::Sequence::create(
        eng::CallFunc::create([this] { blend_->setTexture("MSV_mix_ani_8.png"); }), eng::DelayTime::create(0.1),
        eng::CallFunc::create([this] {
            blend_->setTexture("MSV_mix_ani_9.png");
            Go_Progressbar();
            AddParticle(this, jar_->position());
        }),
        eng::DelayTime::create(1), eng::CallFunc::create([this] {
            setState(kLidOffAgain);
            ShowHint(8);
        })));
    rate();  // no star: the blending has no tool
}
