/*
 * Builds the milkshake table with its later props out of sight, sends each touch to the step that
 * waits for it, and holds the short forms the steps are put together from. init() makes the
 * carried item first, then the meter, the panel and the props. After that sceneState_ and the tags
 * on the flour jar, the plate strawberries and the blender jar decide which handler a touch
 * reaches. A tapped tool goes through takeTool() to its group of steps, and handOver() offers the
 * following tool. The two sweep methods exchange one set of props for the next in place, without a
 * new scene.
 */
#include "dishes/milkshake/milkshake_view.h"

#include <vector>

#include "dishes/milkshake/milkshake_steps.h"
#include "engine/action.h"
#include "frame/globals.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/round_fade.h"

using eng::Vec2;
using kitchen::prop;
using namespace kitchen::names;
using namespace milkshake;

namespace {

using KF = kitchen::KitchenFrame;

// Each row begins with the id that ShowHint() is given, followed by the place of the hint.
// ShowHint() lets ids 1 to 15 through, so a row 16 would also need its upper limit raised.
const kitchen::HintTable kHints = {
    {1, 333, 476, 1},   // the flour jar, ready
    {2, 580, 461, 2},   // the bowl, while the flour spoon is carried
    {3, 730, 421, 1},   {4, 730, 390, 1},
    {5, 320, 240, 1},   // a strawberry, or the lid to be taken from the left
    {6, 467, 254, 3},   // the sliced strawberry, ready
    {7, 236, 498, 0},   // the strawberry bowl, while the sliced strawberry is carried
    {8, 363, 576, 0},   // the lid on the blender top
    {9, 125, 390, 0},   // beside the blender, while the lid is carried off
    {10, 386, 494, 0},  // the hand mixer over the bowl
    {11, 675, 504, 1},
    {12, 374, 224, 3},  // the switch
    {13, 325, 400, 3},  // the jar, to be lifted
    {14, 720, 468, 2},  // the glass, while the jar is carried
    {15, 660, 430, 2},  // the board, while a strawberry is carried
};

// Gives back the sprite it was handed, so that a prop can be made, hidden and stored in one
// expression.
eng::Sprite* hidden(eng::Sprite* s) {
    s->setVisible(false);
    return s;
}

// Opacity 0 leaves the visible flag on: raising the opacity is enough to show such a layer, while
// a sprite from hidden() needs setVisible(true).
eng::Sprite* faded(eng::Sprite* s) {
    s->setOpacity(0);
    return s;
}

}  // namespace

eng::Scene* milkshakeview::createScene() { return eng::Scene::with<milkshakeview>(); }

milkshakeview* milkshakeview::create() { return eng::create<milkshakeview>(); }

bool milkshakeview::init() {
    if (!eng::Layer::init()) return false;
    KF::Start start;
    start.name = "milkshakeview";
    start.hintZ = 101;
    start.settingZ = 20000;
    start.namePanelZ = 0;
    f_.begin(this, start);
    f_.useShape(kitchen::KitchenFrame::Shape::NextIndex);
    f_.hints = kHints;
    // buildCarrier() hangs the particles on f_.carrier, so the carrier has to exist before that
    // call.
    f_.makeCarrier(this, "", 100);
    buildCarrier();
    kitchen::TimingMeter::Config meter = kitchen::TimingMeter::Config::delayedStart(0);
    meter.arrowZ = 3;
    f_.meter.build(this, &f_.gate, meter);

    f_.takeStyle.jellyStep = 1.0f;
    f_.pagePulse = {1.1f, 0.5f};

    buildPanel();
    buildScene();

    // The re-hint reads the next tool when its wait ends, so it may come first.
    f_.finish(KF::Finish{}, this, [this] { f_.startTaps(); });
    return true;
}

void milkshakeview::buildCarrier() {
    // The particles are children of the carried item. Their places are therefore measured within
    // its picture, and they travel and tilt with it during a pour.
    eng::Sprite* c = f_.carrier;
    flourDust_ = kitchen::stoppedParticle(c, "flour_particle.plist", Vec2(35, 50), 1);
    milkStream_ = kitchen::stoppedParticle(c, "MSV_milk_part.plist", Vec2(117, 196));
    sugarStream_ = kitchen::stoppedParticle(c, "MSV_suger_part.plist", Vec2(60, 150));
    nutFall_ = kitchen::stoppedParticle(c, "MSV_nuts_part.plist", Vec2(84, 97));
    strawFall_ = kitchen::stoppedParticle(c, "MSV_straw_part.plist", Vec2(84, 97));
    vanillaDrops_ = kitchen::stoppedParticle(c, "MSV_vanila_drop_part.plist", Vec2(-3, 22));
}

