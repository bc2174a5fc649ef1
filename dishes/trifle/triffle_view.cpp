/*
 * Plays the trifle dish as 29 panel tools taken in order, from the brownie base through three
 * stove cycles to the layering and the last piece. takeTool() records the tool in atWork_ and
 * brings its objects in; their arrival either ends the step or sets armed_, and touchArmed() sends
 * the next fitting touch to the method for that step. That method clears armed_, plays its
 * animation and finally calls handOver() to free the following tool. The same sprites, above all
 * the carrier, the small bowl pair, the chocolate pieces and the drain bars, serve several tools,
 * so each step relies on the position, texture, opacity and z order left by earlier ones.
 */
#include "dishes/trifle/triffle_view.h"

#include <vector>

#include "engine/action.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/setting_panel.h"
#include "frame/kit/stove.h"

using eng::Vec2;
using kitchen::park;
using kitchen::prop;
using namespace kitchen::names;

namespace {

using KF = kitchen::KitchenFrame;

// What a touch on the scene means (the armed step).
enum Armed : int {
    // With this value touchArmed() falls through to its default and a touch on the scene does
    // nothing. The step methods go back to it as they start, so a second tap cannot run the same
    // animation twice.
    kNone = -1,
    kTipBrownies = 1,
    kPickSpoon = 2,
    kEmptySpoon = 3,
    kBurnerOn = 4,
    kPourWater = 5,
    kTipChocolate = 6,
    kStir = 7,
    kBurnerOff = 8,
    kTipPan = 9,
    kCreamIntoPan = 10,
    kWhiteChocolate = 11,
    kWalnuts = 12,
    kCreamIntoBowl = 13,
    kMixer = 14,
    kLiquidChocolate = 15,
    kWhiteMix = 16,
    kCreamLayer = 17,
    kLastPiece = 18,
};

// The carried item's tag while the spatula stirs the white chocolate (no rating).
constexpr int kWhiteStirTag = 10;

// The first number of a row is the id given to ShowHint(), so ShowHint(3) points at the knob both
// for lighting the burner and for putting it out.
const kitchen::HintTable kHints = {
    {1, 371, 373, 1},  // the spoon, waiting to be picked up
    {2, 530, 420, 2},  // the trifle bowl, while the spoon is carried
    {3, 351, 233, 3},  // the knob
    {4, 523, 417, 1},  // the pan, to tip it
    {5, 253, 555, 3},  // the spatula in the white chocolate
    {6, 73, 373, 3},   {7, 490, 645, 2},  // the mixer
    {8, 735, 335, 1},  {9, 485, 564, 2},  {10, 265, 300, 3},
};

// Both slides are offsets added to the current position, not targets. The trifle bowl is parked at
// x = -502 and lands at -502 + 1000 = 498, right over its shadow; kSlideOut takes it back to -502,
// ready for the next slide-in without being placed again.
const Vec2 kSlide(1000, 0);      // objects come in from the right
const Vec2 kSlideOut(-1000, 0);  // and leave to the left

// Start and landing points are paired by index: piece 0 flies from (286, 577) to (529, 408). The
// chocolate tables below are paired in the same way, six points each.
const Vec2 kBrowniePieces[8] = {{286, 577}, {300, 554}, {313, 557}, {328, 538},
                                {315, 531}, {346, 513}, {338, 500}, {367, 496}};
const Vec2 kBrownieLanding[8] = {{529, 408}, {465, 397}, {503, 371}, {555, 382},
                                 {575, 343}, {523, 332}, {479, 333}, {501, 311}};
const Vec2 kChocolateBowl[6] = {{287, 599}, {310, 558}, {282, 568}, {266, 593}, {252, 621}, {228, 643}};
const Vec2 kSpoonRest(313, 412);
const Vec2 kSpoonTarget(582, 474);

const Vec2 kBurner(418, 392);
const Vec2 kChocolatePan[6] = {{365, 503}, {365, 530}, {410, 515}, {442, 531}, {457, 504}, {490, 517}};
const Vec2 kWhitePan[6] = {{345, 473}, {355, 500}, {410, 485}, {442, 501}, {457, 474}, {490, 487}};
const Vec2 kWaterStream(331, 502);
const Vec2 kPanBowlSpot(249, 597);  // where the bowls for the pan land
// These equal the positions the pan gets in buildScene(). tipPan() puts the pan back here, so that
// kSlide brings it onto the stove again in the next cycle: -592 + 1000 = 408 for the back.
const Vec2 kPanBackHome(-592, 526), kPanFrontHome(-466, 475);

const Vec2 kBowlSpot(322, 505);  // where the bowls for the trifle bowl land
const Vec2 kBowlSideChocolate[6] = {{360, 507}, {383, 466}, {355, 476}, {339, 501}, {325, 529}, {301, 551}};
const Vec2 kTrifleChocolate[6] = {{452, 324}, {481, 317}, {518, 315}, {547, 324}, {482, 341}, {521, 333}};

const char* const kGlassBowl = "ingredient add in glass bowl.mp3";
const char* const kWhitePiece = "white piece add in bowl.mp3";
const char* const kWhiteLiquid = "white liquid  add in bowl.mp3";
const char* const kStirSound = "ladle stir in bowl.mp3";

// For sprites that a step switches on with setVisible(true); a fade alone would not show them.
eng::Sprite* hidden(eng::Sprite* s) {
    s->setVisible(false);
    return s;
}

// For layers that a step brings in with FadeIn: they stay visible at opacity 0, so no setVisible()
// call is needed before the fade.
eng::Sprite* faded(eng::Sprite* s, float scale = 1) {
    s->setOpacity(0);
    s->setScale(scale);
    return s;
}

void play(const char* file) { eng::Audio::getInstance()->playEffect(file); }

}  // namespace

eng::Scene* Triffle_View::createScene() { return eng::Scene::with<Triffle_View>(); }

Triffle_View* Triffle_View::create() { return eng::create<Triffle_View>(); }

bool Triffle_View::init() {
    if (!eng::Layer::init()) return false;
    KF::Start start;
    start.name = "Triffle_View";
    start.hintZ = 10;
    start.settingZ = 20000;
    start.namePanelZ = 112;
    f_.begin(this, start);
    f_.useShape(kitchen::KitchenFrame::Shape::NextIndex);
    f_.hints = kHints;
    // One carrier sprite serves the tools that drop in. Texture, tag, rotation and z order set for
    // one tool therefore stay until something changes them, which is why some steps reset them at
    // their end.
    f_.makeCarrier(this, "", 100);
    f_.meter.build(this, &f_.gate, kitchen::TimingMeter::Config::delayedStart());

    f_.takeStyle.click = kitchen::Click::Pick;
    f_.takeStyle.effect = KF::TakeStyle::Effect::None;
    f_.pageStyle.click = kitchen::Click::Button;
    f_.pagePulse = {1.2f, 1.0f};

    buildPanel();
    buildScene();

    // Taps are started from the callback handed to finish(), after the panel and the scene have
    // been built.
    f_.finish(KF::Finish{}, this, [this] { f_.startTaps(); });
    return true;
}

