// The grid library's shared routines: check-box values, picture references, accelerator
// markers, numbers inside text, dates typed into cells, variant comparison and registry paths.
#include "grid/base/common_routines.h"

#include "framework/core/component_stream.h"

#include <algorithm>
#include <cmath>

#include "framework/core/datetime.h"
#include "framework/core/format_settings.h"
#include "framework/core/pascal.h"

namespace grid {

namespace {

bool IsDigit(char c) { return c >= '0' && c <= '9'; }
bool InText(const std::string& t, int32_t i) { return i >= 0 && i < static_cast<int32_t>(t.size()); }
char DecimalSep() { return fw::TFormatSettings::DecimalSeparator; }
char ThousandSep() { return fw::FormatSettings().ThousandSeparator; }

}  // namespace

// ---- check-box values ----

TgdCheckValues SplitCheckValues(const std::string& text) {
    TgdCheckValues v;
    if (text.empty()) return v;
    size_t p1 = text.find('|');
    if (p1 == std::string::npos) {
        v.First = text;
        v.Valid = false;
        return v;
    }
    v.First = text.substr(0, p1);
    size_t p2 = text.find('|', p1 + 1);
    if (p2 == std::string::npos) {
        v.Second = text.substr(p1 + 1);
    } else {
        v.Second = text.substr(p1 + 1, p2 - p1 - 1);
        size_t p3 = text.find('|', p2 + 1);
        v.Third = text.substr(p2 + 1, p3 == std::string::npos ? std::string::npos : p3 - p2 - 1);
        if (p3 != std::string::npos) v.Valid = false;
    }
    if (v.Second.empty()) v.Valid = false;
    return v;
}

bool IsValidCheckValues(const std::string& text) { return SplitCheckValues(text).Valid; }

int32_t CheckStateOfText(const std::string& valueText, const std::string& checkValues) {
    if (checkValues.empty()) return csGrayed;
    TgdCheckValues v = SplitCheckValues(checkValues);
    if (fw::SameText(valueText, v.First)) return csChecked;
    if (fw::SameText(valueText, v.Second)) return csUnchecked;
    return csGrayed;
}

TgdVariant CheckValueOfState(int32_t state, const std::string& checkValues) {
    if (checkValues.empty()) return TgdVariant(std::string());
    TgdCheckValues v = SplitCheckValues(checkValues);
    const std::string& part = state == csChecked ? v.First : (state == csUnchecked ? v.Second : v.Third);
    if (fw::SameText(part, "Null")) return TgdVariant::Null();
    return TgdVariant(part);
}

int32_t CheckStateOfValue(const TgdVariant& value, const std::string& checkValues) {
    if (value.IsText()) return CheckStateOfText(fw::VarToStr(value.Value()), checkValues);
    if (value.IsInteger()) return value.Value().AsInteger();
    if (value.IsNull()) {
        TgdCheckValues v = SplitCheckValues(checkValues);
        if (v.First == "Null") return csChecked;
        if (v.Second == "Null") return csUnchecked;
    }
    return csGrayed;
}

// ---- picture references ----

std::string PictureRefText(const std::string& name, int32_t listNumber, int32_t pictureNumber) {
    return name + '\x01' + fw::IntToStr(listNumber) + '\x01' + fw::IntToStr(pictureNumber);
}

void SplitAt(const std::string& text, char separator, std::string& head, std::string& rest) {
    size_t p = text.find(separator);
    if (p == std::string::npos) {
        head = text;
        rest.clear();
    } else {
        head = text.substr(0, p);
        rest = text.substr(p + 1);
    }
}

TgdPictureRef ParsePictureRef(const std::string& text) {
    TgdPictureRef ref;
    std::string rest, field;
    SplitAt(text, '\x01', ref.Name, rest);
    if (ref.Name.size() == text.size()) return ref;
    SplitAt(rest, '\x01', field, rest);
    ref.ListNumber = fw::StrToIntDef(field, -1);
    SplitAt(rest, '\x01', field, rest);
    ref.PictureNumber = fw::StrToIntDef(field, -1);
    return ref;
}

// ---- accelerators ----

std::string StripAccelerator(const std::string& text, int32_t& underline) {
    std::string out;
    out.reserve(text.size());
    underline = 0;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] != '&') {
            out += text[i];
            continue;
        }
        if (i + 1 < text.size() && text[i + 1] == '&') {
            out += '&';
            ++i;
        } else if (underline == 0 && i + 1 < text.size()) {
            underline = static_cast<int32_t>(out.size()) + 1;
        }
    }
    return out;
}