void milkshakeview::buildPanel() {
    std::vector<std::string> pictures;
    // Picture names count from 1 and tools from 0: tool 0 has MSV_panel_item_1.png and tool 13 has
    // MSV_panel_item_14.png.
    for (int i = 1; i <= 14; ++i) pictures.push_back(getFormatedString("MSV_panel_item_%d.png", i));
    f_.panel.build(this, kitchen::ToolPanel::Config::nextIndex(pictures, 0));
}

void milkshakeview::buildScene() {
    // The bowl is made from back to front: its back, the fillings and the hand mixer, then its
    // front. Keep that order when adding a filling, as these calls give no z to sort by.
    bowlShadow_ = prop(this, "MSV_bowl_shadow.png", Vec2(544, 267));
    bowlBack_ = prop(this, "MSV_bowl_back.png", Vec2(546, 323));
    milkLayer_ = faded(prop(this, "MSV_bowl_milk.png", Vec2(545, 352)));
    flourLayer_ = faded(prop(this, "MSV_bowl_flour.png", Vec2(545, 326)));
    sugarLayer_ = faded(prop(this, "MSV_bowl_suger.png", Vec2(565, 366)));
    waterLayer_ = faded(prop(this, "MSV_bowl_water.png", Vec2(540, 347)));
    creamLayer_ = faded(prop(this, "MSV_bowl_cream.png", Vec2(574, 354)));
    handMixer_ = hidden(prop(this, "MSV_hand_mixer.png", Vec2(464, 456)));
    // The anchor is the point that sits at (464, 456) and that the mixer turns about. Changing it
    // moves the picture as well as the centre of the 22 degree tilt.
    handMixer_->setAnchorPoint(Vec2(0.3f, 0.8f));
    handMixer_->setRotation(22);
    bowlFront_ = prop(this, "MSV_bowl_front.png", Vec2(547, 323));
    flourJar_ = hidden(prop(this, "MSV_move_flour.png", Vec2(234, 429)));
    // The jar carries the ready tag while it is still hidden, which is why onTouchesBegan() asks
    // for visibility as well as for the tag.
    flourJar_->setTag(kJarReady);

    boardShadow_ = hidden(prop(this, "MSV_chopping_board_shadow.png", Vec2(588, 303)));
    board_ = hidden(prop(this, "MSV_chopping_board.png", Vec2(588, 303)));
    strawBowlShadow_ = hidden(prop(this, "MSV_Strawbarry_bowl_shadow.png", Vec2(313, 370)));
    strawBowlBack_ = hidden(prop(this, "MSV_Strawbarry_bowl_back.png", Vec2(313, 421)));
    bowlStraws_ = hidden(prop(this, "MSV_Strawbarry_bowl_strawbarry.png", Vec2(310, 443)));
    strawBowlFront_ = hidden(prop(this, "MSV_Strawbarry_bowl_front.png", Vec2(313, 420)));
    plateShadow_ = hidden(prop(this, "MSV_strawbarry_plate_shadow.png", Vec2(213, 305)));
    plate_ = hidden(prop(this, "MSV_strawbarry_plate.png", Vec2(213, 305)));
    const Vec2 plateAt[4] = {{153, 314}, {215, 325}, {253, 319}, {239, 314}};
    for (int i = 0; i < 4; ++i)
        plateStraws_[i] = hidden(prop(this, getFormatedString("MSV_plate_straw_%d.png", i + 1), plateAt[i]));
    for (int i = 0; i < 5; ++i) {
        pieces_[i] = hidden(prop(this, getFormatedString("MSV_strawbarry_piece_%d.png", i + 1), kPieceAt[i]));
        pieces_[i]->setScale(1.3f);
    }
    guide2_ = hidden(prop(this, "CommonIndicaionKinfe2.png", Vec2(1, 1)));
    guide1_ = hidden(prop(this, "CommonIndicaionKinfe1.png", Vec2(1, 1)));
    sliced_ = hidden(prop(this, "MSV_strawbarry_3.png", kSlicedAt));

    jar_ = hidden(prop(this, "MSV_mixer_back.png", kJarAt));
    stand_ = hidden(prop(this, "MSV_mixer_stand.png", Vec2(440, 299)));
    switch_ = hidden(prop(this, "MSV_mixer_switch.png", Vec2(445, 273)));
    onLabel_ = hidden(prop(this, "MSV_mixer_on.png", Vec2(384, 270)));
    offLabel_ = hidden(prop(this, "MSV_mixer_off.png", Vec2(510, 270)));
    jarNuts_ = faded(prop(this, "MSV_mixer_nuts.png", Vec2(446, 397)));
    jarSugar_ = faded(prop(this, "MSV_mixer_sugar.png", Vec2(437, 379)));
    jarStraws_ = faded(prop(this, "MSV_mixer_stawbarry.png", Vec2(437, 400)));
    jarMilk_ = kitchen::drainBar(this, "milkshake_mixer_milk_11.png", Vec2(442, 383), 0);
    jarVanilla_ = hidden(prop(this, "MSV_mixer_vanilla.png", Vec2(467, 383)));
    handle_ = hidden(prop(this, "MSV_mixer_handle.png", Vec2(441, 400)));
    // The lid gets z 12, above the blender parts, which are made without a z.
    lid_ = hidden(prop(this, "MSV_mixer_cap.png", kLidOnBlender, 12));

    // Back and front of the glass share kGlassAt, and the juice and both toppings are added
    // between them, so that the front lies over the contents.
    glassBack_ = hidden(prop(this, "MSV_glass_back.png", kGlassAt));
    glassJuice_ = kitchen::drainBar(this, "MSV_glass_juice.png", Vec2(652, 392), 0);
    glassJuice_->setScale(0.75f);
    glassJuice_->sprite()->setPosition(kParked);
    addChild(glassJuice_->sprite());
    creamTopping_ = prop(this, "MSV_f_cream.png", kParked);
    strawTopping_ = prop(this, "MSV_f_strawbarry.png", kParked);
    glassFront_ = hidden(prop(this, "MSV_glass_front.png", kGlassAt));
}

