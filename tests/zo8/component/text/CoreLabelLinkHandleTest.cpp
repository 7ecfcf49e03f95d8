/*
 * Drives CoreLabelLinkHandle through its click methods and checks where each tap ends: on a newly
 * pushed screen, in an action sheet, or nowhere. Screens come from factories registered in SetUp,
 * and system links such as tel: and sms: go to a recorder instead of being opened, so a test reads
 * either the top screen or the recorded list. The handle is a shared instance that keeps its
 * controller, phone number and sheet between calls. A test therefore has to give it a live screen
 * first, or pass a label from which it can find one.
 */
#include "../../../platform/ui/ScreenTestFixture.h"
#include "../../Core/Hub/FakeMainModule.h"
#include "FakeContactStore.h"

#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRLinkShowTool.h"
#include "component/text/CoreLabelLinkHandle.h"
#include "UIKit/RichText/QVRCoreLabel.h"

#include <QUrl>

namespace {

// Stand-in screens of later subsystems, made by the screen factory.
class FakeScreen : public ViewController {
    Q_OBJECT
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString friendMid MEMBER friendMid)
public:
    // The factory hands these screens out as plain ViewController pointers, so url and friendMid
    // can be filled from outside through the properties of the same names.
    QString url;
    QString friendMid;
};

// Sets up a root screen of company 2001, three names to look up and the recorder for opened links.
class CoreLabelLinkHandleTest : public ScreenTestFixture {
protected:
    void SetUp() override
    {
        for (const char *id : {"BrowseViewController", "ContactInfoViewController", "FriendDetailInfoViewController"}) {
            const QString identifier = QString::fromLatin1(id);
            // The identifier is captured by value because the factory runs long after this loop
            // has ended.
            ControllerManager::registerScreen(identifier, [identifier]() -> ViewController * {
                auto *screen = new FakeScreen();
                // The three kinds of screen share one class, so the object name is what tells them
                // apart in the tests.
                screen->setObjectName(identifier);
                return screen;
            });
        }
        QVRLinkShowTool::setUrlOpener([this](const QUrl &url) {
            opened << url.toString();
            return true;
        });
        root = new ViewController();
        UIViewControllerPelmo::setCoId(root, QStringLiteral("2001"));
        host(root);
        handle = CoreLabelLinkHandle::shareHandle();
        // The handle outlives a test, so it is pointed at this test's root before anything is
        // clicked.
        handle->setController(root);
        // 李娜 is stored twice with the same 10002, as colleague and as other contact. The id alone
        // cannot show which entry was used; the kind of screen opened can.
        store.addColleague(QStringLiteral("2001"), QStringLiteral("李娜"), QStringLiteral("10002"));
        store.addOther(QStringLiteral("李娜"), QStringLiteral("10002"), 0);
        store.addOther(QStringLiteral("老王"), QStringLiteral("10003"), 0);
        // Differs from 老王 in the last argument, 2 against 0, yet is expected to open the same kind
        // of profile.
        store.addOther(QStringLiteral("小陈"), QStringLiteral("10009"), 2);
    }
    void TearDown() override
    {
        // The recorder captures this fixture, so it must be removed before the fixture is
        // destroyed.
        QVRLinkShowTool::setUrlOpener({});
        ScreenTestFixture::TearDown();
    }
    // Null while a screen of another class, such as root, is on top; a non-null result thus shows
    // that a factory screen was opened.
    FakeScreen *top() const { return qobject_cast<FakeScreen *>(topScreen()); }
    // The screen last handed over is gone (a cell configured on a screen
    // left since); a label lies on the screen now on top.
    QVRCoreLabel *labelOnANewScreen(ViewController **screen)
    {
        auto *gone = new ViewController();
        // The order matters: the screen is handed over alive and deleted afterwards, so the handle
        // has to cope with a controller that vanished behind its back.
        handle->setController(gone);
        delete gone;
        *screen = new ViewController();
        // The label is a child of the new screen, which ties it to that screen and deletes it
        // along with it.
        auto *label = new QVRCoreLabel(*screen);
        navigation->pushViewController(*screen, false);
        ScreenTestHelpers::settle();
        return label;
    }

    FakeMainModule hub;
    FakeContactStore store;
    ViewController *root = nullptr;
    CoreLabelLinkHandle *handle = nullptr;
    QStringList opened;
};

TEST_F(CoreLabelLinkHandleTest, WebAddressOpensTheBrowser)
{
    // No label is passed, so the screen to open from is the controller set in SetUp.
    handle->linkClick(nullptr, QStringLiteral("http://www.qq.com/a?b=1"));
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->objectName(), QStringLiteral("BrowseViewController"));
    EXPECT_EQ(top()->url, QStringLiteral("http://www.qq.com/a?b=1"));
}

TEST_F(CoreLabelLinkHandleTest, ALinkOpensOnTheScreenOfItsLabel)
{
    ViewController *detail = nullptr;
    QVRCoreLabel *label = labelOnANewScreen(&detail);
    handle->linkClick(label, QStringLiteral("http://www.qq.com/a"));
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->url, QStringLiteral("http://www.qq.com/a"));
    // The browser must land on the same navigation stack as the label's screen, although the
    // handle's own controller is gone.
    EXPECT_EQ(top()->navigationController(), detail->navigationController());
}

