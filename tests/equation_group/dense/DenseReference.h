// A plain model of the dense Gauss-Jordan solver, written for clarity, not speed: kernels and the
// solver class are checked against it bit for bit (any NaN for any NaN, see helpers/NaNRule.h),
// the messages and progress calls included.
#pragma once

#include "helpers/NaNRule.h"

#include <cmath>
#include <cstddef>
#include <ostream>
#include <string>
#include <utility>
#include <vector>

/// One thing a solve does that a caller can observe: a message or a progress call.
struct DenseEvent {
    enum class Kind { Message, Progress };

    static DenseEvent Message(std::wstring text) { return {Kind::Message, std::move(text), 0, 0}; }
    static DenseEvent Progress(int step, int count) { return {Kind::Progress, {}, step, count}; }

    /// Texts compare by nanrule::SameText(): a NaN may print with either sign.
    bool operator==(const DenseEvent& other) const {
        return kind == other.kind && nanrule::SameText(text, other.text) && step == other.step &&
               count == other.count;
    }
    bool operator!=(const DenseEvent& other) const { return !(*this == other); }

    Kind kind;
    std::wstring text;
    int step;
    int count;
};

inline std::ostream& operator<<(std::ostream& out, const DenseEvent& event) {
    if (event.kind == DenseEvent::Kind::Progress) {
        return out << "progress(" << event.step << ", " << event.count << ")";
    }
    out << "message \"";
    for (wchar_t c : event.text) {
        if (c >= 0x20 && c < 0x7f) {
            out << static_cast<char>(c);
        } else {
            out << "\\u" << std::hex << static_cast<unsigned long>(c) << std::dec;
        }
    }
    return out << "\"";
}

/// The events without the progress calls: what a solve without a callback reports.
inline std::vector<DenseEvent> MessagesOnly(const std::vector<DenseEvent>& events) {
    std::vector<DenseEvent> messages;
    for (const DenseEvent& event : events) {
        if (event.kind == DenseEvent::Kind::Message) {
            messages.push_back(event);
        }
    }
    return messages;
}

/// \brief The augmented matrix of n equations in the solver's layout, and the solve on it.
///
/// Row r, column k is a[r * (n + 2) + k]: rows 1..n hold the equations, column 0 the constant
/// terms, columns 1..n the coefficients, column n + 1 the solutions; row 0 is never used.
struct DenseReference {
    explicit DenseReference(unsigned n)
        : n(n), a((std::size_t(n) + 1) * (std::size_t(n) + 2), 0.0) {}

    double& A(std::size_t r, std::size_t k) { return a.at(r * (std::size_t(n) + 2) + k); }

    static bool IsZero(double x) { return std::fabs(x) < 1e-16; }

    /// The text of the zero-pivot message. A zero pivot has a magnitude below 1e-16, so "%lf"
    /// prints it as 0.000000, with the sign of the pivot.
    static std::wstring PivotMessage(std::size_t i, double p) {
        const std::wstring index = std::to_wstring(i);
        return L"EQS:A" + index + index + L" value:" +
               (std::signbit(p) ? L"-0.000000" : L"0.000000") +
               L"   不能为零，方程组中有可能有等价方程,解方程失败!";
    }

    /// Elimination steps 1..n; every step ends with a progress event.
    void Eliminate() {
        for (std::size_t i = 1; i <= n; ++i) {
            EliminateStep(i);
        }
    }

    /// Elimination step i alone (the steps before it done), ending with its progress event.
    /// Rows are reached through pointers, unchecked, so that the fuzz harnesses can afford
    /// systems of a few hundred unknowns under the sanitizers.
    void EliminateStep(std::size_t i) {
        const std::size_t stride = std::size_t(n) + 2;
        double* const rows = a.data();
        double* const pivot_row = rows + i * stride;
        const double p = pivot_row[i];
        if (IsZero(p)) {
            events.push_back(DenseEvent::Message(PivotMessage(i, p)));
            pivot_row[i] = 1e-13;
        }
        for (std::size_t j = 1; j <= n; ++j) {
            double* const row = rows + j * stride;
            if (j == i) {
                continue;
            }
            if (IsZero(row[i])) {
                continue;
            }
            const double f = row[i] / pivot_row[i];
            for (std::size_t k = i; k <= n; ++k) {
                const double product = f * pivot_row[k];
                row[k] = row[k] - product;
            }
            const double product = f * pivot_row[0];
            row[0] = row[0] - product;
        }
        events.push_back(DenseEvent::Progress(static_cast<int>(i), static_cast<int>(n)));
    }

    /// The whole solve: diagonal pre-check, elimination, solution column.
    /// \returns 1 on success, 0 when the pre-check fails (the matrix is then unchanged).
    int CalcValue() {
        bool diagonal_ok = n > 0;
        for (std::size_t i = 1; diagonal_ok && i <= n; ++i) {
            if (IsZero(A(i, i))) {
                const std::wstring index = std::to_wstring(i);
                events.push_back(DenseEvent::Message(L"EQS:A" + index + index + L"不能为零"));
                diagonal_ok = false;
            }
        }
        if (!diagonal_ok) {
            events.push_back(DenseEvent::Message(L"EQS:数据有问题"));
            return 0;
        }
        Eliminate();
        for (std::size_t i = 1; i <= n; ++i) {
            A(i, n + 1) = A(i, 0) / A(i, i);
        }
        return 1;
    }

    unsigned n;
    std::vector<double> a;
    std::vector<DenseEvent> events;
};