// ---- numbers inside text ----

int32_t SkipToDigit(const std::string& text, int32_t index) {
    while (InText(text, index) && !IsDigit(text[static_cast<size_t>(index)])) ++index;
    return index;
}

int32_t SkipDigits(const std::string& text, int32_t index, int32_t step) {
    while (InText(text, index) && IsDigit(text[static_cast<size_t>(index)])) index += step;
    return index;
}

int32_t SkipNumberChars(const std::string& text, int32_t index, int32_t step) {
    auto isNumberChar = [](char c) {
        return IsDigit(c) || c == '+' || c == '-' || c == DecimalSep() || c == ThousandSep();
    };
    while (InText(text, index) && isNumberChar(text[static_cast<size_t>(index)])) index += step;
    return index;
}

std::string RemoveThousandSeparators(const std::string& text, bool& hadSeparators) {
    hadSeparators = false;
    char ts = ThousandSep();
    if (ts == DecimalSep() || text.find(ts) == std::string::npos) return text;
    size_t dec = text.find(DecimalSep());
    if (dec != std::string::npos && text.find(ts, dec) != std::string::npos) return text;
    std::string intPart = text.substr(0, dec);
    size_t first = intPart.find(ts);
    if (first == 0) return text;
    // every group after the first: exactly three digits
    size_t pos = first;
    while (pos != std::string::npos) {
        size_t next = intPart.find(ts, pos + 1);
        size_t len = (next == std::string::npos ? intPart.size() : next) - pos - 1;
        if (len != 3) return text;
        for (size_t k = pos + 1; k < pos + 4; ++k)
            if (!IsDigit(intPart[k])) return text;
        pos = next;
    }
    std::string out;
    for (char c : intPart)
        if (c != ts) out += c;
    if (dec != std::string::npos) out += text.substr(dec);
    hadSeparators = true;
    return out;
}

std::string InsertThousandSeparators(const std::string& text) {
    size_t start = 0;
    while (start < text.size() && !IsDigit(text[start])) ++start;
    size_t end = start;
    while (end < text.size() && IsDigit(text[end])) ++end;
    std::string out = text.substr(0, start);
    for (size_t i = start; i < end; ++i) {
        out += text[i];
        size_t remaining = end - i - 1;
        if (remaining > 0 && remaining % 3 == 0) out += ThousandSep();
    }
    return out + text.substr(end);
}

bool IsNumberText(const std::string& text) {
    bool had;
    std::string plain = RemoveThousandSeparators(text, had);
    double v;
    return !plain.empty() && fw::TryStrToFloat(plain, v);
}

bool FindNumberAt(const std::string& text, int32_t caret, int32_t& start, int32_t& length) {
    int32_t n = static_cast<int32_t>(text.size());
    caret = std::clamp(caret, 0, n);
    int32_t s = SkipNumberChars(text, caret - 1, -1) + 1;
    int32_t e = SkipNumberChars(text, caret, 1);
    if (e > s && IsNumberText(text.substr(static_cast<size_t>(s), static_cast<size_t>(e - s)))) {
        start = s;
        length = e - s;
        return true;
    }
    s = SkipDigits(text, caret - 1, -1) + 1;
    e = SkipDigits(text, caret, 1);
    if (e <= s) {
        start = caret;
        length = 0;
        return false;
    }
    if (s > 0) {
        char sign = text[static_cast<size_t>(s - 1)];
        bool afterDigit = s > 1 && IsDigit(text[static_cast<size_t>(s - 2)]);
        if ((sign == '+' || sign == '-') && !afterDigit) --s;
    }
    start = s;
    length = e - s;
    return true;
}

