/*
 * Runs the screen as a chain of eight panel tools, numbered 0 to 7: picking a tool goes through
 * toolEntry and brings in its prop, and a later tap, hold or drag on a prop does the work.
 * f_.stepState holds the next tool's number or, from 20 up, what is being carried or held, while
 * f_.objectDrag is set during a drag. Sprite opacities and tags double as flags for the touch
 * handlers, so changing one for looks also changes which taps are answered. Delayed callbacks mark
 * a tool done and open the next, with touches held off meanwhile. The sixth cut replaces this
 * scene with the next.
 */
#include "dishes/panipuri/pani_puri_start1.h"

#include "dishes/panipuri/panipuri_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::after;
using kitchen::frameRange;
using kitchen::prop;
using namespace kitchen::names;

namespace {

const char* const kTapRightTime = "Tap At The Right Time";

// The first number of a row is the one given to ShowHint. ShowHint(0) has no row here; it is
// called once stepState holds the number of the next tool. Row 4 points near (274, 409), where
// stir moves the bowl, not at the bowl's first place.
const kitchen::HintTable kHints = {
    {1, 803, 500, 0},  // the flour spoon
    {2, 492, 605, 0},  // the spoon's target over the bowl
    {4, 295, 501, 2},  // the bowl, to tip the dough out
    {5, 828, 306, 2},  // the shape machine
};

// Where the discs are cut. press compares its count with a literal 6, so a change in the number of
// points needs that number changed too; with a seventh point the scene would end one ring early.
const Vec2 kRingPoints[6] = {{501, 380}, {600, 384}, {639, 311}, {566, 257}, {472, 301}, {554, 325}};
const Vec2 kSpoonRest(807, 397);
// The point the carried spoon is tested against in carrySpoon. On a hit the spoon is set down at
// (536, 587) instead, so moving one of the two does not move the other.
const Vec2 kSpoonTarget(506, 687);
const Vec2 kMachineRest(800, 252);

// A tipped flour or a particle of the pour where it lands.
void applyBurst(eng::Node* screen, Vec2 at) { AddParticle(screen, "ToolApplyParticle.plist", at, false, true, 10); }

}  // namespace

eng::Scene* PaniPuriStart1::createScene() { return eng::Scene::with<PaniPuriStart1>(); }

PaniPuriStart1* PaniPuriStart1::create() { return eng::create<PaniPuriStart1>(); }

bool PaniPuriStart1::init() {
    if (!eng::Layer::init()) return false;
    kitchen::KitchenFrame::Start start;
    start.name = "PaniPuriStart1";
    f_.begin(this, start);
    f_.useShape(kitchen::KitchenFrame::Shape::FirstDish);
    f_.hints = kHints;
    f_.reHintStyle.searchFirst = 5;
    f_.takeStyle.resetCarrier = false;

    for (const Vec2& at : kRingPoints) rings_.push_back(kitchen::targetRing(this, at));
    rollerArrow_ = prop(this, "Common_ArrowIndication.png", Vec2(540, 241), 22000);
    rollerArrow_->setVisible(false);
    // The two moves cancel out, so the arrow swings between y 241 and 401 once a second without
    // drifting. roll is what it advertises, and takeRoller hides it.
    rollerArrow_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::MoveBy::create(0.5, Vec2(0, 160)), eng::MoveBy::create(0.5, Vec2(0, -160)))));
    buildProps();
    buildPanel();
    // The salt shaker rides the frame's carrier, parked far away until the salt step.
    f_.makeCarrier(this, "BurgerViewCheeseDonePart.png");
    // The particle is a child of the carrier, so the carrier has to exist by now, and the position
    // is measured inside it. The salt then follows the shaker wherever it moves or turns.
    salt_ = kitchen::stoppedParticle(f_.carrier, "SugarParticle.plist", Vec2(46, 128), 102);
    salt_->setRotation(-210);

    kitchen::TimingMeter::Config meter;
    meter.bringIn = kitchen::TimingMeter::BringIn::TouchOffThenTick;
    meter.failTouchOff = true;
    meter.edge = kitchen::LowEdge::OkayAbove459;
    f_.meter.build(this, &f_.gate, meter);
    // Stands at the same point as bowl_ and stays hidden until the bowl's step is over. stir has
    // to shrink and move it together with the bowl, or the two halves would come apart.
    bowlFront_ = prop(this, "imgBowlFront.png", Vec2(445, 319));
    bowlFront_->setVisible(false);

    kitchen::KitchenFrame::Finish finish;
    finish.touchOffAtStart = 2.5f;
    f_.finish(finish, this);
    return true;
}

