#include "data/grade_computation.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numeric>

#include "data/common_helpers.h"
#include "data/date_routines.h"
#include "data/grade_scales.h"
#include "data/text_utils.h"
#include "data/util_library.h"

namespace data {

std::vector<std::string> ClassStatisticNames;
std::vector<std::string> StudentStatisticNames;
bool ApplyingAttendance = false;

namespace {

bool IsSkip(const std::string& s) { return s == kSkipScore; }

// The value taken to 15 significant digits, as the program writes every number: results that
// are equal when worked by hand (a half, two equal ratios of points) then compare as equal
// although binary arithmetic leaves them a hair apart.
double To15Digits(double x) {
    char text[32];
    const auto written = std::to_chars(text, text + sizeof text, x, std::chars_format::general, 15);
    std::from_chars(text, written.ptr, x);
    return x;
}

// Set while a whole-class run has just rebuilt every working score and only computed weights
// since, so the grade pass that follows need not rebuild them again.
bool workingScoresFresh = false;

const std::string& ValueAt(const ExamValues& v, int pos) {
    static const std::string empty;
    return pos >= 0 && static_cast<size_t>(pos) < v.size() ? v[static_cast<size_t>(pos)] : empty;
}

// The header positions and per-assignment facts one computation needs, found once.
struct Layout {
    int cat = -1, term = -1, max = -1, method = -1, style = -1;
    int T = 1;                              // number of terms computed (TI, at least 1)
    std::vector<double> maxPoints;          // per assignment
    std::vector<int> firstCategory;         // 0-based first match, CN when none
    std::vector<int> lastCategory;          // 1-based last match (FindCategory), -1 when none
    std::vector<std::vector<int>> termAssignments;  // per term (0-based) the 0-based assignments

