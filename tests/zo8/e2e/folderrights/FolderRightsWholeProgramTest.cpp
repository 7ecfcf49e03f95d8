// A member's open folder list inside the whole program follows another
// member's change of a folder's rights: when he loses the sight of a folder,
// the folder leaves his list, and the folder's own open list empties, with
// no input from him.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/FileSystem/Model/FileSystemFileData.h"
#include "Profession/FileSystem/Screens/FileSystemViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayContacts.h"
#include "GatewayFileSystem.h"
#include "GatewayFiles.h"
#include "GatewayMessages.h"
#include "GatewayOutbox.h"
#include "../E2eLaunch.h"
#include "TestSupport.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

// Runs the program as lina and plays zhangwei's part by handing his request straight to the
// gateway's handler, so no second client is needed. Two of lina's screens are open at once, the
// company's folders below and one folder's content on top. After the change the test only polls
// them: first the open folder must empty, then, after going back, the folder must be missing from
// the list below. listsFolder and rowOf both look entries up by name in a screen's files.
bool listsFolder(const FileSystemViewController *list, const QString &name)
{
    for (const auto &entry : list->files())
        if (entry->name == name)
            return true;
    return false;
}

// The position in files() is used as the table row, so the two must be in the same order. The
// first match wins, and -1 means absent; the test calls this only after listsFolder has found the
// name.
int rowOf(const FileSystemViewController *list, const QString &name)
{
    const auto entries = list->files();
    for (int i = 0; i < entries.size(); ++i)
        if (entries.at(i)->name == name)
            return i;
    return -1;
}

}  // namespace

TEST(FolderRightsInTheProgram, AFolderWhoseSightTheMemberLosesLeavesHisOpenList)
{
    // Locals are destroyed in reverse order, so the gateway, declared first, outlives the parts
    // built on it and the program's delegate.
    FakeGateway gateway;
    ASSERT_TRUE(E2eLaunch::startSeeded(gateway));
    GatewayAccount account(gateway);
    account.install();
    GatewayMessages messages(gateway);
    messages.install();
    GatewayContacts contacts(gateway);
    contacts.install();
    GatewayOutbox outbox(gateway);
    outbox.install();
    GatewayFiles files(gateway, outbox);
    files.install();
    GatewayFileSystem fileSystem(gateway);
    // The file system part is given the message part before it is installed, and both are in place
    // before lina logs in.
    fileSystem.useMessages(messages);
    fileSystem.install();
    E2eLaunch::usePushWakeUp(gateway);
    // Needs the started gateway, whose base address it takes, and comes before the delegate is
    // created.
    E2eLaunch::prepare(gateway.baseUrl());

    PelmoAppDelegate delegate;
    ASSERT_TRUE(E2eLaunch::logInToMainTabs(delegate, QStringLiteral("lina"), QStringLiteral("lina123")));
    PelmoWindow *window = delegate.window();
    ScreenTestHelpers::settle();
    NavigationController *navigation = ScreenTestHelpers::topScreen(window)->navigationController();
    ASSERT_NE(navigation, nullptr);

    // lina's company folders, 财务报表（保密） among them (her department may see it).
    const QString secret = QStringLiteral("财务报表（保密）");
    auto *list = qobject_cast<FileSystemViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(FileSystemViewController::kIdentifier));
    ASSERT_NE(list, nullptr);
    // Set before the push, so the screen already knows its company when it appears.
    UIViewControllerPelmo::setCoId(list, QStringLiteral("20001"));
    navigation->pushViewController(list, false);
    ASSERT_TRUE(waitUntil([&] { return listsFolder(list, secret); }, 20000));

    // She opens the folder and leaves it open.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(list->tableView(), IndexPath{0, rowOf(list, secret)}));
    FileSystemViewController *folder = nullptr;
    ASSERT_TRUE(waitUntil(
        [&] {
            // The list below is of the same class, so the cast succeeds even before the new screen
            // arrives. The comparison with list rules that out, and the wait for minutes.docx
            // makes sure the content has loaded.
            folder = qobject_cast<FileSystemViewController *>(navigation->topViewController());
            return folder && folder != list && listsFolder(folder, QStringLiteral("minutes.docx"));
        },
        20000));
    EXPECT_TRUE(listsFolder(folder, QStringLiteral("notes.txt")));
    E2eLaunch::saveScreenshot(window, QStringLiteral("folder_rights_before"));

    // zhangwei, elsewhere, keeps the folder to its managers and wangqiang.
    GatewayRequest change;
    change.itype = 1117;
    // lina is 10002 and stands in none of the three lists, so this save takes the folder from her
    // sight, while 10001 and 10003 stay as managers.
    change.pairs = {{"mCoId", "20001"},
                    {"mid", "10001"},
                    {"classifyId", fileSystem.idOf(secret)},
                    {"isPublic", "2"},
                    {"managers", "10001,10003,"},
                    {"downs", R"([{"type":1,"mid":"10003"}])"},
                    {"views", R"([{"type":1,"mid":"10003"}])"}};
    // The handler is called directly and returns its answer at once, so there is nothing to wait
    // for before checking ret.
    const GatewayResponse saved = gateway.rawHandler(1117)(change);
    ASSERT_EQ(QJsonDocument::fromJson(saved.body).object().value("ret").toInt(), 0) << saved.body.toStdString();

    // The refused folder shows nothing of what it held, and says why.
    QString toast;
    EXPECT_TRUE(waitUntil(
        [&] {
            // A toast shows only for a short time and may be gone before the files are. It is
            // therefore looked for on every pass, and the first text found is kept.
            if (toast.isEmpty())
                toast = ScreenTestHelpers::visibleToastText(window);
            // Both the data and the drawn rows are checked, since rows could stay on the screen
            // after the data is emptied.
            return folder->files().isEmpty() && ScreenTestHelpers::tableRowTexts(folder->tableView()).isEmpty();
        },
        30000))
        << "the open folder keeps its files: " << ScreenTestHelpers::tableRowTexts(folder->tableView()).join(", ").toStdString();
    // Covers a toast that comes after the list has emptied. If one was already caught, this ends
    // at once.
    EXPECT_TRUE(waitUntil(
        [&] {
            if (toast.isEmpty())
                toast = ScreenTestHelpers::visibleToastText(window);
            return !toast.isEmpty();
        },
        5000));
    EXPECT_EQ(toast, QStringLiteral("没有查看权限"));
    const ImageView *empty = UIViewControllerPelmo::noDataView(folder);
    EXPECT_TRUE(empty && empty->isVisible());
    // The refused folder stays on top with its empty view; lina is not sent back by the program.
    EXPECT_EQ(navigation->topViewController(), folder);
    E2eLaunch::saveScreenshot(window, QStringLiteral("folder_rights_after"));

    // Back on the company folders, the folder has left them too.
    ASSERT_NE(UIViewControllerPelmo::backBtn(folder), nullptr);
    ScreenTestHelpers::click(UIViewControllerPelmo::backBtn(folder));
    EXPECT_TRUE(waitUntil([&] { return navigation->topViewController() == list; }, 5000));
    // Waited for rather than checked at once, because the list may still be catching up when it
    // comes back into view.
    EXPECT_TRUE(waitUntil([&] { return !listsFolder(list, secret); }, 30000)) << "the folder stays on lina's open list";
    E2eLaunch::waitForQuiet(gateway);
}
