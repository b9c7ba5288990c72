// The lesson exchange against loopback stand-ins for the partner site and the product server:
// the GETURL request and the reading of its reply, the page download and its cut, the new
// lesson made of the page, publishing (which never carries the account's name and password)
// and the planner post with its class list; Cancel in the planner's save question posts
// nothing.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "app/http_client_binding.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "lessons/lesson_exchange.h"
#include "planner_windows_fixture.h"
#include "support/product_server.h"
#include "support/scripted_dialogs.h"

namespace lesson_exchange_test {

namespace {

using namespace lessons;
using plannertest::PlannerWindows;

const std::string kPageScript = "/lessons/17.html";

// The partner site on the loopback: GETURL names a page under it, which it then serves.
struct PartnerScope {
    testsupport::ProductServer partner;
    testsupport::ProductServer product;
    std::string page = "<html><body><p>Fractions with pizza</p></body></html>";
    std::string urlReply;
    PartnerScope() {
        EXPECT_TRUE(partner.Start());
        EXPECT_TRUE(product.Start());
        app::InstallHttpClient();
        setenv("TALLIBAR_PARTNER_SITE", partner.BaseUrl().c_str(), 1);
        data::ServerUrl = product.BaseUrl() + "/cgibin/zo2.cgi";
        data::GlobalSetup.WN = "JOHN DOE";
        data::GlobalSetup.WP = "SECRET";
        data::GlobalSetup.CLASSID = 17;
        urlReply = std::string(kLessonUrlMarker) + partner.BaseUrl() + kPageScript + kLessonUrlEnd;
        partner.SetHandler([this](const testsupport::RecordedRequest& r) {
            testsupport::ScriptedReply reply;
            if (r.Method == "GET") reply.Body = page;
            else if (r.Target == kLessonUrlScript) reply.Body = urlReply;
            else reply.Body = "\tSUCCESS\r\n\t";
            return reply;
        });
    }
    ~PartnerScope() {
        unsetenv("TALLIBAR_PARTNER_SITE");
        data::SetHttpRequestFactory(nullptr);
        data::SelectServer();
    }
    std::vector<testsupport::RecordedRequest> Gets() const {
        std::vector<testsupport::RecordedRequest> out;
        for (const auto& r : partner.Requests())
            if (r.Method == "GET") out.push_back(r);
        return out;
    }
};

TEST(LessonExchange, UrlRequestAndReply) {
    struct Body {
        const char* typed;
        const char* body;
    } bodies[] = {
        {"17", "FORMMODE=GETURL&LNO=17&J=J"},
        {"abc", "FORMMODE=GETURL&LNO=0&J=J"},
        {"", "FORMMODE=GETURL&LNO=0&J=J"},
    };
    for (const Body& b : bodies) EXPECT_EQ(LessonUrlRequestBody(b.typed), b.body) << b.typed;

    const std::string longest(92, 'a');
    struct Reply {
        std::string reply;
        std::string url;
    } replies[] = {
        {"junk THEURLFORQZ.COM=http://x/l.html[ENDOF] more", "http://x/l.html"},
        {"THEURLFORQZ.COM=" + longest + "[ENDOF]", longest},
        // The end marker must lie within the 99 characters after the start marker.
        {"THEURLFORQZ.COM=" + longest + "a[ENDOF]", ""},
        {"THEURLFORQZ.COM=http://x/l.html", ""},
        {"http://x/l.html[ENDOF]", ""},
        {"", ""},
    };
    for (const Reply& r : replies) EXPECT_EQ(LessonUrlFromReply(r.reply), r.url) << r.reply;
}

TEST(LessonExchange, PublishBodyFieldsAndNoCredentials) {
    PlannerWindows w;
    data::GlobalSetup.WN = "JOHN DOE";
    data::GlobalSetup.WP = "SECRET";
    data::GlobalSetup.CLASSID = 17;
    EventData plain;
    plain.description = "Fractions & pizza";
    const std::string bare = PublishLessonBody(plain, nullptr);
    EXPECT_EQ(bare, "VER=1.72&WWWNAME=&WWWPASSWORD=&CLASSI=17&A=" + data::EscapeFormValue("Fractions & pizza") + "&W=0");
    EXPECT_EQ(bare.find("SECRET"), std::string::npos);

    EventData timed = plain;
    timed.hasTime = true;
    timed.hour = 13;
    timed.minute = 5;
    timed.hasDuration = true;
    timed.duration = 45;
    timed.fieldTexts = {"Goals", "Steps", "Homework"};
    FieldData form{"Three", {"Aim", "Plan", "Work"}};
    const auto fields = testsupport::ParseFormFields(PublishLessonBody(timed, &form));
    std::vector<std::string> names;
    for (const auto& f : fields) names.push_back(f.first);
    EXPECT_EQ(names, (std::vector<std::string>{"VER", "WWWNAME", "WWWPASSWORD", "CLASSI", "A", "B", "BTH", "BTM", "C",
                                               "CDM", "W", "FI0", "FV0", "FI1", "FV1", "FI2", "FV2"}));
    EXPECT_EQ(fields[6].second, "13");
    EXPECT_EQ(fields[9].second, "45");
    EXPECT_EQ(fields[10].second, "3");
    EXPECT_EQ(fields[13].second, "Plan");
    EXPECT_NE(fields[14].second.find("Steps"), std::string::npos);
}

TEST(LessonExchange, PageIsCutAt149000BytesAndAtAZeroByte) {
    PlannerWindows w;
    PartnerScope s;
    struct Row {
        std::string page;
        size_t kept;
    } rows[] = {
        {std::string(200000, 'p'), kMaxLessonPageBytes},
        {std::string(1000, 'p') + std::string(1, '\0') + "rest", 1000},
        {"", 0},
    };
    for (const Row& r : rows) {
        s.page = r.page;
        EXPECT_EQ(HttpGetText(s.partner.BaseUrl() + kPageScript).size(), r.kept);
    }
}

TEST(LessonExchange, ImportAsksThePartnerThenOpensTheLessonWithThePage) {
    PlannerWindows w;
    PartnerScope s;
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk().AnswerText("17");
    testsupport::ModalScript script;
    std::vector<std::string> texts;
    script.Then([&](testsupport::FormDriver& editor) {
        texts = w.FieldTexts();
        editor.Click("OkButton");
    });
    ImportLessonFromPartnerSite();
    ASSERT_EQ(dialogs.Records().size(), 2u);
    EXPECT_EQ(dialogs.Records()[0].Text, "Tallibar will load " + s.partner.BaseUrl() +
                                             " in your browser.  You can then input the lesson id into Tallibar to "
                                             "save the lesson for your class.");
    EXPECT_EQ(w.urls.Opened, (std::vector<std::string>{s.partner.BaseUrl() + "/qz.html"}));
    ASSERT_GE(s.partner.RequestCount(), 2u);
    const testsupport::RecordedRequest ask = s.partner.RequestAt(0);
    EXPECT_EQ(ask.Target, kLessonUrlScript);
    EXPECT_EQ(ask.Body, "FORMMODE=GETURL&LNO=17&J=J");
    EXPECT_EQ(s.partner.RequestAt(1).Target, kPageScript);
    ASSERT_EQ(texts.size(), 1u);
    EXPECT_NE(texts[0].find("Fractions with pizza"), std::string::npos) << texts[0];
    ASSERT_EQ(w.planner->Planner().Events.size(), 1u);
    EXPECT_EQ(w.Forms()[size_t(w.planner->Planner().Events[0].formIndex)].name, "import from Zentavio");
}

TEST(LessonExchange, ImportWithoutAnAddressSaysSoAndDownloadsNothing) {
    PlannerWindows w;
    PartnerScope s;
    s.urlReply = "THEURLFORQZ.COM=" + s.partner.BaseUrl() + kPageScript + std::string(99, ' ') + "[ENDOF]";
    testsupport::ScriptedDialogs dialogs;
    dialogs.AnswerOk().AnswerText("twelve").AnswerOk();
    ImportLessonFromPartnerSite();
    ASSERT_EQ(dialogs.Records().size(), 3u);
    EXPECT_EQ(dialogs.Records()[2].Text, "Could not retrieve lesson plan...");
    ASSERT_EQ(s.partner.RequestCount(), 1u);
    EXPECT_EQ(s.partner.RequestAt(0).Body, "FORMMODE=GETURL&LNO=0&J=J");
    EXPECT_TRUE(s.Gets().empty());
    EXPECT_TRUE(w.planner->Planner().Events.empty());

    // An address whose page comes back empty: no lesson either.
    s.urlReply = std::string(kLessonUrlMarker) + s.partner.BaseUrl() + kPageScript + kLessonUrlEnd;
    s.page.clear();
    dialogs.AnswerOk().AnswerText("17").AnswerOk();
    ImportLessonFromPartnerSite();
    EXPECT_EQ(dialogs.Last().Text, "Could not retrieve lesson plan.");
    EXPECT_EQ(s.Gets().size(), 1u);
    EXPECT_TRUE(w.planner->Planner().Events.empty());
}

TEST(LessonExchange, PublishPostsTheLessonOrOnlyOpensThePostPage) {
    PlannerWindows w;
    PartnerScope s;
    w.editor->PrepareNewEvent(3, 22, 2027);
    w.editor->Descr->SetText("Fractions");
    testsupport::ScriptedDialogs dialogs;
    // No: nothing is sent, the post page opens.
    dialogs.Answer(fw::mrNo).AnswerOk();
    PublishLessonToPartnerSite();
    EXPECT_EQ(s.partner.RequestCount(), 0u);
    EXPECT_EQ(dialogs.Records()[0].Text, "Would you like to send your lesson now and have it appear on Zentavio?");
    EXPECT_EQ(dialogs.Records()[1].Text, "Will now open browser to Zentavio's new lesson post screen!");
    // Yes: the lesson goes to the post script, without the account's name and password.
    // The partner's answer is read as the product server's are ("SUCCESS" is shown).
    dialogs.Answer(fw::mrYes).AnswerOk().AnswerOk();
    PublishLessonToPartnerSite();
    EXPECT_EQ(dialogs.Records().back().Text, "Will now open browser to Zentavio's new lesson post screen!");
    ASSERT_EQ(s.partner.RequestCount(), 1u);
    const testsupport::RecordedRequest post = s.partner.LastRequest();
    EXPECT_EQ(post.Target, kPublishScript);
    EXPECT_EQ(post.Field("A"), "Fractions");
    EXPECT_EQ(post.Field("WWWNAME"), "");
    EXPECT_EQ(post.Field("WWWPASSWORD"), "");
    EXPECT_EQ(post.Body.find("SECRET"), std::string::npos);
    EXPECT_EQ(post.Body.find("JOHN"), std::string::npos);
    EXPECT_EQ(w.urls.Opened, (std::vector<std::string>{s.partner.BaseUrl() + "/newposts.html",
                                                       s.partner.BaseUrl() + "/newposts.html"}));
    EXPECT_EQ(s.product.RequestCount(), 0u);
}

TEST(LessonExchange, PublishWithoutATitleAsksForOne) {
    PlannerWindows w;
    PartnerScope s;
    w.editor->PrepareNewEvent(3, 22, 2027);
    w.editor->Descr->SetText("   ");
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::mrYes).AnswerOk();
    PublishLessonToPartnerSite();
    EXPECT_EQ(dialogs.Records()[1].Text, "Please enter a description of your lesson plan first.");
    EXPECT_EQ(s.partner.RequestCount(), 0u);
}

TEST(LessonExchange, PlannerPostCarriesTheClassChoice) {
    PlannerWindows w;
    PartnerScope s;
    w.planner->Planner().LessonName = "Spring";
    PostPlannerToServer(-1);
    EXPECT_EQ(s.product.RequestCount(), 0u);
    PostPlannerToServer(0);
    ASSERT_EQ(s.product.RequestCount(), 1u);
    const testsupport::RecordedRequest post = s.product.LastRequest();
    EXPECT_EQ(post.Mode, "POSTLESSON");
    EXPECT_EQ(post.Field("WWWNAME"), "JOHN DOE");
    EXPECT_TRUE(post.HasField("CLASSES"));
    EXPECT_EQ(post.Field("CLASSES"), "");
    EXPECT_EQ(post.Field("TOSHARE"), "");
    EXPECT_EQ(post.Field("TESTDATA"), w.planner->Planner().PlannerAsText());
    EXPECT_EQ(PlannerClassList("Algebra", 4), "\x08" "Algebra\x08" "4");
    EXPECT_EQ(s.partner.RequestCount(), 0u);

    // A chosen class whose file is gone is named, and the planner goes to all classes.
    data::AddIndexEntry(data::GbooksIndex, w.home.File("GBOOKS/GONE.CSF"), "Gone Class", "");
    testsupport::ScriptedDialogs dialogs;
    dialogs.SetAutoOk(true);
    PostPlannerToServer(1);
    ASSERT_GE(dialogs.Count(), 1u);
    EXPECT_EQ(dialogs.At(0).Text, "Could not load class file Gone Class");
    ASSERT_EQ(s.product.RequestCount(), 2u);
    EXPECT_TRUE(s.product.LastRequest().HasField("CLASSES"));
    EXPECT_EQ(s.product.LastRequest().Field("CLASSES"), "");
}

TEST(LessonExchange, CancelInTheSaveQuestionPostsNothing) {
    PlannerWindows w;
    int posts = 0;
    lessons::LessonPorts().EnsureRegistered = [] { return true; };
    lessons::LessonPorts().PostPlanner = [&] { ++posts; };
    w.planner->Planner().Events.push_back(EventData{});
    testsupport::ScriptedDialogs dialogs;
    dialogs.Answer(fw::mrCancel);
    w.planner->PostToNetClick();
    EXPECT_EQ(posts, 0);
    dialogs.Answer(fw::mrNo);
    w.planner->PostToNetClick();
    EXPECT_EQ(posts, 1);
}

}  // namespace
}  // namespace lesson_exchange_test
