// The worker pool: every piece once, callers that never wait for each other's jobs, workers that
// end when idle or when stopped.
#include "support/WorkerPool.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace {

using quenmar::platform::RunInParallel;
using quenmar::platform::StopWorkerThreads;
using quenmar::platform::WorkerThreadCount;

// Counts the runs of each piece. Pieces may run on several threads at once, so the counters are
// atomic. The pool gets only a raw pointer to the tally, which must outlive the RunInParallel
// call.
struct Tally {
    std::vector<std::atomic<int>> runs;
    std::thread::id caller = std::this_thread::get_id();
    std::atomic<int> off_caller{0};
    explicit Tally(std::size_t pieces) : runs(pieces) {}

    static void Piece(void* context, std::size_t piece) {
        Tally& tally = *static_cast<Tally*>(context);
        ++tally.runs[piece];
        if (std::this_thread::get_id() != tally.caller) {
            ++tally.off_caller;
        }
    }
};

// Polls every 5 ms and returns false after about 20 seconds instead of waiting forever.
bool WaitUntil(const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(20);
    while (!done()) {
        if (std::chrono::steady_clock::now() > deadline) {
            return false;
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return true;
}

// First in this program: nothing has started the pool yet.
TEST(WorkerPool, OneThreadRunsEveryPieceInOrderOnTheCallerAndStartsNoWorker) {
    std::vector<std::size_t> order;
    struct Context {
        std::vector<std::size_t>* order;
        std::thread::id caller;
        bool elsewhere = false;
    } context{&order, std::this_thread::get_id()};
    // A lambda without captures converts to a plain function pointer, so its state travels through
    // the void pointer. The vector needs no lock because one thread runs all five pieces.
    RunInParallel(
        5, 1,
        [](void* c, std::size_t piece) {
            Context& context = *static_cast<Context*>(c);
            context.order->push_back(piece);
            context.elsewhere |= std::this_thread::get_id() != context.caller;
        },
        &context);
    EXPECT_EQ(order, (std::vector<std::size_t>{0, 1, 2, 3, 4}));
    EXPECT_FALSE(context.elsewhere);
    EXPECT_EQ(WorkerThreadCount(), 0u);
}

TEST(WorkerPool, RunsEveryPieceExactlyOnce) {
    for (const unsigned threads : {1u, 2u, 3u, 8u}) {
        // Covers no pieces at all, fewer pieces than threads, and so many that threads must come
        // back for more.
        for (const std::size_t pieces : {0u, 1u, 2u, 7u, 64u, 500u}) {
            SCOPED_TRACE(::testing::Message() << threads << " threads, " << pieces << " pieces");
            Tally tally(pieces);
            RunInParallel(pieces, threads, &Tally::Piece, &tally);
            for (std::size_t p = 0; p < pieces; ++p) {
                ASSERT_EQ(tally.runs[p].load(), 1) << "piece " << p;
            }
        }
    }
}

// Pieces that hold their worker until released; they would stall any caller that waited for
// them.
struct Gate {
    std::mutex mutex;
    std::condition_variable opened;
    bool open = false;
    std::atomic<int> waiting{0};

    static void Piece(void* context, std::size_t) {
        Gate& gate = *static_cast<Gate*>(context);
        // Counted before blocking: once a test reads n here with the gate shut, n different
        // threads are held, since a held thread cannot take a second piece.
        ++gate.waiting;
        std::unique_lock<std::mutex> lock(gate.mutex);
        // The predicate lets a piece that starts after Open() pass straight through, and sends a
        // spurious wake-up back to waiting.
        gate.opened.wait(lock, [&gate] { return gate.open; });
    }
    void Open() {
        // Setting the flag under the mutex keeps a piece from missing the notification between its
        // check of the flag and its wait.
        const std::lock_guard<std::mutex> lock(mutex);
        open = true;
        opened.notify_all();
    }
};

TEST(WorkerPool, ACallerNeverWaitsForAnotherCallersJob) {
    Gate gate;
    // A job whose workers all stay in its pieces until the gate opens.
    std::thread blocked([&gate] { RunInParallel(8, 8, &Gate::Piece, &gate); });
    // Two held pieces mean the job occupies at least one thread besides a first. Waiting for all
    // eight would demand that the pool supply every thread asked for.
    ASSERT_TRUE(WaitUntil([&gate] { return gate.waiting.load() >= 2; }));

    // Meanwhile other jobs finish, on their callers if no worker is free.
    for (const unsigned threads : {2u, 4u, 8u}) {
        Tally tally(40);
        RunInParallel(40, threads, &Tally::Piece, &tally);
        for (std::size_t p = 0; p < 40; ++p) {
            ASSERT_EQ(tally.runs[p].load(), 1);
        }
    }
    // Opened only after the other jobs are done; opened earlier, it would hide a caller that waits
    // for the blocked job.
    gate.Open();
    blocked.join();
}

TEST(WorkerPool, CallersOnSeveralThreadsShareThePool) {
    constexpr int kCallers = 4;
    constexpr int kJobs = 200;
    std::atomic<int> wrong{0};
    std::vector<std::thread> callers;
    for (int c = 0; c < kCallers; ++c) {
        callers.emplace_back([c, &wrong] {
            for (int job = 0; job < kJobs; ++job) {
                // Mixes 1 to 24 pieces with 2 to 8 threads. Caller 1 with job 3 gets 1 + 22 % 24 =
                // 23 pieces and 2 + 4 % 7 = 6 threads.
                const std::size_t pieces = static_cast<std::size_t>(1 + (job * 7 + c) % 24);
                Tally tally(pieces);
                RunInParallel(pieces, static_cast<unsigned>(2 + (job + c) % 7), &Tally::Piece,
                              &tally);
                for (std::size_t p = 0; p < pieces; ++p) {
                    // Wrong counts are summed across the callers and checked once, after the
                    // joins.
                    wrong += tally.runs[p].load() == 1 ? 0 : 1;
                }
            }
        });
    }
    for (std::thread& caller : callers) {
        caller.join();
    }
    EXPECT_EQ(wrong.load(), 0);
}

TEST(WorkerPool, WorkersJoinAJobAndEndWhenIdle) {
    Gate gate;
    // Three pieces that each hold a thread: the caller and two workers run them at once.
    std::thread caller([&gate] { RunInParallel(3, 3, &Gate::Piece, &gate); });
    ASSERT_TRUE(WaitUntil([&gate] { return gate.waiting.load() == 3; }));
    // At least two, not exactly two: idle workers from earlier tests may still be alive.
    EXPECT_GE(WorkerThreadCount(), 2u);
    gate.Open();
    caller.join();
    EXPECT_TRUE(WaitUntil([] { return WorkerThreadCount() == 0; }));
}

TEST(WorkerPool, StopEndsTheWorkersAtOnceAndALaterJobStartsNewOnes) {
    Tally first(64);
    RunInParallel(64, 4, &Tally::Piece, &first);
    StopWorkerThreads();
    // Read without any polling, so StopWorkerThreads must not return while a worker still counts.
    EXPECT_EQ(WorkerThreadCount(), 0u);

    Gate gate;
    std::thread caller([&gate] { RunInParallel(2, 2, &Gate::Piece, &gate); });
    ASSERT_TRUE(WaitUntil([&gate] { return gate.waiting.load() == 2; }));
    // Exact here, since the stop left no workers: the caller holds one piece and a single new
    // worker the other.
    EXPECT_EQ(WorkerThreadCount(), 1u);
    gate.Open();
    caller.join();
}

} // namespace
