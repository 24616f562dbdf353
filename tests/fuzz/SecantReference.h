// The secant solver written step by step from the algorithm's statement. Its evaluations of f
// are fixed exactly (at the current point, at the previous point, at the current point again),
// so a harness can compare them call by call.
#pragma once

#include "ScriptedPolynomial.h"

#include <cmath>
#include <string>
#include <vector>

// Keeps the parameters and the error flag between solves and borrows f and both logs, which must
// outlive it. A copy writes to the same logs.
class SecantReference {
public:
    SecantReference(const ScriptedPolynomial& f, std::vector<double>& points,
                    std::vector<std::wstring>& messages, double x0, double x1, int max_iter,
                    double x_eps)
        : x0(x0), x1(x1), x_eps(x_eps), max_iter(max_iter), f_(&f), points_(&points),
          messages_(&messages) {}

    // Leaves the error flag alone: one raised before this call still fails the next solve.
    void InitData(double new_x0, double new_x1, int new_max_iter, double new_x_eps) {
        x0 = new_x0;
        x1 = new_x1;
        max_iter = new_max_iter;
        x_eps = new_x_eps;
    }

    // With f = x - 3, x0 = 0 and x1 = 1, the first pass gives d = 1 and next = 3; the second finds
    // no further step, sets x = 3 and returns 1.
    int ClacValue(double& x) {
        double previous = x0;
        double current = x1;
        long long counter = 0;
        int result = 0;
        for (;;) {
            const double f_current = F(current);
            const double f_previous = F(previous);
            const double d = f_current - f_previous;
            // A NaN difference fails this test, so the solve goes on until the limit or the flag
            // stops it.
            if (std::fabs(d) <= 1e-13) {
                messages_->push_back(L"除数为零,失败退出!");
                break;
            }
            // Evaluated again rather than reusing f_current, because an injection can change this
            // call alone.
            const double g = F(current);
            const double product = g * (current - previous);
            const double quotient = product / d;
            const double next = current - quotient;
            if (std::fabs(next - current) <= x_eps) {
                x = next;
                result = 1;
                break;
            }
            // The limit is tested after counting, so max_iter = 2 allows three passes, and zero or
            // a negative limit allows one.
            counter = counter + 1;
            previous = current;
            current = next;
            if (counter > max_iter) {
                break;
            }
            if (error != 0) {
                break;
            }
        }
        // A pass that converges with the flag raised has already written x, yet the solve returns
        // 0.
        if (error == 0) {
            return result;
        }
        messages_->push_back(L"数学函数出现异常!");
        return 0;
    }

    double x0;
    double x1;
    double x_eps;
    int max_iter;
    double eps = 1e-9;
    int error = 0;

private:
    double F(double x) {
        points_->push_back(x);
        const ScriptedPolynomial::Result result = f_->Evaluate(x, points_->size() - 1);
        if (result.raise_flag) {
            error = 1;
        }
        return result.value;
    }

    const ScriptedPolynomial* f_;
    std::vector<double>* points_;
    std::vector<std::wstring>* messages_;
};
