/*
 * Gives screens their feedback by handing timed actions to nodes, and builds sprites and labels
 * sized for the current window. screenFactorsFor is the common base: the constructors stretch by
 * its factors, and the squash and the undelayed pulses return to them as absolute scales. The
 * effects return at once while the node goes on running the action, and tags let later code find
 * some of these actions. Counters go through the shared store and are flushed on each change.
 */
#include "frame/kit/kit_effects.h"

#include <cstdio>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "frame/globals.h"

using namespace eng;

// A 2048 x 1536 window gives 2 for both axes and the mean. A 1136 x 640 one gives sx = 1.109, sy =
// 0.833 and m = 0.971. A square window fails both comparisons, so both axes are divided by 1024.
ScreenFactors screenFactorsFor(Size window) {
    const float w = window.width, h = window.height;
    ScreenFactors f;
    f.sx = w < h ? w / 768.0f : w / 1024.0f;
    f.sy = w > h ? h / 768.0f : h / 1024.0f;
    f.m = (f.sx + f.sy) / 2;
    return f;
}

ScreenFactors screenFactors() { return screenFactorsFor(Director::getInstance()->winSize()); }

// ---------------------------------------------------------------------------------------------
// Sounds
// ---------------------------------------------------------------------------------------------

void playKitSound(std::string_view file) { Audio::getInstance()->playEffect(file, false, 1.0f, 0.0f, 1.0f); }

void TapSound() { playKitSound("other button.mp3"); }
void TapButtonSound() { playKitSound("common pick.mp3"); }
void PutSound() { playKitSound("common put.mp3"); }
// The argument is ignored: the sound plays at the moment of the call, so any waiting has to be
// done by the caller.
void CommonEntrySoundDelay(float) { playKitSound("tool entry.mp3"); }
void CommonExitSoundDelay(float) { playKitSound("tool exit.mp3"); }
void PopupOpenSound() { playKitSound("window pop up open.mp3"); }
void PopupCloseSound() { playKitSound("window pop up close.mp3"); }
void ToolEntrySound() { playKitSound("tool entry.mp3"); }

void PlaySparkle() {
    static const char* const kFiles[4] = {"Sparkle 2.mp3", "Sparkle 3.mp3", "Sparkle 4.mp3", "Sparkle 5.mp3"};
    // The bounds are the first and last index of kFiles and must change with its length.
    playKitSound(kFiles[randomInt(0, 3)]);
}

// ---------------------------------------------------------------------------------------------
// Squash, pulse, shake
// ---------------------------------------------------------------------------------------------

namespace {

// A delay, then three absolute scales: wide and flat, narrow, back to the screen factors.
void squash(Node* node, double delay, double d1, double d2, double d3) {
    if (!node) return;
    const ScreenFactors f = screenFactors();
    // The targets do not depend on the node's present scale. With both factors at 2 the node goes
    // to 2.4 x 1.8, then 1.7 x 2, then 2 x 2, so a node that had another scale loses it.
    const float wideX = float(1.2 * double(f.sx));
    const float flatY = float(0.9 * double(f.sy));
    const float narrowX = float(0.85 * double(f.sx));
    node->runAction(Sequence::create(DelayTime::create(delay), ScaleTo::create(d1, wideX, flatY),
                                     ScaleTo::create(d2, narrowX, f.sy), ScaleTo::create(d3, f.sx, f.sy)));
}

}  // namespace

void TapEffect(Node* node) { squash(node, 0, 0.2, 0.1, 0.2); }

void BouncingJelly(Node* sprite, float step, float delay) { squash(sprite, delay, step, step, step); }

// Swings between m and 1.1 m once a second and never ends by itself; to stop it, stop the action
// tagged kPulseTag. Both axes get the same scale, so a node stretched by unequal factors becomes
// uniform.
void ScaleInOutEffect(Node* node) {
    if (!node) return;
    const ScreenFactors f = screenFactors();
    const float big = float(1.1 * double(f.m));
    Action* pulse = RepeatForever::create(Sequence::create(ScaleTo::create(0.5, big), ScaleTo::create(0.5, f.m)));
    pulse->setTag(kPulseTag);
    node->runAction(pulse);
}

void ScaleInOutEffect(Node* node, float delay) {
    // A second pulse started halfway would take a swollen scale as its base: from 1.0 to 1.1, a
    // call at 1.05 would rest at 1.05 and peak at 1.15.
    if (!node || node->getActionByTag(kPulseTag)) return;
    const float x = node->scaleX(), y = node->scaleY();
    Action* pulse = Sequence::create(
        DelayTime::create(delay),
        Repeat::create(Sequence::create(ScaleTo::create(0.5, x + 0.1f, y + 0.1f), ScaleTo::create(0.5, x, y)),
                       kDelayedPulseRepeats));
    // The tag sits on the outer sequence, so the check at the top also finds a pulse that is still
    // waiting out its delay.
    pulse->setTag(kPulseTag);
    node->runAction(pulse);
}

