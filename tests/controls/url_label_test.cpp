#include <gtest/gtest.h>

#include "controls/url_label.h"
#include "framework/core/clock.h"
#include "framework/core/url_opener.h"
#include "framework/graphics/font.h"
#include "framework/widgets/common_dialogs.h"
#include "framework/widgets/application.h"
#include "framework/widgets/forms.h"
#include "framework/widgets/messages.h"
#include "support/ui/form_driver.h"

namespace url_label_test {

using namespace controls;

namespace {
// Records what the label asks the opener, and the order of events.
class RecordingOpener : public fw::IUrlOpener {
public:
    explicit RecordingOpener(std::vector<std::string>& log) : log_(log) { old_ = fw::SetUrlOpener(this); }
    ~RecordingOpener() override { fw::SetUrlOpener(old_); }
    bool OpenURL(const std::string& url) override {
        log_.push_back("open " + url);
        return Result;
    }
    bool Result = true;

private:
    std::vector<std::string>& log_;
    fw::IUrlOpener* old_;
};

class BeepScope {
public:
    explicit BeepScope(std::vector<std::string>& log) {
        old_ = fw::SetBeepHandler([&log](uint32_t) { log.push_back("beep"); });
    }
    ~BeepScope() { fw::SetBeepHandler(old_); }

private:
    fw::TBeepHandler old_;
};

struct LabelFixture : ::testing::Test {
    LabelFixture() : opener(log), beep(log) {
        form = new fw::TForm(nullptr);
        form->SetBounds(0, 0, 300, 100);
        label = new TUiURL(form);
        label->SetName("HomeLink");
        label->SetParent(form);
        label->SetBounds(10, 10, 120, 16);
        label->OnClick = [this](fw::TObject*) { log.push_back("OnClick"); };
    }
    ~LabelFixture() override { delete form; }
    std::vector<std::string> log;
    RecordingOpener opener;
    BeepScope beep;
    fw::TForm* form;
    TUiURL* label;
};
}  // namespace

TEST_F(LabelFixture, LooksLikeALink) {
    EXPECT_EQ(label->Font()->Color(), fw::clBlue);
    EXPECT_TRUE(label->Font()->Style().Contains(fw::TFontStyle::fsUnderline));
    EXPECT_EQ(label->Cursor(), fw::crHandPoint);
    EXPECT_EQ(label->HighlightColor(), fw::clRed);
    EXPECT_EQ(label->VisitedColor(), fw::clBlack);
    EXPECT_EQ(label->About(), "v1.00");
}

TEST_F(LabelFixture, ShowsTheCaptionOrElseTheURL) {
    label->SetURL("https://tallibar.example/login");
    EXPECT_EQ(label->Text(), "https://tallibar.example/login");
    label->SetCaption("Log in");
    EXPECT_EQ(label->Text(), "Log in");
    label->SetURL("https://tallibar.example/other");
    EXPECT_EQ(label->Text(), "Log in");
    label->SetCaption("");
    EXPECT_EQ(label->Text(), "https://tallibar.example/other");
}

TEST_F(LabelFixture, ClickOpensTheLinkThenFiresOnClick) {
    label->SetCaption("Home page");
    label->SetURL("https://tallibar.example/");
    testsupport::FormDriver driver(*form);
    driver.Show();
    driver.Click(*label);
    EXPECT_EQ(log, (std::vector<std::string>{"open https://tallibar.example/", "OnClick"}));
}

TEST_F(LabelFixture, RefusedLinksBeepLongOnesAreCutAndOnClickFires) {
    struct Case {
        std::string url;
        std::vector<std::string> expected;
    };
    const std::string longLink = "https://tallibar.example/" + std::string(1975, 'a');
    const Case cases[] = {
        {"file:///etc/passwd", {"beep", "OnClick"}},
        {"javascript:alert(1)", {"beep", "OnClick"}},
        {longLink, {"open " + longLink.substr(0, TUiURL::kMaxURLLength), "OnClick"}},
        {"", {"OnClick"}},
        {"mailto:teacher@school.example", {"open mailto:teacher@school.example", "OnClick"}},
        {"HTTP://tallibar.example/", {"open HTTP://tallibar.example/", "OnClick"}},
    };
    for (const Case& c : cases) {
        log.clear();
        label->SetURL(c.url);
        label->Click();
        EXPECT_EQ(log, c.expected) << c.url.substr(0, 40);
    }
    // The opener failing gives a beep too.
    opener.Result = false;
    log.clear();
    label->SetURL("https://tallibar.example/");
    label->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"open https://tallibar.example/", "beep", "OnClick"}));
    // A link of exactly the limit is opened whole.
    opener.Result = true;
    log.clear();
    const std::string limit = "https://" + std::string(TUiURL::kMaxURLLength - 8, 'b');
    label->SetURL(limit);
    label->Click();
    EXPECT_EQ(log, (std::vector<std::string>{"open " + limit, "OnClick"}));
}

