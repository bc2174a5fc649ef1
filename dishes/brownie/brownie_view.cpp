/*
 * Runs the first screen of the brownie dish as a chain of tools numbered 0 to 21. A tap on the
 * tool panel reaches toolEntry, which brings in props or the shared carried sprite; delayed
 * callbacks then set armed_ to the one gesture the scene now waits for. The touch handlers
 * dispatch on armed_, the matching step clears it and plays its animation, and stepDone or
 * timedDone closes the step before the next tool is handed over. Since one carrier sprite plays
 * jug, bowls, spoons, mixer and shaker in turn, each arrival must reset whatever an earlier step
 * changed on it. After tool 21 the scene is replaced by BrownieView4.
 */
#include "dishes/brownie/brownie_view.h"

#include <cmath>

#include "dishes/brownie/brownie_view4.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/round_fade.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::after;
using kitchen::frameList;
using kitchen::frameRange;
using kitchen::park;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;

namespace {

using KF = kitchen::KitchenFrame;

// The first number is the id given to ShowHint. Id 0 has no row because ShowHint treats it as no
// hint at all.
const kitchen::HintTable kHints = {
    {1, 525, 398, 2},  // the cut food waits to be carried
    {2, 800, 327, 2},  // the brownie bowl while the food is carried
    {3, 351, 233, 3},  // the stove knob
    {4, 832, 419, 1},  // the cocoa spoon or the flour bag waits
    {5, 495, 463, 2},  // the batter bowl while a spoon is carried
    {6, 242, 378, 3},  {7, 344, 575, 0},  {8, 169, 395, 2},  {9, 748, 484, 1},
    {10, 214, 474, 2}, {11, 134, 486, 0}, {12, 470, 476, 0},
};

// Spans x 284 to 634 and y 193 to 543. Just the start of a stroke is tested against it; strokeEnds
// accepts a release outside the board.
const eng::Rect kBoard(284, 193, 350, 350);       // where a knife stroke may begin
// Spans x 700 to 900 and y 400 to 540, and counts only while the bag's tag is kBagGivesSpoon.
const eng::Rect kFlourMouth(700, 400, 200, 140);  // the flour bag's opening
// The food counts as dropped as soon as its bounding box covers this point, with the finger still
// down; no release over the bowl is needed.
const Vec2 kBrownieBowlDrop(751, 302);
const Vec2 kChocolateRest(469, 323);
// Must match where foodArrives leaves the butter: it is built at y 1332 and falls by 1000, which
// gives 332. The chocolate is instead moved to its own rest after the last cut.
const Vec2 kButterRest(480, 332);
const Vec2 kCocoaSpoonRest(775, 449);
const Vec2 kCocoaDrop(490, 490);
const Vec2 kFlourDrop(506, 500);
const Vec2 kFlourSpoonBack(798, 441);
// The flour bag's tag: it gives the spoon, or the spoon is out (kitchen::kFlourSpoonOut: carried or
// on its way back), or the spoon has reached the bowl.
constexpr int kBagGivesSpoon = 0;
// With this tag neither the bag's opening nor the spoon reacts to touches, because takeFlourSpoon
// accepts just the other two values.
constexpr int kSpoonInBowl = -1;
// Indexed by eggCount_. Eggs 1 and 2 take their arrival x from here, and all three are placed on
// their point once the shell is open.
const Vec2 kEggPoints[3] = {{374, 378}, {434, 378}, {404, 362}};

// In the order of the four mixer steps: tools 9, 14, 17 and 21. mix() picks the entry by tool
// number.
const char* const kMixFormats[] = {"brownie_choco_butter_mix_anim_%d.png", "brownie_coco_suger_anim_%d.png",
                                   "brownie_egg_mix_anim_%d.png", "brownie_wal_anim_%d.png"};

// A timed step's meter, stopped by a tap on `n`.
KF::MeterStart tapOn(eng::Node* n) {
    KF::MeterStart m;
    m.stopper = n;
    return m;
}

float rnd() { return eng::Random::getInstance()->next01(); }
// Linear between the ends: between(0.5, 2.0) with a draw of 0.25 gives 0.5 + 1.5 x 0.25 = 0.875.
float between(float lo, float hi) { return lo + (hi - lo) * rnd(); }

void play(const char* file) { eng::Audio::getInstance()->playEffect(file); }

eng::Action* moveBy(float t, Vec2 by) { return eng::MoveBy::create(t, by); }
// The back ease overshoots the target and settles on it, so the end point is the same as with
// moveBy and later steps can rely on it.
eng::Action* easedBy(float t, Vec2 by) { return eng::EaseBackOut(eng::MoveBy::create(t, by)); }
eng::CallFunc* call(std::function<void()> fn) { return eng::CallFunc::create(std::move(fn)); }
eng::DelayTime* wait(float t) { return eng::DelayTime::create(t); }

// Makes hidden props with a random turn of 0 to maxTurn degrees. The result keeps the order of
// `at`, which matters because tipPieces and tipWalnuts pair each index with a landing point: nine
// starts need nine targets.
std::vector<eng::Sprite*> scatter(eng::Node* parent, const char* file, std::initializer_list<Vec2> at, int maxTurn) {
    std::vector<eng::Sprite*> v;
    for (Vec2 p : at) {
        eng::Sprite* s = prop(parent, file, p);
        s->setVisible(false);
        s->setRotation(float(eng::randomInt(0, maxTurn)));
        v.push_back(s);
    }
    return v;
}

}  // namespace

eng::Scene* Brownie_View::createScene() { return eng::Scene::with<Brownie_View>(); }

Brownie_View* Brownie_View::create() { return eng::create<Brownie_View>(); }

// Builds in dependency order: the frame first, then the carrier that the particles hang on, the
// meter, the panel and the props. finish comes last, and its callback starts the taps, so no touch
// step can meet a half-built scene.
bool Brownie_View::init() {
    if (!eng::Layer::init()) return false;
    KF::Start start;
    start.name = "Brownie_View";
    start.hintZ = 100;
    start.settingZ = 20000;
    start.namePanelZ = 112;
    f_.begin(this, start);
    f_.useShape(kitchen::KitchenFrame::Shape::NextIndex);
    f_.hints = kHints;

    f_.makeCarrier(this, "", 100);
    // Both particle systems are children of the carrier, so they follow the spoon or shaker by
    // themselves and their positions are relative to it.
    flourParticle_ = kitchen::stoppedParticle(f_.carrier, "flour_particle.plist", Vec2(35, 50), 1);
    saltParticle_ = kitchen::stoppedParticle(f_.carrier, "SugarParticle.plist", S(42, 128), 102);
    saltParticle_->setRotation(-210);

    f_.meter.build(this, &f_.gate, kitchen::TimingMeter::Config::delayedStart(112));

    // The position in this list is the tool number that toolEntry receives, so adding or moving a
    // picture shifts every later number in the tables, the switch and the handOver calls. The
    // mixer picture, for example, sits at 9, 14, 17 and 21.
    f_.panel.build(this, kitchen::ToolPanel::Config::nextIndex(
                             {"brownie_panel_tool_1.png", "brownie_panel_tool_2.png",  "brownie_panel_tool_3.png",
                              "triffle_panel_tool_5.png", "brownie_panel_tool_12.png", "MSV_panel_item_4.png",
                              "brownie_panel_tool_4.png", "brownie_panel_tool_13.png", "brownie_panel_tool_14.png",
                              "mac_panel_tool_11.png",    "brownie_panel_tool_5.png",  "brownie_panel_tool_6.png",
                              "brownie_panel_tool_7.png", "brownie_panel_tool_8.png",  "mac_panel_tool_11.png",
                              "brownie_panel_tool_9.png", "brownie_panel_tool_10.png", "mac_panel_tool_11.png",
                              "MSV_panel_item_1.png",     "mac_panel_tool_15.png",     "brownie_panel_tool_11.png",
                              "mac_panel_tool_11.png"},
                             99));
    f_.pagePulse = {};  // the kit's ScaleInOutEffect

    buildScene();

    f_.finish(KF::Finish{}, this, [this] { f_.startTaps(); });
    f_.carrier->setTag(-1);
    return true;
}

