/*
 * Looks up a dish's texts and top coins in two tables that share one index, and works out the
 * score from them. The number of texts sets the weight of one good rating, scorePercent adds those
 * weights up, and scoreReward turns the percentage into coins. At the end of a dish, AddScoreBord
 * or ViewIsNotComplet records the outcome in the global ViewFail before a board is created. The
 * running instruction list is global too, and is replaced as a whole for each dish.
 */
#include "frame/kit/instructions.h"

#include <algorithm>

#include "engine/action.h"
#include "engine/director.h"
#include "frame/globals.h"
#include "frame/kit/score_board.h"
#include "frame/kit/setting_panel.h"

namespace {

// Each dish's instruction texts, in book order, shown exactly as written (trailing blanks too).
const std::vector<std::string> kInstructionLists[kDishCount] = {
    // samosa
    {
        "Add oil", "Add boiled potato", "Add diced onions", "Add diced chillies", "Add coriander leaves",
        "Add chillie powder", "Add Sugar", "Salt Level", "Make a proper mixture", "Pour Water", "Add flour",
        "Add oil", "Salt Level", "Make dough", "Pour Oil",
    },
    // pani puri
    {
        "Add flour", "Salt Level", "Pour Water", "Make Dough", "Pour Oil", "Crush the potato",
        "Add diced tomato", "Add diced onion", "Add chickpeas", "Add coriander leaves",
        "Mix it up properly",
    },
    // spaghetti
    {
        "Add Oil", "Add Onions", "Add Garlic", "Add Tomato", "Add Meat", "Add Red Chillies", "Add Thymes",
        "Mix It Up Properly", "Pour Water", "Add Noodles", "Mix It Up", "Pour Mixture", "Sprea Thymes",
        "Put Tomato Slice", "Spread Cheese",
    },
    // macaroni
    {
        "Pour Milk", "Add Onions", "Add Thymes", "Add Garlic", "Melt Butter", "Add Flour",
        "Filtrate Ingredients", "Mix It Up", "Add Nutmeg", "Add Cayenne Pepper", "Black Pepper Level",
        "Salt Level", "Mix The Ingredients", "Add Grated Cheddar", "Add Parmesan Cheese", "Add Macroni",
        "Add Cubed Cheddar", "Mix It Up Properly",
    },
    // noodles
    {
        "Pour Water", "Add Instant Noodles", "Add Soya Sauce", "Mix It Up", "Add Meat Pieces", "Add Egg",
    },
    // trifle
    {
        "Add brownie", "Add sugary liquid", "Pour Water", "Add chocolates", "Mix It Up Properly",
        "Add cream", "Mix it up", "Pour water", "Add caramel cubes", "Add caramel cubes", "Add walnuts",
        "Add cream", "Pour melt chocolate", "Pour walnut mixture", "Add cream", "Add brownie",
    },
    // brownie
    {
        "Pour Water", "Add choclate cubes", "Add butter cubes", "Mix It Up Properly", "Add Sugar",
        "Mix It Up", "Add Vanila Extract", "Break Egg", "Mix It Up Properly", "Add Flour", "Salt Level",
        "Add walnuts", "Mix It Up Properly", "Spray Oil", "Pout Mixture",
    },
    // milkshake
    {
        "Add Flour", "Pour Milk", "Suger Level", "Pour Water", "Add Cream", "Mix It Up", "Add walnuts",
        "Sugar Level", "Add Strawberries", "Pour Milk", "Add Vanila Extract", "Mixer Time",
        "Pour Milk Shake",
    },
    // rainbow salad
    {
        "Add raspberries", "Add blueberries", "Add mint leaves", "Salt Level", "Pour water",
        "Mix it up properly", "Add green onion", "Mix it up properly", "Pour Orange Juice",
        "Add another juice", "Sugar Level", "Mix it up properly", "Mix it up properly", "Pour Into The Cup",
    },
    // burger
    {
        "Add Oil", "Break Egg", "Add Tomato Paste", "Add Salt", "Add Pepper", "Mix Ingredients", "Add Oil",
        "Apply Mayonnaise", "Add Tomato Ketchup",
    },
    // taco
    {
        "Add Oil", "Add Diced Onions", "Add Diced Chillies", "Add Chillie Powder", "Dried Oregano Level",
        "Add meat", "Pour Water", "Salt Level", "Add ketch up", "Add mixture",
    },
    // pizza
    {
        "Add Flour", "Pour Water", "Use Mixer", "Pour Milk", "Break Egg", "Mix Ingredients",
        "Mix It Properly",
    },
    // ice cream
    {
        "Pour chocolate syrup", "Pour water", "Mix It Up", "Pour chocolate sauce", "Add egg",
        "Add milk extract", "Mix it up properly", "Add chocolate sauce ", "Add choclate syrup ",
        "Pour Milk", "Add Cream", "Mix It Up", "Pour into the Mixer", "Pour The Mixture",
    },
};

// The most coins each dish can pay, in book order.
const float kMaxCoins[kDishCount] = {86, 116, 102, 170, 128, 156, 196, 202, 270, 290, 310, 180, 332};

// Guards both tables, so a new dish needs a new kDishCount and an entry at the same index in each
// of them.
bool validDish(int dish) { return dish >= 0 && dish < kDishCount; }

void addBoard(eng::Node* parent) {
    ScoreBoardView* board = ScoreBoardView::create();
    if (!board) return;
    board->setScale(kScoreBoardScale);
    parent->addChild(board, kScoreBoardZ);
}

}  // namespace

