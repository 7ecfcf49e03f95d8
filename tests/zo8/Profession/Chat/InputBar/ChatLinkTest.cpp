/*
 * Checks how a web address is found in typed text, its page fetched and the result handed to the
 * chat that opened the screen. The fixture's fetch loads nothing: it notes the address and keeps
 * the completion callback, so a test decides when and how each fetch ends. What the screen hands
 * over lands in LinkOpener, while toasts, alerts and overlays are looked up in the window or on
 * the screen. The closing test does without the fixture, as it needs the screen presented inside a
 * navigation stack.
 */
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Chat/Link/ChatLinkReceiver.h"
#include "Profession/Chat/Link/ChatLinkViewController.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "UIKit/QVRTextView.h"

#include "TestSupport.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/ProgressHUD.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QTest>
#include <gtest/gtest.h>

namespace {

// Plays the chat behind the screen. It is a view controller, so it can present, and a receiver
// that records the links and the discussion id it is given.
class LinkOpener : public ViewController, public ChatLinkReceiver {
public:
    QList<PelmoURLModelPtr> sent;
    QString dId;
    void sendURLMessage(const PelmoURLModelPtr &link) override { sent << link; }
    void setLinkDiscussionId(const QString &id) override { dId = id; }
};

class ChatLinkTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        window.resize(375, 667);
        window.makeKeyAndVisible();
        screen = new ChatLinkViewController(&window);
        screen->setControllerObject(&opener);
        // Set before the view loads and before any send, so no test reaches the network. Callbacks
        // queue up in `pending` in the order of the sends.
        screen->setFetch([this](ChatLinkViewController *, const QString &address, ChatLinkViewController::Complete done) {
            asked << address;
            pending << done;
        });
        screen->loadViewIfNeeded();
        screen->resize(375, 600);
        screen->show();
    }
    // Settles while window and opener still exist; the members are destroyed only after TearDown.
    void TearDown() override { ScreenTestHelpers::settle(); }
    int visibleHuds() const
    {
        // Counts an overlay only while it is visible, so one that is hidden but still attached to
        // the screen adds nothing.
        int shown = 0;
        for (ProgressHUD *hud : ProgressHUD::allHUDsForView(screen))
            shown += hud->isVisible() ? 1 : 0;
        return shown;
    }
    static PelmoURLModelPtr page()
    {
        auto link = std::make_shared<PelmoURLModel>();
        link->url = QStringLiteral("https://example.com/a");
        link->title = QStringLiteral("A page");
        return link;
    }

    Window window;
    LinkOpener opener;
    ChatLinkViewController *screen = nullptr;
    QStringList asked;
    QList<ChatLinkViewController::Complete> pending;
};

TEST(ChatLinkAddressTest, OnlyTheWebAddressInTheTextIsLoaded)
{
    const struct {
        const char *text;
        const char *address;
    } cases[] = {
        {"", ""},
        {"hello", ""},
        {"see https://example.com/a?b=1 today", "https://example.com/a?b=1"},
        {"HTTP://Example.com", "HTTP://Example.com"},
        {"www.example.com/x", "http://www.example.com/x"},
        {"ftp://example.com/file", ""},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ChatLinkViewController::webAddressIn(QString::fromUtf8(c.text)), QString::fromUtf8(c.address))
            << c.text;
}

TEST_F(ChatLinkTest, TextWithoutAddressGivesTheToastAndNoOverlay)
{
    screen->textView()->setPlainText(QStringLiteral("just words"));
    screen->sendAction();
    // The text is checked before anything starts: no fetch is asked for and no overlay comes up.
    EXPECT_TRUE(asked.isEmpty());
    EXPECT_EQ(visibleHuds(), 0);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(&window), QStringLiteral(" 请输入正确的网址~"));
}

TEST_F(ChatLinkTest, FailedPageKeepsTheScreenAndSendsNothing)
{
    screen->textView()->setPlainText(QStringLiteral("look: https://example.com/missing"));
    screen->sendAction();
    ASSERT_EQ(asked, QStringList{QStringLiteral("https://example.com/missing")});
    // Ends the fetch as failed, with no page.
    pending.takeFirst()(false, nullptr);
    EXPECT_TRUE(opener.sent.isEmpty());
    AlertView *alert = ScreenTestHelpers::visibleAlert(&window);
    ASSERT_NE(alert, nullptr);
    EXPECT_EQ(alert->message(), QStringLiteral("网页抓取失败"));
    // The typed text stays, so it can be corrected or sent again.
    EXPECT_EQ(screen->textView()->toPlainText(), QStringLiteral("look: https://example.com/missing"));
}

TEST_F(ChatLinkTest, ReadPageGoesToTheDiscussionAndOnlyTheLatestSendCounts)
{
    // Set by key, as the discussion's chat does.
    auto discussion = std::make_shared<DiscussProgressData>();
    discussion->dId = QStringLiteral("d-7");
    screen->setProperty("discussData", QVariant::fromValue(discussion));
    screen->textView()->setPlainText(QStringLiteral("https://example.com/a"));
    screen->sendAction();
    // Return sends as well, and breaks no line.
    screen->textView()->setFocus();
    // The second send starts while the first fetch is still open, which leaves two callbacks
    // waiting.
    QTest::keyClick(screen->textView(), Qt::Key_Return);
    EXPECT_EQ(screen->textView()->toPlainText(), QStringLiteral("https://example.com/a"));
    ASSERT_EQ(pending.size(), 2);

    // A good answer, but to a fetch that a newer send has replaced, so it must not reach the
    // opener.
    pending.at(0)(true, page()); // the replaced fetch
    EXPECT_TRUE(opener.sent.isEmpty());
    pending.at(1)(true, page());
    ASSERT_EQ(opener.sent.size(), 1);
    EXPECT_EQ(opener.sent.first()->title, QStringLiteral("A page"));
    // The id set through discussData arrives at the receiver along with the link.
    EXPECT_EQ(opener.dId, QStringLiteral("d-7"));
    EXPECT_EQ(visibleHuds(), 0);
}

// The chat presents the screen as the first of a new stack; its back
// button is the way out.
TEST(ChatLinkClosingTest, TheBackButtonClosesThePresentedScreen)
{
    Window window;
    window.resize(375, 667);
    auto *opener = new LinkOpener;
    window.setRootViewController(opener);
    window.makeKeyAndVisible();
    auto *link = new ChatLinkViewController;
    link->setControllerObject(opener);
    // The link screen is the only one in its stack, so there is nothing to go back to inside it
    // and the button has to dismiss the whole presentation.
    opener->presentViewController(new BaseNavViewController(link), false);
    ScreenTestHelpers::settle();
    Button *back = UIViewControllerPelmo::backBtn(link);
    ASSERT_NE(back, nullptr);
    ASSERT_TRUE(back->isVisible());
    QTest::mouseClick(back, Qt::LeftButton, {}, back->rect().center());
    EXPECT_TRUE(waitUntil([&] { return opener->presentedViewController() == nullptr; }));
}

} // namespace
