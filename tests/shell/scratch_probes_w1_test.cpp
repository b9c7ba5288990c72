// Scratch probes (W1): the proxy settings applied at start-up and the download reader's
// status region.
#include <gtest/gtest.h>

#include <memory>

#include "data/setup_file.h"
#include "exams/edit_test.h"
#include "framework/core/files.h"
#include "shell/backup_engine.h"
#include "shell_fixture.h"
#include "support/scripted_dialogs.h"

namespace scratch_probes_w1 {

using shelltest::RecordingFactory;
using shelltest::ShellScope;

TEST(W1Lib, ApplyProxySettingsNeedsBothAndReadsThePortLeniently) {
    struct Case {
        const char *ip, *port, *host;
        int number;
    };
    const Case cases[] = {
        {"proxy.local  ", "80x", "proxy.local", 80},
        {"proxy.local", "  ", "", 0},
        {"", "8080", "", 0},
        {"proxy.local", "-1", "proxy.local", -1},
    };
    for (const Case& c : cases) {
        ShellScope scope;
        RecordingFactory factory;
        auto editor = std::make_unique<exams::TEditTest>(nullptr);
        data::GlobalSetup.PROXYIP = c.ip;
        data::GlobalSetup.PROXYPORT = c.port;
        editor->ApplyProxySettings();
        for (data::IHttpRequest* client :
             {editor->TalkToWWW_A.get(), editor->TalkToWWW2_A.get(), editor->InitialTalk.get()}) {
            EXPECT_EQ(client->ProxyHost, c.host) << c.ip << "/" << c.port;
            EXPECT_EQ(client->ProxyPort, c.number) << c.ip << "/" << c.port;
        }
    }
}

TEST(W1Lib, DownloadCountsAsRetrievedOnlyByItsFifthRegion) {
    struct Case {
        const char* reply;
        bool retrieved;
    };
    const Case cases[] = {
        {"\tM\t\r\n\tA\t\r\n\tSUCCESS2\r\n\t", true},
        {"\tM\t\r\n\tA\t\r\n\tSUCCESSFUL\t", true},
        {"\tM\t\r\n\tA\t\r\n\t SUCCESS\r\n\t", false},
        {"\tSUCCESS\t\r\n\tA\t\r\n\tNOTGOOD\r\n\t", false},
        {"\tM\t\r\n\tA\t\r\n\tNOTGOOD\t\tSUCCESS\t", false},
    };
    for (const Case& c : cases) {
        ShellScope scope;
        testsupport::ScriptedDialogs dialogs;
        dialogs.SetAutoOk(true);
        fw::ForceDirectories(shell::TransferFolder());
        const std::string m = shell::TransferFolder() + "M.BSE";
        const std::string a = shell::TransferFolder() + "A.CLB";
        EXPECT_EQ(shell::ReadBackupReply(c.reply, m, a), c.retrieved) << c.reply;
        EXPECT_EQ(fw::FileExists(m), c.retrieved) << c.reply;
    }
}

}  // namespace scratch_probes_w1