    bool Complete() const { return cat >= 0 && term >= 0 && max >= 0; }
};

Layout MakeLayout(const gradebooktype& c) {
    Layout L;
    L.cat = HeaderFieldPosition(c, "Category");
    L.term = HeaderFieldPosition(c, "Term");
    L.max = HeaderFieldPosition(c, "Max Points");
    L.method = HeaderFieldPosition(c, "Grade Method");
    L.style = HeaderFieldPosition(c, "Test Style");
    L.T = std::max(c.TI, 1);
    const int ne = c.NE;
    L.maxPoints.assign(static_cast<size_t>(ne), 0);
    L.firstCategory.assign(static_cast<size_t>(ne), c.CN);
    L.lastCategory.assign(static_cast<size_t>(ne), -1);
    L.termAssignments.assign(static_cast<size_t>(L.T), {});
    for (int j = 0; j < ne; ++j) {
        const ExamValues& v = c.HeaderValues[static_cast<size_t>(j)];
        L.maxPoints[size_t(j)] = SafeStrToFloat(ValueAt(v, L.max));
        const std::string& cat = ValueAt(v, L.cat);
        for (int k = 0; k < c.CN && k < static_cast<int>(c.CategoryNames.size()); ++k)
            if (c.CategoryNames[size_t(k)] == cat) {
                L.firstCategory[size_t(j)] = k;
                break;
            }
        L.lastCategory[size_t(j)] = FindCategory(c, cat);
        if (L.T == 1) {
            L.termAssignments[0].push_back(j);
        } else {
            const std::string& t = ValueAt(v, L.term);
            for (int k = 0; k < L.T && k < static_cast<int>(c.TermStartDates.size()); ++k)
                if (c.TermStartDates[size_t(k)] == t) L.termAssignments[size_t(k)].push_back(j);
        }
    }
    return L;
}

// Converts one score on a scale (the conversion rules of the working scores); `matched` tells
// whether a symbol of the scale was found.
std::string ConvertScore(const std::string& raw, const ScaleType& scale, double max, bool& matched) {
    matched = false;
    std::string text = TrimRightBlanks(fw::UpperCase(raw));
    if (text.empty()) return kSkipScore;
    if (!scale.GPAScale && text[0] >= '0' && text[0] <= '9') return raw;
    std::string result = raw;
    for (const GradeType& g : scale.Steps) {
        if (g.Symbol != text) continue;
        matched = true;
        // Every symbol credits a percentage of Max Points; a multiplier symbol's percentage is
        // the multiplier times its credit. So a half-credit symbol is half the points of any
        // assignment (10 of 20), never more points than the assignment is worth.
        if (g.SpecialKind == kSpecialMultiplier)
            result = FormatUpTo2Decimals(SafeStrToFloat(g.MultiplierText) * g.CreditPercent * max / 100);
        else if (g.SpecialKind == kSpecialExempt)
            result = kSkipScore;
        else
            result = FormatUpTo2Decimals(max == 100 ? g.CreditPercent : g.CreditPercent * max / 100);
    }
    if (matched || !scale.GPAScale) return result;
    const double x = SafeStrToFloat(raw);
    const GradeType* lower = nullptr;
    const GradeType* upper = nullptr;
    double lv = 0, uv = 0;
    for (const GradeType& g : scale.Steps) {
        const double v = SafeStrToFloat(g.Symbol);
        if (v <= x && (!lower || v > lv)) lower = &g, lv = v;
        if (v >= x && (!upper || v < uv)) upper = &g, uv = v;
    }
    if (!lower || !upper) return raw;
    double credit = lower->CreditPercent;
    if (lv != uv && lower->CreditPercent != upper->CreditPercent)
        credit = lower->CreditPercent + (x - lv) * (upper->CreditPercent - lower->CreditPercent) / (uv - lv);
    // The interpolated credit is a percentage of Max Points, like a matched symbol's, so a value
    // between two steps earns points between theirs on any assignment (3.5 between 3.0 and 4.0
    // on a 50-point assignment is 47.5, not 95 points).
    return FormatUpTo2Decimals(credit * max / 100);
}

void PrepareOne(gradebooktype& c, studenttype& s, const Layout& L, const std::vector<int>& scaleOf) {
    const size_t ne = static_cast<size_t>(c.NE);
    if (s.RawScores.size() < ne) s.RawScores.resize(ne);
    s.WorkingScores.assign(s.RawScores.begin(), s.RawScores.begin() + static_cast<std::ptrdiff_t>(ne));
    if (L.method >= 0) {
        for (size_t i = 0; i < ne; ++i) {
            const int sc = scaleOf[i];
            if (sc < 1) continue;
            const ScaleType& scale = GlobalScales.Scales[static_cast<size_t>(sc - 1)];
            const double max = L.maxPoints[i];
            bool matched;
            s.WorkingScores[i] = ConvertScore(s.RawScores[i], scale, max, matched);
            const std::string& method = ValueAt(c.HeaderValues[i], L.method);
            if (!matched && !method.empty() && method[0] == '~' && !TrimRightBlanks(s.RawScores[i]).empty()) {
                // A number typed for a curved assignment becomes the points of the curve's grade.
                const std::string symbol = ScoreToGradeText(c, static_cast<int>(i) + 1, SafeStrToFloat(s.RawScores[i]));
                s.WorkingScores[i] = ConvertScore(symbol, scale, max, matched);
            }
        }
    }
    // Drops: per category, as many rounds as asked (at most all but one candidate), each
    // dropping the score whose removal leaves the best ratio of points.
    for (int k = 0; k < c.CN && k < static_cast<int>(c.CategoryDrops.size()); ++k) {
        const int d = c.CategoryDrops[size_t(k)];
        if (d <= 0 || static_cast<size_t>(k) >= c.CategoryNames.size()) continue;
        std::vector<size_t> cand;
        for (size_t i = 0; i < ne; ++i)
            if (L.maxPoints[i] != 0 && ValueAt(c.HeaderValues[i], L.cat) == c.CategoryNames[size_t(k)]) cand.push_back(i);
        const int n = static_cast<int>(cand.size());
        if (n < 2) continue;
        const int rounds = std::min(d, n - 1);
        std::vector<bool> dropped(cand.size(), false);
        for (int r = 0; r < rounds; ++r) {
            double S = 0, M = 0;
            for (size_t q = 0; q < cand.size(); ++q) {
                if (dropped[q] || IsSkip(s.WorkingScores[cand[q]])) continue;
                S += SafeStrToFloat(s.WorkingScores[cand[q]]);
                M += L.maxPoints[cand[q]];
            }
            double best = -1;
            int bestQ = -1;
            for (size_t q = 0; q < cand.size(); ++q) {
                if (dropped[q]) continue;
                double s2 = S, m2 = M;
                if (!IsSkip(s.WorkingScores[cand[q]])) {
                    s2 -= SafeStrToFloat(s.WorkingScores[cand[q]]);
                    m2 -= L.maxPoints[cand[q]];
                }
                // Equal ratios are a tie, which the first candidate tried wins.
                const double result = m2 > 0 ? To15Digits(s2 / m2) : 0;
                if (result > best) {
                    best = result;
                    bestQ = static_cast<int>(q);
                }
            }
            if (bestQ < 0) break;
            dropped[size_t(bestQ)] = true;
            s.WorkingScores[cand[size_t(bestQ)]] = kSkipScore;
        }
    }
}

// Rank (1 for the highest, ties sharing the best), percentile and group of a value among the
// sorted values of all N students.
void RankValue(double value, const std::vector<double>& sorted, int groups, std::string& rank,
               std::string& percentile, int32_t& group) {
    const int n = static_cast<int>(sorted.size());
    auto ub = std::upper_bound(sorted.begin(), sorted.end(), value);
    int r = 0;
    if (ub != sorted.begin() && *(ub - 1) == value) r = n - static_cast<int>(ub - sorted.begin()) + 1;
    rank = fw::IntToStr(r);
    percentile = n > 0 ? FormatRounded(static_cast<double>(n - r) * 100.0 / n) : std::string();
    group = groups > 0 && n > 0 ? static_cast<int32_t>(std::trunc(groups - static_cast<double>(r) * groups / n)) : 0;
}

void SortedCopy(const std::vector<double>& values, std::vector<double>& sorted) {
    sorted = values;
    std::stable_sort(sorted.begin(), sorted.end());
}

// Per calendar day of the class: its day number, whether it is a school weekday and a holiday.
// The days are consecutive, so each term covers one run of them: termFrom[t] up to (not
// including) termTo[t], empty when the term or the start is not a date.
struct Calendar {
    std::vector<int32_t> day;
    std::vector<bool> schoolDay;
    std::vector<size_t> termFrom, termTo;
};

Calendar MakeCalendar(const gradebooktype& c) {
    Calendar cal;
    const int32_t start = AttendanceStartDay(c);
    cal.day.resize(c.Holidays.size());
    cal.schoolDay.resize(c.Holidays.size());
    for (size_t d = 0; d < c.Holidays.size(); ++d) {
        cal.day[d] = start < 0 ? -1 : start + static_cast<int32_t>(d);
        cal.schoolDay[d] = start >= 0 && c.Holidays[d] == 0 && IsSchoolWeekday(c, DayOfWeekOfDayNumber(cal.day[d]));
    }
    for (int t = 0; t < c.TI; ++t) {
        auto date = [](const std::vector<std::string>& v, int i) {
            return static_cast<size_t>(i) < v.size() ? DateStringToDayNumber(kStoredDatePicture, v[size_t(i)], 0) : -1;
        };
        const int32_t s = date(c.TermStartDates, t), e = date(c.TermEndDates, t);
        size_t from = 0, to = 0;
        if (start >= 0 && s >= 0 && e >= 0) {
            const int64_t n = static_cast<int64_t>(c.Holidays.size());
            from = static_cast<size_t>(std::clamp<int64_t>(int64_t(s) - start, 0, n));
            to = static_cast<size_t>(std::clamp<int64_t>(int64_t(e) - start + 1, int64_t(from), n));
        }
        cal.termFrom.push_back(from);
        cal.termTo.push_back(to);
    }
    return cal;
}

// Counts a student's days per term and code; points per term when asked.
void CountDays(const gradebooktype& c, const Calendar& cal, const studenttype& s, std::vector<int>& counts,
               std::vector<double>* points) {
    const int C = static_cast<int>(c.AttendanceCodeNames.size());
    counts.assign(static_cast<size_t>(c.TI + 1) * static_cast<size_t>(C), 0);
    if (points) points->assign(static_cast<size_t>(c.TI) + 1, 0);
    const size_t days = std::min(s.DayCodes.size(), cal.day.size());
    for (int t = 1; t <= c.TI; ++t) {
        double termPoints = 0;
        for (size_t d = cal.termFrom[size_t(t - 1)], to = std::min(cal.termTo[size_t(t - 1)], days); d < to; ++d) {
            const int code = s.DayCodes[d];
            if (!cal.schoolDay[d] || code >= C) continue;
            ++counts[static_cast<size_t>(t * C + code)];
            if (points && c.AATOG && static_cast<size_t>(code) < c.AttendanceCodePoints.size())
                termPoints += c.AttendanceCodePoints[size_t(code)];
        }
        if (points) {
            (*points)[size_t(t)] += termPoints;
            (*points)[0] += termPoints;
        }
    }
    for (int code = 0; code < C; ++code)
        for (int t = 1; t <= c.TI; ++t) counts[size_t(code)] += counts[static_cast<size_t>(t * C + code)];
}

std::vector<std::string> CountTexts(const std::vector<int>& counts) {
    std::vector<std::string> out;
    out.reserve(counts.size());
    for (int v : counts) out.push_back(fw::IntToStr(v));
    return out;
}

double EntryValue(const std::vector<std::string>& v, int i) {
    return i >= 0 && static_cast<size_t>(i) < v.size() ? SafeStrToFloat(v[size_t(i)]) : 0;
}

}  // namespace

double RoundHalfUp(double x) {
    // A weighted sum that is a half when worked by hand (11/15 at 35 % and 17/30 at 65 % give
    // 62.5) comes out of binary arithmetic a hair below it, 62.499999999999993, and rounds as
    // the half it is.
    x = To15Digits(x);
    const double whole = std::trunc(x);
    return x - whole >= 0.5 ? whole + 1 : whole;
}

std::string GetAssignmentGradeMethod(const gradebooktype& c, int n, int& category) {
    const std::string method = GetAssignmentField(c, n, "Grade Method");
    if (!method.empty() && method[0] == '~') return method;
    category = -1;
    const std::string cat = GetAssignmentField(c, n, "Category");
    for (size_t k = 0; k < c.CategoryNames.size(); ++k) {
        if (c.CategoryNames[k] == cat) {
            category = static_cast<int>(k) + 1;
            return k < c.CategoryScales.size() ? c.CategoryScales[k] : std::string();
        }
    }
    if (c.CategoryNames.empty()) return "";
    category = 1;
    return c.CategoryScales.empty() ? std::string() : c.CategoryScales[0];
}

std::string ScoreToGradeText(const gradebooktype& c, int n, double score) {
    int category = 0;
    const std::string method = GetAssignmentGradeMethod(c, n, category);
    if (category == -1) return FloatText(score);
    const double max = SafeStrToFloat(GetAssignmentField(c, n, "Max Points"));
    return GradeForScore(GlobalScales, FindClassGradeScale(c.IDNOC, method), score, max);
}

void PrepareWorkingScores(gradebooktype& c, studenttype* student) {
    NormalizeGradeSymbols(GlobalScales);
    c.NE = static_cast<int32_t>(std::min(c.AssignmentNames.size(), c.HeaderValues.size()));
    const Layout L = MakeLayout(c);
    std::vector<int> scaleOf(static_cast<size_t>(c.NE), -1);
    if (L.method >= 0) {
        for (int j = 1; j <= c.NE; ++j) {
            int category = 0;
            const std::string method = GetAssignmentGradeMethod(c, j, category);
            ExamValues& v = c.HeaderValues[size_t(j - 1)];
            if (v.size() <= static_cast<size_t>(L.method)) v.resize(static_cast<size_t>(L.method) + 1);
            v[static_cast<size_t>(L.method)] = method;
            scaleOf[size_t(j - 1)] = FindGradeScale(GlobalScales, method, c.IDNOC);
        }
    }
    if (student) {
        PrepareOne(c, *student, L, scaleOf);
    } else {
        for (auto& s : c.Students) PrepareOne(c, *s, L, scaleOf);
    }
}

void ComputeClassGrades(gradebooktype& c) { ComputeAssignmentWeights(c, nullptr, nullptr); }

void ComputeStudentWeights(gradebooktype& c, studenttype& student, std::vector<double>& weights) {
    ComputeAssignmentWeights(c, &student, &weights);
}

void ComputeAssignmentWeights(gradebooktype& c, studenttype* student, std::vector<double>* weights) {
    c.NE = static_cast<int32_t>(std::min(c.AssignmentNames.size(), c.HeaderValues.size()));
    {
        const Layout probe = MakeLayout(c);
        if (!probe.Complete()) return;
    }
    if (!student) {
        ComputeRanksAndAttendance(c, true);
        c.AssignmentWeights.assign(static_cast<size_t>(c.NE), 0);
    }
    const Layout L = MakeLayout(c);
    std::vector<double>& out = student ? *weights : c.AssignmentWeights;
    out.assign(static_cast<size_t>(c.NE), 0);
    c.AssignmentCategoryIndex.resize(static_cast<size_t>(c.NE), c.CN);
    const size_t cats = static_cast<size_t>(std::max(c.CN, 0));
    for (int t = 0; t < L.T; ++t) {
        std::vector<double> w(cats + 1, 0), maxsum(cats + 1, 0);
        std::vector<int> count(cats + 1, 0);
        for (size_t k = 0; k < cats; ++k) w[k] = k < c.CategoryWeights.size() ? SafeStrToFloat(c.CategoryWeights[k]) : 0;
        for (int i : L.termAssignments[size_t(t)]) {
            if (student && static_cast<size_t>(i) < student->WorkingScores.size() && IsSkip(student->WorkingScores[size_t(i)]))
                continue;
            const size_t k = static_cast<size_t>(L.firstCategory[size_t(i)]);
            c.AssignmentCategoryIndex[size_t(i)] = static_cast<int32_t>(k);
            ++count[k];
            maxsum[k] += L.maxPoints[size_t(i)];
        }
        double E = 0, F = 0;
        int m = 0;
        for (size_t k = 0; k < cats; ++k) {
            if (count[k] == 0) {
                E += w[k];
                ++m;
            } else {
                F += w[k];
            }
        }
        if (m > 0 && F * E != 0)
            for (size_t k = 0; k < cats; ++k)
                if (count[k] > 0) w[k] += w[k] / F * E;
        for (int i : L.termAssignments[size_t(t)]) {
            const size_t k = static_cast<size_t>(L.firstCategory[size_t(i)]);
            double weight = 0;
            if (k < cats && count[k] != 0 && maxsum[k] != 0) weight = L.maxPoints[size_t(i)] * w[k] / maxsum[k];
            out[size_t(i)] = weight;
        }
    }
    if (!student) {
        workingScoresFresh = true;
        ComputeStudentGrade(c, nullptr);
    }
}

void ComputeStudentGrade(gradebooktype& c, studenttype* student) {
    const bool fresh = workingScoresFresh && !student;
    workingScoresFresh = false;
    if (!fresh) PrepareWorkingScores(c, student);
    const Layout L = MakeLayout(c);
    if (!L.Complete()) return;
    const int TI = std::max(c.TI, 0);
    const int T = L.T;
    const int CN = std::max(c.CN, 0);
    const size_t termSlots = static_cast<size_t>(std::max(TI, T)) + 1;
    const size_t catSlots = static_cast<size_t>(CN) * static_cast<size_t>(std::max(TI, T));
    if (!student) c.TermPossiblePoints.assign(termSlots, std::string());
    else c.TermPossiblePoints.resize(termSlots);
    c.CategoryTermTotals.assign(catSlots, 0);
    for (int t = 0; t < T; ++t)
        for (int i : L.termAssignments[size_t(t)]) {
            const int k = L.lastCategory[size_t(i)];
            if (k >= 1) c.CategoryTermTotals[static_cast<size_t>(t * CN + k - 1)] += L.maxPoints[size_t(i)];
        }
    if (c.AssignmentWeights.size() < static_cast<size_t>(c.NE)) c.AssignmentWeights.resize(static_cast<size_t>(c.NE), 0);

    auto one = [&](studenttype& s) {
        s.TermPercent.assign(termSlots, "0.0");
        s.TermEarned.assign(termSlots, std::string());
        s.TermPossible.assign(termSlots, std::string());
        s.CategoryTermPercent.assign(catSlots, 0);
        s.CategoryTermEarned.assign(catSlots, 0);
        s.CategoryTermPossible.assign(catSlots, 0);
        std::vector<double> own;
        bool haveOwn = false;
        double yearPercent = 0, yearEarned = 0;
        for (int t = 1; t <= T; ++t) {
            const std::vector<int>& items = L.termAssignments[size_t(t - 1)];
            double S = 0;
            bool anySkip = false;
            for (int i : items) {
                S += c.AssignmentWeights[size_t(i)];
                anySkip = anySkip || IsSkip(s.WorkingScores[size_t(i)]);
            }
            const std::vector<double>* W = &c.AssignmentWeights;
            if (anySkip) {
                if (!haveOwn) {
                    ComputeStudentWeights(c, s, own);
                    haveOwn = true;
                }
                W = &own;
                // The percentages are weighted by the student's own weights, so they are
                // divided by what those weights add up to over the scores that count. The
                // class's sum differs when a category's weight reaches none of its assignments
                // (all without Max Points) but is spread over the others for this student, and
                // would put a term above the student's best score.
                S = 0;
                for (int i : items)
                    if (!IsSkip(s.WorkingScores[size_t(i)])) S += own[size_t(i)];
            }
            double extra = 0, weighted = 0, total = 0, possible = 0, earned = 0;
            for (int i : items) {
                const double max = L.maxPoints[size_t(i)];
                const std::string& ws = s.WorkingScores[size_t(i)];
                const double score = SafeStrToFloat(ws);
                if (max == 0 && L.style >= 0 && ValueAt(c.HeaderValues[size_t(i)], L.style) == "Extra Credit") {
                    extra += score;
                    continue;
                }
                const double percent = max == 0 ? 0 : score * 100 / max;
                if (!IsSkip(ws)) {
                    if (max > 0 && S != 0) weighted += percent * (*W)[size_t(i)] / S;
                    possible += max;
                    earned += score;
                    const int k = L.lastCategory[size_t(i)];
                    if (k >= 1) {
                        const size_t p = static_cast<size_t>((t - 1) * CN + k - 1);
                        s.CategoryTermEarned[p] += score;
                        s.CategoryTermPossible[p] += max;
                        if (s.CategoryTermPossible[p] > 0)
                            s.CategoryTermPercent[p] = s.CategoryTermEarned[p] * 100 / s.CategoryTermPossible[p];
                    }
                }
                total += max;
            }
            double result = weighted;
            if (extra > 0 && possible > 0) {
                // Extra-credit points count as a share of the term's possible points on top of
                // the weighted term. (Taking the plain ratio of all points instead would drop the
                // category weights, and one extra point could lower a term: 58 weighted became
                // 37.) Where the weighted term equals the ratio of points, both give the same.
                earned += extra;
                result = weighted + extra * 100 / possible;
            }
            s.TermPercent[size_t(t)] = possible == 0 ? "0.0" : FormatUpTo2Decimals(RoundHalfUp(result));
            s.TermEarned[size_t(t)] = FormatUpTo2Decimals(earned);
            s.TermPossible[size_t(t)] = FormatUpTo2Decimals(possible);
            yearPercent += SafeStrToFloat(s.TermPercent[size_t(t)]);
            yearEarned += earned;
            if (c.TermPossiblePoints[size_t(t)].empty()) c.TermPossiblePoints[size_t(t)] = FormatUpTo2Decimals(total);
        }
        int divisor = T;
        if (T >= 2)
            for (int t = 0; t < T; ++t)
                if (L.termAssignments[size_t(t)].empty()) --divisor;
        divisor = std::max(divisor, 1);
        s.TermPercent[0] = FormatUpTo2Decimals(RoundHalfUp(yearPercent / divisor));
        s.TermEarned[0] = FormatUpTo2Decimals(yearEarned);
        double possibleSum = 0;
        for (int t = 1; t <= T; ++t) possibleSum += SafeStrToFloat(s.TermPossible[size_t(t)]);
        s.TermPossible[0] = FormatUpTo2Decimals(possibleSum);
    };
    if (student) {
        one(*student);
        return;
    }
    for (auto& s : c.Students) one(*s);
    double all = 0;
    for (int t = 1; t <= T; ++t) all += SafeStrToFloat(c.TermPossiblePoints[size_t(t)]);
    c.TermPossiblePoints[0] = FormatUpTo2Decimals(all);

    // Term and category ranks, percentiles and groups.
    std::vector<double> values, sorted;
    for (int t = 0; t <= T; ++t) {
        TermEarnedValues(c, values, t);
        SortedCopy(values, sorted);
        for (size_t i = 0; i < c.Students.size(); ++i) {
            studenttype& s = *c.Students[i];
            if (t == 0) {
                s.TermRank.assign(termSlots, std::string());
                s.TermPercentile.assign(termSlots, std::string());
                s.TermGroup.assign(termSlots, 0);
            }
            RankValue(values[i], sorted, c.GROUPNUM, s.TermRank[size_t(t)], s.TermPercentile[size_t(t)],
                      s.TermGroup[size_t(t)]);
        }
    }
    for (auto& s : c.Students) {
        s->CategoryTermRank.assign(catSlots + 1, std::string());
        s->CategoryTermPercentile.assign(catSlots + 1, std::string());
    }
    for (int t = 1; t <= T; ++t)
        for (int k = 1; k <= CN; ++k) {
            CategoryTermPercentValues(c, values, t, k);
            SortedCopy(values, sorted);
            const size_t p = static_cast<size_t>((t - 1) * CN + k - 1);
            for (size_t i = 0; i < c.Students.size(); ++i) {
                int32_t unusedGroup;
                RankValue(values[i], sorted, 0, c.Students[i]->CategoryTermRank[p], c.Students[i]->CategoryTermPercentile[p],
                          unusedGroup);
            }
        }
    ApplyAttendanceGrades(c);
}

// ---- statistics, ranks and attendance ----

void InitStatisticNames() {
    ClassStatisticNames = {"Mean", "Median", "High Grade", "Low Grade", "Standard Deviation"};
    StudentStatisticNames = {"Raw Score", "Grades", "Rank", "Percent Correct", "Percentile", "Group #"};
}

void TermEarnedValues(const gradebooktype& c, std::vector<double>& values, int t) {
    values.clear();
    for (const auto& s : c.Students) values.push_back(EntryValue(s->TermEarned, t));
}

void CategoryTermPercentValues(const gradebooktype& c, std::vector<double>& values, int t, int k) {
    values.clear();
    const int p = (t - 1) * c.CN + k - 1;
    for (const auto& s : c.Students)
        values.push_back(p >= 0 && static_cast<size_t>(p) < s->CategoryTermPercent.size() ? s->CategoryTermPercent[size_t(p)] : 0);
}

void ComputeRanksAndAttendance(gradebooktype& c, bool withAttendance) {
    PrepareWorkingScores(c, nullptr);
    const size_t ne = static_cast<size_t>(c.NE);
    std::vector<double> values, sorted;
    for (auto& s : c.Students) {
        s->AssignmentRank.assign(ne, std::string());
        s->AssignmentPercentile.assign(ne, std::string());
        s->AssignmentGroup.assign(ne, 0);
    }
    for (size_t a = 0; a < ne; ++a) {
        values.clear();
        for (const auto& s : c.Students) values.push_back(SafeStrToFloat(s->WorkingScores[a]));
        SortedCopy(values, sorted);
        for (size_t i = 0; i < c.Students.size(); ++i) {
            studenttype& s = *c.Students[i];
            RankValue(values[i], sorted, c.GROUPNUM, s.AssignmentRank[a], s.AssignmentPercentile[a], s.AssignmentGroup[a]);
        }
    }
    if (!withAttendance) return;
    const Calendar cal = MakeCalendar(c);
    std::vector<int> counts;
    for (auto& s : c.Students) {
        CountDays(c, cal, *s, counts, nullptr);
        s->AttendanceCounts = CountTexts(counts);
    }
    c.TermSchoolDays.assign(static_cast<size_t>(std::max(c.TI, 0)), 0);
    for (int t = 0; t < c.TI; ++t)
        for (size_t d = cal.termFrom[size_t(t)]; d < cal.termTo[size_t(t)]; ++d)
            if (cal.schoolDay[d]) ++c.TermSchoolDays[size_t(t)];
}

void ComputeAttendanceTotals(gradebooktype& c, int chosenTerm) {
    const Calendar cal = MakeCalendar(c);
    const int C = static_cast<int>(c.AttendanceCodeNames.size());
    std::vector<int> counts;
    for (auto& s : c.Students) {
        CountDays(c, cal, *s, counts, &s->TermAttendancePoints);
        s->TermAttendanceCounts.assign(static_cast<size_t>(C), "0");
        for (int code = 0; code < C; ++code) {
            const size_t p = static_cast<size_t>(chosenTerm * C + code);
            if (chosenTerm >= 0 && p < counts.size()) s->TermAttendanceCounts[size_t(code)] = fw::IntToStr(counts[p]);
        }
        s->AttendanceCounts = CountTexts(counts);
    }
}

bool IsSchoolWeekday(const gradebooktype& c, int weekday) {
    if (weekday < 0) return false;
    return c.SchoolWeekdays[std::min(weekday, 6)] == 1;
}

bool HasAttendanceAssignment(const gradebooktype& c) {
    if (!c.AATOG) return false;
    const int style = HeaderFieldPosition(c, "Test Style");
    if (style < 0) return true;
    for (const ExamValues& v : c.HeaderValues)
        if (ValueAt(v, style) == "Attendance") return true;
    return false;
}

void ApplyAttendanceGrades(gradebooktype& c) {
    if (!c.AATOG || !HasAttendanceAssignment(c) || ApplyingAttendance || c.TI <= 0) return;
    ApplyingAttendance = true;
    struct Clear {
        ~Clear() { ApplyingAttendance = false; }
    } clear;
    ComputeAttendanceTotals(c, 1);
    const int style = HeaderFieldPosition(c, "Test Style");
    const int term = HeaderFieldPosition(c, "Term");
    const int max = HeaderFieldPosition(c, "Max Points");
    if (term < 0 || max < 0) return;
    bool changed = false;
    if (style >= 0) {
        for (int j = 0; j < c.NE; ++j) {
            ExamValues& v = c.HeaderValues[size_t(j)];
            if (ValueAt(v, style) != "Attendance") continue;
            int t = 1;
            for (int k = static_cast<int>(c.TermStartDates.size()); k >= 1; --k)
                if (c.TermStartDates[size_t(k - 1)] == ValueAt(v, term)) {
                    t = k;
                    break;
                }
            const int64_t days = static_cast<size_t>(t - 1) < c.TermSchoolDays.size() ? c.TermSchoolDays[size_t(t - 1)] : 0;
            const int64_t expected = days * c.AATOGM;
            if (SafeStrToInt(ValueAt(v, max)) != expected) {
                if (v.size() <= static_cast<size_t>(max)) v.resize(static_cast<size_t>(max) + 1);
                v[size_t(max)] = fw::IntToStr(expected);
                changed = true;
            }
            // A new attendance score counts as a change too: the results were computed from the
            // old one, and would show it until the next computation.
            for (auto& s : c.Students) {
                if (s->RawScores.size() <= static_cast<size_t>(j)) s->RawScores.resize(static_cast<size_t>(j) + 1);
                std::string score = FormatUpTo2Decimals(static_cast<size_t>(t) < s->TermAttendancePoints.size() ? s->TermAttendancePoints[size_t(t)] : 0);
                if (s->RawScores[size_t(j)] != score) {
                    s->RawScores[size_t(j)] = std::move(score);
                    changed = true;
                }
            }
        }
    }
    if (changed) ComputeClassGrades(c);
}

void AssignmentScoreValues(gradebooktype& c, bool rebuild, std::vector<double>& values, int group, int& count,
                           bool withoutSkipped, int a) {
    if (rebuild) PrepareWorkingScores(c, nullptr);
    values.clear();
    for (const auto& s : c.Students) {
        if (a < 1 || s->WorkingScores.size() < static_cast<size_t>(a)) continue;
        if (group >= 0 && (s->AssignmentGroup.size() < static_cast<size_t>(a) || s->AssignmentGroup[size_t(a - 1)] != group))
            continue;
        const std::string& ws = s->WorkingScores[size_t(a - 1)];
        if (withoutSkipped && IsSkip(ws)) continue;
        values.push_back(SafeStrToFloat(ws));
    }
    count = static_cast<int>(values.size());
}

std::string ClassStatistic(gradebooktype& c, const std::string& name, int a, int t, int group, int k) {
    if (HeaderFieldPosition(c, "Term") < 0) return "";
    std::vector<double> values;
    if (t < 0) {
        int count;
        AssignmentScoreValues(c, false, values, group, count, true, a);
    } else {
        for (const auto& s : c.Students) {
            if (group >= 0 && (static_cast<size_t>(t) >= s->TermGroup.size() || s->TermGroup[size_t(t)] != group)) continue;
            if (k < 1) {
                if (static_cast<size_t>(t) < s->TermEarned.size()) values.push_back(SafeStrToFloat(s->TermEarned[size_t(t)]));
            } else {
                const int p = (t - 1) * c.CN + k;
                if (p >= 1 && static_cast<size_t>(p) <= s->CategoryTermEarned.size())
                    values.push_back(s->CategoryTermEarned[size_t(p - 1)]);
            }
        }
        // Without a group every student keeps an entry: those that gave no value count as 0.
        if (group < 0) values.resize(c.Students.size(), 0);
    }
    if (values.empty()) return "N/A";
    double v;
    const double n = static_cast<double>(values.size());
    const double mean = std::accumulate(values.begin(), values.end(), 0.0) / n;
    if (name == "Mean") {
        v = mean;
    } else if (name == "Median") {
        v = static_cast<double>(MedianOf(values));
    } else if (name == "High Grade") {
        v = *std::max_element(values.begin(), values.end());
    } else if (name == "Low Grade") {
        v = *std::min_element(values.begin(), values.end());
    } else if (name == "Standard Deviation") {
        // The sample deviation; a single value does not vary.
        double sq = 0;
        for (double x : values) sq += (x - mean) * (x - mean);
        v = values.size() > 1 ? std::sqrt(sq / (n - 1)) : 0;
    } else {
        return "";
    }
    return FormatUpTo2Decimals(v);
}

std::string ScoreToPercentText(const gradebooktype& c, int a, double score) {
    int category = 0;
    GetAssignmentGradeMethod(c, a, category);
    if (category == -1) return FloatText(score);
    const double max = SafeStrToFloat(GetAssignmentField(c, a, "Max Points"));
    if (max == 0) return "0";
    return FormatUpTo2Decimals(score * 100 / max);
}

std::string StudentAssignmentStatistic(gradebooktype& c, const std::string& name, int n, int a) {
    studenttype* s = StudentAt(c, n);
    if (!s || a < 1 || a > c.NE) return "";
    PrepareWorkingScores(c, s);
    return PreparedAssignmentStatistic(c, name, n, a);
}

std::string PreparedAssignmentStatistic(const gradebooktype& c, const std::string& name, int n, int a) {
    const studenttype* s = StudentAt(c, n);
    if (!s || a < 1 || a > c.NE) return "";
    const size_t i = static_cast<size_t>(a - 1);
    if (name == "Raw Score") {
        if (s->WorkingScores.size() <= i) return "";
        return IsSkip(s->WorkingScores[i]) ? (i < s->RawScores.size() ? s->RawScores[i] : "") : s->WorkingScores[i];
    }
    if (name == "Percent Correct") {
        if (s->WorkingScores.size() <= i) return "";
        return ScoreToPercentText(c, a, SafeStrToFloat(s->WorkingScores[i]));
    }
    if (name == "Grades") {
        if (s->WorkingScores.size() <= i) return "";
        if (IsSkip(s->WorkingScores[i])) return "N/A";
        return ScoreToGradeText(c, a, SafeStrToFloat(s->WorkingScores[i]));
    }
    if (name == "Rank") return i < s->AssignmentRank.size() ? s->AssignmentRank[i] : "";
    if (name == "Percentile") return i < s->AssignmentPercentile.size() ? s->AssignmentPercentile[i] : "";
    if (name == "Group #") return i < s->AssignmentGroup.size() ? fw::IntToStr(s->AssignmentGroup[i]) : "";
    return "";
}

std::string StudentTermStatistic(const gradebooktype& c, const std::string& name, int n, int t) {
    const studenttype* s = StudentAt(c, n);
    if (!s) return "N/A";
    if (t < 0) return "";
    const size_t i = static_cast<size_t>(t);
    if (name == "Raw Score") return i < s->TermEarned.size() ? s->TermEarned[i] : "";
    if (name == "Percent Correct") {
        if (i >= s->TermPercent.size()) return "";
        return EntryValue(c.TermPossiblePoints, t) != 0 ? FormatUpTo2Decimals(SafeStrToFloat(s->TermPercent[i])) : "0";
    }
    if (name == "Grades") {
        if (i >= s->TermPercent.size()) return "";
        return GradeForScore(GlobalScales, FindGradeScale(GlobalScales, c.FGRADMETH, c.IDNOC),
                             SafeStrToFloat(s->TermPercent[i]), 100);
    }
    if (name == "Rank") return i < s->TermRank.size() ? s->TermRank[i] : "";
    if (name == "Percentile") return i < s->TermPercentile.size() ? s->TermPercentile[i] : "";
    if (name == "Group #") return i < s->TermGroup.size() ? fw::IntToStr(s->TermGroup[i]) : "";
    return "";
}

std::string StudentCategoryStatistic(const gradebooktype& c, const std::string& name, int n, int p) {
    const studenttype* s = StudentAt(c, n);
    if (!s) return "N/A";
    if (p < 0 || static_cast<size_t>(p) >= s->CategoryTermEarned.size()) return "";
    const size_t i = static_cast<size_t>(p);
    const double percent = i < s->CategoryTermPercent.size() ? s->CategoryTermPercent[i] : 0;
    if (name == "Raw Score") return FormatRounded(s->CategoryTermEarned[i]);
    if (name == "Grades")
        return GradeForScore(GlobalScales, FindGradeScale(GlobalScales, c.FGRADMETH, c.IDNOC), percent, 100);
    if (name == "Percent Correct") return FormatUpTo2Decimals(percent);
    if (name == "Rank") return i < s->CategoryTermRank.size() ? s->CategoryTermRank[i] : "";
    if (name == "Percentile") return i < s->CategoryTermPercentile.size() ? s->CategoryTermPercentile[i] : "";
    return "";
}

}  // namespace data
