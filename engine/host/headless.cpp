// The game without a display: starts it like the platform glue does, runs frames of exactly
// 1/60 s as fast as the machine allows and plays an input script (engine/script.h), relaunches
// included. Ends with the summary line "frames=N scene=CLASS coins=N", N frames of the whole run.
//
// Exit status: 0 done, 1 an expectation failed, 2 a bad option or script line.
#include <cstdio>
#include <string>

#include "engine/host/dish_ledger.h"
#include "engine/platform.h"
#include "engine/script.h"
#include "engine/testing/driver.h"

namespace {

constexpr uint64_t kDefaultFrames = 600;  // without a script: ten seconds of game time

const char* kUsage =
    "usage: headless [--script FILE|-] [--store FILE] [--resources DIR] [--seed N] [--frames N]\n"
    "                [--trace] [--dishes] [--fresh]\n"
    "  --script FILE  the input script (the language is in engine/script.h); its relaunch command\n"
    "                 ends the app as the system ends it and starts it again over the same store,\n"
    "                 in the same run\n"
    "  --frames N     stop once the run has N frames (without a script: run N frames, else 600)\n"
    "  --trace        print the scenes, log lines, Java calls and sounds as they come, by frame\n"
    "  --dishes       print a line for each dish played: the coins before it, the book's price,\n"
    "                 the shopping list, the reward and the coins after\n"
    "  --fresh        start on an empty store (the file is removed first)\n";

int usage(const std::string& why) {
    std::fprintf(stderr, "headless: %s\n%s", why.c_str(), kUsage);
    return 2;
}

}  // namespace

// Options and script are checked in full before the store is touched, so a mistake in either
// returns 2 and leaves the saved game as it was.
int main(int argc, char** argv) {
    std::string scriptPath, storePath = eng::testing::defaultStore(), resources = "resources";
    uint64_t seed = 1, maxFrames = 0;
    bool trace = false, dishes = false, fresh = false, haveScript = false, haveFrames = false;

    for (int i = 1; i < argc; ++i) {
        std::string a = argv[i];
        // Consumes the next argument by moving i on; false means the command line ended.
        auto value = [&](std::string& out) {
            if (i + 1 >= argc) return false;
            out = argv[++i];
            return true;
        };
        std::string v;
        if (a == "--script") {
            // An empty name is let through here, while --store and --resources refuse one.
            if (!value(scriptPath)) return usage("--script needs a file");
            haveScript = true;
        } else if (a == "--store") {
            if (!value(storePath) || storePath.empty()) return usage("--store needs a file");
        } else if (a == "--resources") {
            if (!value(resources) || resources.empty()) return usage("--resources needs a folder");
        } else if (a == "--seed") {
            if (!value(v) || !eng::testing::parseU64(v, seed)) return usage("--seed needs a whole number");
        } else if (a == "--frames") {
            if (!value(v) || !eng::testing::parseU64(v, maxFrames)) return usage("--frames needs a whole number");
            haveFrames = true;
        } else if (a == "--trace") {
            trace = true;
        } else if (a == "--dishes") {
            dishes = true;
        } else if (a == "--fresh") {
            fresh = true;
        } else if (a == "--help" || a == "-h") {
            std::fputs(kUsage, stdout);
            return 0;
        } else {
            return usage("unknown option " + a);
        }
    }

    std::vector<eng::ScriptCommand> script;
    if (haveScript) {
        if (!eng::testing::loadScript(scriptPath, "headless", script)) return 2;
    } else if (!haveFrames) {
        maxFrames = kDefaultFrames;
    }

    eng::testing::prepareStore(storePath, fresh);

    eng::testing::DriverOptions opt;
    opt.resources = resources;
    opt.store = storePath;
    opt.seed = seed;
    eng::testing::Driver d(opt);
    eng::testing::Tracer tracer(d);
    DishLedger ledger(d);
    // Both readers hand over what is new since their last call, so this can run after any frame.
    // The trace comes first, which puts a dish's line below the events of the frame that ended it.
    auto report = [&] {
        if (trace) std::fputs(tracer.take().c_str(), stdout);
        if (dishes) std::fputs(ledger.take().c_str(), stdout);
    };
    // Set through the driver and not on one engine, because a relaunch in the script makes a new
    // engine that needs the hook too.
    if (trace || dishes) d.onEngine([&](eng::Engine& e) { e.afterFrame = report; });
    d.launchGame();
    // Covers the launch itself, and gives the ledger its starting coins at the latest here, before
    // the script can spend any.
    report();

    eng::testing::PlayResult r;
    if (haveScript) {
        // The limit is passed on as it is, and stays 0 when a script comes without --frames.
        r = eng::testing::play(d, script, maxFrames);
    } else {
        while (d.frameCount() < maxFrames) d.frame();
    }
    if (r.status != 0) std::fprintf(stderr, "headless: %s\n", r.message.c_str());
    // A dish still open gets its line after the last frame's report and before the summary, which
    // stays the last line on standard output.
    if (dishes) std::fputs(ledger.finish().c_str(), stdout);

    std::printf("frames=%llu scene=%s coins=%d\n", static_cast<unsigned long long>(d.runFrames()),
                d.sceneClass().c_str(), d.store().getIntegerForKey("CoinValue"));
    std::fflush(stdout);
    // report refers to the tracer and the ledger, which are declared after the driver and so
    // destroyed before it. Both hooks go first, so that the driver's own end cannot call into
    // them.
    d.onEngine(nullptr);
    d.engine().afterFrame = nullptr;
    return r.status;
}