void Triffle_View::buildPanel() {
    // The index is the tool number that takeTool() switches on, the value its picture number.
    // Tools 4, 10 and 15 share picture 5 because the stove comes in three times. Moving an entry
    // means changing the matching case in takeTool() and the tool numbers written into the step
    // methods.
    static const int kPictures[29] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 5, 6, 11, 9, 10,
                                      5, 6, 7, 12, 10, 1, 12, 13, 11, 15, 16, 18, 17, 14};
    std::vector<std::string> pictures;
    for (int n : kPictures) pictures.push_back(getFormatedString("triffle_panel_tool_%d.png", n));
    f_.panel.build(this, kitchen::ToolPanel::Config::nextIndex(pictures, 0));
}

void Triffle_View::buildScene() {
    // Sprites of equal z order are drawn in the order they are added, so the sequence here
    // matters: shadow, bowl back, contents, with the bowl front at z 1 over them. Shadows stand at
    // the final place from the start and stay hidden until their object has arrived.
    bowlShadow_ = hidden(prop(this, "triffle_bowl_shadow.png", Vec2(498, 285)));
    bowlBack_ = prop(this, "triffle_bowl_back.png", Vec2(-502, 357));
    brownieLayer_ = faded(prop(this, "triffle_in_bowl_brownie.png", Vec2(498, 343)));
    spoonLiquid_ = hidden(prop(this, "triffle_spoon_liquid.png", Vec2(516, 432)));
    bowlFront_ = prop(this, "triffle_bowl_front.png", Vec2(-502, 357), 1);
    kitchen::Stove::Config stove;
    stove.at = Vec2(410, 350);
    stove.knobAt = Vec2(407, 286);
    stove.knobOnScreen = true;
    stove.parked = false;
    stove.flameGrow = 0;
    stove.offStopsSteam = false;  // the steam goes on under a hidden node until the cream shows it again
    stove.steamAt = Vec2(415, 498);
    stove.steamZ = 1;
    stove.steam = false;  // added after the cream top, so that it draws over the small bowl's rim
    stove_.build(this, stove);
    // The stove is built at its working place and then moved 1000 to the left, from x = 410 to
    // -590, so that it enters with kSlide like the other objects.
    for (eng::Node* n : {static_cast<eng::Node*>(stove_.stove()), static_cast<eng::Node*>(stove_.knob())})
        n->setPositionX(n->position().x - 1000);
    panBack_ = prop(this, "mac_pan_back.png", Vec2(-592, 526));
    panBack_->setScaleX(-1);
    smallBowlBack_ = hidden(prop(this, "mac_common_bowl_back.png", Vec2(309, 532)));
    smallBowlBack_->setScaleX(-1);
    creamPour_ = kitchen::drainBar(this, "triffle_r_cream.png", Vec2(241, 585));
    creamPour_->setVisible(false);
    smallBowlFront_ = hidden(prop(this, "mac_common_bowl_front.png", Vec2(309, 532), 1));
    smallBowlFront_->setScaleX(-1);
    // The pieces lie where the carried bowl will show them, but stay hidden until the tap swaps
    // that bowl for the small bowl's back and front.
    for (int i = 0; i < 8; ++i) browniePieces_[i] = hidden(prop(this, "triffle_brownie_single.png", kBrowniePieces[i]));
    liquidBowlShadow_ = hidden(prop(this, "triffle_liquid_bowl_shadow.png", Vec2(216, 293)));
    liquidBowlBack_ = prop(this, "triffle_liquid_bowl_back.png", Vec2(-784, 351));
    liquidBowlLiquid_ = prop(this, "triffle_liquid_bowl_liquid.png", Vec2(-784, 351));
    liquidBowlFront_ = prop(this, "triffle_liquid_bowl_front.png", Vec2(-784, 351));
    // Water, chocolate and cream in the pan are all this one sprite with changing textures.
    // panFill_ below gets the same 1.25 scale and takes its place while the pan is tipped.
    panContent_ = faded(prop(this, "triffle_pan_water.png", Vec2(411, 508)), 1.25f);
    for (int i = 0; i < 6; ++i)
        chocolatePieces_[i] = hidden(prop(this, "triffle_chocolate_single_piece.png", kChocolateBowl[i]));
    walnutLayer_ = faded(prop(this, "triffle_w_walnuts.png", Vec2(490, 338)));
    creamTop_ = faded(prop(this, "triffle_w_cream.png", Vec2(498, 350)));
    stove_.addSteam();
    panFill_ = kitchen::drainBar(this, "triffle_chocolate_anim_r.png", Vec2(305, 536));
    panFill_->setScale(1.25f);
    panFill_->setVisible(false);
    panFront_ = prop(this, "mac_pan_front.png", Vec2(-466, 475), 1);
    panFront_->setScaleX(-1);
    walnutTimer_ = kitchen::drainBar(this, "triffle_r_walnut.png", Vec2(318, 498));
    walnutTimer_->setScale(0.89f);
    walnutTimer_->setVisible(false);
    bowlTimer_ = kitchen::drainBar(this, "triffle_r_cream.png", Vec2(318, 498));
    bowlTimer_->setScale(0.89f);
    bowlTimer_->setVisible(false);
    whiteMixLayer_ = faded(prop(this, "triffle_w_anim_1.png", Vec2(495, 344)));
    chocolateLayer_ = faded(prop(this, "triffle_choco_layer.png", Vec2(497, 360)), 0.86f);
    mixLayer_ = faded(prop(this, "triffle_mix_layer.png", Vec2(494, 371)), 0.8f);
    creamLayer_ = faded(prop(this, "triffle_cream_layer.png", Vec2(500, 380)), 0.8f);
    lastPiece_ = hidden(prop(this, "triffle_last_tool.png", Vec2(341, 515)));
    lastPiece_->setScale(0.6f);
    lastPiece_->setRotation(50);
}

void Triffle_View::ShowHint(int id) {
    // Id 0 means no hint on this screen and is dropped here.
    if (id != 0) f_.showHint(id);
}

