// A class's name in the exam windows' labels shows as the teacher typed it, "&" included.
#include <gtest/gtest.h>

#include <string>

#include "exams/schart_query.h"
#include "framework/widgets/stdctrls.h"

namespace exams_teacher_text_captions_test {

TEST(ExamTeacherTextCaptions, TheSeatingChartQuestionNamesTheClassAsTyped) {
    struct Row {
        const char* typed;
        char letter;
    } rows[] = {{"Art & Music", ' '}, {"R&D", 'D'}, {"Q&&A", 'A'}};
    for (const Row& r : rows) {
        exams::TSChartQuery query(nullptr);
        query.Prepare(r.typed, {"Room 1"});
        EXPECT_EQ(query.Label2->DisplayText(), r.typed);
        EXPECT_FALSE(query.Label2->IsAccel(r.letter)) << query.Label2->Caption();
    }
}

}  // namespace exams_teacher_text_captions_test
