/*
 * Runs a shop where shelf goods are dragged onto matching entries of a paged list and paid for in
 * coins. A touch-down hides the shelf item and gives its picture to one shared drag copy; moving
 * it over an entry buys it or opens the reward popup, and a release sends it back. Opacity is
 * state: 255 marks a bought entry or a live page button, 150 an open entry or a dead button.
 * Actions on the background lock the input. Each bought item flies to its entry, and the last
 * landing leads on to the kitchen.
 */
#include "supermarket/supermarket_view.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "frame/bridge/demo_class.h"
#include "frame/bridge/google_analytics.h"
#include "frame/globals.h"
#include "frame/kit/coin_count.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/listeners.h"
#include "frame/kit/round_fade.h"
#include "frame/kit/setting_panel.h"
#include "frame/reward_video.h"
#include "supermarket/dish_entry.h"
#include "supermarket/shelves.h"

using eng::Vec2;

namespace {

constexpr int kFlightTag = 7301;     // a bought item on its way to its entry
constexpr double kFlightTime = 0.3;
const Vec2 kParked(100000, 100000);
const char* const kPlate = "commonToolBackPart.png";

// A null node is accepted, so callers need no test of their own.
void setShown(eng::Node* n, bool shown) {
    if (n) n->setVisible(shown);
}

}  // namespace

eng::Scene* SupermarketView1::createScene() {
    return eng::Scene::with<SupermarketView1>();
}

SupermarketView1* SupermarketView1::create() { return eng::create<SupermarketView1>(); }

SupermarketView1::~SupermarketView1() = default;

void SupermarketView1::update(float) {}