std::string AddToNumberText(const std::string& text, double amount) {
    if (text.empty()) return fw::FloatToStr(amount);
    bool had;
    std::string plain = RemoveThousandSeparators(text, had);
    double v;
    if (!fw::TryStrToFloat(plain, v)) return text;
    std::string out = fw::FloatToStr(v + amount);
    return had ? InsertThousandSeparators(out) : out;
}

std::string PadDecimals(const std::string& model, const std::string& text) {
    size_t md = model.find(DecimalSep());
    if (md == std::string::npos) return text;
    size_t want = model.size() - md - 1;
    std::string out = text;
    size_t td = out.find(DecimalSep());
    if (td == std::string::npos) {
        out += DecimalSep();
        td = out.size() - 1;
    }
    while (out.size() - td - 1 < want) out += '0';
    return out;
}

std::string PadToModelWidth(const std::string& model, const std::string& text) {
    std::string out = PadDecimals(model, text);
    auto intLen = [](const std::string& s) {
        size_t d = s.find(DecimalSep());
        return d == std::string::npos ? s.size() : d;
    };
    size_t mi = intLen(model);
    while (intLen(out) < mi) {
        size_t pos = mi - intLen(out) - 1;  // the model character that the new one faces
        out.insert(out.begin(), model[pos] == ThousandSep() ? ThousandSep() : '0');
    }
    return out;
}

std::string IncrementNumberAt(const std::string& text, int32_t caret, double amount, int32_t& start,
                              int32_t& length) {
    if (!FindNumberAt(text, caret, start, length)) return text;
    std::string number = text.substr(static_cast<size_t>(start), static_cast<size_t>(length));
    std::string stepped = AddToNumberText(number, amount);
    if (stepped == number) return text;
    stepped = PadDecimals(number, stepped);
    length = static_cast<int32_t>(stepped.size());
    return text.substr(0, static_cast<size_t>(start)) + stepped +
           text.substr(static_cast<size_t>(start) + number.size());
}

// ---- dates ----

std::string YearDigits(const std::string& text) {
    int32_t starts[3] = {-1, -1, -1};
    int32_t ends[3] = {-1, -1, -1};
    int32_t i = 0;
    for (int g = 0; g < 3; ++g) {
        i = SkipToDigit(text, i);
        if (!InText(text, i)) break;
        starts[g] = i;
        i = SkipDigits(text, i, 1);
        ends[g] = i;
    }
    int g = DateOrder() == 0 ? 0 : 2;
    if (starts[g] < 0) return {};
    return text.substr(static_cast<size_t>(starts[g]), static_cast<size_t>(ends[g] - starts[g]));
}

namespace {

bool IsWordCharAt(const std::string& t, size_t i) {
    return i < t.size() && (IsDigit(t[i]) || fw::IsAnsiLetter(t[i]));
}

// Position of name in text as a whole word (case-insensitive), or npos.
size_t FindWord(const std::string& text, const std::string& name) {
    if (name.empty()) return std::string::npos;
    std::string ut = fw::AnsiUpperCase(text), un = fw::AnsiUpperCase(name);
    for (size_t p = ut.find(un); p != std::string::npos; p = ut.find(un, p + 1)) {
        bool before = p > 0 && IsWordCharAt(text, p - 1);
        bool after = IsWordCharAt(text, p + un.size());
        if (!before && !after) return p;
    }
    return std::string::npos;
}

}  // namespace

