// Importing from outside, end to end: a lesson fetched by its number from a partner-site
// stand-in on the loopback (whose 200,000-byte page is kept to its first 149,000 bytes) opens
// in the event editor and joins the planner; an RTF exam, cut at the default markers asked
// for in the marker dialog, becomes a new test that opens in the test editor; a plain text and
// a web page under an .RTF name are read as what they are, and a document without a question is
// refused.
#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <string>

#include "app/app_road.h"
#include "app/road_helpers.h"
#include "data/setup_file.h"
#include "framework/core/files.h"
#include "framework/core/pascal.h"
#include "data/test_model.h"
#include "exams/edit_test.h"
#include "exams/import_rtf.h"
#include "lessons/event_editor.h"
#include "lessons/lesson_exchange.h"
#include "lessons/lessons_window.h"
#include "richtext/editor/component/rich_text.h"
#include "shell/main_window.h"
#include "shell/program_main.h"
#include "shell/select_classes.h"
#include "support/product_server.h"

namespace exchange_road_test {

using approad::AppRoad;
using shell::TheMainForm;

namespace {

// A page of words whose bytes 148,996..148,999 spell "EDGE" and 149,000..149,003 "GONE".
std::string LongPage() {
    std::string page = "<html><body><p>START ";
    while (page.size() < 148990) page += "word ";
    page.resize(148990, 'x');
    page += " xxxxxEDGEGONE ";
    while (page.size() < 199980) page += "more ";
    page += "</p></body></html>";
    page.resize(200000, ' ');
    return page;
}

class ExchangeRoad : public AppRoad {
protected:
    ExchangeRoad() {
        EXPECT_TRUE(Partner.Start());
        setenv("TALLIBAR_PARTNER_SITE", Partner.BaseUrl().c_str(), 1);
        Partner.SetHandler([this](const testsupport::RecordedRequest& r) {
            testsupport::ScriptedReply reply;
            if (r.Method == "GET") reply.Body = Page;
            else if (r.Target == lessons::kPublishScript) reply.Body = "\tSUCCESS\r\n\t";
            else reply.Body = std::string(lessons::kLessonUrlMarker) + Partner.BaseUrl() + "/lessons/17.html" +
                              lessons::kLessonUrlEnd;
            return reply;
        });
    }
    ~ExchangeRoad() override { unsetenv("TALLIBAR_PARTNER_SITE"); }
    // "Import Exam" on the Exams page with file chosen and the markers dialog answered OK; the
    // main window's picture kept as shot.
    void ImportExam(testsupport::FormDriver& main, const std::string& file, const char* shot) {
        Modals.Then([&](testsupport::FormDriver& m) { m.Click("OkButton"); });
        Dialogs.AnswerFile(file).AnswerOk();
        main.Click("ImportExam");
        Advance(0);
        Screenshot(*TheMainForm, shot);
    }
    testsupport::ProductServer Partner;
    std::string Page = LongPage();
};

}  // namespace

TEST_F(ExchangeRoad, LessonFromThePartnerSiteKeepsItsFirst149000Bytes) {
    ASSERT_EQ(Page.size(), 200000u);
    ASSERT_EQ(Page.substr(148996, 8), "EDGEGONE");
    std::string firstField;
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageLessons);
        Modals.Then([&](testsupport::FormDriver& p) {
            lessons::TLessons& planner = *lessons::Lessons;
            planner.LessonName->SetText("");
            p.Focus("LessonName");
            p.TypeKeys("Borrowed");
            EXPECT_EQ(p.TextOf("CancelButton"), "Import Lesson (Zentavio)");
            Screenshot(planner, "exchange-planner-before");
            Dialogs.AnswerOk().AnswerText("17");
            p.Click("CancelButton");
            Advance(0);
            ASSERT_EQ(planner.Planner().Events.size(), 1u);
            Screenshot(planner, "exchange-planner-after");
            p.Click("OkButton");
        });
        Modals.Then([&](testsupport::FormDriver& e) {
            lessons::TLessonsObj& editor = *lessons::LessonsObj;
            EXPECT_EQ(editor.FieldForm->Text(), "import from Zentavio");
            ASSERT_FALSE(editor.FieldEditors().empty());
            firstField = editor.FieldText(0);
            e.Focus("Descr");
            e.TypeKeys("Fractions from the partner");
            Screenshot(editor, "exchange-imported-lesson");
            e.Click("OkButton");
        });
        main.Click("NewLessons");
        Advance(0);
        CloseMainWindow();
    });
    // The browser was sent to the partner's lesson page, the number asked for, the page fetched.
    EXPECT_NE(std::find(Urls.Opened.begin(), Urls.Opened.end(), Partner.BaseUrl() + "/qz.html"), Urls.Opened.end());
    ASSERT_EQ(Partner.RequestCount(), 2u);
    EXPECT_EQ(Partner.RequestAt(0).Body, "FORMMODE=GETURL&LNO=17&J=J");
    EXPECT_EQ(Partner.RequestAt(1).Method, "GET");
    EXPECT_NE(firstField.find("START"), std::string::npos);
    EXPECT_NE(firstField.find("EDGE"), std::string::npos);
    EXPECT_EQ(firstField.find("GONE"), std::string::npos);
    EXPECT_EQ(firstField.find("more"), std::string::npos);
    // Nothing of the lesson went to the product server.
    for (const auto& r : Server.Requests()) EXPECT_NE(r.Mode, "POSTLESSON");
    EXPECT_EQ(IniValues(Folder.File("LESSONS/BORROWED.LSN"), {"Lesson/NumL", "Lesson1/Desc"}),
              "1,Fractions from the partner");
}

