// One frame of a busy scene: sprites running endless sequences of moves, scales and fades, plus
// one-shot timers that schedule themselves again. Reports heap allocations per steady frame.
#include <benchmark/benchmark.h>

#include <atomic>
#include <cstdlib>
#include <new>

#include "bench/alloc_counter.h"
#include "engine/testing/driver.h"

// Counts every heap allocation of the benchmark program.
static std::atomic<long> g_allocs{0};

long benchAllocations() { return g_allocs.load(std::memory_order_relaxed); }

#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"  // new is malloc, delete is free
#endif

void* operator new(std::size_t n) {
    g_allocs.fetch_add(1, std::memory_order_relaxed);
    if (void* p = std::malloc(n ? n : 1)) return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t n) { return operator new(n); }
void operator delete(void* p) noexcept { std::free(p); }
void operator delete[](void* p) noexcept { std::free(p); }
void operator delete(void* p, std::size_t) noexcept { std::free(p); }
void operator delete[](void* p, std::size_t) noexcept { std::free(p); }

using namespace eng;

namespace {

Action* busySequence(int i) {
    float d = 0.2f + 0.01f * float(i % 7);
    return RepeatForever::create(Sequence::create(
        MoveBy::create(d, Vec2(40, 0)), EaseBackInOut(ScaleTo::create(d, 1.2f)), FadeTo::create(d, 120),
        Spawn::create(MoveBy::create(d, Vec2(-40, 0)), ScaleTo::create(d, 1.0f), FadeTo::create(d, 255)),
        DelayTime::create(0.05), CallFunc::create([] {})));
}

// A one-shot timer that schedules itself again when it fires.
struct Rearm {
    Node* node;
    int index;
    void operator()(float) const {
        node->scheduleOnce(Rearm{node, index}, 0.05f + 0.01f * float(index % 5), keyOf(index), Reschedule::Replace);
    }
    static const std::string& keyOf(int i) {
        static std::vector<std::string> keys = [] {
            std::vector<std::string> k;
            for (int j = 0; j < 100; ++j) k.push_back("OneShotTimerNumber" + std::to_string(j));
            return k;
        }();
        return keys[size_t(i)];
    }
};

void BM_BusyFrame(benchmark::State& state) {
    testing::Driver d;
    Scene* scene = Scene::create();
    d.run(scene);
    const int sprites = int(state.range(0));
    for (int i = 0; i < sprites; ++i) {
        Sprite* s = Sprite::create("busy.png");
        s->setPosition(float(i % 1000), float(i % 700));
        scene->addChild(s);
        s->runAction(busySequence(i));
    }
    Node* timers = Node::create();
    scene->addChild(timers);
    for (int i = 0; i < 100; ++i) Rearm{timers, i}(0);
    d.frame(600);  // warm up: every sequence has gone round, every timer fired
    long allocs = 0;
    for (auto _ : state) {
        long before = g_allocs.load(std::memory_order_relaxed);
        d.frame();
        allocs += g_allocs.load(std::memory_order_relaxed) - before;
    }
    state.counters["allocs/frame"] = benchmark::Counter(double(allocs) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * sprites);
}
BENCHMARK(BM_BusyFrame)->Arg(100)->Arg(500)->Arg(2000);

// Starting and finishing short actions every frame (the busy lock's delays, one-shot effects).
void BM_ShortActionsChurn(benchmark::State& state) {
    testing::Driver d;
    Scene* scene = Scene::create();
    d.run(scene);
    std::vector<Node*> nodes;
    for (int i = 0; i < 200; ++i) {
        Node* n = Node::create();
        scene->addChild(n);
        nodes.push_back(n);
    }
    int k = 0;
    for (auto _ : state) {
        for (int i = 0; i < 20; ++i) nodes[size_t(k++ % 200)]->runAction(DelayTime::create(0.1));
        d.frame();
    }
    state.SetItemsProcessed(state.iterations() * 20);
}
BENCHMARK(BM_ShortActionsChurn);

}  // namespace
