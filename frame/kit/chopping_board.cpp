/*
 * Turns the grab and release of a knife into cuts on the food that lies on the board. The foods'
 * data and the nodes built for them stand in two lists filled together by addFood, so one index
 * serves both. attach comes first, then addFood for each food, then addKnife; bringOn picks the
 * current food and, on its arrival, shows the knife that grab needs. cuts_ counts over the whole
 * food, and release works out the pass from it.
 */
#include "frame/kit/chopping_board.h"

#include "engine/action.h"
#include "engine/audio.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kitchen_screen.h"

namespace kitchen {

namespace {
constexpr float kSlideOff = 800;
}  // namespace

ChoppingBoard::Food ChoppingBoard::timerFood(const std::string& picture, eng::Vec2 at, float scale, float percent,
                                             int cuts, const std::string& slice, std::vector<eng::Vec2> sliceTo,
                                             std::vector<eng::Vec2> knifePath, const std::string& pile,
                                             eng::Vec2 pileAt) {
    Pass p;
    p.cuts = cuts;
    p.timer = picture;
    p.at = at;
    p.scale = scale;
    p.percent = percent;
    p.slice = slice;
    p.sliceScale = scale;
    p.sliceTo = std::move(sliceTo);
    Food f;
    f.passes = {p};
    f.knifePath = std::move(knifePath);
    f.pile = pile;
    f.pileAt = pileAt;
    f.pileScale = scale;
    return f;
}

// Starts over for a screen: nodes made earlier are forgotten, not removed from their parent, and
// the cleared callback stays set.
void ChoppingBoard::attach(eng::Node* screen, Config c) {
    screen_ = screen;
    cfg_ = std::move(c);
    knife_ = nullptr;
    foods_.clear();
    built_.clear();
    current_ = -1;
    cuts_ = 0;
    held_ = false;
}

int ChoppingBoard::addFood(Food f) {
    Built b;
    for (const Pass& p : f.passes) {
        eng::ProgressTimer* t = nullptr;
        if (!p.timer.empty()) {
            t = eng::ProgressTimer::create(eng::Sprite::create(p.timer));
            t->setBarType();
            // Midpoint x 0 holds the left edge and rate (1, 0) lets only the width change, so a
            // falling percentage eats the picture from the right.
            t->setMidpoint(eng::Vec2(0, 1));
            t->setBarChangeRate(eng::Vec2(1, 0));
            t->setPercentage(100);
            t->setPosition(S(p.at.x, p.at.y));
            t->setScale(p.scale);
            t->setVisible(false);
            screen_->addChild(t, cfg_.timerZ);
        }
        // Null goes in too, so that the list keeps one entry per pass and can be indexed by it.
        b.timers.push_back(t);
    }
    for (size_t q = 0; q < f.passes.size(); ++q) {
        const Pass& p = f.passes[q];
        std::vector<eng::Sprite*> slices;
        // One a cut, and one more for the rest of the food when it flies off as a slice.
        const int wanted = p.cuts + (f.restAsSlice && q + 1 == f.passes.size() ? 1 : 0);
        // A last pass of 5 cuts with restAsSlice wants 6 sprites; slices = 8 raises that to 8,
        // slices = 3 leaves it at 6.
        const int n = p.slice.empty() ? 0 : (p.slices > wanted ? p.slices : wanted);
        for (int k = 0; k < n; ++k) {
            const eng::Vec2 at = size_t(k) < p.sliceTo.size() ? p.sliceTo[size_t(k)] : eng::Vec2();
            eng::Sprite* s = createSprite(screen_, p.slice, S(at.x, at.y), cfg_.sliceZ);
            s->setScale(0);
            slices.push_back(s);
        }
        b.slices.push_back(std::move(slices));
    }
    if (!f.pile.empty()) {
        b.pile = eng::Sprite::create(f.pile);
        b.pile->setPosition(S(f.pileAt.x, f.pileAt.y));
        b.pile->setScale(f.pileScale);
        b.pile->setVisible(false);
        screen_->addChild(b.pile);
    }
    foods_.push_back(std::move(f));
    built_.push_back(std::move(b));
    return int(foods_.size()) - 1;
}

void ChoppingBoard::addKnife() {
    knife_ = eng::Sprite::create(cfg_.knife);
    knife_->setPosition(kParked);
    knife_->setVisible(false);
    screen_->addChild(knife_, cfg_.knifeZ);
}

eng::ProgressTimer* ChoppingBoard::timer(int food, int pass) const {
    return built_[size_t(food)].timers[size_t(pass)];
}

eng::Sprite* ChoppingBoard::slice(int food, int k, int pass) const {
    return built_[size_t(food)].slices[size_t(pass)][size_t(k)];
}

int ChoppingBoard::totalCuts(const Food& f) const {
    int n = 0;
    for (const Pass& p : f.passes) n += p.cuts;
    return n;
}

// Adds up the cuts of the passes until the sum exceeds cuts_. With passes of 3 and 2 cuts, cuts_ 2
// gives pass 0, 3 gives pass 1, and 5 runs through the loop to the last pass.
int ChoppingBoard::passIndex() const {
    if (current_ < 0) return 0;
    const Food& f = foods_[size_t(current_)];
    int before = 0;
    for (size_t p = 0; p < f.passes.size(); ++p) {
        before += f.passes[p].cuts;
        if (cuts_ < before) return int(p);
    }
    return int(f.passes.size()) - 1;
}

eng::Vec2 ChoppingBoard::knifePoint(const Food& f, int k) const {
    const eng::Vec2 p = f.knifePath[size_t(k)];
    return S(p.x, p.y);
}

// The food counts as current at once, while the knife shows on arrival. A food whose first pass
// has no timer needs its body set.
void ChoppingBoard::bringOn(int i, eng::Vec2 from, float seconds, std::function<void()> then) {
    current_ = i;
    cuts_ = 0;
    const Food& f = foods_[size_t(i)];
    const Pass& first = f.passes.front();
    eng::Node* n = built_[size_t(i)].timers.front();
    if (!n) n = f.body;
    n->setVisible(true);
    n->setPosition(from);
    n->runAction(eng::Sequence::create(
        eng::MoveTo::create(seconds, S(first.at.x, first.at.y)), eng::CallFunc::create([this, i, then] {
            const Food& food = foods_[size_t(i)];
            if (!food.passes.front().knife.empty()) knife_->setTexture(food.passes.front().knife);
            if (!food.knifePath.empty()) knife_->setPosition(knifePoint(food, 0));
            knife_->setVisible(true);
            if (then) then();
        })));
}

// Without a current food the default Grab applies. The knife's own position is kept, not the
// touch, so a stroke is measured from the knife.
bool ChoppingBoard::grab(eng::Vec2 p) {
    if (!knife_ || !knife_->isVisible()) return false;
    const eng::Rect box = knife_->boundingBox();
    Grab g;
    if (current_ >= 0) g = foods_[size_t(current_)].passes[size_t(passIndex())].grab;
    const eng::Vec2 origin = g.fromCentre ? box.center() : box.origin;
    if (!eng::Rect(origin.x, origin.y, g.size.width, g.size.height).containsPoint(p)) return false;
    held_ = true;
    grabAt_ = knife_->position();
    return true;
}

// held_ stays set after a release; letGo ends the hold.
ChoppingBoard::Cut ChoppingBoard::release(eng::Vec2 p) {
    if (!held_ || current_ < 0) return Cut::None;
    const int i = current_;
    const Food& f = foods_[size_t(i)];
    Built& b = built_[size_t(i)];
    const int total = totalCuts(f);
    if (cuts_ >= total || (b.pile && b.pile->isVisible())) return Cut::None;
    const int pi = passIndex();
    const Pass& ps = f.passes[size_t(pi)];
    // Turns the count over the food into one within the pass: with passes of 3 and 2 cuts, cuts_ 4
    // gives pass 1 and k = 1.
    int k = cuts_;
    for (int q = 0; q < pi; ++q) k -= f.passes[size_t(q)].cuts;
    // With the knife at y 300 and a threshold of 5, a Down stroke released at 290 gives 10 and
    // cuts; one at 295 gives 5, which is not enough.
    const float beyond = ps.stroke == Stroke::Down ? grabAt_.y - p.y : p.x - grabAt_.x;
    if (!(beyond > cfg_.threshold)) return Cut::None;

    if (eng::ProgressTimer* t = b.timers[size_t(pi)])
        t->setPercentage(t->percentage() - ps.percent);
    else if (f.body && size_t(k) < ps.frames.size())
        f.body->setTexture(ps.frames[size_t(k)]);
    const std::vector<eng::Sprite*>& slices = b.slices[size_t(pi)];
    if (size_t(k) < slices.size() && size_t(k) < ps.sliceTo.size()) {
        eng::Sprite* s = slices[size_t(k)];
        // The slice starts from the knife, so this must come before the knife moves to its next
        // point.
        s->setPosition(knife_->position());
        const eng::Vec2 to = ps.sliceTo[size_t(k)];
        s->runAction(eng::Spawn::create(eng::ScaleTo::create(0.1, ps.sliceScale),
                                        eng::EaseBackOut(eng::MoveTo::create(0.5, S(to.x, to.y)))));
    }
    ++cuts_;
    eng::Audio::getInstance()->playEffect(cfg_.sound);
    if (cuts_ < total && size_t(cuts_) < f.knifePath.size()) knife_->setPosition(knifePoint(f, cuts_));

    // Tested before the end of the pass, as the last cut ends both and there is no further pass to
    // start. With both flags off, cuts_ stays at the total and further strokes give None until the
    // screen finishes the food.
    if (cuts_ == total) {
        if (f.restAsSlice) {
            hideKnife();
            restFlies(i);
        } else if (f.finishOnLastCut) {
            finish(i);
        }
        return Cut::FoodDone;
    }
    if (k + 1 == ps.cuts) {
        startPass(i, pi + 1);
        return Cut::PassDone;
    }
    return Cut::Cut;
}

// pass is at least 1, as the one before it is looked up. Without a timer of its own the pass
// changes nothing but the knife's picture here.
void ChoppingBoard::startPass(int i, int pass) {
    const Food& f = foods_[size_t(i)];
    Built& b = built_[size_t(i)];
    const Pass& ps = f.passes[size_t(pass)];
    if (eng::ProgressTimer* t = b.timers[size_t(pass)]) {
        if (eng::ProgressTimer* before = b.timers[size_t(pass - 1)]) {
            const float s = f.passes[size_t(pass - 1)].scale;
            before->runAction(eng::Spawn::create(
                eng::ScaleTo::create(0.1, s),
                eng::EaseBackOut(eng::MoveTo::create(0.5, before->position() - eng::Vec2(kSlideOff, 0)))));
            for (eng::Sprite* s2 : b.slices[size_t(pass - 1)]) s2->setVisible(false);
        }
        t->setVisible(true);
        t->setOpacity(ps.opacity);
        if (ps.shift != eng::Vec2()) t->runAction(eng::MoveBy::create(0.5, S(ps.shift.x, ps.shift.y)));
    }
    if (!ps.knife.empty()) knife_->setTexture(ps.knife);
}

// The rest of the food becomes one more slice: 0.5 s later the timer empties, the slice flies, and
// the food is finished as it sets off.
void ChoppingBoard::restFlies(int i) {
    const Food& f = foods_[size_t(i)];
    const size_t last = f.passes.size() - 1;
    const Pass& ps = f.passes[last];
    const size_t k = size_t(ps.cuts);
    const std::vector<eng::Sprite*>& slices = built_[size_t(i)].slices[last];
    eng::ProgressTimer* t = built_[size_t(i)].timers[last];
    // The spare slice has the index after the last cut's: with 5 cuts, slice 5 and sliceTo[5]. If
    // either is missing, the food is finished at once.
    if (k >= slices.size() || k >= ps.sliceTo.size()) {
        finish(i);
        return;
    }
    const eng::Vec2 to = ps.sliceTo[k];
    slices[k]->runAction(eng::Sequence::create(
        eng::DelayTime::create(0.5), eng::CallFunc::create([t] {
            if (t) t->setPercentage(0);
        }),
        eng::Spawn::create(eng::ScaleTo::create(0.1, ps.sliceScale), eng::EaseBackOut(eng::MoveTo::create(0.5, S(to.x, to.y))),
                           eng::CallFunc::create([this, i] { finish(i); }))));
}

// cleared runs last: it may bring on the next food, and the resets of cuts_ and current_ would
// undo that if they came after it.
void ChoppingBoard::finish(int i) {
    slideOff(i);
    cuts_ = 0;
    current_ = -1;
    hideKnife();
    showPile(i);
    hideSlices(i);
    if (cleared) cleared(i);
}

// Searches from the last pass back and moves one timer. Earlier timers stay marked visible after
// startPass has sent them off, so a forward search would pick the wrong one.
void ChoppingBoard::slideOff(int i) {
    const Food& f = foods_[size_t(i)];
    const Built& b = built_[size_t(i)];
    for (size_t p = b.timers.size(); p-- > 0;) {
        eng::ProgressTimer* t = b.timers[p];
        if (!t || !t->isVisible()) continue;
        t->runAction(eng::Spawn::create(eng::ScaleTo::create(0.1, f.passes[p].scale),
                                        eng::EaseBackOut(eng::MoveTo::create(0.5, t->position() - eng::Vec2(kSlideOff, 0)))));
        return;
    }
}

void ChoppingBoard::hideSlices(int i) {
    for (const std::vector<eng::Sprite*>& pass : built_[size_t(i)].slices)
        for (eng::Sprite* s : pass) s->setVisible(false);
}

void ChoppingBoard::showPile(int i) {
    if (eng::Sprite* p = built_[size_t(i)].pile) p->setVisible(true);
}

void ChoppingBoard::hideKnife() {
    if (knife_) knife_->setVisible(false);
}

}  // namespace kitchen