// Props followed by CommonPanelExit are created at their place on the table and sent out at once;
// CommonPanelEntry fetches them when their tool is picked. To change where one stands, change the
// position given here.
void PaniPuriStart1::buildProps() {
    bowl_ = prop(this, "PizzaViewMainBowl.png", Vec2(445, 319));
    CommonPanelExit(bowl_, 1);
    flourSpoon_ = prop(this, "PizzaViewMainFloorSpoon.png", kSpoonRest);
    CommonPanelExit(flourSpoon_, 1);
    flourPack_ = prop(this, "PizzaViewMainFloor.png", Vec2(783, 328));
    flourPack_->setScale(0.75f);
    CommonPanelExit(flourPack_, 1);
    spoonInUse_ = prop(this, "PizzaViewFloorSpoonuse.png", Vec2(538, 568));
    spoonInUse_->setVisible(false);
    // The flour and its dust are children of spoonInUse_: their positions are in the spoon's own
    // space, and they are carried, tilted and hidden with it.
    spoonFlour_ = prop(spoonInUse_, "img_floor_in_spoon.png", Vec2(144, 118));
    spoonFlour_->setAnchorPoint(Vec2(1, 1));
    flourDust_ = kitchen::stoppedParticle(spoonInUse_, "flour_particle.plist", Vec2(25, 29));
    flourDust_->setRotation(20);
    bowlFlour_ = prop(this, "MSV_bowl_flour.png", Vec2(445, 319));
    // The three bowl layers start at opacity 0 and not invisible, because the steps bring them up
    // by fading: the flour in pourFlour, the water in pourWater.
    bowlFlour_->setOpacity(0);
    bowlSalt_ = prop(this, "Taco_SaltInPan.png", Vec2(435, 371), 2);
    bowlSalt_->setOpacity(0);
    bowlContent_ = prop(this, "Pizza_bowl_water.png", Vec2(445, 380));
    bowlContent_->setOpacity(0);
}

void PaniPuriStart1::buildPanel() {
    kitchen::ToolPanel::Config c;
    // Pictures count from 1 but tools from 0, so tool 0 shows item 1 and tool 7 shows item 8.
    for (int k = 1; k <= 8; ++k) c.pictures.push_back(getFormatedString("PanipuriStart_panelItem%d.png", k));
    f_.panel.build(this, c);

    jug_ = prop(this, "MSV_water_jug.png", Vec2(546, 1517));
    whisk_ = prop(this, "FloorWaterMixerAnim1.png", Vec2(1289, 454));
    board_ = prop(this, "Samosa_rotimaker.png", Vec2(559, 304));
    CommonPanelExit(board_, 1);
    // Waits above the board at y 823 until tipDough drops it by 500 to y 323. Its tag is the
    // rolling stage, from 1 to 5, and also the number of its picture.
    dough_ = prop(this, "Samosa2_rollimg1.png", Vec2(557, 823));
    dough_->setTag(1);
    // Stays invisible; roll uses its bounding box as the area where the roller works the dough.
    rollArea_ = prop(this, "dummy_close.png", Vec2(550, 332));
    rollArea_->setVisible(false);
    roller_ = prop(this, "Pizza2_RollerAnim1.png", Vec2(557, 328));
    roller_->setScale(0.7f);
    CommonPanelExit(roller_, 1);
    machine_ = prop(this, "PaniPuri_ShapeMachine.png", kMachineRest);
    CommonPanelExit(machine_, 1);
}

// ---- touches ----------------------------------------------------------------------------------

