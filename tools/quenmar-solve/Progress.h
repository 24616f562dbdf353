// A progress bar for the dense solver's callback and for reading large files.
#pragma once

#include <cstdio>
#include <string>

/// \brief Draws a one-line progress bar on a stream, but only when that stream is a terminal.
///
/// One object at a time receives the dense solver's reports: while it lives, Report() (a plain
/// function, as the solver's callback must be) forwards to it. The bar is redrawn only when its
/// percentage changes, and ends with a line break once the last step is reported or the object
/// dies.
class Progress {
public:
    /// \param stream where to draw; nothing is ever written to it unless it is a terminal.
    /// \param label written before the bar, \p unit after the counts ("reading a.mtx ", " MB").
    explicit Progress(std::FILE* stream, std::string label = "", std::string unit = "");
    ~Progress();
    Progress(const Progress&) = delete;
    Progress& operator=(const Progress&) = delete;

    /// \returns true when the bar is drawn, i.e. the stream is a terminal.
    bool Active() const { return active_; }

    /// \brief Shows that \p step of \p total steps are done. Values outside 0 < step <= total
    /// are ignored, and so is everything after the last step has been shown.
    void Update(int step, int total);

    /// Ends the bar's unfinished line, so that text written next starts on a line of its own;
    /// the next Update() draws the bar again below it.
    void Interrupt();

    /// Update() on the object alive now, if any: the callback handed to the dense solver.
    static void Report(int step, int total);
    /// Interrupt() on the object alive now, if any.
    static void InterruptCurrent();

private:
    void Draw(int step, int total, int percent);

    std::FILE* stream_;
    std::string label_;
    std::string unit_;
    bool active_;
    bool line_open_ = false;
    bool finished_ = false; // the last step has been shown
    int shown_percent_ = -1;
    Progress* previous_;

    static Progress* current_;
};
