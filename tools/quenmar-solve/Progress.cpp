// The progress bar: "[#####     ]  50%  500/1000".
#include "Progress.h"
#include "Platform.h"

#include <string>
#include <utility>

// Keeps a chain of live bars: the constructor puts the new object at the head and remembers the
// former one, and the destructor puts that one back. The static functions reach only the head, so
// objects must die in the reverse order of their creation. Update decides whether a redraw is due,
// Draw paints, and line_open_ records whether the cursor still stands on an unfinished bar.
Progress* Progress::current_ = nullptr;

Progress::Progress(std::FILE* stream, std::string label, std::string unit)
    : stream_(stream), label_(std::move(label)), unit_(std::move(unit)),
      active_(platform::IsTerminal(stream)), previous_(current_) {
    current_ = this;
}

Progress::~Progress() {
    if (line_open_) {
        std::fputc('\n', stream_);
        std::fflush(stream_);
    }
    current_ = previous_;
}

void Progress::Update(int step, int total) {
    if (!active_ || finished_ || total <= 0 || step <= 0 || step > total) {
        return;
    }
    // The product is formed in long long because step * 100 overflows a 32-bit int from about 21.5
    // million steps.
    const int percent = static_cast<int>(static_cast<long long>(step) * 100 / total);
    // After Interrupt() the line is closed, so the bar is redrawn even at an unchanged percentage.
    if (percent != shown_percent_ || !line_open_) {
        Draw(step, total, percent);
    }
    if (step == total && line_open_) {
        std::fputc('\n', stream_);
        std::fflush(stream_);
        line_open_ = false;
        finished_ = true;
    }
}

void Progress::Draw(int step, int total, int percent) {
    constexpr int kWidth = 30;
    // Rounds down, so 500 of 1000 fills 15 places and only the last step fills all 30.
    const int filled = static_cast<int>(static_cast<long long>(step) * kWidth / total);
    std::string bar(static_cast<std::size_t>(filled), '#');
    bar.append(static_cast<std::size_t>(kWidth - filled), ' ');
    std::fprintf(stream_, "\r%s[%s] %3d%%  %d/%d%s", label_.c_str(), bar.c_str(), percent, step,
                 total, unit_.c_str());
    std::fflush(stream_);
    shown_percent_ = percent;
    line_open_ = true;
}

void Progress::Interrupt() {
    if (line_open_) {
        std::fputc('\n', stream_);
        std::fflush(stream_);
        line_open_ = false;
    }
}

void Progress::Report(int step, int total) {
    // The solver may report while no bar exists; the call then does nothing.
    if (current_ != nullptr) {
        current_->Update(step, total);
    }
}

void Progress::InterruptCurrent() {
    if (current_ != nullptr) {
        current_->Interrupt();
    }
}