// Every test stands on its own: one touch may answer more than one.
bool PaniPuriStart1::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    f_.tapPaging(p);
    // Tested ahead of the panel, so the touch that picks the salt tool, and sets kShakerWaits
    // further down, cannot also grab the shaker.
    if (f_.toolInUse && f_.stepState == kShakerWaits && !f_.objectDrag && f_.items.answers(f_.carrier, p)) holdShaker();
    // The touch-off of 1.2 s outlasts the 0.6 s that toMeter waits before it raises the meter.
    // That is why toolEntry can arm the jug while it is still on its way in.
    f_.tapTools(p, [this](int k) {
        HoldTouchOff(1.2f);
        toolEntry(k);
    });
    if (f_.items.answers(flourSpoon_, p))
        takeSpoon(p);
    else if (spoonInUse_->opacity() == kSetDown && f_.items.answers(spoonInUse_, p))
        pourFlour();
    // From here on a prop answers only while its opacity or tag holds the expected flag. The jug,
    // for one, is armed by toolEntry and set back to kIdle by pourWater, so a second tap does not
    // pour again.
    if (jug_->opacity() == kArmed && f_.items.answers(jug_, p)) pourWater();
    if (whisk_->opacity() == kArmed && f_.items.answers(whisk_, p)) stir();
    if (bowl_->tag() == kBowlTips && f_.items.answers(bowl_, p)) tipDough();
    if (roller_->opacity() == kArmed && f_.items.answers(roller_, p)) takeRoller(p);
    if (machine_->opacity() == kArmed && f_.items.answers(machine_, p)) takeMachine(p);
    return true;
}

void PaniPuriStart1::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    // stepState keeps kSpoonCarried or kMachineCarried after the object has arrived or been let
    // go. objectDrag is what tells a live drag from a finished one.
    if (!f_.objectDrag) return;
    switch (f_.stepState) {
        case kSpoonCarried: carrySpoon(p); break;
        case kRollerHeld: roll(p); break;
        case kMachineCarried: carryMachine(p); break;
        default: break;
    }
}

void PaniPuriStart1::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    if (f_.objectDrag) {
        showSettingOnShare();
        f_.hideHint();
        HoldTouchOff(1);
        // The shaker is scored on release, and ToolTouchEnd has no case for it, so it is dealt
        // with here first.
        if (f_.stepState == kShakerHeld) releaseShaker();
    }
    ToolTouchEnd();
    showSettingOnShare();
}

void PaniPuriStart1::ToolTouchEnd() {
    showSettingOnShare();
    // carrySpoon and press clear objectDrag when the target is met. Lifting the finger afterwards
    // therefore stops here and does not send the spoon or machine home.
    if (!f_.objectDrag) return;
    f_.objectDrag = false;
    switch (f_.stepState) {
        case kSpoonCarried:
            f_.hideHint();
            spoonInUse_->setVisible(false);
            spoonInUse_->setLocalZOrder(0);
            flourSpoon_->setVisible(true);
            // The flour tool stays taken: the panel waits for the flour step.
            f_.items.goBack(flourSpoon_, kSpoonRest, kitchen::WayBack::jump(0.2f), [this] { ShowHint(1); });
            break;
        case kMachineCarried:
            f_.hideHint();
            kitchen::showRings(rings_, false);
            machine_->setVisible(true);
            f_.items.goBack(machine_, kMachineRest, kitchen::WayBack::jump(0.2f), [this] {
                machine_->setOpacity(kArmed);
                ShowHint(5);
            });
            break;
        default: break;  // a roller let go stays where it is
    }
}

// ---- the dough: bowl, flour, salt, water, whisk ----------------------------------------------

// A tool whose prop comes onto the table and is done once it is there, its word shown 0.5 s on.
// The bowl and the board end their step by the step lock, plate plain, `ready` as its hold ends;
// the roller and the machine hold the touch off for half a second and are ready `readyAfter` s on.
struct PaniPuriStart1::Arrival {
    int tool;
    eng::Sprite* prop;
    const char* word;
    bool stepLock;
    bool plainPlate;
    float readyAfter;
    std::function<void()> ready;  // after the tool is no longer in use
};

