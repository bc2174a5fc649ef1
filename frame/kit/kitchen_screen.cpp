/*
 * Runs the course of a step-by-step cooking screen and supplies the moves, pours and props its
 * steps are made of. KitchenFrame::begin builds the scene and attaches the gate, so it must come
 * before finish, which starts the listeners. A tap passes from tapTools to take, which records the
 * step; its end goes through stepDone, after which advance or handOver marks and points at the
 * next tool. Waits are actions on nodes, so stopping a node's actions also cancels the callbacks
 * waiting there.
 */
#include "frame/kit/kitchen_screen.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/store.h"
#include "frame/bridge/demo_class.h"
#include "frame/bridge/google_analytics.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/round_fade.h"
#include "frame/kit/setting_panel.h"

namespace kitchen {

float sx() { return screenFactors().sx; }

float sy() { return screenFactors().sy; }

// Scales a design point with separate factors for x and y: with factors 1.5 and 2, (10, 10)
// becomes (15, 20).
eng::Vec2 S(float x, float y) { return {x * sx(), y * sy()}; }

eng::Vec2 windowCentre() {
    eng::Size w = eng::Director::getInstance()->winSize();
    return {w.width / 2, w.height / 2};
}

// The wait belongs to node, which must not be null; stopping all of node's actions means fn never
// runs.
void after(eng::Node* node, float t, std::function<void()> fn) {
    node->runAction(eng::Sequence::create(eng::DelayTime::create(t), eng::CallFunc::create(std::move(fn))));
}

namespace {

// Like after(), but fn sees the nodes as the actions of its frame leave them: the wait's last
// frame is a delay of its own, started a frame before the end, so that it steps after every
// action started before it (actions step in the order they were started). A pop-in started with
// the wait has then taken its step of that frame when fn reads its scale.
void afterFrameSteps(eng::Node* node, float t, std::function<void()> fn) {
    constexpr float kFrame = 1.0f / 60;
    // Below two frames there is no room to split the wait, so it stays whole. A wait of 0.1 s is
    // split into about 0.083 s and 0.017 s.
    if (t < 2 * kFrame) {
        after(node, t, std::move(fn));
        return;
    }
    // The call runs once: its function moves on to the last frame's wait without a copy.
    after(node, t - kFrame, [node, fn = std::move(fn)]() mutable { after(node, kFrame, std::move(fn)); });
}

}  // namespace

bool hits(const eng::Node* screen, const eng::Node* n, eng::Vec2 screenPoint) {
    const eng::Node* parent = n->parent();
    if (!parent) return false;
    // A bounding box is in the space of the node's parent. A direct child of the screen can be
    // tested with the point as it is; for deeper nodes the point goes through world space first. A
    // node without a parent is never hit.
    eng::Vec2 p = parent == screen ? screenPoint : parent->convertToNodeSpace(screen->convertToWorldSpace(screenPoint));
    return n->boundingBox().containsPoint(p);
}

bool dropHit(eng::Node* n, eng::Vec2 designTarget, eng::Size size) {
    // Only the corner of the target area is scaled; size is used as given. With factors 2 and 1, a
    // target at (100, 50) gives a rectangle starting at (200, 50).
    eng::Vec2 t = S(designTarget.x, designTarget.y);
    return n->boundingBox().intersectsRect(eng::Rect(t.x, t.y, size.width, size.height));
}

namespace {

eng::Action* wayTo(eng::Vec2 to, const WayBack& w) {
    // A positive height gives a single hop, and zero or less a straight move. The ease wraps this
    // movement alone; a rescale runs beside it without ease, over the same time.
    eng::Action* a = w.height > 0 ? static_cast<eng::Action*>(eng::JumpTo::create(w.seconds, to, w.height, 1))
                                  : eng::MoveTo::create(w.seconds, to);
    switch (w.ease) {
        case WayBack::Ease::None: break;
        case WayBack::Ease::BackOut: a = eng::EaseBackOut(a); break;
        case WayBack::Ease::BackInOut: a = eng::EaseBackInOut(a); break;
    }
    if (w.rescale) a = eng::Spawn::create(a, eng::ScaleTo::create(w.seconds, w.scale.x, w.scale.y));
    return a;
}

}  // namespace

// This action carries no way-back tag, so TableItems::goingBack doesn't see it and
// TableItems::stop doesn't end it.
void jumpBack(eng::Node* n, eng::Vec2 to, float seconds, std::function<void()> then) {
    n->runAction(eng::Sequence::create(wayTo(to, WayBack::jump(seconds)), eng::CallFunc::create(std::move(then))));
}

WayBack WayBack::jump(float seconds) {
    WayBack w;
    w.seconds = seconds;
    return w;
}

WayBack WayBack::glide(float seconds) {
    WayBack w;
    w.seconds = seconds;
    // Zero height is what makes wayTo choose the straight move.
    w.height = 0;
    return w;
}

// The null test must come first, as the later tests use the item. A retired item gives no answer
// even when it is visible under the point.
bool TableItems::answers(const eng::Node* item, eng::Vec2 screenPoint) const {
    return item && item->isEffectivelyVisible() && !retired(item) &&
           hits(screen_, item, screenPoint);
}

void TableItems::retire(const eng::Node* item) {
    // The list keeps serial numbers instead of pointers, so it never refers to a node that has
    // since been removed. The test keeps an item from being listed twice.
    if (!retired(item)) retired_.push_back(item->serial());
}

void TableItems::reuse(const eng::Node* item) {
    retired_.erase(std::remove(retired_.begin(), retired_.end(), item->serial()), retired_.end());
}

bool TableItems::retired(const eng::Node* item) const {
    return std::find(retired_.begin(), retired_.end(), item->serial()) != retired_.end();
}

void TableItems::goBack(eng::Node* item, eng::Vec2 rest, const WayBack& way, std::function<void()> landed) {
    // An earlier way back is ended first, so two of them never pull at the item together. Its
    // landed callback is dropped with it.
    stop(item);
    eng::Action* back = wayTo(rest, way);
    if (landed) back = eng::Sequence::create(back, eng::CallFunc::create(std::move(landed)));
    // The tag goes on the outermost action, after landed has been joined to the move. Stopping by
    // tag therefore cancels both; a tag on the inner move would not be found on the item.
    back->setTag(kWayBackTag);
    item->runAction(back);
}

bool TableItems::goingBack(const eng::Node* item) const { return item->getActionByTag(kWayBackTag) != nullptr; }

bool TableItems::stop(eng::Node* item) {
    if (!goingBack(item)) return false;
    item->stopActionByTag(kWayBackTag);
    return true;
}

bool TableItems::retake(eng::Node* item, eng::Vec2 screenPoint) {
    // The order matters: the item is stopped only when it is on its way and the point hits it. On
    // true it stays where it was caught, and its landed callback will not run.
    return goingBack(item) && answers(item, screenPoint) && stop(item);
}

bool pacedSound(eng::Node* gate, std::string_view file, float every) {
    // The gate node serves as a clock, and a running action on it means the interval isn't over.
    // It must be used for nothing else, since any other action would mute the sound. With 0.7 s,
    // calls at 0, 0.4 and 0.8 s play at 0 and 0.8 s.
    if (gate->numberOfRunningActions() != 0) return false;
    eng::Audio::getInstance()->playEffect(file);
    gate->runAction(eng::DelayTime::create(every));
    return true;
}

namespace {
eng::Action* entryMove(eng::Vec2 by, bool ease) {
    eng::Action* move = eng::MoveBy::create(0.5, by);
    return ease ? eng::EaseBackOut(move) : move;
}
}  // namespace

void slideIn(std::initializer_list<eng::Node*> nodes, eng::Vec2 by, bool ease, std::function<void()> arrived,
             std::function<void()> released) {
    // The explicit vector selects the other overload; passing the list on as it is would call this
    // function again.
    slideIn(std::vector<eng::Node*>(nodes), by, ease, std::move(arrived), std::move(released));
}

void slideIn(const std::vector<eng::Node*>& nodes, eng::Vec2 by, bool ease, std::function<void()> arrived,
             std::function<void()> released) {
    // With no nodes neither callback runs, so a step that relies on arrived must pass at least one
    // node.
    if (nodes.empty()) return;
    // The nodes before the last get just the move. The last one carries the callbacks, and as the
    // moves all take 0.5 s, its arrival stands for everyone's.
    for (auto it = nodes.begin(); it + 1 != nodes.end(); ++it) (*it)->runAction(entryMove(by, ease));
    std::vector<eng::Action*> steps{entryMove(by, ease)};
    if (arrived) steps.push_back(eng::CallFunc::create(std::move(arrived)));
    if (released) {
        // The release is counted from the arrival, so it comes 4.0 s after the start: 0.5 s of
        // movement and 3.5 s of waiting.
        steps.push_back(eng::DelayTime::create(kHandOverAfter));
        steps.push_back(eng::CallFunc::create(std::move(released)));
    }
    (*(nodes.end() - 1))->runAction(eng::Sequence::create(steps));
}

// Appends to the caller's lead actions, so done runs when they have finished and next follows gap
// seconds later. An empty lead calls done as soon as the sequence starts.
void stepChain(eng::Node* node, std::vector<eng::Action*> lead, std::function<void()> done, std::function<void()> next,
               float gap) {
    lead.push_back(eng::CallFunc::create(std::move(done)));
    lead.push_back(eng::DelayTime::create(gap));
    lead.push_back(eng::CallFunc::create(std::move(next)));
    node->runAction(eng::Sequence::create(std::move(lead)));
}

namespace {
eng::Action* entered(eng::Action* move, const Entry& e) {
    // The sound runs beside the move and both stand behind the wait, so a delayed entry stays
    // silent until it moves.
    eng::Action* eased = eng::EaseBackInOut(move);
    if (!e.sound.empty()) eased = eng::Spawn::create(eased, CCSoundAction::create(e.sound, 0.5f, e.soundLoops ? 1 : 0));
    return eng::Sequence::create(eng::DelayTime::create(e.wait), eased);
}
}  // namespace

eng::Action* enterBy(eng::Vec2 by, const Entry& e) { return entered(eng::MoveBy::create(0.5, by), e); }

// Ends at the given point wherever the node started, while enterBy depends on the node having been
// parked at the right distance.
eng::Action* enterTo(eng::Vec2 to, const Entry& e) { return entered(eng::MoveTo::create(0.5, to), e); }

void tipBowl(const std::vector<eng::Sprite*>& pieces, const std::vector<eng::Vec2>& targets, const BowlTip& t) {
    const eng::Vec2 rise(0, 1000);
    // An instant shift down by 1000, so the front is expected to wait that far above its place.
    // The rise at the end uses the same distance.
    if (t.frontFromAbove) t.front->setPosition(t.front->position() - rise);
    t.bowl->setVisible(true);
    t.front->setVisible(true);
    if (t.poured) t.front->runAction(eng::Sequence::create(eng::DelayTime::create(t.pouredAfter), eng::CallFunc::create(t.poured)));
    // Pieces and targets are paired by index, and a surplus on either side is ignored, so those
    // pieces are neither shown nor moved.
    for (size_t i = 0; i < pieces.size() && i < targets.size(); ++i) {
        eng::Sprite* s = pieces[i];
        s->setVisible(true);
        std::vector<eng::Action*> flight{eng::MoveTo::create(t.flight, targets[i])};
        // A relative turn of 0 is left out, but an absolute turn to 0 is kept, because it can
        // still straighten a piece that starts tilted.
        if (t.turn != 0 || t.turnTo)
            flight.push_back(t.turnTo ? static_cast<eng::Action*>(eng::RotateTo::create(t.flight, t.turn))
                                      : eng::RotateBy::create(t.flight, t.turn));
        if (t.shrinkTo > 0) flight.push_back(eng::ScaleTo::create(t.flight, t.shrinkTo));
        eng::Action* fly = flight.size() == 1 ? flight[0] : eng::Spawn::create(flight);
        if (i == 0 && !t.firstSound.empty()) {
            // Copied because the callback runs after this function has returned, when t may be
            // gone.
            const std::string file = t.firstSound;
            fly = eng::Spawn::create(eng::CallFunc::create([file] { eng::Audio::getInstance()->playEffect(file); }), fly);
        }
        // The callback hangs on the last pair. With 5 pieces and 3 targets that is index 2. The
        // flights take equal time, so the other pieces have arrived too; without a pair it is
        // never called.
        if (t.landed && i + 1 == std::min(pieces.size(), targets.size()))
            fly = eng::Sequence::create(fly, eng::CallFunc::create(t.landed));
        s->runAction(fly);
    }
    if (!t.rises) return;
    eng::Action* up = eng::MoveBy::create(0.5, rise);
    if (!t.risePicture.empty()) {
        eng::Sprite* bowl = t.bowl;
        const std::string next = t.risePicture;
        up = eng::Spawn::create(up, eng::CallFunc::create([bowl, next] { bowl->setTexture(next); }));
    }
    t.bowl->runAction(eng::Sequence::create(eng::DelayTime::create(t.riseAfter), up));
    // A running action belongs to one node, so the front gets a move of its own. The equal wait,
    // time and distance keep it together with the bowl.
    t.front->runAction(eng::Sequence::create(eng::DelayTime::create(t.riseAfter), eng::MoveBy::create(0.5, rise)));
}

eng::ProgressTimer* drainBar(eng::Node* parent, const std::string& picture, eng::Vec2 at, float percent) {
    eng::ProgressTimer* t = eng::ProgressTimer::create(eng::Sprite::create(picture));
    t->setBarType();
    // Only the height changes and the midpoint lies on the bottom edge, so a falling percentage
    // empties the bar from the top: at 50 the lower half is left.
    t->setBarChangeRate(eng::Vec2(0, 1));
    t->setMidpoint(eng::Vec2(0.5f, 0));
    t->setPercentage(percent);
    t->setPosition(at);
    parent->addChild(t);
    return t;
}

void takeFlourSpoon(eng::Sprite* bag, eng::Sprite* spoon, eng::Vec2 at) {
    // The tag records on the bag that its spoon is out, so later code can read it there.
    bag->setTag(kFlourSpoonOut);
    bag->setTexture("MSV_flour_use.png");
    spoon->setTexture("MSV_flour_spoon_2.png");
    spoon->setPosition(at);
}

void tipFlourSpoon(eng::Sprite* spoon, eng::ParticleSystem* dust) {
    spoon->setTexture("MSV_flour_spoon_3.png");
    // The shift is relative to where the spoon is, so a second call would move it further.
    spoon->setPosition(spoon->position() + eng::Vec2(4, 30));
    spoon->setRotation(-10);
    dust->setRotation(10);
    dust->resetSystem();
    // The spoonful is a child of the spoon and follows its tilt and movement while it drains to 0
    // in 2 s.
    eng::ProgressTimer* spoonful = drainBar(spoon, "MSV_flour_1.png", eng::Vec2(34, 47));
    spoonful->setScale(0.75f);
    spoonful->runAction(eng::ProgressTo::create(2, 0));
}

void shakeOver(eng::Node* carrier, eng::ParticleSystem* sprinkle, eng::Node* soundGate, eng::Vec2 a, eng::Vec2 b) {
    // Restarted but hidden, so nothing shows until the first stroke begins.
    sprinkle->resetSystem();
    sprinkle->setVisible(false);
    // One round takes 0.4 s: visible on the way to a, hidden on the way to b. The sound is asked
    // for on each round but limited to 0.7 s, so it comes about every second one. The loop ends
    // only when the carrier's actions are stopped.
    carrier->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::CallFunc::create([sprinkle, soundGate] {
            sprinkle->setVisible(true);
            pacedSound(soundGate, "salt add.mp3", 0.7f);
        }),
        eng::MoveTo::create(0.2, a), eng::CallFunc::create([sprinkle] { sprinkle->setVisible(false); }),
        eng::MoveTo::create(0.2, b))));
}

