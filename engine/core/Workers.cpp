// The worker threads: sleeping on the offer count, running each offer at most once, withdrawn offers waited out.
#include "engine/core/Workers.h"

#include <algorithm>
#include <system_error>

namespace vk {

Workers& Workers::Shared() {
    // Two helpers keep ahead of a frame thread busy with the rest even when one of them is held up.
    static Workers shared(std::clamp(static_cast<int>(std::thread::hardware_concurrency()) - 1, 0, 2));
    return shared;
}

Workers::Workers(int count) {
    // Where a thread will not start there are fewer workers, and the offering thread does the work itself.
    try {
        for (int i = 0; i < count; ++i) threads_.emplace_back([this] { Run(); });
    } catch (const std::system_error&) {
    }
}

Workers::~Workers() {
    Withdraw();
    stop_.store(true);
    generation_.fetch_add(1);
    generation_.notify_all();
    for (std::thread& t : threads_) t.join();
}

void Workers::Offer(Task task, void* context) {
    if (threads_.empty()) return;
    Withdraw();
    task_.store(task, std::memory_order_relaxed);
    context_.store(context, std::memory_order_relaxed);
    const uint64_t g = generation_.load(std::memory_order_relaxed) + 1;
    offered_.store(g);
    generation_.store(g);
    generation_.notify_all();
}

void Workers::Withdraw() {
    offered_.store(0);
    // A worker counts itself in before it looks at the offer, so one that saw it is counted here.
    while (inside_.load() != 0) std::this_thread::yield();
}

void Workers::Run() {
    uint64_t served = 0;
    for (;;) {
        const uint64_t g = generation_.load();
        if (g == served) {
            generation_.wait(g);
            continue;
        }
        if (stop_.load()) return;
        served = g;
        inside_.fetch_add(1);
        if (offered_.load() == g) task_.load(std::memory_order_relaxed)(context_.load(std::memory_order_relaxed));
        inside_.fetch_sub(1);
    }
}

}  // namespace vk
