// The worker pool: jobs cut into pieces that the caller and the workers claim one at a time.
#include "support/WorkerPool.h"
#include "support/WorkerThread.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <cstdint>
#include <list>
#include <mutex>
#include <new>
#include <thread>

#if defined(_MSC_VER)
#include <intrin.h>
#endif

namespace quenmar::platform {

namespace {

// Long enough to carry a worker from one solve of a series to the next, short enough that an
// unused module (Windows) is soon unloaded.
constexpr std::chrono::milliseconds kIdleTime{500};

// A solve posts a job or two per block of pivots, microseconds apart; waking a sleeping thread
// takes tens of microseconds on a busy machine. So a worker out of work, and a caller waiting for
// its last pieces, first watch for a while without sleeping.
constexpr std::chrono::microseconds kSpinTime{100};

// A hint to the processor that this is a wait loop.
inline void Pause() {
#if defined(_MSC_VER) && (defined(_M_X64) || defined(_M_IX86))
    _mm_pause();
#elif (defined(__GNUC__) || defined(__clang__)) && (defined(__x86_64__) || defined(__i386__))
    __builtin_ia32_pause();
#else
    std::this_thread::yield();
#endif
}

// Spins until done() holds or kSpinTime has passed; returns done().
template <class Done> bool SpinUntil(Done done) {
    const auto deadline = std::chrono::steady_clock::now() + kSpinTime;
    for (unsigned k = 1;; ++k) {
        if (done()) {
            return true;
        }
        if (k % 64 == 0 && std::chrono::steady_clock::now() > deadline) {
            return done();
        }
        Pause();
    }
}

struct Job {
    ParallelBody body = nullptr;
    void* context = nullptr;
    std::size_t pieces = 0;
    unsigned helpers_allowed = 0; // workers that may join
    std::size_t next = 0;         // the first piece nobody has claimed
    // Pieces that have returned; changed under the pool's lock, watched without it.
    std::atomic<std::size_t> done{0};
    unsigned helpers = 0; // workers that have joined
    std::condition_variable finished;
    Job* next_job = nullptr; // in the pool's list
};

class WorkerPool {
public:
    void Run(std::size_t pieces, unsigned threads, ParallelBody body, void* context);
    void Stop(bool for_good);
    unsigned Count() {
        const std::lock_guard<std::mutex> lock(mutex_);
        return live_;
    }

private:
    struct Worker {
        WorkerPool* pool;
        WorkerThread thread;
        bool ended = false;
    };

    static void WorkerMain(void* argument);
    Job* FindJob();
    static void RunPieces(Job& job, std::unique_lock<std::mutex>& lock);
    void StartWorkers(unsigned wanted);
    std::list<Worker> TakeEnded();

