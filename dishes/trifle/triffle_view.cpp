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

using eng::Vec2;
using kitchen::hits;
using kitchen::prop;

namespace {

using KF = kitchen::KitchenFrame;

// What a touch on the scene means (the armed step).
enum Armed : int {
    kNone = -1,
    kTipBrownies = 1,
    kPickSpoon = 2,
    kEmptySpoon = 3,
};

const kitchen::HintTable kHints = {
    {1, 371, 373, 1},  // the spoon, waiting to be picked up
    {2, 530, 420, 2},  // the trifle bowl, while the spoon is carried
    {3, 351, 233, 3},  // the knob
    {4, 523, 417, 1},  // the pan, to tip it
    {5, 253, 555, 3},  // the spatula in the white chocolate
    {6, 73, 373, 3},   {7, 490, 645, 2},  // the mixer
    {8, 735, 335, 1},  {9, 485, 564, 2},  {10, 265, 300, 3},
};

const Vec2 kPark(100000, 100000);
const Vec2 kSlide(1000, 0);

const Vec2 kBrowniePieces[8] = {{286, 577}, {300, 554}, {313, 557}, {328, 538},
                                {315, 531}, {346, 513}, {338, 500}, {367, 496}};
const Vec2 kBrownieLanding[8] = {{529, 408}, {465, 397}, {503, 371}, {555, 382},
                                 {575, 343}, {523, 332}, {479, 333}, {501, 311}};
const Vec2 kChocolateBowl[6] = {{287, 599}, {310, 558}, {282, 568}, {266, 593}, {252, 621}, {228, 643}};
const Vec2 kSpoonRest(313, 412);
const Vec2 kSpoonTarget(582, 474);

const char* const kGlassBowl = "ingredient add in glass bowl.mp3";

eng::Sprite* hidden(eng::Sprite* s) {
    s->setVisible(false);
    return s;
}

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
    f_.hints = kHints;
    f_.makeCarrier(this, "", 100);
    f_.meter.build(this, &f_.gate, kitchen::TimingMeter::Config::delayedStart());

    f_.useNextIndexStyles();
    f_.takeStyle.click = kitchen::Click::Pick;
    f_.takeStyle.effect = KF::TakeStyle::Effect::None;
    f_.pageStyle.click = kitchen::Click::Button;
    f_.pagePulse = {1.2f, 1.0f};

    buildPanel();
    buildScene();

    f_.finish(KF::Finish{}, this, [this] { f_.startTaps(); });
    return true;
}

void Triffle_View::buildPanel() {
    static const int kPictures[29] = {1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 5, 6, 11, 9, 10,
                                      5, 6, 7, 12, 10, 1, 12, 13, 11, 15, 16, 18, 17, 14};
    std::vector<std::string> pictures;
    for (int n : kPictures) pictures.push_back(getFormatedString("triffle_panel_tool_%d.png", n));
    f_.panel.build(this, kitchen::ToolPanel::Config::nextIndex(pictures, 0));
}

