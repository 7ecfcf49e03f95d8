// What a plain member (李娜, role 1, 产品部) meets in the company tree: the
// server lists only what he may see and answers his own rights; a file he
// may not download opens to be looked at, with nothing that hands it on.

#include "FileSystemFixture.h"
#include "../../../platform/ui/HandInput.h"

#include "Core/Model/Account/LoginUserData.h"
#include "Profession/FileTransfer/Screens/FilePreviewViewController.h"
#include "Profession/Public/BrowseViewController.h"

#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationBar.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <QJsonArray>
#include <QJsonDocument>

namespace {

const QString kLina = QStringLiteral("10002");
const QString kSecret = QStringLiteral("财务报表（保密）");

}  // namespace

class FileRightsTest : public FileSystemTest {
protected:
    void SetUp() override
    {
        FileSystemTest::SetUp();
        gateway.setSessionKey(kLina, kSessionKey);
        auto user = std::make_shared<LoginUserData>();
        user->mid = kLina;
        user->key = kSessionKey;
        PelmoMainModule::mainModule()->setLoginUser(user);
        // Her own colleague record: a plain member of the company.
        auto c = std::make_shared<CompanyContactData>();
        c->setUserMid(kLina);
        c->mid = kLina;
        c->setCoId(kCoId);
        c->mName = QStringLiteral("李娜");
        c->role_id = 1;
        c->status = 1;
        ASSERT_TRUE(c->inserToStorage());
        freshContacts();
    }

    // A request straight to the gateway, as another member's client sends it.
    QJsonObject ask(int code, const QString &mid, const QMap<QString, QString> &pairs)
    {
        GatewayRequest r;
        r.itype = code;
        r.pairs = pairs;
        r.pairs.insert(QStringLiteral("mid"), mid);
        r.pairs.insert(QStringLiteral("mCoId"), kCoId);
        return QJsonDocument::fromJson(gateway.rawHandler(code)(r).body).object();
    }

    // The back button of the bar, as the thumb finds it.
    bool goBack()
    {
        if (ScreenTestHelpers::pressBack(navigation))
            return true;
        QAbstractButton *back = ScreenTestHelpers::findButton(navigation->navigationBar(), QStringLiteral("返回"));
        if (!back)
            return false;
        ScreenTestHelpers::click(back);
        return true;
    }

    static void tapRowNamed(FileSystemViewController *screen, const QString &name)
    {
        const int row = rowOf(screen, name);
        ASSERT_GE(row, 0) << qPrintable(name);
        ASSERT_TRUE(ScreenTestHelpers::tapRow(screen->tableView(), {0, row}));
    }

    // The secret folder, opened from the company root by a tap.
    FileSystemViewController *openSecretFolder()
    {
        auto *root = open();
        if (!shown(1))
            return nullptr;
        tapRowNamed(root, kSecret);
        return shown(2);
    }
};

TEST_F(FileRightsTest, AFileWithoutTheDownloadRightIsLookedAtWithNothingThatHandsItOn)
{
    auto *folder = openSecretFolder();
    ASSERT_TRUE(folder);
    ASSERT_EQ(names(folder), (QStringList{"minutes.docx", "notes.txt"}));
    for (const auto &entry : folder->files()) {
        EXPECT_EQ(entry->isDown, QStringLiteral("2")) << qPrintable(entry->name);
        EXPECT_EQ(entry->isManager, QStringLiteral("2")) << qPrintable(entry->name);
    }
    // Downloaded before (to be looked at), the file opens at once.
    QFile docx(testingFile(QStringLiteral("files/minutes.docx")));
    ASSERT_TRUE(docx.open(QIODevice::ReadOnly));
    store(*folder->files().at(0), docx.readAll());
    tapRowNamed(folder, QStringLiteral("minutes.docx"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<BrowseViewController *>(topScreen()); }));
    auto *browser = qobject_cast<BrowseViewController *>(topScreen());
    ASSERT_TRUE(waitFor([&] { return browser->unavailableView() && browser->unavailableView()->isVisible(); }));
    auto *text = browser->unavailableView()->findChild<Label *>(QStringLiteral("unavailableText"));
    ASSERT_TRUE(text);
    EXPECT_EQ(text->text().section(QLatin1Char('\n'), 0, 0), QStringLiteral("无法预览此文件"));
    EXPECT_FALSE(ScreenTestHelpers::findButton(browser, QStringLiteral("用其他应用打开")));
    const BarButtonItem *menu = browser->navigationItem()->rightBarButtonItem();
    EXPECT_TRUE(!menu || menu->isHidden());
    browser->openWithOtherApp();  // as any other way in would
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("没有下载权限"));

    // Back in the folder, its "更多" offers nothing to forward.
    ASSERT_TRUE(goBack());
    ASSERT_TRUE(waitFor([&] { return topScreen() == folder; }));
    EXPECT_TRUE(folder->moreButtons(*folder->files().at(0)).isEmpty());
}

