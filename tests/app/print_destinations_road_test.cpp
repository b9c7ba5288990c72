// Printing as a teacher meets it, through the program's real Qt dialogs on the X display:
// an exam, the exam with its answer keys, a class report, the gradebook's hard copy, a seating
// chart and a month of the planner, each sent to a PDF file named in the print (or print
// set-up) dialog, on the A4 paper chosen under the first dialog's Properties. Every file is
// there at the end with its own text, on A4, with every word at least 0.2" inside the sheet.
// The warning about fewer copies than versions comes up above the "Printing" box and takes
// the keys; the exam is opened through the real file dialog and a backup's folder dialog is
// cancelled. Printed twice more without a file named, the grade sheet makes two new files
// beside the last one named, and the teacher is told each name. Without poppler's tools the
// printouts are made and checked for but not read, and the road says so.
#include <QAbstractButton>
#include <QComboBox>
#include <QDialog>
#include <QDialogButtonBox>
#include <QDir>
#include <QFileDialog>
#include <QGuiApplication>
#include <QLineEdit>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>
#include <gtest/gtest.h>
#include <xcb/xcb.h>

#include <cstdio>
#include <deque>
#include <functional>
#include <optional>
#include <regex>

#include "app/app_road.h"
#include "app/real_dialogs.h"
#include "app/road_helpers.h"
#include "data/ini_store.h"
#include "exams/edit_test.h"
#include "exams/print_options.h"
#include "framework/core/files.h"
#include "framework/core/random.h"
#include "framework/graphics/printer.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/menus.h"
#include "framework/widgets/qt_dialog_service.h"
#include "framework/widgets/stdctrls.h"
#include "gradebook/schart_form.h"
#include "gradebook/student_editor.h"
#include "lessons/lessons_window.h"
#include "reports/report_document.h"
#include "reports/reports_form.h"
#include "reports/shipped_reports.h"
#include "shell/main_window.h"
#include "shell/program_main.h"
#include "shell/status_dialog.h"
#include "support/commands.h"