// Tools 0, 5, 6 and 7 share the arrival table; 1 to 4 have their own entries below. Of the table's
// ready callbacks only the bowl's moves stepState on. The other three arm a prop, and tipDough,
// rolled and press finish those steps.
void PaniPuriStart1::toolEntry(int k) {
    const Arrival arrivals[] = {
        {0, bowl_, "Great", true, true, kStepHold,
         [this] {
             f_.stepState = 1;
             ShowHint(0);
             f_.markDone(0, f_.panel.tool(0)->opacity(), 1);
             bowlFront_->setVisible(true);
         }},
        {5, board_, "Great", true, true, kStepHold,
         [this] {
             ShowHint(4);
             bowl_->setTag(kBowlTips);
         }},
        {6, roller_, "Great", false, true, 0.5f,
         [this] {
             f_.caption("Move The Roller", false, false);
             rollerArrow_->setVisible(true);
             roller_->setOpacity(kArmed);
         }},
        {7, machine_, "Nice", false, false, 0.7f,
         [this] {
             ShowHint(5);
             machine_->setOpacity(kArmed);
         }},
    };
    for (const Arrival& a : arrivals)
        if (a.tool == k) return arrive(a);
    switch (k) {
        case 1:
            f_.objectDrag = true;
            CommonPanelEntry(flourSpoon_, 1);
            CommonPanelEntry(flourPack_, 1);
            after(f_.panel.tool(1), 0.6f, [this] {
                applyBurst(this, Vec2(783, 328));
                ShowHint(1);
            });
            break;
        case 2:
            // The carrier is shared, so scale, rotation, picture and place are all set afresh. It
            // enters from (670, 1141) by -500 and ends at (670, 641), the same point holdShaker
            // passes on; keep the two in step.
            f_.carrier->setScaleX(1);
            f_.carrier->setRotation(0);
            f_.carrier->setVisible(true);
            f_.carrier->setTexture("BurgerViewMainSolat.png");
            f_.carrier->setPosition(670, 1141);
            f_.hideHint();
            f_.caption("Tap And Hold", true, false);
            ComeProgessBar(1);
            f_.carrier->runAction(kitchen::enterBy(Vec2(0, -500)));
            f_.carrier->setAnchorPoint(Vec2(1, 0));
            f_.carrier->runAction(eng::RotateTo::create(0.5, -130));
            f_.stepState = kShakerWaits;
            break;
        case 3:
            toMeter(3, jug_, kitchen::enterBy(Vec2(0, -1000)));
            jug_->setOpacity(kArmed);
            break;
        case 4:
            toMeter(4, whisk_,
                    eng::Sequence::create(kitchen::enterTo(Vec2(289 + float(I5_Width), 454)),
                                          eng::CallFunc::create([this] { whisk_->setOpacity(kArmed); })));
            break;
        default: break;
    }
}

// The delays add up: the word shows at 0.5 s, then the roller is ready 0.5 s later, at 1.0 s, and
// the machine 0.7 s later, at 1.2 s. toolInUse is cleared before ready runs in both branches.
void PaniPuriStart1::arrive(const Arrival& a) {
    CommonPanelEntry(a.prop, 1);
    f_.hideHint();
    f_.panel.tool(a.tool)->setTag(kitchen::kTagDoneTool);
    // The arrival is captured by value because the table is local to toolEntry and is gone long
    // before the callback runs. A reference here would dangle.
    after(this, 0.5f, [this, a] {
        PlayParticleToolComplete(this, a.prop->position());
        f_.caption(a.word, false, false);
        if (a.stepLock) {
            kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::stepLock(a.tool, [this, a] {
                f_.toolInUse = false;
                a.ready();
            });
            d.plainPlate = a.plainPlate;
            d.advanceAfter = a.readyAfter;
            f_.stepDone(d);
            return;
        }
        if (a.plainPlate) f_.panel.restorePlate(a.tool);
        HoldTouchOff(0.5f);  // the step lock's hold, cut short to half a second
        after(this, a.readyAfter, [this, a] {
            f_.toolInUse = false;
            f_.panel.tool(a.tool)->setTag(kitchen::kTagDoneTool);
            a.ready();
        });
    });
}