// Creates all the props up front, most of them off screen by 1000 along the axis they will travel.
// Back halves are created before the contents and front halves after them, so that food lies
// inside pan and bowls where the z-orders are equal.
void Brownie_View::buildScene() {
    kitchen::Stove::Config stove;
    // Slides are relative moves, so the start decides the end: -590 + 1000 puts the stove at x
    // 410, and the knob goes from -593 to 407 with it.
    stove.at = Vec2(-590, 350);
    stove.knobAt = Vec2(-593, 286);
    stove.knobOnScreen = true;
    stove.parked = false;
    stove.loop.clear();
    stove.flameGrow = 0;
    // The double boiler's steam: started when the water boils, hidden when the boiler leaves.
    stove.steamAt = Vec2(415, 498);
    stove.steamZ = 1;
    // Turning the knob off leaves the steam on; knobOff hides it 1.5 s later, at the moment the
    // double boiler slides away.
    stove.offStopsSteam = false;
    stove_.build(this, stove);
    board_ = prop(this, "brownie_cutting_pad.png", Vec2(-530, 308));
    chocolate_ = prop(this, "brownie_chocolate_bar_1.png", Vec2(476, 1337));
    butter_ = prop(this, "brownie_butter_1.png", Vec2(480, 1332));
    knife_ = prop(this, "CommonIndicaionKinfe1.png", kParked, 5);
    knife_->setVisible(false);
    // The shadow stands in its final place and is just shown or hidden; the bowl halves travel
    // from x 1766 to 766 to stand over it.
    bowlShadow_ = prop(this, "brownie_bowl_shadow.png", Vec2(766, 212));
    bowlShadow_->setVisible(false);
    bowlBack_ = prop(this, "brownie_bowl_back.png", Vec2(1766, 261));
    bowlFront_ = prop(this, "brownie_bowl_front.png", Vec2(1766, 261), 2);
    panBack_ = prop(this, "brownie_pan_back.png", Vec2(-592, 475));
    // Already at its final place inside the pan, but fully transparent until pourWater fades it
    // in.
    panWater_ = prop(this, "triffle_pan_water.png", Vec2(411, 508));
    panWater_->setScale(1.25f);
    panWater_->setOpacity(0);
    buildBubbles();
    meltBack_ = prop(this, "brownie_orange_bowl_back.png", Vec2(408, 1520));
    // These two halves stand in for a carried bowl while it is emptied, so the pieces can pass
    // between back and front. The chocolate, butter, sugar and walnut steps share them, so each
    // step must leave them hidden and upright.
    tipBack_ = prop(this, "mac_common_bowl_back.png", Vec2(590, 640));
    tipBack_->setVisible(false);
    // One sprite shows the bowl's main contents from melted chocolate to finished batter; the
    // mixing steps change its picture instead of adding sprites.
    batter_ = prop(this, "brownie_melt_choco.png", Vec2(399, 552));
    batter_->setOpacity(0);
    meltedButter_ = prop(this, "brownie_melt_butter.png", Vec2(409, 532));
    meltedButter_->setOpacity(0);
    // Two sprites, because spoonfulDrops uses the spoonful count as an index and spoonfulDone ends
    // the step at two.
    for (int n = 0; n < 2; ++n) {
        eng::Sprite* s = prop(this, "brownie_spoon_powder.png", Vec2(441, 430), 1);
        s->setVisible(false);
        spoonfulSprites_.push_back(s);
    }
    bowlSugar_ = prop(this, "brownie_bowl_suger.png", Vec2(442, 366), 1);
    bowlSugar_->setOpacity(0);
    pieces_ = scatter(
        this, "brownie_chocolate_single_piece.png",
        {{552, 602}, {581, 618}, {565, 633}, {599, 644}, {584, 656}, {612, 674}, {580, 607}, {574, 649}, {621, 652}},
        259);
    bowlVanilla_ = prop(this, "brownie_bowl_vanila.png", Vec2(442, 369), 1);
    bowlVanilla_->setOpacity(0);
    // All three eggs are built at the first egg's start. eggArrives moves the second and third to
    // their own x before they fall.
    for (int n = 0; n < 3; ++n)
        eggs_.push_back(prop(this, "Egg_Anim1.png", Vec2(374 * kitchen::sx(), 500 * kitchen::sy() + 1000), 1));
    sugarStream_ = kitchen::drainBar(this, "brownie_suger_rotated.png", Vec2(555, 483));
    sugarStream_->setVisible(false);
    sugarParticle_ = kitchen::stoppedParticle(this, "brownie_suger_part.plist", Vec2(517, 430), 1);
    bowlFlour_ = prop(this, "brownie_bowl_flour.png", Vec2(412, 383), 1);
    bowlFlour_->setOpacity(0);
    bowlSalt_ = prop(this, "brownie_bowl_salt.png", Vec2(412, 383), 1);
    bowlSalt_->setOpacity(0);
    walnuts_ = scatter(
        this, "brownie_single_walnut.png",
        {{619, 533}, {595, 526}, {607, 507}, {586, 510}, {570, 491}, {588, 485}, {553, 468}, {573, 465}, {555, 448}},
        359);
    meltFront_ = prop(this, "brownie_orange_bowl_front.png", Vec2(408, 1520));
    panFront_ = prop(this, "brownie_pan_front.png", Vec2(-592, 475));
    tipFront_ = prop(this, "mac_common_bowl_front.png", Vec2(590, 640));
    tipFront_->setVisible(false);
    cocoaShadow_ = prop(this, "brownie_cocoaP_shadow.png", Vec2(691, 227));
    cocoaShadow_->setVisible(false);
    cocoaBack_ = prop(this, "brownie_cocoaP_back.png", Vec2(1691, 399));
    cocoaPowder_ = prop(this, "brownie_cocoaPowder.png", Vec2(1691, 373));
    cocoaFront_ = prop(this, "brownie_cocoaP_front.png", Vec2(1691, 305));
    // Waits hidden at its final place. The carrier shows the same picture while it travels here
    // and is then swapped for this sprite.
    flourBag_ = prop(this, "MSV_move_flour.png", Vec2(751, 372));
    flourBag_->setVisible(false);
    flourBag_->setTag(kBagGivesSpoon);
}

void Brownie_View::buildBubbles() {
    // The bubbles are children of the water, so these points are relative to it and the bubbles
    // leave the screen along with it.
    for (Vec2 at : {Vec2(33, 26), Vec2(84, 37), Vec2(105, 21), Vec2(161, 29)}) {
        eng::Sprite* b = prop(panWater_, "WaterBubbleFrame_1.png", S(at.x, at.y), 1);
        b->setVisible(false);
        b->setScale(0);
        b->setRotation(360 * rnd());
        bubbles_.push_back(b);
    }
}

// The water boils: each bubble pops and swells for ever, every random value drawn once as its
// cycles are built; the growing time is shared.
void Brownie_View::startBubbles() {
    // The frames are shared by all the bubbles, while the waits differ from bubble to bubble, so
    // they do not pop together.
    eng::Animation* pop = frameRange("WaterBubbleFrame_%d.png", 2, 4, 0.04f);
    const float grow = between(0.2f, 0.8f);
    for (eng::Sprite* b : bubbles_) {
        b->setVisible(true);
        b->runAction(eng::RepeatForever::create(eng::Sequence::create(
            wait(between(0.5f, 2.0f)), call([b] { b->setTexture("WaterBubbleFrame_1.png"); }), eng::FadeIn::create(0),
            eng::ScaleTo::create(0, 0), eng::ScaleTo::create(grow, between(0.5f, 0.8f)), eng::Animate::create(pop),
            eng::FadeOut::create(0.1))));
        // A second endless loop on the same sprite. Its length differs from the first one's, so
        // the two drift against each other as both change scale and opacity. Each Spawn lasts as
        // long as the longer of its two parts.
        b->runAction(eng::RepeatForever::create(
            eng::Sequence::create(wait(between(0.5f, 1.5f)), eng::ScaleTo::create(0, 0), eng::FadeOut::create(0),
                                  eng::Spawn::create(eng::ScaleTo::create(between(0.5f, 1.0f), 1),
                                                     eng::FadeTo::create(between(0.5f, 1.0f), 150)),
                                  eng::Spawn::create(eng::FadeOut::create(between(0.5f, 1.0f)),
                                                     eng::ScaleTo::create(between(0.5f, 1.0f), 1.1f)))));
    }
}