// ---- touches ----------------------------------------------------------------------------------

// A page turn does not end the touch: the tool pass and the armed step follow.
bool Triffle_View::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    f_.tapPaging(p);
    f_.tapTools(p, [this](int k) { takeTool(k); });
    touchArmed(p);
    return true;
}

void Triffle_View::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    // The spoon is the object dragged in this way. Both conditions are needed: the drag flag ends
    // with a release, while armed_ stays at kPickSpoon so that the spoon can be picked up again.
    if (!f_.objectDrag || armed_ != kPickSpoon) return;
    f_.carrier->setPosition(p);
    // The spoon counts as delivered as soon as its box covers the target point, with the finger
    // still down. spoonOverBowl() clears the drag flag and armed_, so later moves of the same
    // touch do not trigger it again and the release finds nothing to do.
    if (f_.carrier->boundingBox().containsPoint(kSpoonTarget)) spoonOverBowl();
}

// A spoon let go anywhere but over the trifle bowl glides back to its rest and waits there.
void Triffle_View::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    if (!f_.objectDrag) return;
    f_.objectDrag = false;
    if (armed_ != kPickSpoon) return;
    showSettingOnShare();
    // The bowl's front goes back to z 111 when the glide has ended, so the resting spoon stands
    // behind the rim again; pickSpoon() had lowered it to 1 for the drag.
    f_.items.goBack(f_.carrier, kSpoonRest, kitchen::WayBack::glide(), [this] {
        ShowHint(1);
        liquidBowlFront_->setLocalZOrder(111);
    });
}

bool Triffle_View::onCarrier(Vec2 p) { return f_.items.answers(f_.carrier, p); }

void Triffle_View::touchArmed(Vec2 p) {
    // Most steps want the touch on the carrier, the burner steps want the knob and kTipPan wants
    // the pan's front. A touch elsewhere leaves armed_ as it is, so the step goes on waiting.
    switch (armed_) {
        case kTipBrownies:
            if (onCarrier(p)) tipBrowniePieces();
            break;
        case kPickSpoon:
            if (onCarrier(p)) pickSpoon(p);
            break;
        case kEmptySpoon:
            if (onCarrier(p)) emptySpoon();
            break;
        case kBurnerOn:
            if (stove_.knobHit(p)) burnerOn();
            break;
        case kPourWater:
            if (onCarrier(p)) pourWater();
            break;
        case kTipChocolate:
            if (onCarrier(p)) tipChocolate();
            break;
        case kStir:
            if (onCarrier(p)) stir();
            break;
        case kBurnerOff:
            if (stove_.knobHit(p)) burnerOff();
            break;
        case kTipPan:
            if (f_.items.answers(panFront_, p)) tipPan();
            break;
        case kCreamIntoPan:
            if (onCarrier(p)) creamIntoPan();
            break;
        case kWhiteChocolate:
            if (onCarrier(p)) tipWhiteChocolate();
            break;
        // The walnuts and the cream rate a touch wherever it lands.
        case kWalnuts: walnuts(); break;
        case kCreamIntoBowl: creamIntoBowl(); break;
        case kMixer:
            if (onCarrier(p)) mix();
            break;
        case kLiquidChocolate:
        case kWhiteMix:
        case kCreamLayer:
            if (onCarrier(p)) pourLayer();
            break;
        case kLastPiece:
            if (onCarrier(p)) lastPiece();
            break;
        default: break;
    }
}

// ---- the step forms ---------------------------------------------------------------------------

void Triffle_View::slideIn(std::initializer_list<eng::Node*> nodes, std::function<void()> arrival,
                           std::function<void()> second) {
    // Two callbacks follow the slide: arrival gives the effect and the star, second frees the next
    // tool or arms the knob.
    kitchen::slideIn(nodes, kSlide, true, std::move(arrival), std::move(second));
}

void Triffle_View::star(int tool, bool praise) { f_.stepDone(KF::Done::nextIndex(tool, praise)); }

void Triffle_View::arriveWithPraise(int tool, eng::Node* at, eng::Node* shadow) {
    // For tools whose objects just slide in. No meter runs, so the star is given on arrival, and
    // the shadow appears now because it stands still while its object moves.
    AddParticle(this, at->position());
    if (shadow) shadow->setVisible(true);
    star(tool, true);
}

void Triffle_View::starWithoutPraise(int tool, eng::Node* at) {
    // The end of a rated step. The rating was shown at the tap, so the star comes without further
    // praise; tipBrowniePieces() adds praise of its own.
    Go_Progressbar();
    AddParticle(this, at->position());
    star(tool, false);
}

void Triffle_View::meterStart(int armed, bool carrierTo100) {
    // The meter is started before armed_ is set, so a rated step can be tapped only once there is
    // a meter to stop. With carrierTo100 the carrier goes to z 100, below a rim that has been
    // raised to 111.
    KF::MeterStart m;
    m.stopper = f_.carrier;
    if (carrierTo100) m.carrierZ = 100;
    f_.meterStart(m);
    armed_ = armed;
}

// The rating tap's common part: the click, the armed step cleared, the rating shown and recorded.
void Triffle_View::rate() {
    TapSound();
    armed_ = kNone;
    kitchen::showRating(this, StopProgressBar());
}

// ---- the tools --------------------------------------------------------------------------------