eng::Sprite* pourStream(eng::Node* screen, eng::Vec2 from, eng::Vec2 to, std::function<void()> landed, int z,
                        const std::string& fallSound) {
    eng::Sprite* drops = eng::Sprite::create("BurgerViewOilDrops.png");
    // The anchor is on the top edge, so the drops grow downwards from the pouring point.
    drops->setAnchorPoint(eng::Vec2(0.2f, 1));
    drops->setScale(0);
    drops->setPosition(from);
    screen->addChild(drops, z);
    eng::Action* fall = eng::MoveTo::create(0.5, to);
    if (!fallSound.empty())
        fall = eng::Spawn::create(eng::CallFunc::create([fallSound] { eng::Audio::getInstance()->playEffect(fallSound); }),
                                  fall);
    // The drops grow for 0.1 s and fall for 0.5 s, so landed runs after 0.6 s, just before they
    // remove themselves. The returned pointer must not be used after that unless the caller holds
    // a reference.
    drops->runAction(eng::Sequence::create(eng::ScaleTo::create(0.1, 1), fall,
                                           eng::CallFunc::create([landed = std::move(landed)] {
                                               if (landed) landed();
                                           }),
                                           eng::RemoveSelf::create()));
    return drops;
}

eng::Sprite* targetRing(eng::Node* parent, eng::Vec2 at, int z) {
    eng::Sprite* ring = prop(parent, "Common_Indication_Round.png", at, z);
    ring->setVisible(false);
    const float m = screenFactors().m;
    // The pulse starts now although the ring is hidden, so showing it later needs nothing but
    // visibility. The scale swings between 0.3 and 0.8 of the common factor.
    ring->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(0.5, 0.3f * m), eng::DelayTime::create(0.01),
                              eng::ScaleTo::create(0.5, 0.8f * m), eng::DelayTime::create(0.01))));
    return ring;
}

