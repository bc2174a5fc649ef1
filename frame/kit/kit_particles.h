// Particle bursts and the reward star of a finished step.
#pragma once

#include "engine/widgets.h"

constexpr int kToolDoneBurstZ = 100000;  // PlayParticleToolComplete, ViewCompletParticl
constexpr int kPointBurstZ = 10000;      // AddParticle(node, point)

// "ToolApplyParticle.plist" at point (draw order 10000, removes itself) and its sound.
void AddParticle(eng::Node* node, eng::Vec2 point);
// Plays "ToolApplyParticle.mp3", then adds the particle system of file at point and draw order z.
eng::ParticleSystem* AddParticle(eng::Node* node, const char* file, eng::Vec2 point, bool stopAtOnce,
                                 bool autoRemove, int z);
// The tool-done burst: "ToolApplyParticle.mp3" or one of four sparkle sounds, and a burst.
void PlayParticleToolComplete(eng::Node* node, eng::Vec2 point);
// The screen-done burst at (512, 100) and its sound; it stays on the node. Some last screens add
// it at another draw order, scaled by the screen factors (x and y apart).
void ViewCompletParticl(eng::Node* node, int z = kToolDoneBurstZ, bool factorScaled = false);
// The reward star: after delay, a burst at the window centre and a star at from that spins, grows,
// flies to `to` and reveals target (the check mark) with two bursts, delay + 1.9 s after the call.
// node and target are held until the star has landed.
void Star_Particle(eng::Node* node, float delay, eng::Vec2 from, eng::Vec2 to, eng::Node* target, int z);