void ScaleInOutEffectOnce(Node* node) {
    if (!node) return;
    const ScreenFactors f = screenFactors();
    Action* pulse = Sequence::create(ScaleTo::create(0.2, float(1.1 * double(f.m))), ScaleTo::create(0.2, f.m));
    pulse->setTag(kPulseTag);
    node->runAction(pulse);
}

void WrongTapEffect(Node* node) {
    if (!node) return;
    // The moves are relative and cancel out, so the node ends where it started: three pairs of
    // 0.14 s take 0.42 s.
    Action* shake = Sequence::create(MoveBy::create(0.07, Vec2(0, 5)), MoveBy::create(0.07, Vec2(0, -5)));
    shake->setTag(kShakeTag);
    node->runAction(Repeat::create(shake, 3));
    playKitSound("Vibrate sound.mp3");
}

// ---------------------------------------------------------------------------------------------
// Sprite constructors
// ---------------------------------------------------------------------------------------------

namespace {

// The cast of a null parent gives null, so a sprite made without a parent counts as not under a
// layer and is left unstretched.
bool isLayer(Node* n) { return dynamic_cast<Layer*>(n) != nullptr; }

void stretch(Node* n) {
    const ScreenFactors f = screenFactors();
    n->setScale(f.sx, f.sy);
}

// Passes a failed creation on as null, so the constructors can wrap the create call directly and
// test once.
Sprite* placeSprite(Sprite* s, Vec2 at, bool stretched) {
    if (!s) return nullptr;
    s->setPosition(at);
    if (stretched) stretch(s);
    return s;
}

}  // namespace

Sprite* createSprite(Node* parent, const std::string& file, Vec2 point) {
    // A child's scale multiplies its parent's, so stretching inside a node already scaled by 2
    // would show the picture at 4 times its size.
    Sprite* s = placeSprite(Sprite::create(file), point, isLayer(parent));
    if (s && parent) parent->addChild(s);
    return s;
}

Sprite* createSprite(Node* parent, const std::string& file, Vec2 point, int z) {
    Sprite* s = placeSprite(Sprite::create(file), point, true);
    if (s && parent) parent->addChild(s, z);
    return s;
}

Sprite* createSprite(Node* parent, const std::string& file, float x, float y) {
    return createSprite(parent, file, Vec2(x, y));
}

Sprite* createSprite(Node* parent, const std::string& file, float x, float y, int z) {
    return createSprite(parent, file, Vec2(x, y), z);
}

Sprite* createSprite(Node* parent, Texture* texture, float x, float y, int z) {
    Sprite* s = placeSprite(Sprite::createWithTexture(texture), Vec2(x, y), isLayer(parent));
    if (s && parent) {
        parent->addChild(s);
        s->setLocalZOrder(z);
    }
    return s;
}

Sprite* createBackground(Node* parent, const std::string& file, const std::string& wideFile) {
    const Size win = Director::getInstance()->winSize();
    const Vec2 centre(win.width / 2, win.height / 2);
    // The wide picture needs both a file name and the isIphone5 flag. It is then shown at its own
    // size, while the ordinary one is stretched to the window.
    const bool wide = !wideFile.empty() && isIphone5;
    Sprite* s = placeSprite(Sprite::create(wide ? wideFile : file), centre, !wide);
    if (s && parent) parent->addChild(s);
    return s;
}

Label* createLabel(Node* parent, const std::string& text, const std::string& fontFile, float size, float x, float y,
                   Color3B colour, int tag) {
    (void)colour;  // the TTF form keeps the label's own colour
    Label* l = Label::createWithTTF(text, fontFile, size);
    if (!l) return nullptr;
    // The anchor puts y at 70 % of the label's height: a label 100 high reaches 70 below the point
    // and 30 above it.
    l->setAnchorPoint(Vec2(0.5f, 0.7f));
    l->setPosition(x, y);
    stretch(l);
    l->setTag(tag);
    if (parent) parent->addChild(l, 1);
    return l;
}

Label* createLabelSystem(Node* parent, const std::string& text, const std::string& fontName, float size, float x,
                         float y, Color3B colour, int tag) {
    Label* l = Label::createWithSystemFont(text, fontName, size);
    if (!l) return nullptr;
    l->setAnchorPoint(Vec2(0.5f, 0.7f));
    l->setPosition(x, y);
    stretch(l);
    l->setColor(colour);
    l->setTag(tag);
    if (parent) parent->addChild(l, 1);
    return l;
}

