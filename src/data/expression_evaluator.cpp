#include "data/expression_evaluator.h"

#include <cmath>

#include "framework/core/pascal.h"

namespace data {

namespace {

bool IsLetter(char c) { return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || c == '_'; }
bool IsDigit(char c) { return c >= '0' && c <= '9'; }

std::string Lower(std::string s) {
    for (char& c : s)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return s;
}

// Through a signed 64-bit integer, as the platform's conversions do; beyond that range the
// conversion faults.
long double ToInt64Checked(long double x, bool round) {
    if (!std::isfinite(x) || x >= 9223372036854775808.0L || x < -9223372036854775808.0L) throw EInvalidOp("range");
    return static_cast<long double>(round ? static_cast<int64_t>(std::nearbyint(x)) : static_cast<int64_t>(x));
}

}  // namespace

TUtExpression::TUtExpression(fw::TComponent* owner) : TUtComponent(owner) {
    addingBuiltins_ = true;
    DefineFunction("abs", 1, [](long double x) { return std::fabs(x); });
    DefineFunction("arctan", 1, [](long double x) { return std::atan(x); });
    DefineFunction("cos", 1, [](long double x) { return std::cos(x); });
    DefineFunction("exp", 1, [](long double x) { return std::exp(x); });
    DefineFunction("frac", 1, [](long double x) { return x - std::trunc(x); });
    DefineFunction("int", 1, [](long double x) { return std::trunc(x); });
    DefineFunction("trunc", 1, [](long double x) { return ToInt64Checked(x, false); });
    DefineFunction("ln", 1, [](long double x) { return std::log(x); });
    DefineFunction0("pi", [] { return 3.1415926535897932385L; });
    // The default rounding mode sends halves to the even neighbour.
    DefineFunction("round", 1, [](long double x) { return ToInt64Checked(x, true); });
    DefineFunction("sin", 1, [](long double x) { return std::sin(x); });
    DefineFunction("sqr", 1, [](long double x) { return x * x; });
    DefineFunction("sqrt", 1, [](long double x) { return std::sqrt(x); });
    addingBuiltins_ = false;
}

void TUtExpression::Fail(int32_t code, int32_t column) {
    stack_.clear();
    lastError_ = code;
    RaiseExprError(code, column);
}

TUtIdentRec* TUtExpression::Find(const std::string& name) {
    std::string key = Lower(name);
    for (TUtIdentRec& r : idents_)
        if (r.Name == key) return &r;
    return nullptr;
}

void TUtExpression::AddIdent(TUtIdentRec rec) {
    rec.Name = Lower(rec.Name);
    if (Find(rec.Name)) Fail(161, 0);
    idents_.push_back(std::move(rec));
    if (!addingBuiltins_ && OnAddIdentifier) OnAddIdentifier(this);
}

void TUtExpression::DefineVariable(const std::string& name, long double value) {
    TUtIdentRec r;
    r.Name = name;
    r.Kind = 0;
    r.Value = value;
    AddIdent(std::move(r));
}

void TUtExpression::DefineFunction(const std::string& name, int argCount,
                                   std::function<long double(long double)> routine) {
    TUtIdentRec r;
    r.Name = name;
    r.Kind = 2;
    r.ArgCount = argCount == 0 ? 0 : 1;
    if (r.ArgCount == 0) {
        auto f = routine;
        r.Function0 = [f] { return f(0); };
    } else {
        r.Function1 = std::move(routine);
    }
    AddIdent(std::move(r));
}

void TUtExpression::DefineFunction0(const std::string& name, std::function<long double()> routine) {
    TUtIdentRec r;
    r.Name = name;
    r.Kind = 2;
    r.ArgCount = 0;
    r.Function0 = std::move(routine);
    AddIdent(std::move(r));
}

void TUtExpression::ClearIdentifiers() { idents_.clear(); }

char TUtExpression::Cur() const { return pos_ <= text_.size() ? text_[pos_ - 1] : '\0'; }

void TUtExpression::NextToken() {
    tokText_.clear();
    for (;;) {
        errorColumn_ = static_cast<int32_t>(pos_);
        char c = Cur();
        if (c == ' ' || c == '\t') {
            ++pos_;
            continue;
        }
        if (c == '\0') {
            tok_ = Tok::End;
            return;
        }
        if (IsLetter(c)) {
            while (IsLetter(Cur()) || IsDigit(Cur())) tokText_ += Cur(), ++pos_;
            tokText_ = Lower(tokText_);
            tok_ = Tok::Ident;
            return;
        }
        if (IsDigit(c) || c == '.') {
            while (IsDigit(Cur()) || Cur() == '.') tokText_ += Cur(), ++pos_;
            if (Cur() == 'e' || Cur() == 'E') {
                tokText_ += 'e';
                ++pos_;
                char n = Cur();
                if (!(n == '+' || n == '-' || IsDigit(n) || n == '.')) Fail(151);
                tokText_ += n;
                ++pos_;
                while (IsDigit(Cur()) || Cur() == '.') tokText_ += Cur(), ++pos_;
            }
            tok_ = Tok::Number;
            return;
        }
        static const char kOps[] = "(),+-*/=^";
        static const Tok kToks[] = {Tok::LParen, Tok::RParen, Tok::Comma, Tok::Plus,  Tok::Minus,
                                    Tok::Times,  Tok::Divide, Tok::Equal, Tok::Power};
        for (int i = 0; i < 9; ++i) {
            if (c == kOps[i]) {
                tok_ = kToks[i];
                tokText_ = std::string(1, c);
                ++pos_;
                return;
            }
        }
        Fail(152);
    }
}

void TUtExpression::Push(long double v) { stack_.push_back(v); }

long double TUtExpression::Pop() {
    if (stack_.empty()) Fail(155);
    long double v = stack_.back();
    stack_.pop_back();
    return v;
}

// A result that is no finite number is what the platform's unit would have trapped. An
// infinite one from finite operands is an overflow, which the caller may tell apart.
long double TUtExpression::Checked(long double v, bool canOverflow) {
    if (!std::isfinite(v)) {
        overflowed_ = canOverflow && std::isinf(v);
        Fail(154);
    }
    return v;
}

void TUtExpression::Expression() {
    Term();
    while (tok_ == Tok::Plus || tok_ == Tok::Minus) {
        Tok op = tok_;
        NextToken();
        Term();
        long double right = Pop(), left = Pop();
        Push(Checked(op == Tok::Plus ? left + right : left - right));
    }
}

void TUtExpression::Term() {
    PowerLevel();
    while (tok_ == Tok::Times || tok_ == Tok::Divide) {
        Tok op = tok_;
        NextToken();
        PowerLevel();
        long double right = Pop(), left = Pop();
        if (op == Tok::Divide && right == 0) Fail(154);
        Push(Checked(op == Tok::Times ? left * right : left / right));
    }
}

namespace {
// Parentheses, signs and powers nest the parse; a formula never needs more than this.
constexpr int32_t kMaxNesting = 500;

struct NestingGuard {
    int32_t& depth;
    explicit NestingGuard(int32_t& d) : depth(d) { ++depth; }
    ~NestingGuard() { --depth; }
};
}  // namespace

void TUtExpression::PowerLevel() {
    NestingGuard nesting(depth_);
    if (depth_ > kMaxNesting) Fail(155);
    Element();
    if (tok_ == Tok::Power) {
        NextToken();
        PowerLevel();
        long double exponent = Pop(), base = Pop();
        long double result = 0;
        try {
            result = PowerOf(base, exponent);
        } catch (const EMathError&) {
            Fail(154);
        }
        Push(Checked(result));
    }
}

void TUtExpression::Element() {
    switch (tok_) {
    case Tok::Number: {
        std::string t = tokText_;
        if (!t.empty() && t[0] == '.') t = "0" + t;
        long double v = 0;
        if (!fw::TryStrToFloat(t, v) || !std::isfinite(v)) Fail(151);
        Push(v);
        NextToken();
        return;
    }
    case Tok::Ident:
        IdentifierElement();
        return;
    case Tok::LParen:
        NextToken();
        Expression();
        if (tok_ != Tok::RParen) Fail(155);
        NextToken();
        return;
    case Tok::Plus:
    case Tok::Minus: {
        bool negate = tok_ == Tok::Minus;
        NextToken();
        PowerLevel();
        if (negate) Push(-Pop());
        return;
    }
    default:
        Fail(153);
    }
}

void TUtExpression::IdentifierElement() {
    std::string name = tokText_;
    NextToken();
    if (AllowEqual && tokText_ == "=") {
        NextToken();
        Expression();
        if (stack_.empty()) Fail(155);
        if (Find(name)) Fail(161, 0);
        DefineVariable(name, stack_.back());
        return;
    }
    TUtIdentRec* rec = Find(name);
    if (!rec) Fail(157);
    if (rec->Kind == 0) {
        Push(rec->Value);
        return;
    }
    if (rec->ArgCount == 0) {
        long double v = 0;
        try {
            v = rec->Function0();
        } catch (const std::exception&) {
            Fail(154);
        }
        Push(Checked(v));
        return;
    }
    // The argument may define variables and so grow the table: keep the routine, not the record.
    const std::function<long double(long double)> f = rec->Function1;
    // The logarithm of zero is a division by zero, not an overflow.
    const bool logarithm = rec->Name == "ln";
    rec = nullptr;
    if (tok_ != Tok::LParen) Fail(158);
    NextToken();
    Expression();
    if (tok_ != Tok::RParen) Fail(159);
    NextToken();
    long double arg = Pop();
    long double v = 0;
    try {
        v = f(arg);
    } catch (const std::exception&) {
        Fail(154);
    }
    Push(Checked(v, !logarithm));
}

long double TUtExpression::Evaluate() {
    lastError_ = 0;
    overflowed_ = false;
    if (text_.empty()) Fail(150, 0);
    stack_.clear();
    pos_ = 1;
    depth_ = 0;
    NextToken();
    Expression();
    if (tok_ != Tok::End || stack_.size() != 1) Fail(155);
    long double v = stack_.back();
    stack_.clear();
    return v;
}

std::string TUtExpression::ResultText() { return fw::FloatToStr(Evaluate()); }

}  // namespace data
