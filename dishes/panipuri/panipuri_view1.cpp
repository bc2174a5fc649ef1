/*
 * Drives a cooking screen in which a potato is peeled, mashed and tipped into a pan, four bowls
 * are emptied over it and the filling is stirred. PeelEraser does the peeling on a canvas of its
 * own and reports back through hooks. For the rest, toolEntry brings a tool's object in, mostly
 * with a running meter, tapObject sends the tap on that object to its action, and the action ends
 * in toolDone, which marks the tool and later sets the next step state. That state equals the
 * tool's index, apart from kPlateRaised between 3 and 4.
 */
#include "dishes/panipuri/panipuri_view1.h"

#include <cmath>

#include "dishes/panipuri/panipuri_screens.h"
#include "engine/action.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/flight.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"

using eng::Vec2;
using kitchen::after;
using kitchen::prop;
using namespace kitchen::names;

namespace {

constexpr uint8_t kPeelerDone = 253;  // the peeler once its potato is peeled

// A uniform number in [0, 1].
float U() { return eng::Random::getInstance()->next01(); }

const char* const kPrompt = "Tap on the right time";
const char* const kIngredient = "ingredient put in bowl.mp3";

const kitchen::HintTable kHints = {
    {1, 747, 451, 2},  // the peeler
    {2, 417, 409, 0},  // the potato
    {3, 813, 672, 2},  // the raised plate
};

// A piece that has left its bowl goes on in the screen's layer, where it is on the screen.
void dropOutOfBowl(eng::Node* screen, eng::Node* piece) {
    // Taken while the piece still has its parent, because its position is relative to the bowl.
    // The world point is then turned into the screen's own space, so the piece does not jump when
    // it changes parents, even out of a tilted bowl.
    const Vec2 world = piece->parent()->convertToWorldSpace(piece->position());
    piece->removeFromParent(false);
    screen->addChild(piece, 2);
    piece->setPosition(screen->convertToNodeSpace(world));
}

}  // namespace

// ---- the peeling ------------------------------------------------------------------------------

Vec2 PeelEraser::home() { return {741, 386}; }

// Points spread over the potato that the brush must cover before the peeling counts as finished.
// The list is built once and build copies it, so crossing points off does not change this one.
const std::vector<Vec2>& PeelEraser::allCheckpoints() {
    static const std::vector<Vec2> points = {
        {401, 333}, {394, 355}, {401, 372}, {415, 384}, {437, 386}, {460, 395}, {489, 390}, {514, 379}, {524, 364},
        {529, 339}, {506, 317}, {449, 319}, {430, 336}, {430, 356}, {435, 373}, {439, 384}, {457, 391}, {487, 385},
        {479, 370}, {461, 359}, {459, 353}, {459, 373}, {500, 384}, {500, 366}, {499, 357}, {473, 344}, {465, 340},
        {490, 338}, {514, 338}, {511, 359}, {509, 372}, {504, 388}, {485, 386},
    };
    return points;
}

// Prepares the canvas and tools but draws no skin yet; prepare must run before the first rub. The
// hooks are stored and called later, so what they capture has to live as long as this object uses
// them.
void PeelEraser::build(eng::Node* screen, eng::Sprite* peeler, eng::Node* soundGate, Hooks hooks, int z) {
    screen_ = screen;
    items_.attach(screen);
    peeler_ = peeler;
    soundGate_ = soundGate;
    hooks_ = std::move(hooks);
    points_ = allCheckpoints();
    held_ = false;
    skin_ = eng::RenderTexture::create(1024, 768);
    // The canvas is 1024 by 768 and centred on (512, 384), so a point in the screen's coordinates
    // has the same coordinates on the canvas and rub needs no conversion.
    skin_->setPosition(512, 384);
    screen->addChild(skin_, z);
    brush_.reset(eng::Sprite::create("Pencil_Brush.png"));
    brush_->setScale(0.5f, 1);
    // With this blend the brush takes away what is on the canvas instead of painting on it. The
    // brush is not added to the screen; it is drawn into the canvas alone.
    brush_->setBlendFunc(eng::BlendFunc::erase());
    strip_ = prop(peeler, "FFPotatoParticle.png", Vec2(15, 41));
    // Anchored at its left end and scaled to no width, the strip is invisible at first and grows
    // to the right as scaleX rises.
    strip_->setAnchorPoint(Vec2(0, 0.5f));
    strip_->setScale(0, 1);
}

