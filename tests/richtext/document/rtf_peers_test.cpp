// RTF of other programs (a word processor's import and export tests, a text extractor's
// real-world files, a document converter's and an RTF parser's tests), read where they lie.
#include <gtest/gtest.h>

#include <string>

#include "doc_fixture.h"
#include "richtext/document/text_io.h"
#include "support/peer_corpora.h"
#include "support/temp_folder.h"

namespace rtf_peers_test {

using namespace richtext;

class RtfPeers : public rttest::RtTest {};

// Every peer file starts with its group, so what stands before it changes nothing in how the
// file reads: a paragraph put in front of a file is read as text ahead of the file's own, and
// the file's text and the result of the read are those of the file alone. (The paragraph is
// ended in front: a file may start with a page break, which ends a paragraph that holds text.)
TEST_F(RtfPeers, TextInFrontOfAPeerFileIsReadAheadOfIt) {
    const std::string folder = testsupport::PeerCorpusPath("rtf");
    if (folder.empty()) GTEST_SKIP() << "shared/peer-corpora/rtf is not beside the project";
    const std::vector<std::string> names = testsupport::FilesEndingIn(folder, ".rtf");
    ASSERT_FALSE(names.empty());
    for (const std::string& name : names) {
        const std::string rtf = testsupport::ReadFile(folder + name);
        ASSERT_EQ(rtf.substr(0, 1), "{") << name;
        TRtRTFTextIo alone;
        alone.LoadFromString(rtf, "RTF");
        TRtRTFTextIo led;
        led.LoadFromString("Lead\\par " + rtf, "RTF");
        EXPECT_EQ(led.PlainText(), "Lead\r\n" + alone.PlainText()) << name;
        EXPECT_EQ(led.LastIOResult, alone.LastIOResult) << name;
    }
}

}  // namespace rtf_peers_test
