/*
 * Keeps one caption per node, found again by its tag: showItemLabel first sends the current one
 * off through InstructionTextGo and then adds the new label.
 */
#include "frame/kit/captions.h"

#include "engine/action.h"
#include "frame/globals.h"

using namespace eng;

namespace {

Action* slide(double seconds) { return EaseBackInOut(MoveBy::create(seconds, Vec2(kCaptionSlide, 0))); }

}  // namespace

void InstructionTextGo(Node* node) {
    if (!node) return;
    Node* old = node->getChildByTag(kCaptionTag);
    if (!old) return;
    // Drops a wait or slide still pending, so the label leaves from where it stands.
    old->stopAllActions();
    old->runAction(Sequence::create(slide(0.4), RemoveSelf::create()));
}

void showItemLabel(Node* node, const std::string& text, Vec2 point, bool stay, bool record, int spare) {
    (void)spare;
    if (!node) return;
    // Must come before addChild: both labels carry the same tag.
    InstructionTextGo(node);
    Label* label = Label::createWithTTF(text, "ARLRDBD.TTF", 40, Size(), HAlign::Center, VAlign::Top);
    if (label) {
        label->setOverflowShrink(true);
        label->setPosition(point);
        label->setColor(Color3B::black());
        node->addChild(label, kCaptionZ, kCaptionTag);
        if (stay)
            label->runAction(slide(0.5));
        else
            label->runAction(Sequence::create(DelayTime::create(0.5), slide(0.5), DelayTime::create(2.0), slide(0.5),
                                              RemoveSelf::create()));
    }
    // Also runs when no label could be made, but not for a null node.
    if (record) StoerString.push_back(text);
}