const std::vector<std::string>& instructionTexts(int dish) {
    // The result is a reference, so the empty answer has to outlive the call; a local vector would
    // leave it dangling.
    static const std::vector<std::string> none;
    return validDish(dish) ? kInstructionLists[dish] : none;
}

void AllViewInstrionSotre(int dish) {
    // Without this the texts of the previous dish would stay in front of the new ones.
    InstructionStoerString.clear();
    const auto& texts = instructionTexts(dish);
    InstructionStoerString.insert(InstructionStoerString.end(), texts.begin(), texts.end());
}

float ChoiseTheMaxCoin(int dish) { return validDish(dish) ? kMaxCoins[dish] : 0.0f; }

void AddScoreBord(eng::Node* screen) {
    parkSettingOffScreen();
    // Set before the board is created, so code that runs during its creation already sees the
    // outcome.
    ViewFail = false;
    addBoard(screen);
}

void ViewIsNotComplet() {
    ViewFail = true;
    eng::Scene* running = eng::Director::getInstance()->runningScene();
    // With no running scene there is nothing to carry the delay: ViewFail stays true and no board
    // follows.
    if (!running) return;
    running->runAction(eng::Sequence::create(eng::DelayTime::create(1.0), eng::CallFunc::create([] {
        // The scene is asked for again when the delay ends, so the callback holds no pointer to a
        // scene that may have been replaced in the meantime.
        if (eng::Scene* now = eng::Director::getInstance()->runningScene()) addBoard(now);
    })));
}

bool isCountingRating(const std::string& caption) {
    return caption == "Great" || caption == "Perfect" || caption == "Not Bad" || caption == "Nice" ||
           caption == "Okay";
}

// A list of one text (or none) has no step to divide by; one counting rating fills the bar.
static unsigned weightDivisor(size_t n) { return n > 1 ? static_cast<unsigned>(n - 1) : 1u; }

// The divisor is one less than the number of texts: 11 texts give 100 / 10 = 10 per rating, and 15
// give 100 / 14, about 7.14.
float barWeight(size_t n) { return 100.0f / static_cast<float>(weightDivisor(n)); }

// Integer division drops the remainder, so steps can add up to less than the bar: with 15 texts
// the step is 7, and 14 steps make 98 where the bar reaches 100.
unsigned labelStep(size_t n) { return 100u / weightDivisor(n); }

// Captions outside the counting set add nothing and take nothing away. With 11 texts, seven
// counting captions give 7 x 10 = 70.
float scorePercent(const std::vector<std::string>& captions, size_t n) {
    const float weight = barWeight(n);
    double total = 0;
    for (const auto& c : captions)
        if (isCountingRating(c)) total += weight;
    // The clamp is needed because the divisor is n - 1: if all 11 texts earn a counting rating,
    // the sum is 110 and the bar stays at 100.
    return std::clamp(static_cast<float>(total), 0.0f, 100.0f);
}

// For dish 1, whose maximum is 116, a bar at 70 gives 70 x 116 / 100 = 81.2, paid as 81. The
// percentage is not limited here, so it should come from scorePercent; an unknown dish pays 0.
int scoreReward(float percent, int dish) {
    const float coins = percent * ChoiseTheMaxCoin(dish) / 100.0f;
    return static_cast<int>(coins);
}
