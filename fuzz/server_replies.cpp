// Replies of the product server: messages, commands and data lines from the network. The
// first byte chooses the request the reply answers (a plain action, a posted exam, a
// registration, or a download saved to a file); the rest is the reply. Links a reply asks to
// open are taken by a stand-in that opens nothing.
#include <cstdint>
#include <string>

#include "data/server_replies.h"
#include "data/server_requests.h"
#include "data/setup_file.h"
#include "framework/core/exception.h"
#include "framework/core/url_opener.h"
#include "fuzz_support.h"

namespace {
class NoOpener : public fw::IUrlOpener {
public:
    bool OpenURL(const std::string&) override { return true; }
};
}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* bytes, size_t size) {
    using namespace data;
    static NoOpener opener;
    static const bool installed = (fw::SetUrlOpener(&opener), true);
    (void)installed;
    if (size < 1) return 0;
    fuzzsupport::ClearHome();
    OpenSetupFile();
    CreateFileIndexes();
    LoadGlobalSettings();
    const std::string reply(reinterpret_cast<const char*>(bytes + 1), size - 1);
    try {
        switch (bytes[0] % 8) {
            case 0:
                (void)IsServerReplyText(reply);
                ShowServerReply(reply);
                break;
            case 1: (void)ReplySucceeded(reply); break;
            case 2: HandleActionReply(reply); break;
            case 3: HandlePostExamReply(reply); break;
            case 4: HandleRegisterReply(reply); break;
            case 5: (void)SaveReplyPayload(reply, fuzzsupport::ProgramHome() + "PAYLOAD.TXT"); break;
            case 6: SaveHandedInExamsReply(reply); break;
            default:
                (void)SaveEnrolmentReply(reply);
                SaveAdminDataReply(reply);
                break;
        }
    } catch (const fw::Exception&) {
    }
    SetupFile.reset();
    GlobalSetup = globalsetuptype{};
    return 0;
}