// Copies the skin into the canvas where the sprite stands, so the skin must have finished its way
// in. Drawing comes before hiding, since a hidden sprite would leave the canvas empty. What is
// seen afterwards is the copy, with the peeled potato to show through where it is erased.
void PeelEraser::prepare(eng::Sprite* skin, eng::Sprite* peeled) {
    skinPotato_ = skin;
    skin_->begin();
    skin_->drawNode(skin);
    skin_->end();
    skin_->render();
    skin->setVisible(false);
    peeled->setVisible(true);
}

// Taken again on its way home, the peeler stops where it is and the way's landing does not come.
bool PeelEraser::grab(Vec2 p) {
    if (!items_.answers(peeler_, p)) return false;
    items_.stop(peeler_);
    TapButtonSound();
    hooks_.showHint(2);
    peeler_->setPosition(p);
    held_ = true;
    return true;
}

// Stamps the brush about once per unit of distance, from the new point back towards the previous
// one, so a fast finger leaves no gaps. Going from x 100 to x 104 gives d = 4 and stamps at 104,
// 103, 102 and 101, each shifted by -50 to sit where the peeler is drawn.
void PeelEraser::rub(Vec2 p, Vec2 previous) {
    if (!held_) return;
    peeler_->setPosition(p.x - 50, p.y);
    kitchen::pacedSound(soundGate_, "potato peel.mp3", 0.68f);
    skin_->begin();
    const float d = p.distance(previous);
    // Shorter moves stamp nothing, which also keeps the division by d below away from zero.
    if (d > 1) {
        const int n = int(d);
        for (int s = 0; s < n; ++s) {
            const float t = float(s) / d;
            stamp(Vec2(p.x + t * (previous.x - p.x) - 50, p.y + t * (previous.y - p.y)));
            if (points_.empty()) {
                complete();
                // Leaves without the end and render below, because complete has already closed the
                // canvas.
                return;
            }
        }
    }
    skin_->end();
    skin_->render();
}

// One brush stamp erases the skin under it; the checkpoints it covers are peeled.
void PeelEraser::stamp(Vec2 at) {
    brush_->setPosition(at);
    skin_->drawNode(brush_.get());
    const eng::Rect box = brush_->boundingBox();
    for (size_t i = 0; i < points_.size();) {
        if (!box.containsPoint(points_[i])) {
            ++i;
            continue;
        }
        hooks_.hideHint();
        // The index stays where it is after an erase, because the next point has moved into this
        // slot.
        points_.erase(points_.begin() + long(i));
        // A covered checkpoint lengthens the strip by 0.1 to 0.15, and the piece falls at a random
        // length between 0.9 and 1. At 0.125 a time, seven points give 0.875, which is too short,
        // and the eighth brings it to about 1.
        strip_->setScaleX(strip_->scaleX() + 0.1f + 0.05f * U());
        if (0.9f + 0.1f * U() <= strip_->scaleX()) {
            // The piece copies the strip's present length, so it has to be made before the strip
            // goes back to zero.
            dropPiece();
            strip_->setScaleX(0);
        }
    }
}

// A piece of peel the length of the strip falls from the peeler.
void PeelEraser::dropPiece() {
    eng::Sprite* piece = prop(peeler_, "FFPotatoParticle.png", Vec2(15, 41), 25);
    piece->setScale(strip_->scaleX(), 1);
    piece->runAction(eng::Sequence::create(eng::MoveBy::create(1.0, Vec2(0, -1000)), eng::RemoveSelf::create()));
}