TEST_F(CoreLabelLinkHandleTest, ANumberOffersItsSheetOnTheScreenOfItsLabel)
{
    ViewController *feed = nullptr;
    QVRCoreLabel *label = labelOnANewScreen(&feed);
    handle->mobieClick(label, QStringLiteral("13812345678"));
    ASSERT_NE(handle->actionSheet(), nullptr);
    EXPECT_EQ(handle->actionSheet()->window(), feed->window());
    // Button 0 is the call button, hence the tel: link.
    handle->actionSheet()->clickButton(0);
    EXPECT_EQ(opened, QStringList{QStringLiteral("tel:13812345678")});
}

TEST_F(CoreLabelLinkHandleTest, UnknownSchemesAreNotOpened)
{
    // Three schemes other than web ones and one text with no scheme at all; none may push a screen
    // or reach the opener.
    for (const QString &link : {QStringLiteral("ftp://a.com/x"), QStringLiteral("javascript:alert(1)"),
                                QStringLiteral("file:///etc/passwd"), QStringLiteral("not a url")})
        handle->linkClick(nullptr, link);
    EXPECT_EQ(topScreen(), root);
    EXPECT_TRUE(opened.isEmpty());
}

TEST_F(CoreLabelLinkHandleTest, MobileOffersCallAndText)
{
    handle->mobieClick(nullptr, QStringLiteral("13812345678"));
    ASSERT_NE(handle->actionSheet(), nullptr);
    EXPECT_EQ(handle->actionSheet()->property("tag").toInt(), CoreLabelLinkHandle::MobileSheetTag);
    EXPECT_EQ(handle->actionSheet()->buttonTitles(),
              (QStringList{QStringLiteral("打电话"), QStringLiteral("发短信"), QStringLiteral("取消")}));
    handle->actionSheet()->clickButton(1);
    EXPECT_EQ(opened, QStringList{QStringLiteral("sms:13812345678")});

    // Needs a fresh click, since the first sheet was used up by its button.
    handle->mobieClick(nullptr, QStringLiteral("13812345678"));
    handle->actionSheet()->clickButton(2); // cancel
    // The one entry is still the sms: link from before; cancelling adds nothing and leaves the
    // number in place.
    EXPECT_EQ(opened.size(), 1);
    EXPECT_EQ(handle->phoneNumber(), QStringLiteral("13812345678"));
}

TEST_F(CoreLabelLinkHandleTest, PhoneOffersCallOnlyForWellFormedNumbers)
{
    // Full-width digits are accepted and turned into ASCII before dialling: １２３４５６７８ is opened as
    // tel:12345678.
    handle->phoneClick(nullptr, QStringLiteral("１２３４５６７８"));
    ASSERT_NE(handle->actionSheet(), nullptr);
    EXPECT_EQ(handle->actionSheet()->property("tag").toInt(), CoreLabelLinkHandle::PhoneSheetTag);
    EXPECT_EQ(handle->actionSheet()->buttonTitles(), (QStringList{QStringLiteral("打电话"), QStringLiteral("取消")}));
    handle->actionSheet()->clickButton(0);
    EXPECT_EQ(opened, QStringList{QStringLiteral("tel:12345678")});

    // Swaps the number after the sheet was built and calls the button handler directly, which
    // shows that the number is checked again at the moment of dialling.
    handle->setPhoneNumber(QStringLiteral("12;rm -rf"));
    handle->actionSheetClickedButtonAtIndex(CoreLabelLinkHandle::PhoneSheetTag, 0);
    // A phone sheet has no text-message button.
    handle->actionSheetClickedButtonAtIndex(CoreLabelLinkHandle::PhoneSheetTag, 1);
    EXPECT_EQ(opened.size(), 1);
}

TEST_F(CoreLabelLinkHandleTest, NamesOpenTheRightProfile)
{
    handle->nameClick(nullptr, QStringLiteral("李娜")); // colleague and friend: colleague wins
    ASSERT_NE(top(), nullptr);
    EXPECT_EQ(top()->objectName(), QStringLiteral("ContactInfoViewController"));
    EXPECT_EQ(top()->friendMid, QStringLiteral("10002"));

    // Moves the handle on to the profile just opened, so the next one is opened from the screen on
    // top.
    handle->setController(top());
    handle->nameClick(nullptr, QStringLiteral("老王"));
    EXPECT_EQ(top()->objectName(), QStringLiteral("FriendDetailInfoViewController"));
    EXPECT_EQ(top()->friendMid, QStringLiteral("10003"));

    handle->setController(top());
    handle->nameClick(nullptr, QStringLiteral("小陈"));
    EXPECT_EQ(top()->objectName(), QStringLiteral("FriendDetailInfoViewController"));
    EXPECT_EQ(top()->friendMid, QStringLiteral("10009"));

    // An unknown name and a topic both leave the top screen as it is.
    ViewController *before = topScreen();
    handle->nameClick(nullptr, QStringLiteral("无名氏"));
    handle->topicClick(nullptr, QStringLiteral("话题"));
    EXPECT_EQ(topScreen(), before);
}

} // namespace

#include "CoreLabelLinkHandleTest.moc"
