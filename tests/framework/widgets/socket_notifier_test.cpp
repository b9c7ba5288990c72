// Hidden message windows and descriptor notifiers: what network components run on.
#include <gtest/gtest.h>

#include <unistd.h>

#include "framework/widgets/application.h"
#include "framework/widgets/socket_notifier.h"

namespace socket_notifier_test {

using namespace fw;

TEST(HiddenWindow, PostedMessagesReachTheHandlerUntilReleased) {
    EnsureApplication();
    std::vector<UINT> seen;
    HWND w = AllocateHWnd([&](TMessage& m) { seen.push_back(m.Msg + static_cast<UINT>(m.WParam)); });
    EXPECT_TRUE(PostMessage(w, WM_USER + 1, 10));
    EXPECT_TRUE(seen.empty());  // posted, not sent
    Application->ProcessMessages();
    EXPECT_EQ(seen, (std::vector<UINT>{WM_USER + 11}));
    EXPECT_TRUE(PostMessage(w, WM_USER + 2));
    DeallocateHWnd(w);
    Application->ProcessMessages();
    EXPECT_EQ(seen.size(), 1u);  // a message queued for a released window is dropped
    EXPECT_FALSE(PostMessage(w, WM_USER + 3));
}

TEST(SocketNotifier, CallsBackWhileReadable) {
    EnsureApplication();
    int fds[2];
    ASSERT_EQ(pipe(fds), 0);
    std::string got;
    TSocketNotifier n(fds[0], TSocketNotifier::TKind::snRead, [&] {
        char c;
        if (read(fds[0], &c, 1) == 1) got += c;
    });
    ASSERT_EQ(write(fds[1], "ab", 2), 2);
    for (int i = 0; i < 100 && got.size() < 2; ++i) WaitAndProcessMessages(50);
    EXPECT_EQ(got, "ab");
    n.SetEnabled(false);
    ASSERT_EQ(write(fds[1], "c", 1), 1);
    Application->ProcessMessages();
    EXPECT_EQ(got, "ab");  // a disabled notifier stays quiet
    n.SetEnabled(true);
    for (int i = 0; i < 100 && got.size() < 3; ++i) WaitAndProcessMessages(50);
    EXPECT_EQ(got, "abc");
    close(fds[0]);
    close(fds[1]);
}
}  // namespace socket_notifier_test