// ---- the frame's parts ------------------------------------------------------------------------

void Brownie_View::ShowHint(int id) {
    if (id != 0) f_.showHint(id);
}

// Ends step k with an optional burst; null means none, for steps that have already shown theirs.
// `rated` is true for metered steps: their label came from rate(), so the praise is left out here.
void Brownie_View::stepDone(int k, eng::Node* burstAt, bool rated) {
    if (burstAt) AddParticle(this, burstAt->position());
    f_.stepDone(KF::Done::nextIndex(k, !rated));
}

// Answers the tap that ends a timed step: stops the meter and shows the label for the point it had
// reached. It clears armed_, so a second tap cannot rate the step twice; callers that still need
// to know what was armed must read it beforehand. With `record` false the label is shown for a try
// that does not count.
void Brownie_View::rate(const char* sound, kitchen::Click click, bool record) {
    if (sound) play(sound);
    kitchen::playClick(click);
    armed_ = kNone;
    showItemLabel(this, StopProgressBar(), kitchen::captionPoint(), false, record, 0);
}

// The meter out, the carried item parked, the burst and the star, no praise.
void Brownie_View::timedDone(int k, eng::Node* burstAt) {
    // The carrier is parked before the burst is placed, so burstAt has to be a prop that stays in
    // the scene, or null; the carrier itself would put the burst at the parking spot.
    Go_Progressbar();
    park(f_.carrier);
    stepDone(k, burstAt, true);
}

// ---- touches ----------------------------------------------------------------------------------

bool Brownie_View::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    // One touch is offered to the paging, the tools and the scene in turn. A tap that starts a
    // tool does not fall through into its step, because toolEntry leaves the arming to later
    // callbacks.
    const Vec2 p = f_.touchAt(touch);
    f_.tapPaging(p);
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    sceneTouch(p);
    return true;
}

void Brownie_View::sceneTouch(Vec2 p) {
    // armed_ names the single gesture being waited for, and kNone falls to the default. Touches
    // during a step's animation are thus ignored once the step has cleared it.
    switch (armed_) {
        case kCutChocolate:
        case kCutButter:
            strokeBegins(p);
            break;
        case kDragChocolate:
        case kDragButter:
            pickFood(p);
            break;
        case kKnobOn:
            if (stove_.knobHit(p)) knobOn();
            break;
        case kKnobOff:
            if (stove_.knobHit(p)) knobOff();
            break;
        case kPourWater:
            if (f_.items.answers(f_.carrier, p)) pourWater();
            break;
        case kTipChocolate:
        case kTipButter:
            if (f_.items.answers(f_.carrier, p)) tipPieces();
            break;
        case kMixer:
            if (f_.items.answers(f_.carrier, p)) mix();
            break;
        case kCocoaSpoon:
            pickCocoaSpoon(p);
            break;
        case kPourSugar:
            if (f_.items.answers(f_.carrier, p)) pourSugar();
            break;
        case kCrackEgg:
            // The index stays within the three eggs because kCrackEgg is armed only by eggArrives,
            // which runs while eggCount_ is below 3.
            if (f_.items.answers(eggs_[size_t(eggCount_)], p)) crackEgg();
            break;
        case kPourVanilla:
            if (f_.items.answers(f_.carrier, p)) pourVanilla();
            break;
        case kFlourSpoon:
            takeFlourSpoon(p);
            break;
        case kPourFlour:
            // Not while the screen itself runs an action (the meter's delayed start among them).
            if (f_.items.answers(f_.carrier, p) && numberOfRunningActions() == 0) pourFlour();
            break;
        case kShakeSalt:
            if (f_.items.answers(f_.carrier, p)) pressSalt();
            break;
        case kTipWalnuts:
            if (f_.items.answers(f_.carrier, p)) tipWalnuts();
            break;
        default:
            break;
    }
}

void Brownie_View::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    // objectDrag is set when a touch has picked something up. Knife strokes and the salt set it
    // too, but they have no case here: they care just about where or when the finger lifts.
    if (!f_.objectDrag) return;
    switch (armed_) {
        case kDragChocolate:
        case kDragButter:
            dragFood(p);
            break;
        case kCocoaSpoon:
            dragCocoaSpoon(p);
            break;
        case kFlourSpoon:
            if (flourBag_->tag() == kitchen::kFlourSpoonOut) dragFlourSpoon(p);
            break;
        default:
            break;
    }
}

void Brownie_View::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    // A drop completed in onTouchesMoved has already cleared objectDrag, so lifting the finger
    // afterwards does not send the item back.
    if (!f_.objectDrag) return;
    f_.objectDrag = false;
    switch (armed_) {
        case kCutChocolate:
        case kCutButter:
            strokeEnds(p);
            break;
        case kDragChocolate:
        case kDragButter:
            foodBack();
            break;
        case kCocoaSpoon:
            cocoaSpoonBack();
            break;
        case kFlourSpoon:
            if (flourBag_->tag() == kitchen::kFlourSpoonOut) flourSpoonBack();
            break;
        case kShakeSalt:
            releaseSalt();
            break;
        default:
            break;
    }
}

// ---- the tools ----------------------------------------------------------------------------------

namespace {

// Offsets to add, not starting points: something that comes from the left moves by +1000 in x.
const Vec2 kFromLeft(1000, 0), kFromRight(-1000, 0), kFromAbove(0, -1000);
const Vec2 kTippedBowl(590, 640);  // where the bowls of pieces come down and are tipped
const Vec2 kWalnutBowl(591, 486);

}  // namespace

// A tool whose whole step is its props sliding onto the table: each moves by `by` in 0.5 s; as
// the last one arrives, `shadow` (where given) shows, the burst at `burst`, the star and the praise;
// 3.5 s later the next tool, or the knob's step where the row names one.
struct Brownie_View::SlideIn {
    int tool;
    std::vector<eng::Node*> props;
    Vec2 by;
    bool ease;
    eng::Node* burst;
    eng::Node* shadow = nullptr;
    // kNone hands over to the next tool; another value is armed instead, and the panel waits for
    // that tap.
    int knob = kNone;
    std::function<void()> ready = nullptr;  // what the tool readies before the move
};

// A tool whose carried item drops in over its place for a timed step: upright (mirrored for the
// hand mixer), from 1000 above in 0.5 s; as it lands the burst at it, then the meter on it and the
// armed step, at once or 1 s later as `when` says.
struct Brownie_View::TimedDrop {
    // AtOnce starts the meter and takes taps on landing. ArmedLater starts the meter on landing
    // but ignores taps for 1 s. MeterLater delays both by 1 s, so no rating time is lost
    // meanwhile.
    enum When { AtOnce, ArmedLater, MeterLater };
    int tool;
    const char* picture;
    Vec2 at;
    bool ease;
    int armedAs;
    When when;
    int z = -1;       // the carried item's z for the drop, and under the meter
    int meterZ = -1;  // (-1: unchanged)
    std::function<void()> ready = nullptr;
};