void Triffle_View::takeTool(int k) {
    // atWork_ tells the shared methods which tool they serve. They copy it into a local k before
    // their delayed callbacks, because the member changes when the next tool is taken.
    atWork_ = k;
    play("object entry.mp3");
    switch (k) {
        case 0:
        case 20:
            // Tool 20 brings back the bowl that emptySpoon() slid out. The brownie layer is not in
            // the list and stays off screen until tool 24, so the white mix is made in an empty
            // bowl.
            slideIn(
                {bowlBack_, bowlFront_}, [this, k] { arriveWithPraise(k, bowlFront_, bowlShadow_); },
                [this, k] { f_.handOver(k, k + 1); });
            break;
        case 1:
            f_.dropIn("triffle_brownie_move_bowl.png", Vec2(309, 532), true, 111, [this] { meterStart(kTipBrownies, true); });
            break;
        case 2:
            slideIn(
                {liquidBowlBack_, liquidBowlLiquid_, liquidBowlFront_},
                [this] { arriveWithPraise(2, liquidBowlBack_, liquidBowlShadow_); }, [this] { f_.handOver(2, 3); });
            break;
        case 3:
            // Raising the front lets the spoon stand inside the liquid bowl, behind its rim.
            liquidBowlFront_->setLocalZOrder(111);
            f_.dropIn("triffle_spoon.png", kSpoonRest, false, -1, [this] {
                AddParticle(this, f_.carrier->position());
                ShowHint(1);
                armed_ = kPickSpoon;
            });
            break;
        case 4:
        case 10:
        case 15: stoveIn(k); break;
        case 5:
        case 11:
        case 16: panIn(k); break;
        case 6:
        case 17:
            f_.dropIn("triffle_jug_anim_1.png", Vec2(241, 620), true, 111, [this] { meterStart(kPourWater, true); });
            break;
        case 7:
            // The back and front halves are placed exactly where the carried bowl lands, so the
            // swap at the tap does not make the bowl jump.
            smallBowlAt(kPanBowlSpot);
            f_.dropIn("triffle_chocolate_bowl.png", kPanBowlSpot, true, 111, [this] { meterStart(kTipChocolate, true); });
            break;
        case 8:
        case 13: spatulaIn(true); break;
        case 9:
        case 14:
        case 19: liquidBowlIn(k); break;
        case 12:
            f_.dropIn("triffle_cream_bowl_move.png", kPanBowlSpot, true, 111, [this] {
                meterStart(kCreamIntoPan, true);
                smallBowlAt(kPanBowlSpot);
            });
            break;
        case 18:
        case 21: {
            // The pieces ended an earlier step at their landing points and have to go back to the
            // bowl they start from. Tool 18 tips them from the bowl beside the pan, tool 21 from
            // the one beside the trifle bowl.
            const Vec2* from = k == 18 ? kChocolateBowl : kBowlSideChocolate;
            for (int i = 0; i < 6; ++i) chocolatePieces_[i]->setPosition(from[i]);
            const Vec2 at = k == 18 ? kPanBowlSpot : kBowlSpot;
            smallBowlAt(at);
            f_.dropIn("triffle_w_chocolate_move.png", at, true, 111, [this] { meterStart(kWhiteChocolate, true); });
            break;
        }
        case 22: bowlDropIn("triffle_walnut_move.png", kWalnuts); break;
        case 23: bowlDropIn("triffle_cream_bowl_move.png", kCreamIntoBowl); break;
        case 24:
            // The base slid out with the bowl after the spoon step, to x = -502, and returns with
            // it by the same slide. The spoon's liquid left at that time too and is not brought
            // back.
            brownieLayer_->setVisible(true);
            brownieLayer_->setOpacity(255);
            slideIn(
                {brownieLayer_, bowlBack_, bowlFront_}, [this] { arriveWithPraise(24, bowlFront_, bowlShadow_); },
                [this] { f_.handOver(24, 25); });
            break;
        case 25: bowlDropIn("triffle_move_liquid_choco.png", kLiquidChocolate); break;
        case 26: bowlDropIn("triffle_mix_move_bowl.png", kWhiteMix); break;
        case 27: bowlDropIn("triffle_cream_bowl_move.png", kCreamLayer); break;
        case 28: bowlDropIn("triffle_last_brownie_move.png", kLastPiece); break;
        default: break;
    }
}

void Triffle_View::smallBowl(bool shown) {
    // The pair stands in for the carried bowl while something is poured: pieces and streams can be
    // drawn between the back and the front, which one picture would not allow.
    smallBowlBack_->setVisible(shown);
    smallBowlFront_->setVisible(shown);
}

void Triffle_View::smallBowlAt(Vec2 at) {
    smallBowlBack_->setPosition(at);
    smallBowlFront_->setPosition(at);
}

eng::Sprite* Triffle_View::pour(const char* format, Vec2 at, unsigned loops) {
    // Three frames of 0.2 s make 0.6 s a loop, so the 3 loops the callers ask for last 1.8 s, a
    // little less than their 2.0 s fades. The sprite then remains on screen, and the caller has to
    // hide it.
    eng::Sprite* s = prop(this, getFormatedString(format, 1), at);
    s->runAction(eng::Animate::create(kitchen::frameList(format, {1, 2, 3}, 0.2f, loops)));
    return s;
}

// ---- the brownie base -------------------------------------------------------------------------

void Triffle_View::tipBrowniePieces() {
    rate();
    play(kGlassBowl);
    park(f_.carrier);
    smallBowl(true);
    // Seven pieces simply fly; the eighth takes the same 1.0 s and also carries the chain, so the
    // end callback runs once, when the whole group has landed.
    for (int i = 0; i < 7; ++i) {
        browniePieces_[i]->setVisible(true);
        browniePieces_[i]->runAction(eng::MoveTo::create(1.0, kBrownieLanding[i]));
    }
    brownieLayer_->runAction(eng::FadeIn::create(1.0));
    browniePieces_[7]->setVisible(true);
    kitchen::stepChain(
        browniePieces_[7], {eng::MoveTo::create(1.0, kBrownieLanding[7])},
        [this] {
            for (eng::Sprite* piece : browniePieces_) piece->setVisible(false);
            smallBowl(false);
            starWithoutPraise(1, bowlFront_);
            random_appreciation();  // this rated step also praises
        },
        [this] { f_.handOver(1, 2); });
}

// A spoon taken again on its way back stops there: it follows the finger, and its glide's end no
// longer brings the rest's arrow back.
void Triffle_View::pickSpoon(Vec2 p) {
    f_.items.stop(f_.carrier);
    TapSound();
    f_.objectDrag = true;
    hideSettingOnShare();
    // The rim goes down to z 1 so that the spoon is drawn over the bowl while it is carried.
    liquidBowlFront_->setLocalZOrder(1);
    f_.carrier->setTag(3);
    f_.hideHint();
    f_.carrier->setTexture("triffle_spoon_with_liquid.png");
    f_.carrier->setPosition(p);
    ShowHint(2);
}

void Triffle_View::spoonOverBowl() {
    f_.hideHint();
    f_.objectDrag = false;
    showSettingOnShare();
    // Disarmed at once: during the 0.2 s glide to the target neither a move nor a tap may act on
    // the spoon. The meter start in the callback arms kEmptySpoon.
    armed_ = kNone;
    // From here until emptySpoon() ends, the trifle bowl's rim is drawn over the spoon, which
    // drops to z 0, and over the liquid at z 1.
    bowlFront_->setLocalZOrder(111);
    f_.carrier->runAction(eng::Sequence::create(eng::MoveTo::create(0.2, kSpoonTarget), eng::CallFunc::create([this] {
                                                    f_.carrier->setLocalZOrder(0);
                                                    spoonLiquid_->setLocalZOrder(1);
                                                    f_.carrier->setTexture("triffle_spoon.png");
                                                    spoonLiquid_->setVisible(true);
                                                    meterStart(kEmptySpoon, false);
                                                })));
}