// ---------------------------------------------------------------------------------------------
// Stored counters
// ---------------------------------------------------------------------------------------------

void IncrementItem(const std::string& key) {
    Store* st = Store::getInstance();
    st->setIntegerForKey(key, st->getIntegerForKey(key) + 1);
    st->flush();
}

void DecrementItem(const std::string& key) {
    Store* st = Store::getInstance();
    st->setIntegerForKey(key, st->getIntegerForKey(key) - 1);
    st->flush();
}

// The explicit 0 is what a key that was never stored reads as.
int GetValueForKey(const std::string& key) { return Store::getInstance()->getIntegerForKey(key, 0); }
int getFoodLevel(const std::string& key) { return Store::getInstance()->getIntegerForKey(key); }

// ---------------------------------------------------------------------------------------------
// Loading pictures
// ---------------------------------------------------------------------------------------------

void AddLoadingScreen(Node* node) {
    if (!node) return;
    const Size win = Director::getInstance()->winSize();
    Sprite* s = createSprite(node, "Loading_Bgipad.jpg", win.width / 2, win.height / 2, 564646566);
    // This tag is how RemoveLoadingScreen finds the picture.
    if (s) s->setTag(7779);
}

void RemoveLoadingScreen(Node* node) {
    if (!node) return;
    // One child is looked up per tag, so a node given two loading pictures with the same tag needs
    // two calls.
    for (int tag : {7777, 7778, 7779})
        if (Node* c = node->getChildByTag(tag)) node->removeChild(c, true);
}

void AddLoadingScreen() {}

void LoaidingScreen(Node* node) {
    if (!node) return;
    Sprite* s = Sprite::create("Loading_ios.png");
    if (!s) return;
    s->setPosition(512, 384);
    node->addChild(s, 10000000);
    // The picture removes itself after half a second, so no matching remove call is needed.
    s->runAction(Sequence::create(DelayTime::create(0.5), RemoveSelf::create()));
}

// ---------------------------------------------------------------------------------------------
// Moves and hit tests
// ---------------------------------------------------------------------------------------------

void MoveToPositionEffect(Node* node, Vec2 point, float delay) {
    if (!node) return;
    // Runs past the point and then settles back on it. The tag is on the inner move, while the
    // sequence given to the node carries none.
    Action* move = EaseBackOut(MoveTo::create(1.0, point));
    move->setTag(kMoveEffectTag);
    node->runAction(Sequence::create(DelayTime::create(delay), move));
}

// Swaps a moving tool for its resting picture: with a delay of 0.5 the tool arrives at 1.5 s and
// is thrown far off screen just as other is shown. Either node may be null, and the other half
// still runs.
void ToolBackToPositionEffect(Node* tool, Node* other, Vec2 point, float delay) {
    if (tool) {
        Action* move = EaseSineOut(MoveTo::create(1.0, point));
        move->setTag(kMoveEffectTag);
        tool->runAction(Sequence::create(DelayTime::create(delay), move, Place::create(Vec2(200000, 200000))));
    }
    if (other) other->runAction(Sequence::create(DelayTime::create(double(delay) + 1.0), Show::create()));
}

// A direct child of space is tested by its bounding box. For others the position is carried
// through world coordinates, and an unscaled box of the content size is centred on it: 100 x 60 at
// (200, 150) covers x 150 to 250 and y 120 to 180.
bool isObjectIntersect(Vec2 point, Node* object, Node* space) {
    if (!object || !space) return false;
    if (object->parent() == space) return object->boundingBox().containsPoint(point);
    Node* parent = object->parent();
    const Vec2 world = parent ? parent->convertToWorldSpace(object->position()) : object->position();
    const Vec2 at = space->convertToNodeSpace(world);
    const Size s = object->contentSize();
    return Rect(at.x - s.width / 2, at.y - s.height / 2, s.width, s.height).containsPoint(point);
}

// The format must take exactly one int, since that is the only argument passed.
std::string getFormatedString(const std::string& format, int number) {
    char buf[512];
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    int n = std::snprintf(buf, sizeof buf, format.c_str(), number);
#pragma GCC diagnostic pop
    if (n < 0) return std::string();
    // snprintf returns the full length even when it had to cut the text. A result of 600
    // characters skips this return and is formatted again into 601 bytes, the extra one for the
    // terminator, which is then trimmed off.
    if (size_t(n) < sizeof buf) return std::string(buf, size_t(n));
    std::string out(size_t(n) + 1, '\0');
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wformat-nonliteral"
    std::snprintf(&out[0], out.size(), format.c_str(), number);
#pragma GCC diagnostic pop
    out.resize(size_t(n));
    return out;
}
