// Records the messages and the progress calls of a dense solve in one sequence, in the order in
// which they happen, and counts those made from another thread than the one that made the log.
#pragma once

#include "DenseReference.h"

#include "helpers/SolverClasses.h"

#include <atomic>
#include <thread>
#include <vector>

class DenseEventLog {
public:
    DenseEventLog() {
        Store().clear();
        Owner() = std::this_thread::get_id();
        ForeignCount() = 0;
        previous_ = SetDebugOutputSink(&OnMessage);
    }
    ~DenseEventLog() { SetDebugOutputSink(previous_); }
    DenseEventLog(const DenseEventLog&) = delete;
    DenseEventLog& operator=(const DenseEventLog&) = delete;

    /// The progress callback to hand to the solver.
    static void OnProgress(int step, int count) {
        if (FromOwner()) {
            Store().push_back(DenseEvent::Progress(step, count));
        }
    }

    const std::vector<DenseEvent>& Events() const { return Store(); }
    /// Messages and calls that came from another thread (and are not in Events()).
    int ForeignCalls() const { return ForeignCount(); }
    void Clear() { Store().clear(); }

private:
    static std::vector<DenseEvent>& Store() {
        static std::vector<DenseEvent> events;
        return events;
    }
    static void OnMessage(const wchar_t* text) {
        if (FromOwner()) {
            Store().push_back(DenseEvent::Message(text));
        }
    }
    static std::thread::id& Owner() {
        static std::thread::id owner;
        return owner;
    }
    static std::atomic<int>& ForeignCount() {
        static std::atomic<int> count{0};
        return count;
    }
    static bool FromOwner() {
        if (std::this_thread::get_id() == Owner()) {
            return true;
        }
        ++ForeignCount();
        return false;
    }

    DebugOutputSink previous_ = nullptr;
};
