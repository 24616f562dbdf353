// Bisection and the root-bracket search written step by step from the algorithm's statement,
// with nothing reused: f is evaluated wherever the statement names a value of f, and the search
// goes on walking after a raised flag (no later test can succeed, so the result is the same).
//
// One difference from a literal reading is deliberate and shared with the library: a NaN value
// of f at a midpoint ends the halving as a failure of f, not as a root.
#pragma once

#include "ScriptedPolynomial.h"
#include "StaticsReference.h"

#include <cmath>
#include <string>
#include <vector>

class BisectionReference {
public:
    BisectionReference(const ScriptedPolynomial& f, std::vector<double>& points,
                       std::vector<std::wstring>& messages, double start, double step,
                       int step_count, int max_iter, double eps)
        : eps(eps), start(start), step(step), step_count(step_count), max_iter(max_iter), f_(&f),
          points_(&points), messages_(&messages) {}

    int CalcYouGenQuJian(double from, double by, int count, double& first_end, double& second_end) {
        flag_during_search = false;
        const double f_start = F(from);
        if (StaticsReference::DoubleIsZero(f_start) == 1 && error == 0) {
            first_end = from - by * 0.5;
            second_end = from + by * 0.5;
            return 1;
        }
        if (error != 0) {
            flag_during_search = true;
            return 0;
        }
        for (long long k = 1; k <= count; ++k) {
            const double d = static_cast<double>(k) * by;
            double x = from + d;
            if (StaticsReference::DoubleIsZero(F(x)) == 1 && error == 0) {
                first_end = x - by * 0.5;
                second_end = x + by * 0.5;
                return 1;
            }
            if (F(x) * F(from) < 0 && error == 0) {
                first_end = from;
                second_end = x;
                return 1;
            }
            x = from - d;
            if (StaticsReference::DoubleIsZero(F(x)) == 1 && error == 0) {
                first_end = x - by * 0.5;
                second_end = x + by * 0.5;
                return 1;
            }
            if (F(x) * F(from) < 0 && error == 0) {
                first_end = x;
                second_end = from;
                return 1;
            }
        }
        flag_during_search = error != 0;
        return 0;
    }

    int ClacValue(double& x) {
        double a = 0.0;
        double b = 0.0;
        if (CalcYouGenQuJian(start, step, step_count, a, b) == 0) {
            messages_->push_back(L"方程没有找到有根区间");
            return 0;
        }
        double mid = (a + b) * 0.5;
        int counter = 1;
        double fm = F(mid);
        while (std::fabs(fm) > eps && counter < max_iter) {
            if (error != 0) {
                break;
            }
            if (F(mid) * F(a) < 0) {
                b = mid;
            } else {
                a = mid;
            }
            mid = (a + b) * 0.5;
            counter = counter + 1;
            fm = F(mid);
        }
        if (error != 0 || std::isnan(fm)) {
            messages_->push_back(L"在求解时,数学函数发生异常");
            return 0;
        }
        if (std::fabs(fm) > eps) {
            messages_->push_back(L"完成指定的递归次数扔不能求解");
            return 0;
        }
        x = mid;
        return 1;
    }

    int isExistYouGenQuJian() {
        double first_end = 0.0;
        double second_end = 0.0;
        return CalcYouGenQuJian(start, step, step_count, first_end, second_end);
    }

    double eps;
    int error = 0;
    double start;
    double step;
    int step_count;
    int max_iter;
    /// Whether the last search ended on a raised flag, after which the library may evaluate less.
    bool flag_during_search = false;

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