// Called from inside rub with the canvas still open. It closes the canvas and then clears it, so
// scraps of skin between the checkpoints vanish too. The peeler leaves first and `gone` comes
// after 0.5 s; `peeled` follows at 1.3 s.
void PeelEraser::complete() {
    held_ = false;
    // The peeler may still be gliding home, since moves on the way rub as well. Stopping that
    // glide keeps it from pulling against the exit started below.
    peeler_->stopAllActions();
    peeler_->setOpacity(kPeelerDone);
    items_.retire(peeler_);
    const Vec2 at = peeler_->position();
    peeler_->runAction(eng::Sequence::create(eng::EaseBackIn(eng::MoveTo::create(0.5, Vec2(at.x - 1300, at.y))),
                                             eng::CallFunc::create([this] { hooks_.gone(); })));
    skin_->end();
    skin_->clear(0, 0, 0, 0);
    skin_->render();
    PlayParticleToolComplete(screen_, skinPotato_ ? skinPotato_->position() : Vec2(390, 344));
    screen_->runAction(eng::Sequence::create(eng::DelayTime::create(1.0), eng::DelayTime::create(0.3),
                                             eng::CallFunc::create([this] { hooks_.peeled(); })));
}

// Until the peeler is home it counts as held (moves on the way still rub). A release by a finger
// that did not take it again leaves the way alone.
void PeelEraser::release() {
    if (items_.goingBack(peeler_)) return;
    // held_ is cleared in the landing callback, not here. The peel gathered so far drops when the
    // peeler is home, and the strip starts again from nothing.
    items_.goBack(peeler_, home(), kitchen::WayBack::glide(0.3f), [this] {
        hooks_.showHint(1);
        held_ = false;
        dropPiece();
        strip_->setScaleX(0);
        peeler_->runAction(eng::FadeIn::create(0.1));
    });
}

// ---- the screen -------------------------------------------------------------------------------

eng::Scene* PanipuriView1::createScene() { return eng::Scene::with<PanipuriView1>(); }

PanipuriView1* PanipuriView1::create() { return eng::create<PanipuriView1>(); }

// Sets up the frame, then the board, panel, props and meter, and finishes the frame last. A
// failure of the layer's own init returns before any of this is built.
bool PanipuriView1::init() {
    if (!eng::Layer::init()) return false;
    kitchen::KitchenFrame::Start start;
    start.name = "PanipuriView1";
    start.hintZ = 50;
    start.settings = false;
    f_.begin(this, start);
    f_.useShape(kitchen::KitchenFrame::Shape::KeptTag);
    f_.hints = kHints;
    // The kept-tag shape without the start lock: the pick's click, the carrier kept for a tool
    // without a move image, the touch converted into the panel's space, the re-hint over the first
    // eight tools, and page turns that hold the listener instead of the busy lock.
    f_.takeStyle.click = kitchen::Click::Pick;
    f_.takeStyle.clearEmptyMove = false;
    f_.takeStyle.unconvertedHits = false;
    f_.reHintStyle.searchFirst = 8;
    f_.pageStyle.stopNext = false;
    f_.pageStyle.lock = 0;
    f_.pageStyle.holdTouch = 1;
    f_.pageStyle.backDelays = {0, 0.4f};

    board_ = prop(this, "BurgerViewChoppingBord.png", Vec2(470, 309));
    eng::Size bs = board_->contentSize();
    prop(board_, "BurgerViewChoppingBordShadow.png", Vec2(bs.width / 2, bs.height / 2), -1);
    CommonPanelExit(board_, 1);
    // Sent out and called in at once, so the board makes an entrance when the screen opens without
    // waiting for a tool.
    CommonPanelEntry(board_, 1);
    // The panel comes before the props because buildProps gives f_.panel.panel() to the eraser.
    buildPanel();
    buildProps();

    kitchen::TimingMeter::Config meter = kitchen::TimingMeter::Config::lockedStart();
    meter.bringIn = kitchen::TimingMeter::BringIn::TouchOffThenTick;
    f_.meter.build(this, &f_.gate, meter);

    // The listener is on from the start.
    kitchen::KitchenFrame::Finish finish;
    finish.vocalAfter = 1.0f;
    f_.finish(finish, this);
    scheduleOnce([this](float) { EnableTouch(); }, 2.0f, "EnableTouch");
    return true;
}

