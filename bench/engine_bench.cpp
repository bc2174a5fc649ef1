// How a frame grows with the node count, and render-texture stamping (a fast rub draws hundreds
// of stamps per move). The busy frame itself and its heap count are in actions_bench.cpp.
#include <benchmark/benchmark.h>

#include <string>

#include "engine/action.h"
#include "engine/testing/driver.h"
#include "engine/widgets.h"

using namespace eng;

namespace {

// n sprites, each running an endless sequence of moves, scales and fades; n / 5 one-shot timers
// that re-arm themselves; a frame stepped per iteration.
void BM_FrameGrowth(benchmark::State& state) {
    eng::testing::Driver d;
    Scene* scene = Scene::create();
    d.run(scene);
    const int n = int(state.range(0));
    for (int i = 0; i < n; ++i) {
        Sprite* s = Sprite::create("Samosa_Potato.png");
        s->setPosition(float(i % 40) * 25, float(i / 40 % 30) * 25);
        const float dx = float(i % 7) - 3;
        s->runAction(RepeatForever::create(Sequence::create(
            MoveBy::create(0.5, Vec2(dx * 10, 20)), ScaleTo::create(0.4, 1.4f, 0.8f), FadeTo::create(0.3, 120),
            MoveBy::create(0.5, Vec2(-dx * 10, -20)), ScaleTo::create(0.4, 1.0f), FadeIn::create(0.3))));
        scene->addChild(s, i % 5);
    }
    // Small enough for std::function to keep it inline: re-arming does not reach the heap.
    struct Timers {
        Node* node;
        std::vector<std::string> keys;
    } timers{scene, {}};
    struct Rearm {
        Timers* t;
        int i;
        void operator()(float) const {
            t->node->scheduleOnce(*this, 0.1f + float(i % 20) * 0.1f, t->keys[size_t(i)], Reschedule::Replace);
        }
    };
    for (int i = 0; i < n / 5; ++i) timers.keys.push_back("GrowthTimer" + std::to_string(i));
    for (int i = 0; i < n / 5; ++i) Rearm{&timers, i}(0);
    d.frame(400);  // every sequence has gone round once
    for (auto _ : state) d.frame();
    state.SetComplexityN(n);
    state.SetItemsProcessed(state.iterations() * n);
}
BENCHMARK(BM_FrameGrowth)->RangeMultiplier(2)->Range(64, 4096)->Complexity(benchmark::oN)->Unit(benchmark::kMicrosecond);

// Scaled, rotated stamps drawn between one begin and one end: the erase blend of the peeling and
// buttering, and the plain alpha blend.
void BM_RenderTextureStamps(benchmark::State& state) {
    eng::testing::Driver d;
    d.engine().files().setPictureSize("PotatoBrush.png", Size(60, 60));
    Scene* scene = Scene::create();
    d.run(scene);
    RenderTexture* rt = RenderTexture::create(1024, 768);
    rt->setPosition(512, 384);
    scene->addChild(rt, 5);
    Sprite* stamp = Sprite::create("PotatoBrush.png");
    stamp->retain();
    stamp->setBlendFunc(state.range(1) ? BlendFunc::erase() : BlendFunc::alpha());
    stamp->setScale(0.5f);
    rt->clear(1, 1, 1, 1);
    const int stamps = int(state.range(0));
    int k = 0;
    for (auto _ : state) {
        rt->begin();
        for (int i = 0; i < stamps; ++i, ++k) {
            stamp->setPosition(float(200 + (k * 37) % 600), float(150 + (k * 53) % 450));
            stamp->setRotation(float((k * 29) % 360));
            rt->drawNode(stamp);
        }
        rt->end();
        benchmark::DoNotOptimize(rt->data());
    }
    state.SetItemsProcessed(state.iterations() * stamps);
    stamp->release();
}
BENCHMARK(BM_RenderTextureStamps)
    ->ArgNames({"stamps", "erase"})
    ->Args({100, 1})
    ->Args({400, 1})
    ->Args({400, 0})
    ->Unit(benchmark::kMicrosecond);

}  // namespace