std::string ReplaceMonthName(const std::string& text) {
    const auto& fs = fw::FormatSettings();
    for (int m = 0; m < 12; ++m) {
        for (const std::string* name : {&fs.LongMonthNames[static_cast<size_t>(m)], &fs.ShortMonthNames[static_cast<size_t>(m)]}) {
            size_t p = FindWord(text, *name);
            if (p != std::string::npos)
                return text.substr(0, p) + fw::IntToStr(m + 1) + text.substr(p + name->size());
        }
    }
    return text;
}

std::string RemoveDayName(const std::string& text) {
    const auto& fs = fw::FormatSettings();
    for (int d = 0; d < 7; ++d) {
        for (const std::string* name : {&fs.LongDayNames[static_cast<size_t>(d)], &fs.ShortDayNames[static_cast<size_t>(d)]}) {
            size_t p = FindWord(text, *name);
            if (p != std::string::npos) return text.substr(0, p) + text.substr(p + name->size());
        }
    }
    return text;
}

double TextToDateTime(const std::string& raw) {
    std::string text = fw::Trim(raw);
    size_t firstNonDigit = 0;
    while (firstNonDigit < text.size() && IsDigit(text[firstNonDigit])) ++firstNonDigit;
    if (!text.empty() && firstNonDigit == text.size()) return static_cast<double>(fw::StrToInt64(text));
    double value = 0;
    if (firstNonDigit < text.size() && text[firstNonDigit] == fw::FormatSettings().TimeSeparator) {
        if (!fw::TryStrToTime(text, value)) throw fw::EConvertError("'" + raw + "' is not a valid time");
        return value;
    }
    std::string prepared = fw::Trim(RemoveDayName(ReplaceMonthName(text)));
    // A comma left behind by a removed day name ("Monday, 3/4/2001") is not part of the date.
    while (!prepared.empty() && (prepared[0] == ',' || prepared[0] == ' ')) prepared.erase(0, 1);
    if (!fw::TryStrToDateTime(prepared, value)) throw fw::EConvertError("'" + raw + "' is not a valid date");
    uint16_t y, m, d, ny, nm, nd;
    fw::DecodeDate(value, y, m, d);
    fw::DecodeDate(fw::Date(), ny, nm, nd);
    std::string digits = YearDigits(prepared);
    if (y / 100 == ny / 100 && digits.size() > 2) {
        int32_t year = fw::StrToIntDef(digits.substr(0, 4), 0);
        fw::TDateTime date;
        if (year != 0 && fw::TryEncodeDate(static_cast<uint16_t>(year), m, d, date))
            value = date + (value - std::floor(value));
    }
    return value;
}

double VariantToDateTime(const TgdVariant& v) {
    if (v.IsText()) {
        std::string t = fw::Trim(fw::VarToStr(v.Value()));
        if (!t.empty()) {
            try {
                return TextToDateTime(t);
            } catch (const fw::Exception&) {
            }
        }
        return fw::Now();
    }
    if (!v.IsPicture()) {
        auto t = v.Value().VarType();
        if (t == fw::TVarType::varDouble || t == fw::TVarType::varDate) return v.Value().AsDouble();
    }
    return fw::Now();
}

// ---- variants ----

bool IsNumericVariant(const TgdVariant& v) {
    if (v.IsPicture()) return false;
    auto t = v.Value().VarType();
    return t == fw::TVarType::varInteger || t == fw::TVarType::varDouble || t == fw::TVarType::varInt64;
}

bool VariantsSame(const TgdVariant& a, const TgdVariant& b) {
    if (a.IsEmpty() || b.IsEmpty()) return a.IsEmpty() && b.IsEmpty();
    if (a.IsPicture() || b.IsPicture()) return a.Picture() == b.Picture();
    if (a.Value().VarType() != b.Value().VarType()) return false;
    if (a.IsNull()) return true;
    return a.Value() == b.Value();
}

bool VariantsEqual(const TgdVariant& a, const TgdVariant& b) {
    if (VariantsSame(a, b)) return true;
    if (IsNumericVariant(a) && IsNumericVariant(b)) return a.Value().AsDouble() == b.Value().AsDouble();
    return false;
}

