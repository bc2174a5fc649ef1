// What must hold after every frame of any play, random or scripted; check() gives "" or what went
// wrong. Each rule can be left out (the benchmark times them one by one):
//  - Coins: "CoinValue" is never negative and changes only by one of the game's own amounts, each
//    where the game takes or pays it: a dish price in the level book, a list item's price in the
//    supermarket, the reward popup's 100 while it is open, a dish reward on a score board;
//  - StoreFile: every change is on disk by the end of its frame: the file parses, and the file with
//    its journal holds what the store holds;
//  - Stuck: some listener can hear input, or an action or a timed callback is running, or a
//    transition is under way; and not for long with no listener live;
//  - Loops: no looping sound a screen started still plays once that screen has been left, or
//    under a score board that came up after it (under the failure board: none that a held tool
//    started with the meter that ran out);
//  - Meter: while a timing meter that a tap stops is rising, the screen takes taps, and what the
//    tap is aimed at is on view (not hidden, not parked off screen);
//  - Boards: one score board a dish bought, paid at most once, and never the failure board;
//  - SoftLock: no screen goes longer than a few seconds without taking a touch (its listener off,
//    or on but the screen busy), but for the waits the game describes.
#pragma once

#include <cstdint>
#include <map>
#include <string>
#include <unordered_map>

#include "engine/testing/driver.h"

namespace kitchen {
class KitchenLayer;
}

namespace monkey {

// Whether a coin change is one of the game's own amounts (dish: the chosen dish's index).
bool allowedCoinChange(int delta, int dish);

class Invariants {
public:
    enum Rule : unsigned {
        Coins = 1u << 0,
        StoreFile = 1u << 1,
        Stuck = 1u << 2,
        Loops = 1u << 3,
        Meter = 1u << 4,
        Boards = 1u << 5,
        SoftLock = 1u << 6,
        All = (1u << 7) - 1,
    };

    explicit Invariants(eng::testing::Driver& d, unsigned rules = All);
    std::string check();
    // Takes the game as it is now as the new starting point (after a relaunch or a store edit).
    void rebase();
    // After a relaunch on the same store: the new engine's screens, sounds and store file; the
    // coins and the dish bought go on (the store is what the old app left).
    void relaunched();
    // The running screen's class (see eng::testing::screenClass), kept while the scene stays.
    const std::string& screen() { return screenName(); }
    // While the game sits in the background nothing is expected to move.
    void setBackground(bool b) { background_ = b; }
    uint64_t framesChecked() const { return checked_; }

    // Tallies of what the play did, as seen from the store and the screens.
    int dishesPaid() const { return dishesPaid_; }
    int itemsBought() const { return itemsBought_; }
    int videoRewards() const { return videoRewards_; }
    int dishRewards() const { return dishRewards_; }
    int boards() const { return boards_; }
    // The longest stretch in which the screen itself took no touch (only the coin box, the
    // more-apps button or the closed settings button could hear one, or the screen was busy), in
    // frames, and the screen.
    int longestScreenDeaf() const { return longestScreenDeaf_; }
    const std::string& longestScreenDeafOn() const { return longestScreenDeafOn_; }
    // The longest such stretch on each screen.
    const std::map<std::string, int>& deafByScreen() const { return deafByScreen_; }
    // The longest a rising meter went without taking taps, on each screen.
    const std::map<std::string, int>& meterDeafByScreen() const { return meterDeafByScreen_; }

    // Game time with no listener live before the game counts as stuck.
    static constexpr int kLongestDeafFrames = 60 * 60;
    // Game time a screen may take no touch: a little more than its longest described wait (the
    // ice cream's fridge screen keeps its listener off 9.7 s in a row between two steps).
    static constexpr int kSoftLockFrames = 11 * 60;
    // How long a rising meter may go without taking taps (the ice cream's mixer switch answers
    // again 2.5 s after it started its meter), and without its target on view.
    static constexpr int kMeterDeafFrames = 3 * 60;
    static constexpr int kMeterHiddenFrames = 30;
    // The frames a screen's looping sound may go on after the screen is left or a board came up
    // (the frame of the change itself).
    static constexpr int kLoopGraceFrames = 1;
    // Loops the game lets outlive the screen that started them, to the end of the dish: the
    // sizzle of the pani puri frying screen and of the spaghetti sauce screen.
    static bool outlivesItsScreen(const std::string& file, const std::string& startedOn);

private:
    struct Place {
        uint64_t scene = 0;  // serial of the running scene (0: none)
        int boards = 0;      // score boards up
        bool transition = false, kitchen = false, book = false, market = false, board = false, failureBoard = false, video = false;
    };
    struct Loop {
        uint64_t scene;   // the scene it was started on
        bool outlives;    // it may play on to the dish's end
        bool afterBoard;  // started while a board was up
        int late;         // frames it has played on where it should not
        uint32_t seen;    // the check that last saw it
        uint64_t started; // the check that first saw it
    };

    // What a listener stands for: keys, a corner of the screen (the coin box, the more-apps
    // button), the settings overlay, or the screen itself.
    enum class Heard : uint8_t { Keys, Aside, Settings, Screen };
    void refresh();
    Heard kindOf(const eng::EventListener* l);
    Place placeNow();
    const std::string& screenName();
    std::string coins(const Place& now);
    std::string storeFile();
    std::string stuck(const Place& now);
    std::string loops(const Place& now);
    std::string meter();
    std::string boardsRule(const Place& now);

    eng::testing::Driver& d_;
    unsigned rules_;
    bool background_ = false;
    uint64_t checked_ = 0;
    Place prev_;
    bool havePrev_ = false;
    // Coins and store.
    bool haveCoins_ = false;
    int coins_ = 0;
    size_t writes_ = 0;
    // Stuck and soft locks.
    int deafFrames_ = 0;
    int screenDeaf_ = 0, longestScreenDeaf_ = 0;
    std::string longestScreenDeafOn_;
    std::map<std::string, int> deafByScreen_, meterDeafByScreen_;
    // The running scene as the checks see it, worked out again when the scene changes: its screen
    // class, its scenes (a transition's outgoing and incoming ones) and their screens, the kitchen
    // screen running.
    struct Running {
        uint64_t serial = ~0ull;
        std::string name;
        eng::Scene* scenes[2] = {nullptr, nullptr};
        eng::Node* screens[2] = {nullptr, nullptr};
        kitchen::KitchenLayer* kitchen = nullptr;
        bool transition = false;
    };
    Running run_;
    // What each listener stands for, kept by its serial.
    std::unordered_map<uint64_t, Heard> listenerKinds_;
    // Loops.
    std::unordered_map<unsigned, Loop> loops_;
    uint32_t sweep_ = 0;
    // The screen the frame just run began on (a loop started in it is that screen's).
    uint64_t prevScreenScene_ = ~0ull;
    std::string prevScreen_;
    // The meter.
    int meterDeaf_ = 0, meterHidden_ = 0;
    bool meterRising_ = false, meterOnCarrier_ = false;
    uint64_t riseStart_ = 0;  // the check at which the last meter began to rise
    bool riseHeld_ = false;   // ... under a held tool
    // Boards of the dish bought last.
    int attemptBoards_ = 0, attemptRewards_ = 0;
    int dishesPaid_ = 0, itemsBought_ = 0, videoRewards_ = 0, dishRewards_ = 0, boards_ = 0;
};

}  // namespace monkey
