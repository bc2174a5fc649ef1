/*
 * Builds the salad screen and steers its cooking steps from one panel of 29 tools. Touching a tool
 * brings its props in and, once they have arrived, sets armed_ to the step the player must do
 * next. A later touch looks that step up in a table and runs it; a finished step marks its tool
 * done and hands over to the next. The carrier sprite is shared by many tools, so a step parks it
 * before the next tool gives it a new picture and place. The helpers at the end are the common
 * forms the step methods are built from.
 */
#include "dishes/salad/rainbow_salad_view.h"

#include <functional>
#include <string>
#include <vector>

#include "dishes/salad/rainbow_salad_steps.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::hits;
using kitchen::prop;
using kitchen::S;
using namespace kitchen::names;
using namespace salad;

namespace {

using KF = kitchen::KitchenFrame;

// The first number in a row is the id given to ShowHint. Ids start at 1 because ShowHint ignores
// 0. Id 3 serves the knob for both turning on and turning off, in both syrups.
const kitchen::HintTable kHints = {
    {1, 543, 417, 2},   // the tray, for the cut result
    {2, 209, 433, 2},   // the serving bowl, while the cut result is carried
    {3, 351, 233, 3},   // the stove knob
    {4, 578, 380, 2},   // the banana, to turn it
    {5, 555, 405, 2},   // the cut sixth produce on the tray
    {6, 242, 378, 2},   // the cutting plate, while it is carried
    {7, 344, 575, 0},   // the pan, while the cut produce is carried
    {8, 169, 395, 2},   // the cut produce on the cutting plate
    {9, 748, 484, 1},   // the syrup spoon in the pan
    {10, 214, 474, 2},  // the fruit, while a syrup spoon is carried
    {11, 134, 486, 0},  // the serving bowl, to carry it to the shell
    {12, 470, 476, 0},  // the shell, while the serving bowl is carried
};

// The panel in order: tray, serving bowl, five fruits, three topping bowls, cutting plate, sixth
// produce; stove, pan, sugar, water, spoon, cut produce, green onion; stove, pan, orange and red
// juice, sugar, spoon; the serving bowl, the two syrup pans and the pineapple shell.
const char* const kTools[29] = {
    "rainbow_panel_tool_1.png",  "triffle_panel_tool_1.png",  "rainbow_panel_tool_2.png",  "rainbow_panel_tool_3.png",
    "rainbow_panel_tool_4.png",  "rainbow_panel_tool_5.png",  "rainbow_panel_tool_6.png",  "rainbow_panel_tool_7.png",
    "rainbow_panel_tool_8.png",  "rainbow_panel_tool_9.png",  "rainbow_panel_tool_10.png", "rainbow_panel_tool_11.png",
    "triffle_panel_tool_5.png",  "triffle_panel_tool_6.png",  "rainbow_panel_tool_12.png", "triffle_panel_tool_7.png",
    "triffle_panel_tool_4.png",  "rainbow_panel_tool_11.png", "rainbow_panel_tool_13.png", "triffle_panel_tool_5.png",
    "triffle_panel_tool_6.png",  "rainbow_panel_tool_15.png", "rainbow_panel_tool_14.png", "rainbow_panel_tool_12.png",
    "triffle_panel_tool_4.png",  "rainbow_panel_tool_16.png", "rainbow_panel_tool_17.png", "rainbow_panel_tool_18.png",
    "rainbow_panel_tool_19.png",
};

// The sizes here, 5 and 13, are repeated as loop limits in buildScene, so table and loop have to
// change together.
const Vec2 kRedBerryPlaces[5] = {{297, 475}, {325, 490}, {328, 520}, {351, 511}, {362, 544}};
// Shared by the berries and the leaves: berry i and leaf i lie at the same point, so moving a
// point moves both toppings.
const Vec2 kToppingPoints[13] = {{298, 463}, {328, 471}, {312, 480}, {294, 481}, {301, 508}, {318, 499}, {339, 492},
                                 {322, 527}, {337, 514}, {355, 504}, {345, 539}, {364, 527}, {368, 549}};

// Hands the sprite back so that the call can wrap its creation. A sprite hidden this way keeps its
// full opacity and needs setVisible(true) to appear.
eng::Sprite* hidden(eng::Sprite* s) {
    s->setVisible(false);
    return s;
}

// Unlike hidden, the sprite stays visible at opacity 0, so a FadeIn alone brings it up, as
// pourJuice does with the orange and red liquids.
eng::Sprite* faded(eng::Sprite* s, float scale = 1) {
    s->setOpacity(0);
    s->setScale(scale);
    return s;
}

}  // namespace