namespace print_destinations_road_test {

using approad::AppRoad;
using approad::Press;
using approad::RealDialogs;
using shell::TheMainForm;
using testsupport::FormDriver;

namespace {

std::string Quoted(const std::string& s) { return "'" + s + "'"; }

// A PNG of a Qt dialog as it shows, beside the windows' snapshots.
void DialogPicture(QDialog& d, const std::string& name) {
    const std::string dir = testsupport::SnapshotFolder() + "app/";
    QDir().mkpath(QString::fromStdString(dir));
    EXPECT_TRUE(d.grab().save(QString::fromStdString(dir + "PrintDestinations-" + name + ".png")));
}

// The Properties of the print dialog: the paper named is chosen on its page-setup tab.
RealDialogs::Step ChoosePaper(const QString& paper) {
    return [paper](QDialog& props) {
        auto* sizes = props.findChild<QComboBox*>("pageSizeCombo");
        ASSERT_NE(sizes, nullptr);
        const int at = sizes->findText(paper);
        ASSERT_GE(at, 0) << paper.toStdString();
        sizes->setCurrentIndex(at);
        DialogPicture(props, "properties");
        Press(props, "OK");
    };
}

// The print (or print set-up) dialog sends the job to the PDF file printer and names the file;
// proposed is the file the dialog must propose first; a set-up proposes a new file in the
// folder of the last file named (newIn).
RealDialogs::Step PrintToFile(const std::string& file, const std::string& proposed, const std::string& picture,
                              const std::string& newIn = "") {
    return [=](QDialog& d) {
        auto* printers = d.findChild<QComboBox*>("printers");
        auto* name = d.findChild<QLineEdit*>("filename");
        ASSERT_NE(printers, nullptr);
        ASSERT_NE(name, nullptr);
        EXPECT_EQ(printers->currentText().toStdString(), "Print to File (PDF)");
        const std::string shown = name->text().toStdString();
        if (!proposed.empty()) {
            EXPECT_EQ(shown, proposed);
        }
        if (!newIn.empty()) {
            EXPECT_EQ(shown.substr(0, newIn.size()), newIn);
            EXPECT_FALSE(fw::FileExists(shown)) << shown;
        }
        const QString button = d.windowTitle() == "Print Setup" ? "OK" : "Print";
        name->selectAll();
        QTest::keyClicks(name, QString::fromStdString(file));
        DialogPicture(d, picture);
        Press(d, button);
    };
}

// A message box whose text starts so, answered with the button of that caption.
RealDialogs::Step Answer(const std::string& expectedStart, const QString& button) {
    return [=](QDialog& d) {
        auto* box = qobject_cast<QMessageBox*>(&d);
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->text().toStdString().substr(0, expectedStart.size()), expectedStart);
        Press(d, button);
    };
}

// The top-level X windows from the bottom of the stack to its top.
std::vector<uint32_t> XStack() {
    std::vector<uint32_t> out;
    auto* x11 = qApp->nativeInterface<QNativeInterface::QX11Application>();
    xcb_connection_t* c = x11 ? x11->connection() : nullptr;
    if (!c) return out;
    const xcb_window_t root = xcb_setup_roots_iterator(xcb_get_setup(c)).data->root;
    xcb_query_tree_reply_t* tree = xcb_query_tree_reply(c, xcb_query_tree(c, root), nullptr);
    if (!tree) return out;
    const xcb_window_t* kids = xcb_query_tree_children(tree);
    out.assign(kids, kids + xcb_query_tree_children_length(tree));
    std::free(tree);
    return out;
}

long StackPlace(const std::vector<uint32_t>& stack, const QWidget& w) {
    for (size_t i = 0; i < stack.size(); ++i)
        if (stack[i] == static_cast<uint32_t>(w.winId())) return static_cast<long>(i);
    return -1;
}

struct Sheet {
    double Width = 0, Height = 0;
};

// Every word of the PDF with its box, and the pages' sizes, from pdftotext -bbox.
struct Word {
    double XMin, YMin, XMax, YMax;
    int Page;
    std::string Text;
};

void ReadBoxes(const std::string& pdf, std::vector<Sheet>& sheets, std::vector<Word>& words) {
    const std::string html = testsupport::CommandOutput("pdftotext -bbox " + Quoted(pdf) + " -");
    const std::regex page(R"re(<page width="([0-9.]+)" height="([0-9.]+)">)re");
    const std::regex word(R"re(<word xMin="([0-9.]+)" yMin="([0-9.]+)" xMax="([0-9.]+)" yMax="([0-9.]+)">([^<]*)</word>)re");
    const std::regex either(R"re(<page [^>]*>|<word [^>]*>[^<]*</word>)re");
    for (auto it = std::sregex_iterator(html.begin(), html.end(), either); it != std::sregex_iterator(); ++it) {
        const std::string s = it->str();
        std::smatch m;
        if (std::regex_match(s, m, page)) {
            sheets.push_back({std::stod(m[1]), std::stod(m[2])});
        } else if (std::regex_match(s, m, word)) {
            words.push_back({std::stod(m[1]), std::stod(m[2]), std::stod(m[3]), std::stod(m[4]),
                             static_cast<int>(sheets.size()) - 1, m[5]});
        }
    }
}

}  // namespace