// The position in this list, not the number in the picture's name, is the tool index used by
// toolEntry: picture 2 is tool 0 and picture 1 is tool 1. The spoon comes ninth and so is tool 8.
// The last three have no case in toolEntry, and parkedFrom names the first of them, 9.
void PanipuriView1::buildPanel() {
    kitchen::ToolPanel::Config c;
    for (int k : {2, 1, 3, 4, 6, 7, 8, 9}) c.pictures.push_back(getFormatedString("PanipuriViewThumb%d.png", k));
    c.pictures.push_back("PainpuriViewSoopn.png");
    for (int k : {10, 11, 12}) c.pictures.push_back(getFormatedString("PanipuriViewThumb%d.png", k));
    c.order = kitchen::ToolPanel::Order::TagsKept;
    c.slotX = 956;
    c.panelSound = false;
    c.plates = kitchen::ToolPanel::PlateEntry::KitEntry;
    c.platesFollowPages = true;
    c.marksFlyIn = true;
    c.layerZ = 20;
    c.parkedFrom = 9;
    f_.panel.build(this, c);
}

// Makes the objects of the steps at their working places and sends them off or shrinks them to
// nothing. Things that appear in the pan are made here as its children at scale 0, so they travel
// with the pan and later need only a scale of 1.
void PanipuriView1::buildProps() {
    potatoSkin_ = prop(this, "PanipuriViewPotato1.png", Vec2(390, 344), 2);
    potatoSkin_->setAnchorPoint(Vec2(0, 0.5f));
    CommonPanelExit(potatoSkin_, 1);
    potato_ = prop(this, "PanipuriViewPotato2.png", Vec2(390, 344), 2);
    potato_->setAnchorPoint(Vec2(0, 0.5f));
    potato_->setVisible(false);
    // The tag serves as a counter here: it is the number of the next mashing picture, and mash
    // raises it with each hit.
    potato_->setTag(1);
    peeler_ = prop(this, "PanipuriViewPotatoSkinPeeler.png", PeelEraser::home(), 7);
    peeler_->setScale(1.2f);
    CommonPanelExit(peeler_, 1);
    PeelEraser::Hooks hooks;
    hooks.showHint = [this](int id) { ShowHint(id); };
    hooks.hideHint = [this] { f_.hideHint(); };
    hooks.gone = [this] { f_.toolInUse = false; };
    hooks.peeled = [this] {
        // No burst is asked for, because complete has already played one over the potato.
        toolDone(1, false, Vec2(), 2, kStepHold, [this] {
            f_.stepState = 2;
            ShowHint(0);
        });
    };
    eraser_.build(this, peeler_, f_.panel.panel(), std::move(hooks));

    plate_ = prop(this, "PanipuriViewPotatoPlate.png", Vec2(466, 318));
    CommonPanelExit(plate_, 1);
    masher_ = prop(this, "PanipuriViewPotatoMeshar2.png", Vec2(468, 485), 10);
    masher_->setScale(1.2f);
    CommonPanelExit(masher_, 1);
    pan_ = prop(this, "PanipuriViewFryingpan.png", Vec2(468, 340));
    CommonPanelExit(pan_, 1);
    panFilling_ = prop(pan_, "PanipuriViewPotatoFreamAnimaion3.png", Vec2(199, 79));
    panFilling_->setScale(0);
    const struct {
        const char* picture;
        Vec2 at;
    } toppings[] = {{"PanipuriViewBowlOninon1.png", {210, 97.5f}},
                    {"PanipuriViewBowlOninon2.png", {242, 98.5f}},
                    {"PanipuriViewcoriander.png", {180, 97.5f}},
                    {"PanipuriViewcoriander.png", {236, 96.5f}}};
    for (const auto& t : toppings) {
        eng::Sprite* s = prop(pan_, t.picture, t.at);
        s->setScale(0);
        panToppings_.push_back(s);
    }
    panRim_ = prop(this, "PanipuriViewFryingpanUpPart.png", Vec2(468, 340), 10);
    panRim_->setScale(0);
    buildBowls();
    // Stands far above its working place: the move of -900 in toolEntry brings y from 1341 to 441.
    spoon_ = prop(this, "BurgerViewMainSpoonMix2.png", Vec2(577, 1341), 3);
}

