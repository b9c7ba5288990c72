#pragma once
// TImportRTF: the dialog that asks for the three marker texts of the exam import, and the
// import of one rich-text document as a new test.
#include <string>

#include "framework/widgets/forms.h"

namespace fw {
class TButton;
class TEdit;
class TLabel;
}  // namespace fw
namespace richtext {
class TRtCustomRichText;
}

namespace exams {

class TImportRTF : public fw::TForm {
public:
    explicit TImportRTF(fw::TComponent* owner = nullptr);
    std::string ClassName() const override { return "TImportRTF"; }

    // The three markers back to "$S$", "<#>." and "<L>.".
    void ResetMarkers();

    fw::TLabel* Label1 = nullptr;
    fw::TLabel* Label2 = nullptr;
    fw::TLabel* Label3 = nullptr;
    fw::TLabel* Label4 = nullptr;
    fw::TEdit* SectStart = nullptr;
    fw::TEdit* QuestStart = nullptr;
    fw::TEdit* ChoiceStart = nullptr;
    fw::TButton* OkButton = nullptr;
    fw::TButton* CancelButton = nullptr;
};

extern TImportRTF* ImportRTF;

// Reads file, loads it into reader (RTF, HTML or plain text, told apart by its content), starts
// a new test, cuts the document into it at the markers (scratch serves for cutting) and saves
// it. False when the file cannot be read or holds no question (the teacher was told); nothing
// is created then and the test that was current stays current.
bool ImportExamDocument(const std::string& file, const std::string& sectionMarker, const std::string& questionMarker,
                        const std::string& choiceMarker, richtext::TRtCustomRichText& reader,
                        richtext::TRtCustomRichText& scratch);

}  // namespace exams
