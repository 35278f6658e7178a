// A few threads that help the frame's thread with number work it splits in pieces; they sleep between offers.
#pragma once
#include <atomic>
#include <cstdint>
#include <thread>
#include <vector>

namespace vk {

// The frame's thread offers a task; each worker that wakes while it is offered runs it once. The task shares
// its work out itself (pieces taken from a counter), so a worker that wakes late finds nothing left and the
// offering thread never waits for one to wake.
class Workers {
public:
    using Task = void (*)(void* context);

    // The process's workers: two, fewer on a machine with fewer than three hardware threads.
    static Workers& Shared();

    explicit Workers(int count);
    ~Workers();
    Workers(const Workers&) = delete;
    Workers& operator=(const Workers&) = delete;

    int count() const { return static_cast<int>(threads_.size()); }
    // Offers task(context) to the workers and returns at once, in place of any offer standing.
    void Offer(Task task, void* context);
    // Takes the offer back and waits for the workers running it to return: after this none enters it.
    void Withdraw();

private:
    void Run();
    std::vector<std::thread> threads_;
    // Bumped by each offer (and to stop); the workers sleep on it.
    std::atomic<uint64_t> generation_{0};
    // The generation of the standing offer, zero when there is none.
    std::atomic<uint64_t> offered_{0};
    std::atomic<int> inside_{0};
    std::atomic<Task> task_{nullptr};
    std::atomic<void*> context_{nullptr};
    std::atomic<bool> stop_{false};
};

}  // namespace vk