namespace {
class FakeClockScope {
public:
    FakeClockScope() : clock(45000.0, 500000) { fw::SetClock(&clock); }
    ~FakeClockScope() { fw::SetClock(nullptr); }
    fw::TFakeClock clock;
};
}  // namespace

TEST_F(LabelFixture, HoverHighlightsAndVisitedColourFollows) {
    FakeClockScope fake;
    label->SetURL("https://tallibar.example/");
    label->SetUseVisitedColor(true);
    label->SetVisitedColor(0x800080);
    label->MouseMove({}, 5, 5);
    EXPECT_EQ(label->Font()->Color(), fw::clRed);
    EXPECT_TRUE(label->Hovering());
    fake.clock.Advance(100);
    fw::Application->ProcessMessages();
    EXPECT_EQ(label->Font()->Color(), fw::clRed);  // still over it
    label->Click();
    label->Perform(fw::CM_MOUSELEAVE);
    EXPECT_EQ(label->Font()->Color(), fw::clRed);
    fake.clock.Advance(100);
    fw::Application->ProcessMessages();
    EXPECT_FALSE(label->Hovering());
    EXPECT_EQ(label->Font()->Color(), 0x800080);
}

TEST_F(LabelFixture, NoneAsHighlightKeepsThePresentColour) {
    FakeClockScope fake;
    label->SetHighlightColor(fw::clNone);
    label->MouseMove({}, 5, 5);
    EXPECT_EQ(label->Font()->Color(), fw::clBlue);
    label->Perform(fw::CM_MOUSELEAVE);
    fake.clock.Advance(100);
    fw::Application->ProcessMessages();
    EXPECT_EQ(label->Font()->Color(), fw::clBlue);
    // Outside the client rectangle nothing starts.
    label->SetHighlightColor(fw::clRed);
    label->MouseMove({}, 500, 5);
    EXPECT_FALSE(label->Hovering());
}
// The colour saved at the first hover comes back after every later one, until HighlightColor
// or VisitedColor is written; VisitedColor clNone stands for the present font colour.
TEST_F(LabelFixture, TheSavedColourOutlivesAChangedFontUntilAColourIsWritten) {
    FakeClockScope fake;
    label->SetCaption("Home page");
    auto hover = [&] {
        label->Perform(fw::WM_MOUSEMOVE, 0, fw::MakeLParam(5, 5));
        EXPECT_EQ(label->Font()->Color(), fw::clRed);
        label->Perform(fw::CM_MOUSELEAVE);
        fake.clock.Advance(100);
        fw::Application->ProcessMessages();
    };
    hover();
    EXPECT_EQ(label->Font()->Color(), fw::clBlue);
    label->Font()->SetColor(fw::clGreen);
    hover();
    EXPECT_EQ(label->Font()->Color(), fw::clBlue);
    label->Font()->SetColor(fw::clGreen);
    label->SetVisitedColor(fw::clNone);
    EXPECT_EQ(label->VisitedColor(), fw::clGreen);
    hover();
    EXPECT_EQ(label->Font()->Color(), fw::clGreen);
}
}  // namespace url_label_test