// ---- registry paths ----

TgdRegistryPath ParseRegistryPath(const std::string& path) {
    TgdRegistryPath r;
    if (path.size() < 2 || path[0] != '\\' || path[1] != '\\') {
        r.SubPath = path;
        return r;
    }
    size_t next = path.find('\\', 2);
    r.RootName = fw::UpperCase(path.substr(2, next == std::string::npos ? std::string::npos : next - 2));
    r.SubPath = next == std::string::npos ? std::string() : path.substr(next);
    r.Valid = r.RootName == "HKEY_CLASSES_ROOT" || r.RootName == "HKEY_CURRENT_USER" ||
              r.RootName == "HKEY_LOCAL_MACHINE" || r.RootName == "HKEY_USERS";
    return r;
}

// ---- variant text ----

namespace {

TgdStringLoader& ProgramStrings() {
    static TgdStringLoader loader;
    return loader;
}

}  // namespace

TgdStringLoader SetProgramStringLoader(TgdStringLoader loader) {
    TgdStringLoader before = std::move(ProgramStrings());
    ProgramStrings() = std::move(loader);
    return before;
}

std::string VariantToText(const TgdVariant& v) {
    if (v.IsInteger()) {
        auto& loader = ProgramStrings();
        return loader ? loader(v.Value().AsInteger()) : std::string();
    }
    if (v.IsEmpty() || v.IsNull() || v.IsPicture()) return {};
    return fw::VarToStr(v.Value());
}

// ---- property copying ----

void CopyProperty(const fw::TPropInfo& p, fw::TPersistent& target, const fw::TPersistent& source) {
    switch (p.Kind) {
        case fw::TPropKind::pkInteger:
        case fw::TPropKind::pkInt64:
        case fw::TPropKind::pkChar:
        case fw::TPropKind::pkEnumeration:
        case fw::TPropKind::pkBoolean:
        case fw::TPropKind::pkSet:
            if (p.GetOrd && p.SetOrd) p.SetOrd(target, p.GetOrd(source));
            break;
        case fw::TPropKind::pkFloat:
            if (p.GetFloat && p.SetFloat) p.SetFloat(target, p.GetFloat(source));
            break;
        case fw::TPropKind::pkString:
            if (p.GetStr && p.SetStr) p.SetStr(target, p.GetStr(source));
            break;
        case fw::TPropKind::pkWideString:
            if (p.GetWStr && p.SetWStr) p.SetWStr(target, p.GetWStr(source));
            break;
        case fw::TPropKind::pkClass:
            if (p.GetObject) {
                fw::TPersistent* from = p.GetObject(const_cast<fw::TPersistent&>(source));
                fw::TPersistent* to = p.GetObject(target);
                if (from && to && from != to) to->Assign(*from);
            }
            break;
        case fw::TPropKind::pkCollection:
            break;
    }
}

bool CopyNamedProperty(const std::string& name, fw::TPersistent& target, const fw::TPersistent& source) {
    const fw::TPropInfo* p = fw::GetPropInfo(source, name);
    if (!p) return false;
    CopyProperty(*p, target, source);
    return true;
}

void CopyProperties(fw::TPersistent& target, const fw::TPersistent& source, const std::string& excluded) {
    std::vector<std::string> skip;
    size_t start = 0;
    while (start <= excluded.size()) {
        size_t end = excluded.find(';', start);
        if (end == std::string::npos) end = excluded.size();
        std::string name = fw::Trim(excluded.substr(start, end - start));
        if (!name.empty()) skip.push_back(name);
        start = end + 1;
    }
    for (const fw::TPropInfo* p : fw::GetPropList(source)) {
        bool isSkipped = std::any_of(skip.begin(), skip.end(), [&](const std::string& n) { return fw::SameText(n, p->Name); });
        if (!isSkipped) CopyProperty(*p, target, source);
    }
}

}  // namespace grid

