#pragma once
// Posting graded exams: TPostExams asks where the grades of a test go (the gradebooks, the
// students' e-mail and web accounts), merges the graded exams into every class in turn and
// sends the results; TPostExamsResults then lists who got what.
#include <string>

#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"

namespace grid {
class TgdGrid;
class TgdVariant;
}

namespace exams {

class TPostExams : public fw::TForm {
public:
    explicit TPostExams(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TPostExams"; }

    // Remembers the test and ticks the gradebook and e-mail boxes.
    void Prepare(const std::string& testName);
    void OKButtonClick(fw::TObject* Sender);
    void VerifyNameOnlyClick(fw::TObject* Sender);

    fw::TLabel* Label1 = nullptr;
    fw::TCheckBox* PostGBook = nullptr;
    fw::TCheckBox* EmailStudents = nullptr;
    fw::TCheckBox* VerifyNameOnly = nullptr;
    fw::TButton* OKButton = nullptr;
    fw::TButton* CancelButton = nullptr;
    std::string TestName;

private:
    void PostResults();
};

class TPostExamsResults : public fw::TForm {
public:
    explicit TPostExamsResults(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TPostExamsResults"; }

    // The records of the test (any letter case), in file order.
    void FillResults(const std::string& testName);
    void gdGrid1CellLoaded(int32_t col, int32_t row, grid::TgdVariant& value);

    fw::TLabel* Label1 = nullptr;
    grid::TgdGrid* gdGrid1 = nullptr;
    fw::TButton* OKButton = nullptr;

    struct TRow {
        std::string Name;
        bool Gradebook = false, Www = false;
    };
    std::vector<TRow> Rows;
};

extern TPostExams* PostExams;
extern TPostExamsResults* PostExamsResults;

}  // namespace exams
