/*
 * Serves chutney and pani to five puris, one tool after another: the plate, two chutney bowls,
 * then the pani bowl. A tool tap runs toolEntry and, half a second later, arrived, which makes the
 * spoon or the puris ready by tag. Touches then pick, carry and drop the object that stepState
 * names, for as long as objectDrag is set. A met target clears objectDrag and holds touches off,
 * so a finger still down cannot disturb the scripted move. Five servings of a chutney offer the
 * next tool; the fifth dip leads to finishDish and the score board.
 */
#include "dishes/panipuri/panipuri_view2.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "engine/platform.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/hint_animation.h"
#include "frame/kit/instructions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/setting_panel.h"

using eng::Vec2;
using kitchen::after;
using kitchen::prop;
using namespace kitchen::names;

namespace {

// One entry serves both spoons, because the two chutney bowls are built at the same spot and take
// turns there.
const kitchen::HintTable kHints = {
    {1, 774, 402, 0},  // the chutney bowl's spoon
};

// Where the puris lie on the plate, and where a chutney spoon stops over each.
const Vec2 kHomes[5] = {{418, 359}, {520, 370}, {592, 317}, {516, 269}, {422, 282}};
// Entry i here, in kHomes and in kSpoonPoints belongs to the same puri, so the index of a met ring
// also finds the spoon's stop and the chutney to show. Keep the three arrays in one order.
const Vec2 kRingPoints[5] = {{418, 359}, {520, 370.005f}, {592, 317}, {516, 269}, {422, 282}};
// Each stop lies 40 to 46 units right of its puri and 61 to 63 above it: (458, 422) for the puri
// at (418, 359).
const Vec2 kSpoonPoints[5] = {{458, 422}, {563, 433}, {638, 380}, {560, 330}, {464, 345}};
// Both the place where a spoon is built and the landing point of its hops home.
const Vec2 kSpoonRest(809, 348);
const Vec2 kPaniArrow(622, 231);

// The pictures of one chutney. The index into kLooks is the same as into chutneys_; the pani has
// no entry since nothing is spooned from it.
struct ChutneyLook {
    const char* liquid;
    const char* carried;  // the spoon's picture while it is carried
    const char* onSpoon;  // the dollop that drops onto the puri
    const char* onPuri;   // the chutney on a puri
};
const ChutneyLook kLooks[2] = {
    {"puri_chatani_bowlchatani.png", "panipuri_Spoon_move.png", "chatani_on_spoon.png", "PanipuriView2Chatani.png"},
    {"puri_chatani_bowlchatani1.png", "panipuri_Spoon_move2.png", "chatani1_on_spoon.png", "PanipuriView2Chatani1.png"},
};

}  // namespace

eng::Scene* PanipuriView2::createScene() { return eng::Scene::with<PanipuriView2>(); }

PanipuriView2* PanipuriView2::create() { return eng::create<PanipuriView2>(); }

// The pani bowl is built without a spoon, so the null test is what lets all three bowls share this
// and leave().
void PanipuriView2::Bowl::enter() const {
    for (eng::Sprite* s : {back, front, spoon, liquid})
        if (s) CommonPanelEntry(s, 1);
}

void PanipuriView2::Bowl::leave() const {
    for (eng::Sprite* s : {back, front, spoon, liquid})
        if (s) CommonPanelExit(s, 1);
}