// A teacher whose home folder has no documents folder prints the gradebook's hard copy without
// naming a file (the set-up confirmed as it stands, no real dialog): a documents folder is made
// and the printout lies there, in the file the message names. With the documents folder gone
// again, the real print set-up dialog proposes a file in a folder that is there.
TEST_F(AppRoad, APrintoutWithoutANamedFileLiesInADocumentsFolderMadeForIt) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X display (Xvfb)";
    reports::InstallShippedReports();
    Seed("seating");
    const std::string home = Folder.File("home/"), docs = home + "Documents/";
    ASSERT_TRUE(fw::ForceDirectories(home));
    testsupport::EnvScope homeVar("HOME", home), config("XDG_CONFIG_HOME", Folder.File("config"));
    // No folder set for printouts: they go where the teacher's would.
    fw::Printer().SetOutputFolder("");
    std::string printed, told, proposed, printedText;
    bool docsBefore = true, docsAfterProposal = false;
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        FormDriver main = Drive(*TheMainForm);
        gradebook::TStudentEditor* book = OpenFirstClass(main);
        ASSERT_NE(book, nullptr);
        CloseClassPlanner(*book);
        // The report asks for its class the first time: Room 20.
        Modals.Then([](FormDriver& f) {
            ASSERT_EQ(f.Form().ClassName(), "TSelectReport");
            f.ChooseItem("TestLB", 0);
        });
        Drive(*book).Click("PrintHardCopy");
        Advance(0);
        reports::TReportsForm& form = *reports::ReportsForm;
        ASSERT_TRUE(form.Visible());
        FormDriver r = Drive(form);

        docsBefore = fw::DirectoryExists(docs);
        Dialogs.AnswerPrinterSetup({}).AnswerOk();
        r.Click("PrintCurrent");
        Advance(0);
        printed = fw::Printer().LastOutputFile();
        ASSERT_EQ(Dialogs.Last().Kind, testsupport::DialogKind::ShowMessage);
        told = Dialogs.Last().Text;
        ASSERT_TRUE(fw::FileExists(printed)) << printed;
        if (PdfToolsPresent()) printedText = PdfText(printed);

        // The documents folder gone again: the real set-up dialog proposes a file in one that
        // is there.
        ASSERT_TRUE(fw::DeleteFile(printed));
        ASSERT_TRUE(fw::RemoveDir(docs));
        {
            RealDialogs real;
            real.Then([&](QDialog& setup) {
                EXPECT_EQ(setup.windowTitle().toStdString(), "Print Setup");
                auto* name = setup.findChild<QLineEdit*>("filename");
                ASSERT_NE(name, nullptr);
                proposed = name->text().toStdString();
                docsAfterProposal = fw::DirectoryExists(docs);
                DialogPicture(setup, "setup-without-documents");
                Press(setup, "Cancel");
            });
            r.Click("PrintCurrent");
            Advance(0);
        }
        if (reports::IsReportModified(form.State.Report)) Dialogs.Answer(fw::mrNo);
        form.Close();
        Advance(0);
        Drive(*book).Click("OkButton");
        Advance(0);
        CloseMainWindow();
    });
    EXPECT_FALSE(docsBefore) << "the home folder had a documents folder";
    EXPECT_EQ(printed, docs + "Report - Gradebook.pdf");
    EXPECT_EQ(told, "The printout was saved in the file " + printed + ".");
    if (!printedText.empty()) {
        EXPECT_NE(printedText.find("Final Grade"), std::string::npos) << printedText;
    }
    EXPECT_EQ(proposed.substr(0, docs.size()), docs) << proposed;
    EXPECT_TRUE(docsAfterProposal) << "the set-up proposed " << proposed << " in a folder that is not there";
}

