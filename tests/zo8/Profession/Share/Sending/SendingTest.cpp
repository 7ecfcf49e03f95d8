// Sharing to outside platforms, shake to share and the send-to screen's
// rules that need no server: action rows and the inbox.

#include "../../../ChosenFontSizeFixture.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/ShareInbox.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/Message/Model/TalkData.h"
#include "Profession/Discuss/Model/DiscussProgressData.h"
#include "Profession/Share/Outside/PlatformShareUtil.h"
#include "Profession/Share/Picker/ExteriorShareRootViewController.h"
#include "Profession/Share/Shake/KDShakeShareServer.h"
#include "Profession/Share/Shake/KDShakeShareView.h"
#include "component/control/MessageComposer.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"
#include "services/LocalShareClient.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/Window.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFontMetrics>
#include <QPushButton>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// Replaces the shared share client and message composer with two recorders, so a test can see what
// would have been sent without a platform app. Sharing asks the client for a menu, the fake keeps
// the menu's callback, and the test calls it to make the choice. That leads either to the client,
// with a built message, or to the composer, with a plain body. The fixture puts both fakes in
// place before a test and takes them out after it. The message rules, the action rows and the
// inbox are tested without that fixture.
class FakeShareClient : public LocalShareClient {
public:
    // Shows nothing. It keeps the callback so that the test can choose a platform later; a new
    // menu replaces the one kept before.
    void showShareMenu(QWidget *, Selection selected) override
    {
        ++menus;
        selection = std::move(selected);
    }
    // Records the message, then reports an error text at once, within the call. Code that waits
    // for an answer gets one, but never a success.
    void shareMessage(int platform, const Message &message, QObject *, Completion completion) override
    {
        shared.append({platform, message});
        if (completion)
            completion(QStringLiteral("not installed"));
    }
    int menus = 0;
    Selection selection;
    // Platform and message in the order they were shared. Text messages do not appear here, since
    // they go to the composer.
    QList<std::pair<int, Message>> shared;
};

class FakeComposer : public MessageComposer {
public:
    bool canSendText() const override { return sends; }
    // Only the body is kept. The finished callback is not called, so nothing that waits for it
    // will run.
    void present(ViewController *, const QStringList &recipients, const QString &body, Finished) override
    {
        bodies.append(body);
        Q_UNUSED(recipients)
    }
    QStringList bodies;
    // Set to false by a test to act as a machine that cannot send text messages.
    bool sends = true;
};

// Keeps the event loop running for at least the given time, so timers and animations go on; a
// plain sleep would stop them. It can run a little over, as the clock is read only between rounds.
void spin(int ms)
{
    QElapsedTimer timer;
    timer.start();
    while (timer.elapsed() < ms)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
}

class SharingTest : public ::testing::Test {
protected:
    // Both fakes are in place before a test can share anything. The height of 667 is used again in
    // the shake tests, where the board's position is worked out from it.
    void SetUp() override
    {
        client = std::make_shared<FakeShareClient>();
        ShareClient::setShared(client);
        composer = std::make_shared<FakeComposer>();
        MessageComposer::setShared(composer);
        window.resize(375, 667);
        window.makeKeyAndVisible();
    }
    // Clears the shared slots, so a later test does not record into the fakes of this one.
    void TearDown() override
    {
        ShareClient::setShared(nullptr);
        MessageComposer::setShared(nullptr);
    }
    std::shared_ptr<FakeShareClient> client;
    std::shared_ptr<FakeComposer> composer;
    // Held by value and declared last, so it is destroyed after TearDown but before the two fakes.
    Window window;
};

}  // namespace