// The jug and the whisk come over the bowl; 0.6 s on, the meter rises for their tap.
void PaniPuriStart1::toMeter(int k, eng::Sprite* prop, eng::Action* entry) {
    f_.hideHint();
    prop->runAction(entry);
    // The prop's position is read when the callback runs, so the burst appears where the prop has
    // got to and not where it started.
    after(f_.panel.tool(k), 0.6f, [this, prop] {
        applyBurst(this, prop->position());
        ComeProgessBar(0);
        f_.meter.stopBy(prop);
        f_.caption(kTapRightTime, true, false);
    });
}

// The spoon and the machine, taken again on their hop back, go on from where they are.
void PaniPuriStart1::takeSpoon(Vec2 p) {
    f_.items.stop(flourSpoon_);
    f_.stepState = kSpoonCarried;
    f_.objectDrag = true;
    TapButtonSound();
    f_.hideHint();
    ShowHint(2);
    flourSpoon_->setVisible(false);
    spoonInUse_->setVisible(true);
    spoonInUse_->setPosition(p);
}

// Follows the finger until the spoon meets the target, then ends the drag itself, with the finger
// still down. The kSetDown opacity is what lets the next tap on the spoon reach pourFlour.
void PaniPuriStart1::carrySpoon(Vec2 p) {
    spoonInUse_->setPosition(p);
    spoonInUse_->setLocalZOrder(10);
    hideSettingOnShare();
    if (!kitchen::dropHit(spoonInUse_, kSpoonTarget)) return;
    f_.objectDrag = false;
    showSettingOnShare();
    ComeProgessBar(0);
    f_.meter.stopBy(spoonInUse_);
    f_.caption(kTapRightTime, true, false);
    f_.hideHint();
    spoonInUse_->setOpacity(kSetDown);
    spoonInUse_->setPosition(536, 587);
}

void PaniPuriStart1::pourFlour() {
    TapButtonSound();
    // Clears kSetDown at once, so another tap during the pour is not taken as a second one.
    spoonInUse_->setOpacity(kIdle);
    kitchen::showRating(this, StopProgressBar());
    spoonInUse_->setRotation(-20);
    flourDust_->resetSystem();
    eng::Audio::getInstance()->playEffect("flour pour.mp3");
    spoonFlour_->runAction(eng::MoveTo::create(1.52, Vec2(112, 89)));
    bowlFlour_->setVisible(true);
    bowlFlour_->runAction(eng::FadeTo::create(1.41, 255));
    // Runs as the flour finishes fading in. The salt tool opens 3 s after that, 1.41 + 3.0 = 4.41
    // s from the tap.
    after(this, 1.41f, [this] {
        flourDust_->stopSystem();
        CommonPanelExit(spoonInUse_, 1);
        CommonPanelExit(flourPack_, 1);
        spoonInUse_->setOpacity(kIdle);
        spoonInUse_->setVisible(false);
        Go_Progressbar();
        applyBurst(this, Vec2(434, 464));
        Star_Particle(this, 1.3f, kitchen::windowCentre(), f_.panel.tool(1)->position(), f_.panel.mark(1), 250);
        HoldTouchOff(kStepHold);
        f_.toolInUse = false;
        after(this, 3.0f, [this] {
            f_.markDone(1, f_.panel.tool(1)->opacity(), 2);
            f_.stepState = 2;
            ShowHint(0);
        });
    });
}

// The bowl front's delay paces the shaking sound.
void PaniPuriStart1::holdShaker() { f_.pressShaker(salt_, bowlFront_, Vec2(601, 605), Vec2(670, 641), bowlSalt_, kShakerHeld); }