TEST_F(FileRightsTest, BackFromAFileLookedAtThroughItsPreviewLandsOnThePreview)
{
    auto *folder = openSecretFolder();
    ASSERT_TRUE(folder);
    tapRowNamed(folder, QStringLiteral("notes.txt"));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<FilePreviewViewController *>(topScreen()); }));
    auto *preview = qobject_cast<FilePreviewViewController *>(topScreen());
    ASSERT_EQ(preview->downloadBtn()->currentTitle(), QStringLiteral("预览"));
    // Fetched for a look meanwhile: 预览 opens it.
    store(*preview->url(), QByteArrayLiteral("notes"));
    ScreenTestHelpers::click(preview->downloadBtn());
    ASSERT_TRUE(waitFor([&] { return qobject_cast<BrowseViewController *>(topScreen()); }));

    ASSERT_TRUE(goBack());
    ASSERT_TRUE(waitFor([&] { return topScreen() != nullptr && !qobject_cast<BrowseViewController *>(topScreen()); }));
    EXPECT_EQ(topScreen(), preview) << topScreen()->metaObject()->className();
    ASSERT_TRUE(goBack());
    ASSERT_TRUE(waitFor([&] { return topScreen() == folder; }));
}

TEST_F(FileRightsTest, AFolderMadePrivateToAnotherLeavesTheMembersListAndSearch)
{
    auto *root = open();
    ASSERT_TRUE(shown(1));
    ASSERT_GE(rowOf(root, kSecret), 0) << "seen by 产品部 at first";
    for (const auto &entry : root->files())
        EXPECT_EQ(entry->valueForKey(QStringLiteral("isView")).toString(), QStringLiteral("1")) << qPrintable(entry->name);
    tapRowNamed(root, kSecret);
    auto *folder = shown(2);
    ASSERT_TRUE(folder);

    // 张伟, its manager, lets 王强 alone see it.
    const QString id = fileSystem->idOf(kSecret);
    ASSERT_EQ(ask(1117, kMid,
                  {{"classifyId", id}, {"isPublic", "2"}, {"managers", "10001,"},
                   {"downs", R"([{"type":1,"mid":"10003"}])"}, {"views", R"([{"type":1,"mid":"10003"}])"}})
                  .value("ret")
                  .toInt(),
              0);

    // A pull on the folder she still has open: the server refuses it.
    QWidget *viewport = folder->tableView()->viewport();
    const int before = int(gateway.requests(1115).size());
    HandInput::drag(viewport, QPoint(180, 10), QPoint(180, 200), 12, 20);
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1115).size() > before; }));
    ASSERT_TRUE(waitFor([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("没有查看权限"); }));

    // Back at the root a pull lists the others only; a search finds nothing inside it.
    ASSERT_TRUE(goBack());
    ASSERT_TRUE(waitFor([&] { return topScreen() == root; }));
    ScreenTestHelpers::settle();
    QTest::qWait(400);
    const int listed = int(gateway.requests(1115).size());
    HandInput::drag(root->tableView()->viewport(), QPoint(180, 100), QPoint(180, 300), 12, 20);
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1115).size() > listed; }));
    EXPECT_TRUE(waitFor([&] { return names(root).size() == 4; }));
    EXPECT_EQ(names(root), (QStringList{"行政资料", "项目资料", "plan.pdf", "logo.png"}));
    QWidget *search = ScreenTestHelpers::findTextInput(root, QStringLiteral("输入文件/目录名称"));
    ASSERT_TRUE(search);
    const int searched = int(gateway.requests(1115).size());
    ASSERT_TRUE(ScreenTestHelpers::typeText(search, QStringLiteral("notes")));
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1115).size() >= searched + 5; }));
    ScreenTestHelpers::settle();
    QTest::qWait(300);
    // The one in 历年归档; not the one in the hidden folder.
    EXPECT_EQ(names(root), QStringList{"notes.txt"});
    ASSERT_EQ(root->files().size(), 1);
    EXPECT_NE(root->files().at(0)->valueForKey(QStringLiteral("classify_id")).toString(), id);

    // 王强, named, still sees it; so does 张伟, who manages it.
    for (const QString &mid : {QStringLiteral("10003"), kMid}) {
        const QJsonArray list = ask(1115, mid, {{"ownType", "2"}, {"classifyType", "2"}, {"page", "1"}, {"size", "100"}})
                                    .value("list")
                                    .toArray();
        bool seen = false;
        for (const QJsonValue &v : list)
            seen = seen || v.toObject().value("docName").toString() == kSecret;
        EXPECT_TRUE(seen) << qPrintable(mid);
    }
}
