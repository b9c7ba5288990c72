// File sharing and the main window's server commands end to end: an exam sent to another
// teacher through the send-file window, the files other teachers sent fetched through the
// shared-files window (a gradebook renumbered on the way), the support message and the
// e-card.
#include <gtest/gtest.h>

#include "app/server_road.h"
#include "controls/notebook.h"
#include "data/class_file.h"
#include "data/class_object.h"
#include "data/setup_file.h"
#include "framework/core/dialogs.h"
#include "framework/widgets/stdctrls.h"
#include "shell/main_window.h"
#include "shell/send_file_form.h"
#include "shell/share_files_form.h"

namespace sharing_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

class SharingRoad : public approad::ServerRoad {};

}  // namespace

TEST_F(SharingRoad, AnExamGoesToAnotherTeacherAndSentFilesComeIn) {
    Seed("exams_and_reports");
    Registered();
    Server.SetModeReply("SHARTE", testsupport::ReplyStatus("SUCCESS2"));
    // Two files wait: a gradebook whose class number is taken here, and an exam.
    const std::string waiting("\t-------------\r\n1\r\n2\r\nHistory From Mary\r\nmary\r\nHere it is\r\n"
                                    "-------------\r\n2\r\n1\r\nFractions Quiz\r\nbob\r\n\t");
    std::string sharedClass;
    int32_t takenNumber = -1;
    Server.SetHandler([&](const testsupport::RecordedRequest& r) {
        if (r.Mode == "GETSHFILE" && r.Field("GETFN") == "1") return testsupport::ScriptedReply{"\t" + sharedClass + "\t"};
        if (r.Mode == "GETSHFILE") return testsupport::ScriptedReply{"\t[Main]\r\nTestName=Fractions Quiz\r\n\t"};
        if (r.Mode == "GETSLIST") return testsupport::ScriptedReply{waiting};
        return testsupport::ScriptedReply{testsupport::ReplyStatus("SUCCESS2")};
    });
    Run([&] {
        FinishStartup();
        ASSERT_TRUE(data::GlobalSetup.WR);
        // The class sent by another teacher carries the class number of the seed's class.
        {
            auto cls = data::NewClassObject();
            data::TMemIniFile store(Folder.File("GBOOKS/HISTORY.CSF"));
            data::LoadClassFile(*cls, store);
            takenNumber = cls->IDNOC;
            cls->CLASSNAME = "History (Mary)";
            sharedClass = data::ClassToText(*cls);
            for (char& c : sharedClass)
                if (c == '\r') c = '\n';
        }
        testsupport::FormDriver main = Drive(*TheMainForm);
        Dialogs.SetAutoOk(true);

        // "E-Mail File" on the Exams page.
        main.ChooseItem("SelectExamLB", 0);
        Modals.Then([&](testsupport::FormDriver& d) {
            ASSERT_EQ(d.Form().ClassName(), "TSendFileForm");
            EXPECT_EQ(Items(shell::SendFileForm->CNum->Items()),
                      std::vector<std::string>{"No Names Currently in Your Database"});
            d.Focus("CNum");
            d.TypeKeys("ann lee ");
            d.Focus("MsgMemo");
            d.TypeKeys("For Monday");
            Screenshot(d.Form(), "send-file");
            d.Click("UiSpeedButton1");
        });
        main.Click("UiSpeedButton4");
        const auto sent = RequestsOf("SHARTE");
        ASSERT_EQ(sent.size(), 1u);
        EXPECT_EQ(sent[0].Field("CN"), "ann lee ");
        EXPECT_EQ(sent[0].Field("MG"), "For Monday");
        EXPECT_EQ(sent[0].Field("AN"), "Algebra Quiz");
        EXPECT_EQ(sent[0].Field("FT"), "1");
        EXPECT_EQ(sent[0].Target, "/cgibin/zo2.cgi");
        EXPECT_FALSE(sent[0].Field("FD").empty());
        EXPECT_EQ(data::GlobalSetup.ShareNames, std::vector<std::string>{"ANN LEE"});

        // "List Files Sent By Others" on the Custom page: no question, the window lists both.
        ClickTab(main, shell::kPageCustom);
        Modals.Then([&](testsupport::FormDriver& d) {
            ASSERT_EQ(d.Form().ClassName(), "TShareFilesForm");
            shell::TShareFilesForm& f = *shell::ShareFilesForm;
            EXPECT_EQ(Items(f.FLB->Items()), (std::vector<std::string>{"History From Mary", "Fractions Quiz"}));
            EXPECT_EQ(f.FNAME->Caption(), "mary");
            EXPECT_EQ(f.FTYPE->Caption(), "Gradebook");
            EXPECT_EQ(f.TheMsg->Text(), "Here it is");
            Screenshot(d.Form(), "shared-files");
            f.FLB->SetChecked(0, true);
            f.FLB->SetChecked(1, true);
            d.Click("UiSpeedButton1");
        });
        main.Click("UiSpeedButton8");
        const auto deleted = RequestsOf("SHAR_DL");
        ASSERT_EQ(deleted.size(), 1u);
        EXPECT_EQ(deleted[0].Field("ToSend"), "1;2");
        EXPECT_EQ(Dialogs.Last().Text, "Added 1 exam; 1 gradebook");
        EXPECT_NE(data::FindIndexEntryByName(data::TestIndex, "Fractions Quiz"), -1);
        const int k = data::FindIndexEntryByName(data::GbooksIndex, "History From Mary");
        ASSERT_NE(k, -1);
        std::string file, comment, name;
        data::GetIndexEntry(data::GbooksIndex, k, file, comment, name);
        auto received = data::NewClassObject();
        data::TMemIniFile store(file);
        data::LoadClassFile(*received, store);
        EXPECT_EQ(received->CLASSNAME, "History (Mary)");
        EXPECT_NE(received->IDNOC, takenNumber);
        // The sender of the message is a recipient now.
        EXPECT_EQ(data::GlobalSetup.ShareNames, (std::vector<std::string>{"ANN LEE", "MARY"}));
        Screenshot(*TheMainForm, "custom-page");
        CloseMainWindow();
    });
}

