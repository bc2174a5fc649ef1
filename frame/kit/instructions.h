// The end of a dish: the two launchers of the score board, the per-dish instruction lists and
// maximum rewards, and the arithmetic that turns recorded ratings into a percentage and coins.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

#include "engine/node.h"

constexpr int kDishCount = 13;
constexpr int kScoreBoardZ = 1000;
constexpr float kScoreBoardScale = 0.93f;

// Refills InstructionStoerString with the dish's instruction texts (empty outside 0..12).
void AllViewInstrionSotre(int dish);
// The instruction texts of a dish (empty outside 0..12).
const std::vector<std::string>& instructionTexts(int dish);
// The maximum reward of a dish in coins; 0 outside 0..12.
float ChoiseTheMaxCoin(int dish);

// Success: parks the settings overlay off-screen, clears ViewFail and adds a score board to screen.
void AddScoreBord(eng::Node* screen);
// Failure: sets ViewFail and, 1 s later, adds a score board to the scene running then.
void ViewIsNotComplet();

// "Great", "Perfect", "Not Bad", "Nice" or "Okay", byte for byte.
bool isCountingRating(const std::string& caption);
// What one counting rating adds to the bar: 100 / (n - 1) for n instruction texts (100 for fewer
// than two texts, which have no step to divide).
float barWeight(size_t n);
// The step of the percentage figure: the bar weight rounded down.
unsigned labelStep(size_t n);
// The bar after the captions in order: the weights of the counting ones added up in double,
// clamped to 0..100 as the bar does.
float scorePercent(const std::vector<std::string>& captions, size_t n);
// p x C / 100 in single precision, truncated: the coins a dish pays for a bar at p percent.
int scoreReward(float percent, int dish);
