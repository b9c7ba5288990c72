// Expressions typed by the teacher or stored in class files (formula assignments): parsed
// and evaluated with a variable and a one-argument function defined, as the grade
// computation sets them up, and the result written as text.
#include <cmath>
#include <cstdint>
#include <string>

#include "data/expression_evaluator.h"
#include "framework/core/exception.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    data::TUtExpression e;
    e.DefineVariable("score", 87.5L);
    e.DefineFunction("half", 1, [](long double v) { return v / 2; });
    e.SetExpressionText(std::string(reinterpret_cast<const char*>(bytes), size));
    try {
        (void)e.ResultText();
    } catch (const fw::Exception&) {
    }
    (void)e.LastError();
    (void)e.ErrorColumn();
    return 0;
}
