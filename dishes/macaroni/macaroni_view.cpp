/*
 * Runs the common machinery of the screen, while the steps themselves live in the per-stage
 * methods. A tap on an armed tool goes through toolEntry to the stage's entry method, which drops
 * the carried item in; its arrival sets the item's tag, and only then does a touch find a step to
 * act on. The step ends in stepDone, which after a delay hands over to the next tool or runs the
 * caller's own continuation. stage_ and the tag must be read together, since the same tag number
 * means different steps in different stages.
 */
#include "dishes/macaroni/macaroni_view.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"

using eng::Vec2;
using kitchen::frameRange;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

constexpr int kTools = 20;

const Vec2 kKnobBurst(418, 392);

// The first number of a row is the id that ShowHint takes: vesselOnStove asks for 1, and the bowl
// stage asks for 10 once the serving bowl has come to rest.
const kitchen::HintTable kHints = {
    {1, 351, 233, 3},  // the stove knob
    {2, 560, 435, 1},  // the wok
    {3, 88, 430, 0},   // the set-aside place
    {4, 732, 423, 3},  // the flour bag
    {5, 505, 570, 2},  // the pan, for the flour spoon
    {6, 73, 373, 3},   // the set-aside wok
    {7, 490, 645, 2},  // over the strainer
    {8, 735, 335, 1},  // the resting hand mixer
    {9, 485, 564, 2},  // the pan, for the hand mixer
    {10, 265, 300, 3}, // the pan front, to pour
};

// The thyme leaves in their bowl: the first four fixed, the rest on a staggered lattice inside the
// bowl (x 518..600, y 527..639).
std::vector<Vec2> thymeInBowl() {
    // These four count towards the 47 leaves, so the lattice adds 43: six full rows of seven and a
    // single leaf in the seventh row, at (519, 638) before scaling.
    std::vector<Vec2> at = {{519, 527}, {518, 538}, {528, 536}, {537, 546}};
    // The size is tested in both loops, because the inner test is what ends the last row after one
    // leaf. Odd rows shift right by 6, half the column step.
    for (int r = 0; at.size() < 47; ++r)
        for (int c = 0; c < 7 && at.size() < 47; ++c) at.push_back(S(519 + 12.0f * c + 6.0f * (r % 2), 530 + 18.0f * r));
    return at;
}

}  // namespace

eng::Scene* Macaroni_view::createScene() { return eng::Scene::with<Macaroni_view>(); }

Macaroni_view* Macaroni_view::create() { return eng::create<Macaroni_view>(); }

// The order matters: the frame is begun first, the carried item exists before the particles that
// hang on it, and the taps start from the callback given to finish, after the meter, the panel and
// the scene are built.
bool Macaroni_view::init() {
    if (!eng::Layer::init()) return false;
    // No case of the touch switch matches -1, so before the first stage only the page buttons and
    // the panel answer.
    stage_ = -1;
    kitchen::KitchenFrame::Start start;
    start.name = "Macaroni_view";
    start.hintZ = 100;
    start.settingZ = 20000;
    start.namePanelZ = 112;
    f_.begin(this, start);
    f_.useShape(kitchen::KitchenFrame::Shape::NextIndex);
    f_.hints = kHints;

    f_.takeStyle.effect = kitchen::KitchenFrame::TakeStyle::Effect::None;
    f_.pagePulse = {1.2f, 1.0f};

    // The four particle systems below are children of the carried item, so their positions are
    // relative to it and they travel with it during a drag.
    f_.makeCarrier(this, "", 100);
    milkStream_ = kitchen::stoppedParticle(f_.carrier, "MSV_milk_part.plist", Vec2(117, 196));
    flourDust_ = kitchen::stoppedParticle(f_.carrier, "flour_particle.plist", Vec2(35, 50), 1);
    pepperDust_ = kitchen::stoppedParticle(f_.carrier, "balck paper part.plist", S(46, 128), 102);
    pepperDust_->setRotation(-210);
    saltDust_ = kitchen::stoppedParticle(f_.carrier, "SugarParticle.plist", S(46, 135), 102);
    saltDust_->setRotation(-210);

    f_.meter.build(this, &f_.gate, kitchen::TimingMeter::Config::delayedStart());
    buildPanel();
    buildScene();

    f_.finish(kitchen::KitchenFrame::Finish{}, this, [this] { f_.startTaps(); });
    return true;
}

void Macaroni_view::buildPanel() {
    std::vector<std::string> pictures;
    // Counting from 1 keeps the picture numbers equal to the tool numbers used by toolEntry and
    // stepDone.
    for (int k = 1; k <= kTools; ++k) pictures.push_back(getFormatedString("mac_panel_tool_%d.png", k));
    f_.panel.build(this, kitchen::ToolPanel::Config::nextIndex(pictures));
}

