// The level book: building the screen, its entry tables and pages, and the first-visit hint.
#include "frame/level_screen.h"

#include <algorithm>
#include <cstdio>
#include <string>

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/director.h"
#include "engine/engine.h"
#include "engine/platform.h"
#include "engine/store.h"
#include "engine/widgets.h"
#include "frame/bridge/demo_class.h"
#include "frame/bridge/google_analytics.h"
#include "frame/globals.h"
#include "frame/kit/coin_count.h"
#include "frame/kit/kit.h"
#include "frame/kit/listeners.h"
#include "frame/more_app_btn.h"

namespace {

// Builds the book once in init: background, buttons and listeners first, then the pages from the
// tables that setObjects fills, then the opening turn through Next_Jump and the per-frame update.
// The tables run in parallel: row n of a page side gives an entry its picture, z order, place and
// level id, and that id is also the price shown and paid. A page's front entries show while it
// lies on the right, its back entries once it is turned to the left. A delay action on background_
// is the busy lock read by isBusy, so running one there blocks input for its length.
const char* const kPagePicture = "LevleScreenpage.png";
const char* const kPriceFont = "a song for jennifer bold.ttf";

// Page 2 and slot 3 with the "R" format give "LVLLevel_R_2_3.png"; snprintf cuts a name longer
// than 63 characters instead of overrunning the buffer.
std::string entryPicture(const char* format, int page, int slot) {
    char buf[64];
    std::snprintf(buf, sizeof buf, format, page, slot);
    return buf;
}

// Keeps the first rows pictures of a side: a picture beyond the side's table rows has no place
// and no level id.
void keepRows(std::vector<std::string>& pictures, std::vector<int>& orders, size_t rows) {
    if (pictures.size() > rows) pictures.resize(rows);
    if (orders.size() > rows) orders.resize(rows);
}

}  // namespace

eng::Scene* LevelScreen::createScene() {
    return eng::Scene::with<LevelScreen>();
}

LevelScreen* LevelScreen::create() { return eng::create<LevelScreen>(); }

LevelScreen::LevelScreen() = default;

LevelScreen::~LevelScreen() = default;

// Order matters here: the pages and the touch listener must exist before Next_Jump, which switches
// touch off for the opening turn, and update uses pages and arrows without null checks, so it is
// scheduled last.
bool LevelScreen::init() {
    if (!eng::Layer::init()) return false;
    GoogleAnalytics::sendScreen("Tumblestewery : LevelScreen");
    demoClass::VaskPromotion_ShowHomeScreenPopup(false);
    demoClass::VaskPromotion_HideMoreButton();

    Supermarketviewstart = false;
    // Must stay within kPageSprites (20), the size of pages_; the entry tables would allow more.
    pageCount_ = 4;
    movingPage_ = 3;
    dragPage_ = 3;
    // -1 means that no spread is open yet; the opening turn sets it to 0 when it lands.
    currentSpread_ = -1;

    runAction(eng::Sequence::create(eng::DelayTime::create(1.0), eng::CallFunc::create([] {
                                        eng::Audio::getInstance()->playBackgroundMusic("level screen music.mp3", true);
                                    })));

    const eng::Size win = eng::Director::getInstance()->winSize();
    const ScreenFactors f = screenFactors();
    background_ = createSprite(this, "LevelScreemBg.jpg", win.width / 2, win.height / 2, 0);
    // Locks the back key and the touches for the first 2.5 seconds, since isBusy counts the
    // actions running here.
    background_->runAction(eng::DelayTime::create(2.5));

    // The whole layer is squeezed, so touches have to be converted to its space before they are
    // compared with the buttons' boxes.
    if (isIphone5) setScaleX(0.8f);

    CoinClass = CoinCount::create();
    if (CoinClass) addChild(CoinClass, 100);

    homeButton_ = eng::Sprite::create("SettingHomeBtn.png");
    homeButton_->setPosition(static_cast<float>(90 - I5_Width), win.height - 60);
    addChild(homeButton_, 100);

    nextArrow_ = eng::Sprite::create("Setting_Next.png");
    nextArrow_->setPosition(938 * f.sx + static_cast<float>(I5_Width), 177 * f.sy);
    addChild(nextArrow_, 100);

    prevArrow_ = eng::Sprite::create("Setting_Pre.png");
    prevArrow_->setPosition(65 * f.sx - static_cast<float>(I5_Width), 177 * f.sy);
    addChild(prevArrow_, 100);
    // Opacity is also the arrow's switch: a tap counts only at 255, so the previous arrow starts
    // both hidden and dead.
    prevArrow_->setOpacity(0);

    scheduleOnce([this](float dt) { Start_Vocal(dt); }, 1.0f, "Start_Vocal");

    Create_BookPage();

    keyListener_ = addKeyListener(this);
    scheduleOnce([this](float dt) { EnableKeyBack(dt); }, 1.0f, "EnableKeyBack");

    touchListener_ = addTouchListener(this);

    eng::Store* store = eng::Store::getInstance();
    if (!store->getBoolForKey("FistTimeHint")) {
        // Stored as seen at once, so the hint shows once even when the book is left unchosen.
        hintMode_ = true;
        store->setBoolForKey("FistTimeHint", true);
        store->flush();
    }
    // With 4 pages and spread -1 this is Next_Jump(3, 3): page 3 turns to the left and its landing
    // opens spread 0.
    Next_Jump(pageCount_ - currentSpread_ - 2, pageCount_ - 1);

    moreApps_ = MoreAppBTNCommon::create();
    if (moreApps_) {
        addChild(moreApps_, 100);
        moreApps_->button()->setPosition(1060, 620);
    }

    scheduleUpdate();
    return true;
}