// One table for the way text, title, image and address turn into a message. The address decides
// first, then the image.
TEST(ShareMessageRules, TextTitleImageAndAddress)
{
    QImage image(4, 4, QImage::Format_RGB32);
    image.fill(Qt::red);
    using Object = ShareClient::Message::Object;
    // The first four fields are what goes in; the rest is what the built message must hold.
    struct Case {
        QString text, title;
        bool withImage;
        QString url;
        Object object;
        QString messageText, cardTitle, description;
        bool carriesImage;
    };
    const QString page = QStringLiteral("https://a.example/p");
    // With an address the text becomes the card's title and the title its description: "x" and "T"
    // give title "x", description "T" and no message text. Without an address the title fills in
    // for a missing text. The text "(null)" counts as missing, so the second case sends "T". An
    // image beside an address is carried along, but the object stays a web page.
    const QList<Case> cases{
        {{}, QStringLiteral("T"), false, {}, Object::None, QStringLiteral("T"), {}, {}, false},
        {QStringLiteral("(null)"), QStringLiteral("T"), true, {}, Object::Image, QStringLiteral("T"), {}, {}, true},
        {QStringLiteral("x"), QStringLiteral("T"), false, page, Object::WebPage, {}, QStringLiteral("x"), QStringLiteral("T"), false},
        {{}, QStringLiteral("T"), true, page, Object::WebPage, {}, QStringLiteral("T"), QStringLiteral("T"), true},
        {{}, {}, true, {}, Object::Image, {}, {}, {}, true},
        {{}, {}, false, {}, Object::None, {}, {}, {}, false},
    };
    for (const Case &c : cases) {
        // A case without an image passes a null one, which is what the image check below tells
        // apart.
        const auto m = PlatformShareUtil::buildMessage(c.text, c.withImage ? image : QImage(), QUrl(c.url), c.title);
        SCOPED_TRACE((c.text + QLatin1Char('|') + c.title + QLatin1Char('|') + c.url).toStdString());
        EXPECT_EQ(m.object, c.object);
        EXPECT_EQ(m.text, c.messageText);
        EXPECT_EQ(m.title, c.cardTitle);
        EXPECT_EQ(m.description, c.description);
        EXPECT_EQ(!m.image.isNull(), c.carriesImage);
        EXPECT_EQ(m.webpageUrl, c.url);
    }
}

// Walks from the menu to the choice by calling the callback kept by the fake client, once for each
// menu that is opened.
TEST_F(SharingTest, MenuChoiceReachesTheClientAndSmsTheComposer)
{
    PlatformShareUtil util;
    // A platform named by the caller still shows the whole menu.
    util.shareToExtra(QStringLiteral("正文"), QImage(), QUrl(QStringLiteral("https://a.example")), QStringLiteral("标题"), 1,
                      nullptr);
    ASSERT_EQ(client->menus, 1);
    // The caller named platform 1, yet the list set on the client is the full one.
    EXPECT_EQ(client->sharePlatforms(), PlatformShareUtil::menuPlatforms());
    EXPECT_EQ(client->sharePlatforms().last(), int(ShareClient::Sms));
    EXPECT_FALSE(client->menuSettings().showCancel);

    // The choice, not the platform named by the caller, decides where the message goes.
    client->selection(ShareClient::QQFriend, {});
    ASSERT_EQ(client->shared.size(), 1);
    EXPECT_EQ(client->shared[0].first, int(ShareClient::QQFriend));
    // There is an address, so the text "正文" ends up as the card's title, as in the table of
    // message rules.
    EXPECT_EQ(client->shared[0].second.title, QStringLiteral("正文"));
    EXPECT_EQ(client->shared[0].second.webpageUrl, QStringLiteral("https://a.example"));

    client->selection(ShareClient::Sms, {});
    // Still one: a text message goes past the client and straight to the composer.
    EXPECT_EQ(client->shared.size(), 1);
    // The body is the text and the address with a space between them. The title "标题" is left out.
    EXPECT_EQ(composer->bodies, QStringList{QStringLiteral("正文 https://a.example")});

    util.shareToExtra(QStringLiteral("hi"), QImage(), QUrl(), QString(), nullptr);
    client->selection(ShareClient::Sms, {});
    // Without an address no trailing space is added.
    EXPECT_EQ(composer->bodies.last(), QStringLiteral("hi"));

    // A machine that sends no texts says so, as a missing platform app does.
    composer->sends = false;
    util.shareToExtra(QStringLiteral("hi"), QImage(), QUrl(), QString(), nullptr);
    client->selection(ShareClient::Sms, {});
    // The two bodies come from the earlier choices; this one presented nothing and showed a toast
    // instead.
    EXPECT_EQ(composer->bodies.size(), 2);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(&window), PlatformShareUtil::noTextMessagesText());
}

