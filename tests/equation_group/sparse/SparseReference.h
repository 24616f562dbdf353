// The sparse solver's algorithm written out plainly, column by column, on std::unordered_map
// rows: the reference that the library's solver must match bit for bit, and the benchmarks'
// baseline.
#pragma once

#include "helpers/SolverClasses.h"

#include <cwchar>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

// Eliminates without exchanging rows, clearing each pivot's column above and below it. Row i of
// the system is rows_[i], with rows_[0] unused; one map holds the coefficients under 1..n, the
// right-hand side under 0 and the solution under kSolutionKey.
class SparseReference {
public:
    using Row = std::unordered_map<int, double>;

    // Solutions share the map with the coefficients, so this key must stay above every column: n
    // has to be below 60000.
    static constexpr int kSolutionKey = 60000;

    explicit SparseReference(unsigned int n) : n_(n) {
        if (n == 0) {
            return;
        }
        rows_.resize(n + 1);
        for (unsigned int i = 1; i <= n; ++i) {
            rows_[i].reserve(n);
        }
    }

    int SetParam(unsigned int i, unsigned int j, double value) {
        if (!ChackIJ(i, j)) {
            return 0;
        }
        SP(i, j, value);
        return 1;
    }

    int GetParam(unsigned int i, unsigned int j, double& value) {
        if (!ChackIJ(i, j)) {
            return 0;
        }
        const auto found = rows_[i].find(static_cast<int>(j));
        // An absent entry gives 0 without a message and leaves value untouched, unlike an index
        // out of range, which writes one.
        if (found == rows_[i].end()) {
            return 0;
        }
        value = found->second;
        return 1;
    }

    int GetX(unsigned int i, double& x) {
        if (i == 0) {
            Write(L"EQS:i的值不能小于等于零");
            return 0;
        }
        if (i > n_) {
            Write(L"EQS:i,j的值不合理");
            return 0;
        }
        const auto found = rows_[i].find(kSolutionKey);
        if (found == rows_[i].end()) {
            return 0;
        }
        x = found->second;
        return 1;
    }

    int CalcValue() {
        if (!DataChack()) {
            Write(L"EQS:数据有问题");
            return 0;
        }
        for (unsigned int i = 1; i <= n_; ++i) {
            const double p = GP(i, i);
            // A failure here keeps everything the earlier pivots did to the rows, and a later
            // CalcValue starts from those transformed rows.
            if (CalcEquation::DoubleIsZero(p)) {
                Write(Format(
                    L"EQS:A%d%d : value:%lf   不能为零，方程组中有可能有等价方程,解方程失败!",
                    static_cast<int>(i), static_cast<int>(i), p));
                return 0;
            }
            for (unsigned int j = 1; j <= n_; ++j) {
                if (j == i) {
                    continue;
                }
                // The factor is taken before the inner loop, whose first step, k = i, overwrites
                // or removes GP(j, i).
                const double f = GP(j, i) / GP(i, i);
                if (GP(j, i) == 0.0) {
                    continue;
                }
                for (unsigned int k = i; k <= n_; ++k) {
                    // With pivot row {2, 4} and row j {3, 7}, f is 1.5: column 1 becomes 3 - 3 = 0
                    // and is removed, column 2 becomes 7 - 6 = 1. Columns the pivot row lacks are
                    // computed as well, because 0.0 * f is NaN for an infinite or NaN f.
                    const double v = GP(j, k) - GP(i, k) * f;
                    if (v == 0.0) {
                        DP(j, k);
                    } else {
                        SP(j, k, v);
                    }
                }
                // Unlike the coefficients, the right-hand side is stored even when it becomes
                // zero, so column 0 exists in every updated row.
                SP(j, 0, GP(j, 0) - GP(i, 0) * f);
            }
        }
        for (unsigned int i = 1; i <= n_; ++i) {
            // Pivots are never scaled to 1, so the division by the diagonal happens here, once all
            // columns are cleared.
            SP(i, kSolutionKey, GP(i, 0) / GP(i, i));
        }
        return 1;
    }

    // Replacing the rows drops the solutions together with the coefficients; recorded messages
    // remain.
    void ReSetParam() {
        if (n_ != 0) {
            rows_.assign(n_ + 1, Row());
        }
    }

    void DebugOutInfo() {
        for (unsigned int i = 1; i <= n_; ++i) {
            for (unsigned int k = 1; k <= n_; ++k) {
                Write(
                    Format(L"EQS:A%d%d = %lf", static_cast<int>(i), static_cast<int>(k), GP(i, k)));
            }
        }
    }

    const Row& RowAt(unsigned int i) const { return rows_.at(i); }
    const std::vector<std::wstring>& Messages() const { return messages_; }
    void ClearMessages() { messages_.clear(); }

private:
    int ChackIJ(unsigned int i, unsigned int j) {
        if (i == 0) {
            Write(L"EQS:i的值不能小于等于零");
            return 0;
        }
        if (i > n_ || j > n_) {
            Write(L"EQS:i,j的值不合理");
            return 0;
        }
        return 1;
    }

    int DataChack() {
        if (n_ == 0) {
            return 0;
        }
        for (unsigned int i = 1; i <= n_; ++i) {
            // The comparison is exact: a tiny diagonal or a NaN passes here and meets DoubleIsZero
            // only when it becomes the pivot.
            if (GP(i, i) == 0.0) {
                Write(L"EQS:Aii不能为零");
                return 0;
            }
        }
        return 1;
    }

    void SP(unsigned int i, unsigned int j, double value) {
        rows_.at(i)[static_cast<int>(j)] = value;
    }
    double GP(unsigned int i, unsigned int j) const {
        const Row& row = rows_.at(i);
        const auto found = row.find(static_cast<int>(j));
        // Looking up with find keeps a read from inserting an entry, as operator[] would, which
        // would change what GetParam reports as present.
        return found == row.end() ? 0.0 : found->second;
    }
    void DP(unsigned int i, unsigned int j) { rows_.at(i).erase(static_cast<int>(j)); }

    void Write(std::wstring text) { messages_.push_back(std::move(text)); }

    static std::wstring Format(const wchar_t* format, int i, int k, double value) {
        std::vector<wchar_t> buffer(1024);
        // A negative result covers text that does not fit. The largest double has 309 digits
        // before the point in %lf, so the buffer leaves ample room.
        const int written = std::swprintf(buffer.data(), buffer.size(), format, i, k, value);
        return written < 0 ? std::wstring(L"<format failed>")
                           : std::wstring(buffer.data(), static_cast<std::size_t>(written));
    }

    unsigned int n_;
    std::vector<Row> rows_;
    std::vector<std::wstring> messages_;
};