// Fills the tables before any sprite is made. Places and level ids are fixed here, while the
// pictures depend on which files exist.
void LevelScreen::setObjects() {
    eng::Files* files = eng::Files::getInstance();
    for (int p = 1; p < pageCount_ && p < kMaxPages; ++p) {
        for (int s = 1; s <= 4; ++s) {
            const std::string front = entryPicture("LVLLevel_R_%d_%d.png", p, s);
            // Entry n is the n-th picture found, not slot n: a missing file moves the later
            // pictures up a row, onto that row's place and level id.
            if (files->fileExists(front)) {
                frontPictures_[p].push_back(front);
                frontOrders_[p].push_back(5);
            }
            const std::string back = entryPicture("LVLLevel_L_%d_%d.png", p, s);
            if (files->fileExists(back)) {
                backPictures_[p].push_back(back);
                backOrders_[p].push_back(5);
            }
        }
    }

    for (int p : {2, 3})
        backPositions_[p] = {eng::Vec3(188, 470, 0), eng::Vec3(188, 360, 0), eng::Vec3(188, 240, 0),
                             eng::Vec3(188, 120, 0)};
    frontPositions_[1] = {eng::Vec2(188, 480)};
    frontPositions_[2] = {eng::Vec2(188, 480), eng::Vec2(188, 360), eng::Vec2(188, 240), eng::Vec2(188, 120)};

    // Spread 0 shows the back of page 3 (10 to 40) beside the front of page 2 (50 to 80); spread 1
    // shows the back of page 2 (90 to 120) beside the front of page 1 (130).
    backIds_[3] = {10, 20, 30, 40};
    backIds_[2] = {90, 100, 110, 120};
    frontIds_[1] = {130};
    frontIds_[2] = {50, 60, 70, 80};

    // Afterwards a picture index is valid in the id and position tables too, which Create_BookPage
    // relies on. Page 1 has one front row, so it keeps at most one front picture; page 3 has no
    // front row, so its front list ends up empty.
    for (int p = 0; p < pageCount_ && p < kMaxPages; ++p) {
        keepRows(frontPictures_[p], frontOrders_[p], std::min(frontIds_[p].size(), frontPositions_[p].size()));
        keepRows(backPictures_[p], backOrders_[p], std::min(backIds_[p].size(), backPositions_[p].size()));
    }
}