// Letting go stops the meter, so the length of the hold is what gets rated. The callback that
// opens the water step is handed over with the step's settings and runs when the frame ends the
// step.
void PaniPuriStart1::releaseShaker() {
    showSettingOnShare();
    kitchen::showRating(this, StopProgressBar());
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::stepLock(2, [this] {
        f_.stepState = 3;
        ShowHint(0);
        f_.markDone(2, f_.panel.tool(2)->opacity(), 3);
    });
    d.starZ = 250;
    d.advanceAfter = kStepHold;
    f_.releaseShaker(salt_, d);
}

void PaniPuriStart1::pourWater() {
    kitchen::showRating(this, StopProgressBar());
    TapButtonSound();
    f_.hideHint();
    jug_->setRotation(-64);
    jug_->setOpacity(kIdle);
    eng::Sprite* stream = prop(jug_, "MSV_water_jug_water_anim_1.png", Vec2(-21, 160));
    // Undoes the tilt of its parent: -64 from the jug and +64 here make 0, so the water falls
    // straight while the jug leans.
    stream->setRotation(64);
    stream->runAction(
        eng::RepeatForever::create(eng::Animate::create(frameRange("MSV_water_jug_water_anim_%d.png", 1, 3, 0.3f))));
    eng::Audio::getInstance()->playEffect("water pour.mp3");
    // The fade of the water is the clock of the pour: when it ends, after 1.94 s, the stream is
    // stopped and the jug is put upright and parked. The whisk's step opens 3 s later.
    bowlContent_->runAction(eng::Sequence::create(eng::FadeIn::create(1.94), eng::CallFunc::create([this, stream] {
        stream->stopAllActions();
        stream->setVisible(false);
        Go_Progressbar();
        applyBurst(this, Vec2(434, 364));
        jug_->setRotation(0);
        jug_->setPosition(kParked);
        Star_Particle(this, 1.3f, kitchen::windowCentre(), f_.panel.tool(3)->position(), f_.panel.mark(3), 250);
        HoldTouchOff(kStepHold);
        f_.toolInUse = false;
        after(this, 3.0f, [this] {
            f_.markDone(3, f_.panel.tool(3)->opacity(), 4);
            f_.stepState = 4;
            // Tool 4 waits on the next page: the button pulses until the page is turned.
            ViewCompletAfterHint();
            f_.panel.pulseNext({});
        });
    })));
}

void PaniPuriStart1::stir() {
    // The whisk stays armed until 3.25 s into the stir, so this touch-off is what keeps another
    // tap from starting it again.
    HoldTouchOff(4.9f);
    TapButtonSound();
    kitchen::showRating(this, StopProgressBar());
    bowlFlour_->setVisible(false);
    bowlSalt_->setVisible(false);
    eng::Audio::getInstance()->playEffect("whisk stir.mp3");
    whisk_->runAction(
        eng::RepeatForever::create(eng::Animate::create(frameRange("FloorWaterMixerAnim%d.png", 1, 4, 0.81f))));
    bowlContent_->runAction(eng::Animate::create(eng::Animation::create(
        {"FloorWaterAnim1.png", "FloorWaterAnim2.png", "FloorWaterAnim3.png", "FloorWaterAnim4.png", "MilkEggAnim8.png"},
        0.648f)));
    // The whisk came in at x 289 + I5_Width, so the sway takes it to 289 + 228 = 517 whatever
    // I5_Width is. Four trips there and back of 0.8 s take 3.2 s, just inside the 3.25 s after
    // which its actions are stopped.
    const float sway = 228 - float(I5_Width);
    whisk_->runAction(eng::Repeat::create(
        eng::Sequence::create(eng::MoveBy::create(0.4, Vec2(sway, 0)), eng::MoveBy::create(0.4, Vec2(-sway, 0))), 4));
    after(this, 3.25f, [this] {
        whisk_->stopAllActions();
        bowlContent_->stopAllActions();
        whisk_->setOpacity(kIdle);
        after(this, 0.5f, [this] {
            CommonPanelExit(whisk_, 1);
            Go_Progressbar();
            bowlFlour_->setVisible(false);
            bowlSalt_->setVisible(false);
            applyBurst(this, Vec2(434, 464));
            Star_Particle(this, 1.3f, kitchen::windowCentre(), f_.panel.tool(4)->position(), f_.panel.mark(4), 250);
            // Makes room for the board. All three layers get the same scale and target, so they
            // stay together on the way.
            for (eng::Sprite* s : {bowl_, bowlFront_, bowlContent_})
                s->runAction(eng::Spawn::create(eng::ScaleTo::create(0.5, 0.8f), eng::MoveTo::create(0.5, Vec2(274, 409))));
            // Once the 0.5 s move is over, one picture of the filled bowl stands in for the three
            // layers. tipDough then has a single sprite to turn and empty.
            after(f_.background, 0.5f, [this] {
                bowlFront_->setVisible(false);
                bowlContent_->setVisible(false);
                bowl_->setTexture("pizzaview2_stuffing_bowl.png");
            });
            HoldTouchOff(kStepHold);
            f_.toolInUse = false;
            after(this, kHandOverAfter, [this] {
                f_.markDone(4, f_.panel.tool(4)->opacity(), 5);
                f_.stepState = 5;
                ShowHint(0);
            });
        });
    });
}