void parkRing(eng::Sprite* ring) {
    ring->setVisible(false);
    ring->stopAllActions();
    // Hiding alone is not enough, because firstRingMet ignores visibility; the distance is what
    // keeps a finished ring from being met. As the pulse is stopped too, showing and moving the
    // ring again would not restart it.
    ring->setPosition(kParked);
}

void showRings(const std::vector<eng::Sprite*>& rings, bool shown) {
    for (eng::Sprite* r : rings) r->setVisible(shown);
}

int firstRingMet(const std::vector<eng::Sprite*>& rings, const eng::Rect& box) {
    // The lowest index wins when the box touches several rings. The box must be in the space of
    // the rings' parent.
    for (size_t i = 0; i < rings.size(); ++i)
        if (rings[i]->boundingBox().intersectsRect(box)) return int(i);
    return -1;
}

eng::Sprite* prop(eng::Node* parent, const std::string& file, eng::Vec2 at, int z) {
    eng::Sprite* s = eng::Sprite::create(file);
    s->setPosition(at);
    parent->addChild(s, z);
    return s;
}

// The system is in place but emits nothing until resetSystem is called on it.
eng::ParticleSystem* stoppedParticle(eng::Node* parent, const std::string& file, eng::Vec2 at, int z) {
    eng::ParticleSystem* p = eng::ParticleSystem::create(file);
    p->setPosition(at);
    parent->addChild(p, z);
    p->stopSystem();
    return p;
}

