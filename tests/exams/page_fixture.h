#pragma once
// Hand-made tests for the test page and the editor: questions of every kind appended to the
// current test, and a printer page that records its sheets.
#include <string>

#include "data/test_model.h"
#include "exams/page_surface.h"
#include "reports/fake_printer_surface.h"

namespace examstest {

inline data::questionfields Question(int kind, const std::string& text, double points) {
    data::questionfields q;
    q.QT = kind;
    q.QS = text;
    q.QP = points;
    q.TAFN = "Times New Roman";
    q.TAFS = 10;
    q.PVIEW1 = 1;
    q.PVIEW2 = true;
    q.ENR = 3;
    q.EPL = true;
    if (kind == data::qtMultipleChoice) {
        q.QC = 3;
        q.ANS[1] = "Paris";
        q.ANS[2] = "Rome";
        q.ANS[3] = "Oslo";
        q.TA[2] = 1;
    } else if (kind == data::qtTrueFalse) {
        q.QC = 2;
        q.TA[1] = 1;
    } else if (kind == data::qtMatching) {
        q.QC = 2;
        q.ANS[1] = "Dog";
        q.ANS[2] = "Cat";
        q.ANM[1] = "Meow";
        q.ANM[2] = "Woof";
        q.TA[1] = 2;
        q.TA[2] = 1;
    } else if (kind == data::qtFillIn) {
        q.FILLINA = "seven";
    }
    return q;
}

// A fill-in question with random numbers in two versions, "What is 59 times 23?" and "What is
// 6 times 7?", whose expression multiplies them (1357 and 42); its fill-in answer is `answer`.
inline data::questionfields RandomProductQuestion(const std::string& text, const std::string& answer) {
    data::questionfields q = Question(data::qtFillIn, text, 4);
    q.FILLINA = answer;
    q.MRO1 = 1;
    q.MRO3 = 2;
    q.MRO2 = "<RNUM1>*<RNUM2>";
    q.SetVariableCount(2);
    q.MRO4A_ = {1, 2};
    q.MRO4E_ = {59, 23, 6, 7};
    q.QRANS_ = {"1357", "42"};
    data::SetAnswerVersionCount(q, 2);
    return q;
}

inline void ClearCurrentTest() {
    data::FreeTest(data::CurrentTest);
    data::FreeTest(data::SavedTestCopy);
    data::DiscardUndoCopy();
}

// A section named name with count questions of the given kind and points.
inline void AddSection(const std::string& name, int count, int kind = data::qtMultipleChoice, double points = 1) {
    data::sectionfields s;
    s.N = name;
    data::AppendSection(s);
    const int n = data::SectionCount();
    for (int i = 1; i <= count; ++i)
        data::AppendQuestion(Question(kind, name + " question " + std::to_string(i), points), n);
}

using FakePrinterSurface = reportstest::FakePrinterSurface;

}  // namespace examstest