bool PanipuriView2::init() {
    if (!eng::Layer::init()) return false;
    kitchen::KitchenFrame::Start start;
    start.name = "PanipuriView2";
    f_.begin(this, start);
    f_.useShape(kitchen::KitchenFrame::Shape::FirstDish);
    f_.hints = kHints;
    f_.takeStyle.hideArrow = true;

    // Each chutney gets its own five rings at the same points, because a served ring is parked for
    // that chutney alone. They are pushed in puri order, which makes the ring index the puri
    // index.
    for (Bowl& c : chutneys_)
        for (const Vec2& at : kRingPoints) c.rings.push_back(kitchen::targetRing(this, at));
    paniArrow_ = prop(this, "Common_ArrowIndication.png", kPaniArrow, 20);
    paniArrow_->setVisible(false);
    // Place puts the arrow back at its start after each slide from (622, 231) to (780, 243);
    // without it every round would begin 158 further right. The loop is started once, and the
    // steps merely switch the arrow's visibility.
    paniArrow_->runAction(eng::RepeatForever::create(eng::Sequence::create(
        eng::MoveBy::create(1.0, Vec2(158, 12)), eng::DelayTime::create(0), eng::Place::create(kPaniArrow))));

    kitchen::ToolPanel::Config c;
    // Pictures are numbered from 1 and tools from 0: picture 1 belongs to tool 0, the plate.
    for (int k = 1; k <= 4; ++k) c.pictures.push_back(getFormatedString("PanipuriView2Thumb%d.png", k));
    c.slotX = 956;
    c.pagingButtons = false;
    c.panelSound = false;
    c.plates = kitchen::ToolPanel::PlateEntry::KitEntry;
    c.marksFlyIn = true;
    c.layerZ = 20;
    f_.panel.build(this, c);
    buildProps();

    kitchen::KitchenFrame::Finish finish;
    finish.touchOffAtStart = 2.5f;
    finish.vocalAfter = 1.0f;
    f_.finish(finish, this);
    return true;
}

void PanipuriView2::buildProps() {
    plate_ = prop(this, "PanipuriViewPakodiplate.png", Vec2(496, 300));
    CommonPanelExit(plate_, 1);
    for (const Vec2& at : kHomes) {
        eng::Sprite* puri = prop(this, "PanipuriView2Pakodi.png", at);
        for (int c = 0; c < 2; ++c) {
            // The chutney is a child of its puri, so it follows when the puri is carried, dipped
            // and shrunk. Scale 0 hides it until spoonOnPuri sets it to 1.
            eng::Sprite* chutney = prop(puri, kLooks[c].onPuri, Vec2(44, 41));
            chutney->setScale(0);
            chutneys_[c].onPuris.push_back(chutney);
        }
        CommonPanelExit(puri, 1);
        puris_.push_back(puri);
        homes_.push_back(at);
    }
    // All three bowls occupy the same place, so each is sent out as soon as it is built and one
    // has to leave before the next enters. The front wall sits at z 2; a spoon or puri at one less
    // shows inside the bowl, behind that wall.
    auto bowl = [this](Bowl& b, const char* liquid, bool spoon) {
        b.back = prop(this, "puri_chatani_bowlback.png", Vec2(781, 315));
        b.liquid = prop(this, liquid, Vec2(779, 306));
        if (spoon) {
            b.spoon = prop(this, "panipuri_Spoon_in_bowl.png", kSpoonRest);
            b.spoon->setScale(0.7f);
        }
        b.front = prop(this, "puri_chatani_bowlfront.png", Vec2(781, 286), 2);
        b.leave();
    };
    bowl(chutneys_[0], kLooks[0].liquid, true);
    bowl(chutneys_[1], kLooks[1].liquid, true);
    bowl(pani_, "puri_chatani_bowlchatani2.png", false);
}

void PanipuriView2::update(float) {}

// ---- touches ----------------------------------------------------------------------------------

bool PanipuriView2::onTouchesBegan(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy()) return true;
    f_.tapTools(p, [this](int k) { toolEntry(k); });
    // The tag decides which spoon answers, since both rest at the same point: the first is already
    // kSpoonDone when the second becomes kSpoonReady.
    for (int c = 0; c < 2; ++c)
        if (!f_.objectDrag && spoon(c)->tag() == kSpoonReady && f_.items.answers(spoon(c), p)) pickSpoon(c, p);
    // Testing objectDrag in the loop condition lets one touch take a single puri; where two
    // overlap, the lower index wins.
    for (int i = 0; i < 5 && !f_.objectDrag; ++i)
        if (puris_[size_t(i)]->tag() == kPuriReady && f_.items.answers(puris_[size_t(i)], p)) pickPuri(i, p);
    return true;
}

void PanipuriView2::onTouchesMoved(eng::Touch* touch, eng::Event*) {
    Vec2 p = f_.touchAt(touch);
    if (f_.gate.busy() || !f_.objectDrag) return;
    switch (f_.stepState) {
        case kFirstSpoonHeld: carrySpoon(0, p); break;
        case kSecondSpoonHeld: carrySpoon(1, p); break;
        case kPuriHeld: carryPuri(p); break;
        default: break;
    }
}