bool SupermarketView1::init() {
    if (!eng::Layer::init()) return false;
    GoogleAnalytics::sendScreen("Tumblestewery : SupermarketView1");
    demoClass::VaskPromotion_ShowHomeScreenPopup(false);
    demoClass::VaskPromotion_HideMoreButton();

    // Index of the last slot on the current page: 3 on page 0, 7 on page 1. Page turns move it by
    // 4 and compare it with the entry count.
    lastIndex_ = 3;
    // RewardVideo reads this global when it closes, to choose between leaving the shop and just
    // removing itself.
    Supermarketviewstart = true;
    const ScreenFactors f = screenFactors();
    const eng::Size win = eng::Director::getInstance()->winSize();

    CoinClass = CoinCount::create();
    addChild(CoinClass, 20);
    if (isIphone5) CoinClass->setScaleX(0.8f);

    background_ = createSprite(this, "SuperMarketViewBg.png", Vec2(win.width * 0.5f, win.height * 0.5f), 0);
    // The lock is an action on background_, so the sprite must exist before this call.
    busyLock(1.0);

    setting = SettingPanel::create();
    addChild(setting, 100);
    if (isIphone5) setting->setScaleX(0.8f);

    // Shelves.
    shelfImages_ = shelfImages(ChoisePlayArea);
    shelfPositions_ = shelfPositions(ChoisePlayArea, f.sx, f.sy);
    for (const std::string& file : shelfImages_) {
        eng::Sprite* s = eng::Sprite::create(file);
        s->setPosition(kParked);
        addChild(s, 0);
        // The file name is also the item's identity: a drop compares it with the entry's name, and
        // the drag copy loads its texture from it.
        s->setName(file);
        if (isIphone5) s->setScaleX(BtnScaleY);
        shelfSprites_.pushBack(s);
    }
    // Sprite i takes position i, so the image list and the position list must agree in length and
    // order.
    for (size_t i = 0; i < shelfSprites_.size(); ++i) shelfSprites_[i]->setPosition(shelfPositions_[i]);

    // The list panel.
    listImages_ = listImages(ChoisePlayArea);
    // A longer list is cut here, before the loops below fill plates_ and entries_ by index.
    if (listImages_.size() > size_t(kMaxEntries)) listImages_.resize(kMaxEntries);
    listLayer_ = eng::Layer::create();
    addChild(listLayer_, 0);
    if (isIphone5) listLayer_->setScaleX(BtnScaleY);
    panel_ = eng::Sprite::create("CommonPanel1.png");
    panel_->setPosition(538, 214);
    panel_->setScaleX(1.1f);
    listLayer_->addChild(panel_);
    nextButton_ = eng::Sprite::create("CommonPaneldownBtn.png");
    nextButton_->setPosition(461, 70);
    nextButton_->setRotation(-90);
    panel_->addChild(nextButton_);
    prevButton_ = eng::Sprite::create("CommonPanelupBtn.png");
    prevButton_->setPosition(38, 66);
    prevButton_->setRotation(-90);
    // pageButtonHit() accepts only opacity 255, so 150 both dims the button and switches it off.
    // Page 0 has no page before it.
    prevButton_->setOpacity(150);
    panel_->addChild(prevButton_);

    slots_[0] = Vec2(391, 220);
    slots_[1] = Vec2(485, 220);
    slots_[2] = Vec2(581, 220);
    slots_[3] = Vec2(676, 220);

    const int count = entryCount();
    for (int i = 0; i < count; ++i) {
        plates_[i] = eng::Sprite::create(kPlate);
        plates_[i]->setPosition(slots_[i % 4]);
        listLayer_->addChild(plates_[i]);
        entries_[i] = eng::Sprite::create(listImages_[i]);
        entries_[i]->setPosition(slots_[i % 4]);
        listLayer_->addChild(entries_[i]);
        // Not bought yet. The end of the flight raises this to 255, and ViewComplet() waits for
        // that value on every entry.
        entries_[i]->setOpacity(150);
        // All pages share the four slots, and scale 0 hides what is not on page 0. Entry 5 belongs
        // to page 5 / 4 = 1 and waits unseen in slot 5 % 4 = 1.
        if (i >= 4) {
            entries_[i]->setScale(0);
            plates_[i]->setScale(0);
        }
    }

    // Everything rises from below: the panel and the plates first, then the first four entries.
    CommonPanelExit(panel_, 3);
    CommonPanelEntryPanel(panel_, 3);
    for (int i = 0; i < count; ++i) CommonPanelExit(plates_[i], 3);
    for (int i = 0; i < count; ++i) CommonPanelEntry(plates_[i], 3);
    CommonPanelToolExit(4, entries_, 3);
    CommonPanelToolEntry(4, entries_, 3);

    dragCopy_ = eng::Sprite::create(kPlate);
    // One sprite serves every drag. Its order of 10 puts it above the shelves and the list at 0,
    // but below the coin box at 20.
    addChild(dragCopy_, 10);
    dragCopy_->setPosition(kParked);
    if (isIphone5) dragCopy_->setScaleX(BtnScaleY);

    const std::vector<std::string> accepted = acceptedImages(ChoisePlayArea);
    const std::vector<int> price = prices(ChoisePlayArea);
    for (int i = 0; i < count; ++i) {
        // From here an entry goes by the shelf image that buys it, not by its own picture, and its
        // tag is its price. Both lists must have at least count elements.
        entries_[i]->setName(accepted[size_t(i)]);
        entries_[i]->setTag(price[size_t(i)]);
    }

    // Needs the entry names set in the loop above, because it looks for the shelf item that the
    // first entry accepts.
    buildMovingHint();

    keyListener_ = addKeyListener(this);
    scheduleOnce([this](float) { EnableKeyBack(); }, 1.0f, "EnableKeyBack");

    touchListener_ = addTouchListener(this);
    return true;
}

void SupermarketView1::buildMovingHint() {
    const std::string wanted = entries_[0] ? entries_[0]->name() : std::string();
    Vec2 point = kParked;
    bool found = false;
    // Searched from the back, as in pick(), so of two equal items the hint starts at the one drawn
    // on top.
    for (size_t i = shelfSprites_.size(); i-- > 0;) {
        if (shelfSprites_[i]->name() == wanted) {
            point = shelfPositions_[i];
            found = true;
            break;
        }
    }
    hint_ = eng::Sprite::create(wanted);
    hint_->setPosition(point);
    addChild(hint_, 20);
    hint_->setOpacity(150);
    hint_->setScale(0);
    // Without a match the sprite still exists at scale 0, since picking and paging set its opacity
    // without a null test.
    if (!found) return;

    const ScreenFactors f = screenFactors();
    // Close to the first slot at (391, 220), scaled to the screen.
    const Vec2 to(390 * f.sx, 214 * f.sy);
    eng::Sprite* hint = hint_;
    // After 2 s the loop shows the hint at the shelf, moves it for 1 s and hides it; the steps of
    // 0 s only reset scale and place. The loop is not stopped later: the first pick or page turn
    // sets the opacity to 0, and it runs on unseen.
    hint_->runAction(eng::Sequence::create(eng::DelayTime::create(2.0), eng::CallFunc::create([hint, point, to] {
        hint->runAction(eng::RepeatForever::create(eng::Sequence::create(
            eng::ScaleTo::create(0, 1), eng::MoveTo::create(0, point), eng::MoveTo::create(1.0, to),
            eng::ScaleTo::create(0, 0))));
    })));
}