// ---- the board: tipping, rolling, cutting ------------------------------------------------------

void PaniPuriStart1::tipDough() {
    TapButtonSound();
    f_.hideHint();
    bowl_->setRotation(60);
    // Replaces kBowlTips, so the bowl no longer answers taps in the half second before it is
    // hidden.
    bowl_->setTag(kBowlTipped);
    bowl_->setTexture("pizzaview2_stuffing_bowlempty.png");
    dough_->setPosition(dough_->position() + Vec2(0, -500));
    applyBurst(this, dough_->position());
    f_.caption("Good Work", false, false);
    after(this, 0.5f, [this] {
        bowl_->setVisible(false);
        f_.toolInUse = false;
        f_.stepState = 6;
        ShowHint(0);
        f_.markDone(5, f_.panel.tool(5)->opacity(), 6);
    });
}

void PaniPuriStart1::takeRoller(Vec2 p) {
    TapButtonSound();
    rollerArrow_->setVisible(false);
    f_.stepState = kRollerHeld;
    f_.hideHint();
    f_.objectDrag = true;
    // Keeps the roller from jumping to the finger. Taken at (540, 300) while it stands at (557,
    // 328), the offset is (17, 28), and a finger at (600, 350) puts it at (617, 378).
    grabOffset_ = roller_->position() - p;
}

void PaniPuriStart1::roll(Vec2 p) {
    // The y follows unless the finger stands exactly at x 384; the x always follows; both follow
    // inside the band 200..600.
    if (p.x != 384) roller_->setPositionY(p.y + grabOffset_.y);
    if (p.y < 200 || p.y > 600)
        roller_->setPositionX(p.x + grabOffset_.x);
    else
        roller_->setPosition(p + grabOffset_);
    // Counts every move, whether or not the dough is touched: 1 to 25, then back to 2. The picture
    // changes only when a squash starts, so frames in between are skipped.
    rollerFrame_ = rollerFrame_ >= 25 ? 2 : rollerFrame_ + 1;
    // One squash at a time: the eight scalings of 0.15 s last 1.2 s, and only then does the tag go
    // up. From tag 1 to 5 takes four squashes, at least 4.8 s. The limit of 7 shuts out
    // kDoughRolled, which is 15.
    if (dough_->numberOfRunningActions() == 0 && dough_->tag() <= 7 &&
        roller_->boundingBox().intersectsRect(rollArea_->boundingBox())) {
        roller_->setTexture(getFormatedString("Pizza2_RollerAnim%d.png", rollerFrame_));
        hideSettingOnShare();
        auto squash = [](float x, float y) { return eng::ScaleTo::create(0.15, x, y); };
        dough_->runAction(eng::Sequence::create({squash(0.9f, 1.1f), squash(1, 1), squash(1.1f, 0.9f), squash(1, 1),
                                                 squash(0.9f, 1.1f), squash(1, 1), squash(1.1f, 0.9f), squash(1, 1),
                                                 CCTagChange::create(unsigned(dough_->tag() + 1))}));
        // The tag has not gone up yet, so the picture belongs to the stage now being rolled:
        // picture 1 during the first squash, 2 during the second.
        dough_->setTexture(getFormatedString("Samosa2_rollimg%d.png", dough_->tag()));
    }
    // Tested on moves only, so the rolling ends with the first move after the tag reaches 5. A
    // roller let go earlier keeps its place and the dough its stage, and both go on when it is
    // taken again.
    if (dough_->tag() == 5) rolled();
}