void Triffle_View::buildScene() {
    bowlShadow_ = hidden(prop(this, "triffle_bowl_shadow.png", Vec2(498, 285)));
    bowlBack_ = prop(this, "triffle_bowl_back.png", Vec2(-502, 357));
    brownieLayer_ = faded(prop(this, "triffle_in_bowl_brownie.png", Vec2(498, 343)));
    spoonLiquid_ = hidden(prop(this, "triffle_spoon_liquid.png", Vec2(516, 432)));
    bowlFront_ = prop(this, "triffle_bowl_front.png", Vec2(-502, 357), 1);
    stove_ = prop(this, "BurgerView2StoveImg.png", Vec2(-590, 350));
    knob_ = prop(this, "BurgerView2StoveImgBtn.png", Vec2(-593, 286));
    flame_ = prop(stove_, "BurgerView2FlameFrame1.png", kitchen::S(172, 195));
    flame_->setScale(0);
    flame_->runAction(eng::RepeatForever::create(
        eng::Animate::create(kitchen::frameRange("BurgerView2FlameFrame%d.png", 1, 5, 0.5f))));
    panBack_ = prop(this, "mac_pan_back.png", Vec2(-592, 526));
    panBack_->setScaleX(-1);
    smallBowlBack_ = hidden(prop(this, "mac_common_bowl_back.png", Vec2(309, 532)));
    smallBowlBack_->setScaleX(-1);
    creamPour_ = kitchen::drainBar(this, "triffle_r_cream.png", Vec2(241, 585));
    creamPour_->setVisible(false);
    smallBowlFront_ = hidden(prop(this, "mac_common_bowl_front.png", Vec2(309, 532), 1));
    smallBowlFront_->setScaleX(-1);
    for (int i = 0; i < 8; ++i) browniePieces_[i] = hidden(prop(this, "triffle_brownie_single.png", kBrowniePieces[i]));
    liquidBowlShadow_ = hidden(prop(this, "triffle_liquid_bowl_shadow.png", Vec2(216, 293)));
    liquidBowlBack_ = prop(this, "triffle_liquid_bowl_back.png", Vec2(-784, 351));
    liquidBowlLiquid_ = prop(this, "triffle_liquid_bowl_liquid.png", Vec2(-784, 351));
    liquidBowlFront_ = prop(this, "triffle_liquid_bowl_front.png", Vec2(-784, 351));
    panContent_ = faded(prop(this, "triffle_pan_water.png", Vec2(411, 508)), 1.25f);
    for (int i = 0; i < 6; ++i)
        chocolatePieces_[i] = hidden(prop(this, "triffle_chocolate_single_piece.png", kChocolateBowl[i]));
    walnutLayer_ = faded(prop(this, "triffle_w_walnuts.png", Vec2(490, 338)));
    creamTop_ = faded(prop(this, "triffle_w_cream.png", Vec2(498, 350)));
    steam_ = kitchen::stoppedParticle(this, "FryPanSteamParticleNEW.plist", kitchen::S(415, 498), 1);
    steam_->setScale(0.5f);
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
    if (!f_.objectDrag || armed_ != kPickSpoon) return;
    f_.carrier->setPosition(p);
    if (f_.carrier->boundingBox().containsPoint(kSpoonTarget)) spoonOverBowl();
}

// A spoon let go anywhere but over the trifle bowl glides back to its rest and waits there.
void Triffle_View::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    if (!f_.objectDrag) return;
    f_.objectDrag = false;
    if (armed_ != kPickSpoon) return;
    showSettingOnShare();
    f_.carrier->runAction(eng::Sequence::create(eng::MoveTo::create(0.5, kSpoonRest), eng::CallFunc::create([this] {
                                                    ShowHint(1);
                                                    liquidBowlFront_->setLocalZOrder(111);
                                                })));
}

bool Triffle_View::onCarrier(Vec2 p) { return hits(this, f_.carrier, p); }

void Triffle_View::touchArmed(Vec2 p) {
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
        default: break;
    }
}

// ---- the step forms ---------------------------------------------------------------------------

void Triffle_View::slideIn(std::initializer_list<eng::Node*> nodes, std::function<void()> arrival,
                           std::function<void()> second) {
    kitchen::slideIn(nodes, kSlide, true, std::move(arrival), std::move(second));
}

void Triffle_View::star(int tool, bool praise) {
    KF::Done d;
    d.tool = tool;
    d.burst = false;
    d.holdOff = 0;
    d.starDelay = 1.0f;
    d.starZ = 250;
    d.lock = 0;
    d.praise = praise;
    f_.stepDone(d);
}

void Triffle_View::arriveWithPraise(int tool, eng::Node* at, eng::Node* shadow) {
    AddParticle(this, at->position());
    if (shadow) shadow->setVisible(true);
    star(tool, true);
}

void Triffle_View::starWithoutPraise(int tool, eng::Node* at) {
    Go_Progressbar();
    AddParticle(this, at->position());
    star(tool, false);
}

void Triffle_View::dropIn(const std::string& picture, Vec2 at, bool ease, int z, std::function<void()> landed) {
    f_.dropIn(picture, at, ease, z, std::move(landed));
}