eng::Scene* Rainbow_Salad_View::createScene() { return eng::Scene::with<Rainbow_Salad_View>(); }

Rainbow_Salad_View* Rainbow_Salad_View::create() { return eng::create<Rainbow_Salad_View>(); }

// The order matters: the frame begins first, the carrier exists before the sugar particle is
// attached to it, and panel and scene are built before finish is given the callback that starts
// the taps. If the base layer fails, nothing has been built yet.
bool Rainbow_Salad_View::init() {
    if (!eng::Layer::init()) return false;
    fruit_ = -1;
    KF::Start start;
    start.name = "Rainbow_Salad_View";
    start.hintZ = 100;
    start.settingZ = 20000;
    start.namePanelZ = 112;
    f_.begin(this, start);
    // The panel's config in buildPanel and the Done record in stepDone use this same next-index
    // form; the three belong together.
    f_.useShape(kitchen::KitchenFrame::Shape::NextIndex);
    f_.hints = kHints;
    armed_ = kNone;
    f_.makeCarrier(this, "", 100);
    sugarParticle_ = kitchen::stoppedParticle(f_.carrier, "SugarParticle.plist", S(42, 128), 102);
    sugarParticle_->setRotation(-210);
    f_.meter.build(this, &f_.gate, kitchen::TimingMeter::Config::delayedStart(112));

    buildPanel();
    buildScene();

    f_.finish(KF::Finish{}, this, [this] { f_.startTaps(); });
    // The carrier's tag can hold a fruit index, and 0 there is the apple, so -1 stands for no
    // fruit.
    f_.carrier->setTag(-1);
    return true;
}

void Rainbow_Salad_View::buildPanel() {
    // A picture's position in kTools is the tool number k that takeTool and the step methods work
    // with. Inserting or moving an entry shifts the numbers written in their switches and release
    // calls.
    f_.panel.build(this, kitchen::ToolPanel::Config::nextIndex(std::vector<std::string>(kTools, kTools + 29), 99));
}

