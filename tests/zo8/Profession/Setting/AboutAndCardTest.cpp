/*
 * Tests the version check and the about screen built on it, including the card with the download
 * code. A table runs the bare decision without a server, and the screen tests then tap rows,
 * answer request 1551 from the fake server and watch the toast, the prompt or the opened link. The
 * busy flag of the update row ties these together: it is set by a tap and must be free again once
 * the check or its prompt is over. Build 120 is the running version throughout.
 */
#include "SettingFixture.h"

#include "Core/App/PelmoAppSettings.h"
#include "Core/App/PelmoVersionCheck.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Profession/Public/PelmoQRCodeTool.h"
#include "Profession/Setting/AboutPelmoViewController.h"

#include "Image/QVRPhotoAlbum.h"
#include "Core/Controls/CLAlertView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"

#include <QDir>
#include <QJsonObject>
#include <QTemporaryDir>

namespace {

using Outcome = PelmoVersionCheck::Outcome;

// Builds a server answer whose values are text, numbers included, so the decision has to parse
// them. Keys and values are read as Latin-1.
QVariantMap answer(std::initializer_list<std::pair<const char *, const char *>> fields)
{
    QVariantMap map;
    for (const auto &[key, value] : fields)
        map.insert(QString::fromLatin1(key), QString::fromLatin1(value));
    return map;
}

TEST(ManualVersionDecisionTest, OutcomesForATableOfAnswers)
{
    // Against build 120, a forced code of 120 still forces the update, while 119 does not and
    // leaves the choice to the version code 125. A "detectionUpgrade" of 2 silences even version
    // 130, and the text "null" counts as no newer version. In the last row the put-off version
    // equals the running build, yet 130 is still offered.
    const struct {
        QVariantMap answer;
        QString putOff;
        Outcome expected;
    } cases[] = {
        {answer({{"coercivenessUpgrade", "1"}, {"coercivenessCode", "120"}}), {}, Outcome::Forced},
        {answer({{"coercivenessUpgrade", "1"}, {"coercivenessCode", "119"}, {"versionCode", "125"}}), {}, Outcome::Optional},
        {answer({{"coercivenessUpgrade", "2"}, {"versionCode", "125"}}), {}, Outcome::Optional},
        {answer({{"detectionUpgrade", "2"}, {"versionCode", "130"}}), {}, Outcome::UpToDate},
        {answer({{"versionCode", "120"}}), {}, Outcome::UpToDate},
        {answer({{"versionCode", "null"}}), {}, Outcome::UpToDate},
        {answer({}), {}, Outcome::UpToDate},
        // The put-off version is compared with the one offered.
        {answer({{"versionCode", "130"}}), QStringLiteral("130"), Outcome::PutOff},
        {answer({{"versionCode", "131"}}), QStringLiteral("130"), Outcome::Optional},
        {answer({{"versionCode", "130"}}), QStringLiteral("120"), Outcome::Optional},
    };
    for (const auto &c : cases)
        EXPECT_EQ(PelmoVersionCheck::manualDecision(c.answer, 120, c.putOff), c.expected)
            << qPrintable(QJsonObject::fromVariantMap(c.answer).keys().join(',')) << " putOff " << qPrintable(c.putOff);
}

// Fixes the build number and clears the remembered put-off version, so the outcome of a check
// depends on the answer the test gives.
class AboutTest : public SettingTest {
protected:
    void SetUp() override
    {
        SettingTest::SetUp();
        PelmoAppSettings::setBuildVersion(120);
        // The put-off version is kept under a key made from the user's id, and the defaults
        // outlast the test.
        remindKey = UserDefaultsKeyManager::getCheckUpdateRemindVersion(kMid);
        UserDefaults::standardUserDefaults().removeObjectForKey(remindKey);
        AboutPelmoViewController::setUrlOpener([this](const QUrl &url) {
            openedOutside << url;
            return true;
        });
    }
    void TearDown() override
    {
        AboutPelmoViewController::setUrlOpener({});
        UserDefaults::standardUserDefaults().removeObjectForKey(remindKey);
        QVRPhotoAlbum::setPath(QString());
        SettingTest::TearDown();
    }
    // Sets a successful answer to the version request. The handler holds its own copy of the
    // object, since it runs after this call has returned. A later call replaces the answer.
    void answer1551(const QJsonObject &object)
    {
        gateway.on(1551, [object](const GatewayRequest &) { return QJsonObject{{"ret", 0}, {"object", object}}; });
    }
    // Finds a version prompt anywhere under the window, or gives null when there is none or no
    // window yet.
    CLAlertView *prompt() const { return window ? window->findChild<CLAlertView *>() : nullptr; }

