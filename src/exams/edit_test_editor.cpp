// The test editor's page and controls: the paint box inside its scroll box, the right-hand
// column of buttons, the grading box and the menu, their layout on resizing, selection by
// clicking (the next drawing pass hit-tests the click), the keys, and the edit buttons that
// follow the selection.
#include <algorithm>

#include "data/common_helpers.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "exams/test_page.h"
#include "framework/graphics/bitmap.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/keys.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/stdctrls.h"

namespace exams {

namespace {

constexpr int kEditorClientWidth = 613, kEditorClientHeight = 473;
constexpr int kMinClientWidth = 600, kMinClientHeight = 473;
constexpr int kColumnLeft = 520, kButtonWidth = 85, kButtonHeight = 25;
constexpr int kEditorHelpContext = 11;
constexpr fw::TColor kMaroon = 0x000080;

fw::TButton* NewButton(TEditTest* form, const std::string& name, const std::string& caption, int left, int top,
                       int width = kButtonWidth) {
    auto* b = new fw::TButton(form);
    b->SetName(name);
    b->SetParent(form);
    b->SetCaption(caption);
    b->SetBounds(left, top, width, kButtonHeight);
    return b;
}

fw::TLabel* NewLabel(fw::TComponent* owner, fw::TWinControl* parent, const std::string& name,
                     const std::string& caption, int left, int top) {
    auto* l = new fw::TLabel(owner);
    l->SetName(name);
    l->SetParent(parent);
    l->SetCaption(caption);
    l->SetLeft(left);
    l->SetTop(top);
    return l;
}

// A small grid of squares with a few filled: the crossword button's glyph.
fw::TBitmap CrosswordGlyph() {
    fw::TBitmap glyph(16, 16);
    fw::TCanvas& c = glyph.Canvas();
    c.Brush().SetColor(fw::clWhite);
    c.FillRect({0, 0, 16, 16});
    c.Pen().SetColor(fw::clBlack);
    for (int i = 0; i <= 15; i += 5) {
        c.MoveTo(i, 0);
        c.LineTo(i, 16);
        c.MoveTo(0, i);
        c.LineTo(16, i);
    }
    c.Brush().SetColor(fw::clBlack);
    c.FillRect({6, 1, 10, 5});
    c.FillRect({1, 11, 5, 15});
    return glyph;
}

}  // namespace

void TEditTest::CreateEditorControls() {
    SetClientWidth(kEditorClientWidth);
    SetClientHeight(kEditorClientHeight);
    SetKeyPreview(true);
    SetHelpContext(kEditorHelpContext);

    ScrollBox1 = new fw::TScrollBox(this);
    ScrollBox1->SetName("ScrollBox1");
    ScrollBox1->SetParent(this);
    ScrollBox1->SetColor(fw::clWhite);
    ScrollBox1->SetBounds(8, 8, kColumnLeft - 8 - 25, kEditorClientHeight - 16);
    PaintBox1 = new fw::TPaintBox(this);
    PaintBox1->SetName("PaintBox1");
    PaintBox1->SetParent(ScrollBox1);
    fw::TFont pageFont;
    pageFont.SetName("Times New Roman");
    PaintBox1->SetFont(pageFont);
    PaintBox1->SetBounds(0, 0, ScrollBox1->PaneWidth(), ScrollBox1->ClientHeight());
    PaintBox1->OnPaint = [this](fw::TObject* s) { PaintBox1Paint(s); };
    PaintBox1->OnMouseDown = [this](fw::TObject* s, fw::TMouseButton b, fw::TShiftState sh, int x, int y) {
        PaintBox1MouseDown(s, b, sh, x, y);
    };

    const int x = kColumnLeft;
    TestOptions = NewButton(this, "TestOptions", "Test Options", x, 8);
    RandomizeButton = NewButton(this, "RandomizeButton", "Randomize", x, 38);
    PrintItOut = NewButton(this, "PrintItOut", "  Print", x, 68);
    PostToWWW = NewButton(this, "PostToWWW", "Post", x, 98);
    TotalTestPoints = NewLabel(this, this, "TotalTestPoints", "Test Points:", x, 132);
    AddSection = NewButton(this, "AddSection", "Add Section", x - 8, 155, kButtonWidth + 8);
    AddQuestion = NewButton(this, "AddQuestion", "Add ?", x - 8, 185, 60);
    for (fw::TButton* b : {AddSection, AddQuestion}) {
        fw::TFont f = *b->Font();
        f.SetStyle(fw::TFontStyles{fw::TFontStyle::fsBold});
        f.SetColor(kMaroon);
        b->SetFont(f);
    }
    auto* crossword = new fw::TBitBtn(this);
    crossword->SetName("AddCWord");
    crossword->SetParent(this);
    crossword->SetBounds(x + 56, 185, 29, kButtonHeight);
    crossword->SetGlyph(CrosswordGlyph());
    crossword->SetHint("Create Crossword Question");
    crossword->SetShowHint(true);
    AddCWord = crossword;
    EditQuestionB = NewButton(this, "EditQuestionB", "Edit", x, 225);
    DeleteQuestion = NewButton(this, "DeleteQuestion", "Del", x, 255);
    UndoDelete = NewButton(this, "UndoDelete", "Undo Delete", x, 285);
    MoveUp = NewButton(this, "MoveUp", "Move Up", x, 320);
    MoveDown = NewButton(this, "MoveDown", "Move Down", x, 350);
    ImportOKButton = NewButton(this, "ImportOKButton", "OK", x, 400);
    ImportOKButton->SetModalResult(fw::mrOk);
    ImportCancelButton = NewButton(this, "ImportCancelButton", "Cancel", x, 430);
    ImportCancelButton->SetModalResult(fw::mrCancel);

    Label1 = NewLabel(this, this, "Label1", "Score: ", 8, 8);
    Label1->SetVisible(false);
    ExamsViewGB = new fw::TGroupBox(this);
    ExamsViewGB->SetName("ExamsViewGB");
    ExamsViewGB->SetParent(this);
    ExamsViewGB->SetBounds(x - 60, 8, 150, 300);
    FirstField = NewLabel(this, ExamsViewGB, "FirstField", "", 8, 16);
    FirstFieldLB = new fw::TComboBox(this);
    FirstFieldLB->SetName("FirstFieldLB");
    FirstFieldLB->SetParent(ExamsViewGB);
    FirstFieldLB->SetStyle(fw::TComboBoxStyle::csDropDownList);
    FirstFieldLB->SetBounds(8, 34, 134, 23);
    auto groupButton = [this](const std::string& name, const std::string& caption, int top) {
        auto* b = new fw::TButton(this);
        b->SetName(name);
        b->SetParent(ExamsViewGB);
        b->SetCaption(caption);
        b->SetBounds(8, top, 134, kButtonHeight);
        return b;
    };
    DeleteExam = groupButton("DeleteExam", "Delete Exam", 66);
    NewLabel(this, ExamsViewGB, "Label2", "When you are done:", 8, 104);
    fw::TLabel* sendLabel =
        NewLabel(this, ExamsViewGB, "Label3", "Save Grades to GradeBook and/or Send Graded Exams to Students!", 8, 122);
    sendLabel->SetAutoSize(false);
    sendLabel->SetWordWrap(true);
    sendLabel->SetBounds(8, 120, 134, 54);
    PostGrades = groupButton("PostGrades", "Post Grades", 176);
    PrintOutHardCopiesButton = groupButton("PrintOutHardCopiesButton", "Print Out Hard Copy", 208);
    ExamsViewGB->SetVisible(false);

    if (!ExtraInstance()) {
        MainMenu1 = new fw::TMainMenu(this);
        MainMenu1->SetName("MainMenu1");
        auto item = [this](fw::TMenuItem* parent, const std::string& name, const std::string& caption) {
            auto* m = new fw::TMenuItem(this);
            m->SetName(name);
            m->SetCaption(caption);
            parent->Add(m);
            return m;
        };
        fw::TMenuItem* bank = item(MainMenu1->Items(), "DataBank1", "DataBank");
        QuestionsfromDataBank1 = item(bank, "QuestionsfromDataBank1", "Import Questions From Databank");
        QuestionsfromDataBank1->OnClick = [this](fw::TObject*) { ImportFromDataBank(); };
        fw::TMenuItem* internet = item(MainMenu1->Items(), "Internet1", "Internet");
        PostExamtoWWW1 = item(internet, "PostExamtoWWW1", "Post Current Exam to WWW");
        PostExamtoWWW1->OnClick = [this](fw::TObject*) { PostCurrentExam(); };
        fw::TMenuItem* book = item(MainMenu1->Items(), "Gradebook1", "Gradebook");
        AddthisexamtoGradebook1 = item(book, "AddthisexamtoGradebook1", "Add this exam to Gradebook");
        AddthisexamtoGradebook1->OnClick = [](fw::TObject*) {
            if (EditTestDialogs().AddExamToGradebook) EditTestDialogs().AddExamToGradebook();
        };
        SetMenu(MainMenu1);
    }

    AddSection->OnClick = [this](fw::TObject* s) { AddSectionClick(s); };
    AddQuestion->OnClick = [this](fw::TObject* s) { AddQuestionClick(s); };
    AddCWord->OnClick = [this](fw::TObject* s) { AddCWordClick(s); };
    EditQuestionB->OnClick = [this](fw::TObject* s) { EditQuestionBClick(s); };
    DeleteQuestion->OnClick = [this](fw::TObject* s) { DeleteQuestionClick(s); };
    UndoDelete->OnClick = [this](fw::TObject* s) { UndoDeleteClick(s); };
    MoveUp->OnClick = [this](fw::TObject* s) { MoveUpClick(s); };
    MoveDown->OnClick = [this](fw::TObject* s) { MoveDownClick(s); };
    TestOptions->OnClick = [this](fw::TObject* s) { TestOptionsClick(s); };
    RandomizeButton->OnClick = [this](fw::TObject*) { ShowRandomizeDialog(); };
    PrintItOut->OnClick = [this](fw::TObject* s) { PrintItOutClick(s); };
    PostToWWW->OnClick = [this](fw::TObject* s) { PostToWWWClick(s); };
    ImportOKButton->OnClick = [this](fw::TObject* s) { ImportOKButtonClick(s); };
    ImportCancelButton->OnClick = [this](fw::TObject* s) { ImportCancelButtonClick(s); };
    OnKeyDown = [this](fw::TObject* s, uint16_t& key, fw::TShiftState shift) { FormKeyDown(s, key, shift); };
    OnResize = [this](fw::TObject* s) { FormResize(s); };
    // A test new or just opened is laid out afresh: the page is sized again and drawn.
    OnShow = [this](fw::TObject*) {
        page_->SizingPassNeeded = true;
        UpdateEditButtons();
        UpdateCaption();
        InvalidatePage();
    };
    OnCloseQuery = [this](fw::TObject* s, bool& canClose) { FormCloseQuery(s, canClose); };
    OnClose = [this](fw::TObject* s, fw::TCloseAction& action) { FormClose(s, action); };

    // The page and what it asks of the window.
    surface_ = std::make_unique<TPaintBoxSurface>(*PaintBox1, *ScrollBox1, true);
    page_ = std::make_unique<TTestPage>();
    TTestPage& page = *page_;
    page.SetSurface(surface_.get());
    page.OnTestOptions = [this] { TestOptionsClick(nullptr); };
    page.OnEditSection = [this](int) { EditSelectedItem(); };
    page.OnEditQuestion = [this](int, int) { EditSelectedItem(); };
    page.OnEditButtons = [this] { UpdateEditButtons(); };
    page.OnCaption = [this] { UpdateCaption(); };
    page.OnTotalPoints = [this](const std::string& text) { TotalTestPoints->SetCaption(text); };
    page.OnUndoVisible = [this](bool visible) { UndoDelete->SetVisible(visible); };

    // What FormCreate sets.
    SaveWithoutAsking = false;
    GradingView = PickerMode = StatisticsView = false;
    ButtonColumnOffset = ClientWidth() - TestOptions->Left();
    for (fw::TControl* c : {static_cast<fw::TControl*>(EditQuestionB), static_cast<fw::TControl*>(DeleteQuestion),
                            static_cast<fw::TControl*>(MoveUp), static_cast<fw::TControl*>(MoveDown)})
        c->SetEnabled(false);
    UndoDelete->SetVisible(false);
    page.ClickPoint.Left = -1;
    UpdateCaption();
    for (fw::TControl* c : {static_cast<fw::TControl*>(ImportOKButton), static_cast<fw::TControl*>(ImportCancelButton),
                            static_cast<fw::TControl*>(PrintItOut), static_cast<fw::TControl*>(PostToWWW)})
        c->SetVisible(true);
    fw::TSizeConstraints limits;
    limits.MinWidth = kMinClientWidth + (Width() - ClientWidth());
    limits.MinHeight = kMinClientHeight + (Height() - ClientHeight());
    SetConstraints(limits);
    UpdateAddButtons();
}

void TEditTest::RedrawTest() {
    TTestPage& page = *page_;
    // The page is the box's width less 15, the classic vertical bar: here the frame and the
    // bar take what the style gives them, so the page gets exactly the visible pane.
    page.ScrollBoxWidth = ScrollBox1->PaneWidth() + 15;
    page.ScrollBoxHeight = ScrollBox1->Height();
    page.PickerMode = PickerMode;
    page.GradingView = GradingView;
    page.StatisticsView = StatisticsView;
    page.RedrawTest();
}

void TEditTest::InvalidatePage() { PaintBox1->Invalidate(); }

void TEditTest::PaintBox1Paint(fw::TObject*) {
    if (!page_->NoPaint) RedrawTest();
}

void TEditTest::PaintBox1MouseDown(fw::TObject*, fw::TMouseButton, fw::TShiftState, int X, int Y) {
    TTestPage& page = *page_;
    page.BeginClick(X, Y);
    page.ClickRedraw = true;
    RedrawTest();
    // A click that hit nothing does not wait for later passes.
    page.ClickPoint.Left = -1;
    page.ClickRedraw = false;
    PaintBox1->Update();
    UpdateEditButtons();
}

void TEditTest::UpdateEditButtons() {
    const bool hasSection = data::SectionCount() > 0;
    AddQuestion->SetEnabled(hasSection);
    AddCWord->SetEnabled(hasSection);
    const bool selected = data::FindSelected().Section != nullptr;
    for (fw::TControl* c : {static_cast<fw::TControl*>(EditQuestionB), static_cast<fw::TControl*>(DeleteQuestion),
                            static_cast<fw::TControl*>(MoveUp), static_cast<fw::TControl*>(MoveDown)})
        c->SetEnabled(selected);
}

void TEditTest::UpdateAddButtons() {
    const bool hasSection = data::SectionCount() > 0;
    AddQuestion->SetEnabled(hasSection);
    AddCWord->SetEnabled(hasSection);
    InvalidatePage();
}

void TEditTest::FormKeyDown(fw::TObject*, uint16_t& Key, fw::TShiftState) {
    if (Key == fw::VK_DELETE) {
        if (DeleteQuestion->Enabled()) DeleteQuestionClick(DeleteQuestion);
        Key = 0;
    } else if (Key == fw::VK_INSERT) {
        if (AddQuestion->Enabled()) AddQuestionClick(AddQuestion);
        Key = 0;
    }
}

void TEditTest::FormResize(fw::TObject*) {
    if (!ScrollBox1) return;
    if (ClientWidth() < kMinClientWidth) SetClientWidth(kMinClientWidth);
    if (ClientHeight() < kMinClientHeight) SetClientHeight(kMinClientHeight);
    const int x = ClientWidth() - ButtonColumnOffset;
    for (fw::TControl* c : {static_cast<fw::TControl*>(TestOptions), static_cast<fw::TControl*>(RandomizeButton),
                            static_cast<fw::TControl*>(EditQuestionB), static_cast<fw::TControl*>(DeleteQuestion),
                            static_cast<fw::TControl*>(MoveUp), static_cast<fw::TControl*>(MoveDown),
                            static_cast<fw::TControl*>(UndoDelete), static_cast<fw::TControl*>(ImportOKButton),
                            static_cast<fw::TControl*>(ImportCancelButton), static_cast<fw::TControl*>(TotalTestPoints),
                            static_cast<fw::TControl*>(PrintItOut), static_cast<fw::TControl*>(PostToWWW)})
        c->SetLeft(x);
    AddSection->SetLeft(x - 8);
    AddQuestion->SetLeft(x - 8);
    AddCWord->SetLeft(x + 56);
    const int height = ClientHeight() - 16;
    if (GradingView) {
        ScrollBox1->SetBounds(ScrollBox1->Left(), ScrollBox1->Top(), ClientWidth() - 170, height);
        ExamsViewGB->SetLeft(ScrollBox1->Left() + ScrollBox1->Width() + 15);
        // The score sits in the right column, under OK and Cancel.
        Label1->SetLeft(ExamsViewGB->Left());
        Label1->SetTop(ImportCancelButton->Top() + ImportCancelButton->Height() + 16);
    } else {
        ScrollBox1->SetBounds(ScrollBox1->Left(), ScrollBox1->Top(), x - ScrollBox1->Left() - 25, height);
    }
    // The page fills the visible pane (with room for the vertical bar), never more: the
    // scrolled area's own width would grow it with every layout. A puzzle wider than the pane
    // keeps the width the last pass found it needs, so a narrower window scrolls over it
    // rather than cutting the page back until the next pass widens it again.
    const int width = std::max(ScrollBox1->PaneWidth(), page_ ? page_->NeededWidth : 0);
    if (PaintBox1->Width() != width) PaintBox1->SetBounds(PaintBox1->Left(), PaintBox1->Top(), width, PaintBox1->Height());
}

void TEditTest::EnterPickerMode() {
    PickerMode = true;
    for (fw::TControl* c :
         {static_cast<fw::TControl*>(RandomizeButton), static_cast<fw::TControl*>(AddQuestion),
          static_cast<fw::TControl*>(AddCWord), static_cast<fw::TControl*>(MoveUp), static_cast<fw::TControl*>(MoveDown),
          static_cast<fw::TControl*>(TestOptions), static_cast<fw::TControl*>(AddSection),
          static_cast<fw::TControl*>(EditQuestionB), static_cast<fw::TControl*>(DeleteQuestion),
          static_cast<fw::TControl*>(TotalTestPoints), static_cast<fw::TControl*>(PrintItOut),
          static_cast<fw::TControl*>(PostToWWW)})
        c->SetVisible(false);
    SetBorderStyle(fw::TFormBorderStyle::bsDialog);
    ImportOKButton->SetVisible(true);
    ImportCancelButton->SetVisible(true);
}

void TEditTest::ScrollToSelected() {
    RedrawTest();
    const TTestPage& page = *page_;
    if (page.SelectedTop <= 0 || page.SelectedBottom <= 0) return;
    fw::TControlScrollBar& bar = ScrollBox1->VertScrollBar();
    const int visible = ScrollBox1->Height();
    const int top = bar.Position();
    if (page.SelectedTop >= top && page.SelectedBottom <= top + visible) return;
    bar.SetPosition(page.SelectedTop < visible ? 0 : page.SelectedBottom - visible);
}

}  // namespace exams
