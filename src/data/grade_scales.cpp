#include "data/grade_scales.h"

#include <algorithm>
#include <cmath>

#include "data/common_helpers.h"
#include "data/damaged_documents.h"
#include "data/date_routines.h"
#include "data/ini_store.h"
#include "data/text_utils.h"
#include "framework/core/clock.h"
#include "framework/core/pascal.h"

namespace data {

ScaleSetType GlobalScales;

namespace {

// A damaged setup file must not make the loader allocate or loop without end.
constexpr int kMaxScales = 1000;
constexpr int kMaxSteps = 1000;

bool ValidScale(const ScaleSetType& set, int n) { return n >= 1 && n <= static_cast<int>(set.Scales.size()); }

void Stamp(ScaleType& scale) { scale.ChangeStamp = DosDateTimeNow(); }

// The number a name carries after its prefix (compared without case) when digits follow the
// prefix and then the rest; 0 when it does not (or the number is beyond bound).
int NumberAfter(const std::string& name, const std::string& prefix, bool restMustFollow, int bound) {
    if (name.size() <= prefix.size() || !fw::SameText(name.substr(0, prefix.size()), prefix)) return 0;
    size_t at = prefix.size();
    int64_t n = 0;
    while (at < name.size() && name[at] >= '0' && name[at] <= '9') {
        n = n * 10 + (name[at] - '0');
        if (n > bound) return 0;
        ++at;
    }
    if (at == prefix.size() || (restMustFollow ? at == name.size() : at != name.size())) return 0;
    return static_cast<int>(n);
}

// The highest step a scale section holds a key of ("NS<j>GD", "NS<j>GM"...).
int HighestStepHeld(TCustomIniFile& store, const std::string& section) {
    std::vector<std::string> keys;
    store.ReadSection(section, keys);
    int highest = 0;
    for (const std::string& key : keys) highest = std::max(highest, NumberAfter(key, "NS", true, kMaxSteps));
    return highest;
}

}  // namespace

int32_t DosDateTimeNow() {
    double now = fw::Clock().Now();
    double day = std::floor(now);
    int32_t n = static_cast<int32_t>(day) + DMYToDayNumber(30, 12, 1899, 0);
    int d, m, y;
    DayNumberToDMY(n, d, m, y);
    if (y < 1980 || y > 2099) return 0;
    int secs = static_cast<int>(std::llround((now - day) * 86400.0));
    if (secs >= 86400) secs = 86399;
    uint32_t v = (static_cast<uint32_t>(y - 1980) << 25) | (static_cast<uint32_t>(m) << 21) |
                 (static_cast<uint32_t>(d) << 16) | (static_cast<uint32_t>(secs / 3600) << 11) |
                 (static_cast<uint32_t>(secs % 3600 / 60) << 5) | static_cast<uint32_t>(secs % 60 / 2);
    return static_cast<int32_t>(v);
}

ScaleSetType NewGradeScaleSet() { return ScaleSetType{}; }

int GradeScaleCount(const ScaleSetType& set) { return static_cast<int>(set.Scales.size()); }

std::string FirstGradeScaleName(const ScaleSetType& set) {
    return set.ScaleNames.empty() ? std::string() : set.ScaleNames[0];
}

int FindGradeScale(const ScaleSetType& set, const std::string& name, int32_t classNumber) {
    for (size_t i = 0; i < set.ScaleNames.size(); ++i) {
        if (set.ScaleNames[i] != name) continue;
        int32_t owner = i < set.ScaleOwners.size() ? set.ScaleOwners[i] : -1;
        if (name.empty() || name[0] != '~' || owner == classNumber) return static_cast<int>(i) + 1;
    }
    return -1;
}

int FindClassGradeScale(int32_t classNumber, const std::string& name) {
    int n = FindGradeScale(GlobalScales, name, classNumber);
    return n < 1 ? 1 : n;
}

bool GradeScaleExists(const std::string& name, int32_t classNumber) {
    for (size_t i = 0; i < GlobalScales.ScaleNames.size(); ++i) {
        if (GlobalScales.ScaleNames[i] != name) continue;
        int32_t owner = i < GlobalScales.ScaleOwners.size() ? GlobalScales.ScaleOwners[i] : -1;
        if (classNumber == -1 || owner == classNumber || owner < 0) return true;
    }
    return false;
}

std::string GradeForScore(const ScaleSetType& set, int n, double score, double maximum) {
    if (n < 1) return "N/A";
    if (maximum == 0) maximum = 100;
    // Multiplied first: a score exactly on a step (57 of 100) gives the step's percentage
    // exactly, where dividing first comes out a hair below it and earns the step under it.
    const double percent = score * 100 / maximum;
    if (n > static_cast<int>(set.Scales.size())) return "";
    const ScaleType& scale = set.Scales[static_cast<size_t>(n - 1)];
    const GradeType* lower = nullptr;
    const GradeType* upper = nullptr;
    for (const GradeType& g : scale.Steps) {
        if (percent >= g.MinPercent && (!lower || g.MinPercent > lower->MinPercent)) lower = &g;
        if (percent <= g.MinPercent && (!upper || g.MinPercent < upper->MinPercent)) upper = &g;
    }
    if (!scale.GPAScale) return lower ? lower->Symbol : std::string();
    const double lv = lower ? SafeStrToFloat(lower->Symbol) : 0;
    std::string result = fw::FormatFloat("#0.00", lv);
    if (lower && upper) {
        const double uv = SafeStrToFloat(upper->Symbol);
        if ((lv > 0 || uv > 0) && upper->MinPercent > lower->MinPercent && percent > lower->MinPercent) {
            double v = lv + (percent - lower->MinPercent) * (uv - lv) / (upper->MinPercent - lower->MinPercent);
            result = fw::FormatFloat("#0.00", v);
        }
    }
    return result;
}

void ComputeGradePointsForMax(ScaleSetType& set, double maximum) {
    for (ScaleType& s : set.Scales)
        for (GradeType& g : s.Steps) g.PointsForMax = g.CreditPercent * maximum / 100;
}

void AddGradeScale(ScaleSetType& set, const std::string& name) {
    set.ScaleNames.push_back(name);
    set.ScaleOwners.push_back(-1);
    set.Scales.emplace_back();
    Stamp(set.Scales.back());
}

void AddGradeDescription(ScaleSetType& set, int n, const std::string& symbol, double minPercent, double gc,
                         int32_t kind, const std::string& multiplierText, double creditPercent, int32_t colour) {
    if (!ValidScale(set, n)) return;
    GradeType g;
    g.Symbol = symbol;
    g.MinPercent = minPercent;
    g.GC = gc;
    g.SpecialKind = kind;
    g.MultiplierText = multiplierText;
    g.CreditPercent = creditPercent;
    g.Colour = colour;
    ScaleType& scale = set.Scales[static_cast<size_t>(n - 1)];
    scale.Steps.push_back(std::move(g));
    Stamp(scale);
    RebuildGradeFonts(set);
}

void DeleteGradeDescription(ScaleSetType& set, int n, int k) {
    if (!ValidScale(set, n)) return;
    ScaleType& scale = set.Scales[static_cast<size_t>(n - 1)];
    if (k < 1 || k > static_cast<int>(scale.Steps.size())) return;
    scale.Steps.erase(scale.Steps.begin() + (k - 1));
    Stamp(scale);
    RebuildGradeFonts(set);
}

void DeleteGradeScale(ScaleSetType& set, int n) {
    if (!ValidScale(set, n)) return;
    set.Scales.erase(set.Scales.begin() + (n - 1));
    set.ScaleNames.erase(set.ScaleNames.begin() + (n - 1));
    if (n - 1 < static_cast<int>(set.ScaleOwners.size())) set.ScaleOwners.erase(set.ScaleOwners.begin() + (n - 1));
}

void CopyGradeScale(ScaleSetType& set, const std::string& newName, int source, int32_t owner) {
    if (source < 0 || source >= static_cast<int>(set.Scales.size())) return;
    std::vector<GradeType> steps = set.Scales[static_cast<size_t>(source)].Steps;
    AddGradeScale(set, newName);
    set.ScaleOwners.back() = owner;
    set.Scales.back().Steps = std::move(steps);
    Stamp(set.Scales.back());
    RebuildGradeFonts(set);
}

void SortGradeDescriptions(ScaleSetType& set) {
    for (ScaleType& s : set.Scales)
        std::stable_sort(s.Steps.begin(), s.Steps.end(),
                         [](const GradeType& a, const GradeType& b) { return a.MinPercent > b.MinPercent; });
}

void RebuildGradeFonts(ScaleSetType& set) {
    for (ScaleType& s : set.Scales)
        for (GradeType& g : s.Steps) g.DisplayFont = TFontSpec{set.BaseFont.Name, set.BaseFont.Size, g.Colour};
}

void NormalizeGradeSymbols(ScaleSetType& set) {
    for (ScaleType& s : set.Scales)
        for (GradeType& g : s.Steps) g.Symbol = fw::UpperCase(fw::Trim(g.Symbol));
}

void SetBuiltInGradeScales(ScaleSetType& set) {
    set.ScaleNames.clear();
    set.ScaleOwners.clear();
    set.Scales.clear();
    AddGradeScale(set, "Default GradeScale");
    AddGradeDescription(set, 1, "A", 90, 0, 0, "", 95, 0);
    AddGradeDescription(set, 1, "B", 80, 0, 0, "", 85, 0);
    AddGradeDescription(set, 1, "C", 70, 0, 0, "", 75, 0);
    AddGradeDescription(set, 1, "D", 60, 0, 0, "", 65, 0);
    AddGradeDescription(set, 1, "F", 0, 0, 0, "", 0, 0);
    AddGradeDescription(set, 1, "Exempt", 0, 0, kSpecialExempt, "", 0, 0);
    AddGradeScale(set, "Pass/Fail GradeScale");
    AddGradeDescription(set, 2, "Pass", 60, 0, 0, "", 80, 0);
    AddGradeDescription(set, 2, "Fail", 0, 0, 0, "", 0, 0);
}

void AddGpaGradeScale(ScaleSetType& set) {
    AddGradeScale(set, "GPA GradeScale");
    const int n = GradeScaleCount(set);
    set.Scales.back().GPAScale = true;
    const struct {
        const char* symbol;
        double percent;
    } steps[] = {{"4.0", 100}, {"3.0", 90}, {"2.0", 80}, {"1.0", 70}, {"0.01", 60}, {"0.0", 0}};
    for (const auto& s : steps) AddGradeDescription(set, n, s.symbol, s.percent, 0, 0, "", s.percent, 0);
}

void LoadGradeScales(ScaleSetType& set, TCustomIniFile& store) {
    // Every scale section present is read, whatever NGS says: a count a damaged file spoiled
    // neither hides scales nor makes up empty ones. The writer leaves nothing beyond its count,
    // so a section there only ever comes from damage.
    std::vector<int64_t> numbers = SectionNumbers(store, "GSH", 1);
    if (numbers.size() > static_cast<size_t>(kMaxScales)) numbers.resize(kMaxScales);
    const int ngs = SafeStrToInt(store.ReadString("GSH", "NGS", "-1"));
    if (ngs < 1 && numbers.empty()) {
        SetBuiltInGradeScales(set);
        return;
    }
    set.ScaleNames.clear();
    set.ScaleOwners.clear();
    set.Scales.clear();
    for (const int64_t i : numbers) {
        const std::string sec = "GSH" + fw::IntToStr(i);
        set.ScaleNames.push_back(store.ReadString(sec, "NAM", ""));
        set.ScaleOwners.push_back(SafeStrToInt(store.ReadString(sec, "CUSTS", "-1")));
        // Only the steps the section holds lines for are read, so a stated count of a thousand
        // with nothing behind it loads (and saves back) nothing more; a step count that cannot
        // be read takes every step present.
        const int held = HighestStepHeld(store, sec);
        int32_t stated = 0;
        const int ns = TryParseInt32(fw::Trim(store.ReadString(sec, "NS", "")), stated)
                           ? std::min(std::clamp<int32_t>(stated, 0, kMaxSteps), held)
                           : held;
        set.Scales.emplace_back();
        // Steps are appended directly and the fonts built once at the end: rebuilding them
        // after every step would make a large set quadratic to load.
        for (int j = 1; j <= ns; ++j) {
            const std::string k = "NS" + fw::IntToStr(j);
            GradeType g;
            g.Symbol = store.ReadString(sec, k + "GD", "");
            g.MinPercent = SafeStrToFloat(store.ReadString(sec, k + "GM", "0"));
            g.GC = SafeStrToFloat(store.ReadString(sec, k + "GC", "0"));
            g.SpecialKind = SafeStrToInt(store.ReadString(sec, k + "SPS", ""));
            g.MultiplierText = store.ReadString(sec, k + "MUL", "");
            g.CreditPercent = SafeStrToFloat(store.ReadString(sec, k + "GTA", "0"));
            g.Colour = SafeStrToInt(store.ReadString(sec, k + "GCL", "0"));
            set.Scales.back().Steps.push_back(std::move(g));
        }
        set.Scales.back().ChangeStamp = SafeStrToInt(store.ReadString(sec, "CTIME", "0"));
        set.Scales.back().GPAScale = store.ReadBool(sec, "GPA4S", false);
    }
    RebuildGradeFonts(set);
}

void SaveGradeScales(ScaleSetType& set, TCustomIniFile& store) {
    const int64_t count = static_cast<int64_t>(set.Scales.size());
    store.WriteString("GSH", "NGS", fw::IntToStr(GradeScaleCount(set)));
    // Nothing stays behind the counts: a scale or step beyond them is a deleted one, which
    // the reader would otherwise take for one a damaged count lost.
    EraseSectionsFrom(store, "GSH", count + 1);
    for (size_t i = 0; i < set.Scales.size(); ++i) {
        const std::string sec = "GSH" + fw::IntToStr(static_cast<int64_t>(i) + 1);
        const ScaleType& s = set.Scales[i];
        std::vector<std::string> keys;
        store.ReadSection(sec, keys);
        for (const std::string& key : keys)
            if (NumberAfter(key, "NS", true, INT32_MAX) > static_cast<int64_t>(s.Steps.size())) store.DeleteKey(sec, key);
        store.WriteString(sec, "NAM", set.ScaleNames[i]);
        store.WriteString(sec, "CTIME", fw::IntToStr(s.ChangeStamp));
        store.WriteBool(sec, "GPA4S", s.GPAScale);
        store.WriteString(sec, "CUSTS", fw::IntToStr(i < set.ScaleOwners.size() ? set.ScaleOwners[i] : -1));
        store.WriteString(sec, "NS", fw::IntToStr(static_cast<int64_t>(s.Steps.size())));
        for (size_t j = 0; j < s.Steps.size(); ++j) {
            const GradeType& g = s.Steps[j];
            const std::string k = "NS" + fw::IntToStr(static_cast<int64_t>(j) + 1);
            store.WriteString(sec, k + "GD", g.Symbol);
            store.WriteString(sec, k + "GM", FloatText(g.MinPercent));
            store.WriteString(sec, k + "GC", FloatText(g.GC));
            store.WriteString(sec, k + "SPS", fw::IntToStr(g.SpecialKind));
            store.WriteString(sec, k + "MUL", g.MultiplierText);
            store.WriteString(sec, k + "GTA", FloatText(g.CreditPercent));
            store.WriteString(sec, k + "GCL", fw::IntToStr(g.Colour));
        }
    }
}

void ClassLineWriter::WriteClassLine(std::string& text, const std::string& section, const std::string& key,
                                     const std::string& value) {
    const std::string sec = TrimRightBlanks(section);
    if (sec != lastSection_) {
        text += "[" + sec + "]\r";
        lastSection_ = sec;
    }
    text += TrimRightBlanks(key) + "=" + EscapeLineBreaks(TrimRightBlanks(value)) + "\r";
}

void GradeScalesToText(const ScaleSetType& set, std::string& text, ClassLineWriter& writer) {
    writer.WriteClassLine(text, "GSH", "NGS", fw::IntToStr(GradeScaleCount(set)));
    for (size_t i = 0; i < set.Scales.size(); ++i) {
        const std::string sec = "GSH" + fw::IntToStr(static_cast<int64_t>(i) + 1);
        const ScaleType& s = set.Scales[i];
        writer.WriteClassLine(text, sec, "NAM", set.ScaleNames[i]);
        writer.WriteClassLine(text, sec, "CUSTS", fw::IntToStr(i < set.ScaleOwners.size() ? set.ScaleOwners[i] : -1));
        writer.WriteClassLine(text, sec, "NS", fw::IntToStr(static_cast<int64_t>(s.Steps.size())));
        for (size_t j = 0; j < s.Steps.size(); ++j) {
            const GradeType& g = s.Steps[j];
            const std::string k = "NS" + fw::IntToStr(static_cast<int64_t>(j) + 1);
            writer.WriteClassLine(text, sec, k + "GD", g.Symbol);
            writer.WriteClassLine(text, sec, k + "GM", FloatText(g.MinPercent));
            writer.WriteClassLine(text, sec, k + "GC", FloatText(g.GC));
            writer.WriteClassLine(text, sec, k + "SPS", fw::IntToStr(g.SpecialKind));
            writer.WriteClassLine(text, sec, k + "MUL", g.MultiplierText);
            writer.WriteClassLine(text, sec, k + "GTA", FloatText(g.CreditPercent));
            writer.WriteClassLine(text, sec, k + "GCL", fw::IntToStr(g.Colour));
        }
    }
}

}  // namespace data