// The result keeps the order of the points, so piece i stands at at[i]; the macaroni turns in
// buildScene rely on this.
Macaroni_view::Pieces Macaroni_view::pieces(const char* picture, const std::vector<Vec2>& at, int z) {
    Pieces v;
    for (Vec2 p : at) {
        eng::Sprite* s = prop(this, picture, p, z);
        s->setVisible(false);
        v.push_back(s);
    }
    return v;
}

void Macaroni_view::buildScene() {
    // The stove and the wok.
    kitchen::Stove::Config stove;
    stove.at = Vec2(410, 350);
    stove.knobAt = Vec2(407, 286);
    stove.knobOnScreen = true;
    stove.parked = false;
    stove.flameGrow = 0;
    stove.steamAt = Vec2(415, 498);  // the steam over the wok, and later over the pan
    stove.steamZ = 1;
    stove.offStopsSteam = false;
    stove_.build(this, stove);
    // This is the stove's own steam and not a second one, so hiding it in pour() hides the steam
    // over the pan.
    wokSteam_ = stove_.steam();
    // The wok waits exactly one slide to the left: vesselOnStove moves it by 1000, so -590 becomes
    // 410, the stove's x. Changing this place or the slide means changing both.
    wokBack_ = prop(this, "mac_kadai_back.png", Vec2(-590, 494));
    wokMilk_ = prop(this, "mac_kadhai_milk.png", Vec2(411, 477));
    wokMilk_->setOpacity(0);
    wokFront_ = prop(this, "mac_kadai_front.png", Vec2(-589, 462), 1);

    // The ingredient bowl and what it tips into the wok or the pan.
    bowlBack_ = prop(this, "mac_common_bowl_back.png", Vec2(562, 578));
    bowlBack_->setVisible(false);
    onions_ = pieces("mac_single_onion.png", {{511, 537}, {534, 544}, {528, 566}, {552, 583}, {567, 602}, {580, 631}}, 0);
    thyme_ = pieces("mac_thymes_leave_1.png", thymeInBowl(), 0);
    garlic_ = pieces("mac_single_garlic_piece.png",
                     {S(523, 538), S(543, 559), S(529, 562), S(541, 581), S(556, 577), S(575, 597), S(562, 600),
                      S(557, 613), S(550, 586), S(582, 625), S(587, 613), S(529, 533)},
                     0);
    for (eng::Sprite* g : garlic_) {
        g->setRotation(float(eng::randomInt(0, 30)));
        g->setScale(1.25f);
    }
    spiceDrain_ = kitchen::drainBar(this, "mac_bowl_nutmeg.png", Vec2(554, 642));
    spiceDrain_->setVisible(false);
    nutmegDust_ = kitchen::stoppedParticle(this, "nutmeg_powder.plist", Vec2(511, 587), 1);
    cayenneDust_ = kitchen::stoppedParticle(this, "redChili.plist", Vec2(511, 587), 1);
    // Both cheeses share their starting points, as they also share their targets in the pan; they
    // are tipped in separate steps.
    cheddar_ = pieces("mac_use_cheddar_grated.png", {{571, 551}, {556, 512}}, 1);
    parmesan_ = pieces("mac_parmesan_use.png", {{571, 551}, {556, 512}}, 1);
    for (eng::Sprite* s : cheddar_) s->setRotation(-20);
    for (eng::Sprite* s : parmesan_) s->setRotation(-20);
    macaroni_ = pieces("mac_singleMacaroni.png",
                       {{524, 498}, {537, 496}, {559, 490}, {549, 524}, {563, 514}, {567, 551}, {588, 562}, {592, 544},
                        {586, 575}, {574, 520}},
                       1);
    // One turn for each macaroni point, ten of each. The loop runs over the pieces, so a point
    // added above needs a turn here too, or the read goes past the end of the array.
    const float turns[] = {140, -40, 140, -40, 140, -40, -40, 140, -40, -40};
    for (size_t i = 0; i < macaroni_.size(); ++i) macaroni_[i]->setRotation(turns[i]);
    cubes_ = pieces("mac_cube_chedder_use.png", {{598, 588}, {580, 561}, {560, 545}, {548, 525}, {535, 504}, {514, 491}}, 1);
    for (eng::Sprite* s : cubes_) s->setRotation(-55);
    bowlFront_ = prop(this, "mac_common_bowl_front.png", Vec2(562, 578));
    bowlFront_->setVisible(false);
    setAsideWok_ = prop(this, "mac_kadhai_done.png", Vec2(146, 426));
    setAsideWok_->setScale(0.75f);
    setAsideWok_->setVisible(false);
    setAsideSteam_ = kitchen::stoppedParticle(this, "FryPanSteamParticleNEW.plist", S(148, 435), 1);
    setAsideSteam_->setScale(0.3f);

    // The pan and the sauce.
    panBack_ = prop(this, "mac_pan_back.png", Vec2(-589, 526));
    // Scale 0 keeps the pan's contents unseen while the pan is empty; pour() shrinks them back to
    // 0 as the pan is emptied.
    panContents_ = prop(this, "mac_butter_anim_1.png", Vec2(406, 499));
    panContents_->setScale(0);
    flourLayer_ = prop(this, "mac_pan_flour.png", Vec2(409, 516));
    flourLayer_->setOpacity(0);
    butter_ = prop(this, "mac_butter_full.png", Vec2(412, 1493));
    nutmegLayer_ = prop(this, "mac_pan_nutmeg.png", Vec2(413, 513));
    nutmegLayer_->setOpacity(0);
    cayenneLayer_ = prop(this, "mac_pan_chilli.png", Vec2(459, 520));
    cayenneLayer_->setOpacity(0);
    pepperLayer_ = prop(this, "mac_paper_in_bowl.png", Vec2(420, 518));
    pepperLayer_->setOpacity(0);
    saltLayer_ = prop(this, "BurgerViewSaltInBowl.png", Vec2(430, 522));
    saltLayer_->setOpacity(0);
    spoon_ = prop(this, "BurgerViewMainSpoonMix.png", Vec2(530, 1577));
    panFront_ = prop(this, "mac_pan_front.png", Vec2(-715, 474), 1);
    flourBag_ = prop(this, "MSV_move_flour.png", Vec2(751, 372));
    flourBag_->setVisible(false);
    flourBag_->setTag(0);
    strainer_ = prop(this, "mac_strainer.png", Vec2(1283, 547));
    strainerFront_ = prop(this, "mac_strainer_front.png", Vec2(1236, 533), 1);
    // A second set of the wok's pictures, already tilted and reduced, so the pouring pose can be
    // shown without turning the wok that stands on the stove. The milk and the onion mix are
    // created between its back and its front.
    tiltedWokBack_ = prop(this, "mac_kadai_back.png", Vec2(541, 658));
    tiltedWokBack_->setRotation(-50);
    tiltedWokBack_->setScale(0.75f);
    tiltedWokBack_->setVisible(false);
    milkDrain_ = kitchen::drainBar(this, "mac_kadhai_r_milk.png", Vec2(551, 652));
    milkDrain_->setScale(0.75f);
    milkDrain_->setVisible(false);
    onionMix_ = prop(this, "mac_onion_mix.png", Vec2(541, 654));
    onionMix_->setRotation(-50);
    onionMix_->setVisible(false);
    milkPour_ = kitchen::stoppedParticle(this, "mac_milk.plist", Vec2(503, 602));
    tiltedWokFront_ = prop(this, "mac_kadai_front.png", Vec2(560, 643));
    tiltedWokFront_->setRotation(-50);
    tiltedWokFront_->setScale(0.75f);
    tiltedWokFront_->setVisible(false);
    handMixer_ = prop(this, "MSV_hand_mixer.png", Vec2(713, 367));
    // Mirrored like the carried mixer, which bowlEntry flips with a scale of (-1, 1).
    handMixer_->setScaleX(-1);
    handMixer_->setRotation(50);
    handMixer_->setVisible(false);

    // The serving bowl, off to the right.
    finalShadow_ = prop(this, "mac_use_final_bowl_shadow.png", Vec2(1508, 240));
    finalBack_ = prop(this, "mac_final_bowl_back.png", Vec2(1508, 314));
    finalFront_ = prop(this, "mac_final_bowl_front.png", Vec2(1508, 304), 11);
}