TEST_F(SharingRoad, SupportMessageAndECardGoOutWithTheirFields) {
    Seed("exams_and_reports");
    Registered();
    Server.SetModeReply("SENDTOSUPPORT", testsupport::ReplyStatus("SUCCESS"));
    Server.SetModeReply("FROMQZ", "<html>The following e-card e-gift has been sent!</html>");
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        Dialogs.SetAutoOk(true);
        ClickTab(main, shell::kPageSupport);
        main.Focus("SubjectEdit");
        main.TypeKeys("Printing");
        TheMainForm->TextMemo->SetText(std::string(60000, 'w'));
        main.Click("UiSpeedButton1");
        const auto support = RequestsOf("SENDTOSUPPORT");
        ASSERT_EQ(support.size(), 1u);
        EXPECT_EQ(support[0].Field("TMSG").size(), 48999u);
        EXPECT_EQ(support[0].Field("SUBJECT"), "Printing");
        EXPECT_EQ(Dialogs.Last().Text, "Action with the server was a success.");
        EXPECT_EQ(TheMainForm->UiNotebook1->PageIndex(), shell::kPageExams);

        ClickTab(main, shell::kPageEGift);
        main.Focus("EMailAddr");
        main.TypeKeys("@a.b");
        main.Click("UiSpeedButton2");
        EXPECT_EQ(Dialogs.Last().Text, "Please enter a valid e-mail address.");
        TheMainForm->EMailAddr->SetText("ann@example.com");
        main.Focus("EMailMsg");
        main.TypeKeys("Hi");
        Screenshot(*TheMainForm, "e-gift");
        main.Click("UiSpeedButton2");
        const auto cards = RequestsOf("FROMQZ");
        ASSERT_EQ(cards.size(), 1u);
        EXPECT_EQ(cards[0].Target, "/cgi-bin/pcard.cgi");
        EXPECT_NE(cards[0].Body.find("remail=ann%40example%2Ecom"), std::string::npos);
        EXPECT_FALSE(cards[0].HasField("WWWNAME"));
        EXPECT_EQ(Dialogs.Last().Text, "E-Card E-Gift Has Been Sent.  You were sent a receipt!");
        CloseMainWindow();
    });
}
}  // namespace sharing_road_test