// Things with an inside are made in layers: the back piece first, then the contents, then the
// front piece at z 1, so that fruit and liquid show between the two. Props with a negative x wait
// off the left edge until their tool slides them in, while hidden or faded contents are already
// placed where their container will come to rest.
void Rainbow_Salad_View::buildScene() {
    trayShadow_ = hidden(prop(this, "rainbow_tray_shadow.png", Vec2(565, 314)));
    tray_ = prop(this, "rainbow_tray.png", Vec2(-445, 314));
    berryBowlBack_ = hidden(prop(this, "rainbow_r_bowl_back.png", Vec2(347, 495)));
    // Both syrups sit at (580, 600), not at the bowl's own (347, 495), because syrupTool moves the
    // bowl to (583, 597) over the pan before the juice is poured. The address comparison picks the
    // picture for each member.
    for (eng::ProgressTimer** syrup : {&orangeSyrup_, &redSyrup_}) {
        *syrup = kitchen::drainBar(this, syrup == &orangeSyrup_ ? "rainbow_orange_liquid.png" : "rainbow_red_liquid.png",
                                   Vec2(580, 600));
        (*syrup)->setScale(0.89f);
        (*syrup)->setVisible(false);
    }
    berryBowlFront_ = hidden(prop(this, "rainbow_r_bowl_front.png", Vec2(347, 495), 1));
    servingShadow_ = hidden(prop(this, "triffle_bowl_shadow.png", Vec2(164, 271)));
    servingBack_ = prop(this, "triffle_bowl_back.png", Vec2(-836, 343));
    struct BowlFruit {
        Vec2 at;
        float scale;
    };
    // Indexed by Fruit, apple to strawberry, in step with kCutResults. The sixth produce has no
    // entry because it goes into the pan, not into this bowl.
    const BowlFruit inBowl[5] = {{{166, 296}, 0.5f}, {{166, 331}, 0.7f}, {{156, 351}, 0.8f}, {{167, 353}, 1},
                                 {{154, 354}, 0.65f}};
    for (int i = 0; i < 5; ++i) {
        bowlFruits_[i] = hidden(prop(this, kCutResults[i], inBowl[i].at));
        bowlFruits_[i]->setScale(inBowl[i].scale);
    }
    for (int i = 0; i < 5; ++i) {
        redBerries_[i] = hidden(prop(this, "rainbow_single_barry_1.png", kRedBerryPlaces[i]));
        redBerries_[i]->setRotation(-50);
    }
    for (int i = 0; i < 13; ++i) berries_[i] = hidden(prop(this, "rainbow_single_barry_2.png", kToppingPoints[i]));
    for (int i = 0; i < 13; ++i) leaves_[i] = hidden(prop(this, "rainbow_single_leaf.png", kToppingPoints[i]));
    // Starts 3 to the left of the serving bowl's -836, so it stays in place inside the bowl only
    // while both are moved by the same amount.
    fruitMix_ = prop(this, "rainbow_mix_fruit_anim_1.png", Vec2(-839, 386));
    orangeSyrupBowl_ = hidden(prop(this, "rainbow_bowl_orange_one.png", Vec2(182, 458), 1));
    orangeSyrupBowl_->setScale(0.8f, 1.2f);
    redSyrupBowl_ = hidden(prop(this, "rainbow_bowl_red_one.png", Vec2(183, 455), 1));
    redSyrupBowl_->setScale(1, 1.2f);
    servingFront_ = prop(this, "triffle_bowl_front.png", Vec2(-836, 343), 1);

    // The six timers are made from the apple's picture and given their own afterwards.
    for (int k = 0; k < 6; ++k) {
        // Set up as a horizontal bar fixed at its left edge: the change rate (1, 0) leaves the
        // height whole and lets the percentage cut the width. At 100 the whole fruit shows; at 60
        // the left 60 percent remains.
        eng::ProgressTimer* t = eng::ProgressTimer::create(eng::Sprite::create(kFullFruits[0]));
        t->setBarType();
        t->setMidpoint(Vec2(0, 1));
        t->setBarChangeRate(Vec2(1, 0));
        t->setPercentage(100);
        t->setPosition(kFruitPlaces[k]);
        t->setVisible(false);
        addChild(t, 2);
        fruits_[k] = t;
        boardSlices_[k] = hidden(prop(this, kCutResults[kApple], S(500, 330)));
    }
    // Starts at 1 because the apple at index 0 already has its own picture.
    for (int k = 1; k < 6; ++k) fruits_[k]->setSprite(eng::Sprite::create(kFullFruits[k]));
    // The waste point is never set: (0, 0).
    waste_ = createSprite(this, "rainbow_waste_apple.png", Vec2(), 4);
    // At scale 0 nothing is drawn although the sprite counts as visible, so scaling it up is
    // enough to show it. The pieces below start the same way.
    waste_->setScale(0);
    for (eng::Sprite*& piece : pieces_) {
        piece = createSprite(this, "rainbow_apple_slice.png", Vec2(), 4);
        piece->setScale(0);
    }
    cuts_ = 1;
    knife_ = prop(this, "CommonIndicaionKinfe1.png", S(552, 317), 5);
    // Replaces the place given at creation: the knife waits parked and hidden until a step needs
    // it.
    knife_->setPosition(kParked);
    knife_->setVisible(false);
    cuttingPlate_ = prop(this, "rainbow_use_plate.png", Vec2(-812, 312));

    kitchen::Stove::Config stove;
    // The slide of 1000 brings the stove from -590 to 410 and the pan back from -592 to 408, under
    // the liquids waiting at 411. knobOff slides them back by the same 1000, which lets tools 19
    // and 20 bring the same sprites in again for the second syrup.
    stove.at = Vec2(-590, 350);
    stove.knobAt = Vec2(-593, 286);
    stove.knobOnScreen = true;
    stove.flameGrow = 0;
    stove.parked = false;
    stove.offStopsSteam = false;  // the knob off leaves the steam to the pan's clearing, which hides it
    stove.steamAt = Vec2(415, 498);
    stove.steamZ = 1;
    stove_.build(this, stove);
    // Taken from the stove, so the stove must be built first. Water, stirring, juice and the knob
    // steps all work on this one steam.
    steam_ = stove_.steam();
    panBack_ = prop(this, "mac_pan_back.png", Vec2(-592, 526));
    panBack_->setScaleX(-1);
    // The three liquids lie on one another at the same point and size, so pourJuice can turn
    // orange into red by fading one out while the other fades in.
    panWater_ = faded(prop(this, "triffle_pan_water.png", Vec2(411, 508)), 1.25f);
    panOrange_ = faded(prop(this, "pan_orange_lquid_1.png", Vec2(411, 508)), 1.25f);
    panRed_ = faded(prop(this, "pan_red_lquid_1.png", Vec2(411, 508)), 1.25f);
    panSugar_ = faded(prop(this, "rainbow_pan_suger.png", Vec2(400, 522)));
    // Waits above the scene; spoonDown lowers it by 1000, from y 1577 to 577. It has to be put
    // back here before each further stir, since that move is relative.
    spoon_ = prop(this, "BurgerViewMainSpoonMix.png", kStirSpoonAbove);
    panGreens_ = hidden(prop(this, "rainbow_pan_veg.png", Vec2(473, 511)));
    panOnion_ = hidden(prop(this, "rainbow_pan_onion.png", Vec2(573, 608)));
    panOnion_->setRotation(-50);
    // At z 1 this covers the pan's contents. The sugar, water and juice steps raise it to 111
    // while they run and set it back to 1 afterwards.
    panFront_ = prop(this, "mac_pan_front.png", Vec2(-466, 475), 1);
    panFront_->setScaleX(-1);
    shellBack_ = hidden(prop(this, "rainbow_pinaple_back.png", Vec2(611, 336)));
    shellFront_ = hidden(prop(this, "rainbow_pinaple_front.png", Vec2(533, 316)));
}

