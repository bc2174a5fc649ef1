// Random play: a seeded stream of taps, drags, holds, back-key presses and trips to the
// background, some aimed at random points and most at nodes on view, played one frame at a time
// on a test driver; a stand-in for the Java part that answers rewarded-video requests; and the
// checks that hold after every frame of any play.
//
// The monkey draws from its own generator, never from eng::Random, so the game's own draws are the
// same as in a scripted play with the same input. The same seed and starting point give the same
// play.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <string>
#include <vector>

#include "engine/testing/driver.h"
#include "tests/game/invariants.h"

namespace monkey {

// One input of a play, as the monkey sent it (frame: the engine frame it was queued before).
struct Event {
    enum Kind { Down, Move, Up, Cancel, Back, Background, Foreground, Callback, Relaunch };
    uint64_t frame = 0;  // counted by the monkey from its start: a relaunch does not start it again
    Kind kind = Down;
    eng::Vec2 at;
    std::string name;               // Callback: the native callback, as the Java part calls it
    std::vector<std::string> args;  // and its arguments
    std::string text() const;       // one line, in the runner's script words where there are some
};

// Chances, in per mille of each new gesture; what is left over is a pause.
struct Mix {
    int aimedTap = 300;
    int randomTap = 60;
    int aimedDrag = 170;    // from a node to another node
    int namedDrag = 50;     // from a node to one whose name is the first one's picture (a list entry
                            // naming the goods it takes, say); an aimed drag when there is none
    int looseDrag = 60;     // from a node, or anywhere, to anywhere
    int hold = 120;         // press on a node, keep still, let go (now and then the game goes to
                            // the background and comes back while the finger is down)
    int back = 20;
    int appSwitch = 5;      // background, a while, foreground
    int service = 10;       // another call of the Java part: a banner squeeze, the promotion
                            // service's flags, the game paused a while and resumed
    int longestPause = 45;  // frames

    // Many quick taps, back presses and trips to the background, hardly a pause.
    static Mix frantic() {
        Mix m;
        m.aimedTap = 450;
        m.randomTap = 100;
        m.aimedDrag = 120;
        m.namedDrag = 50;
        m.looseDrag = 50;
        m.hold = 50;
        m.back = 80;
        m.appSwitch = 40;
        m.longestPause = 5;
        return m;
    }
};

class Monkey {
public:
    Monkey(eng::testing::Driver& d, uint64_t seed, Mix mix = {});

    // Queues this frame's input (if any) and runs one engine frame.
    void step();
    // Runs one engine frame with no input of its own (the Java stand-in still answers); for a
    // player that sends its own input through send().
    void idle();
    // Sends one input now (recorded like the monkey's own). A relaunch ends the app as the system
    // does and starts it again on the same store.
    void send(Event e);
    // Whether a gesture is still under way (its later frames planned).
    bool planned() const { return !plan_.empty(); }
    // Drops what is planned, letting go of a touch that is down.
    void dropPlan();
    // A touch is down (sent and not yet lifted or cancelled).
    bool touchDown() const { return down_; }
    // Runs frames; afterEach (when set) runs after every frame and stops the run by returning false.
    // Returns the frames run.
    uint64_t run(uint64_t frames, const std::function<bool()>& afterEach = {});

    // The last inputs sent (a short history for reports), oldest first.
    const std::deque<Event>& recent() const { return recent_; }
    // Every input since the start, when recording was asked for.
    void record(bool on) { recording_ = on; }
    bool recording() const { return recording_; }
    const std::vector<Event>& recorded() const { return recorded_; }
    uint64_t gestures() const { return gestures_; }
    bool inBackground() const { return background_; }
    uint64_t now() const { return now_; }
    // Rewarded videos answered with a reward / with a failure.
    int rewardsPaid() const { return rewards_; }
    int videosFailed() const { return fails_; }