void PanipuriView2::onTouchesEnded(eng::Touch* touch, eng::Event*) {
    f_.touchAt(touch);
    if (f_.gate.busy()) return;
    ToolTouchEnd();
}

void PanipuriView2::ToolTouchEnd() {
    showSettingOnShare();
    // After a serving or a dip has begun, objectDrag is already false, so lifting the finger then
    // does not send the object home a second time.
    if (!f_.objectDrag) return;
    f_.objectDrag = false;
    f_.hideHint();
    switch (f_.stepState) {
        case kFirstSpoonHeld:
        case kSecondSpoonHeld: {
            // Works because the two held states are consecutive, as pickSpoon also assumes when it
            // adds c.
            const int c = f_.stepState - kFirstSpoonHeld;
            kitchen::showRings(chutneys_[c].rings, false);
            // It keeps the picture it was carried with.
            f_.items.goBack(spoon(c), kSpoonRest, kitchen::WayBack::jump(0.2f), [this, c] {
                spoon(c)->setTag(kSpoonReady);
                ShowHint(1);
            });
            break;
        }
        case kPuriHeld: {
            const int i = carriedPuri_ - 1;
            f_.items.goBack(puris_[size_t(i)], homes_[size_t(i)], kitchen::WayBack::jump(0.2f), [this, i] {
                puris_[size_t(i)]->setTag(kPuriReady);
                paniArrow_->setVisible(true);
            });
            break;
        }
        default: break;
    }
}

// ---- the tools --------------------------------------------------------------------------------

void PanipuriView2::toolEntry(int k) {
    switch (k) {
        case 0:
            CommonPanelEntry(plate_, 1);
            for (eng::Sprite* puri : puris_) CommonPanelEntry(puri, 1);
            break;
        case 1:
        case 2: chutneys_[k - 1].enter(); break;
        case 3: pani_.enter(); break;
        default: return;
    }
    // An index outside 0 to 3 has returned above, so no arrival is scheduled for it.
    after(this, 0.5f, [this, k] { arrived(k); });
}

void PanipuriView2::arrived(int k) {
    // The plate asks nothing of the player, so its step completes on arrival. The other tools are
    // marked done here too, but their work is just starting: a chutney offers the next tool from
    // spoonBack, after the fifth puri.
    if (k == 0) {
        PlayParticleToolComplete(this, Vec2(486, 416));
        f_.caption("Great", false, false);
        f_.panel.tool(0)->setTag(kitchen::kTagDoneTool);
        f_.stepDone(kitchen::KitchenFrame::Done::stepLock(0, [this] {
            f_.toolInUse = false;
            f_.stepState = 1;
            ShowHint(0);
            f_.panel.setNext(1);
        }));
        return;
    }
    // Tool 1 maps to chutney 0 and tool 2 to chutney 1.
    const Bowl& bowl = k == 3 ? pani_ : chutneys_[k - 1];
    PlayParticleToolComplete(this, bowl.liquid->position());
    f_.panel.tool(k)->setTag(kitchen::kTagDoneTool);
    HoldTouchOff(0.5f);
    after(this, 0.5f, [this, k] {
        f_.toolInUse = false;
        if (k == 3) {
            // Puris become ready no earlier than this, so they cannot be dragged off the plate
            // while chutney is being served.
            for (eng::Sprite* puri : puris_) puri->setTag(kPuriReady);
            paniArrow_->setVisible(true);
            return;
        }
        ShowHint(1);
        spoon(k - 1)->setTag(kSpoonReady);
    });
}

// ---- the chutneys -----------------------------------------------------------------------------

// Taken again on its hop home, a spoon or a puri is carried on from where it is; the hop's landing
// (the arrow at the bowl, the pani arrow) does not come.
void PanipuriView2::pickSpoon(int c, Vec2 p) {
    f_.items.stop(spoon(c));
    // Both chutneys share chutneyCount_, so it restarts with the second one. The flag limits this
    // to the first pick: with three puris served, a later pick must keep the 3, or the count would
    // never reach five.
    if (c == 1 && !secondChutneyStarted_) {
        chutneyCount_ = 0;
        secondChutneyStarted_ = true;
    }
    f_.objectDrag = true;
    spoon(c)->setPosition(p);
    f_.hideHint();
    kitchen::showRings(chutneys_[c].rings, true);
    f_.stepState = kFirstSpoonHeld + c;
}