void Brownie_View::toolEntry(int k) {
    // Kept for mix(), since four different tools arm the same kMixer and armed_ cannot tell them
    // apart.
    atWork_ = k;
    // Each tool from 0 to 21 is in exactly one place: this table, the drops table or the switch
    // below. Both tables are local and are rebuilt on each call, so anything that runs later must
    // copy what it needs from a row.
    const SlideIn slides[] = {
        {0, {board_}, kFromLeft, true, board_},
        {3, {stove_.stove(), stove_.knob()}, kFromLeft, true, stove_.stove()},
        // The knob comes first: taps stay off and the next tool stays the pan's.
        {4, {panBack_, panFront_}, kFromLeft, true, panBack_, nullptr, kKnobOn},
        {6, {meltBack_, meltFront_}, kFromAbove, false, meltFront_},
        {10,
         {meltBack_, batter_, meltFront_},
         kFromLeft,
         false,
         meltFront_,
         nullptr,
         kNone,
         [this] { batterBowlReady(); }},
        {11, {cocoaFront_, cocoaBack_, cocoaPowder_}, kFromRight, false, cocoaPowder_, cocoaShadow_},
    };
    // The raised front walls cover the lower part of the mixer. mix() undoes all three changes
    // when the batter is done; without that the next carried item would come in mirrored.
    auto mixer = [this] {
        meltFront_->setLocalZOrder(111);
        panFront_->setLocalZOrder(111);
        f_.carrier->setScale(-1, 1);  // mirrored
    };
    const TimedDrop drops[] = {
        {5, "triffle_jug_anim_1.png", Vec2(241, 620), true, kPourWater, TimedDrop::AtOnce, 111, 100},
        {7, "brownie_move_chocolate_bowl.png", kTippedBowl, false, kTipChocolate, TimedDrop::ArmedLater},
        {8, "brownie_move_butter_bowl.png", kTippedBowl, false, kTipButter, TimedDrop::ArmedLater, -1, -1,
         [this] { butterPieceReady(); }},
        {9, "MSV_hand_mixer.png", Vec2(509, 575), false, kMixer, TimedDrop::MeterLater, -1, -1, mixer},
        {14, "MSV_hand_mixer.png", Vec2(509, 418), false, kMixer, TimedDrop::MeterLater, -1, -1, mixer},
        {17, "MSV_hand_mixer.png", Vec2(509, 418), false, kMixer, TimedDrop::MeterLater, -1, -1, mixer},
        {20, "brownie_walnut_bowl_move.png", kWalnutBowl, true, kTipWalnuts, TimedDrop::AtOnce, 111, 100,
         [this] {
             tipFront_->setPosition(kWalnutBowl);
             tipBack_->setPosition(kWalnutBowl);
         }},
        {21, "MSV_hand_mixer.png", Vec2(509, 418), false, kMixer, TimedDrop::MeterLater, -1, -1, mixer},
    };
    for (const SlideIn& s : slides)
        if (s.tool == k) return slideIn(s);
    for (const TimedDrop& d : drops)
        if (d.tool == k) return timedDrop(d);
    switch (k) {
        case 1:
        case 2: foodArrives(k); break;
        case 12: cocoaSpoonArrives(); break;
        case 13: sugarBowlArrives(); break;
        case 15: vanillaArrives(); break;
        case 16: eggArrives(); break;
        case 18: flourBagArrives(); break;
        case 19: shakerArrives(); break;
        default: break;
    }
}

void Brownie_View::slideIn(const SlideIn& s) {
    play("object entry.mp3");
    // Runs before the move is built, because a tool such as 10 first puts its props at the start
    // that the relative slide counts from.
    if (s.ready) s.ready();
    const int k = s.tool;
    // The captures are copies: the row `s` lies in a local table of toolEntry and is gone by the
    // time the props arrive.
    auto arrived = [this, k, burst = s.burst, shadow = s.shadow] {
        if (shadow) shadow->setVisible(true);
        stepDone(k, burst, false);
    };
    auto released = [this, k, knob = s.knob] {
        if (knob == kNone)
            handOver(k);
        else
            knobNext(k, knob);
    };
    // The kitchen:: prefix is needed, since inside the class the plain name finds this member.
    kitchen::slideIn(s.props, s.by, s.ease, arrived, released);
}

void Brownie_View::timedDrop(const TimedDrop& d) {
    play("object entry.mp3");
    if (d.ready) d.ready();
    // The carrier keeps the turn of whatever it last showed, so it is set upright before the new
    // picture drops in.
    f_.carrier->setRotation(0);
    f_.dropIn(d.picture, d.at, d.ease, d.z, [this, armedAs = d.armedAs, when = d.when, meterZ = d.meterZ] {
        AddParticle(this, f_.carrier->position());
        auto meter = [this, meterZ] {
            // The landing burst has just been shown above, so the meter's own is switched off.
            KF::MeterStart m = tapOn(f_.carrier);
            m.burst = false;
            m.carrierZ = meterZ;
            f_.meterStart(m);
        };
        switch (when) {
            case TimedDrop::AtOnce:
                meter();
                armed_ = armedAs;
                break;
            case TimedDrop::ArmedLater:
                meter();
                after(f_.carrier, 1.0f, [this, armedAs] { armed_ = armedAs; });
                break;
            case TimedDrop::MeterLater:
                after(f_.carrier, 1.0f, [this, armedAs, meter] {
                    meter();
                    armed_ = armedAs;
                });
                break;
        }
    });
}

// The knob's step instead of the next tool (the stove on after the pan, off after the first mix).
void Brownie_View::knobNext(int k, int armedAs) {
    // handOver is not called yet, so the tool's plate has to be restored here. The knob step then
    // hands over itself: knobOn from 4 to 5, knobOff from 9 to 10.
    f_.panel.restorePlate(k);
    ShowHint(3);
    armed_ = armedAs;
}

// The batter bowl comes back from the left, off the pan.
void Brownie_View::batterBowlReady() {
    // These starts keep contents and bowl together: +1000 brings the bowl to x 408 and the batter
    // to 407, as they stood in the pan, and both now sit 170 lower (520 to 350, 541 to 371).
    batter_->setTexture("brownie_choco_butter_mix_anim_4.png");
    batter_->setOpacity(255);
    meltFront_->setPosition(-592, 350);
    meltBack_->setPosition(-592, 350);
    batter_->setPosition(-593, 371);
}

// The first chocolate piece becomes the butter that falls into the bowl.
void Brownie_View::butterPieceReady() {
    // The chocolate step left this sprite faded out at its landing point, so opacity, place,
    // picture and turn are all set anew. It stays hidden until tipPieces shows it.
    eng::Sprite* b = pieces_[0];
    b->setVisible(false);
    b->setOpacity(255);
    b->setPosition(579, 644);
    b->setTexture("brownie_butter_5.png");
    b->setRotation(-40);
}

// ---- the batter's arrivals ----------------------------------------------------------------------

// The cocoa spoon comes down into the cocoa bowl, no entry sound.
void Brownie_View::cocoaSpoonArrives() {
    eng::Sprite* spoon = f_.carrier;
    spoon->setTexture("brownie_powder_spoon_2.png");
    spoon->setPosition(kCocoaSpoonRest + Vec2(0, 1000));
    // The front of the cocoa bowl goes to 111 and the spoon to 0, so the spoon seems to stand
    // inside the bowl.
    cocoaFront_->setLocalZOrder(111);
    spoon->setScale(0.9f);
    spoon->setLocalZOrder(0);
    spoon->runAction(eng::Sequence::create(moveBy(0.3f, Vec2(0, -1000)),
                                           call([this] { AddParticle(this, cocoaPowder_->position()); }), wait(1.0f),
                                           call([this] {
                                               ShowHint(4);
                                               armed_ = kCocoaSpoon;
                                           })));
}

void Brownie_View::sugarBowlArrives() {
    eng::Sprite* bowl = f_.carrier;
    bowl->setTexture("brownie_move_suger_bowl.png");
    bowl->setPosition(565, 1478);
    // Undoes the 0.9 scale of the cocoa spoon, which was the carrier's last role.
    bowl->setScale(1);
    bowl->setLocalZOrder(0);
    bowl->runAction(eng::Sequence::create(moveBy(0.3f, Vec2(0, -1000)),
                                          call([this] { AddParticle(this, f_.carrier->position()); }), wait(1.0f),
                                          call([this] {
                                              KF::MeterStart m = tapOn(f_.carrier);
                                              m.burst = false;
                                              f_.meterStart(m);
                                              armed_ = kPourSugar;
                                          })));
}