// ---------------------------------------------------------------------------------------------
// Input
// ---------------------------------------------------------------------------------------------

bool SupermarketView1::isBusy() const { return background_->numberOfRunningActions() > 0; }

// Locks overlap and do not add up: a lock of 0.5 s set while another has 0.8 s left still ends
// after 0.8 s.
void SupermarketView1::busyLock(double seconds) { background_->runAction(eng::DelayTime::create(seconds)); }

void SupermarketView1::storeTouch(eng::Touch* touch) {
    // The point ends up in this layer's space, the one in which the shelves and the drag copy are
    // placed.
    touch_ = convertToNodeSpace(eng::Director::getInstance()->convertToGL(touch->locationInView()));
}

void SupermarketView1::onKeyReleased(int, eng::Event*) {}

bool SupermarketView1::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    if (isBusy()) return true;
    if (pageButtonHit(nextButton_))
        nextPage();
    else if (pageButtonHit(prevButton_))
        previousPage();
    pick();
    return true;
}

void SupermarketView1::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    if (isBusy() || !dragging_) return;
    dragCopy_->setPosition(touch_);
    const eng::Rect copyBox = dragCopy_->boundingBox();
    // picked_ is valid here because pick() sets it before dragging_ becomes true.
    const std::string& picked = shelfSprites_[size_t(picked_)]->name();
    for (int i = 0; i < entryCount(); ++i) {
        eng::Sprite* e = entries_[i];
        if (!dragging_) break;  // a purchase or a refusal ends the drag
        if (!copyBox.intersectsRect(e->boundingBox())) continue;
        // Skips an entry that wants other goods, is already bought, or is hidden on another page
        // at scale 0. paid_ covers the 0.3 s between payment and opacity 255; without it a second
        // item of the same kind could be charged to the same entry.
        if (e->name() != picked || e->opacity() == 255 || paid_[i] || !(e->scaleX() > 0.5f)) continue;
        // A true result means that the coins do not cover the price.
        if (!GameCoinCheck(e->tag()))
            buy(i);
        else
            shortOfCoins();
    }
}

void SupermarketView1::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    storeTouch(touch);
    // After a refusal the item is already jumping back under a lock, so the release must not start
    // a second jump.
    if (isBusy()) return;
    ToolTouchEnd();
}

void SupermarketView1::ToolTouchEnd() {
    setShown(setting, true);
    // A purchase has already cleared dragging_, so lifting the finger does not pull the bought
    // item off its flight.
    if (dragging_) jumpBack();
}

bool SupermarketView1::pageButtonHit(eng::Sprite* button) const {
    if (button->opacity() != 255) return false;
    // The button is a child of the panel, so the point goes through world space into the panel's
    // own space. That accounts for the scale of the list layer and of the panel.
    const Vec2 p = panel_->convertToNodeSpace(convertToWorldSpace(touch_));
    return button->boundingBox().containsPoint(p);
}

void SupermarketView1::nextPage() {
    hint_->setOpacity(0);
    BouncingJelly(nextButton_, 0.2f, 0);
    TapSound();
    busyLock(1.0);
    lastIndex_ += 4;
    prevButton_->setOpacity(255);
    // With 6 entries the first turn gives 7, and 7 >= 5 switches the button off. With 12 entries 7
    // < 11 leaves it on, and the second turn gives 11 and switches it off.
    if (lastIndex_ >= entryCount() - 1) nextButton_->setOpacity(150);
    ++page_;
    ViewNextPrvBtnWork(page_);
}

void SupermarketView1::previousPage() {
    BouncingJelly(prevButton_, 0.2f, 0);
    hint_->setOpacity(0);
    lastIndex_ -= 4;
    busyLock(1.0);
    TapSound();
    nextButton_->setOpacity(255);
    --page_;
    ViewNextPrvBtnWork(page_);
    // The button dies on page 0, so page_ cannot drop below 0 through it.
    if (page_ == 0) prevButton_->setOpacity(150);
}