// A registered teacher publishes a lesson on Zentavio from the event editor, then posts the
// planner for all classes with "Post To Internet" (saving it first) through the one-class
// choice of the class-selection dialog, whose label is put back afterwards.
TEST_F(ExchangeRoad, ALessonIsPublishedOnZentavioAndThePlannerPostedForAllClasses) {
    Seed("two_classes");
    fw::ForceDirectories(Folder.File("GBOOKS"));
    for (const char* name : {"algebra", "geometry"})
        testsupport::WriteFile(Folder.File("GBOOKS/" + fw::UpperCase(name) + ".CSF"),
                               testsupport::ReadFile(testsupport::FixturePath(std::string("gradebook/") + name + ".csf")));
    Setting("WR", "1");
    Setting("WN", "JOHN DOE");
    Setting("WP", "SECRET");
    Setting("CLASSID", "17");
    Setting("LBAKUD", StoredDate(0));
    std::vector<std::string> publishTexts, postTexts, classItems;
    std::string labelDuringPost, labelAfterPost;
    Run([&] {
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageLessons);
        Modals.Then([&](testsupport::FormDriver& p) {
            lessons::TLessons& planner = *lessons::Lessons;
            EXPECT_EQ(p.TextOf("CancelButton"), "Import Lesson (Zentavio)");
            approad::NamePlanAndAddEvent(p, "Spring");
            Advance(0);
            ASSERT_EQ(planner.Planner().Events.size(), 1u);
            Screenshot(planner, "exchange-planner-zentavio");

            // "Post To Internet": the changes are saved on Yes, then the classes are chosen.
            const size_t before = Dialogs.Count();
            Dialogs.Answer(fw::mrYes).AnswerOk();
            Modals.Then([&](testsupport::FormDriver& s) {
                EXPECT_EQ(s.Form().ClassName(), "TSelectClasses");
                labelDuringPost = s.Find<fw::TLabel>("Label1").Caption();
                classItems = Items(s.Find<fw::TRadioGroup>("RList").Items());
                Screenshot(s.Form(), "exchange-planner-classes");
                s.Click("OkButton");
            });
            p.Click("PostToNet");
            Advance(0);
            for (size_t i = before; i < Dialogs.Count(); ++i) postTexts.push_back(Dialogs.At(i).Text);
            labelAfterPost = shell::SelectClasses->Label1->Caption();
            p.Click("OkButton");
        });
        Modals.Then([&](testsupport::FormDriver& e) {
            lessons::TLessonsObj& editor = *lessons::LessonsObj;
            EXPECT_EQ(e.TextOf("UiSpeedButton3"), "Publish this plan to Zentavio now!!!");
            e.Focus("Descr");
            e.TypeKeys("Plants");
            Screenshot(editor, "exchange-lesson-to-publish");
            const size_t before = Dialogs.Count();
            Dialogs.Answer(fw::mrYes).AnswerOk().AnswerOk();
            e.Click("UiSpeedButton3");
            Advance(0);
            for (size_t i = before; i < Dialogs.Count(); ++i) publishTexts.push_back(Dialogs.At(i).Text);
            e.Click("OkButton");
        });
        main.Click("NewLessons");
        Advance(0);
        CloseMainWindow();
    });
    EXPECT_EQ(publishTexts, (std::vector<std::string>{"Would you like to send your lesson now and have it appear on Zentavio?",
                                                      "Action with the server was a success.",
                                                      "Will now open browser to Zentavio's new lesson post screen!"}));
    EXPECT_NE(std::find(Urls.Opened.begin(), Urls.Opened.end(), Partner.BaseUrl() + "/newposts.html"), Urls.Opened.end());
    ASSERT_EQ(Partner.RequestCount(), 1u);
    EXPECT_EQ(Partner.RequestAt(0).Target, lessons::kPublishScript);
    EXPECT_EQ(Partner.RequestAt(0).Field("A"), "Plants");

    EXPECT_EQ(postTexts, (std::vector<std::string>{"Do you want to save the changes you made to Spring?",
                                                   "Action with the server was a success."}));
    EXPECT_EQ(labelDuringPost, "Select Classes to have access to Lesson Plan or All");
    EXPECT_EQ(labelAfterPost, "Make your selection and then click ok.");
    EXPECT_EQ(classItems, (std::vector<std::string>{"All Classes", "Algebra", "Geometry"}));
    std::vector<testsupport::RecordedRequest> posts;
    for (const auto& r : Server.Requests())
        if (r.Mode == "POSTLESSON") posts.push_back(r);
    ASSERT_EQ(posts.size(), 1u);
    EXPECT_TRUE(posts[0].HasField("CLASSES"));
    EXPECT_EQ(posts[0].Field("CLASSES"), "");
    EXPECT_EQ(posts[0].Field("WWWNAME"), "JOHN DOE");
    EXPECT_NE(posts[0].Field("TESTDATA").find("\rSpring\r"), std::string::npos);
    EXPECT_EQ(IniValues(Folder.File("LESSONS/SPRING.LSN"), {"Lesson/NumL", "Lesson/LNAME", "Lesson1/Desc"}),
              "1,Spring,Plants");
}