// ---- hints ------------------------------------------------------------------------------------

void milkshakeview::ShowHint(int id) {
    // Touches are allowed again whatever the id is. An id outside 0 to 15 does this and shows
    // nothing.
    f_.gate.enableTouch();
    if (id == 0)
        f_.showToolArrow(f_.panel.nextIndex());
    else if (id > 0 && id <= 15)
        f_.showHint(id);
}

void milkshakeview::ToolTouchEnd() {}

// ---- touches ----------------------------------------------------------------------------------

void milkshakeview::setState(int s) { sceneState_ = s; }

// Counts the actions of the layer itself. A move that runs on the carried item or on the lid does
// not show here, so the tests that care about those ask the node directly.
bool milkshakeview::idle() const { return numberOfRunningActions() == 0; }

bool milkshakeview::onNode(eng::Node* n, Vec2 p) { return kitchen::hits(this, n, p); }

bool milkshakeview::onCarrier(Vec2 p) { return onNode(f_.carrier, p); }

// The lid at rest once its drop has settled, or on its way back taken again.
bool milkshakeview::lidAnswers(Vec2 p) {
    // The way back is asked about first, because a lid on its way still runs an action and would
    // fail the second test. Callers test the scene state before calling, so the lid is not retaken
    // in a state that has no use for it.
    return f_.items.retake(lid_, p) || (onNode(lid_, p) && lid_->numberOfRunningActions() == 0);
}