// Uses the real local client in place of the fake, so the sheet and its buttons are actually
// built.
TEST_F(SharingTest, LocalMenuSheetOffersTheListedPlatforms)
{
    LocalShareClient local;
    local.setSharePlatforms(PlatformShareUtil::menuPlatforms());
    // The last setting turns the cancel control off, so the buttons counted below are platforms
    // only.
    local.setMenuSettings({0, 0, false});
    int chosen = 0;
    local.showShareMenu(&window, [&](int platform, const QVariant &) { chosen = platform; });
    ASSERT_TRUE(local.menuSheet());
    const auto buttons = local.menuSheet()->findChildren<QPushButton *>();
    EXPECT_EQ(buttons.size(), 6);  // no cancel control
    // Each button is named after its platform number, so it is found without relying on its
    // caption or place.
    auto *sms = local.menuSheet()->findChild<QPushButton *>(QStringLiteral("sharePlatform%1").arg(int(ShareClient::Sms)));
    ASSERT_TRUE(sms);
    sms->click();
    EXPECT_EQ(chosen, int(ShareClient::Sms));
}

TEST_F(SharingTest, TheMenusCaptionsTakeTheChosenSizeAndShowWhole)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Set before the menu is built, so the captions take this size, and kept to the end of the
        // pass.
        ChosenFontSize chosen(c.size);
        LocalShareClient local;
        local.setSharePlatforms(PlatformShareUtil::menuPlatforms());
        local.setMenuSettings({0, 0, false});
        int chosenPlatform = 0;
        local.showShareMenu(&window, [&](int platform, const QVariant &) { chosenPlatform = platform; });
        // The layout has to be done before positions and heights are compared.
        ScreenTestHelpers::settle();
        ASSERT_TRUE(local.menuSheet());
        const auto *panel = local.menuSheet()->findChild<QWidget *>(QStringLiteral("sharePanel"));
        ASSERT_TRUE(panel);
        // bottom() is the last line inside the panel, so in a window 667 high it is 666: the panel
        // sits flush with the lower edge.
        EXPECT_EQ(panel->geometry().bottom(), window.height() - 1);
        const auto buttons = local.menuSheet()->findChildren<QPushButton *>();
        ASSERT_EQ(buttons.size(), 6);
        for (const QPushButton *button : buttons) {
            SCOPED_TRACE(button->text().toStdString());
            // 13 is the caption's size before scaling, and the scaled size is rounded.
            EXPECT_EQ(button->font().pixelSize(), ChosenFontScale::rounded(13));
            // The caption's measured width plus two pixels must fit, so no text is cut at a larger
            // size.
            EXPECT_LE(UIStyle::textWidth(button->font(), button->text()) + 2, button->width());
            EXPECT_GE(button->height(), button->fontMetrics().height());
            EXPECT_TRUE(panel->rect().contains(button->geometry()));
            // The exact height is fixed only at size 16. At other sizes it is enough that the
            // caption fits and the button stays inside the panel.
            if (c.size == 16) {
                EXPECT_EQ(button->height(), 56);
            }
        }
        if (c.size == 16) {
            // Two rows of 56 with 32 and 12 around them make 156.
            EXPECT_EQ(panel->height(), 32 + 2 * 56 + 12);
            // The fourth button shares the first one's line, so the six buttons fall into rows of
            // four and two.
            EXPECT_EQ(buttons.at(3)->y(), buttons.at(0)->y());  // four a row
        }
        QWidget *last = buttons.last();
        // A real click at the middle of the last button, so it must also be reachable there and
        // not merely drawn.
        QTest::mouseClick(last, Qt::LeftButton, {}, last->rect().center());
        EXPECT_NE(chosenPlatform, 0);
    }
}

