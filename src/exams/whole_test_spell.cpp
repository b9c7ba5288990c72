// The whole-test spell check over the test options, section and question dialogs.
#include "exams/whole_test_spell.h"

#include <algorithm>

#include "data/test_model.h"
#include "exams/edit_question.h"
#include "exams/edit_section.h"
#include "exams/test_config.h"

namespace exams {

namespace {

// Takes the texts the question dialog checked back into the stored question; the rest of the
// stored record (generated values, puzzle layouts, selection) stays as it is.
void TakeCheckedTexts(const data::questionfields& checked, data::questionfields& stored) {
    stored.QS = checked.QS;
    if (checked.QC != stored.QC) return;
    const int n = std::clamp(stored.QC, 0, data::kMaxAnswers);
    for (int i = 1; i <= n; ++i) {
        stored.ANS[static_cast<size_t>(i)] = checked.ANS[static_cast<size_t>(i)];
        stored.ANM[static_cast<size_t>(i)] = checked.ANM[static_cast<size_t>(i)];
    }
}

}  // namespace

bool SpellCheckWholeTest() {
    if (!TestConfig || !EditSection || !EditQuestion) return false;
    TestConfig->LoadFromTest();
    if (!TestConfig->SpellCheck()) return false;
    int s = 0;
    for (data::sectiontype* section : data::SectionList(data::CurrentTest)) {
        ++s;
        EditSection->LoadSection(*section, s);
        const bool sectionDone = EditSection->SpellCheckForTest();
        data::sectionfields fields;
        data::CopySectionFields(*section, fields);
        EditSection->GatherSection(fields);
        data::SetSectionFields(fields, s);
        if (!sectionDone) return false;
        for (data::questiontype* question : data::QuestionList(*section)) {
            EditQuestion->LoadQuestion(*question, s, -1, s);
            const bool questionDone = EditQuestion->SpellCheckForTest();
            data::questionfields checked;
            EditQuestion->GatherQuestion(checked);
            TakeCheckedTexts(checked, *question);
            if (!questionDone) return false;
        }
    }
    return true;
}

}  // namespace exams
