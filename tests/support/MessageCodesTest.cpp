// Every message carries its code: the last one per thread, and a sink that receives the code,
// the legacy text (the same text the legacy sink receives) and the English text.
#include "helpers/MessageCapture.h"
#include "helpers/SolverClasses.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <thread>
#include <vector>

namespace {

// Runs small solver calls with known outcomes and checks the code, the legacy text and the English
// text that each one reports. A table pairs each call with its result and its last code; one test
// reads that code back after the call, and another runs the call under the legacy capture and
// again under the coded one and compares the texts in order. The captures replace the sink in
// force and put the former one back when they end, so they must end in the reverse order of their
// creation. The remaining tests cover number formats, UTF-8 and threads.
struct Coded {
    MessageCode code;
    std::wstring legacy;
    std::wstring english;
};

// Installs itself as the coded sink for its lifetime and keeps the messages in the order they
// arrive.
class CodedCapture {
public:
    CodedCapture() { SetMessageSink(&Record, this, &previous_, &previous_user_); }
    ~CodedCapture() { SetMessageSink(previous_, previous_user_); }
    // The sink holds this object's address, and a copy would restore the previous sink a second
    // time, so copying is ruled out.
    CodedCapture(const CodedCapture&) = delete;
    CodedCapture& operator=(const CodedCapture&) = delete;