void Brownie_View::vanillaArrives() {
    eng::Sprite* bottle = f_.carrier;
    bottle->setPosition(679, 1515);
    bottle->setLocalZOrder(111);
    bottle->setTexture("brownie_vanila.png");
    // No separate burst is made here, so the meter keeps its default start, unlike the sugar
    // bowl's.
    bottle->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, Vec2(473, 556)), call([this] {
                                                f_.meterStart(tapOn(f_.carrier));
                                                armed_ = kPourVanilla;
                                            })));
}

// The flour bag comes in as the carried item and is left in its place as the bag itself.
void Brownie_View::flourBagArrives() {
    play("object entry.mp3");
    eng::Sprite* bag = f_.carrier;
    bag->setTexture("MSV_move_flour.png");
    bag->setPosition(1551, 372);
    // The carrier travels from x 1551 to the hidden bag's own position. The burst is made before
    // the carrier is parked, while its position is still the bag's, and then the real bag is shown
    // on the same spot.
    bag->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, flourBag_->position()), call([this] {
                                             AddParticle(this, f_.carrier->position());
                                             ShowHint(4);
                                             armed_ = kFlourSpoon;
                                             park(f_.carrier);
                                             flourBag_->setTag(kBagGivesSpoon);
                                             flourBag_->setVisible(true);
                                         })));
}

// The salt shaker swings in tipped over the bowl; its meter rises while it is held.
void Brownie_View::shakerArrives() {
    play("object entry.mp3");
    eng::Sprite* shaker = f_.carrier;
    shaker->setPosition(547, 1547);
    shaker->setTexture("BurgerViewMainSolat.png");
    // The shaker turns about its lower right corner while it is in use; releaseSalt puts the
    // anchor back to the centre for the carrier's next role.
    shaker->setAnchorPoint(Vec2(1, 0));
    shaker->runAction(
        eng::Sequence::create(eng::Spawn::create(eng::EaseBackOut(eng::MoveTo::create(0.5, Vec2(547, 547))),
                                                 eng::RotateTo::create(0.5, -120)),
                              call([this] {
                                  // No stopper node is set, because the release of the finger ends
                                  // this step and not a tap. The meter starts to run in pressSalt.
                                  KF::MeterStart m;
                                  m.caption = "Tap and hold till the right time";
                                  m.mode = 1;
                                  f_.meterStart(m);
                                  armed_ = kShakeSalt;
                              })));
}

// ---- knife and brownie bowl -------------------------------------------------------------------

void Brownie_View::foodArrives(int k) {
    play("object entry.mp3");
    eng::Sprite* food = k == 1 ? chocolate_ : butter_;
    // Taps count 1.5 s after the tool is chosen: 0.5 s of falling and 1 s of pause, after which
    // the knife appears in the food's own first cutting place.
    food->runAction(eng::Sequence::create(easedBy(0.5f, Vec2(0, -1000)),
                                          call([this, food] { AddParticle(this, food->position()); }), wait(1.0f),
                                          call([this, k] {
                                              knife_->setRotation(k == 1 ? 60 : 0);
                                              knife_->setPosition(k == 1 ? Vec2(480, 343) : Vec2(516, 336));
                                              knife_->setVisible(true);
                                              armed_ = k == 1 ? kCutChocolate : kCutButter;
                                          })));
}

void Brownie_View::strokeBegins(Vec2 p) {
    // Hiding the knife is what blocks strokes between cuts, since armed_ keeps its cutting value
    // for that time.
    if (!knife_->isVisible() || !kBoard.containsPoint(p)) return;
    f_.objectDrag = true;
    // Stores the knife's place and not the finger's, so strokeEnds measures how far from the knife
    // the finger lifts.
    knifeStart_ = knife_->position();
}

void Brownie_View::strokeEnds(Vec2 p) {
    const bool onChocolate = armed_ == kCutChocolate;
    const float dx = std::fabs(p.x - knifeStart_.x);
    const float dy = std::fabs(p.y - knifeStart_.y);
    // Chocolate needs more than 2 on both axes, butter more than 10 in height. With the butter
    // knife at y 336, a release at 347 cuts and one at 346 does not. A stroke that fails changes
    // nothing, so it can be tried again.
    if (onChocolate ? !(dx > 2 && dy > 2) : !(dy > 10)) return;

    struct Cut {
        const char* picture;
        Vec2 knife;
        float turn;  // NaN: unchanged
    };
    // Row n holds the picture after cut n and the knife's place and turn for the next cut. The
    // last row needs no knife, as the dragging starts there.
    static const Cut chocolateCuts[] = {{"brownie_chocolate_bar_2.png", {455, 347}, NAN},
                                        {"brownie_chocolate_bar_3.png", {469, 338}, -75},
                                        {"brownie_chocolate_bar_4.png", {505, 355}, NAN},
                                        {"brownie_chocolate_bar_5.png", {}, NAN}};
    static const Cut butterCuts[] = {{"brownie_butter_2.png", {478, 339}, NAN},
                                     {"brownie_butter_3.png", {446, 339}, NAN},
                                     {"brownie_butter_5.png", {}, NAN}};
    const int n = cuts_;
    const int last = onChocolate ? 3 : 2;
    const Cut& cut = onChocolate ? chocolateCuts[n] : butterCuts[n];
    eng::Sprite* food = onChocolate ? chocolate_ : butter_;

    play("knife cut.mp3");
    knife_->setVisible(false);
    food->setTexture(cut.picture);
    AddParticle(this, food->position());
    // Both foods share this counter, so it must be back at 0 after the chocolate's fourth cut for
    // the butter to start with its first row.
    cuts_ = n == last ? 0 : n + 1;
    // The last cut calls in the brownie bowl from the right. The shadow waits the same 0.5 s, so
    // it appears under a bowl that has arrived.
    if (n == last) {
        bowlBack_->runAction(moveBy(0.5f, Vec2(-1000, 0)));
        bowlFront_->runAction(moveBy(0.5f, Vec2(-1000, 0)));
        after(bowlShadow_, 0.5f, [this] { bowlShadow_->setVisible(true); });
    }
    after(food, 1.0f, [this, cut, food, onChocolate, lastCut = n == last] {
        if (!lastCut) {
            knife_->setPosition(cut.knife);
            if (!std::isnan(cut.turn)) knife_->setRotation(cut.turn);
            knife_->setVisible(true);
            return;
        }
        // Just the chocolate changes picture and place here; the butter already lies at
        // kButterRest.
        if (onChocolate) {
            food->setTexture("brownie_bowl_chocolate.png");
            food->setPosition(kChocolateRest);
        }
        ShowHint(1);
        armed_ = onChocolate ? kDragChocolate : kDragButter;
    });
}

// Taken at its rest, or again on its way back: it stops there and follows the finger.
void Brownie_View::pickFood(Vec2 p) {
    eng::Sprite* food = armed_ == kDragChocolate ? chocolate_ : butter_;
    if (!f_.items.answers(food, p)) return;
    // Stops the glide home, which would otherwise go on moving the food against the finger.
    f_.items.stop(food);
    TapSound();
    f_.objectDrag = true;
    f_.hideHint();
    ShowHint(2);
    HideOnShare();
    food->setPosition(p);
    food->setLocalZOrder(2);
}