void SupermarketView1::ViewNextPrvBtnWork(int page) {
    // Every entry goes back onto its slot: a page turned while the first entries still rise
    // would otherwise leave them where the rise was stopped, out of reach of every drop.
    for (int i = 0; i < entryCount(); ++i) {
        for (eng::Sprite* s : {entries_[i], plates_[i]}) {
            // Stopped first, or a bounce still running would overwrite the scale set next.
            s->stopAllActions();
            s->setScale(0);
            s->setPosition(slots_[i % 4]);
        }
    }
    // Everything is hidden by now, so a page outside 0..4 shows an empty panel.
    if (page < 0 || page > 4) return;
    for (int k = 0; k < 4; ++k) {
        // With 6 entries page 1 shows entries 4 and 5, and i = 6 ends the loop. The delays of 0.1
        // s to 0.4 s let the slots fill one after another.
        const int i = 4 * page + k;
        if (i >= entryCount()) break;
        const float delay = 0.1f * float(k + 1);
        BouncingJelly(entries_[i], 0.2f, delay);
        BouncingJelly(plates_[i], 0.2f, delay);
    }
}

// ---------------------------------------------------------------------------------------------
// Picking, buying, giving back
// ---------------------------------------------------------------------------------------------

void SupermarketView1::pick() {
    // Goes from the last sprite to the first, so where goods overlap the one on top is taken. A
    // hidden item is bought or in the hand and does not block the one beneath it.
    for (size_t i = shelfSprites_.size(); i-- > 0;) {
        eng::Sprite* s = shelfSprites_[i];
        if (!s->boundingBox().containsPoint(touch_) || dragging_ || !s->isVisible()) continue;
        // Must come before the copy gets its new texture and position: it may still be carrying
        // the last bought item to its entry.
        handOverFlight();
        hint_->setOpacity(0);
        s->setVisible(false);
        dragCopy_->setVisible(true);
        dragCopy_->setTexture(s->name());
        dragCopy_->setPosition(touch_);
        picked_ = int(i);
        dragging_ = true;
        setShown(setting, false);
        TapButtonSound();
        return;
    }
}

void SupermarketView1::buy(int i) {
    eng::Sprite* e = entries_[i];
    dragging_ = false;
    paid_[i] = true;
    PutSound();
    setShown(setting, true);
    deductCoinsAtOnceThroughBox(e->tag());
    PlayParticleToolComplete(this, e->position());
    // The shelf sprite stays hidden after a purchase, so that item cannot be picked again.
    fly(dragCopy_, i, kFlightTime);
}

// Moves a sprite to entry i and marks the entry as bought on landing. The shared drag copy is only
// hidden at the end, while a separate sprite removes itself. flightEntry_ names the entry the copy
// is flying to, and -1 means none.
void SupermarketView1::fly(eng::Sprite* item, int i, double seconds) {
    const bool isCopy = item == dragCopy_;
    if (isCopy) flightEntry_ = i;
    std::vector<eng::Action*> steps{
        eng::MoveTo::create(seconds, entries_[i]->position()), eng::CallFunc::create([this, item, i, isCopy] {
            if (isCopy) {
                item->setVisible(false);
                flightEntry_ = -1;
            }
            entries_[i]->setOpacity(255);
            // Tested on landing and not at payment, so the screen cannot finish while a paid item
            // is still in the air.
            ViewComplet();
        })};
    if (!isCopy) steps.push_back(eng::RemoveSelf::create());
    eng::Action* flight = eng::Sequence::create(steps);
    // The tag lets handOverFlight() find this action on the drag copy.
    flight->setTag(kFlightTag);
    item->runAction(flight);
}

// Frees the drag copy for a new pick by passing its unfinished flight to a new sprite with the
// same picture, place and scale. Without a flight it does nothing.
void SupermarketView1::handOverFlight() {
    eng::Action* flight = dragCopy_->getActionByTag(kFlightTag);
    if (!flight || flightEntry_ < 0) return;
    // A flight that is 0.1 s old has 0.3 - 0.1 = 0.2 s left, so the item still lands on time. The
    // lower bound of 0 rules out a negative duration.
    const double left = std::max(0.0, kFlightTime - flight->elapsed());
    const int i = flightEntry_;
    // Left running, the old flight would drag the copy away from the finger and hide it on
    // landing. The new sprite's flight marks the entry instead.
    dragCopy_->stopAction(flight);
    flightEntry_ = -1;
    eng::Sprite* item = eng::Sprite::createWithTexture(dragCopy_->texture());
    item->setPosition(dragCopy_->position());
    item->setScale(dragCopy_->scaleX(), dragCopy_->scaleY());
    addChild(item, 10);
    fly(item, i, left);
}

