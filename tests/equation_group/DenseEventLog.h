// Records the messages and the progress calls of a dense solve in one sequence, in the order in
// which they happen.
#pragma once

#include "DenseReference.h"

#include "helpers/SolverClasses.h"

#include <vector>

class DenseEventLog {
public:
    DenseEventLog() {
        Store().clear();
        previous_ = SetDebugOutputSink(&OnMessage);
    }
    ~DenseEventLog() { SetDebugOutputSink(previous_); }
    DenseEventLog(const DenseEventLog&) = delete;
    DenseEventLog& operator=(const DenseEventLog&) = delete;

    /// The progress callback to hand to the solver.
    static void OnProgress(int step, int count) {
        Store().push_back(DenseEvent::Progress(step, count));
    }

    const std::vector<DenseEvent>& Events() const { return Store(); }
    void Clear() { Store().clear(); }

private:
    static std::vector<DenseEvent>& Store() {
        static std::vector<DenseEvent> events;
        return events;
    }
    static void OnMessage(const wchar_t* text) { Store().push_back(DenseEvent::Message(text)); }

    DebugOutputSink previous_ = nullptr;
};