// Every test is made on every touch, in this order; a branch that fires does not end the touch.
bool milkshakeview::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    f_.tapPaging(p);

    // The flour is picked by a fixed area, not by the outline of the jar.
    if (flourJar_->isVisible() && flourJar_->tag() == kJarReady && kFlourPick.containsPoint(p)) pickFlour(p);
    // The spoon taken again on its way back to the jar.
    if (flourJar_->tag() == kSpoonCarried && f_.items.retake(f_.carrier, p)) pickFlour(p);
    if (flourJar_->tag() == kSpoonOverBowl && idle() && onCarrier(p)) pourFlour();

    if (sceneState() == kMilk && idle() && onCarrier(p)) pourMilk();
    // Sugar is poured by holding: the press starts it here and onTouchesEnded() ends it once the
    // state is kSugarPouring. The blender's sugar works the same way with its own pair of states.
    if (sceneState() == kSugarBag && onCarrier(p)) pressSugar();
    if (sceneState() == kWater && idle() && onCarrier(p)) pourWater();
    if (sceneState() == kCream && idle() && onCarrier(p)) pourCream();
    if (sceneState() == kMixer && idle() && kMixerHead.containsPoint(p)) mix(p);
    // A strawberry from the plate once the carrier is still, or the one on its way back taken again.
    if (sceneState() == kPlate && ((kPlatePick.containsPoint(p) && f_.carrier->numberOfRunningActions() == 0) ||
                                   f_.items.retake(f_.carrier, p)))
        pickStrawberry(p);
    // Called for every touch without a test here, just as strokeEnds() is for every release, so
    // the knife strokes must sort out for themselves whether a cut is due.
    strokeBegins(p);
    if (sceneState() == kSliced && onNode(sliced_, p) && f_.carrier->numberOfRunningActions() == 0) pickSliced(p);
    // The sliced strawberry taken again on its way back to the board.
    if (sceneState() == kBusy && !sliced_->isVisible() && f_.items.retake(f_.carrier, p)) pickSliced(p);
    if (sceneState() == kLidOff && lidAnswers(p)) pickLid(p, kLidCarriedOff, 9);

    // The tests below read the scene state afresh, so they see a state that takeTool() has just
    // set.
    f_.tapTools(p, [this](int k) { takeTool(k); });

    if (sceneState() == kNuts && idle() && onCarrier(p)) pourIntoBlender(kNuts);
    if (sceneState() == kBlenderSugar && onCarrier(p)) pressBlenderSugar();
    for (int s : {kStrawberries, kBlenderMilk, kVanilla})
        if (sceneState() == s && idle() && onCarrier(p)) pourIntoBlender(s);
    if (sceneState() == kLidOn && lidAnswers(p)) pickLid(p, kLidCarriedOn, 8);
    // The touch that switches the blender on does not reach the switch-off.
    bool switchedOn = false;
    if (sceneState() == kSwitchOn && onNode(switch_, p)) {
        switchOn();
        switchedOn = true;
    }
    if (!switchedOn && sceneState() == kBlending && idle() && onNode(switch_, p)) switchOff();
    if (sceneState() == kLidOffAgain && lidAnswers(p)) pickLid(p, kLidCarriedOffAgain, 9);
    // The jar at rest, or the carried one taken again on its way back (the one at rest is hidden then).
    if (sceneState() == kLiftJar && (f_.items.answers(jar_, p) || f_.items.retake(f_.carrier, p))) liftJar(p);
    if (sceneState() == kPourJar && idle() && onCarrier(p)) pourJar();
    // Claiming the touch is what brings its moves and its release to the two handlers below.
    return true;
}

void milkshakeview::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    if (flourJar_->tag() == kSpoonCarried) dragFlour(p);
    // Two of the four plate strawberries can be carried, the ones at index 3 and 2. The tag tells
    // which of them the finger holds.
    for (eng::Sprite* s : {plateStraws_[3], plateStraws_[2]})
        if (s->tag() == kStrawberryCarried) dragStrawberry(s, p);
    if (sceneState() == kSlicedCarried) dragSliced(p);
    // Called on every move, whatever the state; the other drags are guarded by a tag or state
    // here.
    dragLid(p);
    if (jar_->tag() == kJarCarried) dragJar(p);
}

void milkshakeview::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    const Vec2 p = f_.touchAt(touch);
    ToolTouchEnd();
    if (flourJar_->tag() == kSpoonCarried) releaseFlour();
    strokeEnds(p);
    for (eng::Sprite* s : {plateStraws_[3], plateStraws_[2]})
        if (s->tag() == kStrawberryCarried && f_.carrier->numberOfRunningActions() == 0) releaseStrawberry(s);
    // While the carried item runs an action the release is passed over, so a move already under
    // way is not started a second time.
    if (sceneState() == kSlicedCarried && f_.carrier->numberOfRunningActions() == 0) releaseSliced();
    releaseLid();
    if (sceneState() == kSugarPouring) releaseSugar();
    if (sceneState() == kBlenderSugarPouring) releaseBlenderSugar();
    if (jar_->tag() == kJarCarried) releaseJar();
}