void Rainbow_Salad_View::ShowHint(int id) {
    if (id != 0) f_.showHint(id);
}

// ---- touches ----------------------------------------------------------------------------------

// The paging buttons, then one pass over the tools, then the armed step (a tool's branch may just
// have armed it), on every touch.
bool Rainbow_Salad_View::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    f_.tapPaging(p);
    f_.tapTools(p, [this](int k) { takeTool(k); });
    touchArmed(p);
    return true;
}

void Rainbow_Salad_View::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    // A pick-up step sets objectDrag. A drag that reaches its goal clears it, as dragCutProduce
    // does over the pan, so the rest of that finger's moves and its release are ignored. Knife and
    // sugar have no case below because they do nothing on a move.
    if (!f_.objectDrag) return;
    switch (armed_) {
        case kProduceCarried: dragProduce(p); break;
        case kSlicesCarried: dragSlices(p); break;
        case kCutProduce: dragCutProduce(p); break;
        case kOrangeSpoon:
        case kRedSpoon: dragSyrupSpoon(p); break;
        case kServingBowl: dragServingBowl(p); break;
        default: break;
    }
}

// A release of whatever the touch held: the settings button back, then the armed step's let-go.
void Rainbow_Salad_View::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (!f_.objectDrag) return;
    if (setting) setting->setVisible(true);
    // Cleared before the let-go runs, so a step that sends its object back, like the cut produce,
    // starts from a finished drag and can be picked up again.
    f_.objectDrag = false;
    showSettingOnShare();
    switch (armed_) {
        case kProduceCarried: releaseProduce(); break;
        // The knife acts on release, and the point where the finger lifts is passed on to the
        // stroke.
        case kKnife: stroke(p); break;
        case kSlicesCarried: releaseSlices(); break;
        case kSugar: releaseSugar(); break;
        case kCutProduce: releaseCutProduce(); break;
        case kOrangeSpoon:
        case kRedSpoon: releaseSyrupSpoon(); break;
        case kServingBowl: releaseServingBowl(); break;
        default: break;
    }
}