void Triffle_View::emptySpoon() {
    rate();
    play(kGlassBowl);
    // The drop first narrows to 0.4 of its width while falling from y = 432 to 374, then flattens
    // to 0.2 of its height at 364. Only after this 1.0 s does it get the picture of the spread
    // liquid, at scale 1 again.
    kitchen::stepChain(
        spoonLiquid_,
        {eng::Spawn::create(eng::MoveTo::create(0.5, Vec2(516, 374)), eng::ScaleTo::create(0.5, 0.4f, 1)),
         eng::Spawn::create(eng::MoveTo::create(0.5, Vec2(516, 364)), eng::ScaleTo::create(0.5, 1, 0.2f))},
        [this] {
            spoonLiquid_->setTexture("triffle_liquid_spoon_2.png");
            spoonLiquid_->setScale(1);
            bowlFront_->setLocalZOrder(1);
            park(f_.carrier);
            for (eng::Sprite* s : {liquidBowlFront_, liquidBowlBack_, liquidBowlLiquid_, liquidBowlShadow_})
                s->setVisible(false);
            starWithoutPraise(3, spoonLiquid_);
        },
        [this] {
            // The base leaves with its contents, and the shadow is hidden because it does not
            // slide. Tool 4 then finds the place free for the stove.
            for (eng::Node* n : std::vector<eng::Node*>{bowlFront_, bowlBack_, brownieLayer_, spoonLiquid_})
                n->runAction(eng::MoveBy::create(0.5, kSlideOut));
            bowlShadow_->setVisible(false);
            f_.handOver(3, 4);
        });
}

// ---- the stove cycles -------------------------------------------------------------------------

void Triffle_View::stoveIn(int k) {
    // Runs for tools 4, 10 and 15. tipPan() slides the stove out by 1000 at the end of a cycle, so
    // the same slide fits again.
    slideIn(
        {stove_.stove(), stove_.knob()}, [this, k] { arriveWithPraise(k, stove_.stove()); },
        [this, k] { f_.handOver(k, k + 1); });
}

// The pan comes in; the knob then lights the burner, and a second later the next tool may be taken.
void Triffle_View::panIn(int k) {
    slideIn({panBack_, panFront_}, [this, k] { arriveWithPraise(k, panFront_); },
            [this, k] {
                // The star has been given on arrival, but the next tool is not freed here: that
                // waits for the knob, in burnerOn().
                f_.panel.restorePlate(k);
                ShowHint(3);
                armed_ = kBurnerOn;
            });
}

void Triffle_View::burnerOn() {
    // Clearing armed_ also keeps a second touch on the knob from scheduling another hand-over
    // during the 1.0 s delay.
    armed_ = kNone;
    stove_.lightUp();
    TapSound();
    f_.hideHint();
    f_.carrier->setTag(0);
    AddParticle(this, kBurner);
    const int k = atWork_;
    kitchen::after(stove_.knob(), 1.0f, [this, k] { f_.handOver(k, k + 1); });
}

void Triffle_View::pourWater() {
    rate();
    const int k = atWork_;
    f_.carrier->runAction(eng::Animate::create(kitchen::frameRange("triffle_jug_anim_%d.png", 1, 3, 0.4f)));
    eng::Sprite* stream = hidden(prop(this, "MSV_water_jug_water_anim_1.png", kWaterStream, 100));
    stream->setScaleX(-1);
    panContent_->setTexture("triffle_pan_water.png");
    // tipPan() hid this sprite at the end of the cycle before, so for tool 17 it has to be made
    // visible as well as transparent before the fade.
    panContent_->setVisible(true);
    panContent_->setOpacity(0);
    panContent_->runAction(eng::Sequence::create(eng::DelayTime::create(0.8),
                                                 eng::CallFunc::create([] { play("water pour.mp3"); }),
                                                 eng::FadeIn::create(1.0)));
    // The stream is added at z 100 and the jug was set to 100 by meterStart(), so a rim at 111
    // hides their lower ends and the water seems to fall into the pan.
    panFront_->setLocalZOrder(111);
    // The stream waits 0.8 s and then runs 3 frames x 0.2 s x 5 loops = 3.0 s. The water has faded
    // in by 1.8 s, so the pan is full before the stream stops and the steam starts at 3.8 s.
    kitchen::stepChain(
        stream,
        {eng::DelayTime::create(0.8), eng::Show::create(),
         eng::Animate::create(kitchen::frameList("MSV_water_jug_water_anim_%d.png", {1, 2, 3}, 0.2f, 5))},
        [this, stream, k] {
            stream->setVisible(false);
            stove_.startSteam();
            panFront_->setLocalZOrder(1);
            park(f_.carrier);
            starWithoutPraise(k, panBack_);
        },
        [this, k] { f_.handOver(k, k + 1); });
}

void Triffle_View::tipChocolate() {
    play(kWhitePiece);
    armed_ = kNone;
    kitchen::showRating(this, StopProgressBar());  // no click on this tap
    park(f_.carrier);
    smallBowl(true);
    for (int i = 0; i < 6; ++i) {
        chocolatePieces_[i]->setVisible(true);
        chocolatePieces_[i]->runAction(eng::MoveTo::create(1.0, kChocolatePan[i]));
    }
    // Piece 1 is already flying; the chain on it is merely a 1.0 s clock equal to the flight time.
    // The pieces stay visible in the pan until stir() fades them.
    kitchen::stepChain(
        chocolatePieces_[1], {eng::DelayTime::create(1.0)},
        [this] {
            smallBowl(false);
            panFront_->setLocalZOrder(1);
            park(f_.carrier);
            starWithoutPraise(7, panBack_);
        },
        [this] { f_.handOver(7, 8); });
}

// The spatula comes down into the pan, behind its rim: on the meter for the chocolate and the
// cream (tools 8 and 13); by itself, without one, for the white chocolate.
void Triffle_View::spatulaIn(bool rated) {
    panFront_->setLocalZOrder(111);
    f_.dropIn("triffle_pan_spatula.png", Vec2(327, 555), false, -1, [this, rated] {
        if (rated) {
            meterStart(kStir, false);
            return;
        }
        ShowHint(5);
        armed_ = kStir;
        f_.carrier->setTag(kWhiteStirTag);
    });
}

