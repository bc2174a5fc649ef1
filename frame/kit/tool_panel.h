// The side panel of tools on a kitchen screen: a layer holding the panel picture, the paging
// buttons, one back plate, tool and check mark per tool, and the slot points they sit on.
//
// Slot k: x = slotX * sx + I5_Width, y = slotY * sy - rowStep * (k mod perPage) (the step is not
// scaled); from Config::parkedFrom on, the slots are parked far away (kFarAway, kFarAway). Tools of pages other than the one on view have scale 0, so their boxes are empty and
// cannot be hit; a tool is on view exactly when its x scale is at least 0.5.
// The step order is held in one of three ways (Config::order):
//  - Tags: tag 777 on the one tool that may be taken next, 776 on a finished one;
//  - TagsKept: tag 777 on the next tool, which keeps it when finished: a finished tool is told by
//    its dimmed opacity, and only a tool at full opacity may be taken;
//  - Index: a next-tool index and no tags; a tool that is dimmed or hidden does not answer taps.
#pragma once

#include <string>
#include <vector>

#include "engine/sprite.h"
#include "frame/kit/kitchen_names.h"

namespace kitchen {

class ToolPanel {
public:
    enum class Order { Tags, TagsKept, Index };
    enum class PlateEntry {
        Slide,     // parked by plateSlide at once, then each: 0.2 s delay, ease-back move back in 0.5 s
        KitEntry,  // parked and brought back with the kit's panel entry (with its sound)
    };
    struct Config {
        std::vector<std::string> pictures;  // one per tool, in panel order
        Order order = Order::Tags;
        float slotX = 957, slotY = 557, rowStep = 90;
        int perPage = 4;
        bool pagingButtons = true;
        bool panelSound = true;          // the panel comes in with "panel entry.mp3"
        PlateEntry plates = PlateEntry::Slide;
        float plateSlide = 900;
        bool platesFollowPages = false;  // plates of hidden pages get scale 0 too
        bool marksFlyIn = false;         // the first page's check marks slide in with the tools
        int layerZ = 0;
        int toolZ = 10, markZ = 10;
        // The opacity a page turn gives the button that cannot go further (at the start the
        // previous-page button has kButtonInactive); either way it takes no tap.
        uint8_t endInactive = kButtonInactive;
        // Tools from this index on stand, with their plates and check marks, at the far-away slot
        // (kFarAway, kFarAway), so that no page shows them (-1: none).
        int parkedFrom = -1;
        // Built parked, the panel slides in only with enter() (a screen whose panel comes later).
        bool entersLater = false;
        // With kept tags (or tags) a dimmed tool answers a tap with the wrong-tap shake (or is
        // taken); false: it takes no tap at all.
        bool dimmedAnswer = true;

        // The two later shapes' panels (slot x 956, plates following the pages): kept tags with the
        // plates and the first page's check marks coming in by the kit's entry; a next-tool index.
        static Config keptTags(std::vector<std::string> pictures);
        static Config nextIndex(std::vector<std::string> pictures, int layerZ = 99);
    };

    ToolPanel() = default;
    ToolPanel(const ToolPanel&) = delete;
    ToolPanel& operator=(const ToolPanel&) = delete;

    // Builds the panel on the screen and starts its slide-in (or leaves it parked until enter()).
    // Tool 0 becomes the next tool.
    void build(eng::Node* screen, Config c);
    // The slide-in of a panel built to enter later: panel, plates, the first page's tools (and marks).
    void enter();
    const Config& config() const { return cfg_; }

    int count() const { return int(tools_.size()); }
    int page() const { return page_; }
    int pageCount() const;
    int pageOf(int k) const { return k / cfg_.perPage; }
    bool isShown(int k) const;

    eng::Vec2 slot(int k) const { return slots_[size_t(k)]; }
    eng::Sprite* tool(int k) const { return tools_[size_t(k)]; }
    eng::Sprite* plate(int k) const { return plates_[size_t(k)]; }
    eng::Sprite* mark(int k) const { return marks_[size_t(k)]; }
    std::vector<eng::Sprite*>& tools() { return tools_; }
    eng::Node* layer() const { return layer_; }
    eng::Sprite* panel() const { return panel_; }
    eng::Sprite* nextButton() const { return next_; }
    eng::Sprite* prevButton() const { return prev_; }

    // A paging button under a point of the screen's space that is active (opacity 255).
    bool nextHit(eng::Vec2 screenPoint) const;
    bool prevHit(eng::Vec2 screenPoint) const;
    // The first tool (in panel order) whose box holds the point, or -1.
    int toolAt(eng::Vec2 screenPoint) const;

    // Shows a page: button opacities follow the page, every tool and check mark (and plate, when
    // they follow pages) is stopped and put at scale 0, then the page's k-th tool pops in with
    // BouncingJelly(0.2, firstDelay + step * k), its check mark (and plate) with it.
    void turnTo(int page, float firstDelay, float step = 0.1f);

    // Taking a tool: every plate plain (unless plainOthers is false), the taken one glowing.
    void glow(int k, bool plainOthers = true);
    void restorePlate(int k);

    // Whether tool k may be taken now (with TagsKept: tag 777 and full opacity).
    bool isNext(int k) const;
    void setNext(int k);
    // The next tool by index (Index order), or -1.
    int nextIndex() const { return nextTool_; }
    // Whether a tap on tool k does anything at all (taking or shaking it): with Index order only a
    // tool at full opacity that is visible answers.
    bool answers(int k) const;
    // A tool set aside (its object is out on the table) answers no tap at all, neither taken nor
    // shaken, whatever its tag, until it is put back.
    void setAside(int k, bool aside);
    bool isAside(int k) const { return aside_[size_t(k)]; }
    // With Tags order a taken tool stops being the next one (its tag is cleared), so that it cannot
    // be taken a second time before its step hands over to the next tool. Nothing with the others.
    void setTaken(int k);
    // The dimmed opacity; with Tags order also tag 776.
    void setDone(int k, uint8_t opacity);
    // The first tool that may be taken, is on view and at full opacity, or -1. `limit` >= 0 looks at
    // the first `limit` tools only.
    int firstShownNext(int limit = -1) const;
    // Tool k is on view and at full opacity: the arrow may point at it.
    bool canPointAt(int k) const;

    // The next-page button's endless pulse: to < 0 is the kit's ScaleInOutEffect, otherwise a scale to
    // `to` and back to 1 in `half` seconds each.
    struct Pulse {
        float to = -1, half = 0.5f;
    };
    void pulseNext(const Pulse& p);

private:
    eng::Vec2 toPanel(eng::Vec2 screenPoint) const;

    Config cfg_;
    eng::Node* screen_ = nullptr;
    eng::Node* layer_ = nullptr;
    eng::Sprite* panel_ = nullptr;
    eng::Sprite* next_ = nullptr;
    eng::Sprite* prev_ = nullptr;
    std::vector<eng::Sprite*> tools_, plates_, marks_;
    std::vector<eng::Vec2> slots_;
    std::vector<bool> aside_;
    int page_ = 0;
    int nextTool_ = -1;
};

}  // namespace kitchen