// Tools 0 to 11 prepare and cut the produce and add the toppings, 12 to 24 cook the two syrups,
// and 25 to 28 finish with the serving bowl, syrups and shell. The limits follow the order of
// kTools.
void Rainbow_Salad_View::takeTool(int k) {
    if (k <= 11)
        fruitTool(k);
    else if (k <= 24)
        syrupTool(k);
    else
        servingTool(k);
}

// The touch the armed step waits for: a tap on its target and what the tap does; a step with no
// target looks at the touch itself.
void Rainbow_Salad_View::touchArmed(Vec2 p) {
    eng::Node* object = f_.carrier;
    eng::Node* knob = stove_.knob();
    // A copy, because the steps change armed_ while they run. stir and pourJuice still learn which
    // kind they were called for, and a step armed during this touch waits for the next one.
    const int a = armed_;
    const struct {
        int armed;
        eng::Node* target;
        std::function<void()> step;
    } touches[] = {
        {kProduceCarried, nullptr, [this, p] { retakeProduce(p); }},
        {kKnife, nullptr, [this, p] { knifePress(p); }},
        {kSlicesCarried, nullptr, [this, p] { pickSlices(p); }},
        {kPeel, nullptr, [this, p] { peelBanana(p); }},
        {kRedBerries, object, [this, a] { tipToppings(a); }},
        {kBerries, object, [this, a] { tipToppings(a); }},
        {kLeaves, object, [this, a] { tipToppings(a); }},
        {kKnobOn, knob, [this] { knobOn(); }},
        {kKnobOff, knob, [this] { knobOff(); }},
        {kSugar, object, [this] { pressSugar(); }},
        {kWater, object, [this] { pourWater(); }},
        {kStirSugar, spoon_, [this, a] { stir(a); }},
        {kStirOnion, spoon_, [this, a] { stir(a); }},
        {kStirJuice, spoon_, [this, a] { stir(a); }},
        {kCutProduce, object, [this, p] { pickCutProduce(p); }},
        {kGreenOnion, object, [this] { tipGreenOnion(); }},
        {kOrangeJuice, object, [this, a] { pourJuice(a); }},
        {kRedJuice, object, [this, a] { pourJuice(a); }},
        {kOrangeSpoon, object, [this, p] { pickSyrupSpoon(p); }},
        {kRedSpoon, object, [this, p] { pickSyrupSpoon(p); }},
        {kMix, object, [this] { mixFruit(); }},
        {kServingBowl, nullptr, [this, p] { pickServingBowl(p); }},
        {kPour, object, [this] { pourIntoShell(); }},
    };
    for (const auto& t : touches)
        if (t.armed == a) {
            // With kStirSugar armed, a touch on the spoon stirs, while a touch elsewhere does
            // nothing and leaves the step armed. A null target passes the touch on unchecked.
            // kNone matches no row, so touches between steps have no effect here.
            if (!t.target || hits(this, t.target, p)) t.step();
            return;
        }
}

// ---- the forms the steps share ----------------------------------------------------------------

void Rainbow_Salad_View::play(const char* file) const { eng::Audio::getInstance()->playEffect(file); }