// Follows one screen through the whole life of the shake panel: switched off, opened, shared,
// opened again and closed. The steps build on each other, so their order matters.
TEST_F(SharingTest, ShakeFollowsTheSwitchAndOpensOnePanel)
{
    KDShakeShareServer::install();
    ViewController screen;
    // The switch is kept per user, so the key is made from the current mid.
    const QString key = UserDefaultsKeyManager::getScreenShotShareKey(PelmoMainModuleProtocol::currentMid());
    // The switch is stored as a word, not as a flag; with "关闭" a shake must open nothing.
    UserDefaults::standardUserDefaults().setString(key, QStringLiteral("关闭"));
    UIViewControllerPelmo::motionBegan(&screen, UIViewControllerPelmo::kShakeMotion);
    EXPECT_FALSE(KDShakeShareServer::shareServer().shareing());

    UserDefaults::standardUserDefaults().setString(key, QStringLiteral("开启"));
    UIViewControllerPelmo::motionBegan(&screen, 2);  // not a shake
    EXPECT_FALSE(KDShakeShareServer::shareServer().shareing());
    UIViewControllerPelmo::motionBegan(&screen, UIViewControllerPelmo::kShakeMotion);
    KDShakeShareServer &server = KDShakeShareServer::shareServer();
    ASSERT_TRUE(server.shareing());
    KDShakeShareView *panel = server.panel();
    ASSERT_TRUE(panel);
    // The picture taken is of the whole window.
    EXPECT_EQ(server.screenshotImage().size(), window.size());
    UIViewControllerPelmo::motionBegan(&screen, UIViewControllerPelmo::kShakeMotion);
    EXPECT_EQ(server.panel(), panel);  // ignored while one is up

    // Fading in, then tilted with the board up.
    spin(KDShakeShareView::kAnimationMs * 2 + 200);
    EXPECT_DOUBLE_EQ(panel->imageOpacity(), 1.0);
    EXPECT_DOUBLE_EQ(panel->imageRotation(), KDShakeShareView::kTilt);
    // The board has come up to 667 - 115, which is 552.
    EXPECT_EQ(panel->board()->y(), 667 - 115);
    QList<int> xs;
    for (auto *button : panel->board()->buttons())
        xs << button->x();
    // Six buttons, 28 apart, starting at 42: the last is at 42 + 5 * 28, which is 182.
    EXPECT_EQ(xs, (QList<int>{42, 70, 98, 126, 154, 182}));
    EXPECT_EQ(panel->board()->textView()->toPlainText(), UIViewControllerPelmo::shakeShareText());

    // Radio choice: the selected one stays, another takes over.
    auto buttons = panel->board()->buttons();
    panel->board()->shareTypeButtonClick(buttons[0]);
    EXPECT_TRUE(buttons[0]->shareSelect());
    // The third button, left selected here, decides the platform used when sharing below.
    panel->board()->shareTypeButtonClick(buttons[2]);
    EXPECT_FALSE(buttons[0]->shareSelect());
    EXPECT_TRUE(buttons[2]->shareSelect());

    // Share: the screenshot and the board's text to QQ, then closed.
    panel->board()->textView()->setPlainText(QStringLiteral("看这个"));
    panel->board()->btnShareClick();
    // Closing is animated too, so the panel counts as gone only after this wait.
    spin(KDShakeShareView::kAnimationMs + 200);
    ASSERT_EQ(client->shared.size(), 1);
    EXPECT_EQ(client->shared[0].first, int(ShareClient::QQFriend));
    EXPECT_EQ(client->shared[0].second.text, QStringLiteral("看这个"));
    // A screenshot with a text and no address makes an image message, and the text stays the
    // message text.
    EXPECT_EQ(client->shared[0].second.object, ShareClient::Message::Object::Image);
    EXPECT_FALSE(server.shareing());

    // The next shake opens a new panel; closing it shares nothing.
    UIViewControllerPelmo::motionBegan(&screen, UIViewControllerPelmo::kShakeMotion);
    ASSERT_TRUE(server.shareing());
    spin(KDShakeShareView::kAnimationMs * 2 + 200);
    server.panel()->board()->btnCloseClick();
    spin(KDShakeShareView::kAnimationMs + 200);
    EXPECT_FALSE(server.shareing());
    // Still the one message from before: the close button sent nothing.
    EXPECT_EQ(client->shared.size(), 1);
    // The defaults are shared by the process, so the value set by this test is not left in place.
    UserDefaults::standardUserDefaults().setString(key, QString());
}