    std::mutex mutex_;
    std::condition_variable work_;
    // Jobs whose callers are still claiming pieces, oldest first. A list through the jobs, which
    // live on their callers' stacks: the pool holds no memory once its workers are joined.
    Job* jobs_ = nullptr;
    std::list<Worker> workers_;            // started and not yet joined
    unsigned live_ = 0;                    // started and not yet ended
    unsigned idle_ = 0;                    // waiting for a job, watching or asleep
    unsigned starting_ = 0;                // started, not yet running: they will look for work
    unsigned sleeping_ = 0;                // of those, asleep on work_
    std::atomic<std::uint64_t> posted_{0}; // jobs posted so far, for the watching workers
    bool stopping_ = false;                // workers end; callers run alone
    bool stopped_for_good_ = false;
};

void WorkerPool::Run(std::size_t pieces, unsigned threads, ParallelBody body, void* context) {
    if (threads <= 1 || pieces <= 1) {
        for (std::size_t piece = 0; piece < pieces; ++piece) {
            body(context, piece);
        }
        return;
    }
    Job job;
    job.body = body;
    job.context = context;
    job.pieces = pieces;
    job.helpers_allowed = static_cast<unsigned>(std::min<std::size_t>(threads - 1, pieces - 1));
    std::list<Worker> ended;
    {
        std::unique_lock<std::mutex> lock(mutex_);
        const bool shared = !stopping_;
        if (shared) {
            ended = TakeEnded();
            Job** last = &jobs_;
            while (*last != nullptr) {
                last = &(*last)->next_job;
            }
            *last = &job;
            posted_.fetch_add(1);
            // Workers that have not run yet count as idle: where the system is slow to start
            // them, each job would otherwise add as many again.
            if (idle_ + starting_ < job.helpers_allowed) {
                StartWorkers(job.helpers_allowed - idle_ - starting_);
            }
            if (sleeping_ > 0) {
                work_.notify_all();
            }
        }
        RunPieces(job, lock);
        if (shared) {
            Job** link = &jobs_;
            while (*link != &job) {
                link = &(*link)->next_job;
            }
            *link = job.next_job;
        }
        if (job.done.load() != job.pieces) {
            lock.unlock();
            SpinUntil([&job] { return job.done.load() == job.pieces; });
            // Whichever worker counted the last piece touches the job until it lets go of the
            // lock: taking the lock here is what makes the job free to go.
            lock.lock();
        }
        job.finished.wait(lock, [&job] { return job.done.load() == job.pieces; });
    }
    for (Worker& worker : ended) {
        worker.thread.Join();
    }
}

// Under the lock; claims pieces until none is left. The job may cease to exist as soon as the
// lock is released after its last piece has been counted.
void WorkerPool::RunPieces(Job& job, std::unique_lock<std::mutex>& lock) {
    while (job.next < job.pieces) {
        const std::size_t piece = job.next++;
        lock.unlock();
        job.body(job.context, piece);
        lock.lock();
        if (job.done.fetch_add(1) + 1 == job.pieces) {
            job.finished.notify_all();
        }
    }
}

Job* WorkerPool::FindJob() {
    for (Job* job = jobs_; job != nullptr; job = job->next_job) {
        if (job->next < job->pieces && job->helpers < job->helpers_allowed) {
            return job;
        }
    }
    return nullptr;
}

// Under the lock. A thread the system refuses is a helper less.
void WorkerPool::StartWorkers(unsigned wanted) {
    for (unsigned k = 0; k < wanted; ++k) {
        Worker& worker = workers_.emplace_back();
        worker.pool = this;
        if (!worker.thread.Start(&WorkerMain, &worker)) {
            workers_.pop_back();
            return;
        }
        ++live_;
        ++starting_;
    }
}

// Under the lock: the workers that have ended, to be joined without it.
std::list<WorkerPool::Worker> WorkerPool::TakeEnded() {
    std::list<Worker> ended;
    for (auto it = workers_.begin(); it != workers_.end();) {
        const auto next = std::next(it);
        if (it->ended) {
            ended.splice(ended.end(), workers_, it);
        }
        it = next;
    }
    return ended;
}

void WorkerPool::WorkerMain(void* argument) {
    Worker& self = *static_cast<Worker*>(argument);
    WorkerPool& pool = *self.pool;
    std::unique_lock<std::mutex> lock(pool.mutex_);
    --pool.starting_;
    for (;;) {
        if (Job* const job = pool.FindJob(); job != nullptr && !pool.stopping_) {
            ++job->helpers;
            RunPieces(*job, lock);
            continue;
        }
        if (pool.stopping_) {
            break;
        }
        ++pool.idle_;
        const std::uint64_t seen = pool.posted_.load();
        lock.unlock();
        SpinUntil([&pool, seen] { return pool.posted_.load() != seen; });
        lock.lock();
        ++pool.sleeping_;
        const bool woken = pool.work_.wait_for(
            lock, kIdleTime, [&pool] { return pool.stopping_ || pool.FindJob() != nullptr; });
        --pool.sleeping_;
        --pool.idle_;
        if (!woken) {
            break;
        }
    }
    --pool.live_;
    self.ended = true;
    // From here on `self` belongs to whoever joins this thread.
}

void WorkerPool::Stop(bool for_good) {
    std::list<Worker> all;
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        stopping_ = true;
        stopped_for_good_ = stopped_for_good_ || for_good;
        all.splice(all.end(), workers_);
        work_.notify_all();
    }
    for (Worker& worker : all) {
        worker.thread.Join();
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = stopped_for_good_;
}

// Created on first use and never destroyed: on Windows its end could only come under the loader
// lock, where its workers can no longer be waited for; elsewhere the teardown below stops it.
std::atomic<WorkerPool*> g_pool{nullptr};

WorkerPool& Pool() {
    alignas(WorkerPool) static unsigned char storage[sizeof(WorkerPool)];
    static WorkerPool* const pool = [] {
        WorkerPool* const created = ::new (static_cast<void*>(storage)) WorkerPool;
        g_pool.store(created);
        return created;
    }();
    return *pool;
}

#ifndef _WIN32
// Runs when the library is unloaded or the process ends: no worker may outlive the code.
struct PoolTeardown {
    PoolTeardown() = default;
    PoolTeardown(const PoolTeardown&) = delete;
    PoolTeardown& operator=(const PoolTeardown&) = delete;
    ~PoolTeardown() {
        if (WorkerPool* const pool = g_pool.load(); pool != nullptr) {
            pool->Stop(true);
        }
    }
};
PoolTeardown g_teardown;
#endif

} // namespace

void RunInParallel(std::size_t pieces, unsigned threads, ParallelBody body, void* context) {
    if (threads <= 1 || pieces <= 1) {
        for (std::size_t piece = 0; piece < pieces; ++piece) {
            body(context, piece);
        }
        return;
    }
    Pool().Run(pieces, threads, body, context);
}

void StopWorkerThreads() {
    if (WorkerPool* const pool = g_pool.load(); pool != nullptr) {
        pool->Stop(false);
    }
}

unsigned WorkerThreadCount() {
    WorkerPool* const pool = g_pool.load();
    return pool != nullptr ? pool->Count() : 0;
}

} // namespace quenmar::platform