// Both ends are included: 1 to 3 gives three frames, and a from above to gives none.
eng::Animation* frameRange(const char* format, int from, int to, float delay) {
    std::vector<std::string> names;
    for (int i = from; i <= to; ++i) names.push_back(getFormatedString(format, i));
    return eng::Animation::create(names, delay);
}

eng::Animation* frameList(const char* format, std::initializer_list<int> numbers, float delay, unsigned loops) {
    // The numbers keep their order and may repeat, so {1, 2, 1} plays a frame again on the way
    // back.
    std::vector<std::string> names;
    for (int n : numbers) names.push_back(getFormatedString(format, n));
    return eng::Animation::create(names, delay, loops);
}

std::vector<eng::ParticleSystem*> panOilBubbles(eng::Node* panOil) {
    std::vector<eng::ParticleSystem*> v;
    for (eng::Vec2 p : {eng::Vec2(28, 7), eng::Vec2(78, 8), eng::Vec2(46, 16), eng::Vec2(58, 7)})
        v.push_back(stoppedParticle(panOil, "FryPanOilBubbleFastSmallBunchCorner.plist", S(p.x, p.y), 2));
    return v;
}

FryingPan fryingPan(eng::Node* screen) {
    FryingPan f;
    f.pan = prop(screen, "BurgerView2PanImg.png", S(564, 461));
    // Parked right after being placed, so CommonPanelEntry with code 1 brings the pan to its spot.
    // The oil hangs on the pan and the bubbles on the oil, so they travel along.
    CommonPanelExit(f.pan, 1);
    f.oil = prop(f.pan, "BurgerView2PanOilImg.png", S(119, 65));
    // The oil is present but fully transparent until a step fades it in.
    f.oil->setOpacity(0);
    f.bubbles = panOilBubbles(f.oil);
    return f;
}

