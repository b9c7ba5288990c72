// Common-dialog components through the scripted service, the find and replace dialogs driven
// headless, and speed buttons.
#include <gtest/gtest.h>

#include "framework/graphics/printer.h"
#include "framework/widgets/application.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/extctrls.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/stdctrls.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"
#include "support/ui/form_driver.h"

namespace dialogs_test {

using namespace fw;
using testsupport::FormDriver;
using testsupport::ScriptedDialogs;

TEST(CommonDialogs, OpenAndSaveDialogsPassTheirPropertiesAndTakeTheChoice) {
    ScriptedDialogs dialogs;
    dialogs.AnswerFile("/home/t/TEST/MATH7.TST").Cancel();
    TOpenDialog open;
    open.Title = "Open a test";
    open.Filter = "Tests (*.tst)|*.tst|All Files (*.*)|*.*";
    open.DefaultExt = "tst";
    open.InitialDir = "/home/t/TEST";
    ASSERT_TRUE(open.Execute());
    EXPECT_EQ(open.FileName, "/home/t/TEST/MATH7.TST");
    ASSERT_EQ(open.Files().size(), 1u);
    const auto& asked = dialogs.Last();
    EXPECT_EQ(asked.Kind, testsupport::DialogKind::OpenFile);
    EXPECT_EQ(asked.File.Filter, "Tests (*.tst)|*.tst|All Files (*.*)|*.*");
    EXPECT_EQ(asked.File.DefaultExt, "tst");
    EXPECT_EQ(asked.File.InitialDir, "/home/t/TEST");
    TSaveDialog save;
    save.FileName = "old.tst";
    EXPECT_FALSE(save.Execute());
    EXPECT_EQ(save.FileName, "old.tst") << "a cancelled dialog leaves the name";
    EXPECT_EQ(dialogs.Last().Kind, testsupport::DialogKind::SaveFile);
}

TEST(CommonDialogs, FontDialogCarriesColourAndEffects) {
    ScriptedDialogs dialogs;
    TFontDialogRequest answer;
    answer.Name = "Times New Roman";
    answer.Size = 14;
    answer.Color = clRed;
    answer.Underline = true;
    answer.StrikeOut = true;
    dialogs.AnswerFont(answer);
    TFontDialog fd;
    fd.Font().SetName("Arial");
    fd.Font().SetSize(10);
    fd.Font().SetStyle({TFontStyle::fsBold});
    ASSERT_TRUE(fd.Execute());
    EXPECT_EQ(dialogs.Last().Font.Name, "Arial");
    EXPECT_TRUE(dialogs.Last().Font.Bold);
    EXPECT_EQ(fd.Font().Name(), "Times New Roman");
    EXPECT_EQ(fd.Font().Size(), 14);
    EXPECT_EQ(fd.Font().Color(), clRed);
    EXPECT_EQ(fd.Font().Style(), (TFontStyles{TFontStyle::fsUnderline, TFontStyle::fsStrikeOut}));
}

// The print set-up and print dialogs work on the program's printer: they propose its printer,
// file, paper and own settings, and what the teacher chose becomes the printer's for the jobs
// that follow (paper tray and duplex too); a named file serves one job.
TEST(CommonDialogs, PrinterDialogsKeepTheTeachersChoicesOnThePrinter) {
    SetPrinterListProvider([] { return std::vector<std::string>{"Office Laser"}; });
    TPrinter& printer = Printer();
    printer.SetPrinterIndex(-1);
    // New files are proposed in the test's folder, not in the documents folder of whoever runs
    // the tests.
    testsupport::TempProgramFolder out;
    printer.SetOutputFolder(out.Path());
    ScriptedDialogs dialogs;
    TPrinterSetupRequest setup;
    setup.PrinterName = PdfPrinterName;
    setup.FileName = "/home/t/letters.pdf";
    setup.PaperWidth = 827;
    setup.PaperHeight = 1169;
    setup.Landscape = true;
    setup.Duplex = 1;
    setup.PaperSource = 3;
    dialogs.AnswerPrinterSetup(setup);
    TPrinterSetupDialog setupDialog;
    ASSERT_TRUE(setupDialog.Execute());
    EXPECT_EQ(dialogs.Last().PrinterSetup.PrinterName, "Office Laser") << "the current printer is proposed";
    EXPECT_EQ(printer.PrinterName(), PdfPrinterName);
    EXPECT_EQ(printer.FileName(), "/home/t/letters.pdf");
    EXPECT_EQ(printer.PaperWidth(), 827);
    EXPECT_EQ(printer.PaperHeight(), 1169);
    EXPECT_EQ(printer.Orientation(), TPrinterOrientation::poLandscape);
    EXPECT_EQ(printer.Duplex(), TPrinterDuplex::dpLongSide);
    EXPECT_EQ(printer.PaperSource(), 3);

    // The print dialog shows them all and proposes the file named last.
    dialogs.Cancel();
    TPrintDialog print;
    EXPECT_FALSE(print.Execute());
    const TPrintDialogRequest& shown = dialogs.Last().Print;
    EXPECT_EQ(shown.PrinterName, PdfPrinterName);
    EXPECT_EQ(shown.FileName, "/home/t/letters.pdf");
    EXPECT_EQ(shown.PaperWidth, 827);
    EXPECT_TRUE(shown.Landscape);
    EXPECT_EQ(shown.Duplex, 1);
    EXPECT_EQ(shown.PaperSource, 3);

    // An answer that reports no paper leaves the printer's settings as they are.
    dialogs.AnswerPrint({});
    ASSERT_TRUE(print.Execute());
    EXPECT_EQ(printer.PaperWidth(), 827);
    EXPECT_EQ(printer.Duplex(), TPrinterDuplex::dpLongSide);
    EXPECT_EQ(printer.FileName(), "/home/t/letters.pdf");
    printer.SetFileName("");
    printer.SetPaperSize(850, 1100);
    printer.SetOrientation(TPrinterOrientation::poPortrait);
    printer.SetDuplex(TPrinterDuplex::dpSimplex);
    printer.SetPaperSource(0);
    printer.SetPrinterIndex(-1);
    printer.SetOutputFolder("");
    SetPrinterListProvider(nullptr);
}

TEST(FindDialog, FindNextReportsTheTextAndOptions) {
    TFindDialog find;
    find.SetOptions({TFindOption::frDown});
    find.SetFindText("quiz");
    std::vector<std::pair<std::string, TFindOptions>> finds;
    find.OnFind = [&](TObject* s) {
        EXPECT_EQ(s, &find);
        finds.emplace_back(find.FindText(), find.Options());
    };
    bool closed = false;
    find.OnClose = [&](TObject*) { closed = true; };
    ASSERT_TRUE(find.Execute());
    EXPECT_TRUE(find.Form().Visible()) << "the dialog is modeless";
    FormDriver d(find.Form());
    EXPECT_EQ(d.TextOf("FindEdit"), "quiz");
    d.Focus("FindEdit");
    d.PressKey(VK_END);
    d.TypeKeys("zes");
    d.Click("MatchCaseCheck");
    d.Click("UpRadio");
    d.Click("FindNextButton");
    ASSERT_EQ(finds.size(), 1u);
    EXPECT_EQ(finds[0].first, "quizzes");
    EXPECT_TRUE(finds[0].second.Contains(TFindOption::frMatchCase));
    EXPECT_TRUE(finds[0].second.Contains(TFindOption::frFindNext));
    EXPECT_FALSE(finds[0].second.Contains(TFindOption::frDown));
    d.PressKey(VK_ESCAPE);
    EXPECT_TRUE(closed);
    EXPECT_FALSE(find.Form().Visible());
}

TEST(FindDialog, ReplaceAndReplaceAllAreTold) {
    TReplaceDialog rd;
    std::vector<std::string> seen;
    rd.OnReplace = [&](TObject*) {
        seen.push_back(rd.Options().Contains(TFindOption::frReplaceAll) ? "all:" + rd.ReplaceText()
                                                                         : "one:" + rd.ReplaceText());
        EXPECT_TRUE(rd.Options().Contains(TFindOption::frReplace) != rd.Options().Contains(TFindOption::frReplaceAll));
    };
    rd.Execute();
    FormDriver d(rd.Form());
    d.Focus("ReplaceEdit");
    d.TypeKeys("Exam");
    d.Click("ReplaceButton");
    d.Click("ReplaceAllButton");
    EXPECT_EQ(seen, (std::vector<std::string>{"one:Exam", "all:Exam"}));
    rd.CloseDialog();
}

TEST(SpeedButton, GroupedButtonsStayDownOneAtATime) {
    TForm form;
    std::vector<TSpeedButton*> b;
    for (int i = 0; i < 3; ++i) {
        b.push_back(new TSpeedButton(&form));
        b[i]->SetParent(&form);
        b[i]->SetBounds(i * 25, 0, 23, 22);
        b[i]->SetGroupIndex(1);
    }
    auto* plain = new TSpeedButton(&form);
    plain->SetParent(&form);
    plain->SetLeft(100);
    int clicks = 0;
    plain->OnClick = [&](TObject*) { ++clicks; };
    FormDriver d(form);
    d.Show();
    d.Click(*b[0]);
    EXPECT_TRUE(b[0]->Down());
    d.Click(*b[2]);
    EXPECT_TRUE(b[2]->Down());
    EXPECT_FALSE(b[0]->Down());
    d.Click(*b[2]);
    EXPECT_TRUE(b[2]->Down()) << "without AllowAllUp the down button stays down";
    b[2]->SetAllowAllUp(true);
    d.Click(*b[2]);
    EXPECT_FALSE(b[2]->Down());
    d.Click(*plain);
    EXPECT_EQ(clicks, 1);
    EXPECT_FALSE(plain->Down()) << "a button of no group never stays down";
}
}  // namespace dialogs_test