// Moves the node away without removing it, so it can be used again. Actions still running would go
// on moving it, which is why stir stops the spoon's swing before parking it.
void Rainbow_Salad_View::park(eng::Node* n) const { n->setPosition(kParked); }

void Rainbow_Salad_View::park(std::initializer_list<eng::Node*> nodes) const {
    for (eng::Node* n : nodes) park(n);
}

// Each node gets its own relative move of 0.5 s, so the group keeps its spacing. Callers that must
// wait for the end add the same 0.5 s themselves, as knobOff does before its release.
void Rainbow_Salad_View::slide(std::initializer_list<eng::Node*> nodes, Vec2 by) const {
    for (eng::Node* n : nodes) n->runAction(eng::MoveBy::create(0.5, by));
}

// Closes a tool: a burst at the given node, if there is one, then the frame's record of the
// finished step. A caller either passes the hand-over as then, to run after wait, as releaseSugar
// does, or leaves it out and calls release from its own action sequence, as pourWater does. Doing
// both would hand over twice.
void Rainbow_Salad_View::stepDone(int tool, eng::Node* at, bool praise, float wait, std::function<void()> then) {
    if (at) AddParticle(this, at->position());
    KF::Done d = KF::Done::nextIndex(tool, praise);
    d.advanceAfter = wait;
    d.advance = std::move(then);
    f_.stepDone(d);
}

// For a step that has already shown its own burst, as stir does at the liquid before calling this
// for tools 16 and 24.
void Rainbow_Salad_View::star(int tool) { stepDone(tool, nullptr, false); }

// Hands the panel from the finished tool to the next, normally tool + 1: after the sugar stir,
// tool 16 gives way to 17.
void Rainbow_Salad_View::release(int tool, int next, bool pulse) {
    KF::HandOver h;
    h.pulseOnNewPage = pulse;
    f_.handOver(tool, next, h);
}

// Starts the meter and arms the step that will stop it. A non-zero mode is the hold form, used by
// the sugar, and gets the caption. Without a stopper the carrier is used; the stirs pass the spoon
// instead.
void Rainbow_Salad_View::meterStart(int armed, bool burst, int mode, float armLater, eng::Node* stopper) {
    KF::MeterStart m;
    m.burst = burst;
    m.mode = mode;
    m.stopper = stopper ? stopper : f_.carrier;
    if (mode != 0) m.caption = "Tap and hold till the right time";
    // The meter starts before the step is armed. With armLater at 1, as for green onion and juice,
    // taps in the first second find armed_ unchanged and so cannot tip the bowl yet; with 0 the
    // step is armed at once.
    f_.meterStart(m);
    if (armLater > 0)
        kitchen::after(this, armLater, [this, armed] { armed_ = armed; });
    else
        armed_ = armed;
}

void Rainbow_Salad_View::rate() { kitchen::showRating(this, StopProgressBar()); }

void Rainbow_Salad_View::tipBowl(const char* sound) {
    play(sound);
    // Cleared at the start so that a second tap cannot tip the bowl again while it is emptying.
    armed_ = kNone;
    TapSound();
    f_.carrier->setTag(0);
    // The carrier showed the bowl coming in; from here the separate back and front pieces take its
    // place, so that contents can show between them.
    park(f_.carrier);
    for (eng::Sprite* s : {berryBowlBack_, berryBowlFront_}) {
        s->setVisible(true);
        s->runAction(eng::RotateBy::create(0.5, -20));
    }
    rate();
}

// Must run after the 0.5 s tilt has ended; tipGreenOnion calls it after 1 s. Turning the bowl back
// to 0 matters because the tilt is relative: without it the next tip would go from -20 to -40.
void Rainbow_Salad_View::bowlEmptied() {
    for (eng::Sprite* s : {berryBowlBack_, berryBowlFront_}) {
        s->setVisible(false);
        s->setRotation(0);
    }
    Go_Progressbar();
}