void playClick(Click c) {
    switch (c) {
        case Click::Pick: TapButtonSound(); break;
        case Click::Button: TapSound(); break;
        case Click::None: break;
    }
}

const HintRow* HintTable::find(int id) const {
    for (const HintRow& r : rows_)
        if (r.id == id) return &r;
    return nullptr;
}

// Zero for holdOff and lock makes stepDone skip both. The star lands 1.3 + 1.9 = 3.2 s after the
// step, shortly before an advance at 3.5 s.
KitchenFrame::Done KitchenFrame::Done::keptTag(int tool) {
    Done d;
    d.tool = tool;
    d.holdOff = 0;
    d.starDelay = kStarDelay;
    d.starZ = 250;
    d.lock = 0;
    d.advanceAfter = kHandOverAfter;
    d.plainPlate = true;
    return d;
}

KitchenFrame::Done KitchenFrame::Done::starOnly(int tool) {
    Done d;
    d.tool = tool;
    d.burst = false;
    d.starDelay = kStarDelay;
    d.starZ = 250;
    d.lock = 0;
    return d;
}

KitchenFrame::Done KitchenFrame::Done::stepLock(int tool, std::function<void()> advance) {
    Done d;
    d.tool = tool;
    d.burst = false;
    // Touch is held off for 3.6 s in place of the busy lock, which is switched off below.
    d.holdOff = kStepLock;
    d.starDelay = kStarDelay;
    d.lock = 0;
    d.advance = std::move(advance);
    return d;
}

KitchenFrame::Done KitchenFrame::Done::nextIndex(int tool, bool praise) {
    Done d;
    d.tool = tool;
    d.burst = false;
    d.holdOff = 0;
    // With this shorter delay the star lands 2.9 s after the step.
    d.starDelay = 1.0f;
    d.starZ = 250;
    d.lock = 0;
    d.praise = praise;
    return d;
}

void KitchenFrame::begin(eng::Layer* s, const Start& st) {
    screen = s;
    GoogleAnalytics::sendScreen("Tumblestewery : " + st.name);
    demoClass::VaskPromotion_ShowHomeScreenPopup(false);
    demoClass::VaskPromotion_HideMoreButton();
    if (st.iris) SceneTransitionFadeChild(screen);

    hint = HintAnimation::create();
    screen->addChild(hint, st.hintZ);
    if (st.settings) {
        setting = SettingPanel::create();
        screen->addChild(setting, st.settingZ);
        if (!st.guidedKey.empty()) {
            setting->setScale(0);
            // The panel is hidden by its scale when the key is true, and shown at full size when
            // it is false.
            if (!eng::Store::getInstance()->getBoolForKey(st.guidedKey)) setting->setScale(1);
        }
    }

    items.attach(screen);
    background = eng::Sprite::create(st.background);
    background->setPosition(windowCentre());
    screen->addChild(background, 0);
    // The gate needs the background, so it is attached once that exists, and the starting lock in
    // turn needs the attached gate.
    gate.attach(screen, background);
    if (st.startLock > 0) gate.lock(st.startLock);

    // Without a name panel the pointer stays as it was, and reHint then waits on the screen
    // itself.
    if (!st.namePanel) return;
    namePanel = eng::Sprite::create("TextNamePanel.png");
    namePanel->setPosition(S(512, 731));
    screen->addChild(namePanel, st.namePanelZ);
}

void KitchenFrame::finish(const Finish& f, std::function<void()> firstHint,
                          std::function<bool(eng::Touch*, eng::Event*)> began,
                          std::function<void(eng::Touch*, eng::Event*)> moved,
                          std::function<void(eng::Touch*, eng::Event*)> ended,
                          std::function<void(int, eng::Event*)> keyReleased) {
    // A negative delay means no first hint.
    if (f.firstHintDelay >= 0 && firstHint) after(screen, f.firstHintDelay, std::move(firstHint));
    if (isIphone5) screen->setScaleX(0.8f);
    gate.listenKeys(std::move(keyReleased), f.keysAfter);
    gate.listenTouches(std::move(began), std::move(moved), std::move(ended));
    // The listener is registered before it is switched or held off, so these calls act on one that
    // exists.
    if (f.touchStartsOff) gate.disableTouch();
    if (f.touchOffAtStart > 0) gate.holdTouchOff(f.touchOffAtStart);
}

