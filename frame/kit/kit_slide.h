// Slide-ins: an object is built at its place, parked 900 design units off-screen at once, and
// later slid back with an overshooting ease and an entry sound.
//
// Direction codes: 0 enters from the left (parked at x - 900), 1 from the right (x + 900),
// 3 from below (y - 900); any other code parks and moves nothing. Moves are relative, so two
// entries in a row add up.
#pragma once

#include "engine/sprite.h"

constexpr float kParkDistance = 900;

// The offset that parks a node for the direction (zero for codes without a movement).
eng::Vec2 parkingOffset(int dir);

void CommonPanelExit(eng::Node* node, int dir);
// "tool entry.mp3" at once, then after 0.2 s a 0.5 s ease-back move with "object entry.mp3".
void CommonPanelEntry(eng::Node* node, int dir);
// The same for the tool panel: no immediate sound, "panel entry.mp3" with the move.
void CommonPanelEntryPanel(eng::Node* node, int dir);
// The first count tools, tool i after 1.0 + 0.2 i seconds.
void CommonPanelToolEntry(int count, eng::Sprite* const* tools, int dir);
void CommonPanelToolEntry(int count, eng::Node* const* tools, int dir);
void CommonPanelToolExit(int count, eng::Sprite* const* tools, int dir);
void CommonPanelToolExit(int count, eng::Node* const* tools, int dir);
