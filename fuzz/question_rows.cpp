// Questions from a test file as the question dialog takes them apart: the remembered order of
// shuffled matching items (whatever positions the file claims), the placeholders of every text,
// the working arrays and the blank choices of a multiple-choice question.
#include <cstdint>
#include <vector>

#include "data/test_model.h"
#include "exams/question_rows.h"
#include "framework/core/exception.h"
#include "test_file_support.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace data;
    try {
        if (fuzzsupport::LoadTestFileFrom(bytes, size)) {
            for (sectiontype* s : SectionList(CurrentTest))
                for (questiontype* stored : QuestionList(*s)) {
                    questionfields q = *stored;
                    exams::TMatchOrder order;
                    order.Unshuffle(q);
                    exams::TChoiceWork work;
                    work.LoadFrom(q);
                    std::vector<int> found;
                    (void)exams::UsedVariableNumbers(q, found);
                    order.Reshuffle(q);
                    exams::RemoveBlankChoices(q);
                }
        }
    } catch (const fw::Exception&) {
    }
    fuzzsupport::ResetTestFileState();
    return 0;
}
