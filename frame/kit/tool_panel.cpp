/*
 * Lays out a column of tools on plates in pages, slides it in from the right and tracks which tool
 * comes next. Tools, plates, marks, slots and aside flags are parallel lists under one index.
 * Paging hides things by scale 0 rather than by visibility, while opacity and, in the tag orders,
 * the tag hold a tool's progress. build comes first and ends in enter unless entersLater is set;
 * taps then go through the hit tests, and turnTo changes the page.
 */
#include "frame/kit/tool_panel.h"

#include "engine/action.h"
#include "frame/globals.h"
#include "frame/kit/captions.h"
#include "frame/kit/kit_effects.h"
#include "frame/kit/kit_particles.h"
#include "frame/kit/kit_slide.h"
#include "frame/kit/kitchen_screen.h"

namespace kitchen {

namespace {
const char* const kPlate = "commonToolBackPart.png";
const char* const kPlateGlow = "commonToolBackPartGlow.png";
}  // namespace

// In this order setTaken and setDone leave the tag alone, so isNext also looks at the opacity to
// leave out a tool that was dimmed.
ToolPanel::Config ToolPanel::Config::keptTags(std::vector<std::string> pictures) {
    Config c;
    c.pictures = std::move(pictures);
    c.order = Order::TagsKept;
    c.slotX = 956;
    c.plates = PlateEntry::KitEntry;
    c.platesFollowPages = true;
    c.marksFlyIn = true;
    return c;
}

ToolPanel::Config ToolPanel::Config::nextIndex(std::vector<std::string> pictures, int layerZ) {
    Config c;
    c.pictures = std::move(pictures);
    c.order = Order::Index;
    c.slotX = 956;
    c.platesFollowPages = true;
    c.layerZ = layerZ;
    return c;
}

void ToolPanel::build(eng::Node* screen, Config c) {
    cfg_ = std::move(c);
    screen_ = screen;
    page_ = 0;
    nextTool_ = -1;

    layer_ = eng::Layer::create();
    screen->addChild(layer_, cfg_.layerZ);

    panel_ = eng::Sprite::create("CommonPanel.png");
    panel_->setPosition(955 * sx() + float(I5_Width), 418 * sy());
    layer_->addChild(panel_);
    CommonPanelExit(panel_, 1);

    if (cfg_.pagingButtons) {
        eng::Size ps = panel_->contentSize();
        next_ = eng::Sprite::create("CommonPaneldownBtn.png");
        next_->setPosition(ps.width / 2, 43);
        panel_->addChild(next_);
        prev_ = eng::Sprite::create("CommonPanelupBtn.png");
        prev_->setPosition(ps.width / 2, ps.height - 38);
        prev_->setOpacity(kButtonInactive);
        panel_->addChild(prev_);
    }

    const size_t n = cfg_.pictures.size();
    tools_.clear();
    plates_.clear();
    marks_.clear();
    slots_.clear();
    aside_.assign(n, false);
    for (size_t k = 0; k < n; ++k) {
        // Pages share the same rows: with 4 per page, tool 5 gets row 1, the slot of tool 1.
        // perPage must not be 0.
        int row = int(k) % cfg_.perPage;
        // Tools from parkedFrom on wait at kParked instead of in a row; a negative value parks
        // none.
        if (cfg_.parkedFrom >= 0 && int(k) >= cfg_.parkedFrom)
            slots_.push_back(kParked);
        else
            slots_.emplace_back(cfg_.slotX * sx() + float(I5_Width), cfg_.slotY * sy() - cfg_.rowStep * float(row));
    }
    for (size_t k = 0; k < n; ++k) {
        eng::Vec2 at = slots_[k];
        eng::Sprite* plate = eng::Sprite::create(kPlate);
        plate->setPosition(at);
        layer_->addChild(plate);
        eng::Sprite* tool = eng::Sprite::create(cfg_.pictures[k]);
        tool->setPosition(at);
        layer_->addChild(tool, cfg_.toolZ);
        eng::Sprite* mark = createSprite(layer_, "right-mark.png", at - eng::Vec2(20, 20));
        mark->setVisible(false);
        mark->setLocalZOrder(cfg_.markZ);
        // Tools of later pages stay in their slots at scale 0, so turnTo can grow them in place.
        // Their marks need no scaling yet, being invisible.
        if (pageOf(int(k)) > 0) {
            tool->setScale(0);
            if (cfg_.platesFollowPages) plate->setScale(0);
        }
        plates_.push_back(plate);
        tools_.push_back(tool);
        marks_.push_back(mark);
    }
    if (n > 0) setNext(0);
    for (eng::Sprite* plate : plates_) {
        if (cfg_.plates == PlateEntry::KitEntry)
            CommonPanelExit(plate, 1);
        else
            plate->setPositionX(plate->position().x + cfg_.plateSlide);
    }
    // The fly-in covers the first page, or fewer tools if the page is not full. enter must bring
    // back the same number that is moved out here.
    const int first = int(n) < cfg_.perPage ? int(n) : cfg_.perPage;
    CommonPanelToolExit(first, tools_.data(), 1);
    if (cfg_.marksFlyIn) CommonPanelToolExit(first, marks_.data(), 1);
    if (!cfg_.entersLater) enter();
}

// Run it once per build: plates that do not use the kit entry move by a relative -plateSlide,
// which cancels the shift made in build, and a second run would carry them past their slots.
void ToolPanel::enter() {
    if (cfg_.panelSound)
        CommonPanelEntryPanel(panel_, 1);
    else
        CommonPanelEntry(panel_, 1);
    if (tools_.empty()) return;
    for (eng::Sprite* plate : plates_) {
        if (cfg_.plates == PlateEntry::KitEntry)
            CommonPanelEntry(plate, 1);
        else
            plate->runAction(eng::Sequence::create(
                eng::DelayTime::create(0.2), eng::EaseBackInOut(eng::MoveBy::create(0.5, eng::Vec2(-cfg_.plateSlide, 0)))));
    }
    const int first = count() < cfg_.perPage ? count() : cfg_.perPage;
    CommonPanelToolEntry(first, tools_.data(), 1);
    if (cfg_.marksFlyIn) CommonPanelToolEntry(first, marks_.data(), 1);
}

// Rounds up: 9 tools at 4 per page give (9 + 3) / 4 = 3 pages. An empty panel still has one page,
// which keeps the last page number in turnTo at 0.
int ToolPanel::pageCount() const {
    int n = count();
    return n == 0 ? 1 : (n + cfg_.perPage - 1) / cfg_.perPage;
}

bool ToolPanel::isShown(int k) const { return tool(k)->scaleX() >= 0.5f; }

// The paging buttons are children of the panel, so their boxes are in its space; the point goes
// there by way of world space.
eng::Vec2 ToolPanel::toPanel(eng::Vec2 screenPoint) const {
    return panel_->convertToNodeSpace(screen_->convertToWorldSpace(screenPoint));
}

// Opacity is the button's on/off switch: turnTo dims it on the last page, and a dimmed button
// takes no tap.
bool ToolPanel::nextHit(eng::Vec2 screenPoint) const {
    return next_ && next_->opacity() == kButtonActive && next_->boundingBox().containsPoint(toPanel(screenPoint));
}

bool ToolPanel::prevHit(eng::Vec2 screenPoint) const {
    return prev_ && prev_->opacity() == kButtonActive && prev_->boundingBox().containsPoint(toPanel(screenPoint));
}

// Where boxes overlap the lowest index wins. The tool's state is not looked at here; answers and
// isNext decide whether the tap counts.
int ToolPanel::toolAt(eng::Vec2 screenPoint) const {
    eng::Vec2 p = layer_->convertToNodeSpace(screen_->convertToWorldSpace(screenPoint));
    for (int k = 0; k < count(); ++k)
        if (tool(k)->boundingBox().containsPoint(p)) return k;
    return -1;
}

// Out-of-range pages are clamped: with 9 tools at 4 per page, page 5 becomes page 2, which shows
// just tool 8. Tools appear one after another: a firstDelay of 0.1 and a step of 0.05 start the
// third at 0.2 s.
void ToolPanel::turnTo(int page, float firstDelay, float step) {
    int last = pageCount() - 1;
    if (page < 0) page = 0;
    if (page > last) page = last;
    if (prev_) prev_->setOpacity(page > 0 ? kButtonActive : cfg_.endInactive);
    if (next_) next_->setOpacity(page < last ? kButtonActive : cfg_.endInactive);
    for (int k = 0; k < count(); ++k) {
        // Running actions are stopped before the scale is set, or an unfinished growth would bring
        // a hidden tool back.
        tool(k)->stopAllActions();
        tool(k)->setScale(0);
        mark(k)->stopAllActions();
        mark(k)->setScale(0);
        if (cfg_.platesFollowPages) {
            plate(k)->stopAllActions();
            plate(k)->setScale(0);
        }
    }
    int from = page * cfg_.perPage;
    for (int k = from; k < count() && k < from + cfg_.perPage; ++k) {
        float d = firstDelay + step * float(k - from);
        BouncingJelly(tool(k), 0.2f, d);
        BouncingJelly(mark(k), 0.2f, d);
        if (cfg_.platesFollowPages) BouncingJelly(plate(k), 0.2f, d);
    }
    page_ = page;
}

void ToolPanel::glow(int k, bool plainOthers) {
    // Plain plates come first because the loop also resets plate k, which would wipe out its glow.
    if (plainOthers)
        for (eng::Sprite* p : plates_) p->setTexture(kPlate);
    plate(k)->setTexture(kPlateGlow);
}

void ToolPanel::restorePlate(int k) { plate(k)->setTexture(kPlate); }

bool ToolPanel::isNext(int k) const {
    switch (cfg_.order) {
        case Order::Tags: return tool(k)->tag() == kTagNextTool;
        case Order::TagsKept: return tool(k)->tag() == kTagNextTool && tool(k)->opacity() == kIdle;
        case Order::Index: break;
    }
    return k == nextTool_;
}

// Index order has a single next tool. The tag orders do not clear earlier tags, so several tools
// can be next at once.
void ToolPanel::setNext(int k) {
    if (cfg_.order == Order::Index)
        nextTool_ = k;
    else
        tool(k)->setTag(kTagNextTool);
}

// dimmedAnswer lets a dimmed tool answer in the tag orders; in index order the tool must be at
// idle opacity and visible.
bool ToolPanel::answers(int k) const {
    if (isAside(k)) return false;
    if (cfg_.order != Order::Index) return cfg_.dimmedAnswer || tool(k)->opacity() == kIdle;
    return tool(k)->opacity() == kIdle && tool(k)->isVisible();
}

void ToolPanel::setAside(int k, bool aside) { aside_[size_t(k)] = aside; }

void ToolPanel::setTaken(int k) {
    if (cfg_.order == Order::Tags) tool(k)->setTag(-1);
}

// In index order this does not advance nextTool_; setNext has to be called for that.
void ToolPanel::setDone(int k, uint8_t opacity) {
    if (cfg_.order == Order::Tags) tool(k)->setTag(kTagDoneTool);
    tool(k)->setOpacity(opacity);
}

// Accepts any index, such as the -1 of toolAt: the range is tested before the tool is read.
bool ToolPanel::canPointAt(int k) const {
    return k >= 0 && k < count() && isShown(k) && tool(k)->opacity() == kIdle;
}

// A negative or too large limit searches all tools; a limit of 3 looks at tools 0 to 2.
int ToolPanel::firstShownNext(int limit) const {
    int n = limit < 0 || limit > count() ? count() : limit;
    for (int k = 0; k < n; ++k)
        if (isNext(k) && canPointAt(k)) return k;
    return -1;
}

void ToolPanel::pulseNext(const Pulse& p) {
    if (!next_) return;
    // A negative target size selects the kit's own effect. Otherwise one pulse lasts twice half:
    // 0.4 gives 0.8 s.
    if (p.to < 0) {
        ScaleInOutEffect(next_);
        return;
    }
    next_->runAction(eng::RepeatForever::create(
        eng::Sequence::create(eng::ScaleTo::create(p.half, p.to), eng::ScaleTo::create(p.half, 1))));
}

}  // namespace kitchen