void Brownie_View::dragFood(Vec2 p) {
    const bool chocolate = armed_ == kDragChocolate;
    eng::Sprite* food = chocolate ? chocolate_ : butter_;
    food->setPosition(p);
    // Clearing objectDrag and armed_ at once makes the drop final: later moves and the release no
    // longer reach the food.
    if (!food->boundingBox().containsPoint(kBrownieBowlDrop)) return;
    f_.hideHint();
    f_.objectDrag = false;
    armed_ = kNone;
    ShowOnShare();
    // Puts the food below the front half of the bowl, which has z 2, during the jump, so that it
    // lands inside.
    after(this, 0.1f, [food] { food->setLocalZOrder(1); });
    const int tool = chocolate ? 1 : 2;
    kitchen::stepChain(
        food,
        {eng::JumpTo::create(0.2, S(774, chocolate ? 264 : 270), 50, 1),
         call([this, food] { AddParticle(this, food->position()); }), wait(1.0f)},
        [this, food, tool] {
            for (eng::Node* n : {static_cast<eng::Node*>(bowlFront_), static_cast<eng::Node*>(bowlBack_),
                                 static_cast<eng::Node*>(food)})
                n->runAction(moveBy(0.5f, Vec2(1000, 0)));
            // The board leaves with the butter, because both foods are cut on it.
            if (tool == 2) board_->runAction(moveBy(0.5f, Vec2(1000, 0)));
            bowlShadow_->setVisible(false);
            stepDone(tool, nullptr, false);
        },
        [this, tool] { handOver(tool); });
}

void Brownie_View::foodBack() {
    eng::Sprite* food = armed_ == kDragChocolate ? chocolate_ : butter_;
    f_.hideHint();
    ShowOnShare();
    // armed_ is left as it is, so the food can be caught again on its way back.
    f_.items.goBack(food, armed_ == kDragChocolate ? kChocolateRest : kButterRest, kitchen::WayBack::glide(),
                    [this] { ShowHint(1); });
}

// ---- the double boiler ------------------------------------------------------------------------

void Brownie_View::knobOn() {
    stove_.lightUp();
    armed_ = kNone;
    TapSound();
    f_.hideHint();
    f_.carrier->setTag(0);
    AddParticle(this, Vec2(418, 392));
    // This ends the pan's step: slideIn held back tool 5 until the stove was lit.
    after(stove_.knob(), 1.0f, [this] { f_.handOver(4, 5); });
}

void Brownie_View::knobOff() {
    stove_.turnOff();
    armed_ = kNone;
    TapSound();
    f_.hideHint();
    f_.carrier->setTag(0);
    // Bowl and batter leave by -1000 with the stove and pan, which takes them to where
    // batterBowlReady expects them. The steam is not among the moved nodes, so it is hidden
    // instead.
    runAction(eng::Sequence::create(wait(1.5f), call([this] {
                                        // The double boiler leaves.
                                        stove_.steam()->setVisible(false);
                                        for (eng::Node* n : std::initializer_list<eng::Node*>{
                                                 panFront_, panBack_, panWater_, stove_.stove(), stove_.knob(), batter_,
                                                 meltBack_, meltFront_})
                                            n->runAction(moveBy(0.5f, Vec2(-1000, 0)));
                                        for (eng::Sprite* b : bubbles_) b->setVisible(false);
                                    }),
                                    wait(0.5f), call([this] { f_.handOver(9, 10); })));
}

void Brownie_View::pourWater() {
    rate(nullptr);
    eng::Sprite* jug = f_.carrier;
    jug->runAction(eng::Animate::create(frameRange("triffle_jug_anim_%d.png", 2, 3, 0.4f)));
    eng::Sprite* stream = prop(this, "MSV_water_jug_water_anim_1.png", Vec2(331, 502), 100);
    stream->setScaleX(-1);
    stream->setVisible(false);
    panWater_->setTexture("triffle_pan_water.png");
    panWater_->setVisible(true);
    panWater_->setOpacity(0);
    // The same 0.8 s as the stream's wait, so the water starts to rise when the stream appears.
    panWater_->runAction(
        eng::Sequence::create(wait(0.8f), call([] { play("water pour.mp3"); }), eng::FadeIn::create(1.0)));
    panFront_->setLocalZOrder(111);
    eng::Animation* pour = frameList("MSV_water_jug_water_anim_%d.png", {1, 2, 3}, 0.2f, 5);
    kitchen::stepChain(
        stream, {wait(0.8f), eng::Show::create(), eng::Animate::create(pour)},
        [this, stream] {
            // The water boils from here until the double boiler leaves.
            stream->setVisible(false);
            // Steam and bubbles start after the pouring and run through the melting steps until
            // knobOff.
            stove_.startSteam();
            startBubbles();
            panFront_->setLocalZOrder(1);
            timedDone(5, panBack_);
        },
        [this] { handOver(5); });
}

void Brownie_View::tipPieces() {
    // Read before rate(), which clears armed_.
    const bool chocolate = armed_ == kTipChocolate;
    rate("ingredient put in bowl.mp3");
    park(f_.carrier);
    for (eng::Sprite* b : {tipBack_, tipFront_}) {
        b->setPosition(590, 640);
        b->setVisible(true);
        b->runAction(eng::RotateBy::create(0.5, -20));
    }
    static const Vec2 chocolateTo[] = {{358, 546}, {357, 538}, {395, 549}, {447, 568}, {441, 535},
                                       {413, 570}, {372, 570}, {401, 536}, {473, 553}};
    // The butter reuses pieces_[0] alone; the chocolate uses all nine pieces.
    const size_t count = chocolate ? pieces_.size() : 1;
    for (size_t i = 0; i < count; ++i) {
        eng::Sprite* piece = pieces_[i];
        piece->setVisible(true);
        // Each piece flies to its landing point while turning upright, then sinks by 30 and fades,
        // 2 s in all. The melted layer fades in during the second half, and the chain below waits
        // the same 2 s before it closes the step.
        piece->runAction(eng::Sequence::create(
            eng::Spawn::create(eng::MoveTo::create(1.0, chocolate ? chocolateTo[i] : Vec2(412, 537)),
                               eng::RotateTo::create(1.0, 0)),
            eng::Spawn::create(moveBy(1.0f, Vec2(0, -30)), eng::FadeOut::create(1.0))));
    }
    (chocolate ? batter_ : meltedButter_)->runAction(eng::Sequence::create(wait(1.0f), eng::FadeIn::create(1.0)));
    const int tool = chocolate ? 7 : 8;
    kitchen::stepChain(
        pieces_[1], {wait(2.0f)},
        [this, tool] {
            for (eng::Sprite* b : {tipBack_, tipFront_}) {
                b->setVisible(false);
                // The tilt was a relative turn of -20, so without this reset the next tip would
                // start from a tilted bowl.
                b->setRotation(0);
            }
            panFront_->setLocalZOrder(1);
            timedDone(tool, panBack_);
        },
        [this, tool] { handOver(tool); });
}

void Brownie_View::mix() {
    eng::Sprite* mixer = f_.carrier;
    mixer->setTexture("brownie_mixer_cut.png");
    rate("whisk stir.mp3");
    f_.hideHint();
    // The four moves add up to zero, so the mixer circles in place until the chain's end stops it.
    mixer->runAction(
        eng::RepeatForever::create(eng::Sequence::create(moveBy(1.0f, Vec2(-120, 0)), moveBy(1.0f, Vec2(0, 25)),
                                                         moveBy(1.0f, Vec2(120, 0)), moveBy(1.0f, Vec2(0, -25)))));

    const int k = atWork_;
    std::vector<eng::Sprite*> fading;
    eng::Animation* frames = nullptr;
    switch (k) {
        case 9:
            fading = {meltedButter_};
            batter_->setTexture("brownie_choco_butter_mix_anim_1.png");
            batter_->setPosition(407, 541);
            frames = frameList(kMixFormats[0], {1, 2, 3, 2, 3, 4, 3, 2, 3, 4}, 0.3f);
            break;
        case 14:
            fading = {spoonfulSprites_[0], spoonfulSprites_[1], bowlSugar_};
            frames = frameList(kMixFormats[1], {1, 2, 3, 4, 3, 4, 5, 4, 5, 4, 5}, 0.3f);
            break;
        case 17:
            fading = {eggs_[0], eggs_[1], eggs_[2], bowlVanilla_};
            frames = frameList(kMixFormats[2], {1, 2, 3, 4, 3, 4, 3, 4, 3, 4, 3, 4}, 0.3f);
            break;
        default:
            // A copy of the list, so adding the salt and flour here leaves walnuts_ as it was.
            fading = walnuts_;
            fading.push_back(bowlSalt_);
            fading.push_back(bowlFlour_);
            frames = frameList(kMixFormats[3], {1, 2, 3, 4, 5, 4, 5, 4, 5, 4, 5, 4, 5}, 0.3f);
            break;
    }
    for (eng::Sprite* s : fading) s->runAction(eng::FadeOut::create(1.0));
    kitchen::stepChain(
        batter_, {eng::Animate::create(frames)},
        [this, k] {
            // The endless circling has to stop before timedDone parks the carrier, or it would go
            // on moving the parked sprite.
            f_.carrier->stopAllActions();
            meltFront_->setLocalZOrder(1);
            panFront_->setLocalZOrder(1);
            f_.carrier->setScale(1);
            timedDone(k, batter_);
        },
        [this, k] { mixed(k); });
}