// ---- the screen's methods -------------------------------------------------------------------------

void Macaroni_view::ShowHint(int id) {
    if (id != 0) f_.showHint(id);
}

// ---- touches ----------------------------------------------------------------------------------------

// The page buttons, the panel, then the sub-step of the stage; the listener is the only lock.
bool Macaroni_view::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    // One touch is offered to all three in turn. A tap that picks a bowl stage tool does not also
    // work its step, because the tag is set only after the item has dropped in.
    const Vec2 p = f_.touchAt(touch);
    f_.tapPaging(p);
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    switch (stage_) {
        case kWokStage: wokTouch(p); break;
        case kSauceStage: sauceTouch(p); break;
        case kBowlStage: bowlTouch(p); break;
        default: break;
    }
    return true;
}

void Macaroni_view::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    // Nothing moves unless a step has raised objectDrag. The bowl stage has taps only, so it has
    // no branch here.
    if (!f_.objectDrag) return;
    if (stage_ == 1)
        wokDrag(p);
    else if (stage_ == 2)
        sauceDrag(p);
}

void Macaroni_view::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    if (!f_.objectDrag) return;
    // The flag is cleared and the hint hidden before the stage's release code runs, so a release
    // is handled once for each drag.
    f_.objectDrag = false;
    f_.hint->HideHint();
    if (stage_ == 1)
        wokRelease();
    else if (stage_ == 2)
        sauceRelease();
}