void PanipuriView2::carrySpoon(int c, Vec2 p) {
    eng::Sprite* s = spoon(c);
    s->setPosition(p);
    hideSettingOnShare();
    s->setTexture(kLooks[c].carried);
    const eng::Rect box = s->boundingBox();
    // The probe is a 50 by 50 square set off to the right of the picture's middle: with the middle
    // at (500, 400) it covers x 483 to 533 and y 375 to 425.
    const int i = kitchen::firstRingMet(chutneys_[c].rings, eng::Rect(box.midX() - 17, box.midY() - 25, 50, 50));
    if (i >= 0) spoonOnPuri(c, i);
}

void PanipuriView2::spoonOnPuri(int c, int i) {
    f_.objectDrag = false;
    kitchen::showRings(chutneys_[c].rings, false);
    hitPuri_ = i;
    eng::log("roti cut = %d", i);
    // The spoon is back after 0.61 + 0.2 = 0.81 s, well within this hold, so spoonBack has set the
    // tag before touches count again.
    HoldTouchOff(1.5f);
    eng::Sprite* s = spoon(c);
    s->setLocalZOrder(25);
    s->setTexture("panipuri_Spoon_on_bowl.png");
    s->setPosition(kSpoonPoints[i]);
    eng::Sprite* dollop = prop(s, kLooks[c].onSpoon, Vec2(30, 20));
    dollop->setRotation(90);
    eng::Sprite* onPuri = chutneys_[c].onPuris[size_t(i)];
    // Spawn starts its parts together, so the chutney appears and the sound plays as the dollop
    // begins to fall, not when it lands. The dollop itself is hidden at 0.45 s, just before its
    // fall ends.
    dollop->runAction(eng::Spawn::create(eng::MoveBy::create(0.5, Vec2(0, -10)), eng::CallFunc::create([onPuri] {
        onPuri->setScale(1);
        eng::Audio::getInstance()->playEffect("spice on puri.mp3");
    })));
    dollop->runAction(eng::Sequence::create(eng::DelayTime::create(0.45), eng::Hide::create()));
    ++chutneyCount_;
    if (c == 1) eng::log("puri_cnt = %d", chutneyCount_);
    s->runAction(eng::Sequence::create(eng::DelayTime::create(0.61), eng::JumpTo::create(0.2, kSpoonRest, 100, 1),
                                       eng::CallFunc::create([this, c, i] { spoonBack(c, i); })));
}

void PanipuriView2::spoonBack(int c, int i) {
    const Bowl& bowl = chutneys_[c];
    bowl.spoon->setLocalZOrder(bowl.front->localZ() - 1);
    // Counting to five stands for five different puris only if a served ring is not met again,
    // hence the parking.
    kitchen::parkRing(bowl.rings[size_t(i)]);
    if (chutneyCount_ < 5) {
        bowl.spoon->setTag(kSpoonReady);
        bowl.spoon->setTexture("panipuri_Spoon_in_bowl.png");
        ShowHint(1);
        return;
    }
    bowl.spoon->setTag(kSpoonDone);
    bowl.leave();
    f_.caption("Great", false, false);
    // For c = 0, tool 1 is finished, stepState becomes 2 and tool 2 is next; for c = 1 the numbers
    // are 2, 3 and 3.
    const int tool = c + 1;
    f_.stepDone(kitchen::KitchenFrame::Done::stepLock(tool, [this, tool] {
        f_.stepState = tool + 1;
        f_.toolInUse = false;
        ShowHint(0);
        f_.panel.setNext(tool + 1);
    }));
}

// ---- the pani ---------------------------------------------------------------------------------

void PanipuriView2::pickPuri(int i, Vec2 p) {
    f_.items.stop(puris_[size_t(i)]);
    f_.objectDrag = true;
    paniArrow_->setVisible(false);
    puris_[size_t(i)]->setPosition(p);
    f_.hideHint();
    f_.stepState = kPuriHeld;
    // Stored one higher than the index; carryPuri, dip and ToolTouchEnd subtract the one again.
    carriedPuri_ = i + 1;
}

