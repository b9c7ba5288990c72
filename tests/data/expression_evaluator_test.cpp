#include "data/expression_evaluator.h"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <string>

#include "framework/core/pascal.h"

namespace expression_evaluator_test {

using namespace data;

namespace {

long double Eval(const std::string& text) {
    TUtExpression e;
    e.SetExpressionText(text);
    return e.Evaluate();
}

struct Failure {
    int code = 0;
    int column = -1;
};

Failure Fails(const std::string& text, bool allowEqual = true) {
    TUtExpression e;
    e.AllowEqual = allowEqual;
    e.SetExpressionText(text);
    try {
        e.Evaluate();
    } catch (const EUtExprError& x) {
        EXPECT_EQ(e.LastError(), x.ErrorCode);
        return {x.ErrorCode, x.ErrorColumn};
    }
    return {};
}

}  // namespace

TEST(ExpressionEvaluator, Values) {
    struct Case {
        const char* text;
        long double value;
    };
    const Case cases[] = {
        {"1 + 2 * 3", 7},
        {"(1 + 2) * 3", 9},
        {"2^3^2", 512},
        {"-2^2", -4},
        {"--3", 3},
        {"+4", 4},
        {".5 * 4", 2},
        {"1e2", 100},
        {"1E+2", 100},
        {"2.5e-1", 0.25L},
        {"10 - 4 - 3", 3},
        {"16 / 4 / 2", 2},
        {"sqrt(16) + pi", 4 + 3.1415926535897932385L},
        {"SIN(0)", 0},
        {"round(2.5)", 2},
        {"round(3.5)", 4},
        {"round(-2.5)", -2},
        {"trunc(-2.7)", -2},
        {"int(-2.7)", -2},
        {"abs(-3) + sqr(3)", 12},
        {"exp(0) + ln(1) + cos(0) + arctan(0)", 2},
        {"2 ^ 0.5 ^ 2", 1.1892071150027210667L},
        {"\t3\t*\t2", 6},
        {"x = 2 + 3", 5},
        {"2 * y = 3", 6},    // a definition is an element: its value takes part in the term
        {"2^-2^2", 0.0625L}, // the sign after '^' applies to the whole power that follows
    };
    for (const Case& c : cases) EXPECT_NEAR(static_cast<double>(Eval(c.text)), static_cast<double>(c.value), 1e-15) << c.text;
    EXPECT_NEAR(static_cast<double>(Eval("frac(-2.7)")), -0.7, 1e-15);
}

TEST(ExpressionEvaluator, CodedErrorsWithColumns) {
    struct Case {
        const char* text;
        int code;
        int column;  // -1: not checked
    };
    const Case cases[] = {
        {"", 150, 0},
        {"1e", 151, 1},
        {"2 * 1e", 151, 5},
        {"1.2.3", 151, 1},
        {"1e5000", 151, 1},  // beyond the range of an extended value
        {"1 # 2", 152, 3},
        {"2 + * 3", 153, 5},
        {")", 153, 1},
        {"=5", 153, 1},
        {"sin = 2", 161, 0},  // a built-in name cannot be defined again
        {"1/0", 154, 4},       // the token after the right operand
        {"sqrt(-1)", 154, 9},  // the token after the closing parenthesis
        {"ln(0)", 154, -1},
        {"0^-1", 154, -1},
        {"(-8)^0.5", 154, -1},
        {"trunc(1e30)", 154, -1},
        {"round(1e19)", 154, -1},
        {"exp(100000)", 154, -1},
        {"(1+2", 155, -1},
        {"2 3", 155, 3},
        {"pi()", 155, 3},
        {"abc", 157, -1},
        {"sin 1", 158, 5},
        {"sqrt(1, 2)", 159, 7},
    };
    for (const Case& c : cases) {
        Failure f = Fails(c.text);
        EXPECT_EQ(f.code, c.code) << c.text;
        if (c.column >= 0) {
            EXPECT_EQ(f.column, c.column) << c.text;
        }
    }
}

TEST(ExpressionEvaluator, DeepNestingIsAnErrorNotACrash) {
    // Each of these nests the parse once per character; a long one must fail cleanly.
    const std::string n(200000, '(');
    std::string powers = "1";
    for (int i = 0; i < 100000; ++i) powers += "^1";
    const std::string deep[] = {n + "1" + std::string(n.size(), ')'), std::string(200000, '-') + "1", powers};
    for (const std::string& text : deep) EXPECT_EQ(Fails(text).code, 155) << text.substr(0, 8);
    // Ordinary nesting still evaluates, and the evaluator is usable after a failure.
    TUtExpression e;
    e.SetExpressionText(std::string(200, '(') + "2" + std::string(200, ')') + "^" + std::string(99, '-') + "1");
    EXPECT_NEAR(static_cast<double>(e.Evaluate()), 0.5, 1e-15);
    EXPECT_EQ(Fails(std::string(50, '(') + "3*4" + std::string(50, ')')).code, 0);
}

TEST(ExpressionEvaluator, MessagesComeFromTheMessageTable) {
    TUtExpression e;
    e.SetExpressionText("2 + * 3");
    try {
        e.Evaluate();
        FAIL() << "no error";
    } catch (const EUtExprError& x) {
        EXPECT_EQ(x.Message, "Expected function, number, sign, or (");
    }
    // The evaluator stays usable after an error.
    e.SetExpressionText("6 * 7");
    EXPECT_EQ(e.ResultText(), "42");
    EXPECT_EQ(e.LastError(), 0);
}

TEST(ExpressionEvaluator, VariablesAndFunctions) {
    TUtExpression e;
    int added = 0;
    e.OnAddIdentifier = [&](TUtExpression*) { ++added; };
    e.SetExpressionText("x = 2 + 3");
    EXPECT_EQ(e.Evaluate(), 5);
    EXPECT_EQ(added, 1);
    e.SetExpressionText("X * 2");
    EXPECT_EQ(e.Evaluate(), 10);
    e.SetExpressionText("x = 1");
    try {
        e.Evaluate();
        FAIL();
    } catch (const EUtExprError& x) {
        EXPECT_EQ(x.ErrorCode, 161);
        EXPECT_EQ(x.ErrorColumn, 0);
    }
    e.DefineFunction("twice", 1, [](long double v) { return 2 * v; });
    e.DefineVariable("Rate", 0.5L);
    e.SetExpressionText("twice(rate)");
    EXPECT_EQ(e.Evaluate(), 1);
    EXPECT_THROW(e.DefineVariable("RATE", 1), EUtExprError);
    EXPECT_EQ(Fails("y = 2", false).code, 157);
    e.ClearIdentifiers();
    e.SetExpressionText("sin(0)");
    EXPECT_THROW(e.Evaluate(), EUtExprError);
}

TEST(ExpressionEvaluator, AssignmentsInsideArgumentsGrowTheTableSafely) {
    TUtExpression e;
    e.SetExpressionText("sqr(a=1)+sqr(b=2)+sqr(c=3)");
    EXPECT_EQ(e.Evaluate(), 14);
    // Enough definitions inside arguments to move the table more than once.
    std::string text;
    long double sum = 0;
    for (int k = 1; k <= 40; ++k) {
        text += (k > 1 ? "+" : "") + std::string("sqr(v") + std::to_string(k) + "=" + std::to_string(k) + ")";
        sum += k * k;
    }
    e.SetExpressionText(text);
    EXPECT_EQ(e.Evaluate(), sum);
}

TEST(ExpressionEvaluator, OverflowIsToldApartFromOtherFaults) {
    struct Case {
        const char* text;
        bool overflow;
    };
    const Case cases[] = {
        {"10^5000", true}, {"exp(100000)", true}, {"sqr(1e3000)", true}, {"1e4900*1e4900", true},
        {"-1e4932-1e4932", true}, {"1/0", false},  {"ln(0)", false},     {"sqrt(-1)", false},
        {"2 +", false},
    };
    for (const Case& c : cases) {
        TUtExpression e;
        e.SetExpressionText(c.text);
        EXPECT_THROW(e.Evaluate(), EUtExprError) << c.text;
        EXPECT_EQ(e.Overflowed(), c.overflow) << c.text;
    }
    TUtExpression e;
    e.SetExpressionText("10^5000");
    EXPECT_THROW(e.Evaluate(), EUtExprError);
    e.SetExpressionText("2");
    EXPECT_EQ(e.Evaluate(), 2);
    EXPECT_FALSE(e.Overflowed());
}

TEST(ExpressionEvaluator, ResultTextIsTheGeneralForm) {
    struct Case {
        const char* text;
        const char* result;
    };
    const Case cases[] = {
        {"0.1 + 0.2", "0.3"}, {"1/3", "0.333333333333333"}, {"10^15", "1E15"}, {"-7/2", "-3.5"}, {"2^0.5", "1.4142135623731"},
    };
    for (const Case& c : cases) {
        TUtExpression e;
        e.SetExpressionText(c.text);
        EXPECT_EQ(e.ResultText(), c.result) << c.text;
    }
}

namespace {

// An independent check: random expression trees are written out as text and computed
// directly; the evaluator must agree.
struct Node {
    char op = 0;  // 0 number, '+', '-', '*', '/', 'n' negation, 'p' parentheses, 's' sqrt, 'a' abs
    long double value = 0;
    std::unique_ptr<Node> left, right;
};

uint32_t seed = 1;
int Next(int n) {
    seed = seed * 1103515245u + 12345u;
    return static_cast<int>((seed >> 8) % static_cast<uint32_t>(n));
}

std::unique_ptr<Node> Build(int depth) {
    auto node = std::make_unique<Node>();
    if (depth == 0 || Next(4) == 0) {
        node->value = Next(1000) / static_cast<long double>(Next(3) == 0 ? 100 : 1) + 1;
        return node;
    }
    static const char kOps[] = "+-*/npsa";
    node->op = kOps[Next(8)];
    node->left = Build(depth - 1);
    if (std::string("+-*/").find(node->op) != std::string::npos) node->right = Build(depth - 1);
    return node;
}

long double Value(const Node& n) {
    switch (n.op) {
    case 0: return n.value;
    case '+': return Value(*n.left) + Value(*n.right);
    case '-': return Value(*n.left) - Value(*n.right);
    case '*': return Value(*n.left) * Value(*n.right);
    case '/': return Value(*n.left) / Value(*n.right);
    case 'n': return -Value(*n.left);
    case 'p': return Value(*n.left);
    case 's': return std::sqrt(std::fabs(Value(*n.left)));
    default: return std::fabs(Value(*n.left));
    }
}

// Fully parenthesised, so the text's meaning does not depend on precedence.
std::string Text(const Node& n) {
    switch (n.op) {
    case 0: return fw::FloatToStr(static_cast<double>(n.value));
    case 'n': return "-(" + Text(*n.left) + ")";
    case 'p': return "(" + Text(*n.left) + ")";
    case 's': return "sqrt(abs(" + Text(*n.left) + "))";
    case 'a': return "ABS(" + Text(*n.left) + ")";
    default: return "(" + Text(*n.left) + " " + n.op + " " + Text(*n.right) + ")";
    }
}

}  // namespace

TEST(ExpressionEvaluator, AgreesWithDirectComputation) {
    seed = 20261212;
    int checked = 0;
    for (int i = 0; i < 2000; ++i) {
        std::unique_ptr<Node> tree = Build(5);
        // Numbers are written with 15 digits; compute from what the text says.
        const std::string text = Text(*tree);
        long double expected = Value(*tree);
        if (!std::isfinite(expected) || std::fabs(expected) > 1e12) continue;
        TUtExpression e;
        e.SetExpressionText(text);
        long double got = 0;
        try {
            got = e.Evaluate();
        } catch (const EUtExprError& x) {
            // Only a division by zero may fail, and the direct computation agrees it is not finite.
            ADD_FAILURE() << text << " failed with " << x.ErrorCode;
            continue;
        }
        long double scale = std::max<long double>(1, std::fabs(expected));
        EXPECT_LE(static_cast<double>(std::fabs(got - expected) / scale), 1e-12) << text;
        ++checked;
    }
    EXPECT_GT(checked, 1000);
}
}  // namespace expression_evaluator_test