// ---- step patterns ----------------------------------------------------------------------------------

void Macaroni_view::toolEntry(int k) {
    // The tool number alone chooses the branch, not stage_. Tool 15, for example, reaches
    // bowlEntry, takes the first bowl picture and arrives with the tag kCheddar.
    eng::Audio::getInstance()->playEffect("object entry.mp3");
    if (k <= 4)
        wokEntry(k);
    else if (k <= 14)
        sauceEntry(k);
    else
        bowlEntry(k);
}

void Macaroni_view::dropIn(const char* picture, Vec2 at, std::function<void()> arrived) {
    f_.dropIn(picture, at, true, -1, std::move(arrived));
}

// The tag is set last, so the step accepts a touch only once its meter has been started. With hold
// set, the stopper argument is not used.
void Macaroni_view::meterArrival(int subStep, bool hold, eng::Node* stopper) {
    kitchen::KitchenFrame::MeterStart m;
    if (hold) {
        m.caption = "Tap and hold till the right time";
        m.mode = 1;
    } else {
        m.stopper = stopper ? stopper : f_.carrier;
    }
    f_.meterStart(m);
    f_.carrier->setTag(subStep);
}

// StopProgressBar both stops the meter and supplies the result that is shown, so this is called
// once per timed step, before its stepDone.
void Macaroni_view::rate() { kitchen::showRating(this, StopProgressBar()); }

// A given `then` replaces nextTool entirely: such a caller must restore the tool's plate and open
// the next step itself, as the mixing with tool 19 does. Without one, finishing tool 15 hands over
// to 16.
void Macaroni_view::stepDone(int tool, Vec2 burstAt, bool meter, bool praise, std::function<void()> then) {
    AddParticle(this, burstAt);
    // The burst is the point's own above (the layer's, not a design point to scale).
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::nextIndex(tool, praise);
    d.meter = meter;
    d.advanceAfter = kHandOverAfter;
    d.advance = then ? std::move(then) : std::function<void()>([this, tool] { nextTool(tool); });
    f_.stepDone(d);
}

void Macaroni_view::nextTool(int finished) { f_.handOver(finished, finished + 1); }

// Only the position changes. The tag, picture and scale stay, so callers set the tag themselves,
// and the mixer step also undoes its mirroring.
void Macaroni_view::park() { f_.carrier->setPosition(kParked); }

// The item is moved before the test, so its box is measured at the new place. The finger itself
// may still be off the drop point when this returns true.
bool Macaroni_view::carriedOver(Vec2 touch, Vec2 dropPoint) {
    f_.carrier->setPosition(touch);
    return f_.carrier->boundingBox().containsPoint(dropPoint);
}

void Macaroni_view::knobTurned() {
    f_.hideHint();
    // Clearing the tag keeps a second tap from turning the knob again; the caller must set the
    // next sub-step or arm a tool.
    f_.carrier->setTag(kNoStep);
    AddParticle(this, kKnobBurst);
}

// Three waits in a row: the slide, the star of stepDone and its delay. No meter runs, so none is
// taken out.
void Macaroni_view::vesselOnStove(int tool, eng::Sprite* back, eng::Sprite* front, int stage) {
    kitchen::slideIn({back, front}, Vec2(1000, 0), true, [this, tool, stage] {
        stepDone(tool, wokFront_->position(), false, true, [this, tool, stage] {
            // The knob comes first: the panel stays locked.
            f_.panel.restorePlate(tool);
            // The stage changes only here, together with its first tag. Until then touches still
            // go to the previous stage, or to none before the wok.
            stage_ = stage;
            f_.carrier->setTag(kKnobOn);
            ShowHint(1);
        });
    }, {});
}

// Fills in only the two bowl sprites. The caller adds the turn and the landing callback, and
// places the bowl before the tip starts.
kitchen::BowlTip Macaroni_view::bowlTip() const {
    kitchen::BowlTip tip;
    tip.bowl = bowlBack_;
    tip.front = bowlFront_;
    return tip;
}