void Brownie_View::mixed(int k) {
    switch (k) {
        case 9:
            // Tool 9 is the one mix made on the stove, so the knob comes before the next tool.
            knobNext(9, kKnobOff);  // the stove is turned off before the next tool
            break;
        case 21:
            // There is no next tool to hand over to: the plate is restored and the next screen
            // fades in over 1 s.
            f_.panel.restorePlate(21);
            eng::Director::getInstance()->replaceScene(TransitionRoundFade::create(1.0, BrownieView4::createScene()));
            break;
        default:
            handOver(k);
            break;
    }
}

// ---- the batter -------------------------------------------------------------------------------

// Taken again on its way back after a missed drop; otherwise only once it is still in the bowl
// (not while it comes back from a spoonful).
void Brownie_View::pickCocoaSpoon(Vec2 p) {
    eng::Sprite* spoon = f_.carrier;
    // The carrier also runs actions while it returns from a spoonful, and a spoon caught then
    // would have that movement pulling against the finger.
    if (!f_.items.retake(spoon, p) && !(f_.items.answers(spoon, p) && spoon->numberOfRunningActions() == 0)) return;
    TapSound();
    f_.hideHint();
    ShowHint(5);
    spoon->setLocalZOrder(100);
    f_.objectDrag = true;
    cocoaFront_->setLocalZOrder(1);
    HideOnShare();
    spoon->setTexture("brownie_powder_spoon_1.png");
    spoon->setPosition(p);
}

void Brownie_View::dragCocoaSpoon(Vec2 p) {
    eng::Sprite* spoon = f_.carrier;
    spoon->setPosition(p);
    if (!spoon->boundingBox().containsPoint(kCocoaDrop)) return;
    // Disarmed for the whole trip to the bowl and back; spoonfulDone arms the spoon again for the
    // second spoonful.
    armed_ = kNone;
    f_.hideHint();
    f_.objectDrag = false;
    ShowOnShare();
    spoon->runAction(eng::Sequence::create(eng::MoveTo::create(0.3, kCocoaDrop), call([this] { spoonfulDrops(); }),
                                           wait(1.0f), call([this] { spoonfulDone(); })));
}

void Brownie_View::spoonfulDrops() {
    eng::Sprite* spoon = f_.carrier;
    spoon->setLocalZOrder(0);
    spoon->setTexture("brownie_powder_spoon_3.png");
    const int n = spoonfuls_;
    eng::Sprite* spoonful = spoonfulSprites_[size_t(n)];
    spoonful->setVisible(true);
    // Spoonful 0 sinks by (0, -40) and spoonful 1 by (-10, -30), so from the same start they land
    // beside each other at (441, 390) and (431, 400).
    spoonful->runAction(moveBy(0.5f, Vec2(-10.0f * float(n), -40.0f + 10.0f * float(n))));
    play("powder add in bowl.mp3");
    spoonful->setTexture("brownie_bowl_cocoa_powder.png");
    AddParticle(this, spoonfulSprites_[0]->position());
    // 0.5 s over the bowl and 0.5 s back fill the 1 s that dragCocoaSpoon waits, so the spoon is
    // at its rest when spoonfulDone runs.
    spoon->runAction(eng::Sequence::create(wait(0.5f), eng::MoveTo::create(0.5, kCocoaSpoonRest)));
}

void Brownie_View::spoonfulDone() {
    eng::Sprite* spoon = f_.carrier;
    spoon->setTexture("brownie_powder_spoon_2.png");
    ++spoonfuls_;
    if (spoonfuls_ < 2) {
        armed_ = kCocoaSpoon;
        spoon->setLocalZOrder(0);
        ShowHint(4);
        return;
    }
    for (eng::Node* n : std::initializer_list<eng::Node*>{spoon, cocoaFront_, cocoaBack_})
        n->runAction(moveBy(0.5f, Vec2(1000, 0)));
    stepDone(12, nullptr, false);
    // The powder moves with the other parts but also carries the delay: 0.5 + 3.0 s gives the same
    // 3.5 s before the next tool as the slide-in steps.
    cocoaPowder_->runAction(
        eng::Sequence::create(moveBy(0.5f, Vec2(1000, 0)), wait(3.0f), call([this] { handOver(12); })));
    cocoaShadow_->setVisible(false);
}

void Brownie_View::cocoaSpoonBack() {
    eng::Sprite* spoon = f_.carrier;
    ShowOnShare();
    f_.hideHint();
    f_.items.goBack(spoon, kCocoaSpoonRest, kitchen::WayBack::glide(), [this] {
        f_.carrier->setLocalZOrder(0);
        f_.carrier->setTexture("brownie_powder_spoon_2.png");
        ShowHint(4);
    });
}

void Brownie_View::pourSugar() {
    rate("walnut  piece add in bowl.mp3");
    sugarStream_->setPercentage(100);
    sugarStream_->setScale(1);
    sugarStream_->setVisible(true);
    sugarParticle_->resetSystem();
    // The tipped halves take over the carried bowl's place, so this has to come before the carrier
    // is parked.
    for (eng::Sprite* b : {tipFront_, tipBack_}) {
        b->setPosition(f_.carrier->position());
        b->setVisible(true);
    }
    park(f_.carrier);
    // Takes the same 2 s as the draining stream, so the heap is complete when the stream runs dry.
    bowlSugar_->runAction(eng::FadeIn::create(2.0));
    kitchen::stepChain(
        sugarStream_, {eng::ProgressTo::create(2.0, 0)},
        [this] {
            sugarParticle_->setVisible(false);
            tipFront_->setVisible(false);
            tipBack_->setVisible(false);
            panFront_->setLocalZOrder(1);
            timedDone(13, bowlSugar_);
        },
        [this] { handOver(13); });
}

void Brownie_View::pourVanilla() {
    rate("vanila pour.mp3", kitchen::Click::None);
    f_.carrier->setTag(0);
    f_.hideHint();
    eng::Sprite* bottle = f_.carrier;
    bottle->setTexture("brownie_vanila_rotated.png");
    // A child of the bottle, so the point is relative to it. The drops loop until the vanilla has
    // faded in over 3 s and the chain stops them.
    vanillaDrop_ = prop(bottle, "brownie_vanila_anim_1.png", Vec2(-9, 19));
    vanillaDrop_->runAction(
        eng::RepeatForever::create(eng::Animate::create(frameRange("brownie_vanila_anim_%d.png", 1, 3, 0.3f))));
    kitchen::stepChain(
        bowlVanilla_, {eng::FadeIn::create(3.0)},
        [this] {
            vanillaDrop_->stopAllActions();
            vanillaDrop_->setVisible(false);
            f_.carrier->setRotation(0);
            timedDone(15, bowlVanilla_);
        },
        [this] { handOver(15); });
}

