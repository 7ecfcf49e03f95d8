// A member's open folder list inside the whole program follows another
// member's change of a folder's rights: when he loses the sight of a folder,
// the folder leaves his list with no input from him.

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

#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"

#include <QJsonDocument>
#include <gtest/gtest.h>

namespace {

bool listsFolder(const FileSystemViewController *list, const QString &name)
{
    for (const auto &entry : list->files())
        if (entry->name == name)
            return true;
    return false;
}

}  // namespace

TEST(FolderRightsInTheProgram, AFolderWhoseSightTheMemberLosesLeavesHisOpenList)
{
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
    fileSystem.useMessages(messages);
    fileSystem.install();
    E2eLaunch::usePushWakeUp(gateway);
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
    UIViewControllerPelmo::setCoId(list, QStringLiteral("20001"));
    navigation->pushViewController(list, false);
    ASSERT_TRUE(waitUntil([&] { return listsFolder(list, secret); }, 20000));
    E2eLaunch::saveScreenshot(window, QStringLiteral("folder_rights_before"));

    // zhangwei, elsewhere, keeps the folder to its managers and wangqiang.
    GatewayRequest change;
    change.itype = 1117;
    change.pairs = {{"mCoId", "20001"},
                    {"mid", "10001"},
                    {"classifyId", fileSystem.idOf(secret)},
                    {"isPublic", "2"},
                    {"managers", "10001,10003,"},
                    {"downs", R"([{"type":1,"mid":"10003"}])"},
                    {"views", R"([{"type":1,"mid":"10003"}])"}};
    const GatewayResponse saved = gateway.rawHandler(1117)(change);
    ASSERT_EQ(QJsonDocument::fromJson(saved.body).object().value("ret").toInt(), 0) << saved.body.toStdString();

    EXPECT_TRUE(waitUntil([&] { return !listsFolder(list, secret); }, 30000)) << "the folder stays on lina's open list";
    EXPECT_EQ(navigation->topViewController(), list);
    E2eLaunch::saveScreenshot(window, QStringLiteral("folder_rights_after"));
    E2eLaunch::waitForQuiet(gateway);
}