void PaniPuriStart1::rolled() {
    dough_->setTexture("Samosa2_rollimg5.png");
    HoldTouchOff(kStepHold);
    Star_Particle(this, 0.5f, kitchen::windowCentre(), f_.panel.tool(6)->position(), f_.panel.mark(6), 100);
    // A fifth squash may have been started in this same move. Stopping it keeps the tag at 5, and
    // the drag ended below keeps roll from running again.
    dough_->stopAllActions();
    showSettingOnShare();
    roller_->stopAllActions();
    roller_->setVisible(false);
    f_.objectDrag = false;
    applyBurst(this, Vec2(579, 421));
    f_.caption("Superb", false, false);
    after(this, 1.55f, [this] { roller_->setOpacity(kIdle); });
    after(this, 2.55f, [this] {
        f_.markDone(6, f_.panel.tool(6)->opacity(), 7);
        f_.stepState = 7;
        dough_->setTag(kDoughRolled);
        ShowHint(0);
    });
}

void PaniPuriStart1::takeMachine(Vec2 p) {
    f_.items.stop(machine_);
    TapButtonSound();
    f_.objectDrag = true;
    // Unlike the roller, the machine is centred on the finger, with no offset kept.
    machine_->setPosition(p);
    f_.hideHint();
    kitchen::showRings(rings_, true);
    f_.stepState = kMachineCarried;
}

void PaniPuriStart1::carryMachine(Vec2 p) {
    machine_->setPosition(p);
    hideSettingOnShare();
    // A negative result means that no ring is touched. The test uses the whole bounding box of the
    // machine, so its edge is enough for a cut.
    const int i = kitchen::firstRingMet(rings_, machine_->boundingBox());
    if (i >= 0) press(i);
}

// Snaps the machine onto the ring, shakes it, cuts the disc and sends the machine home. hitRing_
// is read again 0.81 s later in the callback; the touch-off of 1.5 s keeps another press from
// changing it before then.
void PaniPuriStart1::press(int i) {
    f_.objectDrag = false;
    kitchen::showRings(rings_, false);
    hitRing_ = i;
    HoldTouchOff(1.5f);
    machine_->setLocalZOrder(25);
    machine_->setPosition(rings_[size_t(i)]->position());
    machine_->runAction(eng::Repeat::create(
        eng::Sequence::create(eng::MoveBy::create(0.1, Vec2(5, 0)), eng::MoveBy::create(0.1, Vec2(-5, 0))), 3));
    ++cutCount_;
    const bool last = cutCount_ == 6;
    // Runs beside the shake: three shakes of 0.2 s end at 0.6 s, so the wait of 0.61 s lets them
    // finish before the hop home begins.
    machine_->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.61), eng::JumpTo::create(0.2, kMachineRest, 100, 1), eng::CallFunc::create([this, last] {
            eng::Sprite* ring = rings_[size_t(hitRing_)];
            // The disc takes the ring's position, so it is placed before the ring is parked.
            prop(this, "PaniPuri_cutpart.png", ring->position());
            kitchen::parkRing(ring);
            if (!last) {
                machine_->setOpacity(kArmed);
                showSettingOnShare();
                ShowHint(5);
                return;
            }
            machine_->setOpacity(kIdle);
            CommonPanelExit(machine_, 1);
            Star_Particle(this, 1.3f, kitchen::windowCentre(), f_.panel.tool(7)->position(), f_.panel.mark(7), 100);
            // The last tool opens no further step with markDone; the change of scene after the
            // hold ends the screen.
            after(f_.background, kStepHold, [this] { f_.replaceWith(makePaniPuriStart2Scene()); });
        })));
}
