#pragma once
// The expression evaluator: a recursive-descent parser that evaluates an arithmetic
// expression while it reads it, with an operand stack of extended-precision values, a table
// of variables and functions (abs, arctan, cos, exp, frac, int, trunc, ln, pi, round, sin,
// sqr, sqrt built in) and coded errors (EUtExprError with the column of the offending token).
#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "data/util_library.h"

namespace data {

struct TUtIdentRec {
    std::string Name;  // lower case
    int Kind = 0;      // 0 variable, 2 function
    long double Value = 0;
    int ArgCount = 0;
    std::function<long double(long double)> Function1;
    std::function<long double()> Function0;
};

class TUtExpression : public TUtComponent {
public:
    explicit TUtExpression(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TUtExpression"; }

    bool AllowEqual = true;
    std::function<void(TUtExpression* sender)> OnAddIdentifier;

    const std::string& ExpressionText() const { return text_; }
    void SetExpressionText(const std::string& text) { text_ = text; }
    int32_t LastError() const { return lastError_; }
    int32_t ErrorColumn() const { return errorColumn_; }
    // Whether the last failure (error 154) was a value beyond the range of a real number.
    bool Overflowed() const { return overflowed_; }

    long double Evaluate();
    // Evaluate, written with up to 15 significant digits and "." as the decimal separator.
    std::string ResultText();

    void DefineVariable(const std::string& name, long double value);
    void DefineFunction(const std::string& name, int argCount, std::function<long double(long double)> routine);
    void DefineFunction0(const std::string& name, std::function<long double()> routine);
    void ClearIdentifiers();
    const std::vector<TUtIdentRec>& Identifiers() const { return idents_; }

private:
    enum class Tok { End, Number, Ident, LParen, RParen, Comma, Plus, Minus, Times, Divide, Equal, Power };

    [[noreturn]] void Fail(int32_t code, int32_t column);
    [[noreturn]] void Fail(int32_t code) { Fail(code, errorColumn_); }
    char Cur() const;
    void NextToken();
    void Expression();
    void Term();
    void PowerLevel();
    void Element();
    void IdentifierElement();
    long double Pop();
    void Push(long double v);
    long double Checked(long double v, bool canOverflow = true);
    TUtIdentRec* Find(const std::string& name);
    void AddIdent(TUtIdentRec rec);

    std::string text_;
    int32_t lastError_ = 0;
    int32_t errorColumn_ = 0;
    bool overflowed_ = false;
    bool addingBuiltins_ = false;
    size_t pos_ = 1;  // 1-based
    int32_t depth_ = 0;  // nesting of the parse, bounded so a long text cannot exhaust the stack
    std::vector<TUtIdentRec> idents_;
    std::vector<long double> stack_;
    Tok tok_ = Tok::End;
    std::string tokText_;
};

}  // namespace data
