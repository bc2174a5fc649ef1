// Stage 3 of the first macaroni screen: grated cheddar, parmesan, macaroni and cheddar cubes are
// tipped into the sauce on the meter, the hand mixer mixes them in, the serving bowl slides in and
// a tap on the pan pours the macaroni cheese into it; the oven screen follows. Sub-steps (the
// carried item's tag): 1 to 4 tip a bowl, 5 mixing, 6 pour.
#include "dishes/macaroni/macaroni_view.h"

#include "dishes/macaroni/macarani_view_2.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"

using eng::Vec2;
using kitchen::after;
using kitchen::frameRange;
using kitchen::hits;
using kitchen::prop;

namespace {

const Vec2 kBowlPlace(570, 527);

const std::vector<Vec2> kShredsInPan = {{453, 430}, {379, 429}};
const std::vector<Vec2> kMacaroniInPan = {{348, 438}, {390, 431}, {427, 426}, {459, 433}, {421, 442},
                                          {450, 443}, {378, 444}, {340, 441}, {379, 454}, {427, 454}};
const std::vector<Vec2> kCubesInPan = {{483, 446}, {455, 436}, {424, 446}, {403, 435}, {375, 434}, {345, 443}};

}  // namespace

void Macaroni_view::bowlEntry(int k) {
    static const char* const bowls[] = {"mac_bowl_cheddar_grated.png", "mac_parmesan_bowl.png",
                                        "mac_macaroni_bowl.png", "mac_cube_chedder_bowl.png"};
    if (k >= 15 && k <= 18) {
        dropIn(bowls[k - 15], kBowlPlace, [this, k] { meterArrival(kCheddar + (k - 15)); });
        return;
    }
    if (k != 19) return;
    f_.carrier->setScale(-1, 1);
    panFront_->setLocalZOrder(111);
    f_.dropIn("MSV_hand_mixer.png", Vec2(520, 476), false, -1, [this] {
        AddParticle(this, f_.carrier->position());
        after(f_.carrier, 1, [this] { meterArrival(kBowlMix); });
    });
}

void Macaroni_view::bowlTouch(Vec2 p) {
    eng::Sprite* c = f_.carrier;
    switch (c->tag()) {
        case kCheddar:
        case kParmesan:
        case kMacaroni:
        case kCubes: {
            // Grated cheddar, parmesan, macaroni, cheddar cubes.
            const Pieces* pieces[] = {&cheddar_, &parmesan_, &macaroni_, &cubes_};
            const std::vector<Vec2>* targets[] = {&kShredsInPan, &kShredsInPan, &kMacaroniInPan, &kCubesInPan};
            const float turns[] = {20, 20, 40, 55};
            const int i = c->tag() - kCheddar;
            if (hits(this, c, p)) tipIntoPan(*pieces[i], *targets[i], turns[i], 15 + i);
            return;
        }
        case kBowlMix:
            if (!hits(this, c, p)) return;
            c->setTag(kBusy);
            TapSound();
            rate();
            f_.hideHint();
            for (const Pieces* v : {&cheddar_, &parmesan_, &cubes_, &macaroni_})
                for (eng::Sprite* s : *v) s->runAction(eng::FadeOut::create(0.5));
            mix("mac_final_frame_%d.png", {1, 2, 3, 1, 2, 3, 1, 2, 1, 3}, [this] {
                f_.carrier->stopAllActions();
                stopStir();
                f_.carrier->setScale(1);
                park();
                panFront_->setLocalZOrder(1);
                stepDone(19, panContents_->position(), true, false, [this] {
                    f_.panel.restorePlate(19);
                    // The pan answers once the bowl has come to rest.
                    kitchen::slideIn({finalBack_, finalFront_, finalShadow_}, Vec2(-800, 0), true, [this] {
                        ShowHint(10);
                        f_.carrier->setTag(kPourIntoBowl);
                    }, {});
                });
            });
            return;
        case kPourIntoBowl:
            if (hits(this, panFront_, p)) pour();
            return;
        default: return;
    }
}

// A bowl tipped: it stays where the carried one stood while its pieces fly into the pan turning;
// the last piece ends the step.
void Macaroni_view::tipIntoPan(const Pieces& pieces, const std::vector<Vec2>& targets, float turn, int tool) {
    f_.carrier->setTag(kNoStep);
    park();
    eng::Audio::getInstance()->playEffect("ingredient add in milk.mp3");
    rate();
    bowlBack_->setPosition(kBowlPlace);
    bowlFront_->setPosition(kBowlPlace);
    kitchen::BowlTip tip = bowlTip();
    tip.turn = turn;
    tip.landed = [this, tool] {
        bowlFront_->setVisible(false);
        bowlBack_->setVisible(false);
        stepDone(tool, panContents_->position(), true);
    };
    kitchen::tipBowl(pieces, targets, tip);
}

// The pan tips over the serving bowl; the oven screen follows 2.2 s after the tap.
void Macaroni_view::pour() {
    wokSteam_->setVisible(false);
    f_.hideHint();
    f_.carrier->setTag(kBusy);
    panFront_->setPosition(344, 549);
    panFront_->setRotation(44);
    panBack_->setRotation(44);
    panBack_->setPosition(472, 498);
    panContents_->setRotation(44);
    panContents_->setPosition(549, 401);
    panContents_->setAnchorPoint(Vec2(0.938f, 0.442f));
    panContents_->runAction(eng::ScaleTo::create(1.3, 0));
    eng::Sprite* served = prop(this, "mac_in_bowl_final.png", Vec2(710, 346));
    served->setOpacity(0);
    served->runAction(eng::FadeIn::create(1));
    eng::Sprite* pouring = prop(this, "mac_pouring_anim_1.png", Vec2(571, 344));
    pouring->runAction(eng::Sequence::create(
        eng::Animate::create(frameRange("mac_pouring_anim_%d.png", 1, 4, 0.3f)), eng::CallFunc::create([this, pouring] {
            pouring->setVisible(false);
            panBack_->setVisible(false);
            panFront_->setVisible(false);
            AddParticle(this, finalFront_->position());
        }),
        eng::DelayTime::create(1), eng::CallFunc::create([this] { f_.replaceWith(macarani_view_2::createScene()); })));
}
