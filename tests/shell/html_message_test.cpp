// The server-message window: a reply's message lines in the memo, the first line as a link
// that opens only web addresses, shown modally for each reply with messages.
#include "shell/html_message.h"

#include <gtest/gtest.h>

#include "data/server_replies.h"
#include "shell_fixture.h"
#include "support/product_server.h"
#include "support/ui/form_driver.h"

namespace html_message_test {

using shelltest::LoggingOpener;
using shelltest::ShellScope;

namespace {

std::vector<std::string> MemoLines(const shell::THTMLMessage& w) {
    std::vector<std::string> out;
    for (int i = 0; i < w.Memo1->Lines().Count(); ++i) out.push_back(w.Memo1->Lines().Strings(i));
    return out;
}

}  // namespace

TEST(HTMLMessage, ResetAndAddLines) {
    ShellScope s;
    shell::THTMLMessage w(nullptr);
    w.SetLink("News", "https://example.org/news");
    w.ResetMessage("");
    EXPECT_FALSE(w.UiURL1->Visible());
    EXPECT_EQ(MemoLines(w), std::vector<std::string>{""});
    w.AddLine("Second");
    w.ResetMessage("First");
    w.AddLine("Next");
    EXPECT_EQ(MemoLines(w), (std::vector<std::string>{"First", "Next"}));
}

TEST(HTMLMessage, AReplysMessagesAreShownModallyWithTheirLink) {
    ShellScope s;
    shell::THTMLMessage::BindUiPorts();
    LoggingOpener opener;
    std::vector<std::string> seen;
    std::string linkCaption;
    testsupport::ModalScript modal;
    modal.Then([&](testsupport::FormDriver& d) {
        auto& w = dynamic_cast<shell::THTMLMessage&>(d.Form());
        seen = MemoLines(w);
        EXPECT_TRUE(w.UiURL1->Visible());
        linkCaption = w.UiURL1->Caption();
        d.Click("UiURL1");
        EXPECT_TRUE(testsupport::SaveSnapshot(w, testsupport::SnapshotFolder() + "shell_html_message.png"));
        d.Click("Button1");
    });
    data::ShowServerReply(testsupport::ReplyMessage({"https://example.org/new-term", "A new term starts Monday.",
                                                     "Your classes were kept."}));
    EXPECT_EQ(modal.FormsShown(), std::vector<std::string>{"THTMLMessage"});
    EXPECT_EQ(linkCaption, "https://example.org/new-term");
    EXPECT_EQ(seen, (std::vector<std::string>{"", "A new term starts Monday.", "Your classes were kept."}));
    EXPECT_EQ(opener.Opened, std::vector<std::string>{"https://example.org/new-term"});
}

TEST(HTMLMessage, LinkOpensOnlyWebAddresses) {
    ShellScope s;
    struct Case {
        std::string target;
        bool opens;
    };
    const Case cases[] = {
        {"https://example.org/a", true},
        {"HTTP://example.org/b", true},
        {"file:///etc/passwd", false},
        {"mailto:teacher@example.org", false},
        {"javascript:alert(1)", false},
        {"/usr/bin/xterm", false},
        {"", false},
    };
    for (const Case& c : cases) {
        LoggingOpener opener;
        shell::THTMLMessage w(nullptr);
        data::THTMLMessage message;
        message.ResetMessage("");
        message.LinkVisible = true;
        message.LinkCaption = "Read this";
        message.LinkURL = c.target;  // as a server might send it, unchecked
        message.AddLine("Body");
        w.Fill(message);
        testsupport::FormDriver d(w);
        d.Show();
        ASSERT_TRUE(w.UiURL1->Visible()) << c.target;
        EXPECT_EQ(w.UiURL1->Caption(), "Read this");
        d.Click("UiURL1");
        EXPECT_EQ(opener.Opened.size(), c.opens ? 1u : 0u) << c.target;
        w.Hide();
    }
}
}  // namespace html_message_test