    // The recent inputs, one line each.
    std::string history() const;

private:
    uint64_t next();
    int below(int n);  // 0..n-1
    float between(float lo, float hi);
    void plan();
    // A point on a node that shows a picture and is on view, or a random point when none is.
    eng::Vec2 aimed();
    // A picture node and a node named after its picture, both on view; false when there is none.
    bool namedPair(eng::Vec2& from, eng::Vec2& to);
    eng::Vec2 anywhere();
    void addPress(eng::Vec2 at, int holdFrames);
    // A drag; now and then the platform cancels it instead of the finger lifting.
    void addDrag(eng::Vec2 from, eng::Vec2 to, int frames);
    void addPause(int frames);
    void answerJava();
    void addService();

    eng::testing::Driver& d_;
    uint64_t state_;
    Mix mix_;
    // Planned input: one entry per frame; an entry holds the events queued before that frame.
    std::deque<std::vector<Event>> plan_;
    std::deque<Event> recent_;
    std::vector<Event> recorded_;
    bool recording_ = false;
    bool background_ = false;
    bool down_ = false;
    eng::Vec2 lastDown_;
    uint64_t gestures_ = 0;
    // The Java stand-in: calls seen so far, and answers due at a frame.
    size_t javaSeen_ = 0;
    struct Answer {
        uint64_t frame;
        bool reward;
    };
    std::vector<Answer> answers_;
    int rewards_ = 0, fails_ = 0;
    uint64_t now_ = 0;  // frames run, counted from the driver's frame at the start
    bool traceInput_ = false;  // MONKEY_TRACE: every input on stderr
};

// Sends recorded inputs again at their frames on a driver that stands where the recording began
// (input the recording queued before frame f is queued before frame f here too), then runs
// `after` more frames. afterEach as in Monkey::run.
void replay(eng::testing::Driver& d, const std::vector<Event>& events, uint64_t after = 0,
            const std::function<bool()>& afterEach = {});

// One checked play: a monkey with the invariants checked after every frame.
struct Report {
    std::string fault;    // "" or the first fault, with its frame, the screen and the recent inputs
    uint64_t frames = 0;  // frames run
    uint64_t gestures = 0;
    int rewards = 0;
    std::vector<std::string> screens;  // screen classes seen, in order of first sight
    std::vector<Event> recorded;       // every input, when asked for
    // How far the play got: coin changes by kind and score boards opened.
    int dishesPaid = 0, itemsBought = 0, videoRewards = 0, dishRewards = 0, boards = 0;
    // What the engine held at most, sampled once a second, and the effects still playing at the end.
    size_t peakActions = 0, peakTimers = 0, peakNodes = 0, peakEffects = 0;
    int longestScreenDeaf = 0;  // frames, see Invariants
    std::string longestScreenDeafOn;
    std::vector<std::string> effectsAtEnd;
    std::map<std::string, int> deafByScreen, meterDeafByScreen;  // see Invariants
};
Report playChecked(eng::testing::Driver& d, uint64_t seed, uint64_t frames, Mix mix = {}, bool record = false);
// The checks after one frame of a play: the report's screens and peaks, then the invariants; false
// (with the fault in the report) when one broke. And the tallies at the end of a play.
bool observe(eng::testing::Driver& d, Monkey& m, Invariants& inv, Report& r, uint64_t seed);
void tally(eng::testing::Driver& d, const Monkey& m, const Invariants& inv, Report& r);

// Where a play begins: the launch on an empty store, a kitchen screen entered after a first launch
// (its dish chosen and paid for, nothing recorded yet), or a point along a dish's road script.
struct Start {
    const char* name;
    eng::Scene* (*scene)();  // null: the launch itself (or the road below)
    bool guided;             // the samosa's guided first play
    // Else, when set: a dish road (scripts/<road>.txt) played from the launch until this screen
    // (a scene's screen class or a node class in it) comes up for the visit-th time.
    const char* roadScreen = nullptr;
    int visit = 1;
    // The dish a screen start cooks (ChoisePlayArea; the board and the coin check read it).
    int dish = 0;
    const char* road = "samosa";
};
const std::vector<Start>& starts();
const Start* findStart(const std::string& name);
// Driver options with the game's package list (the pictures take their listed sizes).
eng::testing::DriverOptions packageOptions();
// Launches the game on the driver and goes to the starting point; false when the road did not get
// there.
bool enter(eng::testing::Driver& d, const Start& s);

}  // namespace monkey
