// The English lines for the library's messages: every text known, the equation numbers and
// pivot values decoded, and nothing made up for a text that is not the library's.
#include "Explanations.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace {

// Plays the solver state behind a message. Tests set pivot, diagonal and zero_diagonal as the
// answers, while asked_pivot and replaced record the index of the last call. Equations count from
// 1, so a 0 there means that no call came.
class FakeContext : public MessageContext {
public:
    std::optional<double> PivotAt(std::uint32_t i) override {
        asked_pivot = i;
        return pivot;
    }
    double DiagonalAsRead(std::uint32_t) override { return diagonal; }
    std::optional<std::uint32_t> FirstZeroDiagonal() override { return zero_diagonal; }
    void PivotReplaced(std::uint32_t i) override { replaced = i; }

    std::optional<double> pivot;
    double diagonal = 0.0;
    std::optional<std::uint32_t> zero_diagonal;
    std::uint32_t asked_pivot = 0;
    std::uint32_t replaced = 0;
};

bool Contains(const std::string& text, const std::string& part) {
    return text.find(part) != std::string::npos;
}

// The messages print row and column with nothing between them, so a diagonal index shows up as the
// same digits twice: 1111 splits into 11 and 11. Odd lengths, unequal halves and halves with a
// leading zero, as in 0101, give no index. 4294967295 is the largest 32-bit value; one more must
// give nothing rather than wrap to 0.
TEST(Explanations, DecodesAnIndexWrittenTwice) {
    struct Case {
        const char* digits;
        std::optional<std::uint32_t> index;
    };
    const Case cases[] = {
        {"11", 1},
        {"22", 2},
        {"1111", 11},
        {"148148", 148},
        {"123123", 123},
        {"12", std::nullopt},
        {"1", std::nullopt},
        {"", std::nullopt},
        {"0101", std::nullopt},
        {"121", std::nullopt},
        {"4294967295"
         "4294967295",
         4294967295u},
        {"4294967296"
         "4294967296",
         std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.digits);
        EXPECT_EQ(DecodeRepeatedIndex(c.digits), c.index);
    }
}

TEST(Explanations, KnowsEveryFixedText) {
    const char* texts[] = {
        "方程没有找到有根区间",
        "在求解时,数学函数发生异常",
        "完成指定的递归次数扔不能求解",
        "除数为零,失败退出!",
        "数学函数出现异常!",
        "EQS:i的值不能小于等于零",
        "EQS:i,j的值不合理",
        "EQS:数据有问题",
        "EQS:Aii不能为零",
    };
    for (const char* text : texts) {
        SCOPED_TRACE(text);
        // A null context is allowed; the explanation then rests on the text alone.
        EXPECT_FALSE(Explain(text, nullptr).empty());
    }
    EXPECT_EQ(Explain("something else", nullptr), "");
    EXPECT_EQ(Explain("EQS:A12不能为零", nullptr), ""); // not one index written twice
    // The trailing space makes this an unknown text: the whole message must match, not just its
    // start.
    EXPECT_EQ(Explain("方程没有找到有根区间 ", nullptr), "");
}

TEST(Explanations, DensePivotInFullPrecision) {
    const std::string message =
        "EQS:A148148 value:0.000000   不能为零，方程组中有可能有等价方程,解方程失败!";
    FakeContext context;
    // The message prints this pivot as 0.000000; only the context can supply its digits.
    context.pivot = 6.9388939039072284e-18;
    const std::string english = Explain(message, &context);
    EXPECT_EQ(context.asked_pivot, 148u);
    // The dense solver carries on with a substitute pivot, and Explain tells the context so. The
    // sparse case below expects no such call.
    EXPECT_EQ(context.replaced, 148u);
    EXPECT_TRUE(Contains(english, "the pivot of equation 148 "));
    EXPECT_TRUE(Contains(english, "after equations 1 to 147 were eliminated"));
    EXPECT_TRUE(Contains(english, " is 6.9388939039072284e-18, below 1e-16"));
    EXPECT_TRUE(Contains(english, "put 1e-13 in its place"));
    EXPECT_TRUE(Contains(english, "never exchange rows"));
    // Without a value to show, the printed one is named for what it is.
    EXPECT_TRUE(Contains(Explain(message, nullptr), "printed as 0.000000"));
}

TEST(Explanations, SparsePivotAndDiagonals) {
    FakeContext context;
    context.pivot = 0.0;
    const std::string sparse = Explain(
        "EQS:A33 : value:0.000000   不能为零，方程组中有可能有等价方程,解方程失败!", &context);
    EXPECT_TRUE(Contains(sparse, "the pivot of equation 3 (its diagonal entry after equations 1 "
                                 "to 2 were eliminated) is 0;"));
    EXPECT_TRUE(Contains(sparse, "the sparse solver stopped"));
    // The " : " before "value" is what sets this text apart from the dense one.
    EXPECT_EQ(context.replaced, 0u);

    // This text carries no number, so the equation comes from FirstZeroDiagonal().
    context.zero_diagonal = 5;
    EXPECT_TRUE(Contains(Explain("EQS:Aii不能为零", &context), "equation 5 (row 5, column 5)"));

    // A77 decodes to 7 and comes without a value, so the diagonal as read is shown, to 17
    // significant digits.
    context.diagonal = 1e-17;
    const std::string dense = Explain("EQS:A77不能为零", &context);
    EXPECT_TRUE(Contains(dense, "equation 7 (row 7, column 7) is 1.0000000000000001e-17"));
}

} // namespace
