#pragma once
// Steps the exam roads share: a click on an item of the question editor's "insert" list, what a
// test page draws, the answers to printing in random versions with keys, one handed-in exam as
// the server lists it, and grades posted to the gradebooks.
#include <string>
#include <utility>
#include <vector>

#include <gtest/gtest.h>

#include "exams/edit_question.h"
#include "exams/edit_test.h"
#include "exams/print_options.h"
#include "exams/test_page.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/stdctrls.h"
#include "support/scripted_dialogs.h"
#include "support/ui/form_driver.h"

namespace approad {

// A click on an item of the question editor's "insert" list (a list reports a click when its
// choice changes).
inline void ClickInsert(testsupport::FormDriver& f, exams::TEditQuestion& q, int index) {
    q.MathAppend->SetItemIndex(-1);
    const fw::TRect r = q.MathAppend->ItemRect(index);
    f.ClickAt(*q.MathAppend, (r.Left + r.Right) / 2, (r.Top + r.Bottom) / 2);
}

// What the test editor's or grading view's page draws now, in drawing order.
inline std::vector<exams::TDrawnText> PageTexts(exams::TEditTest& view) {
    std::vector<exams::TDrawnText> trace;
    view.Page().Trace = &trace;
    view.RedrawTest();
    view.Page().Trace = nullptr;
    return trace;
}

// The answers "  Print" asks for after the printer setup: the print options set to `versions`
// random exams (2 to 9) with answer keys, then the print dialog with `copies` collated copies.
inline void AnswerPrintInVersionsWithKeys(testsupport::ScriptedDialogs& dialogs, testsupport::ModalScript& modals,
                                          int versions, int copies) {
    dialogs.AnswerPrinterSetup({});
    modals.Then([versions](testsupport::FormDriver& f) {
        ASSERT_EQ(f.Form().ClassName(), "TPrintOptions");
        auto& options = static_cast<exams::TPrintOptions&>(f.Form());
        f.Click("CheckBox2");
        f.ChooseItem("NumRandExams", versions - 2);
        EXPECT_EQ(options.NumRandExams->Text(), std::to_string(versions));
        f.Click(*options.AnswerKeys->Buttons(1));
        f.Click("OkButton");
    });
    fw::TPrintDialogRequest print;
    print.Copies = copies;
    print.Collate = true;
    dialogs.AnswerPrint(print);
}

// One handed-in exam of the given test as the server lists it: the line count, test, name,
// login, one field, the record number, hand-in date and time, then each answered item's name
// ("QNAME_QN" and its posting number) and value.
inline std::vector<std::string> HandedInItems(const std::string& test, const std::string& id, const std::string& name,
                                              const std::string& login,
                                              const std::vector<std::pair<int, std::string>>& answers) {
    std::vector<std::string> lines = {"-------------", "5", test, name, login, "1", name, id, "12-04-2026", "10:20:00"};
    for (const auto& [item, value] : answers) {
        lines.push_back("QNAME_QN" + std::to_string(item));
        lines.push_back(" " + value);
    }
    return lines;
}

// "Post Grades" in the grading view, to the gradebooks only (no e-mails): the posting dialog
// and its results window are answered as they come.
inline void PostGradesToGradebooksOnly(testsupport::ModalScript& modals, testsupport::FormDriver& view) {
    modals.Then([&modals](testsupport::FormDriver& p) {
        ASSERT_EQ(p.Form().ClassName(), "TPostExams");
        p.Click("EmailStudents");
        modals.Then([](testsupport::FormDriver& r) {
            ASSERT_EQ(r.Form().ClassName(), "TPostExamsResults");
            r.Click("OKButton");
        });
        p.Click("OKButton");
    });
    view.Click("PostGrades");
}

}  // namespace approad