// Price and star are children of the entry, so they follow its scale, its visibility and, on a
// back side, its mirroring.
void LevelScreen::addEntryDecorations(eng::Sprite* entry, int levelId) {
    const eng::Size size = entry->contentSize();
    eng::Label* price = eng::Label::createWithTTF(std::to_string(levelId), kPriceFont, 20, eng::Size(),
                                                  eng::HAlign::Center, eng::VAlign::Center);
    price->setPosition(size.width - 60, size.height / 2 - 20);
    entry->addChild(price, 1);
    price->setColor(eng::Color3B(156, 0, 49));

    if (CheckViewDone(levelId)) {
        eng::Sprite* star = eng::Sprite::create("LevleCompletstar.png");
        star->setPosition(40, size.height / 2);
        entry->addChild(star, 1);
    }
}

// Makes one sprite per page and hangs the entries on it, so that they turn with the page.
void LevelScreen::Create_BookPage() {
    setObjects();
    const ScreenFactors f = screenFactors();

    bookLayer_ = eng::Layer::create();
    addChild(bookLayer_, 20);
    bookLayer_->setRotation3D(eng::Vec3(0, 0, 0));

    cover_ = eng::Sprite::create("LevleScreenbook.png");
    cover_->setPosition(516 * f.sx, 401 * f.sy);
    bookLayer_->addChild(cover_);

    for (int i = 0; i < pageCount_; ++i) {
        eng::Sprite* page = eng::Sprite::create(kPagePicture);
        page->setScale(f.sx, f.sy);
        // The one unit per page keeps the stack from lying exactly edge on edge; placePages sets
        // the positions anew each frame.
        page->setPosition(512 * f.sx, 385 * f.sy + static_cast<float>(i));
        // The left edge is the hinge: the page turns about the spine at x = 512 instead of about
        // its own middle.
        page->setAnchorPoint(eng::Vec2(0, 0.5f));
        bookLayer_->addChild(page, 60 + i);
        pages_[i] = page;

        for (size_t n = 0; n < frontPictures_[i].size(); ++n) {
            eng::Sprite* entry = eng::Sprite::create(frontPictures_[i][n]);
            entry->setScale(1, 1);
            entry->setPosition(frontPositions_[i][n]);
            page->addChild(entry);
            entry->setLocalZOrder(frontOrders_[i][n]);
            frontSprites_[i][n] = entry;
            addEntryDecorations(entry, frontIds_[i][n]);
        }
        for (size_t n = 0; n < backPictures_[i].size(); ++n) {
            eng::Sprite* entry = eng::Sprite::create(backPictures_[i][n]);
            // A page turned by 180 degrees shows its back mirrored; the x scale of -1 mirrors the
            // entry once more, so its picture and price read the right way round.
            entry->setScale(-1, 1);
            entry->setPosition3D(backPositions_[i][n]);
            page->addChild(entry);
            entry->setLocalZOrder(backOrders_[i][n]);
            backSprites_[i][n] = entry;
            addEntryDecorations(entry, backIds_[i][n]);
        }
    }

    pages_[0]->setPosition(512 * f.sx, 380 * f.sy);
    pages_[pageCount_ - 1]->setPosition(512 * f.sx, 380 * f.sy);

    for (int i = 0; i < pageCount_; ++i) {
        // Pages with entries go to the same z as a moving page; a page without any keeps 60 + i
        // and stays beneath them.
        if (!frontPictures_[i].empty() || !backPictures_[i].empty()) pages_[i]->setLocalZOrder(kTopPageZ);
        showSides(i);
    }
}

// The sides change over at -90 degrees, where the page stands edge-on; exactly -90 still counts as
// right. Besides the first call while building, this runs for the moving page only, through
// raiseMovingPage.
void LevelScreen::showSides(int page) {
    if (!validPage(page)) return;
    const bool left = pages_[page]->rotation3D().y < -90;
    for (size_t n = 0; n < frontPictures_[page].size(); ++n)
        if (frontSprites_[page][n]) frontSprites_[page][n]->setVisible(!left);
    for (size_t n = 0; n < backPictures_[page].size(); ++n)
        if (backSprites_[page][n]) backSprites_[page][n]->setVisible(left);
}