TEST_F(SharingTest, ShakeBoardEdges)
{
    // Built directly on the window, without a shake, so odd platform lists and texts can be passed
    // in.
    KDShakeShareView panel(&window);
    // One known name, one unknown name and a text of blanks only: the blanks count as no text, so
    // the placeholder is shown.
    panel.shareTopPlatform({QStringLiteral("SharePlatformTypeTenxun"), QStringLiteral("Unknown")}, QStringLiteral("  "),
                           QImage(), &KDShakeShareServer::shareServer());
    EXPECT_EQ(panel.board()->textView()->toPlainText(), KDShakeShareTextBoard::kPlaceholder);
    // Before any animation has run the board waits at 687, 20 below the window's lower edge.
    EXPECT_EQ(panel.board()->y(), 667 + 20);
    // An unknown name still gets its button, only without icons, so the button count matches the
    // list passed in.
    EXPECT_FALSE(panel.board()->buttons()[1]->hasIcons());
    // This name has a button type but no platform in the client, so it maps to 0.
    EXPECT_EQ(KDShakeShareServer::clientPlatform(QStringLiteral("SharePlatformTypeTenxun")), 0);
    EXPECT_EQ(KDShakeShareServer::clientPlatform(QStringLiteral("SharePlatformTypeSina")), int(ShareClient::SinaWeibo));
    // A board is set up once.
    panel.board()->setShareTypes({QStringLiteral("SharePlatformTypeQQ")}, QStringLiteral("x"), nullptr);
    // The second call passed one name, so a count of two shows that it changed nothing.
    EXPECT_EQ(panel.board()->buttons().size(), 2);
}