void KitchenFrame::useShape(Shape s) {
    // Every style goes back to its defaults first, so a second call keeps no setting of the former
    // shape. FirstDish is these defaults unchanged.
    takeStyle = TakeStyle{};
    reHintStyle = ReHint{};
    pageStyle = PageTurn{};
    pagePulse = ToolPanel::Pulse{};
    switch (s) {
        case Shape::FirstDish: break;
        case Shape::KeptTag: useKeptTagStyles(); break;
        case Shape::NextIndex: useNextIndexStyles(); break;
        // The delays are indexed by the page turned to: none for going back to page 0, and 0.4 s
        // for page 1.
        case Shape::StepCode: pageStyle.backDelays = {0.0f, 0.4f}; break;
        case Shape::ListenerLocked:
            takeStyle.hideArrow = true;
            reHintStyle.adoptStep = false;
            break;
    }
}

void KitchenFrame::useKeptTagStyles() {
    takeStyle.click = Click::Button;
    takeStyle.effect = TakeStyle::Effect::Squash;
    takeStyle.plainPlates = false;
    takeStyle.hideArrow = true;
    takeStyle.clearEmptyMove = true;
    takeStyle.unconvertedHits = true;
    reHintStyle.holdOff = 0;
    reHintStyle.adoptStep = false;
    pageStyle.jellyButton = true;
    pageStyle.stopPrev = false;
    pageStyle.lock = 1;
}

void KitchenFrame::useNextIndexStyles() {
    takeStyle.click = Click::Button;
    takeStyle.plainPlates = false;
    takeStyle.hideArrow = true;
    takeStyle.resetCarrier = false;
    reHintStyle.holdOff = 0;
    reHintStyle.wait = 0.1f;
    reHintStyle.pick = ReHint::Pick::NextTool;
    reHintStyle.touchOffDuringWait = true;
    pageStyle.jellyButton = true;
    pageStyle.stopPrev = false;
    pageStyle.resetNextScale = true;
    pageStyle.touchOff = 2.0f;
    pageStyle.reHintAfter = 1.0f;
    pageStyle.forwardDelay = 0;
    pagePulse = {1.1f, 1.0f};
    // The screen starts as if a tool were in use; startTaps clears this when the first tool may be
    // taken.
    toolInUse = true;
}

void KitchenFrame::startTaps() {
    // The next tool is set before reHint, whose search depends on it.
    panel.setNext(0);
    toolInUse = false;
    reHint();
}

void KitchenFrame::makeCarrier(eng::Node* parent, const std::string& picture, int z) {
    carrier = picture.empty() ? eng::Sprite::create() : eng::Sprite::create(picture);
    carrier->setPosition(kParked);
    parent->addChild(carrier, z);
}

eng::Vec2 KitchenFrame::touchAt(eng::Touch* t) {
    // The conversion also undoes the horizontal scaling that finish may apply, so hit tests work
    // in the screen's own coordinates. The point is kept for later use as well.
    lastTouch = screen->convertToNodeSpace(t->location());
    return lastTouch;
}

void KitchenFrame::showHint(int id) {
    if (!hint) return;
    // With tools in the panel this id follows stepState instead of the table: a slot at (200, 100)
    // puts the arrow at (120, 50). A stepState out of range shows nothing and does not fall back
    // to the table.
    if (id == slotHint && panel.count() > 0) {
        if (stepState < 0 || stepState >= panel.count()) return;
        hint->Show_NewArrow_Hint(panel.slot(stepState) - eng::Vec2(80, 50), 3);
        return;
    }
    if (const HintRow* r = hints.find(id)) hint->Show_NewArrow_Hint(S(r->x, r->y), r->dir);
}

void KitchenFrame::hideHint() {
    if (hint) hint->Hide_NewArrow_Hint();
}

void KitchenFrame::showToolArrow(int k) {
    if (hint && k >= 0 && k < panel.count()) hint->Show_NewArrow_Hint(panel.slot(k) - eng::Vec2(80, 50), 3);
}

void KitchenFrame::showStepHintOnView() {
    if (stepState >= 0 && stepState < panel.count() && panel.isShown(stepState)) showHint(slotHint);
}

void KitchenFrame::reHint(const ReHint& r) {
    if (r.holdOff > 0) gate.holdTouchOff(r.holdOff);
    if (r.touchOffDuringWait) gate.disableTouch();
    eng::Node* waiter = namePanel ? static_cast<eng::Node*>(namePanel) : screen;
    // Clearing the name panel's actions cancels a search still waiting there, so the latest call
    // decides. The screen's actions are left alone, because other waits run on it.
    if (namePanel) namePanel->stopAllActions();
    afterFrameSteps(waiter, r.wait, [this, r] {
        switch (r.pick) {
            case ReHint::Pick::FirstShownNext: {
                int k = panel.firstShownNext(r.searchFirst);
                if (k < 0) break;
                // The arrow follows stepState, so without this assignment the found index only
                // decides whether an arrow appears, not where.
                if (r.adoptStep) stepState = k;
                showHint(slotHint);
                break;
            }
            case ReHint::Pick::StepTool:
                if (panel.canPointAt(stepState)) showToolArrow(stepState);
                break;
            case ReHint::Pick::NextTool:
                if (panel.canPointAt(panel.nextIndex())) showToolArrow(panel.nextIndex());
                break;
        }
        // Reached even when no tool was found, so touch comes back in either case.
        if (r.touchOffDuringWait) gate.enableTouch();
    });
}

