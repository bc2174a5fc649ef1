/*
 * Runs a wait, a turn with a move and a closing callback as one action, with a separate clock for
 * each of them. step gives the frame's time to the current part through stepPart, and what a part
 * leaves unused goes on to the next, so one long frame can pass through several parts. After
 * starts, target changes and part ends it asks stepInterrupted, and a step cut short there resumes
 * from the stored part the next time. startWithTarget rewinds that state, so the action can run
 * again.
 */
#include "frame/kit/flight.h"

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/node.h"

namespace kitchen {

namespace {

// The sequence's three parts, each stepped as its own action would be: the delay and the two
// members of the spawn as interval actions, the call as a zero-length one. A step interrupted
// (the target's actions removed, paused or taken off stage by what ran in it) stops where the
// sequence and the spawn stop.
class Flight : public eng::ActionInterval {
public:
    static Flight* create(double wait, double time, float turn, eng::Vec2 by, std::function<void()> landed) {
        auto* a = new Flight();
        // A negative wait or time counts as zero, and the total is the sum of the clamped values:
        // wait -1 and time 0.5 give a duration of 0.5.
        a->wait_ = wait > 0 ? wait : 0;
        a->time_ = time > 0 ? time : 0;
        a->duration_ = a->wait_ + a->time_;
        a->turn_ = turn;
        a->by_ = {by.x, by.y};
        a->landed_ = std::move(landed);
        a->autorelease();
        return a;
    }

    void startWithTarget(eng::Node* t) override {
        ActionInterval::startWithTarget(t);
        // The clocks are not touched here; needStart_ makes start() reset them as each part
        // begins.
        part_ = Wait;
        needStart_ = true;
        carry_ = 0;
    }

    void step(double dt) override {
        if (passOnWhenDone(dt)) return;
        elapsed_ += dt;
        // carry_ is time that an interrupted step received but no part used. With 0.01 carried and
        // a dt of 0.02 the current part gets 0.03.
        double rem = dt + carry_;
        carry_ = 0;
        while (part_ < kParts) {
            if (needStart_) {
                needStart_ = false;
                start();
                if (eng::ActionManager::stepInterrupted()) {
                    // The part has started but not stepped, so all its time is kept. needStart_ is
                    // already false, so the next step does not start it twice.
                    carry_ = rem;
                    leftover_ = 0;
                    return;
                }
            }
            // With a wait of 0.05 and a first dt of 0.08 the wait ends, rem becomes 0.03, and the
            // loop flies the piece by 0.03 in the same frame.
            if (!stepPart(rem)) {
                leftover_ = 0;
                return;
            }
            // The index moves on before the interruption check, so a part that has ended, above
            // all the landing callback, is not run again on resuming.
            ++part_;
            needStart_ = true;
            if (eng::ActionManager::stepInterrupted()) {
                carry_ = rem;
                leftover_ = 0;
                return;
            }
        }
        done_ = true;
        leftover_ = rem;
    }

private:
    enum Part { Wait, Fly, Land, kParts };

    // An interval part's clock: false while it runs; done, left is the time it did not use.
    struct Clock {
        double elapsed = 0;
        bool done = false;
        bool step(double dt, double duration, double& left) {
            elapsed += dt;
            // Ending within kTolerance of the duration absorbs rounding in the summed frame times;
            // left can then come out slightly negative.
            if (elapsed >= duration - kTolerance) {
                left = elapsed - duration;
                elapsed = duration;
                done = true;
                return true;
            }
            return false;
        }
        double progress(double duration) const {
            // A zero duration ends on its first step, so this test also keeps the division below
            // from dividing by zero.
            if (done) return 1.0;
            return elapsed > 0 ? elapsed / duration : 0.0;
        }
    };

    void start() {
        switch (part_) {
            case Wait: waitClock_ = Clock{}; break;
            case Fly:
                turnClock_ = moveClock_ = Clock{};
                if (target_) {
                    // Read when the flight begins, not at creation, so a rotation changed during
                    // the wait counts. Later frames compute from this value and do not add up
                    // rounding.
                    from_ = target_->rotation3D().z;
                    path_.start(target_);
                }
                break;
            default: landClock_ = Clock{}; break;
        }
    }

    // Steps the current part by rem; true when it ended, rem then being the time it left.
    bool stepPart(double& rem) {
        double left = 0;
        switch (part_) {
            case Wait:
                if (!waitClock_.step(rem, wait_, left)) return false;
                rem = left;
                return true;
            case Fly: {
                const double dt = rem;
                bool all = true;
                // Holds the smallest unused time among the members that end in this step.
                double first = std::numeric_limits<double>::infinity();
                if (!turnClock_.done) {
                    const bool ended = turnClock_.step(dt, time_, left);
                    if (target_) target_->setRotation(float(double(from_) + double(turn_) * turnClock_.progress(time_)));
                    if (ended)
                        first = std::min(first, left);
                    else
                        all = false;
                    if (eng::ActionManager::stepInterrupted()) return false;
                }
                if (!moveClock_.done) {
                    const bool ended = moveClock_.step(dt, time_, left);
                    const double t = moveClock_.progress(time_);
                    if (target_) path_.apply(target_, {by_.x * t, by_.y * t});
                    if (ended)
                        first = std::min(first, left);
                    else
                        all = false;
                    if (eng::ActionManager::stepInterrupted()) return false;
                }
                if (!all) return false;
                // If the interruption came just after the move ended, both clocks are done but the
                // part was not left. The next step skips both, first stays infinite, and the whole
                // dt passes to the landing.
                rem = std::isinf(first) ? dt : first;
                return true;
            }
            default: {
                const bool ended = landClock_.step(rem, 0, left);
                if (landed_) landed_();
                if (!ended) return false;
                rem = left;
                return true;
            }
        }
    }

    double wait_ = 0, time_ = 0;
    float turn_ = 0, from_ = 0;
    eng::Vec2d by_;
    eng::RelativePath path_;
    std::function<void()> landed_;
    int part_ = Wait;
    bool needStart_ = true;
    double carry_ = 0;
    Clock waitClock_, turnClock_, moveClock_, landClock_;
};

}  // namespace

eng::ActionInterval* flight(double wait, double time, float turn, eng::Vec2 by, std::function<void()> landed) {
    return Flight::create(wait, time, turn, by, std::move(landed));
}

}  // namespace kitchen