void SupermarketView1::shortOfCoins() {
    // Outlasts the jump of 0.5 s, so the move handler cannot refuse the same drop again while
    // dragging_ is still true.
    busyLock(2.0);
    eng::Sprite* shelf = shelfSprites_[size_t(picked_)];
    dragCopy_->runAction(eng::Sequence::create(
        eng::JumpTo::create(0.5, shelf->position(), 100, 1), eng::CallFunc::create([this, shelf] {
            shelf->setVisible(true);
            dragCopy_->setVisible(false);
            dragging_ = false;
            // Order 200 lays the popup over the setting panel at 100.
            if (RewardVideo* popup = RewardVideo::create()) addChild(popup, RewardVideo::kZ);
        })));
}

void SupermarketView1::jumpBack() {
    // Lasts as long as the jump. dragging_ stays true until the landing, so pick() cannot take the
    // copy for other goods on the way.
    busyLock(0.5);
    eng::Sprite* shelf = shelfSprites_[size_t(picked_)];
    dragCopy_->runAction(eng::Sequence::create(eng::JumpTo::create(0.5, shelf->position(), 100, 1),
                                               eng::CallFunc::create([this, shelf] {
                                                   shelf->setVisible(true);
                                                   dragCopy_->setVisible(false);
                                                   dragging_ = false;
                                               })));
}

// ---------------------------------------------------------------------------------------------
// Completion
// ---------------------------------------------------------------------------------------------

void SupermarketView1::ViewComplet() {
    for (int i = 0; i < entryCount(); ++i)
        if (entries_[i]->opacity() != 255) return;
    unscheduleUpdate();
    unscheduleAllCallbacks();
    Supermarketviewstart = false;
    // Far longer than the 2 s wait and the 1.5 s fade, so no touch acts while the screen is being
    // left.
    busyLock(100);
    ViewCompletParticl(this);
    runAction(eng::Sequence::create(eng::DelayTime::create(2.0), eng::CallFunc::create([this] { completion(); })));
}

void SupermarketView1::completion() {
    eng::Scene* next = createFirstKitchenScene(ChoisePlayArea);
    // A dish index outside 0..12 has no kitchen screen, and the scene is then not replaced.
    if (!next) return;
    if (TransitionRoundFade* fade = TransitionRoundFade::create(1.5f, next))
        eng::Director::getInstance()->replaceScene(fade);
}

// ---------------------------------------------------------------------------------------------
// The rest of the screen shape
// ---------------------------------------------------------------------------------------------

void SupermarketView1::EnableKeyBack() { keyListener_->setEnabled(true); }
void SupermarketView1::DisableKeyBack() { keyListener_->setEnabled(false); }
void SupermarketView1::EnableTouch() { touchListener_->setEnabled(true); }
void SupermarketView1::DisableTouch() { touchListener_->setEnabled(false); }
void SupermarketView1::HideOnShare() { setShown(setting, false); }
void SupermarketView1::ShowOnShare() { setShown(setting, true); }
void SupermarketView1::Start_Vocal() { eng::Audio::getInstance()->playEffect(""); }

void SupermarketView1::LevelScreenReplace() {
    // The lock runs on background_, so stopping this layer's own actions on the next line leaves
    // it in force.
    busyLock(100);
    // Also cancels a completion() that is still waiting out its 2 s.
    stopAllActions();
    keyListener_->setEnabled(false);
    touchListener_->setEnabled(false);
    unscheduleUpdate();
    unscheduleAllCallbacks();
    eng::Audio::getInstance()->stopEffect(effectId_);
    eng::Audio::getInstance()->stopAllEffects();
}

void SupermarketView1::Appreciation() {
    eng::Audio::getInstance()->stopAllEffects();
    unschedule("Appreciation");
    eng::Audio::getInstance()->stopEffect(effectId_);
}

int SupermarketView1::Nevigation(int value) { return value; }

eng::Sprite* SupermarketView1::getSprite(const std::string& file, bool clearBlack) {
    eng::Image* image = eng::Image::create(file);
    if (clearBlack) {
        for (int y = 0; y < image->height(); ++y)
            for (int x = 0; x < image->width(); ++x) {
                const eng::Color4B c = image->pixel(x, y);
                // Only fully opaque pure black turns transparent: (0, 0, 0, 255) is cleared, while
                // (1, 0, 0, 255) and (0, 0, 0, 254) stay.
                if (c.r == 0 && c.g == 0 && c.b == 0 && c.a == 255) image->setPixel(x, y, eng::Color4B(0, 0, 0, 0));
            }
    }
    // Made after the loop, so the texture is built from the changed pixels.
    return eng::Sprite::createWithTexture(eng::Texture::createFromImage(image, file));
}
