// The classic test problems of bracketing root finders: the fifteen families of Alefeld, Potra
// and Shi (ACM TOMS 21(3), 1995, table I) with their parameters and intervals, the problems the
// scipy test suite brackets with [0.5, sqrt(3)], and a few textbook ones. Shared by the tests,
// which record the evaluations each needs, and the benchmark beside scipy's brentq.
#pragma once

#include <cmath>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

// In each entry built below, a < b and f has opposite signs at the two ends, which a bracketing
// solver needs; a new entry must keep to this. The name is also the key under which the test
// records its evaluations.
struct RootProblem {
    std::string name;
    std::function<double(double)> f;
    double a;
    double b;
};

inline std::vector<RootProblem> ClassicRootProblems() {
    const double pi = 3.141592653589793;
    std::vector<RootProblem> problems;
    // The functions outlive the loops that create them, so the lambdas passed here capture n, a
    // and b by value.
    const auto add = [&](std::string name, std::function<double(double)> f, double a, double b) {
        problems.push_back(RootProblem{std::move(name), std::move(f), a, b});
    };
    // %g prints a whole number without decimals, giving "aps02 n=1". The longest name made here
    // has 28 characters, well within the buffer.
    const auto with = [](const char* family, double n) {
        char text[48];
        std::snprintf(text, sizeof text, "%s n=%g", family, n);
        return std::string(text);
    };

    add(
        "aps01", [](double x) { return std::sin(x) - x / 2; }, pi / 2, pi);
    for (int n = 1; n <= 19; ++n) {
        // The function is the same for each n; only the interval moves from one pair of
        // neighbouring poles to the next.
        const auto f = [](double x) {
            double sum = 0.0;
            for (int i = 1; i <= 20; ++i) {
                const double t = x - i * i;
                // The factor 2i - 5 is odd and so never 0, which means each i from 1 to 20 gives a
                // real pole at x = i * i.
                sum += (2 * i - 5) * (2 * i - 5) / (t * t * t);
            }
            return -2.0 * sum;
        };
        // The poles sit exactly on n^2 and (n + 1)^2, where t would be 0, so both ends step 1e-9
        // inwards: n = 1 gives 1 + 1e-9 to 4 - 1e-9. The last pole, at 400, limits n to 19.
        add(with("aps02", n), f, n * n + 1e-9, (n + 1) * (n + 1) - 1e-9);
    }
    const double aps03[][2] = {{-40, -1}, {-100, -2}, {-200, -3}};
    for (const auto& ab : aps03) {
        const double a = ab[0];
        const double b = ab[1];
        // The casts to int make the name read "a=-40" instead of "a=-40.000000". The root is x = 0
        // for all three pairs.
        add(
            "aps03 a=" + std::to_string(static_cast<int>(a)) +
                " b=" + std::to_string(static_cast<int>(b)),
            [a, b](double x) { return a * x * std::exp(b * x); }, -9, 31);
    }
    for (const double a : {0.2, 1.0}) {
        for (int n = 4; n <= 12; n += 2) {
            add(
                with(a == 1.0 ? "aps04 a=1" : "aps04 a=0.2", n),
                [a, n](double x) { return std::pow(x, n) - a; }, 0, 5);
        }
    }
    // For even n, x^n - 1 also vanishes at -1. Starting at -0.95 keeps that root out, so 1 is the
    // only one inside.
    for (int n = 8; n <= 14; n += 2) {
        add(
            with("aps04 a=1 [-0.95, 4.05]", n), [n](double x) { return std::pow(x, n) - 1; }, -0.95,
            4.05);
    }
    add(
        "aps05", [](double x) { return std::sin(x) - 0.5; }, 0, 1.5);
    for (const int n : {1, 2, 3, 4, 5, 20, 40, 60, 80, 100}) {
        // The values at the ends are -1 and 1 whatever n is; a larger n only makes the rise near 0
        // steeper.
        add(
            with("aps06", n),
            [n](double x) { return 2 * x * std::exp(-n) - 2 * std::exp(-n * x) + 1; }, 0, 1);
    }
    for (const int n : {5, 10, 20}) {
        add(
            with("aps07", n),
            [n](double x) {
                const double t = 1 - n * x;
                return (1 + (1 - n) * (1 - n)) * x - t * t;
            },
            0, 1);
    }
    // For n = 2 the function reduces to 2x - 1, a straight line, which is why three evaluations
    // are recorded for it.
    for (const int n : {2, 5, 10, 15, 20}) {
        add(
            with("aps08", n), [n](double x) { return x * x - std::pow(1 - x, n); }, 0, 1);
    }
    for (const int n : {1, 2, 4, 5, 8, 15, 20}) {
        add(
            with("aps09", n),
            [n](double x) {
                const double t = 1 - n * x;
                return (1 + std::pow(1 - n, 4)) * x - t * t * t * t;
            },
            0, 1);
    }
    for (const int n : {1, 5, 10, 15, 20}) {
        add(
            with("aps10", n), [n](double x) { return std::exp(-n * x) * (x - 1) + std::pow(x, n); },
            0, 1);
    }
    for (const int n : {2, 5, 15, 20}) {
        // The root is 1 / n, at least 0.05 here, while x = 0 is a pole, so the interval starts at
        // 0.01 between the two.
        add(
            with("aps11", n), [n](double x) { return (n * x - 1) / ((n - 1) * x); }, 0.01, 1);
    }
    for (int n = 2; n <= 33; ++n) {
        // Takes n = 2 to 6, then only odd values up to 33, 19 problems in all. The root is x = n.
        if (n > 6 && n % 2 == 0) {
            continue;
        }
        add(
            with("aps12", n), [n](double x) { return std::pow(x, 1.0 / n) - std::pow(n, 1.0 / n); },
            1, 100);
    }
    // exp underflows for |x| below about 0.036, so f is exactly 0 around the root as well as at
    // it.
    add(
        "aps13", [](double x) { return x == 0 ? 0.0 : x * std::exp(-1 / (x * x)); }, -1, 4);
    for (int n = 1; n <= 40; ++n) {
        // Constant for x < 0 and continuous at 0, where both branches give -n / 20. The factor n /
        // 20 only scales f, in line with the same count of 21 recorded for each n.
        add(
            with("aps14", n),
            [n](double x) { return x >= 0 ? n / 20.0 * (x / 1.5 + std::sin(x) - 1) : -n / 20.0; },
            -1e4, pi / 2);
    }
    std::vector<int> aps15;
    for (int n = 20; n <= 40; ++n) {
        aps15.push_back(n);
    }
    for (int n = 100; n <= 1000; n += 100) {
        aps15.push_back(n);
    }
    for (const int n : aps15) {
        add(
            with("aps15", n),
            [n](double x) {
                // Flat at -0.859 on the left and at e - 1.859 on the right, with a rise between 0
                // and 2e-3 / (1 + n), where the exponent reaches 1. For n = 1000 the rise is about
                // 2e-6 wide in an interval of length 1e4. From n = 20 on it ends before 1e-4, so
                // the right end lies on the upper flat part.
                if (x < 0) {
                    return -0.859;
                }
                if (x > 2e-3 / (1 + n)) {
                    return std::exp(1.0) - 1.859;
                }
                return std::exp((n + 1) * x / 2 * 1000) - 1.859;
            },
            -1e4, 1e-4);
    }

    const double sqrt3 = std::sqrt(3.0);
    add(
        "scipy f1", [](double x) { return x * (x - 1); }, 0.5, sqrt3);
    add(
        "scipy f2", [](double x) { return x * x - 1; }, 0.5, sqrt3);
    // Of the roots 0, 1, 2 and 3 only 1 lies between 0.5 and sqrt(3).
    add(
        "scipy f3", [](double x) { return x * (x - 1) * (x - 2) * (x - 3); }, 0.5, sqrt3);
    // Jumps from about -0.9 to 1.1 at 1, and is 0 only if x hits 1 exactly.
    add(
        "scipy f4 (step)", [](double x) { return x > 1   ? 1 + 0.1 * x
                                                 : x < 1 ? -1 + 0.1 * x
                                                         : 0; },
        0.5, sqrt3);
    // The test for x = 1 avoids the division by zero; on either side the sign goes from positive
    // to negative through the pole.
    add(
        "scipy f5 (pole)", [](double x) { return x != 1 ? 1 / (1 - x) : 0; }, 0.5, sqrt3);

    add(
        "x^3 - 2x - 5", [](double x) { return x * x * x - 2 * x - 5; }, 2, 3);
    add(
        "cos x - x", [](double x) { return std::cos(x) - x; }, 0, 1);
    add(
        "exp x - 2", [](double x) { return std::exp(x) - 2; }, 0, 1);
    add(
        "x^2 - 2", [](double x) { return x * x - 2; }, 0, 2);
    return problems;
}