// The bowls are made in the order of tools 4 to 7: tomato, onion, chana, coriander. Their contents
// are children of the bowl, so they come in and turn with it.
void PanipuriView1::buildBowls() {
    for (Vec2 at : {Vec2(598, 529), Vec2(658, 539), Vec2(598, 529), Vec2(598, 539)}) {
        eng::Sprite* b = prop(this, "PanipuriViewBowl.png", at, 5);
        b->setScale(1.2f);
        CommonPanelExit(b, 1);
        bowls_.push_back(b);
    }
    // Pieces scattered over a bowl's bottom, each turned at random.
    auto scatter = [](eng::Sprite* bowl, const char* picture, int count, Vec2 from, Vec2 span, float scale,
                      std::vector<eng::Sprite*>& out) {
        for (int i = 0; i < count; ++i) {
            const float x = from.x + span.x * U();
            const float y = from.y + span.y * U();
            eng::Sprite* s = prop(bowl, picture, Vec2(x, y));
            s->setScale(scale);
            s->setRotation(U() * 180);
            out.push_back(s);
        }
    };
    scatter(bowls_[0], "PanipuriViewTomatoSingle.png", 20, Vec2(38.33f, 40.83f), Vec2(73.34f, 24.5f), 0.8f, tomatoes_);
    const struct {
        const char* picture;
        Vec2 at;
        float scale;
    } onions[] = {{"PanipuriViewBowlOninon1.png", {72, 53}, 0.8f},
                  {"PanipuriViewBowlOninon2.png", {72, 53}, 0.8f},
                  {"PanipuriViewBowlOninon2.png", {72, 53}, 0.6f}};
    for (const auto& o : onions) {
        onions_.push_back(prop(bowls_[1], o.picture, o.at));
        onions_.back()->setScale(o.scale);
    }
    scatter(bowls_[2], "PanipuriViewsinglechanna.png", 140, Vec2(28.33f, 32.83f), Vec2(93.34f, 25.84f), 1, chana_);
    for (float x : {67.5f, 87.5f}) {
        leaves_.push_back(prop(bowls_[3], "PanipuriViewcoriander.png", Vec2(x, 54.5f)));
        leaves_.back()->setScale(0.7f);
    }
    // Added at 5 so that the front of the bowl covers the pieces inside it.
    for (eng::Sprite* b : bowls_) prop(b, "PanipuriViewBowlUpPart.png", Vec2(74, 33), 5);
}

// Stops the meter and shows the rating for where it stood. mash, tilt and mix call it at the tap.
void PanipuriView1::rate() { kitchen::showRating(this, StopProgressBar()); }

// ---- touches ----------------------------------------------------------------------------------

bool PanipuriView1::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy()) return true;
    f_.tapPaging(p);
    // Tried before the tools, so the tap that takes a tool from the panel does not also count as a
    // tap on that tool's object.
    if (f_.toolInUse) tapObject(p);
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    return true;
}

void PanipuriView1::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy() || f_.stepState != 1) return;
    // Both ends of the stroke must be in the layer's space, so the previous location is converted
    // here.
    eraser_.rub(p, convertToNodeSpace(touch->previousLocation()));
}

void PanipuriView1::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    if (f_.gate.busy()) return;
    ToolTouchEnd();
}

void PanipuriView1::ToolTouchEnd() {
    if (eraser_.held() && f_.stepState == 1) eraser_.release();
}

// The touch on the scene object the current step waits for.
void PanipuriView1::tapObject(Vec2 p) {
    switch (f_.stepState) {
        case 1: eraser_.grab(p); break;
        case 3:
            if (f_.items.answers(masher_, p)) mash();
            break;
        case kPlateRaised:
            if (f_.items.answers(plate_, p)) tipIntoPan();
            break;
        case 4:
        case 6:
            if (f_.items.answers(bowl(f_.stepState), p)) pourBowl(f_.stepState);
            break;
        case 5:
        case 7:
            if (f_.items.answers(bowl(f_.stepState), p)) tipBowl(f_.stepState);
            break;
        case 8:
            if (f_.items.answers(spoon_, p)) mix();
            break;
        default: break;
    }
}