TEST_F(ExchangeRoad, ExamFromAnRtfDocumentOpensInTheTestEditor) {
    const std::string rtf = Folder.File("unit-test.rtf");
    std::ofstream(rtf, std::ios::binary)
        << "{\\rtf1\\ansi{\\fonttbl{\\f0 Times New Roman;}}\\f0\\fs24 $S${\\b Part one:} answer every question.\\par\n"
           "1. Which planet is largest?\\par A. Mars\\par B. Jupiter\\par\n"
           "2. Which is a gas giant?\\par A. {\\i Saturn}\\par B. Venus\\par C. Mercury\\par\n"
           "$S$Part two\\par 1. Name a moon of Jupiter.\\par}";
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageExams);
        const int before = main.Find<fw::TListBox>("SelectExamLB").Items().Count();
        EXPECT_EQ(main.TextOf("ImportExam"), "Import Exam from Word to Tallibar Exam");
        Modals.Then([&](testsupport::FormDriver& m) {
            EXPECT_EQ(m.Form().Caption(), "Import a Word Document");
            EXPECT_EQ(m.TextOf("SectStart"), "$S$");
            EXPECT_EQ(m.TextOf("QuestStart"), "<#>.");
            EXPECT_EQ(m.TextOf("ChoiceStart"), "<L>.");
            Screenshot(m.Form(), "exchange-import-markers");
            m.Click("OkButton");
        });
        Dialogs.AnswerFile(rtf).AnswerOk();
        main.Click("ImportExam");
        Advance(0);
        EXPECT_EQ(Dialogs.Records().back().Text, "Your exam has been imported and added to your list of exams.");
        fw::TListBox& list = main.Find<fw::TListBox>("SelectExamLB");
        ASSERT_EQ(list.Items().Count(), before + 1);
        Screenshot(*TheMainForm, "exchange-exams-page");
        ASSERT_EQ(data::IndexEntryCount(data::TestIndex), 1);
        std::string file, comment, name;
        data::GetIndexEntry(data::TestIndex, 1, file, comment, name);
        EXPECT_EQ(IniValues(file, {"Main/NumberSections", "Section1/NQ", "Section2/NQ", "Section3/NQ", "Section2/DB",
                                   "Section2/P"}),
                  "3,0,2,1,1,100");

        // Opened in the test editor: two sections of questions with their choices.
        main.ChooseItem("SelectExamLB", list.Items().Count() - 1);
        main.Click("BitBtn2");
        Advance(0);
        exams::TEditTest& editor = *exams::EditTest;
        ASSERT_TRUE(editor.Visible());
        ASSERT_EQ(data::SectionCount(), 3);
        const data::questiontype* q = data::QuestionAt(2, 2);
        ASSERT_NE(q, nullptr);
        EXPECT_EQ(q->QC, 3);
        EXPECT_EQ(q->ANS[1].substr(0, 7), " Saturn");
        EXPECT_NE(q->QS.find("gas giant"), std::string::npos);
        EXPECT_NE(data::SectionAt(2)->D.find("\\b"), std::string::npos);
        Screenshot(editor, "exchange-imported-exam");
        editor.Close();
        Advance(0);
        CloseMainWindow();
    });
}
TEST_F(ExchangeRoad, PlainTextAndHtmlUnderAnRtfNameImportAndADocumentWithoutQuestionsIsRefused) {
    const std::string plain = Folder.File("geometry.rtf");
    std::ofstream(plain, std::ios::binary)
        << "$S$ Geometry\r\n1. What has four equal sides?\r\nA. a square\r\nB. a triangle\r\n";
    const std::string page = Folder.File("shapes.rtf");
    std::ofstream(page, std::ios::binary) << "<html><body><p>$S$ Shapes</p><p>1. How many sides has a "
                                             "<b>triangle</b>?</p><p>A. three</p><p>B. four</p></body></html>";
    const std::string empty = Folder.File("notes.rtf");
    std::ofstream(empty, std::ios::binary) << "{\\rtf1\\ansi Only a few notes, no numbered lines.\\par}";
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageExams);
        fw::TListBox& list = main.Find<fw::TListBox>("SelectExamLB");
        const int before = list.Items().Count();
        const auto import = [&](const std::string& file, const char* shot) { ImportExam(main, file, shot); };

        import(plain, "exchange-plain-text-imported");
        EXPECT_EQ(Dialogs.Records().back().Text, "Your exam has been imported and added to your list of exams.");
        ASSERT_EQ(list.Items().Count(), before + 1);
        ASSERT_EQ(data::IndexEntryCount(data::TestIndex), 1);
        std::string file, comment, name;
        data::GetIndexEntry(data::TestIndex, 1, file, comment, name);
        EXPECT_EQ(IniValues(file, {"Main/NumberSections", "Section1/NQ", "Section2/NQ", "2Quest1/QC"}), "2,0,1,2");

        // A web page is read as HTML: its tags are no text, its words are.
        import(page, "exchange-html-imported");
        EXPECT_EQ(Dialogs.Records().back().Text, "Your exam has been imported and added to your list of exams.");
        ASSERT_EQ(list.Items().Count(), before + 2);
        ASSERT_EQ(data::IndexEntryCount(data::TestIndex), 2);
        data::GetIndexEntry(data::TestIndex, 2, file, comment, name);
        EXPECT_EQ(IniValues(file, {"Main/NumberSections", "Section1/NQ", "Section2/NQ", "2Quest1/QC"}), "2,0,1,2");
        const std::string html = testsupport::ReadFile(file);
        EXPECT_NE(html.find("QC1ANS= three"), std::string::npos) << html;
        EXPECT_NE(html.find("triangle"), std::string::npos) << html;
        EXPECT_EQ(html.find("<p>"), std::string::npos) << html;
        EXPECT_EQ(html.find("<b>"), std::string::npos) << html;

        import(empty, "exchange-no-question-refused");
        EXPECT_EQ(Dialogs.Records().back().Text,
                  "Sorry, no question was found in " + empty +
                      ".  Check that the start of a question is typed as it appears in your document.");
        EXPECT_EQ(list.Items().Count(), before + 2);
        EXPECT_EQ(data::IndexEntryCount(data::TestIndex), 2);
        CloseMainWindow();
    });
}