// Called from update each frame, so a texture set on a page elsewhere lasts until the next frame
// at most.
void LevelScreen::ChangePageTexture() {
    eng::Texture* texture = eng::Engine::get()->textures().get(kPagePicture);
    for (int i = 0; i < pageCount_; ++i) pages_[i]->setTexture(texture);
}

// Id 10 reads flag 0 and id 130 reads flag 12, the same index that Nevigation stores in
// ChoisePlayArea.
bool LevelScreen::CheckViewDone(int levelId) {
    if (levelId < 10 || levelId > 130 || levelId % 10 != 0) return false;
    return eng::Store::getInstance()->getBoolForKey(doneFlagKey(levelId / 10 - 1), false);
}

// Dims the screen except for one entry-shaped hole. Called when the opening turn is over; touch
// comes back half a second later, and from then on onTouchesEnded answers on a single entry.
void LevelScreen::ShowHint() {
    eng::Sprite* stencil = eng::Sprite::create("LVLLevel_L_2_2.png");
    stencil->setScale(1);
    stencil->setPosition(327, 594);

    eng::ClippingNode* clip = eng::ClippingNode::create(stencil);
    addChild(clip, 1002);
    clip->setAlphaThreshold(0.5f);
    // Inverted, the overlay is drawn where the stencil is not, so the stencil's picture gives only
    // the shape of the hole.
    clip->setInverted(true);

    eng::Sprite* overlay = eng::Sprite::create("EP_Transparent_Bg.png");
    overlay->setPosition(512, 384);
    clip->addChild(overlay);

    scheduleOnce([this](float dt) { EnableTouch(dt); }, 0.5f, "EnableTouch");
}

int LevelScreen::frontCount(int page) const { return validPage(page) ? int(frontPictures_[page].size()) : 0; }

int LevelScreen::backCount(int page) const { return validPage(page) ? int(backPictures_[page].size()) : 0; }

eng::Sprite* LevelScreen::frontEntry(int page, int n) const {
    return n >= 0 && n < frontCount(page) ? frontSprites_[page][n] : nullptr;
}

eng::Sprite* LevelScreen::backEntry(int page, int n) const {
    return n >= 0 && n < backCount(page) ? backSprites_[page][n] : nullptr;
}

int LevelScreen::frontLevelId(int page, int n) const { return frontEntry(page, n) ? frontIds_[page][n] : 0; }

// 0 stands for no such entry; real ids start at 10.
int LevelScreen::backLevelId(int page, int n) const { return backEntry(page, n) ? backIds_[page][n] : 0; }

bool LevelScreen::isBusy() const { return background_->numberOfRunningActions() > 0; }

// ---- the screen shape ---------------------------------------------------------------------------

void LevelScreen::Start_Vocal(float) { eng::Audio::getInstance()->playEffect(""); }

// The callers schedule this under the key "EnableTouch", so that a turn starting meanwhile can
// cancel it by that key.
void LevelScreen::EnableTouch(float) {
    if (touchListener_) touchListener_->setEnabled(true);
}

void LevelScreen::DisableTouch() {
    if (touchListener_) touchListener_->setEnabled(false);
}

void LevelScreen::EnableKeyBack(float) {
    if (keyListener_) keyListener_->setEnabled(true);
}

void LevelScreen::DisableKeyBack() {
    if (keyListener_) keyListener_->setEnabled(false);
}

void LevelScreen::ToolTouchEnd() {}

void LevelScreen::ShowOnShare() {}

void LevelScreen::HideOnShare() {}

void LevelScreen::Appreciation() {
    eng::Audio::getInstance()->stopAllEffects();
    unschedule("Appreciation");
}

// Freezes the book. Stopping the layer's own actions also drops a scene change still waiting in
// its delay.
void LevelScreen::LevelScreenReplace() {
    // The old locks are stopped before the new one is run, because the other order would remove
    // the 100-second lock as well.
    background_->stopAllActions();
    background_->runAction(eng::DelayTime::create(100.0));
    stopAllActions();
    DisableTouch();
    DisableKeyBack();
    // Drops a pending EnableTouch or EnableKeyBack too, which would otherwise switch the listeners
    // on again.
    unscheduleAllCallbacks();
    unscheduleUpdate();
    eng::Audio::getInstance()->stopAllEffects();
}