void milkshakeview::takeTool(int k) {
    // The limits follow the four groups of steps: tool 5 is the last for the bowl, 6 brings the
    // plate, 7 to 11 fill the blender, and 12 and 13 belong to the glass.
    if (k <= 5)
        bowlTool(k);
    else if (k == 6)
        bringPlate();
    else if (k <= 11)
        blenderTool(k);
    else
        glassTool(k);
}

// ---- the step forms ---------------------------------------------------------------------------

void milkshakeview::park(eng::Node* n) const { n->setPosition(kParked); }

void milkshakeview::bringIn(const std::string& picture, Vec2 from, Vec2 to, std::function<void()> arrived) {
    // Picture and start are set before the move, so the item does not slide in with the previous
    // tool's look. Rotation is not touched here; finishPour() has to have set the item upright
    // before the next one comes in.
    f_.carrier->setTexture(picture);
    f_.carrier->setPosition(from);
    f_.carrier->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, to), eng::CallFunc::create(std::move(arrived))));
}

void milkshakeview::meterStart(int state, bool burst, eng::Node* stopper) {
    KF::MeterStart m;
    m.burst = burst;
    m.stopper = stopper ? stopper : f_.carrier;
    f_.meterStart(m);
    // The state set here is what lets the next touch match its line in onTouchesBegan(), so a
    // caller has no setState() of its own to make.
    setState(state);
}

// Call it before finishPour(), which sends the meter away.
void milkshakeview::rate() { kitchen::showRating(this, StopProgressBar()); }

void milkshakeview::finishPour() {
    Go_Progressbar();
    f_.carrier->setRotation(0);
    park(f_.carrier);
}

void milkshakeview::star(int k, bool praise) { f_.stepDone(KF::Done::nextIndex(k, praise)); }

void milkshakeview::handOver(int k, int next, bool reHint) {
    KF::HandOver h;
    h.reHint = reHint;
    f_.handOver(k, next, h);
}

void milkshakeview::twoCalls(eng::Node* n, eng::Action* wait, std::function<void()> first,
                             std::function<void()> second) {
    // The chain runs on the node passed in, so stopping that node's actions drops the calls still
    // to come. Run on the layer, it also keeps idle() false until `second` has been called. With a
    // wait of 1 s, `first` comes at 1 s and `second` at 4.5 s.
    n->runAction(eng::Sequence::create(wait, eng::CallFunc::create(std::move(first)), eng::DelayTime::create(kHandOverAfter),
                                       eng::CallFunc::create(std::move(second))));
}

// ---- the table changes ------------------------------------------------------------------------

void milkshakeview::sweepToStrawberries() {
    SceneTransitionFadeChild(this);
    // Parking moves the bowl and its fillings away but leaves visibility and opacity as they were,
    // so showing them again would take a new position, not setVisible().
    for (eng::Node* n : std::vector<eng::Node*>{bowlBack_, bowlFront_, bowlShadow_, flourLayer_, sugarLayer_,
                                                milkLayer_, waterLayer_, creamLayer_})
        park(n);
    for (eng::Node* n : std::vector<eng::Node*>{boardShadow_, board_, strawBowlShadow_, strawBowlFront_, strawBowlBack_})
        n->setVisible(true);
    handOver(5, 6);
}

// Tool 6 ends here without handOver(), because the lid has to come off before tool 7 is offered.
// That is why its plate is restored by hand and the hint goes to the lid.
void milkshakeview::sweepToBlender() {
    f_.panel.restorePlate(6);
    SceneTransitionFadeChild(this);
    std::vector<eng::Node*> gone{bowlStraws_, plate_, plateShadow_};
    for (eng::Sprite* s : plateStraws_) gone.push_back(s);
    for (eng::Node* n : {static_cast<eng::Node*>(strawBowlShadow_), static_cast<eng::Node*>(strawBowlFront_),
                         static_cast<eng::Node*>(strawBowlBack_), static_cast<eng::Node*>(board_),
                         static_cast<eng::Node*>(boardShadow_), static_cast<eng::Node*>(sliced_)})
        gone.push_back(n);
    for (eng::Node* n : gone) park(n);
    // The jar's fillings are left out on purpose: they stay unseen until their own ingredient is
    // poured.
    for (eng::Node* n : std::vector<eng::Node*>{handle_, lid_, switch_, stand_, offLabel_, onLabel_, jar_})
        n->setVisible(true);
    // The state is set before ShowHint() allows touches, so the first touch on the lid already
    // finds kLidOff.
    setState(kLidOff);
    ShowHint(8);
}