void Triffle_View::stir() {
    // The pieces melt into the contents during the first second. For the cream (tool 13) they are
    // already transparent from the chocolate's stir, so the fade changes nothing.
    for (eng::Sprite* piece : chocolatePieces_) piece->runAction(eng::FadeOut::create(1.0));
    const int k = atWork_;
    // Tool 18 reaches this through tipWhiteChocolate(), which has already shown a rating and given
    // the star. That is why the rating, the meter call and the star are skipped for it here.
    const bool white = k == 18;  // the white chocolate's stir has no meter
    armed_ = kNone;
    TapSound();
    f_.hideHint();
    eng::Sprite* spatula = f_.carrier;
    // A full stroke takes 2.0 s but the frames last 3.0 s, or 2.7 s for the cream, so the spatula
    // is stopped in mid-stroke. It repeats without end and must be stopped before the carrier is
    // used again.
    spatula->runAction(eng::RepeatForever::create(eng::Sequence::create(eng::MoveBy::create(1.0, Vec2(140, 0)),
                                                                        eng::MoveBy::create(1.0, Vec2(-140, 0)))));
    // The sound loops, so its id is kept for stopEffect(). mix() stores its own loop in the same
    // field, which works because the two steps do not overlap.
    stirSound_ = eng::Audio::getInstance()->playEffect(kStirSound, true);
    eng::Animation* frames;
    if (white)
        frames = kitchen::frameList("triffle_w_choco_anim_%d.png", {1, 2, 3, 4, 3, 4, 5, 4, 5, 6}, 0.3f);
    else if (k == 13)
        frames = kitchen::frameList("triffle_cream_anim_%d.png", {1, 2, 3, 4, 3, 4, 5, 4, 5}, 0.3f);
    else
        frames = kitchen::frameList("triffle_chocolate_anim_%d.png", {1, 2, 3, 4, 3, 4, 5, 4, 5, 6}, 0.3f);
    if (!white) kitchen::showRating(this, StopProgressBar());
    kitchen::stepChain(
        panContent_, {eng::Animate::create(frames)},
        [this, spatula, white, k] {
            eng::Audio::getInstance()->stopEffect(stirSound_);
            spatula->stopAllActions();
            if (!white) Go_Progressbar();
            AddParticle(this, panContent_->position());
            spatula->setScale(1);
            park(spatula);
            panFront_->setLocalZOrder(1);
            if (!white) star(k, false);
        },
        [this, k] { f_.handOver(k, k + 1); }, white ? 1.0f : kHandOverAfter);
}

void Triffle_View::creamIntoPan() {
    rate();
    park(f_.carrier);
    smallBowl(true);
    creamPour_->setVisible(true);
    creamPour_->runAction(eng::ProgressTo::create(2.0, 0));
    eng::Sprite* stream = pour("triffle_creamm_bowl_anim_%d.png", Vec2(347, 465), 3);
    play(kWhiteLiquid);
    panContent_->setVisible(true);
    panContent_->setOpacity(0);
    panContent_->setTexture("triffle_pan_cream.png");
    // The cream picture gets its own scale and place in the pan, in place of the values set in
    // buildScene().
    panContent_->setScale(1.2f, 1);
    panContent_->setPosition(412, 496);
    kitchen::stepChain(
        panContent_, {eng::FadeIn::create(2.0)},
        [this, stream] {
            stream->setVisible(false);
            // tipPan() hid the steam at the end of the first cycle; showing the node is enough,
            // since the steam itself was not stopped.
            stove_.steam()->setVisible(true);
            smallBowl(false);
            starWithoutPraise(12, panFront_);
        },
        [this] { f_.handOver(12, 13); });
}

// The white chocolate pieces fly from the small bowl into the pan (tool 18) or into the trifle bowl
// (tool 21); the pan's spatula then comes by itself.
void Triffle_View::tipWhiteChocolate() {
    rate();
    const int k = atWork_;
    park(f_.carrier);
    smallBowl(true);
    const Vec2* to = k == 18 ? kWhitePan : kTrifleChocolate;
    for (int i = 0; i < 6; ++i) {
        eng::Sprite* piece = chocolatePieces_[i];
        // The same six sprites were dark chocolate before. stir() faded them out, so they need the
        // white picture and full opacity before they can fly again.
        piece->setTexture("triffle_single_white_chocolate.png");
        piece->setVisible(true);
        piece->setOpacity(255);
        piece->runAction(eng::MoveTo::create(1.0, to[i]));
    }
    kitchen::stepChain(
        chocolatePieces_[1], {eng::DelayTime::create(1.0)},
        [this, k] {
            play(kWhitePiece);
            smallBowl(false);
            if (k == 18) panFront_->setLocalZOrder(1);
            park(f_.carrier);
            starWithoutPraise(k, k == 18 ? static_cast<eng::Node*>(panBack_) : bowlFront_);
        },
        [this, k] {
            // The trifle bowl's step is finished here. For the pan the plate is restored, but tool
            // 19 has to wait until stir() has run with atWork_ still at 18.
            if (k == 21) {
                f_.handOver(21, 22);
                return;
            }
            f_.panel.restorePlate(18);
            spatulaIn(false);
        });
}

// The liquid bowl comes in beside the stove; the knob then puts the burner out and the pan is
// tipped into the bowl.
void Triffle_View::liquidBowlIn(int k) {
    // At its first use the bowl was hidden at x = 216, not slid out. It is set to 216 - 1100 =
    // -884 so that the slide ends at 116, over the moved shadow. For tools 14 and 19 tipPan() has
    // already slid it back to -884.
    if (k == 9) {
        liquidBowlShadow_->setPosition(116, 293);
        for (eng::Sprite* s : {liquidBowlBack_, liquidBowlFront_}) s->setPosition(216 - 1100, 351);
    }
    // The liquid is not part of the slide: it waits at its final place with opacity 0, and
    // tipPan() fades it in. It has to be placed anew for each cycle, because it slides out
    // together with the bowl.
    liquidBowlLiquid_->setPosition(115, 387);
    liquidBowlLiquid_->setScaleX(0.95f);
    liquidBowlLiquid_->setTexture(k == 9 ? "triffle_chocolate_anim_6.png" : "triffle_cream_anim_5.png");
    liquidBowlLiquid_->setVisible(true);
    liquidBowlLiquid_->setOpacity(0);
    liquidBowlBack_->setVisible(true);
    liquidBowlFront_->setVisible(true);
    slideIn({liquidBowlBack_, liquidBowlFront_}, [this, k] { arriveWithPraise(k, liquidBowlBack_, liquidBowlShadow_); },
            [this, k] {
                f_.panel.restorePlate(k);
                ShowHint(3);
                armed_ = kBurnerOff;
            });
}