void PanipuriView2::carryPuri(Vec2 p) {
    eng::Sprite* puri = puris_[size_t(carriedPuri_ - 1)];
    puri->setPosition(p);
    hideSettingOnShare();
    // While carried, the puri passes in front of the bowl; dip later lowers it behind the front
    // wall.
    puri->setLocalZOrder(pani_.front->localZ() + 1);
    const eng::Rect liquid = pani_.liquid->boundingBox();
    // The liquid's centre is the corner of this target, not its middle: from (779, 306) it reaches
    // to x 829 and y 356.
    if (puri->boundingBox().intersectsRect(eng::Rect(liquid.center(), eng::Size(50, 50)))) dip();
}

void PanipuriView2::dip() {
    ++dipCount_;
    paniArrow_->setVisible(false);
    f_.objectDrag = false;
    f_.hideHint();
    showSettingOnShare();
    HoldTouchOff(1.5f);
    const int i = carriedPuri_ - 1;
    eng::Sprite* puri = puris_[size_t(i)];
    const bool last = dipCount_ == 5;
    eng::CallFunc* dipped = eng::CallFunc::create([this, puri, last] {
        eng::Audio::getInstance()->playEffect("puri dip in water.mp3");
        puri->setLocalZOrder(10);
        puri->setTexture("green_Puri.png");
        puri->setTag(kPuriDipped);
        if (!last) return;
        f_.caption("Great", false, false);
        // The dipped puris keep their tag: none can be dipped a second time before the board.
        f_.stepDone(kitchen::KitchenFrame::Done::stepLock(3, [this] { f_.toolInUse = false; }));
    });
    // The puri goes over the bowl, drops behind its front wall, sinks 40 and rises 20, then
    // returns home. The dipped callback runs as the return starts, at 0.95 s, so the puri travels
    // back already green. The whole path takes 1.45 s, just inside the 1.5 s touch hold.
    std::vector<eng::Action*> seq = {
        eng::MoveTo::create(0.5, Vec2(780, 344)),
        eng::DelayTime::create(0.05),
        CCZorderLocal::create(unsigned(pani_.front->localZ() - 1)),
        eng::MoveBy::create(0.2, Vec2(0, -40)),
        eng::MoveBy::create(0.2, Vec2(0, 20)),
        eng::Spawn::create(eng::MoveTo::create(0.5, homes_[size_t(i)]), dipped),
    };
    // The last puri gets a different tail: a pause and finishDish in place of the arrow that
    // invites another dip.
    if (last) {
        seq.push_back(eng::DelayTime::create(kStepHold));
        seq.push_back(eng::CallFunc::create([this] { finishDish(); }));
    } else {
        seq.push_back(eng::CallFunc::create([this] { paniArrow_->setVisible(true); }));
    }
    puri->runAction(eng::Sequence::create(seq));
}

// 3.2 s after the last puri is home: the pani leaves, and 0.8 s later the score board opens.
void PanipuriView2::finishDish() {
    pani_.liquid->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.61), eng::JumpTo::create(0.2, Vec2(-191, 348), 100, 1), eng::CallFunc::create([this] {
            CommonPanelExit(pani_.back, 1);
            CommonPanelExit(pani_.front, 1);
            eng::Audio::getInstance()->playEffect("ViewCmplt_StarParticle.mp3");
            eng::ParticleSystem* stars = eng::ParticleSystem::create("ViewCmplt_StarParticle.plist");
            stars->setPosition(512, 100);
            stars->setScale(kitchen::sx(), kitchen::sy());
            addChild(stars, 10000);
        })));
    after(this, 0.8f, [this] {
        CommonPanelExit(f_.panel.layer(), 1);
        AddScoreBord(this);
        // Puris and plate move by the same offset, so the arrangement stays together: the puri at
        // (418, 359) ends at (768, 389), the plate at (846, 330).
        for (eng::Sprite* s : puris_) s->runAction(eng::Spawn::create(eng::ScaleTo::create(0.5, 0.85f),
                                                                     eng::MoveBy::create(1.0, Vec2(350, 30))));
        plate_->runAction(
            eng::Spawn::create(eng::ScaleTo::create(0.5, 0.85f), eng::MoveBy::create(1.0, Vec2(350, 30))));
    });
}