    QString remindKey;
    QList<QUrl> openedOutside;
};

// Rating opens the store's page, a build setting: without one the row is
// not offered, with one a tap on it opens that page outside.
TEST_F(AboutTest, TheRatingRowIsThereOnlyWithAStorePage)
{
    const QString key = QStringLiteral("zo8.about/storeUrl");
    // Removed first, so that a value left in the defaults cannot bring the row up.
    UserDefaults::standardUserDefaults().removeObjectForKey(key);
    auto *bare = open<AboutPelmoViewController>(AboutPelmoViewController::kIdentifier);
    ASSERT_TRUE(bare);
    EXPECT_EQ(rowNames(bare, 0), (QStringList{QStringLiteral("welcome"), QStringLiteral("update"), QStringLiteral("download")}));

    UserDefaults::standardUserDefaults().setString(key, QStringLiteral("https://store.example/app/zo8"));
    // A fresh screen is opened after the setting changed, rather than expecting the one already
    // open to notice.
    auto *about = open<AboutPelmoViewController>(AboutPelmoViewController::kIdentifier);
    ASSERT_TRUE(about);
    // value() yields an empty string for an index out of range, so a missing row fails the check
    // instead of crashing.
    EXPECT_EQ(rowNames(about, 0).value(1), QStringLiteral("score"));
    ASSERT_TRUE(tap(about, QStringLiteral("score")));
    EXPECT_EQ(openedOutside, (QList<QUrl>{QUrl(QStringLiteral("https://store.example/app/zo8"))}));
    UserDefaults::standardUserDefaults().removeObjectForKey(key);
}

TEST_F(AboutTest, UpToDateToastAndOneRequestPerCheck)
{
    auto *about = open<AboutPelmoViewController>(AboutPelmoViewController::kIdentifier);
    ASSERT_TRUE(about);
    EXPECT_TRUE(about->versionLabel()->text().startsWith(QStringLiteral("佩莫 ")));
    // The same number as the running build, so there is nothing newer to offer.
    answer1551({{"versionCode", "120"}});
    ASSERT_TRUE(tap(about, QStringLiteral("update")));
    ASSERT_TRUE(tap(about, QStringLiteral("update")));  // while running: nothing
    // The flag falls when the check is over; counting requests before that could miss a second one
    // still on its way.
    ASSERT_TRUE(waitUntil([&] { return !about->clickUpdate(); }));
    EXPECT_EQ(gateway.requests(1551).size(), 1);
    EXPECT_EQ(gateway.lastRequest(1551)->value(QStringLiteral("type")), QStringLiteral("4"));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("当前已是最新版"));
}

TEST_F(AboutTest, OptionalPromptPutOffAndUpdate)
{
    auto *about = open<AboutPelmoViewController>(AboutPelmoViewController::kIdentifier);
    // The empty content makes the prompt show its placeholder text.
    answer1551({{"versionCode", "130"}, {"versionName", "4.2.0"}, {"versionContent", ""}, {"downloadUrl", "dl.example/pelmo"}});
    ASSERT_TRUE(tap(about, QStringLiteral("update")));
    ASSERT_TRUE(waitUntil([&] { return prompt() != nullptr; }));
    // The row stays busy while the prompt is open, not just while the request runs.
    EXPECT_TRUE(about->clickUpdate());
    EXPECT_EQ(prompt()->text(), QStringLiteral("暂无"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(prompt(), QStringLiteral("以后再说")));
    ScreenTestHelpers::settle();
    EXPECT_FALSE(about->clickUpdate());
    EXPECT_EQ(UserDefaults::standardUserDefaults().objectForKey(remindKey).toString(), QStringLiteral("130"));

    // A newer offer than the put-off one prompts again; its button opens http only.
    QTest::qWait(400);
    answer1551({{"versionCode", "131"}, {"downloadUrl", "dl.example/pelmo"}});
    ASSERT_TRUE(tap(about, QStringLiteral("update")));
    ASSERT_TRUE(waitUntil([&] { return prompt() != nullptr; }));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(prompt(), QStringLiteral("立即更新")));
    EXPECT_EQ(openedOutside, QList<QUrl>{QUrl(QStringLiteral("http://dl.example/pelmo"))});
    EXPECT_FALSE(about->clickUpdate());
}

TEST_F(AboutTest, AFailedCheckShowsTheErrorAndFreesTheRow)
{
    gateway.on(1551, [](const GatewayRequest &) { return QJsonObject{{"ret", -1}, {"msg", "服务器忙"}}; });
    auto *about = open<AboutPelmoViewController>(AboutPelmoViewController::kIdentifier);
    ASSERT_TRUE(tap(about, QStringLiteral("update")));
    // The flag must fall after an error too, or the row would ignore further taps.
    ASSERT_TRUE(waitUntil([&] { return !about->clickUpdate(); }));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("服务器忙"));
}

TEST_F(AboutTest, DownloadCardCodesTheServerPageAndSavesToTheAlbum)
{
    auto *about = open<AboutPelmoViewController>(AboutPelmoViewController::kIdentifier);
    ASSERT_TRUE(tap(about, QStringLiteral("download")));
    auto *card = qobject_cast<DownloadPelmoAppViewController *>(topScreen());
    ASSERT_TRUE(card);
    EXPECT_EQ(card->property("isDown").toString(), QStringLiteral("isDown"));
    const QString page = PelmoBaseRequestConfiguration::baseURL() + QStringLiteral("/d.htm");
    // The base address of the fake server ends in a slash that the app's own does not have, so it
    // is cut before comparing.
    EXPECT_TRUE(page.startsWith(gateway.baseUrl().chopped(1)));
    EXPECT_EQ(PelmoQRCodeTool::readQRCode(card->downloadCode()->image()), page);

    QTemporaryDir album;
    QVRPhotoAlbum::setPath(album.path());
    // False marks the end of a press, which must not bring up the sheet.
    card->longPress(false);
    EXPECT_FALSE(ScreenTestHelpers::visibleActionSheet(window.get()));
    card->longPress(true);
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("取消"), window.get()));
    ScreenTestHelpers::settle();
    // Cancelling must leave the album empty; this also ensures that the file found later comes
    // from the second press.
    EXPECT_TRUE(QDir(album.path()).entryList(QDir::Files).isEmpty());
    card->longPress(true);
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("保存图片"), window.get()));
    ASSERT_TRUE(waitUntil([&] { return !QDir(album.path()).entryList(QDir::Files).isEmpty(); }));
    const QString saved = QDir(album.path()).filePath(QDir(album.path()).entryList(QDir::Files).first());
    EXPECT_EQ(PelmoQRCodeTool::readQRCode(QImage(saved)), page);
    // Waited for separately, because the file can appear before the toast does.
    ASSERT_TRUE(waitUntil([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("图片保存成功"); }));
}

}  // namespace