// While the burner is on its loop plays on through page turns; only this knob touch stops it.
void Triffle_View::burnerOff() {
    stove_.turnOff();
    armed_ = kNone;
    TapSound();
    f_.hideHint();
    f_.carrier->setTag(0);
    AddParticle(this, kBurner);
    // The pan can be tipped 1.5 s after the knob was touched; until then armed_ is kNone and
    // touches on it do nothing.
    kitchen::after(this, 1.5f, [this] {
        ShowHint(4);
        armed_ = kTipPan;
    });
}

void Triffle_View::tipPan() {
    TapButtonSound();
    stove_.steam()->setVisible(false);
    armed_ = kNone;
    // The pan's contents give way to panFill_, a bar that drains while the pan is tilted by 40
    // degrees.
    panContent_->setVisible(false);
    panFill_->setVisible(true);
    liquidBowlShadow_->setVisible(false);
    panBack_->setPosition(304, 539);
    panFront_->setPosition(433, 581);
    panBack_->setRotation(-40);
    panFront_->setRotation(-40);
    TapSound();
    f_.hideHint();
    const int k = atWork_;
    const char* frames = k == 9    ? "triffle_choco_anim_%d.png"
                         : k == 14 ? "triffle_cream_fall_anim_%d.png"
                                   : "triffle_white_choco_anim_%d.png";
    eng::Sprite* stream;
    // The chocolate is the first pour and uses panFill_ as it was built. The cream and the white
    // chocolate find it drained to 0, so the other branch refills it to 100, changes its picture
    // and moves it.
    if (k == 9) {
        stream = prop(this, getFormatedString(frames, 1), Vec2(180, 389), 1);
        liquidBowlFront_->setLocalZOrder(111);
        panFill_->runAction(eng::ProgressTo::create(2.0, 0));
        play(kWhiteLiquid);
        liquidBowlLiquid_->runAction(eng::FadeIn::create(1.7));
    } else {
        stream = prop(this, getFormatedString(frames, 1), Vec2(173, 382), 1);
        panFront_->setLocalZOrder(1);
        panFront_->setLocalZOrder(111);
        liquidBowlFront_->setLocalZOrder(111);
        play(kWhiteLiquid);
        panFill_->setPercentage(100);
        panFill_->setSprite(eng::Sprite::create("triffle_cream_anim_r.png"));
        panFill_->setPosition(327, 500);
        panFill_->runAction(eng::ProgressTo::create(k == 14 ? 2.2 : 2.4, 0));
        liquidBowlLiquid_->setPosition(119, 362);
        liquidBowlLiquid_->runAction(eng::FadeIn::create(1.7));
    }
    // The stream plays 3 frames x 0.2 s x 4 loops = 2.4 s, and the drain times of 2.0, 2.2 and 2.4
    // s are chosen to end no later. The pan then jumps straight to its off-screen home, upright,
    // before the bowl and the stove slide out 1.0 s later.
    stream->runAction(eng::Sequence::create(
        eng::Animate::create(kitchen::frameList(frames, {1, 2, 3}, 0.2f, 4)), eng::CallFunc::create([this, stream, k] {
            AddParticle(this, liquidBowlFront_->position());
            stream->setVisible(false);
            if (k != 9) panFront_->setLocalZOrder(1);
            panBack_->setPosition(kPanBackHome);
            panFront_->setPosition(kPanFrontHome);
            panBack_->setRotation(0);
            panFront_->setRotation(0);
            liquidBowlFront_->setLocalZOrder(1);
        }),
        eng::DelayTime::create(1.0), eng::CallFunc::create([this] {
            for (eng::Node* n : std::vector<eng::Node*>{liquidBowlFront_, liquidBowlBack_, liquidBowlLiquid_,
                                                        stove_.stove(), stove_.knob()})
                n->runAction(eng::MoveBy::create(0.5, kSlideOut));
        }),
        eng::DelayTime::create(0.5), eng::CallFunc::create([this, k] { f_.handOver(k, k + 1); })));
}

// ---- the layering -----------------------------------------------------------------------------

void Triffle_View::bowlDropIn(const char* picture, int armed) {
    // The four layering bowls and the walnut bowl land at the same spot, so the small bowl pair is
    // placed there before the tap can swap it in.
    smallBowlAt(kBowlSpot);
    f_.dropIn(picture, kBowlSpot, true, 111, [this, armed] { meterStart(armed, true); });
}

void Triffle_View::walnuts() {
    rate();
    park(f_.carrier);
    walnutTimer_->setVisible(true);
    smallBowl(true);
    eng::ParticleSystem* fall = eng::ParticleSystem::create("triffle_walnuts_part.plist");
    addChild(fall);
    fall->setPosition(372, 469);
    play(kWhitePiece);
    // The layer fades in over the same 2.0 s that the drain bar takes, so the bowl empties as the
    // trifle fills. The particles are hidden at the end of the chain.
    walnutLayer_->runAction(eng::FadeIn::create(2.0));
    kitchen::stepChain(
        walnutTimer_, {eng::ProgressTo::create(2.0, 20)},
        [this, fall] {
            fall->setVisible(false);
            smallBowl(false);
            park(f_.carrier);
            starWithoutPraise(22, bowlFront_);
        },
        [this] {
            // No arrow for tool 23, though it may be taken now.
            KF::HandOver h;
            h.reHint = false;
            f_.handOver(22, 23, h);
        });
}

void Triffle_View::creamIntoBowl() {
    rate();
    park(f_.carrier);
    bowlTimer_->setVisible(true);
    smallBowl(true);
    creamTop_->runAction(eng::FadeIn::create(2.0));
    eng::Sprite* stream = pour("triffle_creamm_bowl_anim_%d.png", Vec2(424, 374), 3);
    play(kWhiteLiquid);
    kitchen::stepChain(
        bowlTimer_, {eng::ProgressTo::create(2.0, 20)},
        [this, stream] {
            stream->setVisible(false);
            smallBowl(false);
            park(f_.carrier);
            starWithoutPraise(23, bowlFront_);
        },
        [this] { mixerIn(); });
}

// The mixer comes by itself, behind the trifle bowl's rim.
void Triffle_View::mixerIn() {
    f_.panel.restorePlate(23);
    bowlFront_->setLocalZOrder(111);
    // The tilt is set on the shared carrier, so mix() turns it back to 0 before parking it.
    f_.carrier->setRotation(-10);
    f_.dropIn("mixer_ani1.png", Vec2(354, 429), false, -1, [this] {
        ShowHint(7);
        armed_ = kMixer;
    });
}