// Egg n comes down over the bowl and waits for its tap; the listener stays on.
void Brownie_View::eggArrives() {
    const int n = eggCount_;
    eng::Sprite* egg = eggs_[size_t(n)];
    // The first egg was built at its start. This has to come before the fall is built, because its
    // target is worked out from the current position: 1000 lower, at 500 x sy.
    if (n > 0) egg->setPosition(kEggPoints[n].x, 1000 + 500 * kitchen::sy());
    egg->runAction(eng::Sequence::create(
        wait(0.2f), eng::Spawn::create(eng::EaseBackInOut(eng::MoveTo::create(0.5, egg->position() - Vec2(0, 1000))),
                                       CCSoundAction::create("tool entry.mp3", 0.5, 1))));
    egg->setScale(0.6f);
    after(this, 0.6f, [this, egg] {
        AddParticle(this, "ToolApplyParticle.plist", egg->position(), false, true, 10);
        KF::MeterStart m = tapOn(egg);
        m.burst = false;
        m.touchOff = 0;
        f_.meterStart(m);
        armed_ = kCrackEgg;
    });
}

void Brownie_View::crackEgg() {
    // Eggs 2 and 3 still get a meter and a label, but their result is not recorded.
    const int n = eggCount_;
    // Only the first egg's rating counts.
    rate("egg crack.mp3", kitchen::Click::Pick, n == 0);
    eng::Sprite* egg = eggs_[size_t(n)];
    egg->runAction(eng::Animate::create(
        eng::Animation::create({"Egg_Anim1.png", "Egg_Anim2.png", "Egg_Anim3.png", "brownie_egg.png"}, 0.3f)));
    // Three pictures of 0.3 s make 0.9 s, so the egg is placed over the bowl just as the open egg
    // appears. eggCracked follows at 1.5 s.
    egg->runAction(eng::Sequence::create(wait(0.9f), eng::Place::create(kEggPoints[n]), wait(0.6f),
                                         call([this] { eggCracked(); })));
}

void Brownie_View::eggCracked() {
    Go_Progressbar();
    eng::Sprite* egg = eggs_[size_t(eggCount_)];
    AddParticle(this, "ToolApplyParticle.plist", egg->position(), false, true, 10);
    // Raised only once the egg is finished, since until then the count is also the index of the
    // egg in play.
    ++eggCount_;
    if (eggCount_ < 3) {
        eggArrives();
        return;
    }
    // The third egg gets a second burst where the first one was.
    AddParticle(this, "ToolApplyParticle.plist", egg->position(), false, true, 10);
    // timedDone is not used, as the eggs are their own sprites and the carrier has no part in this
    // step.
    stepDone(16, nullptr, true);
    after(this, kHandOverAfter, [this] { handOver(16); });
}

// From the bag's opening, or the spoon taken again on its way back to the bag.
void Brownie_View::takeFlourSpoon(Vec2 p) {
    const bool fromBag = flourBag_->tag() == kBagGivesSpoon && kFlourMouth.containsPoint(p);
    // Two ways to take the spoon: from the opening while the bag still holds it, or out of the air
    // while it flies back.
    if (!fromBag && !(flourBag_->tag() == kitchen::kFlourSpoonOut && f_.items.retake(f_.carrier, p))) return;
    TapSound();
    f_.hideHint();
    f_.objectDrag = true;
    HideOnShare();
    ShowHint(5);
    kitchen::takeFlourSpoon(flourBag_, f_.carrier, p);
}

void Brownie_View::dragFlourSpoon(Vec2 p) {
    eng::Sprite* spoon = f_.carrier;
    spoon->setPosition(p);
    if (!spoon->boundingBox().containsPoint(kFlourDrop)) return;
    f_.hideHint();
    // armed_ stays kFlourSpoon during the 0.2 s glide to the drop point, so it is this tag that
    // keeps the spoon from being taken again.
    flourBag_->setTag(kSpoonInBowl);
    f_.objectDrag = false;
    ShowOnShare();
    spoon->runAction(eng::Sequence::create(eng::MoveTo::create(0.2, kFlourDrop), call([this] {
                                               f_.meterStart(tapOn(f_.carrier));
                                               armed_ = kPourFlour;
                                           })));
}

void Brownie_View::flourSpoonBack() {
    ShowOnShare();
    f_.hideHint();
    f_.items.goBack(f_.carrier, kFlourSpoonBack, kitchen::WayBack::jump(), [this] {
        // Set on arrival and not at release: while the spoon is in the air its tag still says it
        // is out, which lets takeFlourSpoon catch it.
        flourBag_->setTag(kBagGivesSpoon);
        park(f_.carrier);
        flourBag_->setTexture("MSV_move_flour.png");
        ShowHint(4);
    });
}

void Brownie_View::pourFlour() {
    rate("flour pour.mp3");
    flourBag_->setTag(kSpoonInBowl);
    f_.hideHint();
    kitchen::tipFlourSpoon(f_.carrier, flourParticle_);
    panFront_->setLocalZOrder(111);
    kitchen::stepChain(
        bowlFlour_, {eng::FadeIn::create(2.0)},
        [this] {
            AddParticle(this, bowlFlour_->position());
            flourParticle_->stopSystem();
            flourParticle_->setVisible(false);
            // Straightens the tipped spoon before timedDone parks the carrier. The burst was made
            // above, so none is passed on.
            f_.carrier->setRotation(0);
            flourBag_->setVisible(false);
            park(flourBag_);
            panFront_->setLocalZOrder(1);
            timedDone(18, nullptr);
        },
        [this] { handOver(18); });
}

// The shaker swings over the bowl while it is held, and the meter rises.
void Brownie_View::pressSalt() {
    // Marks the hold as a drag, without which onTouchesEnded would return early and the release
    // would not end the step.
    f_.objectDrag = true;
    panFront_->setLocalZOrder(111);
    // The meter runs from the press onward, so the rating depends on how long the shaker is held.
    f_.meter.startTick();
    kitchen::shakeOver(f_.carrier, saltParticle_, f_.background, S(603, 579), S(547, 547));
    bowlSalt_->runAction(eng::Sequence::create(wait(0.2f), eng::FadeIn::create(1.0)));
    bowlSalt_->setTag(10);
}

void Brownie_View::releaseSalt() {
    saltParticle_->stopSystem();
    bowlSalt_->setTag(0);
    eng::Sprite* shaker = f_.carrier;
    // Back to the centre anchor, because the walnut bowl and the last mixer use the same sprite
    // and are placed by their middle.
    shaker->setAnchorPoint(Vec2(0.5f, 0.5f));
    shaker->setTag(-1);
    shaker->stopAllActions();
    panFront_->setLocalZOrder(1);
    // The release ends the step: the shaker is gone and nothing on the scene is armed.
    rate(nullptr, kitchen::Click::None);
    park(shaker);
    // Runs on the layer itself, since the shaker is already parked. The 1 s leaves the salt time
    // to fade in after a short press.
    kitchen::stepChain(
        this, {wait(1.0f)}, [this] { timedDone(19, bowlSalt_); }, [this] { handOver(19); });
}

void Brownie_View::tipWalnuts() {
    rate("walnut  piece add in bowl.mp3");
    park(f_.carrier);
    for (eng::Sprite* b : {tipBack_, tipFront_}) {
        b->setPosition(591, 486);
        b->setVisible(true);
    }
    // Landing points by index, one for each of the nine walnuts in the order buildScene created
    // them.
    static const Vec2 to[] = {{481, 387}, {453, 368}, {442, 387}, {454, 403}, {404, 404},
                              {411, 367}, {393, 381}, {363, 366}, {360, 395}};
    for (size_t i = 0; i < walnuts_.size(); ++i) {
        walnuts_[i]->setVisible(true);
        walnuts_[i]->runAction(eng::MoveTo::create(1.0, to[i]));
    }
    // The 1 s equals the walnuts' flight, so the tipped bowl goes away when they have landed. They
    // stay visible in the batter until the last mix fades them out.
    kitchen::stepChain(
        walnuts_[1], {wait(1.0f)},
        [this] {
            tipBack_->setVisible(false);
            tipFront_->setVisible(false);
            panFront_->setLocalZOrder(1);
            timedDone(20, panBack_);
        },
        [this] { handOver(20); });
}