bool KitchenFrame::tapPaging(eng::Vec2 p) {
    const PageTurn& t = pageStyle;
    if (toolBusy() && !t.whileToolInUse) return false;
    bool forward = panel.nextHit(p);
    if (!forward && !panel.prevHit(p)) return false;
    eng::Sprite* button = forward ? panel.nextButton() : panel.prevButton();
    // touchOff takes precedence over holdTouch. It also drops the screen's scheduled callbacks,
    // and does so before the new hold, so the hold is not affected.
    if (t.touchOff > 0) {
        screen->unscheduleAllCallbacks();
        gate.holdTouchOff(t.touchOff);
    } else if (t.holdTouch > 0) {
        gate.holdTouchOff(t.holdTouch);
    }
    // Stopping a pulse halfway can leave the button at an odd size, which is why the scale can be
    // reset next.
    if (forward ? t.stopNext : t.stopPrev) button->stopAllActions();
    if (forward && t.resetNextScale) button->setScale(1);
    if (t.jellyButton) BouncingJelly(button, 0.2f, 0);
    playClick(t.click);
    if (t.lock > 0) gate.lock(t.lock);
    hideHint();
    // A search still waiting from before the page turn would point at the old page, so it is
    // dropped here.
    if (namePanel) namePanel->stopAllActions();
    if (t.reHintAfter > 0)
        after(screen, t.reHintAfter, [this] { reHint(); });
    else
        reHint();
    const int to = panel.page() + (forward ? 1 : -1);
    float delay = forward ? t.forwardDelay : t.backDelay;
    // Going back from page 2 gives to = 1 and uses the second entry; a page beyond the list keeps
    // the common backDelay.
    if (!forward && to >= 0 && size_t(to) < t.backDelays.size()) delay = t.backDelays[size_t(to)];
    panel.turnTo(to, delay, t.step);
    return true;
}

void KitchenFrame::tapTools(eng::Vec2 p, const std::function<void(int)>& entry) {
    for (int k = 0; k < panel.count(); ++k) {
        // The busy state is asked again for each tool, because taking one in an earlier round may
        // have changed it.
        if (toolBusy() || !panel.answers(k)) continue;
        eng::Sprite* tool = panel.tool(k);
        if (!(takeStyle.unconvertedHits ? tool->boundingBox().containsPoint(p) : hits(screen, tool, p))) continue;
        if (!panel.isNext(k)) {
            WrongTapEffect(panel.tool(k));
            continue;
        }
        // The tool is taken before entry runs, so the screen's own code finds the step number and
        // the carrier already set.
        take(k);
        entry(k);
    }
}

void KitchenFrame::take(int k) {
    const TakeStyle& t = takeStyle;
    panel.glow(k, t.plainPlates);
    // A carried item still on its way back is taken on from where it is.
    if (carrier) items.stop(carrier);
    // A previous step may have left the carrier turned, squeezed or hidden.
    if (carrier && t.resetCarrier) {
        carrier->setScaleX(1);
        carrier->setRotation(0);
        carrier->setVisible(true);
    }
    toolInUse = true;
    if (carrier) {
        const std::string none;
        // An index beyond the list counts as an empty name. An empty name either clears the
        // picture or, without clearEmptyMove, leaves the former one on the carrier.
        const std::string& move = size_t(k) < moveImages.size() ? moveImages[size_t(k)] : none;
        if (!move.empty())
            carrier->setTexture(move);
        else if (t.clearEmptyMove)
            carrier->setTexture(none);
    }
    stepState = k;
    if (t.hideArrow) hideHint();
    switch (t.effect) {
        case TakeStyle::Effect::Jelly: BouncingJelly(panel.tool(k), t.jellyStep, 0); break;
        case TakeStyle::Effect::Squash: TapEffect(panel.tool(k)); break;
        case TakeStyle::Effect::None: break;
    }
    playClick(t.click);
}

void KitchenFrame::pressShaker(eng::ParticleSystem* sprinkle, eng::Node* soundGate, eng::Vec2 a, eng::Vec2 b,
                               eng::Node* salt, int held) {
    meter.startTick();
    shakeOver(carrier, sprinkle, soundGate, a, b);
    // The salt starts to appear after 0.2 s and is fully visible after 1.2 s.
    salt->runAction(eng::Sequence::create(eng::DelayTime::create(0.2), eng::FadeIn::create(1.0)));
    objectDrag = true;
    // A negative value leaves the current step unchanged.
    if (held >= 0) stepState = held;
}

