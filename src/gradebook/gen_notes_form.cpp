// The general comments form and its list rules.
#include "gradebook/gen_notes_form.h"

#include <memory>

#include "data/common_helpers.h"
#include "framework/core/pascal.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/memos.h"
#include "gradebook/note_text.h"
#include "richtext/editor/component/rich_text.h"

namespace gradebook {

TGenNotesForm* GenNotesForm = nullptr;

namespace {

constexpr size_t kListTextLength = 255;
constexpr const char* kGeneralNotesField = "General Notes";

}  // namespace

std::string CommentListLine(int i, const std::string& plainText) {
    return fw::IntToStr(i) + ".  " + plainText.substr(0, kListTextLength);
}

std::vector<bool> TickedComments(const std::vector<int32_t>& numbers, int count) {
    std::vector<bool> ticked(static_cast<size_t>(std::max(count, 0)), false);
    for (int32_t k : numbers)
        if (k >= 1 && k <= count) ticked[size_t(k - 1)] = true;
    return ticked;
}

std::string CommentNumbersText(const std::vector<bool>& ticked) {
    std::string out;
    for (size_t i = 0; i < ticked.size(); ++i) {
        if (!ticked[i]) continue;
        if (!out.empty()) out += ",";
        out += fw::IntToStr(static_cast<int64_t>(i) + 1);
    }
    return out;
}

TGenNotesForm::TGenNotesForm(fw::TComponent* owner) : fw::TForm(owner) {
    SetName("GenNotesForm");
    SetCaption("General Comments");
    SetPosition(fw::TPosition::poScreenCenter);
    SetClientWidth(520);
    SetClientHeight(330);
    GenLB = new fw::TCheckListBox(this);
    GenLB->SetName("GenLB");
    GenLB->SetParent(this);
    GenLB->SetBounds(8, 8, 504, 270);
    OkButton = new fw::TButton(this);
    OkButton->SetName("OkButton");
    OkButton->SetParent(this);
    OkButton->SetCaption("&OK");
    OkButton->SetBounds(432, 290, 80, 28);
    Button1 = new fw::TButton(this);
    Button1->SetName("Button1");
    Button1->SetParent(this);
    Button1->SetCaption("Edit");
    Button1->SetBounds(8, 290, 80, 28);
    converter_ = new richtext::TRtRichText(this);
    converter_->SetName("CommentText");
    converter_->SetParent(this);
    converter_->SetVisible(false);
    converter_->SetTextLoadFormat("AUTO");
    OkButton->OnClick = [this](fw::TObject* s) { OkButtonClick(s); };
    Button1->OnClick = [this](fw::TObject* s) { Button1Click(s); };
}

void TGenNotesForm::ShowCommentsForStudent(data::gradebooktype& c, int n) {
    editMark_ = false;
    class_ = &c;
    student_ = n;
    FillCommentList();
}

std::string TGenNotesForm::PlainTextOf(const std::string& comment) {
    LoadNoteText(*converter_, comment);
    std::string text = NotePlainTextOf(*converter_);
    // One line of the list: the paragraphs run together.
    for (char& ch : text)
        if (ch == '\r' || ch == '\n') ch = ' ';
    data::TrimTrailingBlanks(text);
    return text;
}

void TGenNotesForm::FillCommentList() {
    GenLB->Items().Clear();
    if (!class_) return;
    std::vector<int32_t> numbers;
    data::StudentCommentNumbers(*class_, data::StudentAt(*class_, student_), numbers);
    const int count = static_cast<int>(class_->GeneralComments.size());
    for (int i = 1; i <= count; ++i) GenLB->Items().Add(CommentListLine(i, PlainTextOf(class_->GeneralComments[size_t(i - 1)])));
    const std::vector<bool> ticked = TickedComments(numbers, count);
    for (int i = 0; i < count; ++i) GenLB->SetChecked(i, ticked[size_t(i)]);
}

void TGenNotesForm::OkButtonClick(fw::TObject*) {
    if (!editMark_) SetModalResult(fw::mrOk);
    if (!class_ || !data::StudentAt(*class_, student_)) return;
    const int f = data::StudentFieldIndex(*class_, kGeneralNotesField);
    if (f < 1) return;
    std::vector<bool> ticked(static_cast<size_t>(GenLB->Count()));
    for (int i = 0; i < GenLB->Count(); ++i) ticked[size_t(i)] = GenLB->Checked(i);
    const std::string value = CommentNumbersText(ticked);
    if (value != data::GetStudentField(*class_, f, student_)) data::MarkClassModified(*class_);
    data::SetStudentField(*class_, f, student_, value);
}

void TGenNotesForm::Button1Click(fw::TObject*) {
    if (!class_) return;
    editMark_ = true;
    OkButtonClick(OkButton);
    editMark_ = false;
    TEditMemos* memos = EditMemos;
    std::unique_ptr<TEditMemos> own;
    if (!memos) {
        own = std::make_unique<TEditMemos>(nullptr);
        memos = own.get();
    }
    memos->EditGeneralComments(*class_, student_, GenLB->ItemIndex() >= 0 ? GenLB->ItemIndex() : 0);
    memos->ShowModal();
    FillCommentList();
}

}  // namespace gradebook