// Checks which action rows an item gets, given the user's role. The rows come from a static
// method, so no screen or window is needed.
TEST(SendToActionRows, ByItemAndRole)
{
    using V = ExteriorShareRootViewController;
    auto file = [](const QString &type) {
        auto f = std::make_shared<PelmoFileModel>();
        f->type = type;
        return f;
    };
    auto talk = [](int contentType, const QString &readId = QString()) {
        auto t = std::make_shared<TalkData>();
        t->contentType = contentType;
        t->readId = readId;
        return t;
    };
    // A notice is a discussion item and not a chat message, so it is built apart from the helper
    // above.
    auto notice = std::make_shared<DiscussProgressData>();
    notice->contentType = 7;
    notice->readId = QStringLiteral("r1");
    const QStringList three{V::kCellContact, V::kCellSelectDiscuss, V::kCellMyFile};
    // The enterprise row is added after the other three. The lists are compared in order, so the
    // order of the rows is part of the rule.
    const QStringList four = three + QStringList{V::kCellEnterpriseFile};
    const QStringList two{V::kCellContact, V::kCellSelectDiscuss};
    struct Case {
        const char *name;
        // Holds a file, a message, or nothing; with nothing, the path tells an outside file from a
        // link.
        V::Item item;
        QString path;
        qint64 role;
        QStringList rows;
    };
    // The enterprise row needs both a fitting item and a role of 3 or 4. A type 3 attachment gives
    // three rows for role 1 and four for role 3, while a picture stays at three even for role 4.
    // An outside file also stays at three. Text, place and link have nothing to store, so they get
    // two rows, and a read notice gets one.
    const QList<Case> cases{
        {"picture attachment, admin", file(QStringLiteral("1")), {}, 4, three},
        {"video attachment, member", file(QStringLiteral("3")), {}, 1, three},
        {"video attachment, super admin", file(QStringLiteral("3")), {}, 3, four},
        {"other attachment, company admin", file(QStringLiteral("4")), {}, 4, four},
        {"image message, member", talk(1), {}, 2, three},
        {"file message, admin", talk(5), {}, 3, four},
        {"outside file, admin", nullptr, QStringLiteral("/x/a.txt"), 4, three},
        {"text, admin", talk(0), {}, 4, two},
        {"place, member", talk(3), {}, 1, two},
        {"read notice", notice, {}, 4, {V::kCellSelectDiscuss}},
        {"nothing (a link)", nullptr, {}, 1, two},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        EXPECT_EQ(V::actionRows(c.item, false, c.path, c.role), c.rows);
    }
}

// Covers both halves of the inbox: copying a file in under a free name, and telling whether a path
// really lies inside.
TEST(ShareInboxTest, OnlyFilesInsideAreSent)
{
    QTemporaryDir root;
    // The data root is moved to a temporary folder first, so the inbox is made there and not among
    // the user's own files.
    AppFolders::setDataRoot(root.path());
    QTemporaryDir outside;
    const QString source = outside.filePath(QStringLiteral("report.txt"));
    QFile out(source);
    ASSERT_TRUE(out.open(QIODevice::WriteOnly));
    out.write("x");
    out.close();

    // The file exists, so the answer turns on its place and not on whether it can be found.
    EXPECT_FALSE(ShareInbox::contains(source));
    const QString first = ShareInbox::copyIn(source);
    // Copying the same file twice overwrites nothing. The second copy gets a number before its
    // suffix, so report.txt becomes report-1.txt.
    const QString second = ShareInbox::copyIn(source);
    EXPECT_TRUE(ShareInbox::contains(first));
    EXPECT_TRUE(first.endsWith(QStringLiteral("/report.txt")));
    EXPECT_TRUE(second.endsWith(QStringLiteral("/report-1.txt")));
    // A failed copy gives an empty path, so callers can test for that; the same holds for a
    // missing file.
    EXPECT_TRUE(ShareInbox::copyIn(outside.path()).isEmpty());  // a folder
    EXPECT_TRUE(ShareInbox::copyIn(outside.filePath(QStringLiteral("missing"))).isEmpty());

    // A link inside the inbox leading out, and a path climbing out, are refused.
    const QString link = QDir(ShareInbox::folder()).filePath(QStringLiteral("out.txt"));
    // The link is asserted to exist, or the refusal below could come from a missing file.
    ASSERT_TRUE(QFile::link(source, link));
    // The link's own name lies in the inbox, but its target does not. The check has to follow the
    // link to see that.
    EXPECT_FALSE(ShareInbox::contains(link));
    // This path begins with the inbox folder's own text, so comparing the beginnings alone would
    // accept it. The ".." parts have to be resolved first.
    EXPECT_FALSE(ShareInbox::contains(ShareInbox::folder() + QStringLiteral("/../../") +
                                      QFileInfo(source).fileName()));
    // The folder does not count as being inside itself; only what lies below it does.
    EXPECT_FALSE(ShareInbox::contains(ShareInbox::folder()));
}
