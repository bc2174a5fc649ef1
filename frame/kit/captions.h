// The caption line of a screen: an instruction or rating that slides in by 900 to rest, and
// leaves to the right when the next caption comes (or, for ratings, after 2 s at rest).
#pragma once

#include <string>

#include "engine/widgets.h"

constexpr int kCaptionTag = 9999;
constexpr int kCaptionZ = 200;
constexpr float kCaptionSlide = 900;

// Sends the node's current caption away, then shows text starting at point. stay: slide in and
// rest until the next caption; otherwise wait 0.5 s, slide in, rest 2 s, slide out and go.
// record appends text to StoerString at once. spare is ignored.
void showItemLabel(eng::Node* node, const std::string& text, eng::Vec2 point, bool stay, bool record, int spare);
// The node's first child tagged 9999 stops and leaves to the right in 0.4 s.
void InstructionTextGo(eng::Node* node);