void Triffle_View::meterStart(int armed, bool carrierTo100) {
    KF::MeterStart m;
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

void Triffle_View::park(eng::Node* n) { n->setPosition(kPark); }

void Triffle_View::release(int tool, int next) { f_.handOver(tool, next); }

// ---- the tools --------------------------------------------------------------------------------

void Triffle_View::takeTool(int k) {
    play("object entry.mp3");
    switch (k) {
        case 0:
            slideIn({bowlBack_, bowlFront_}, [this] { arriveWithPraise(0, bowlFront_, bowlShadow_); },
                    [this] { release(0, 1); });
            break;
        case 1:
            dropIn("triffle_brownie_move_bowl.png", Vec2(309, 532), true, 111, [this] { meterStart(kTipBrownies, true); });
            break;
        case 2:
            slideIn({liquidBowlBack_, liquidBowlLiquid_, liquidBowlFront_},
                    [this] { arriveWithPraise(2, liquidBowlBack_, liquidBowlShadow_); }, [this] { release(2, 3); });
            break;
        case 3:
            liquidBowlFront_->setLocalZOrder(111);
            dropIn("triffle_spoon.png", kSpoonRest, false, -1, [this] {
                AddParticle(this, f_.carrier->position());
                ShowHint(1);
                armed_ = kPickSpoon;
            });
            break;
        default: break;
    }
}

// ---- the brownie base -------------------------------------------------------------------------

void Triffle_View::tipBrowniePieces() {
    rate();
    play(kGlassBowl);
    park(f_.carrier);
    smallBowlFront_->setVisible(true);
    smallBowlBack_->setVisible(true);
    for (int i = 0; i < 7; ++i) {
        browniePieces_[i]->setVisible(true);
        browniePieces_[i]->runAction(eng::MoveTo::create(1.0, kBrownieLanding[i]));
    }
    brownieLayer_->runAction(eng::FadeIn::create(1.0));
    browniePieces_[7]->setVisible(true);
    browniePieces_[7]->runAction(eng::Sequence::create(
        eng::MoveTo::create(1.0, kBrownieLanding[7]), eng::CallFunc::create([this] {
            for (eng::Sprite* piece : browniePieces_) piece->setVisible(false);
            Go_Progressbar();
            smallBowlFront_->setVisible(false);
            smallBowlBack_->setVisible(false);
            AddParticle(this, bowlFront_->position());
            star(1, false);
            random_appreciation();  // this rated step also praises
        }),
        eng::DelayTime::create(3.5), eng::CallFunc::create([this] { release(1, 2); })));
}

void Triffle_View::pickSpoon(Vec2 p) {
    TapSound();
    f_.objectDrag = true;
    hideSettingOnShare();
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
    armed_ = kNone;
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
    spoonLiquid_->runAction(eng::Sequence::create(
        eng::Spawn::create(eng::MoveTo::create(0.5, Vec2(516, 374)), eng::ScaleTo::create(0.5, 0.4f, 1)),
        eng::Spawn::create(eng::MoveTo::create(0.5, Vec2(516, 364)), eng::ScaleTo::create(0.5, 1, 0.2f)),
        eng::CallFunc::create([this] {
            Go_Progressbar();
            spoonLiquid_->setTexture("triffle_liquid_spoon_2.png");
            spoonLiquid_->setScale(1);
            bowlFront_->setLocalZOrder(1);
            park(f_.carrier);
            for (eng::Sprite* s : {liquidBowlFront_, liquidBowlBack_, liquidBowlLiquid_, liquidBowlShadow_})
                s->setVisible(false);
            AddParticle(this, spoonLiquid_->position());
            star(3, false);
        }),
        eng::DelayTime::create(3.5), eng::CallFunc::create([this] {
            for (eng::Node* n : std::vector<eng::Node*>{bowlFront_, bowlBack_, brownieLayer_, spoonLiquid_})
                n->runAction(eng::MoveBy::create(0.5, Vec2(-1000, 0)));
            bowlShadow_->setVisible(false);
            release(3, 4);
        })));
}
