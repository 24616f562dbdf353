// The English lines for the library's messages: built on the library's English text for every
// code, with the equation numbers and pivot values read from it or from the solve.
#include "Explanations.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Stands in for the context that Explain queries: it answers from fields the test sets and records
// the equation numbers passed to PivotAt and PivotReplaced. With pivot left unset, PivotAt returns
// nullopt.
class FakeContext : public MessageContext {
public:
    std::optional<double> PivotAt(std::uint32_t i) override {
        asked_pivot = i;
        return pivot;
    }
    // The equation number is ignored, so a test using this answer checks the value in the text but
    // not which equation was asked for.
    double DiagonalAsRead(std::uint32_t) override { return diagonal; }
    std::optional<std::uint32_t> FirstZeroDiagonal() override { return zero_diagonal; }
    void PivotReplaced(std::uint32_t i) override { replaced = i; }

    std::optional<double> pivot;
    double diagonal = 0.0;
    std::optional<std::uint32_t> zero_diagonal;
    // Zero means that PivotAt was never called, since the equations in these tests count from 1;
    // replaced follows the same rule for PivotReplaced.
    std::uint32_t asked_pivot = 0;
    std::uint32_t replaced = 0;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

TEST(Explanations, ReadsTheIndexAndValueOfTheLibrarysEnglish) {
    struct Case {
        const char* english;
        std::optional<std::uint32_t> index;
        std::optional<double> value;
    };
    // 4294967295 is the largest 32-bit index; one more must be refused as a whole, not wrapped
    // round to 0. An index without a value still parses, as the first case shows.
    const Case cases[] = {
        {"diagonal element A[7][7] is zero before the solve", 7, std::nullopt},
        {"the pivot A[148][148] = 6.9388939039072284e-18 became zero", 148, 6.9388939039072284e-18},
        {"the pivot A[2][2] = 0 became zero", 2, 0.0},
        {"A[4294967295][4294967295] = -1", 4294967295u, -1.0},
        {"A[4294967296][4294967296] = 1", std::nullopt, std::nullopt},
        {"A[1][2] = 3", std::nullopt, std::nullopt}, // not a diagonal
        {"A[][]", std::nullopt, std::nullopt},
        {"no index", std::nullopt, std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.english);
        const std::optional<IndexedValue> parsed = ParseIndexedEnglish(c.english);
        ASSERT_EQ(parsed.has_value(), c.index.has_value());
        if (parsed) {
            EXPECT_EQ(parsed->index, *c.index);
            // This compares two optionals, so a missing value must stay missing and not turn into
            // 0.0. Equality is exact, so a parser that drops digits of 6.9388939039072284e-18
            // fails here.
            EXPECT_EQ(parsed->value, c.value);
        }
    }
}

TEST(Explanations, EveryCodeIsExplainedFromTheLibrarysText) {
    // The loop counts through the enum, so the codes between these two bounds must have no gaps: a
    // number that DescribeMessage doesn't know fails the null check. A code added beyond the upper
    // bound is not visited until that bound moves.
    for (int code = QE_MESSAGE_BISECTION_NO_BRACKET; code <= QE_MESSAGE_PIVOTING_NO_FACTORS;
         ++code) {
        const MessageInfo* info = DescribeMessage(static_cast<MessageCode>(code));
        ASSERT_NE(info, nullptr);
        SCOPED_TRACE(info->name);
        // With no context, the explanation has to be built from the English text alone.
        const std::string english = Explain(info->code, info->english_text, nullptr);
        EXPECT_FALSE(english.empty());
    }
    // The library's words come first where this program adds its own.
    EXPECT_EQ(Explain(QE_MESSAGE_BISECTION_ITERATION_LIMIT,
                      DescribeMessage(QE_MESSAGE_BISECTION_ITERATION_LIMIT)->english_text, nullptr)
                  .rfind(std::string("bisection: ") +
                             DescribeMessage(QE_MESSAGE_BISECTION_ITERATION_LIMIT)->english_text,
                         0),
              0u);
    // The text passed in differs from the library's own for this code, so the result shows that
    // Explain returns its argument unchanged here.
    EXPECT_EQ(Explain(QE_MESSAGE_ROW_INDEX_ZERO, "as the library says", nullptr),
              "as the library says");
}

TEST(Explanations, DensePivotInFullPrecision) {
    const std::string english = "the pivot A[148][148] = 0 became zero during the elimination and "
                                "was replaced by 1e-13";
    FakeContext context;
    // The English text gives the pivot as 0 while the context holds 6.9388939039072284e-18.
    // Finding the second number in the explanation proves that the context's value takes
    // precedence.
    context.pivot = 6.9388939039072284e-18;
    const std::string explained = Explain(QE_MESSAGE_DENSE_PIVOT_REPLACED, english, &context);
    EXPECT_EQ(context.asked_pivot, 148u);
    EXPECT_EQ(context.replaced, 148u);
    EXPECT_TRUE(Contains(explained, "the pivot of equation 148 "));
    // Pivot 148 is reached once the 147 equations before it are eliminated, so the upper number is
    // the index less one.
    EXPECT_TRUE(Contains(explained, "after equations 1 to 147 were eliminated"));
    EXPECT_TRUE(Contains(explained, " is 6.9388939039072284e-18, below 1e-16"));
    EXPECT_TRUE(Contains(explained, "put 1e-13 in its place"));
    EXPECT_TRUE(Contains(explained, "never exchange rows"));
    // Without a context, the value comes from the library's English text, every digit of it.
    EXPECT_TRUE(Contains(Explain(QE_MESSAGE_DENSE_PIVOT_REPLACED,
                                 "the pivot A[3][3] = 1.0000000000000001e-17 became zero", nullptr),
                         " is 1.0000000000000001e-17, below 1e-16"));
}

TEST(Explanations, SparsePivotAndDiagonals) {
    FakeContext context;
    context.pivot = 0.0;
    const std::string sparse = Explain(
        QE_MESSAGE_SPARSE_ZERO_PIVOT,
        "the pivot A[3][3] = 0 became zero during the elimination; the solve failed", &context);
    EXPECT_TRUE(Contains(sparse, "the pivot of equation 3 (its diagonal entry after equations 1 "
                                 "to 2 were eliminated) is 0;"));
    EXPECT_TRUE(Contains(sparse, "the sparse solver stopped"));
    // The sparse solver stops at a zero pivot and puts nothing in its place, so PivotReplaced must
    // not be called.
    EXPECT_EQ(context.replaced, 0u);

    // The same context serves all three messages; the 5 expected below is what FirstZeroDiagonal
    // reports.
    context.zero_diagonal = 5;
    EXPECT_TRUE(Contains(Explain(QE_MESSAGE_SPARSE_DIAGONAL_ZERO, "", &context),
                         "equation 5 (row 5, column 5)"));

    // The English text for this message names equation 7 but gives no value, so the value comes
    // from DiagonalAsRead. Printed with 17 significant digits, 1e-17 reads 1.0000000000000001e-17.
    context.diagonal = 1e-17;
    const std::string dense =
        Explain(QE_MESSAGE_DENSE_DIAGONAL_ZERO, "diagonal element A[7][7] is zero before the solve",
                &context);
    EXPECT_TRUE(Contains(dense, "equation 7 (row 7, column 7) is 1.0000000000000001e-17"));
}

} // namespace