TEST_F(AppRoad, SixPrintoutsGoToTheFilesNamedInTheRealPrintDialogsOnThePaperChosen) {
    if (QGuiApplication::platformName() != QLatin1String("xcb")) GTEST_SKIP() << "needs the X display (Xvfb)";
    // A fresh folder gets the shipped reports; then Room 20 of the seating fixture and the
    // Space Unit Test of the print fixture.
    reports::InstallShippedReports();
    Seed("seating");
    fw::ForceDirectories(Folder.File("TEST"));
    testsupport::WriteFile(Folder.File("TEST/SPACE.TST"),
                           testsupport::ReadFile(testsupport::FixturePath("app/print_exam/TEST/SPACE.TST")));
    const std::string out = Folder.File("printouts/");
    fw::ForceDirectories(out);
    const std::vector<std::string> files = {out + "exam.pdf",     out + "key.pdf",   out + "class-report.pdf",
                                            out + "gradebook.pdf", out + "chart.pdf", out + "month.pdf"};
    std::vector<std::string> stack, unnamed, told;
    bool warningAboveStatus = false, warningHasFocus = false, statusShown = false, warningStaysOnTop = false;
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        std::optional<RealDialogs> realDialogs(std::in_place);
        RealDialogs& real = *realDialogs;
        FormDriver main = Drive(*TheMainForm);

        // The exam, opened through the real file dialog.
        real.Then([&](QDialog& d) {
            auto* chooser = qobject_cast<QFileDialog*>(&d);
            ASSERT_NE(chooser, nullptr);
            auto* name = d.findChild<QLineEdit*>("fileNameEdit");
            ASSERT_NE(name, nullptr);
            // the teacher types where the cursor stands: the file name box has the focus
            ASSERT_TRUE(QTest::qWaitFor([name] { return name->hasFocus(); }, RealDialogs::kDialogWait))
                << "the file name box never got the keys";
            QTest::keyClicks(name, QString::fromStdString(Folder.File("TEST/SPACE.TST")));
            DialogPicture(d, "open-exam");
            QTest::keyClick(name, Qt::Key_Return);
        });
        ClickTab(main, shell::kPageExams);
        main.Click("BrowseExam");
        Advance(0);
        ASSERT_NE(exams::EditTest, nullptr);
        exams::TEditTest& editor = *exams::EditTest;
        ASSERT_TRUE(editor.Visible());
        FormDriver e = Drive(editor);
        e.ProcessMessages();
        editor.RedrawTest();

        // 1. The exam: A4 chosen under the set-up dialog's Properties, the file named in the
        // print dialog.
        real.Then(Answer("Do you want to save", "No"))
            .Then([&](QDialog& setup) {
                EXPECT_EQ(setup.windowTitle().toStdString(), "Print Setup");
                real.Next(ChoosePaper("A4"));
                Press(setup, "Properties");
                DialogPicture(setup, "print-setup");
                Press(setup, "OK");
            });
        Modals.Then([&](FormDriver& f) {
            ASSERT_EQ(f.Form().ClassName(), "TPrintOptions");
            f.Click("OkButton");
        });
        real.Then(Answer("You have matching questions", "No"))
            .Then(PrintToFile(files[0], "", "print-exam"))
            .Then(Answer("Would you like to add", "No"));
        e.Click("PrintItOut");
        Advance(0);
        ASSERT_TRUE(fw::FileExists(files[0])) << testing::PrintToString(real.Shown());
        EXPECT_EQ(fw::Printer().PaperWidth(), 827);

        // 2. The key: two random versions with keys and one copy; the warning about the copies
        // comes up above the "Printing" box and has the keys.
        real.Then(Answer("Do you want to save", "No"))
            .Then([&](QDialog& setup) { Press(setup, "OK"); });
        Modals.Then([&](FormDriver& f) {
            auto& options = static_cast<exams::TPrintOptions&>(f.Form());
            f.Click("CheckBox2");
            f.ChooseItem("NumRandExams", 0);
            f.Click(*options.AnswerKeys->Buttons(1));
            f.Click("OkButton");
        });
        real.Then(PrintToFile(files[1], "", "print-key", out))
            .Then([&](QDialog& d) {
                auto* box = qobject_cast<QMessageBox*>(&d);
                ASSERT_NE(box, nullptr);
                EXPECT_EQ(box->text().toStdString().substr(0, 36), "Warning: You selected to only print ");
                QWidget* status = shell::StatusDialog ? shell::StatusDialog->Widget() : nullptr;
                statusShown = status && status->isVisible();
                if (statusShown) {
                    // A window manager keeps windows that stay on top above all others: the
                    // warning stays on top too, or it opens under the box.
                    warningStaysOnTop = (box->windowFlags() & Qt::WindowStaysOnTopHint) ||
                                        !(status->windowFlags() & Qt::WindowStaysOnTopHint);
                    EXPECT_TRUE(QTest::qWaitForWindowActive(box));
                    const std::vector<uint32_t> xs = XStack();
                    warningAboveStatus = StackPlace(xs, *box) > StackPlace(xs, *status) && StackPlace(xs, *status) >= 0;
                    warningHasFocus = QGuiApplication::focusWindow() == box->windowHandle();
                }
                DialogPicture(d, "copies-warning");
                // the teacher's key reaches the warning: Alt+Y answers Yes
                if (QWindow* keys = QGuiApplication::focusWindow()) QTest::keyClick(keys, Qt::Key_Y, Qt::AltModifier);
                if (box->isVisible()) Press(d, "Yes");
            })
            .Then(Answer("Would you like to add", "No"));
        e.Click("PrintItOut");
        Advance(0);
        ASSERT_TRUE(fw::FileExists(files[1])) << testing::PrintToString(real.Shown());
        real.Then(Answer("Do you want to save", "No"));
        editor.Close();
        Advance(0);

        // 3. The class report: the "Gradebook" report printed for Room 20 from the reports
        // window opened on the Reports page.
        ClickTab(main, shell::kPageReports);
        const int gradebookLine = TheMainForm->SelectReportLB->Items().IndexOf("Gradebook");
        ASSERT_GE(gradebookLine, 0);
        main.ChooseItem("SelectReportLB", gradebookLine);
        Modals.Then([](FormDriver& f) {
            ASSERT_EQ(f.Form().ClassName(), "TSelectReport");
            f.ChooseItem("TestLB", 0);  // Room 20
        });
        main.Click("BitBtn12");
        Advance(0);
        {
            reports::TReportsForm& report = *reports::ReportsForm;
            ASSERT_TRUE(report.Visible());
            FormDriver r = Drive(report);
            TickClasses({0});
            real.Then(PrintToFile(files[2], "", "print-class-report", out));
            r.Click("PrintHardCopy");
            Advance(0);
            ASSERT_TRUE(fw::FileExists(files[2])) << testing::PrintToString(real.Shown());
            if (reports::IsReportModified(report.State.Report)) real.Then(Answer("", "No"));
            report.Close();
            Advance(0);
        }
        ASSERT_TRUE(TheMainForm->Visible());

        // 4 and 5. The gradebook's hard copy through its report, and the seating chart.
        gradebook::TStudentEditor* opened = OpenFirstClass(main);
        ASSERT_NE(opened, nullptr);
        gradebook::TStudentEditor& book = *opened;
        CloseClassPlanner(book);
        FormDriver b = Drive(book);
        b.Click("PrintHardCopy");
        Advance(0);
        reports::TReportsForm& form = *reports::ReportsForm;
        ASSERT_TRUE(form.Visible());
        FormDriver r = Drive(form);
        real.Then(PrintToFile(files[3], "", "print-hard-copy", out));
        r.Click("PrintCurrent");
        Advance(0);
        ASSERT_TRUE(fw::FileExists(files[3])) << testing::PrintToString(real.Shown());
        if (reports::IsReportModified(form.State.Report)) real.Then(Answer("", "No"));
        form.Close();
        Advance(0);
        ASSERT_TRUE(book.Visible());

        Modals.Then([&](FormDriver& options) {
            options.TypeKeys("Front Room");
            options.Click("OkButton");
        });
        Modals.Then([&](FormDriver& chart) {
            auto& f = dynamic_cast<gradebook::TSChartForm&>(chart.Form());
            real.Then(PrintToFile(files[4], files[3], "print-chart"));
            f.Print1->Click();
            chart.ProcessMessages();
            f.Exit1->Click();
        });
        book.LBar->SetActiveFolder(0);
        book.LBar->OnItemClick(book.LBar, fw::mbLeft, {}, 2);
        Advance(0);
        ASSERT_TRUE(fw::FileExists(files[4])) << testing::PrintToString(real.Shown());
        b.Click("OkButton");
        Advance(0);

        // 6. A month of a new planner with one lesson today.
        ClickTab(main, shell::kPageLessons);
        Modals.Then([&](FormDriver& p) {
            approad::NamePlanAndAddEvent(p, "Science Plans");
            Advance(0);
            p.Click("PrintMonth");
            Advance(0);
            ASSERT_TRUE(reports::ReportsForm->Visible());
            FormDriver month = Drive(*reports::ReportsForm);
            real.Then(PrintToFile(files[5], "", "print-month", out));
            month.Click("PrintCurrent");
            Advance(0);
            if (reports::IsReportModified(reports::ReportsForm->State.Report)) real.Then(Answer("", "No"));
            reports::ReportsForm->Close();
            Advance(0);
            p.Click("OkButton");
        });
        Modals.Then([&](FormDriver& ev) {
            ev.Focus("Descr");
            ev.TypeKeys("Planets at night");
            ev.Click("OkButton");
        });
        main.Click("NewLessons");
        Advance(0);

        // The real folder dialog of a backup to disk, cancelled: the backup is called off.
        real.Then([&](QDialog& d) {
            ASSERT_NE(qobject_cast<QFileDialog*>(&d), nullptr);
            EXPECT_EQ(d.windowTitle().toStdString(), "Please select the location for the backup file.");
            DialogPicture(d, "backup-folder");
            Press(d, "Cancel");
        }).Then(Answer("Backup Aborted!", "OK"));
        ClickTab(main, shell::kPageBackup);
        main.Click("BackupToDisk");
        Advance(0);
        stack = real.Shown();
        realDialogs.reset();

        // Printed twice without naming a file (the set-up confirmed as it stood): two new
        // files beside the last one named, and each time the teacher is told its name.
        gradebook::TStudentEditor* again = OpenFirstClass(main);
        ASSERT_NE(again, nullptr);
        CloseClassPlanner(*again);
        Drive(*again).Click("PrintHardCopy");
        Advance(0);
        ASSERT_TRUE(reports::ReportsForm->Visible());
        FormDriver twice = Drive(*reports::ReportsForm);
        for (int k = 0; k < 2; ++k) {
            Dialogs.AnswerPrinterSetup({}).AnswerOk();
            twice.Click("PrintCurrent");
            Advance(0);
            unnamed.push_back(fw::Printer().LastOutputFile());
            ASSERT_EQ(Dialogs.Last().Kind, testsupport::DialogKind::ShowMessage);
            told.push_back(Dialogs.Last().Text);
        }
        if (reports::IsReportModified(reports::ReportsForm->State.Report)) Dialogs.Answer(fw::mrNo);
        reports::ReportsForm->Close();
        Advance(0);
        Drive(*again).Click("OkButton");
        Advance(0);
        CloseMainWindow();
    });

    EXPECT_TRUE(statusShown) << "the Printing box was not up when the warning came";
    EXPECT_TRUE(warningAboveStatus) << "the warning opened under the Printing box";
    EXPECT_TRUE(warningHasFocus) << "the warning did not have the keys";
    EXPECT_TRUE(warningStaysOnTop) << "the warning is not kept above the Printing box";
    const std::vector<std::vector<std::string>> expected = {
        {"Space Unit Test", "Icy visitor with a tail"},
        {"ANSWER KEY", "Exam Code: A", "Exam Code: B"},
        {"Final Grade", "Maya Ortiz", "Gus Irwin"},
        {"Final Grade", "Maya Ortiz", "Gus Irwin"},
        {"Room 20: Front Room", "Ms. Rivera"},
        {"Planets at night"},
    };
    // Without poppler's tools the files are there but not read: the road says so and checks
    // the rest.
    const bool readPdfs = PdfToolsPresent();
    for (size_t k = 0; k < files.size(); ++k) {
        SCOPED_TRACE(files[k]);
        ASSERT_TRUE(fw::FileExists(files[k])) << testing::PrintToString(stack);
        EXPECT_GT(testsupport::ReadFile(files[k]).size(), 0u);
        if (!readPdfs) continue;
        const std::string text = PdfText(files[k]);
        for (const std::string& s : expected[k]) EXPECT_NE(text.find(s), std::string::npos) << s << "\n" << text;
        // the exam file holds no key: the key's job did not overwrite it
        if (k == 0) {
            EXPECT_EQ(text.find("ANSWER KEY"), std::string::npos);
        }
        std::vector<Sheet> sheets;
        std::vector<Word> words;
        ReadBoxes(files[k], sheets, words);
        ASSERT_FALSE(sheets.empty());
        ASSERT_FALSE(words.empty());
        for (const Sheet& s : sheets) {
            EXPECT_NEAR(s.Width, 595, 1.5);  // A4, as chosen in the first set-up dialog
            EXPECT_NEAR(s.Height, 842, 1.5);
        }
        const double inside = 0.2 * 72;
        for (const Word& w : words) {
            const Sheet& s = sheets[static_cast<size_t>(w.Page)];
            EXPECT_TRUE(w.XMin >= inside && w.YMin >= inside && w.XMax <= s.Width - inside && w.YMax <= s.Height - inside)
                << "\"" << w.Text << "\" on page " << w.Page + 1 << " at " << w.XMin << "," << w.YMin << "-" << w.XMax
                << "," << w.YMax;
        }
        testsupport::CommandOutput("pdftoppm -png -r 50 -f 1 -l 1 -singlefile " + Quoted(files[k]) + " " +
                                   Quoted(testsupport::SnapshotFolder() + "app/PrintDestinations-printed-" +
                                          std::to_string(k + 1)));
    }
    EXPECT_EQ(unnamed, (std::vector<std::string>{out + "Report - Gradebook.pdf", out + "Report - Gradebook (2).pdf"}));
    ASSERT_EQ(told.size(), 2u);
    for (size_t k = 0; k < told.size(); ++k) {
        EXPECT_EQ(told[k], "The printout was saved in the file " + unnamed[k] + ".");
        EXPECT_TRUE(fw::FileExists(unnamed[k])) << unnamed[k];
        if (readPdfs) {
            EXPECT_NE(PdfText(unnamed[k]).find("Final Grade"), std::string::npos) << unnamed[k];
        }
    }
    if (readPdfs) {
        const std::string info = testsupport::CommandOutput("pdfinfo " + Quoted(files[0]));
        EXPECT_NE(info.find("(A4)"), std::string::npos) << info;
    }
}

}  // namespace print_destinations_road_test