void Triffle_View::mix() {
    TapSound();
    armed_ = kNone;
    f_.hideHint();
    eng::Sprite* mixer = f_.carrier;
    // Two endless actions run side by side, the swing and the spinning picture; stopAllActions()
    // below ends both.
    mixer->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(1.0, Vec2(95, -7)), eng::MoveBy::create(1.0, Vec2(-95, 7)))));
    mixer->runAction(eng::RepeatForever::create(
        eng::Animate::create(kitchen::frameList("mixer_ani%d.png", {1, 2}, 0.3f))));
    creamTop_->runAction(eng::FadeOut::create(1.0));
    walnutLayer_->runAction(eng::FadeOut::create(1.0));
    // The pieces stay partly visible in the mix at opacity 200 and later leave with the bowl, so
    // they are in the list of leaving nodes too.
    for (eng::Sprite* piece : chocolatePieces_) piece->runAction(eng::FadeTo::create(1.0, 200));
    stirSound_ = eng::Audio::getInstance()->playEffect("blender.mp3", true);
    // The fade of 0.2 s and 11 frames of 0.3 s make 3.5 s of mixing. After a pause of 1.0 s the
    // bowl slides out for 0.5 s, and tool 24 is freed at 5.0 s, when the place is empty for the
    // brownie base.
    whiteMixLayer_->runAction(eng::Sequence::create(
        eng::FadeIn::create(0.2),
        eng::Animate::create(kitchen::frameList("triffle_w_anim_%d.png", {1, 2, 3, 4, 3, 4, 5, 4, 5, 4, 5}, 0.3f)),
        eng::CallFunc::create([this, mixer] {
            bowlFront_->setLocalZOrder(1);
            mixer->stopAllActions();
            mixer->setRotation(0);
            park(mixer);
            eng::Audio::getInstance()->stopEffect(stirSound_);
            AddParticle(this, whiteMixLayer_->position());
        }),
        eng::DelayTime::create(1.0), eng::CallFunc::create([this] {
            std::vector<eng::Node*> leaving{bowlBack_, bowlFront_, whiteMixLayer_};
            leaving.insert(leaving.end(), std::begin(chocolatePieces_), std::end(chocolatePieces_));
            for (eng::Node* n : leaving) n->runAction(eng::MoveBy::create(0.5, kSlideOut));
            bowlShadow_->setVisible(false);
        }),
        eng::DelayTime::create(0.5), eng::CallFunc::create([this] { f_.handOver(23, 24); })));
}

// Tools 25 to 27: liquid chocolate, the white mix and cream poured as layers onto the brownie base.
void Triffle_View::pourLayer() {
    struct Layer {
        const char* timer;
        const char* frames;
        Vec2 at;
        eng::Sprite* layer;
    };
    const int k = atWork_;
    const Layer rows[3] = {
        {"triffle_rotate_choco.png", "triffle_chocolate_bowl_anim_%d.png", Vec2(430, 374), chocolateLayer_},
        {"triffle_rotate_mix.png", "triffle_ww_bowl_anim_%d.png", Vec2(430, 374), mixLayer_},
        {"triffle_r_cream.png", "triffle_creamm_bowl_anim_%d.png", Vec2(424, 374), creamLayer_},
    };
    // atWork_ must be 25, 26 or 27 here; tool 26 gives row 1, the mix. The table is local and gone
    // before the callbacks run, so they capture the stream and k, not the row.
    const Layer& r = rows[k - 25];
    rate();
    park(f_.carrier);
    // The bar was left at 20 by creamIntoBowl(), or at 0 by the layer before, so it is refilled
    // and given the new bowl's picture before it drains.
    bowlTimer_->setPercentage(100);
    bowlTimer_->setSprite(eng::Sprite::create(r.timer));
    bowlTimer_->setScale(1);
    bowlTimer_->setVisible(true);
    smallBowl(true);
    eng::Sprite* stream = pour(r.frames, r.at, 3);
    r.layer->runAction(eng::FadeIn::create(2.0));
    play(kWhiteLiquid);
    kitchen::stepChain(
        bowlTimer_, {eng::ProgressTo::create(2.0, 0)},
        [this, stream, k] {
            stream->setVisible(false);
            smallBowl(false);
            park(f_.carrier);
            starWithoutPraise(k, bowlFront_);
        },
        [this, k] { f_.handOver(k, k + 1); });
}

void Triffle_View::lastPiece() {
    rate();
    park(f_.carrier);
    smallBowl(true);
    lastPiece_->setVisible(true);
    play(kWhitePiece);
    // The piece was built turned by 50 degrees at scale 0.6; turning by -50 sets it upright as it
    // grows to 0.8 and lands on the cream.
    kitchen::stepChain(
        lastPiece_,
        {eng::Spawn::create(eng::MoveTo::create(1.0, Vec2(505, 424)), eng::RotateBy::create(1.0, -50),
                            eng::ScaleTo::create(1.0, 0.8f))},
        [this] {
            smallBowl(false);
            starWithoutPraise(28, bowlFront_);
        },
        [this] { endOfTheDish(); });
}

// The trifle moves to the right while the panel leaves at once and the score board opens over it.
void Triffle_View::endOfTheDish() {
    f_.panel.restorePlate(28);
    // Tool 28 is the last one, so -1 is passed in place of a following index.
    f_.panel.setNext(-1);
    ViewCompletParticl(this);
    CommonPanelExit(f_.panel.layer(), 1);
    struct Part {
        eng::Node* node;
        Vec2 to;
        float scale;
    };
    // The targets are absolute, one for each part, since the parts do not share a centre. Scales
    // are final values as well: the chocolate layer goes from 0.86 to 0.9, while the bowl stays at
    // 1.
    const Part parts[] = {
        {lastPiece_, {876, 483}, 1},     {bowlBack_, {870, 404}, 1},       {bowlFront_, {870, 404}, 1},
        {chocolateLayer_, {869, 415}, 0.9f}, {creamLayer_, {876, 441}, 0.8f}, {mixLayer_, {869, 435}, 0.85f},
        {brownieLayer_, {869, 389}, 1},  {bowlShadow_, {866, 330}, 1},
    };
    for (const Part& p : parts)
        p.node->runAction(eng::Spawn::create(eng::MoveTo::create(1.0, p.to), eng::ScaleTo::create(1.0, p.scale)));
    AddScoreBord(this);
}
