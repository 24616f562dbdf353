/*
 * Checks where the solver's messages go as the output sink is replaced, reset and put back. A
 * solver whose function has no real root sends one fixed message, which the tests look for in the
 * installed sink or on standard error. The chosen sink outlives a test, so each test puts back the
 * one it found.
 */
#include "helpers/MessageCapture.h"

#include "helpers/SolverClasses.h"
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<std::wstring> g_second;
void SecondSink(const wchar_t* text) {
    g_second.emplace_back(text);
}

struct Bisection : CalcEquationErFenFa {
    Bisection() : CalcEquationErFenFa(0.0, 1.0, 1, 10, 1e-9) {}
    double CalcFunValue(double x) override { return x * x + 1.0; } // no real root
};

TEST(DebugOutput, SinkReceivesEachMessageWholeAndReturnsThePreviousSink) {
    MessageCapture capture;
    g_second.clear();
    DebugOutputSink capturing = SetDebugOutputSink(&SecondSink);
    // MessageCapture has its own sink in place here; null would mean the default one.
    ASSERT_NE(capturing, nullptr);

    Bisection solver;
    double x = 0.0;
    EXPECT_EQ(solver.ClacValue(x), 0);
    EXPECT_EQ(g_second, std::vector<std::wstring>{L"方程没有找到有根区间"});
    EXPECT_TRUE(capture.Messages().empty());

    EXPECT_EQ(SetDebugOutputSink(capturing), &SecondSink);
}

TEST(DebugOutput, DefaultSinkWritesUtf8LineToStandardError) {
    const DebugOutputSink saved = SetDebugOutputSink(nullptr);
    Bisection solver;
    double x = 0.0;
    testing::internal::CaptureStderr();
    EXPECT_EQ(solver.ClacValue(x), 0);
    const std::string written = testing::internal::GetCapturedStderr();
    SetDebugOutputSink(saved);
#ifdef _WIN32
    EXPECT_EQ(written, ""); // the default there is OutputDebugStringW
#else
    // The same ten characters at three UTF-8 bytes each, then the newline that the default sink
    // adds.
    EXPECT_EQ(written, "\xE6\x96\xB9\xE7\xA8\x8B\xE6\xB2\xA1\xE6\x9C\x89\xE6\x89\xBE\xE5\x88\xB0"
                       "\xE6\x9C\x89\xE6\xA0\xB9\xE5\x8C\xBA\xE9\x97\xB4\n");
#endif
}

TEST(DebugOutput, NullRestoresTheDefaultAndIsReportedAsSuch) {
    const DebugOutputSink saved = SetDebugOutputSink(&SecondSink);
    EXPECT_EQ(SetDebugOutputSink(nullptr), &SecondSink);
    EXPECT_EQ(SetDebugOutputSink(saved), nullptr);
}

} // namespace
