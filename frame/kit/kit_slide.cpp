/*
 * Parks nodes by an instant shift and brings them back with a relative move of the opposite sign.
 * Both directions take their distance from parkingOffset, so an exit and an entry with the same
 * code return a node to the place it was built at. No record is kept of what is parked, so the
 * caller must pair the calls.
 */
#include "frame/kit/kit_slide.h"

#include "engine/action.h"
#include "frame/kit/custom_actions.h"
#include "frame/kit/kit_effects.h"

using namespace eng;

namespace {

// These codes must stay the ones for which parkingOffset gives a non-zero offset.
bool moves(int dir) { return dir == 0 || dir == 1 || dir == 3; }

// The eased 0.5 s move back from the parking place together with its 0.5 s sound.
Action* entryMove(int dir, const char* sound) {
    // The move is the negated offset: code 1 parked the node at +900 in x, so it comes back by
    // -900.
    const Vec2 park = parkingOffset(dir);
    return Spawn::create(EaseBackInOut(MoveBy::create(0.5, Vec2(-park.x, -park.y))),
                         CCSoundAction::create(sound, 0.5f, 0));
}

void entry(Node* node, int dir, const char* sound) {
    if (!node || !moves(dir)) return;
    node->runAction(Sequence::create(DelayTime::create(0.2), entryMove(dir, sound)));
}

// A template because an array of Sprite pointers can't be passed as an array of Node pointers,
// even though Sprite is a Node.
template <class T>
void toolEntry(int count, T* const* tools, int dir) {
    if (!tools || !moves(dir)) return;
    for (int i = 0; i < count; ++i) {
        Node* tool = tools[i];
        if (!tool) continue;
        // A null tool is skipped but its time slot stays: tool 3 starts at 1.6 s whether or not
        // tool 2 exists.
        const float delay = float(1.0 + 0.2 * i);
        const Vec2 park = parkingOffset(dir);
        tool->runAction(Sequence::create(
            DelayTime::create(delay),
            Spawn::create(CCSoundAction::create("object entry.mp3", 0.5f, 0),
                          EaseBackInOut(MoveBy::create(0.5, Vec2(-park.x, -park.y))))));
    }
}

template <class T>
void toolExit(int count, T* const* tools, int dir) {
    if (!tools) return;
    for (int i = 0; i < count; ++i) CommonPanelExit(tools[i], dir);
}

}  // namespace

Vec2 parkingOffset(int dir) {
    switch (dir) {
        case 0: return Vec2(-kParkDistance, 0);
        case 1: return Vec2(kParkDistance, 0);
        case 3: return Vec2(0, -kParkDistance);
        default: return Vec2(0, 0);
    }
}

void CommonPanelExit(Node* node, int dir) {
    if (!node || !moves(dir)) return;
    // The shift starts from the current position, so a second exit without an entry leaves the
    // node 1800 units away.
    node->setPosition(node->position() + parkingOffset(dir));
}

void CommonPanelEntry(Node* node, int dir) {
    // Called ahead of the checks in entry, so it also happens for a null node or a code without a
    // movement.
    CommonEntrySoundDelay(0);
    entry(node, dir, "object entry.mp3");
}

void CommonPanelEntryPanel(Node* node, int dir) { entry(node, dir, "panel entry.mp3"); }

void CommonPanelToolEntry(int count, Sprite* const* tools, int dir) { toolEntry(count, tools, dir); }
void CommonPanelToolEntry(int count, Node* const* tools, int dir) { toolEntry(count, tools, dir); }
void CommonPanelToolExit(int count, Sprite* const* tools, int dir) { toolExit(count, tools, dir); }
void CommonPanelToolExit(int count, Node* const* tools, int dir) { toolExit(count, tools, dir); }