// A document of questions another program saved as UTF-8 text (with its byte-order mark) is
// imported through "Import Exam" with its accented letters as typed; one whose third line holds
// a Greek letter is refused, naming that line, and adds no test.
TEST_F(ExchangeRoad, AUtf8DocumentImportsWithItsLettersAndOneWithAGreekLetterIsRefused) {
    const std::string utf8 = Folder.File("cafe.rtf");
    std::ofstream(utf8, std::ios::binary)
        << "\xEF\xBB\xBF$S$ Caf\xC3\xA9\r\n1. Which is a dessert?\r\nA. cr\xC3\xA8me br\xC3\xBBl\xC3\xA9" "e\r\nB. soup\r\n";
    const std::string greek = Folder.File("greek.rtf");
    std::ofstream(greek, std::ios::binary) << "$S$ Letters\r\n1. Which is alpha?\r\nA. \xCE\xB1\r\nB. b\r\n";
    Run([&] {
        CancelAccountForm();
        FinishStartup();
        testsupport::FormDriver main = Drive(*TheMainForm);
        ClickTab(main, shell::kPageExams);
        fw::TListBox& list = main.Find<fw::TListBox>("SelectExamLB");
        const int before = list.Items().Count();
        const auto import = [&](const std::string& file, const char* shot) { ImportExam(main, file, shot); };

        import(utf8, "exchange-utf8-imported");
        EXPECT_EQ(Dialogs.Records().back().Text, "Your exam has been imported and added to your list of exams.");
        ASSERT_EQ(list.Items().Count(), before + 1);
        ASSERT_EQ(data::IndexEntryCount(data::TestIndex), 1);
        std::string file, comment, name;
        data::GetIndexEntry(data::TestIndex, 1, file, comment, name);
        const std::string stored = testsupport::ReadFile(file);
        EXPECT_NE(stored.find("\r\nQC1ANS= cr\xE8me br\xFBl\xE9" "e"), std::string::npos) << stored;
        EXPECT_EQ(stored.find("\xC3"), std::string::npos) << stored;

        import(greek, "exchange-greek-refused");
        EXPECT_EQ(Dialogs.Records().back().Text,
                  "Line 3 of " + greek +
                      " holds a letter that the Western European character set (Windows-1252) has no place for. "
                      "Nothing was imported.");
        EXPECT_EQ(list.Items().Count(), before + 1);
        EXPECT_EQ(data::IndexEntryCount(data::TestIndex), 1);
        CloseMainWindow();
    });
}

}  // namespace exchange_road_test