    std::vector<Coded> messages;

private:
    static void Record(MessageCode code, const wchar_t* legacy, const wchar_t* english,
                       void* user) {
        // `user` is the `this` handed over in the constructor. The texts are copied into strings
        // here, so the records do not depend on the pointers after the call.
        static_cast<CodedCapture*>(user)->messages.push_back({code, legacy, english});
    }
    MessageSink previous_ = nullptr;
    void* previous_user_ = nullptr;
};

// Bisection on x * x - 2, searched from 0 in steps of 1, so the sign changes between 1 and 2.
struct Root : CalcEquationErFenFa {
    Root(int step_count, int max_iter)
        : CalcEquationErFenFa(0.0, 1.0, step_count, max_iter, 1e-9) {}
    double CalcFunValue(double x) override {
        // An exact comparison: the error is raised only if the solver evaluates f at precisely
        // this point.
        if (x == raise_at) {
            SetError();
        }
        return x * x - 2.0;
    }
    // Far outside the points these searches visit, so by default no error is raised.
    double raise_at = 1e300;
};

struct Chord : CalcEquationXuanQueFa {
    Chord(double x0, double x1) : CalcEquationXuanQueFa(x0, x1, 5, 1e-9) {}
    double CalcFunValue(double x) override { return x * x - 2.0; }
};

// Both tolerances are 0, so a loose tolerance cannot end the search before the evaluation limit.
struct Interpolated : CalcEquationQuJianChaZhiFa {
    Interpolated(double a, double b, int max_eval)
        : CalcEquationQuJianChaZhiFa(a, b, max_eval, 0.0, 0.0) {}
    double CalcFunValue(double x) override {
        if (x == raise_at) {
            SetError();
        }
        return x * x - 2.0;
    }
    double raise_at = 1e300;
};

// Sets only the listed coefficients to 1. The table's rows rely on the others, among them the
// constant terms, counting as zero.
int DenseWith(unsigned n, std::initializer_list<std::pair<unsigned, unsigned>> ones) {
    CCalcEquGroupYueDangXiaoQuFa2 system(n);
    for (const auto& [i, j] : ones) {
        system.SetParam(i, j, 1.0);
    }
    return system.CalcValue();
}

int SparseWith(unsigned n, std::initializer_list<std::pair<unsigned, unsigned>> ones) {
    CCalcEquGroupYueDangXiaoQuFa system(n);
    for (const auto& [i, j] : ones) {
        system.SetParam(i, j, 1.0);
    }
    return system.CalcValue();
}

// `last` is the code left after the call, with QE_MESSAGE_NONE for a call that reports nothing.
// The calls run more than once, so each must give the same outcome every time.
struct Reason {
    const char* name;
    std::function<int()> call;
    int result;
    MessageCode last;
};

// One row per documented reason: the call's result and the code a caller reads afterwards.
const Reason kReasons[] = {
    {"bisection without a bracket",
     [] {
         // One step covers 0 to 1 only, where f goes from -2 to -1 without a change of sign.
         double x;
         return Root(1, 50).ClacValue(x);
     },
     0, QE_MESSAGE_BISECTION_NO_BRACKET},
    {"bisection's f fails",
     [] {
         Root root(10, 50);
         // 1.5 is the first midpoint of the bracket from 1 to 2.
         root.raise_at = 1.5;
         double x;
         return root.ClacValue(x);
     },
     0, QE_MESSAGE_BISECTION_FUNCTION_FAILED},
    {"bisection's limit",
     [] {
         // 29 halvings of a width of 1 leave about 1.9e-9, still above the 1e-9 asked for; a 30th
         // would leave about 9.3e-10.
         double x;
         return Root(10, 29).ClacValue(x);
     },
     0, QE_MESSAGE_BISECTION_ITERATION_LIMIT},
    {"secant's zero divisor",
     [] {
         // Equal starting points give f(x1) - f(x0) = 0, the divisor of the secant step.
         double x;
         return Chord(1.0, 1.0).ClacValue(x);
     },
     0, QE_MESSAGE_SECANT_ZERO_DIVISOR},
    {"secant's f fails",
     [] {
         Chord chord(1.0, 2.0);
         // Raised before the solve and not by f, so this row also needs ClacValue to keep an error
         // that is already set.
         chord.SetError();
         double x;
         return chord.ClacValue(x);
     },
     0, QE_MESSAGE_SECANT_FUNCTION_FAILED},
    {"secant solves",
     [] {
         double x;
         return Chord(1.0, 2.0).ClacValue(x);
     },
     1, QE_MESSAGE_NONE},
    {"bracketed interpolation without a sign change",
     [] {
         // f(2) = 2 and f(3) = 7 have the same sign.
         double x;
         return Interpolated(2.0, 3.0, 50).ClacValue(x);
     },
     0, QE_MESSAGE_BRACKETED_NO_BRACKET},
    {"bracketed interpolation's f fails",
     [] {
         Interpolated root(0.0, 2.0, 50);
         root.raise_at = 2.0;
         double x;
         return root.ClacValue(x);
     },
     0, QE_MESSAGE_BRACKETED_FUNCTION_FAILED},
    {"bracketed interpolation's limit",
     [] {
         double x;
         return Interpolated(0.0, 2.0, 4).ClacValue(x);
     },
     0, QE_MESSAGE_BRACKETED_EVALUATION_LIMIT},
    {"bracketed interpolation solves",
     [] {
         double x;
         return Interpolated(0.0, 2.0, 50).ClacValue(x);
     },
     1, QE_MESSAGE_NONE},
    {"row index 0", [] { return CCalcEquGroupYueDangXiaoQuFa2(2).SetParam(0, 1, 1.0); }, 0,
     QE_MESSAGE_ROW_INDEX_ZERO},
    {"column beyond n", [] { return CCalcEquGroupYueDangXiaoQuFa(2).SetParam(1, 3, 1.0); }, 0,
     QE_MESSAGE_INDEX_OUT_OF_RANGE},
    {"dense zero diagonal",
     [] {
         return DenseWith(2, {{1, 1}});
     },
     0, QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL},
    {"sparse zero diagonal",
     [] {
         return SparseWith(2, {{2, 2}});
     },
     0, QE_MESSAGE_NOT_SOLVED_ZERO_DIAGONAL},
    {"dense without unknowns", [] { return DenseWith(0, {}); }, 0,
     QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM},
    {"sparse without unknowns", [] { return SparseWith(0, {}); }, 0,
     QE_MESSAGE_NOT_SOLVED_EMPTY_SYSTEM},
    {"sparse pivot becomes zero",
     [] {
         // Eliminating the first column leaves 1 - 1 * 1 = 0 as the second pivot, which ends the
         // sparse solve.
         return SparseWith(2, {{1, 1}, {1, 2}, {2, 1}, {2, 2}});
     },
     0, QE_MESSAGE_SPARSE_ZERO_PIVOT},
    {"dense pivot replaced",
     [] {
         // The same matrix as in the sparse row above, but this solver replaces the zero pivot,
         // reports it and still returns 1.
         return DenseWith(2, {{1, 1}, {1, 2}, {2, 1}, {2, 2}});
     },
     1, QE_MESSAGE_DENSE_PIVOT_REPLACED},
    {"negative thread count",
     [] {
         // The setter's own result is not a success flag, so the row returns a fixed 1 and only
         // the code is tested.
         SetSolverThreadCount(-1);
         return 1;
     },
     1, QE_MESSAGE_THREAD_COUNT_NEGATIVE_IGNORED},
    {"instruction-set cap out of range",
     [] {
         SetSolverInstructionSetCap(4);
         return 1;
     },
     1, QE_MESSAGE_INSTRUCTION_SET_CAP_VALUE_IGNORED},
};

TEST(MessageCodes, AFailedCallTellsItsReasonWithoutAText) {
    MessageCapture capture;
    for (const Reason& reason : kReasons) {
        SCOPED_TRACE(reason.name);
        // Without this, a row that reports nothing would read the code left by the row before it.
        ClearLastMessageCode();
        EXPECT_EQ(reason.call(), reason.result);
        EXPECT_EQ(LastMessageCode(), reason.last);
    }
}

TEST(MessageCodes, TheCodedSinkGetsTheLegacyTextsUnchanged) {
    for (const Reason& reason : kReasons) {
        SCOPED_TRACE(reason.name);
        std::vector<std::wstring> legacy;
        {
            // The scope ends the legacy capture before the coded one is installed, and the texts
            // are copied out first.
            MessageCapture capture;
            reason.call();
            legacy = capture.Messages();
        }
        CodedCapture coded;
        reason.call();
        // Fatal on a mismatch, because the loop below indexes both lists by the legacy count.
        ASSERT_EQ(coded.messages.size(), legacy.size());
        for (std::size_t k = 0; k < legacy.size(); ++k) {
            EXPECT_EQ(coded.messages[k].legacy, legacy[k]);
            const MessageInfo* info = DescribeMessage(coded.messages[k].code);
            ASSERT_NE(info, nullptr);
            EXPECT_FALSE(coded.messages[k].english.empty());
        }
        if (!coded.messages.empty()) {
            EXPECT_EQ(coded.messages.back().code, reason.last);
        }
    }
}

TEST(MessageCodes, EnglishTextsCarryTheNumbersInFull) {
    CodedCapture coded;
    CCalcEquGroupYueDangXiaoQuFa system(2);
    system.SetParam(1, 1, 1e-20); // passes the exact pre-check, fails as the first pivot
    system.SetParam(2, 2, 1.0);
    EXPECT_EQ(system.CalcValue(), 0);
    ASSERT_EQ(coded.messages.size(), 1u);
    // Six decimals turn 1e-20 into 0.000000 in the legacy text, while the English text gives 17
    // significant digits, enough to identify the double.
    EXPECT_EQ(coded.messages[0].legacy,
              L"EQS:A11 : value:0.000000   不能为零，方程组中有可能有等价方程,解方程失败!");
    EXPECT_EQ(coded.messages[0].english, L"the pivot A[1][1] = 9.9999999999999995e-21 became zero "
                                         L"during the elimination; the solve failed");
}

TEST(MessageCodes, TheUtf8SinkGetsBothTextsInUtf8) {
    struct Last {
        MessageCode code = QE_MESSAGE_NONE;
        std::string legacy, english;
    } last;
    MessageSinkUtf8 previous = nullptr;
    void* previous_user = nullptr;
    SetMessageSinkUtf8(
        [](MessageCode code, const char* legacy, const char* english, void* user) {
            Last& into = *static_cast<Last*>(user);
            // Each message overwrites the one before, so the checks below need A[1][1] to be the
            // last entry dumped.
            into = {code, legacy, english};
        },
        &last, &previous, &previous_user);
    CCalcEquGroupYueDangXiaoQuFa2 system(1);
    system.SetParam(1, 1, 0.5);
    system.DebugOutInfo();
    // Restored before the checks, since the sink holds the address of the local `last`.
    SetMessageSinkUtf8(previous, previous_user);
    EXPECT_EQ(last.code, QE_MESSAGE_DUMP_ENTRY);
    EXPECT_EQ(last.legacy, "EQS:A11 = 0.500000");
    EXPECT_EQ(last.english, "A[1][1] = 0.5");

    const MessageInfo* info = DescribeMessage(QE_MESSAGE_ROW_INDEX_ZERO);
    ASSERT_NE(info, nullptr);
    // The expected bytes are written as escapes, so the comparison does not depend on the encoding
    // of the source file.
    EXPECT_EQ(std::string(info->legacy_text),
              "EQS:i\xE7\x9A\x84\xE5\x80\xBC\xE4\xB8\x8D\xE8\x83\xBD"
              "\xE5\xB0\x8F\xE4\xBA\x8E\xE7\xAD\x89\xE4\xBA\x8E"
              "\xE9\x9B\xB6");
}

TEST(MessageCodes, EachThreadHasItsOwnLastCode) {
    MessageCapture capture;
    ClearLastMessageCode();
    CCalcEquGroupYueDangXiaoQuFa2(2).SetParam(0, 1, 1.0);
    // Starts as a code other than QE_MESSAGE_NONE, so that the expected value can only come from
    // the new thread.
    MessageCode other = QE_MESSAGE_ROW_INDEX_ZERO;
    // The join comes before `other` is read, so the two threads do not race on it.
    std::thread([&] { other = LastMessageCode(); }).join();
    EXPECT_EQ(other, QE_MESSAGE_NONE);
    EXPECT_EQ(LastMessageCode(), QE_MESSAGE_ROW_INDEX_ZERO);
}

} // namespace
