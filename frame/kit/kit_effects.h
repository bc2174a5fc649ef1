// Small feedback pieces every screen uses: one-shot sounds, squash and pulse effects, the
// wrong-tap shake and the sprite constructors that stretch a picture by the screen factors.
// Everything runs as timed actions on the node it is given; nothing stops the node's other
// actions or locks input.
#pragma once

#include <string>
#include <string_view>

#include "engine/sprite.h"
#include "engine/widgets.h"

// Action tags of the effects.
constexpr int kPulseTag = 5556;       // ScaleInOutEffect, ScaleInOutEffectOnce
constexpr int kShakeTag = 555;        // the inner up-and-down pair of WrongTapEffect
constexpr int kMoveEffectTag = 5555;  // MoveToPositionEffect, ToolBackToPositionEffect

// Per-axis design factors of a window and their mean: sx = w / 768 when the window is taller than
// wide, else w / 1024; sy = h / 768 when it is wider than tall, else h / 1024.
struct ScreenFactors {
    float sx = 1, sy = 1, m = 1;
};
ScreenFactors screenFactorsFor(eng::Size window);
// The factors of the director's window now (never cached).
ScreenFactors screenFactors();

// --- sounds (one-shot effects: no loop, pitch 1, pan 0, gain 1) --------------------------------
void playKitSound(std::string_view file);
void TapSound();
void TapButtonSound();
void PutSound();
void CommonEntrySoundDelay(float);
void CommonExitSoundDelay(float);
void PopupOpenSound();
void PopupCloseSound();
void ToolEntrySound();
void PlaySparkle();

// --- squash, pulse, shake ----------------------------------------------------------------------
void TapEffect(eng::Node* node);
void BouncingJelly(eng::Node* sprite, float step, float delay);
void ScaleInOutEffect(eng::Node* node);
// Pulses from the node's scale at the call to that scale + 0.1, after delay seconds; does nothing
// when the node already runs a pulse.
void ScaleInOutEffect(eng::Node* node, float delay);
void ScaleInOutEffectOnce(eng::Node* node);
void WrongTapEffect(eng::Node* node);
// Repetitions of the delayed pulse above.
constexpr unsigned kDelayedPulseRepeats = 100000;

// --- sprite constructors (the parent must be given) --------------------------------------------
// Forms without a draw order stretch only under a layer; forms with one always stretch.
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, eng::Vec2 point);
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, eng::Vec2 point, int z);
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, float x, float y);
eng::Sprite* createSprite(eng::Node* parent, const std::string& file, float x, float y, int z);
// Added with the default order, then given draw order z; stretched only under a layer.
eng::Sprite* createSprite(eng::Node* parent, eng::Texture* texture, float x, float y, int z);

eng::Sprite* createBackground(eng::Node* parent, const std::string& file, const std::string& wideFile = "");
eng::Label* createLabel(eng::Node* parent, const std::string& text, const std::string& fontFile, float size,
                        float x, float y, eng::Color3B colour, int tag);
eng::Label* createLabelSystem(eng::Node* parent, const std::string& text, const std::string& fontName,
                              float size, float x, float y, eng::Color3B colour, int tag);

// --- stored counters ---------------------------------------------------------------------------
void IncrementItem(const std::string& key);
void DecrementItem(const std::string& key);
int GetValueForKey(const std::string& key);
int getFoodLevel(const std::string& key);

// --- loading pictures --------------------------------------------------------------------------
void AddLoadingScreen(eng::Node* node);
void RemoveLoadingScreen(eng::Node* node);
void AddLoadingScreen();
void LoaidingScreen(eng::Node* node);

// --- moves and hit tests -----------------------------------------------------------------------
void MoveToPositionEffect(eng::Node* node, eng::Vec2 point, float delay);
void ToolBackToPositionEffect(eng::Node* tool, eng::Node* other, eng::Vec2 point, float delay);
// Whether point (in space's coordinates) lies in object.
bool isObjectIntersect(eng::Vec2 point, eng::Node* object, eng::Node* space);
std::string getFormatedString(const std::string& format, int number);