// ---- the tools --------------------------------------------------------------------------------

void PanipuriView1::toolDone(int k, bool burst, Vec2 burstAt, int next, float lock, std::function<void()> then) {
    kitchen::KitchenFrame::Done d = kitchen::KitchenFrame::Done::keptTag(k);
    d.burst = burst;
    d.burstAt = burstAt;
    f_.stepDone(d);
    f_.markDone(k, kToolDone, next);
    after(f_.background, lock, std::move(then));
}

void PanipuriView1::toolEntry(int k) {
    // A tool whose step has begun is dimmed at once, so that it cannot be taken a second time
    // while its objects still come in or go.
    f_.panel.tool(k)->setOpacity(kToolDone);
    switch (k) {
        case 0:
            CommonPanelEntry(potatoSkin_, 1);
            f_.toolInUse = false;
            after(this, 1.0f, [this] {
                toolDone(0, true, Vec2(478, 340), 1, kStepHold, [this] {
                    f_.stepState = 1;
                    ShowHint(0);
                });
            });
            break;
        case 1:
            // The skin must be standing on the board by now, which tool 0's step has seen to. The
            // copy is taken before the peeler comes in.
            eraser_.prepare(potatoSkin_, potato_);
            CommonPanelEntry(peeler_, 1);
            after(this, 1.0f, [this] {
                f_.panel.tool(1)->setOpacity(kToolDone);
                ShowHint(1);
            });
            break;
        case 2:
            CommonPanelExit(board_, 0);
            CommonPanelEntry(plate_, 1);
            f_.toolInUse = false;
            after(this, 1.0f, [this] {
                toolDone(2, true, plate_->position(), 3, kStepHold, [this] {
                    f_.stepState = 3;
                    ShowHint(0);
                });
            });
            break;
        // From here to tool 7 the case only brings the object in and starts the meter. The step
        // goes on when tapObject sees the tap on that object.
        case 3:
            CommonPanelEntry(masher_, 1);
            ComeProgessBar(0);
            f_.meter.stopBy(masher_);
            f_.caption(kPrompt, true, false);
            break;
        case 4:
        case 5:
        case 6:
        case 7:
            CommonPanelEntry(bowl(k), 1);
            ComeProgessBar(0);
            f_.meter.stopBy(bowl(k));
            f_.caption(kPrompt, true, false);
            break;
        case 8:
            spoon_->runAction(eng::Sequence::create(eng::EaseBackIn(eng::MoveBy::create(0.3, Vec2(0, -900))),
                                                    eng::CallFunc::create([this] {
                                                        ComeProgessBar(0);
                                                        f_.meter.stopBy(spoon_);
                                                        f_.caption(kPrompt, true, false);
                                                    })));
            break;
        default: break;
    }
}

// Three strokes of 0.4 s, a pause of 0.3 s and then raisePlate, so the plate begins to rise about
// 1.5 s after the tap.
void PanipuriView1::mash() {
    TapButtonSound();
    rate();
    HoldTouchOff(4.5f);
    auto hit = eng::CallFunc::create([this] {
        // A hit takes 0.08 to 0.1 off the scale. A potato at scale 1 ends between 0.70 and 0.76
        // after the three hits.
        potato_->setScale(potato_->scaleX() - (0.08f + 0.02f * U()));
        eng::Audio::getInstance()->playEffect("potato mashing.mp3");
        potato_->setTexture(getFormatedString("PanipuriViewPotatoFreamAnimaion%d.png", potato_->tag()));
        potato_->setPosition(potato_->position() + Vec2(-1, -2));
        potato_->setTag(potato_->tag() + 1);
    });
    auto stroke = eng::Sequence::create(eng::EaseBackIn(eng::MoveBy::create(0.2, Vec2(0, -30))), hit,
                                        eng::EaseBounceInOut(eng::MoveBy::create(0.2, Vec2(0, 30))));
    masher_->runAction(eng::Sequence::create(eng::Repeat::create(stroke, 3),
                                             eng::CallFunc::create([this] { CommonPanelExit(masher_, 1); }),
                                             eng::DelayTime::create(0.3),
                                             eng::CallFunc::create([this] { raisePlate(); })));
}

