#include "data/test_model.h"

#include <algorithm>

#include "data/common_helpers.h"

namespace data {

testtype CurrentTest;
testtype SavedTestCopy;
testtype UndoTestCopy;
int32_t UndoPosition = -1;
uint8_t ForceTestModified = 0;

namespace {

using SectionVector = std::vector<std::unique_ptr<sectiontype>>;
using QuestionVector = std::vector<std::unique_ptr<questiontype>>;

// Takes a chain apart into its owned records, and links them back; moving and deleting are
// done on the vector in between.
SectionVector DetachSections(testtype& test) {
    SectionVector out;
    std::unique_ptr<sectiontype> cur = std::move(test.Sections);
    while (cur) {
        std::unique_ptr<sectiontype> next = std::move(cur->Next);
        out.push_back(std::move(cur));
        cur = std::move(next);
    }
    return out;
}

void AttachSections(testtype& test, SectionVector& list) {
    std::unique_ptr<sectiontype> head;
    for (size_t i = list.size(); i-- > 0;) {
        list[i]->Next = std::move(head);
        head = std::move(list[i]);
    }
    test.Sections = std::move(head);
    list.clear();
}

QuestionVector DetachQuestions(sectiontype& section) {
    QuestionVector out;
    std::unique_ptr<questiontype> cur = std::move(section.Questions);
    while (cur) {
        std::unique_ptr<questiontype> next = std::move(cur->Next);
        out.push_back(std::move(cur));
        cur = std::move(next);
    }
    return out;
}

void AttachQuestions(sectiontype& section, QuestionVector& list) {
    std::unique_ptr<questiontype> head;
    for (size_t i = list.size(); i-- > 0;) {
        list[i]->Next = std::move(head);
        head = std::move(list[i]);
    }
    section.Questions = std::move(head);
    list.clear();
}

// Frees a chain front to back, so very long chains do not recurse.
void FreeQuestionChain(std::unique_ptr<questiontype>& head) {
    while (head) head = std::move(head->Next);
}

void FreeSectionChain(std::unique_ptr<sectiontype>& head) {
    while (head) {
        FreeQuestionChain(head->Questions);
        head = std::move(head->Next);
    }
}

std::unique_ptr<questiontype>* QuestionTail(sectiontype& section) {
    std::unique_ptr<questiontype>* link = &section.Questions;
    while (*link) link = &(*link)->Next;
    return link;
}

std::unique_ptr<sectiontype>* SectionTail(testtype& test) {
    std::unique_ptr<sectiontype>* link = &test.Sections;
    while (*link) link = &(*link)->Next;
    return link;
}

void CopyOwnSectionFields(const sectionfields& from, sectionfields& to) {
    to.N = from.N;
    to.D = from.D;
    to.UP = from.UP;
    to.DB = from.DB;
    to.P = from.P;
    to.SSFN = from.SSFN;
    to.SSFS = from.SSFS;
}

bool HasRandomVersions(const questionfields& q) { return q.MRO1 == 1 && q.MRO3 > 1; }

// Section point sums for RecomputeTestPoints and the preview.
void ShareSectionPoints(sectiontype& section, const questiontype* skip, const questionfields* added) {
    std::vector<questiontype*> questions = QuestionList(section);
    if (!section.UP) {
        double sum = 0;
        for (questiontype* q : questions)
            if (q != skip) sum += q->QP;
        if (added) sum += added->QP;
        section.P = sum;
        return;
    }
    int count = 0;
    double fixed = 0;
    for (questiontype* q : questions) {
        if (q == skip) continue;
        if (q->QSP == 1)
            ++count;
        else
            fixed += q->QP;
    }
    if (added) {
        if (added->QSP == 1)
            ++count;
        else
            fixed += added->QP;
    }
    double diff = section.P - fixed;
    if (diff < 0) return;
    if (count > 0) {
        section.AutoShare = diff / count;
        for (questiontype* q : questions)
            if (q->QSP == 1) q->QP = section.AutoShare;
    } else {
        section.AutoShare = 0;
    }
}

}  // namespace

void questionfields::SetVariableCount(int n) {
    size_t count = static_cast<size_t>(std::max(0, n));
    MRO4A_.resize(count);
    MRO4B_.resize(count);
    MRO4C_.resize(count);
    MRO4D_.resize(count);
    MRO6F_.resize(count);
    MRO6G_.resize(count);
    MRO5D_.resize(count);
}

testtype::~testtype() { FreeSectionChain(Sections); }

std::vector<sectiontype*> SectionList(const testtype& test) {
    std::vector<sectiontype*> out;
    for (sectiontype* s = test.Sections.get(); s; s = s->Next.get()) out.push_back(s);
    return out;
}

std::vector<questiontype*> QuestionList(const sectiontype& section) {
    std::vector<questiontype*> out;
    for (questiontype* q = section.Questions.get(); q; q = q->Next.get()) out.push_back(q);
    return out;
}

int32_t SectionCount() {
    int32_t n = 0;
    for (sectiontype* s = CurrentTest.Sections.get(); s; s = s->Next.get()) ++n;
    return n;
}

sectiontype* SectionAt(int s) {
    if (s < 1) return nullptr;
    sectiontype* cur = CurrentTest.Sections.get();
    for (int i = 1; cur && i < s; ++i) cur = cur->Next.get();
    return cur;
}

int32_t SectionQuestionCount(int s) {
    sectiontype* section = SectionAt(s);
    if (!section) return 0;
    int32_t n = 0;
    for (questiontype* q = section->Questions.get(); q; q = q->Next.get()) ++n;
    return n;
}

int32_t TotalQuestionCount() {
    int32_t n = 0;
    for (sectiontype* s = CurrentTest.Sections.get(); s; s = s->Next.get())
        for (questiontype* q = s->Questions.get(); q; q = q->Next.get()) ++n;
    return n;
}

questiontype* QuestionAt(int s, int q) {
    sectiontype* section = SectionAt(s);
    if (!section || q < 1) return nullptr;
    questiontype* cur = section->Questions.get();
    for (int i = 1; cur && i < q; ++i) cur = cur->Next.get();
    return cur;
}

void GetSectionRecord(int s, sectionview& out) {
    sectiontype* section = SectionAt(s);
    if (!section) return;
    static_cast<sectionfields&>(out) = *section;
    out.Questions = section->Questions.get();
}

void CopyQuestionOut(int s, int q, questionfields& out) {
    questiontype* question = QuestionAt(s, q);
    if (question) out = *question;
}

TQuestionFind FindQuestionByNumber(int n) {
    TQuestionFind r;
    int count = 0, sn = 0;
    for (sectiontype* s = CurrentTest.Sections.get(); s; s = s->Next.get()) {
        ++sn;
        for (questiontype* q = s->Questions.get(); q; q = q->Next.get()) {
            if (++count == n) {
                r.Question = q;
                r.Section = s;
                r.Number = n;
                r.SectionNumber = sn;
                return r;
            }
        }
    }
    return r;
}

TQuestionFind FindSelected() {
    TQuestionFind r;
    int count = 0, sn = 0;
    for (sectiontype* s = CurrentTest.Sections.get(); s; s = s->Next.get()) {
        ++sn;
        if (s->Selected) {
            r.Section = s;
            r.SectionNumber = sn;
            r.Number = count;
            return r;
        }
        for (questiontype* q = s->Questions.get(); q; q = q->Next.get()) {
            ++count;
            if (q->Selected) {
                r.Question = q;
                r.Section = s;
                r.SectionNumber = sn;
                r.Number = count;
                return r;
            }
        }
    }
    return r;
}

void AppendSection(const sectionfields& section) {
    auto fresh = std::make_unique<sectiontype>();
    CopyOwnSectionFields(section, *fresh);
    *SectionTail(CurrentTest) = std::move(fresh);
}

void AppendQuestion(const questionfields& question, int s) {
    sectiontype* section = SectionAt(s);
    if (!section) return;
    auto fresh = std::make_unique<questiontype>();
    static_cast<questionfields&>(*fresh) = question;
    *QuestionTail(*section) = std::move(fresh);
}

void SetSectionFields(const sectionfields& section, int s) {
    sectiontype* target = SectionAt(s);
    if (target) CopyOwnSectionFields(section, *target);
}

void CopySectionFields(const sectionfields& from, sectionfields& to) { CopyOwnSectionFields(from, to); }

void CopySectionFields(const sectiontype& from, sectionview& to, bool withQuestions) {
    CopyOwnSectionFields(from, to);
    if (withQuestions) to.Questions = from.Questions.get();
}

void StoreEditedQuestion(const questionfields& question, int s) {
    TQuestionFind sel = FindSelected();
    sectiontype* target = SectionAt(s);
    if (sel.Question && target && sel.Section == target) {
        uint8_t checked = sel.Question->Checked, selected = sel.Question->Selected;
        static_cast<questionfields&>(*sel.Question) = question;
        sel.Question->Checked = checked;
        sel.Question->Selected = selected;
        return;
    }
    DeleteSelected(false);
    AppendQuestion(question, s);
}

void AppendSectionToTest(testtype& test, const sectiontype& section, bool onlyChecked) {
    auto fresh = std::make_unique<sectiontype>();
    CopyOwnSectionFields(section, *fresh);
    std::unique_ptr<questiontype>* tail = &fresh->Questions;
    for (questiontype* q = section.Questions.get(); q; q = q->Next.get()) {
        if (onlyChecked && !q->Checked) continue;
        auto copy = std::make_unique<questiontype>();
        static_cast<questionfields&>(*copy) = *q;
        *tail = std::move(copy);
        tail = &(*tail)->Next;
    }
    *SectionTail(test) = std::move(fresh);
}

namespace {

void MoveSelected(bool up) {
    TQuestionFind sel = FindSelected();
    if (sel.Section && !sel.Question) {
        SectionVector list = DetachSections(CurrentTest);
        size_t i = static_cast<size_t>(sel.SectionNumber - 1);
        if (up && i > 0) std::swap(list[i], list[i - 1]);
        if (!up && list.size() >= 2 && i + 1 < list.size()) std::swap(list[i], list[i + 1]);
        AttachSections(CurrentTest, list);
        return;
    }
    std::vector<sectiontype*> sections = SectionList(CurrentTest);
    for (size_t si = 0; si < sections.size(); ++si) {
        QuestionVector list = DetachQuestions(*sections[si]);
        size_t qi = 0;
        while (qi < list.size() && !list[qi]->Selected) ++qi;
        if (qi == list.size()) {
            AttachQuestions(*sections[si], list);
            continue;
        }
        if (up) {
            if (qi > 0) {
                std::swap(list[qi], list[qi - 1]);
            } else if (si > 0) {
                std::unique_ptr<questiontype> moved = std::move(list[0]);
                list.erase(list.begin());
                *QuestionTail(*sections[si - 1]) = std::move(moved);
            }
        } else {
            if (qi + 1 < list.size()) {
                std::swap(list[qi], list[qi + 1]);
            } else if (si + 1 < sections.size()) {
                std::unique_ptr<questiontype> moved = std::move(list[qi]);
                list.erase(list.begin() + static_cast<std::ptrdiff_t>(qi));
                moved->Next = std::move(sections[si + 1]->Questions);
                sections[si + 1]->Questions = std::move(moved);
            }
        }
        AttachQuestions(*sections[si], list);
        return;
    }
}

void TakeUndoCopy(int32_t position) {
    CopyTest(CurrentTest, UndoTestCopy, true);
    UndoPosition = position;
}

}  // namespace

void MoveSelectedUp() { MoveSelected(true); }
void MoveSelectedDown() { MoveSelected(false); }

void DeleteSelected(bool allowSection) {
    int32_t count = 0;
    for (std::unique_ptr<sectiontype>* link = &CurrentTest.Sections; *link; link = &(*link)->Next) {
        sectiontype& s = **link;
        if (s.Selected && allowSection) {
            TakeUndoCopy(count);
            std::unique_ptr<sectiontype> gone = std::move(*link);
            *link = std::move(gone->Next);
            FreeQuestionChain(gone->Questions);
            return;
        }
        for (std::unique_ptr<questiontype>* q = &s.Questions; *q; q = &(*q)->Next) {
            ++count;
            if ((*q)->Selected) {
                TakeUndoCopy(count);
                std::unique_ptr<questiontype> gone = std::move(*q);
                *q = std::move(gone->Next);
                return;
            }
        }
    }
}

void DiscardUndoCopy() {
    if (UndoPosition != -1) FreeTest(UndoTestCopy);
    UndoPosition = -1;
}

void ResetSelectionFlags(bool keepAsChecks, bool keepChecks) {
    auto apply = [&](uint8_t& checked, uint8_t& selected) {
        if (!keepChecks) checked = (keepAsChecks && selected) ? 1 : 0;
        selected = 0;
    };
    apply(CurrentTest.Checked, CurrentTest.Selected);
    for (sectiontype* s = CurrentTest.Sections.get(); s; s = s->Next.get()) {
        apply(s->Checked, s->Selected);
        for (questiontype* q = s->Questions.get(); q; q = q->Next.get()) apply(q->Checked, q->Selected);
    }
}

void FreeTest(testtype& test) {
    FreeSectionChain(test.Sections);
    test.F.clear();
    test.TestName.clear();
    test.TestCategory.clear();
    test.TestHeader.clear();
    test.TestDate.clear();
    test.Checked = test.Selected = 0;
    test.SHARE = false;
    test.SHARE_GL.clear();
    test.SHARE_SU.clear();
    test.TM = test.BM = test.LM = test.RM = 0;
    test.GIVA = test.MATA = test.PTOI = false;
}

void ClearTest(testtype& test) {
    FreeTest(test);
    test.TestDate = TodayText();
}

void CopyTest(const testtype& from, testtype& to, bool /*freeFirst*/) {
    if (&from == &to) return;
    // The target's old chain is always released: nothing else owns it.
    FreeTest(to);
    to.SHARE = from.SHARE;
    to.SHARE_GL = from.SHARE_GL;
    to.SHARE_SU = from.SHARE_SU;
    to.TestName = from.TestName;
    to.TestCategory = from.TestCategory;
    to.TestHeader = from.TestHeader;
    // The date travels too, so a restored copy is the test as it was.
    to.TestDate = from.TestDate;
    to.PTOI = from.PTOI;
    to.GIVA = from.GIVA;
    to.MATA = from.MATA;
    to.TM = from.TM;
    to.BM = from.BM;
    to.LM = from.LM;
    to.RM = from.RM;
    to.F = from.F;
    std::unique_ptr<sectiontype>* tail = &to.Sections;
    for (sectiontype* s = from.Sections.get(); s; s = s->Next.get()) {
        auto section = std::make_unique<sectiontype>();
        CopyOwnSectionFields(*s, *section);
        std::unique_ptr<questiontype>* qtail = &section->Questions;
        for (questiontype* q = s->Questions.get(); q; q = q->Next.get()) {
            auto copy = std::make_unique<questiontype>();
            static_cast<questionfields&>(*copy) = *q;
            *qtail = std::move(copy);
            qtail = &(*qtail)->Next;
        }
        *tail = std::move(section);
        tail = &(*tail)->Next;
    }
}

void SetAnswerVersionCount(questionfields& question, int n) {
    question.Versions.resize(static_cast<size_t>(std::max(0, n)));
}

void CopyAnswerVersion(questionfields& question, int from, int to) {
    int count = std::clamp(question.QC, 0, kMaxAnswers);
    auto valid = [&](int v) { return v == 0 || (v >= 1 && v <= static_cast<int>(question.Versions.size())); };
    if (!valid(from) || !valid(to) || from == to) return;
    answernumbers& ta = to == 0 ? question.TA : question.Versions[static_cast<size_t>(to - 1)].TA;
    answerarray& ans = to == 0 ? question.ANS : question.Versions[static_cast<size_t>(to - 1)].ANS;
    answerarray& anm = to == 0 ? question.ANM : question.Versions[static_cast<size_t>(to - 1)].ANM;
    const answernumbers& fta = from == 0 ? question.TA : question.Versions[static_cast<size_t>(from - 1)].TA;
    const answerarray& fans = from == 0 ? question.ANS : question.Versions[static_cast<size_t>(from - 1)].ANS;
    const answerarray& fanm = from == 0 ? question.ANM : question.Versions[static_cast<size_t>(from - 1)].ANM;
    for (int k = 1; k <= count; ++k) {
        ta[static_cast<size_t>(k)] = fta[static_cast<size_t>(k)];
        ans[static_cast<size_t>(k)] = fans[static_cast<size_t>(k)];
        anm[static_cast<size_t>(k)] = fanm[static_cast<size_t>(k)];
    }
}

void SplitRandomQuestions() {
    // Each version keeps the points the printed test gives it (the question's points shared
    // among its versions) as fixed points of its own, so the section's other questions keep
    // theirs too, rather than the section being shared again over every version.
    RecomputeTestPoints();
    int sectionNumber = 0;
    for (sectiontype* s = CurrentTest.Sections.get(); s; s = s->Next.get()) {
        ++sectionNumber;
        for (questiontype* q = s->Questions.get(); q;) {
            if (!HasRandomVersions(*q)) {
                // A single version is marked against its stored answers, the ones its page
                // shows and its posted block carries (randomizing shuffles them apart from
                // the working answers).
                if (q->MRO1 == 1 && q->MRO3 == 1 && !q->Versions.empty()) CopyAnswerVersion(*q, 1, 0);
                q = q->Next.get();
                continue;
            }
            const int m = q->MRO3;
            const double versionPoints = QuestionPoints(sectionNumber, *q);
            questionfields source = *q;
            const int vars = source.VariableCount();
            q->MRO3 = 1;
            q->QSP = 0;
            q->QP = versionPoints;
            // Every version keeps its own stored answers (what its page shows and its posted
            // block carries); a version with none stored takes the working answers, as it is
            // posted with them.
            auto storedOrWorking = [&](int v) {
                if (v <= static_cast<int>(source.Versions.size())) return source.Versions[static_cast<size_t>(v - 1)];
                return DupeQuestionType{source.TA, source.ANS, source.ANM};
            };
            q->Versions.assign(1, storedOrWorking(1));
            CopyAnswerVersion(*q, 1, 0);
            // The first question keeps version 1's values only.
            if (static_cast<int>(q->MRO4E_.size()) > vars) q->MRO4E_.resize(static_cast<size_t>(vars));
            if (q->QRANS_.size() > 1) q->QRANS_.resize(1);
            questiontype* after = q;
            for (int v = 2; v <= m; ++v) {
                auto copy = std::make_unique<questiontype>();
                static_cast<questionfields&>(*copy) = source;
                copy->MRO3 = 1;
                copy->Versions.assign(1, storedOrWorking(v));
                CopyAnswerVersion(*copy, 1, 0);
                copy->MRO4E_.assign(static_cast<size_t>(vars), 0.0);
                for (int i = 0; i < vars; ++i) {
                    size_t k = static_cast<size_t>((v - 1) * vars + i);
                    if (k < source.MRO4E_.size()) copy->MRO4E_[static_cast<size_t>(i)] = source.MRO4E_[k];
                }
                copy->QRANS_.assign(1, static_cast<size_t>(v - 1) < source.QRANS_.size()
                                           ? source.QRANS_[static_cast<size_t>(v - 1)]
                                           : std::string());
                copy->QSP = 0;
                copy->QP = versionPoints;
                copy->Next = std::move(after->Next);
                after->Next = std::move(copy);
                after = after->Next.get();
            }
            q = after->Next.get();
        }
    }
    RecomputeTestPoints();
}

void SortPuzzleWords(questionfields& question) {
    question.SortedPlacements = question.Placements;
    auto& list = question.SortedPlacements;
    // Ascending by row, then by column among equal rows; placements starting in the same cell
    // keep their order (what a bubble sort by row and then by column within rows gives).
    std::stable_sort(list.begin(), list.end(), [](const TWordPlacement& a, const TWordPlacement& b) {
        return a.WS2 != b.WS2 ? a.WS2 < b.WS2 : a.WS1 < b.WS1;
    });
}

void RecomputeTestPoints() {
    for (sectiontype* s = CurrentTest.Sections.get(); s; s = s->Next.get()) ShareSectionPoints(*s, nullptr, nullptr);
}

void RecomputeSectionPoints(int /*s*/) { RecomputeTestPoints(); }

TPointsExceeded SectionPointsExceeded(int s) {
    TPointsExceeded r;
    sectiontype* section = SectionAt(s);
    if (!section) return r;
    r.Total = section->P;
    if (section->UP)
        for (questiontype* q = section->Questions.get(); q; q = q->Next.get())
            if (q->QSP == 0) r.FixedSum += q->QP;
    r.Exceeded = r.FixedSum > r.Total;
    return r;
}

double SectionPoints(int s) {
    sectiontype* section = SectionAt(s);
    if (!section) return 0;
    if (section->UP) {
        TPointsExceeded e = SectionPointsExceeded(s);
        return e.Exceeded ? e.FixedSum : section->P;
    }
    double sum = 0;
    for (questiontype* q = section->Questions.get(); q; q = q->Next.get()) sum += q->QP;
    return sum;
}

double QuestionPoints(int s, const questionfields& question) {
    sectiontype* section = SectionAt(s);
    double points = (section && section->UP && question.QSP == 1) ? section->AutoShare : question.QP;
    if (HasRandomVersions(question)) points /= question.MRO3;
    return points;
}

TPointsVary SectionPointsVary(int s) {
    TPointsVary r;
    sectiontype* section = SectionAt(s);
    if (!section) return r;
    std::vector<questiontype*> questions = QuestionList(*section);
    if (section->UP) {
        r.Common = section->AutoShare;
        for (questiontype* q : questions)
            if ((q->QSP != 1 && q->QP != r.Common) || HasRandomVersions(*q)) r.Varies = true;
        return r;
    }
    if (!questions.empty()) r.Common = questions.back()->QP;
    for (questiontype* q : questions)
        if (q->QP != questions.front()->QP || HasRandomVersions(*q)) r.Varies = true;
    return r;
}

double TestTotalPoints() {
    double sum = 0;
    int n = SectionCount();
    for (int s = 1; s <= n; ++s) sum += SectionPoints(s);
    return sum;
}

void PreviewSectionPoints(int s, bool withRemoved, bool withAdded, const questionfields& added,
                          const questionfields& removed) {
    // The question as it was is the stored one the editor was opened on (else the selected
    // one): it is left out wherever it lies, so a question moved to another section, or one
    // the editor loaded before it was selected, is not counted twice.
    const questiontype* skip = nullptr;
    if (withRemoved) {
        for (sectiontype* section = CurrentTest.Sections.get(); section && !skip; section = section->Next.get())
            for (questiontype* q = section->Questions.get(); q && !skip; q = q->Next.get())
                if (static_cast<const questionfields*>(q) == &removed) skip = q;
        if (!skip) skip = FindSelected().Question;
    }
    int n = 0;
    for (sectiontype* section = CurrentTest.Sections.get(); section; section = section->Next.get()) {
        ++n;
        ShareSectionPoints(*section, n == s ? skip : nullptr, (n == s && withAdded) ? &added : nullptr);
    }
}

}  // namespace data