void KitchenFrame::releaseShaker(eng::ParticleSystem* sprinkle, const Done& d, bool meterOutNow) {
    objectDrag = false;
    toolInUse = false;
    meter.stopTick();
    // Ends the endless shaking and must come before the exit below, which would otherwise be
    // stopped with it.
    carrier->stopAllActions();
    sprinkle->stopSystem();
    if (meterOutNow) meter.goOut();
    PlayParticleToolComplete(screen, S(495, 524));
    // The step counts as done only after the carrier has left, 1.1 s from now. The settings are
    // copied into the callback, so the caller's object may be gone by then.
    carrier->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.6), eng::EaseBackInOut(eng::MoveBy::create(0.5, eng::Vec2(0, 500))),
        eng::CallFunc::create([this, d] { stepDone(d); })));
}

void KitchenFrame::stepDone(const Done& d) {
    // The caller's own work comes first, before any burst or lock. The tool index must be valid,
    // as the star flies to that tool and reveals its mark.
    if (d.first) d.first();
    if (d.burst) {
        if (d.applyBurst)
            AddParticle(screen, S(d.burstAt.x, d.burstAt.y));
        else
            PlayParticleToolComplete(screen, S(d.burstAt.x, d.burstAt.y));
    }
    if (d.meter) meter.goOut();
    if (d.plainPlate) panel.restorePlate(d.tool);
    if (d.holdOff > 0) gate.holdTouchOff(d.holdOff);
    Star_Particle(screen, d.starDelay, windowCentre(), panel.tool(d.tool)->position(), panel.mark(d.tool), d.starZ);
    if (d.praise) showRandomPraise(screen);
    if (d.lock > 0) gate.lock(d.lock);
    // The wait runs on the screen, so stopping the screen's actions also drops the advance to the
    // next tool.
    if (d.advance) after(screen, d.advanceAfter, d.advance);
}

void KitchenFrame::advance(int finished, uint8_t dim, int next) {
    // After the last tool there is nothing to mark or point at, so the finished one is only
    // dimmed.
    if (next < 0 || next >= panel.count()) {
        panel.tool(finished)->setOpacity(dim);
        return;
    }
    markDone(finished, dim, next);
    pointAt(next);
}

void KitchenFrame::markDone(int finished, uint8_t dim, int next) {
    // An invalid next leaves the next mark untouched, while the finished tool is still marked.
    if (next >= 0 && next < panel.count()) panel.setNext(next);
    panel.setDone(finished, dim);
}

void KitchenFrame::pointAt(int next) {
    if (next < 0 || next >= panel.count()) return;
    // Set first, because the slot hint reads stepState to place its arrow.
    stepState = next;
    if (panel.isShown(next)) {
        showHint(0);
    } else {
        // The tool is on another page, so the paging button pulses to lead there while reHint
        // looks for something to point at.
        reHint();
        panel.pulseNext(pagePulse);
    }
}

void KitchenFrame::handOver(int finished, int next, const HandOver& h) {
    panel.restorePlate(finished);
    // Cleared before the range check, so the screen is released after the last tool too.
    toolInUse = false;
    if (next < 0 || next >= panel.count()) return;
    panel.setNext(next);
    int perPage = panel.config().perPage;
    // A multiple of perPage is the first tool of a page: with 4 to a page, tool 4 pulses the
    // button and tool 5 does not.
    if (h.pulseOnNewPage && next > 0 && next % perPage == 0) panel.pulseNext(pagePulse);
    if (h.reHint) reHint();
}

void KitchenFrame::dropIn(const std::string& picture, eng::Vec2 at, bool ease, int z, std::function<void()> landed) {
    if (z >= 0) carrier->setLocalZOrder(z);
    carrier->setTexture(picture);
    // Starts exactly as far above the target as the move goes down, so the carrier lands on it
    // after 0.5 s. A negative z keeps the present draw order.
    carrier->setPosition(at.x, at.y + 1000);
    carrier->runAction(
        eng::Sequence::create(entryMove(eng::Vec2(0, -1000), ease), eng::CallFunc::create(std::move(landed))));
}

void KitchenFrame::meterStart(const MeterStart& m) {
    if (m.carrierZ >= 0 && carrier) carrier->setLocalZOrder(m.carrierZ);
    // The burst falls back to the carrier when no node is named, and is left out if there is no
    // carrier either.
    eng::Node* at = m.at ? m.at : carrier;
    if (m.burst && at) AddParticle(screen, at->position());
    showItemLabel(screen, m.caption, captionPoint(), true, false, 0);
    meter.comeIn(m.mode);
    if (m.stopper) meter.stopBy(m.stopper);
    if (m.touchOff > 0) gate.holdTouchOff(m.touchOff);
}

void KitchenFrame::caption(const std::string& text, bool stay, bool record) {
    showItemLabel(screen, text, captionPoint(), stay, record, 0);
}

void KitchenFrame::replaceWith(eng::Scene* next) { eng::Director::getInstance()->replaceScene(next); }

}  // namespace kitchen