// Plate and potato are separate sprites and take the same 0.3 s, so they rise together. toolInUse
// is left set, because the step now waits for a tap on the raised plate.
void PanipuriView1::raisePlate() {
    plate_->runAction(eng::MoveTo::create(0.3, Vec2(646, 618)));
    CommonPanelEntry(pan_, 1);
    potato_->runAction(eng::Sequence::create(eng::MoveTo::create(0.3, Vec2(533, 633)), eng::CallFunc::create([this] {
        f_.stepState = kPlateRaised;
        Go_Progressbar();
        toolDone(3, true, Vec2(468, 358), -1, kStepHold, [this] { ShowHint(3); });
    })));
}

void PanipuriView1::tipIntoPan() {
    f_.toolInUse = false;
    TapButtonSound();
    // Shown before the potato falls, so that it drops behind the pan's front edge, which has the
    // higher z.
    panRim_->setScale(1);
    eraser_.letGo();
    f_.hideHint();
    potato_->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::RotateTo::create(0.5, -40), eng::MoveTo::create(0.5, Vec2(558, 571))),
        eng::MoveTo::create(0.5, Vec2(342, 334)), eng::CallFunc::create([this] {
            // The potato sprite is exchanged for the filling that has been waiting in the pan at
            // scale 0. Later steps change that filling and no longer the potato.
            potato_->setScale(0);
            panFilling_->setScale(1);
            CommonPanelExit(plate_, 1);
            after(this, 1.0f, [this] {
                // raisePlate marked tool 3 with no next tool, so the first bowl is offered here,
                // one second after the potato has landed.
                f_.panel.setNext(4);
                f_.stepState = 4;
            });
        })));
    plate_->runAction(eng::RotateTo::create(0.5, -40));
}

// A bowl tapped on its meter turns over; its tool's step ends when its pieces are out.
eng::Sprite* PanipuriView1::tilt(int k) {
    eng::Sprite* b = bowl(k);
    b->runAction(eng::RotateTo::create(0.3, -75));
    f_.toolInUse = false;
    TapButtonSound();
    HoldTouchOff(1.3f);
    rate();
    return b;
}

// Tomato and chana: the bowl turns and the pieces fly out one after another.
void PanipuriView1::pourBowl(int k) {
    eng::Sprite* b = tilt(k);
    const std::vector<eng::Sprite*>& pieces = k == 4 ? tomatoes_ : chana_;
    for (size_t i = 0; i < pieces.size(); ++i) {
        eng::Sprite* piece = pieces[i];
        const float dx = -190 + 5 * U();
        const float dy = 100 - 80 * U();
        // The first argument grows by 0.01 a piece: from 0.02 to 0.21 for the twentieth tomato and
        // to 1.41 for the last of the 140 chana. The callback moves the piece to the screen's
        // layer, as a child of the bowl would be carried off with it.
        piece->runAction(kitchen::flight(0.02 + 0.01 * double(i), 0.5, 360, Vec2(dx, dy),
                                         [this, piece] { dropOutOfBowl(this, piece); }));
    }
    runAction(eng::Sequence::create(eng::DelayTime::create(1.3), eng::CallFunc::create([b] { CommonPanelExit(b, 1); }),
                                    eng::DelayTime::create(1.0), eng::CallFunc::create([this, k] {
                                        eng::Audio::getInstance()->playEffect(kIngredient);
                                        bowlDone(k);
                                    })));
}

