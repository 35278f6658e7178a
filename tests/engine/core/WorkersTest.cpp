// The worker threads: an offer's pieces shared between them and the offering thread, and a withdrawn offer.
#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

#include "engine/core/Workers.h"

namespace {

// Pieces taken from a counter, each marked by whoever took it.
struct Pieces {
    static constexpr int kCount = 20000;
    std::atomic<int> next{0};
    std::atomic<int> entered{0};
    std::vector<std::atomic<int>> done = std::vector<std::atomic<int>>(kCount);
    bool TakeOne() {
        const int i = next.fetch_add(1);
        if (i >= kCount) return false;
        done[i].fetch_add(1);
        return true;
    }
    static void Help(void* self) {
        auto* p = static_cast<Pieces*>(self);
        p->entered.fetch_add(1);
        while (p->TakeOne()) std::this_thread::yield();
    }
};

TEST(Workers, AnOfferIsSharedAndEachPieceDoneOnce) {
    for (int count : {0, 1, 3}) {
        vk::Workers workers(count);
        EXPECT_EQ(workers.count(), count);
        Pieces pieces;
        workers.Offer(&Pieces::Help, &pieces);
        while (pieces.TakeOne()) {
        }
        workers.Withdraw();
        for (int i = 0; i < Pieces::kCount; ++i) ASSERT_EQ(pieces.done[i].load(), 1) << count << " workers, piece " << i;
        EXPECT_LE(pieces.entered.load(), count);
    }
}

TEST(Workers, AWithdrawnOfferIsNeverEntered) {
    vk::Workers workers(2);
    for (int round = 0; round < 200; ++round) {
        Pieces pieces;
        pieces.next = Pieces::kCount;  // nothing to do: only whether the task is entered counts
        workers.Offer(&Pieces::Help, &pieces);
        if (round % 2) std::this_thread::yield();
        workers.Withdraw();
        const int entered = pieces.entered.load();
        std::this_thread::sleep_for(std::chrono::microseconds(200));
        ASSERT_EQ(pieces.entered.load(), entered) << round;
        ASSERT_LE(entered, 2) << round;
    }
}

}  // namespace
