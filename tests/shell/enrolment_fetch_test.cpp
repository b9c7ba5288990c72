// The fetch of on-line enrolments over a recording HTTP client: the request's fields, the
// reply's records appended to the stored file, and the stamp LNRF taken only from a reply
// that carries one and only when the post went through.
#include "shell/enrolment_fetch.h"

#include <gtest/gtest.h>

#include "data/server_replies.h"
#include "data/setup_file.h"
#include "framework/core/files.h"
#include "shell_fixture.h"
#include "support/product_server.h"
#include "support/scripted_dialogs.h"
#include "support/temp_folder.h"

namespace enrolment_fetch_test {

using shelltest::RecordingClient;
using shelltest::RecordingFactory;
using shelltest::ShellScope;

TEST(EnrolmentFetch, RepliesAddToTheStoredFileAndMoveTheStamp) {
    const std::string stored = "-------------\r\n41\r\nAnn Lee\r\nann@x\r\nAnn Lee\r\n";
    const struct {
        const char* name;
        std::string reply;
        bool fails;
        bool posted;
        std::string stamp;
        std::string file;
    } rows[] = {
        {"records and stamp",
         testsupport::ReplyData({"-------------", "42", "Bo Chan", "bo@x", "Bo Chan"}) +
             testsupport::ReplyData({"20261213235900"}),
         false, true, "20261213235900", stored + "-------------\r\n42\r\nBo Chan\r\nbo@x\r\nBo Chan\r\n"},
        {"no stamp", testsupport::ReplyData({"-------------", "42", "Bo Chan"}), false, true, "20261201080000",
         stored + "-------------\r\n42\r\nBo Chan\r\n\r\n"},
        {"failed post", "", true, false, "20261201080000", stored},
    };
    for (const auto& r : rows) {
        ShellScope scope;
        RecordingFactory factory;
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        data::GlobalSetup.WN = "JOHN DOE";
        data::GlobalSetup.LNRF = "20261201080000";
        testsupport::WriteFile(data::TempEnrolmentPath(), stored);
        data::SetHttpRequestFactory([&] {
            auto c = std::make_unique<RecordingClient>();
            c->Reply = r.reply;
            if (r.fails) c->Aborts = 1;
            factory.Made.push_back(c.get());
            return c;
        });
        EXPECT_EQ(shell::FetchEnrolments(), r.posted) << r.name;
        ASSERT_EQ(factory.Made.size(), 1u) << r.name;
        EXPECT_EQ(data::GlobalSetup.LNRF, r.stamp) << r.name;
        EXPECT_EQ(testsupport::ReadFile(data::TempEnrolmentPath()), r.file) << r.name;
    }
}

TEST(EnrolmentFetch, RequestCarriesTheAccountAndTheStamp) {
    ShellScope scope;
    data::GlobalSetup.WN = "JOHN DOE";
    data::GlobalSetup.LNRF = "2026-12-01 08:00";
    // The body goes from a temporary request file, read while the post runs.
    std::string body;
    bool fromFile = false;
    data::SetHttpRequestFactory([&] {
        auto c = std::make_unique<RecordingClient>();
        c->Reply = testsupport::ReplyData({}) + testsupport::ReplyData({"20261214000100"});
        c->Wait = [&](RecordingClient& client) {
            fromFile = client.OutputFileMode;
            if (fw::FileExists(client.Data)) body = testsupport::ReadFile(client.Data);
        };
        return c;
    });
    ASSERT_TRUE(shell::FetchEnrolments());
    EXPECT_TRUE(fromFile);
    while (!body.empty() && (body.back() == '\n' || body.back() == '\r')) body.pop_back();
    const auto fields = testsupport::ParseFormFields(body);
    ASSERT_FALSE(fields.empty());
    EXPECT_EQ(fields.front(), (std::pair<std::string, std::string>{"FORMMODE", "GETENR"}));
    EXPECT_EQ(fields.back(), (std::pair<std::string, std::string>{"DTIME", "2026-12-01 08:00"}));
    bool named = false;
    for (const auto& f : fields) named = named || (f.first == "WWWNAME" && f.second == "JOHN DOE");
    EXPECT_TRUE(named);
}
}  // namespace enrolment_fetch_test
