// The world's object registry: destroying many root objects (each with a child and a component) in one frame.
#include <benchmark/benchmark.h>

#include <memory>
#include <vector>

#include "engine/core/Clock.h"
#include "engine/core/GameObject.h"
#include "engine/core/World.h"

namespace {

// Gives each root a component with a per-frame update, so the roots are not empty objects.
struct Body : vk::Component {
    void Update() override { ++ticks; }
    int ticks = 0;
};

// Building the objects is left out of the timing. The untimed frame afterwards takes them through
// their first update, so that the timed part starts from settled objects.
void DestroyRootsInOneFrame(benchmark::State& state) {
    const int count = static_cast<int>(state.range(0));
    vk::World world(std::make_unique<vk::VirtualClock>(0.02));
    std::vector<vk::GameObject*> roots;
    roots.reserve(static_cast<size_t>(count));
    for (auto _ : state) {
        state.PauseTiming();
        roots.clear();
        for (int i = 0; i < count; ++i) {
            vk::GameObject* go = vk::GameObject::Create("Root");
            go->AddComponent<Body>();
            vk::GameObject::Create("Child", go->transform());
            roots.push_back(go);
        }
        world.RunFrame();
        state.ResumeTiming();
        // The destroy calls and the frame after them are timed together, so work put off until the
        // frame is counted too.
        for (vk::GameObject* go : roots) vk::Destroy(go);
        world.RunFrame();
    }
    state.counters["roots"] = count;
}
// Each size is four times the last: linear cost grows about fourfold from row to row, quadratic
// cost about sixteenfold.
BENCHMARK(DestroyRootsInOneFrame)->Arg(2000)->Arg(8000)->Arg(32000)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
