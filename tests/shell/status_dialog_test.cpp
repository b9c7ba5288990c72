// The transfer-status box: its lines and Cancel through a request's life, Cancel aborting the
// registered client or else the hidden test editor's TalkToWWW_A, and Cancel taking the click
// while a modal dialog runs the post.
#include "shell/status_dialog.h"

#include <gtest/gtest.h>

#include "data/server_requests.h"
#include "exams/edit_test.h"
#include "lessons/lesson_exchange.h"
#include "shell_fixture.h"
#include "support/ui/form_driver.h"

namespace status_dialog_test {

using shelltest::RecordingClient;
using shelltest::RecordingFactory;
using shelltest::ShellScope;

namespace {

struct StatusScope : ShellScope {
    StatusScope() {
        box = std::make_unique<shell::TStatusDialog>(nullptr);
        box->BindUiPorts();
        driver = std::make_unique<testsupport::FormDriver>(*box);
    }
    ~StatusScope() {
        driver.reset();
        box.reset();
    }
    std::unique_ptr<shell::TStatusDialog> box;
    std::unique_ptr<testsupport::FormDriver> driver;
};

}  // namespace

TEST(StatusDialog, LinesAndCancelThroughARequest) {
    StatusScope s;
    shell::TStatusDialog& box = *s.box;
    EXPECT_EQ(box.FormStyle(), fw::TFormStyle::fsStayOnTop);

    box.ShowStatus("Backup", "Zipping files");
    EXPECT_TRUE(box.Visible());
    EXPECT_EQ(box.Caption(), "Backup");
    EXPECT_EQ(box.StatusCaption->Caption(), "Zipping files");
    EXPECT_EQ(box.Progress->Caption(), "");
    EXPECT_FALSE(box.BitBtn1->Visible());

    RecordingClient first;
    box.SetTransfer(&first);
    box.BeginTransfer("Sending to Server");
    EXPECT_EQ(box.TransferClient(), nullptr) << "a new transfer forgets the last client";
    EXPECT_EQ(box.Caption(), "Processing Post...");
    EXPECT_EQ(box.StatusCaption->Caption(), "Sending to Server");
    EXPECT_EQ(box.Progress->Caption(), "Processing Request...");
    EXPECT_TRUE(box.Progress->Visible());
    EXPECT_TRUE(box.BitBtn1->Visible());
    EXPECT_EQ(box.BitBtn1->Caption(), "Cancel");

    box.ShowStatusText("Reading reply");
    EXPECT_EQ(box.StatusCaption->Caption(), "Reading reply");
    EXPECT_EQ(box.Progress->Caption(), "");
    EXPECT_FALSE(box.Progress->Visible());
    EXPECT_FALSE(box.BitBtn1->Visible());

    // The data layer's requests reach the box through the ports.
    data::UiPorts().HideStatus();
    EXPECT_FALSE(box.Visible());
    EXPECT_FALSE(data::UiPorts().StatusVisible());
}

TEST(StatusDialog, CancelAbortsTheRegisteredClientElseTalkToWWW_A) {
    StatusScope s;
    RecordingFactory factory;
    exams::TEditTest carrier(nullptr);
    ASSERT_EQ(factory.Made.size(), 3u);
    auto* talk = dynamic_cast<RecordingClient*>(carrier.TalkToWWW_A.get());
    ASSERT_NE(talk, nullptr);

    // Before SetTransfer the test editor's client is the one that stops.
    s.box->BeginTransfer("Sending to Server");
    s.driver->Click("BitBtn1");
    EXPECT_EQ(talk->Aborts, 1);

    RecordingClient request;
    s.box->SetTransfer(&request);
    EXPECT_EQ(data::StatusTransferClient(), &request);
    s.driver->Click("BitBtn1");
    EXPECT_EQ(request.Aborts, 1);
    EXPECT_EQ(talk->Aborts, 1);
    s.box->Hide();
}

TEST(StatusDialog, CancelWorksWhileAModalDialogRunsThePost) {
    StatusScope s;
    RecordingFactory factory;
    fw::TForm dialog(nullptr);
    dialog.SetCaption("Asking");
    dialog.SetBounds(0, 0, 300, 200);
    std::string reply = "unchanged";
    bool clickedDuringPost = false;
    testsupport::ModalScript modal;
    modal.Then([&](testsupport::FormDriver& d) {
        // The post runs from inside the modal dialog; while it waits the teacher clicks Cancel.
        data::SetHttpRequestFactory([&] {
            auto c = std::make_unique<RecordingClient>();
            c->Reply = "late reply";
            c->Wait = [&](RecordingClient&) {
                EXPECT_TRUE(s.box->Visible());
                s.driver->Click("BitBtn1");
                clickedDuringPost = true;
            };
            return c;
        });
        reply = data::PostRequest("FORMMODE=X", "Sending to Server", false);
        d.Form().SetModalResult(fw::mrOk);
    });
    EXPECT_EQ(dialog.ShowModal(), fw::mrOk);
    EXPECT_TRUE(clickedDuringPost);
    EXPECT_EQ(reply, "") << "the aborted post gives no reply";
    EXPECT_FALSE(s.box->Visible()) << "the box is hidden after the post";
}

TEST(StatusDialog, ProgressLineShowsTheRegisteredClientsCounts) {
    StatusScope s;
    struct Case {
        int64_t sent, recvd, total;
        std::string text;
    };
    const Case cases[] = {
        {120, 0, 0, "120 bytes sent"},
        {120, 0, 500, "120 bytes sent of 500 total"},
        {120, 80, 500, "120 bytes sent of 500 total"},
        {120, 4000, 9000, "4000 bytes received of 9000 total"},
        {0, 300, 0, "300 bytes received"},
    };
    for (const Case& c : cases) {
        RecordingClient client;
        client.Sent = c.sent;
        client.Recvd = c.recvd;
        client.Total = c.total;
        s.box->BeginTransfer("Sending to Server");
        s.box->SetTransfer(&client);
        data::TalkToWWW_APacketRecvd();
        EXPECT_EQ(s.box->Progress->Caption(), c.text) << c.sent << "/" << c.recvd << "/" << c.total;
        s.box->SetTransfer(nullptr);
    }
    // Hidden, the box takes no progress.
    RecordingClient client;
    client.Sent = 7;
    s.box->SetTransfer(&client);
    s.box->Progress->SetCaption("before");
    s.box->Hide();
    data::TalkToWWW_APacketRecvd();
    EXPECT_EQ(s.box->Progress->Caption(), "before");
    s.box->SetTransfer(nullptr);
}

TEST(StatusDialog, ThePictureShowsTheLinesAndCancelOnlyWhileAPostRuns) {
    StatusScope s;
    shell::TStatusDialog& box = *s.box;
    box.BeginTransfer("Sending to Server");
    box.Progress->SetCaption("2048 bytes sent of 4096 total");
    s.driver->ProcessMessages();
    EXPECT_TRUE(testsupport::SaveSnapshot(box, testsupport::SnapshotFolder() + "shell_status_dialog.png"));
    auto ink = [&](const fw::TBitmap& shot, fw::TControl& c) {
        return testsupport::InkPixels(shot, testsupport::RectOnSnapshot(box, c));
    };
    const auto posting = testsupport::Snapshot(box);
    EXPECT_GT(ink(*posting, *box.StatusCaption), 0) << "the status line shows";
    EXPECT_GT(ink(*posting, *box.Progress), 0) << "the byte counts show";
    EXPECT_GT(ink(*posting, *box.BitBtn1), 0) << "Cancel shows";
    // A longer count draws more.
    const int shortCount = ink(*posting, *box.Progress);
    box.Progress->SetCaption("2048 bytes sent of 4096 total, 1024 bytes received");
    s.driver->ProcessMessages();
    EXPECT_GT(ink(*testsupport::Snapshot(box), *box.Progress), shortCount);
    // A plain status line: the counts and Cancel leave the picture.
    box.ShowStatusText("Reading reply");
    s.driver->ProcessMessages();
    const auto plain = testsupport::Snapshot(box);
    EXPECT_GT(ink(*plain, *box.StatusCaption), 0);
    EXPECT_EQ(ink(*plain, *box.Progress), 0);
    EXPECT_EQ(ink(*plain, *box.BitBtn1), 0);
    box.Hide();
}
// While the partner site is asked for a lesson's address the box is untitled and says
// "Preparing Request", with Cancel on the request; it is hidden once the address has come, and
// the next post is titled "Processing Post..." again.
TEST(StatusDialog, TheLessonAddressIsAskedForInAnUntitledBox) {
    StatusScope s;
    RecordingFactory factory;
    std::string caption = "not asked", message;
    bool shown = false, cancel = false;
    data::SetHttpRequestFactory([&] {
        auto c = std::make_unique<RecordingClient>();
        c->Reply = std::string(lessons::kLessonUrlMarker) + "http://x/l.html" + lessons::kLessonUrlEnd;
        c->Wait = [&](RecordingClient&) {
            caption = s.box->Caption();
            message = s.box->StatusCaption->Caption();
            shown = s.box->Visible();
            cancel = s.box->BitBtn1->Visible();
        };
        return c;
    });
    EXPECT_EQ(lessons::RequestLessonUrl("17"), "http://x/l.html");
    EXPECT_EQ(caption, "");
    EXPECT_EQ(message, "Preparing Request");
    EXPECT_TRUE(shown);
    EXPECT_TRUE(cancel);
    EXPECT_FALSE(s.box->Visible());
    data::PostRequestTo("http://x/other", "A=1", "Sending to Server", false);
    EXPECT_EQ(caption, "Processing Post...");
}
}  // namespace status_dialog_test