// Onion and coriander: the bowl tips and its pieces slide into the pan.
void PanipuriView1::tipBowl(int k) {
    eng::Sprite* b = tilt(k);
    struct Slide {
        eng::Sprite* piece;
        float delay;
        Vec2 to;
        eng::Sprite* inPan;  // shown when it arrives (null: none)
        bool first;          // plays the sound; the bowl leaves 0.2 s after it arrives
    };
    const Vec2 onionsTo(-76.93f, 114.2f);
    const std::vector<Slide> slides =
        k == 5 ? std::vector<Slide>{{onions_[0], 0, onionsTo, panToppings_[0], true},
                                    {onions_[1], 0.2f, onionsTo, panToppings_[1], false},
                                    {onions_[2], 0.1f, onionsTo, nullptr, false}}
               : std::vector<Slide>{{leaves_[0], 0, Vec2(-80.09f, 109.91f), panToppings_[2], true},
                                    {leaves_[1], 0.2f, Vec2(-67.05f, 67.68f), panToppings_[3], false}};
    for (const Slide& s : slides) {
        std::vector<eng::Action*> seq;
        if (s.delay > 0) seq.push_back(eng::DelayTime::create(s.delay));
        seq.push_back(eng::MoveTo::create(0.6, s.to));
        // The slide is captured by value: the list is local and gone before the callback runs.
        seq.push_back(eng::CallFunc::create([s] {
            s.piece->setScale(0);
            if (s.first) eng::Audio::getInstance()->playEffect(kIngredient);
            if (s.inPan) s.inPan->setScale(1);
        }));
        if (s.first) {
            // The first piece arrives at 0.6 s and the bowl goes at 0.8 s, which is also when the
            // piece with the longest delay arrives (0.2 + 0.6). A longer delay would let the bowl
            // take that piece away.
            seq.push_back(eng::DelayTime::create(0.2));
            seq.push_back(eng::CallFunc::create([this, b, k] {
                CommonPanelExit(b, 1);
                after(this, 1.0f, [this, k] { bowlDone(k); });
            }));
        }
        s.piece->runAction(eng::Sequence::create(seq));
    }
}

// Both kinds of bowl end here. Tool k is marked with k + 1 as the next, and the step state follows
// after kStepHold; after the coriander that is 8, the spoon.
void PanipuriView1::bowlDone(int k) {
    Go_Progressbar();
    toolDone(k, true, Vec2(485, 409), k + 1, kStepHold, [this, k] {
        f_.stepState = k + 1;
        // The spoon after the coriander is on the last page, which the re-hint does not look at.
        if (k != 7) ShowHint(0);
    });
}

void PanipuriView1::mix() {
    rate();
    TapButtonSound();
    HoldTouchOff(5.0f);
    const Vec2 A(475, 435), B(533, 454), C(595, 436);
    auto to = [](Vec2 p) { return eng::MoveTo::create(0.3, p); };
    // The n-th turn of the stirring shows the filling's picture n + 1; the first hides the pieces,
    // the third ends the mix.
    auto stir = [this](int n) {
        return eng::CallFunc::create([this, n] {
            if (n == 1) {
                // The tomatoes and chana were moved to the screen's layer when they were poured,
                // so they have to be hidden one by one and not through the pan.
                for (eng::Sprite* s : tomatoes_) s->setScale(0);
                for (eng::Sprite* s : chana_) s->setScale(0);
                for (eng::Sprite* s : panToppings_) s->setScale(0);
            }
            panFilling_->setTexture(getFormatedString("PanipuriViewMixFram%d.png", n + 1));
            if (n < 3) return;
            CommonPanelExit(spoon_, 1);
            after(this, 1.0f, [this] {
                Go_Progressbar();
                // Nothing follows on this screen, so the next tool is -1 and the wait is 5 s. One
                // more second with the gate locked passes before the scene is replaced.
                toolDone(8, true, Vec2(485, 409), -1, 5.0f, [this] {
                    f_.gate.lock(1.0f);
                    after(f_.background, 1.0f, [this] { f_.replaceWith(makePanipuriView2Scene()); });
                });
            });
        });
    };
    spoon_->runAction(eng::Sequence::create({to(A), to(B), to(A), to(B), stir(1), to(C), to(A), to(B), to(A), to(B),
                                             stir(2), to(C), to(A), to(B), to(A), to(B), stir(3)}));
}
