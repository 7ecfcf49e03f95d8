/*
 * Drives the file browser against a fake gateway through the actions that change its list: making
 * and renaming folders, uploading, deleting and restoring, and filing a forwarded document. A test
 * writes a colleague record, puts a browser up, acts on it, and then compares the requests the
 * gateway logged with the rows the browser shows. Requests are told apart by number: 1115 lists,
 * 1101 creates a folder, 1102 renames it, 1110 uploads, 1111 files the upload in a folder and 1131
 * restores. The log keeps growing within a test, so shown(n) and the size checks take running
 * totals unless the log is cleared.
 */
#include "FileSystemFixture.h"

#include "Profession/FileSystem/Screens/DeletedFileScreens.h"
#include "Profession/FileSystem/Screens/FileSystemDocumentNameEdit.h"
#include "Profession/FileTransfer/Screens/FileUpLoadViewController.h"
#include "Profession/FileTransfer/Screens/FileuploadTableViewCell.h"
#include "UIKit/QVRImageSelectResult.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"

#include "ui/TextField.h"

#include <QJsonArray>

// The rule is that a new folder goes after the last folder and before the first file. With a, b,
// x, y, z listed it lands at index 2; with no file it goes to the end, and in an empty list to 0.
TEST_F(FileSystemTest, ANewFolderGoesInFrontOfTheFirstFile)
{
    struct Case {
        QStringList before;  // "d:" folders, "f:" files
        int position;
    };
    const QList<Case> cases{{{"d:a", "d:b", "f:x", "f:y", "f:z"}, 2}, {{"d:a", "d:b"}, 2}, {{}, 0}, {{"f:x"}, 0}};
    // Picks the case the handler answers with. It is atomic because the test writes it while the
    // handler reads it, on whichever thread the gateway answers.
    std::atomic<int> shape{0};
    gateway.on(1115, [&cases, &shape](const GatewayRequest &) {
        QJsonArray list;
        int n = 0;
        // Ids count up from 7300000000 in list order, and mid(2) cuts the prefix: "d:a" becomes
        // folder a with docType 2, "f:x" file x with docType 1.
        for (const QString &e : cases.at(shape).before)
            list.append(QJsonObject{{"docId", QString::number(7300000000LL + n++)},
                                    {"docName", e.mid(2)},
                                    {"docType", e.startsWith(QLatin1String("d:")) ? "2" : "1"}});
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
    colleagueRecord(3);
    // Not set back per case, since the gateway goes on counting: the second case waits for request
    // 2, the third for request 3.
    int requests = 0;
    for (int i = 0; i < cases.size(); ++i) {
        // Has to be set before open(), because opening sends the list request that reads it.
        shape = i;
        auto *screen = open();
        ASSERT_TRUE(shown(++requests));
        screen->folderCreated(QStringLiteral("新目录"), QVariantMap{{"classify_id", "7000000777"}});
        ASSERT_EQ(names(screen).indexOf(QStringLiteral("新目录")), cases.at(i).position) << i;
        // The map handed over holds classify_id alone. The id becomes the row's docId, and the
        // manager mark "1" is filled in on the client, where colleague role 3 counts as
        // administrator.
        const auto folder = screen->files().at(cases.at(i).position);
        EXPECT_EQ(folder->docId, QStringLiteral("7000000777"));
        EXPECT_EQ(folder->isManager, QStringLiteral("1"));
        window.reset();
    }
}

// Follows one folder from the add sheet through the name editor to the gateway and back into the
// list, first with an empty name and then with a valid one.
TEST_F(FileSystemTest, NewFolderThroughTheAddSheetAndTheEditor)
{
    colleagueRecord(3);
    roles->role = 3;
    auto *screen = open();
    ASSERT_TRUE(shown(1));
    screen->addFileAction();
    ScreenTestHelpers::settle();
    // Compared as a whole list, so a title added, dropped or moved in the sheet fails here.
    EXPECT_EQ(ScreenTestHelpers::sheetItemTitles(window.get()),
              (QStringList{"拍照", "视频", "文件", "相册中选取图片", "相册中选取视频", "新建目录", "取消"}));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("新建目录"), window.get()));
    ScreenTestHelpers::settle();
    auto *editor = qobject_cast<FileSystemDocumentNameEdit *>(topScreen());
    ASSERT_TRUE(editor);
    EXPECT_TRUE(editor->textField()->text().isEmpty());
    EXPECT_EQ(editor->title(), QStringLiteral("目录名称"));
    // 完成 with nothing typed: refused, the editor stays for the name.
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("完成")));
    ScreenTestHelpers::settle();
    EXPECT_EQ(topScreen(), editor);
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), FileSystemViewController::kEmptyName);
    // No 1101 request in the log means the empty name was turned down before the gateway was
    // asked.
    EXPECT_TRUE(gateway.requests(1101).isEmpty());
    ScreenTestHelpers::click(editor->textField());
    ASSERT_TRUE(ScreenTestHelpers::typeText(editor->textField(), QStringLiteral("合同")));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("完成")));
    ASSERT_TRUE(waitFor([&] { return names(screen).contains(QStringLiteral("合同")); }));
    // A folder made at the root has no parent, and the field is left out of the request rather
    // than sent empty.
    const auto sent = gateway.requests(1101).last();
    EXPECT_FALSE(sent.pairs.contains("classifyPid"));
    EXPECT_EQ(sent.value("classifyType"), QStringLiteral("2"));
    EXPECT_EQ(names(screen).indexOf(QStringLiteral("合同")), 3);  // after the three folders
    // Its row has its date and creator like the others.
    const auto made = screen->files().at(3);
    EXPECT_FALSE(made->cdate.isEmpty());
    EXPECT_EQ(made->mid, kMid);
    // The server keeps it: a reload lists it too.
    screen->update();
    // Opening made the first list request and update() makes the second. Creating the folder adds
    // its row without asking for the list again.
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1115).size() == 2; }));
    // The five entries of the root and the new folder make six. The count of one makes sure the
    // row added on the client is replaced by the server's, not shown beside it.
    ASSERT_TRUE(waitFor([&] { return names(screen).count(QStringLiteral("合同")) == 1 && screen->files().size() == 6; }));
}

// Checks the two request descriptions the browser hands to the upload list, then runs a real
// upload through that list.
TEST_F(FileSystemTest, UploadsGoIntoTheFolderShownThroughTheUploadList)
{
    colleagueRecord(3);
    auto *root = open();
    ASSERT_TRUE(shown(1));
    root->didSelectRow(root->tableView(), {0, rowOf(root, QStringLiteral("项目资料"))});
    auto *folder = shown(2);
    ASSERT_TRUE(folder);
    // An upload takes two requests: 1110 carries the file and 1111 files it under classifyId. Both
    // descriptions can be read here before anything is sent.
    const auto business = folder->fessionForUploadFileController(nullptr);
    EXPECT_EQ(business->itype(), 1111);
    EXPECT_EQ(business->params().value("classifyId").toString(), fileSystem->idOf(QStringLiteral("项目资料")));
    EXPECT_EQ(business->params().value("documentType").toString(), QStringLiteral("2"));
    EXPECT_EQ(folder->fileUploadParamForUploadFileController(nullptr)->itype(), 1110);
    // A picked document goes up through an upload list of type 17.
    folder->addFile(QVariant(documentCopy(QStringLiteral("notes.txt"), QStringLiteral("会议纪要.txt"))));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<FileUpLoadViewController *>(topScreen()); }));
    auto *list = qobject_cast<FileUpLoadViewController *>(topScreen());
    EXPECT_EQ(list->type, 17);
    // The filing request needs the upload finished first, hence the longer limit.
    ASSERT_TRUE(waitFor([&] { return !gateway.requests(1111).isEmpty(); }, 20000));
    // Closing the list reloads the folder, which now holds the upload.
    list->backAction();
    // The folder browser stayed on the stack under the upload list, so the pointer taken earlier
    // is still the screen that reloads.
    ASSERT_TRUE(waitFor([&] { return names(folder).contains(QStringLiteral("会议纪要.txt")); }));
}

// Deletes a file, restores it from the deleted files two screens further up, and expects the
// browser below to list it again without being touched.
TEST_F(FileSystemTest, RestoringFromTheDeletedFilesReloadsOpenBrowsers)
{
    colleagueRecord(3);
    roles->role = 3;
    auto *screen = open();
    ASSERT_TRUE(shown(1));
    // The entry is held here by its own handle, since its row leaves the list during the deletion.
    const auto plan = screen->files().at(rowOf(screen, QStringLiteral("plan.pdf")));
    screen->confirmedDelete(plan);
    // rowOf gives a negative value for a name that is not listed.
    ASSERT_TRUE(waitFor([&] { return rowOf(screen, QStringLiteral("plan.pdf")) < 0; }));
    // 管理 at the root opens the menu, whose row opens the deleted files.
    screen->rightBarItemAction();
    ScreenTestHelpers::settle();
    auto *manage = qobject_cast<ManageViewController *>(topScreen());
    ASSERT_TRUE(manage);
    manage->openDeletedFiles();
    ScreenTestHelpers::settle();
    auto *deleted = qobject_cast<DeletedFileListViewController *>(topScreen());
    ASSERT_TRUE(deleted);
    ASSERT_TRUE(waitFor([&] { return deleted->files().size() == 1; }));
    EXPECT_EQ(deleted->files().first()->name, QStringLiteral("plan.pdf"));
    // The deleted entry carries the member who deleted it, here the one signed in.
    EXPECT_EQ(deleted->files().first()->modifyMid, kMid);
    EXPECT_EQ(deleted->rightButtons().size(), 1);
    // A member sees no restore button.
    roles->role = 1;
    // The same screen object showed one button a moment ago, so rightButtons() has to go by the
    // role at the time of the call and not by one kept from opening.
    EXPECT_TRUE(deleted->rightButtons().isEmpty());
    roles->role = 3;
    // Counted before the restore, so that a larger number later can only come from a list request
    // sent after it.
    const int lists = int(gateway.requests(1115).size());
    deleted->restoreFile(deleted->files().first());
    ASSERT_TRUE(waitFor([&] { return deleted->files().isEmpty(); }));
    EXPECT_EQ(gateway.requests(1131).last().value("docType"), QStringLiteral("1"));
    // The browser below heard the notification and lists the file again.
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1115).size() > lists; }));
    ASSERT_TRUE(waitFor([&] { return rowOf(screen, QStringLiteral("plan.pdf")) >= 0; }));
}

// Runs the forwarding mode for both kinds of source, a device file and a server address, each with
// the filing's answer arriving and lost. The visible outcome has to be the same in all four cases.
TEST_F(FileSystemTest, ForwardingPlacesTheFileInTheFolderShownAndGoesBackToTheFirstScreen)
{
    FileSystemRegistration::registerWithHub();  // the look-up of a lost answer
    colleagueRecord(3);
    // relayType and address go together: "2" comes with a file on the device, "1" with a server
    // address.
    struct Case {
        const char *name;
        QString relayType;
        bool address;  // a server address rather than a file on the device
        bool lost;     // the filing's answer lost: the server is asked
    } cases[] = {
        {"a file shared in from another program", QStringLiteral("2"), false, false},
        {"a file the client already has, by address", QStringLiteral("1"), true, false},
        {"a file shared in, the answer lost", QStringLiteral("2"), false, true},
        {"a file by address, the answer lost", QStringLiteral("1"), true, true},
    };
    // The regular answer to 1111 is kept and put back at the start of each case, so a loss
    // arranged for one case does not carry over to the next.
    const FakeGateway::RawHandler file = gateway.rawHandler(1111);
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        // Empties the log, so shown(1), shown(2) and the counts below start from zero in each
        // case.
        gateway.clearRequests();
        gateway.onRaw(1111, file);
        if (c.lost)
            gateway.loseAnswers(1111);
        auto *root = qobject_cast<FileSystemViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(FileSystemViewController::kIdentifier));
        // The mode, the path and the company are set before host() puts the screen up, so its
        // first load already runs in forwarding mode.
        root->setProperty("relayType", c.relayType);
        const QString address = QStringLiteral("zo/docs/plan.pdf");
        root->setProperty("sendFilePath",
                          c.address ? address : documentCopy(QStringLiteral("notes.txt"), QStringLiteral("转入.txt")));
        UIViewControllerPelmo::setCoId(root, kCoId);
        NavigationController *navigation = host(root);
        ASSERT_TRUE(shown(1));
        EXPECT_EQ(root->rightButtonNames(), QStringList{"完成"});
        root->didSelectRow(root->tableView(), {0, rowOf(root, QStringLiteral("项目资料"))});
        auto *folder = shown(2);
        ASSERT_TRUE(folder);
        EXPECT_EQ(folder->relayType(), c.relayType) << "the mode goes with every folder entered";

        // "取消" leaves everything as it was.
        folder->achieveAction();
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), window.get()));
        EXPECT_EQ(topScreen(), folder);
        // Asking for confirmation sends nothing by itself; the filing waits for "确定".
        EXPECT_TRUE(gateway.requests(1111).isEmpty());

        folder->achieveAction();
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
        ASSERT_TRUE(waitFor([&] { return !gateway.requests(1111).isEmpty(); }, 20000));
        const GatewayRequest filed = gateway.requests(1111).first();
        EXPECT_EQ(filed.value("classifyId"), fileSystem->idOf(QStringLiteral("项目资料")));
        EXPECT_EQ(filed.value("documentType"), QStringLiteral("2"));
        // An address is filed as it is in fiUrls, without a 1110 request. A device file is
        // uploaded exactly once, also when the filing's answer is lost.
        if (c.address) {
            EXPECT_EQ(filed.value("fiUrls"), address);
            EXPECT_TRUE(gateway.requests(1110).isEmpty()) << "nothing is uploaded";
        } else {
            EXPECT_EQ(gateway.requests(1110).size(), 1);
        }
        // Success only once the server has it, then back at the first screen.
        ASSERT_TRUE(waitFor([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("已发送"); },
                            20000));
        ASSERT_TRUE(waitFor([&] { return navigation->viewControllers().size() == 1; }));
        // One filing even when its answer was lost: the client finds out by a look-up and does not
        // send 1111 again, which could list the file twice.
        EXPECT_EQ(gateway.requests(1111).size(), 1);
        window.reset();
        ScreenTestHelpers::settle();
    }
}

// The upload list and the folder have to agree on a picture's name and size, although one row
// describes the local picture and the other the server's entry.
TEST_F(FileSystemTest, APictureUploadedIntoAFolderShowsItsOwnNameAndOneSize)
{
    colleagueRecord(3);
    auto *root = open();
    ASSERT_TRUE(shown(1));
    ASSERT_TRUE(ScreenTestHelpers::tapRow(root->tableView(), {0, rowOf(root, QStringLiteral("项目资料"))}));
    auto *folder = shown(2);
    ASSERT_TRUE(folder);
    QImage picture(640, 480, QImage::Format_RGB32);
    // The colours change from pixel to pixel, so the encoded picture stays large enough for a size
    // in KB. Pixel (40, 20) gets red 280 % 256 = 24, green 260 % 256 = 4 and blue 800 % 256 = 32.
    for (int y = 0; y < picture.height(); ++y)
        for (int x = 0; x < picture.width(); ++x)
            picture.setPixel(x, y, qRgb((x * 7) % 256, (y * 13) % 256, (x * y) % 256));
    auto picked = std::make_shared<QVRImageSelectResult>();
    picked->setImage(picture);
    picked->setFilename(QStringLiteral("IMG_0001.jpg"));
    folder->addFile(QVariant::fromValue(QList<QVRImageSelectResultPtr>{picked}));
    ASSERT_TRUE(waitFor([&] { return qobject_cast<FileUpLoadViewController *>(topScreen()); }));
    auto *list = qobject_cast<FileUpLoadViewController *>(topScreen());
    ASSERT_TRUE(waitFor([&] { return !gateway.requests(1111).isEmpty(); }, 20000));
    ScreenTestHelpers::settle();
    auto *row = qobject_cast<FileuploadTableViewCell *>(list->tableView()->cellForRow({0, 0}));
    ASSERT_TRUE(row);
    EXPECT_EQ(row->nameLabel()->text(), QStringLiteral("IMG_0001.jpg"));
    // The size is the part of the detail line before the first space. It is copied as text because
    // the list is closed before the comparison.
    const QString listed = row->detailLabel()->text().section(QLatin1Char(' '), 0, 0);
    ASSERT_TRUE(listed.endsWith(QStringLiteral("KB"))) << qPrintable(listed);
    // Back in the folder: the same name and the same size.
    ScreenTestHelpers::click(UIViewControllerPelmo::backBtn(list));
    ASSERT_TRUE(waitFor([&] { return rowOf(folder, QStringLiteral("IMG_0001.jpg")) >= 0; }));
    const auto entry = folder->files().at(rowOf(folder, QStringLiteral("IMG_0001.jpg")));
    EXPECT_EQ(entry->fileSizeDescription(), listed);
}

// A taken name is refused for creating and for renaming alike, and neither attempt may leave a
// trace in the list.
TEST_F(FileSystemTest, ANameAnotherFolderThereCarriesIsRefusedAndTheListKeepsOne)
{
    colleagueRecord(3);
    roles->role = 3;
    auto *screen = open();
    ASSERT_TRUE(shown(1));
    // Serves creating and renaming, since it takes whichever editor is on top. Ctrl+A selects what
    // the field holds, so the typed name replaces it instead of being added to it.
    const auto typeName = [&](const QString &name) {
        auto *editor = qobject_cast<FileSystemDocumentNameEdit *>(topScreen());
        ASSERT_TRUE(editor);
        ScreenTestHelpers::click(editor->textField());
        QTest::keyClick(editor->textField(), Qt::Key_A, Qt::ControlModifier);
        ASSERT_TRUE(ScreenTestHelpers::typeText(editor->textField(), name));
        ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("完成")));
    };
    screen->addFileAction();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("新建目录"), window.get()));
    ScreenTestHelpers::settle();
    typeName(QStringLiteral("行政资料"));
    // This request does go out, unlike the one for an empty name, which is refused before the
    // gateway is asked.
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1101).size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("名称已存在"); }));
    ScreenTestHelpers::settle();
    EXPECT_EQ(names(screen).count(QStringLiteral("行政资料")), 1);

    // Renaming another folder to it: refused the same way.
    if (topScreen() != screen)
        navigation->popToViewController(screen, false);
    // From here the browser is on top whether or not the refusal left the editor open.
    ScreenTestHelpers::settle();
    screen->editFile(screen->files().at(rowOf(screen, QStringLiteral("项目资料"))));
    ScreenTestHelpers::settle();
    typeName(QStringLiteral("行政资料"));
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1102).size() == 1; }));
    ASSERT_TRUE(waitFor([&] { return ScreenTestHelpers::visibleToastText(window.get()) == QStringLiteral("名称已存在"); }));
    ScreenTestHelpers::settle();
    // Both names listed once means the refused rename changed neither folder.
    EXPECT_EQ(names(screen).count(QStringLiteral("行政资料")), 1);
    EXPECT_EQ(names(screen).count(QStringLiteral("项目资料")), 1);
    // A name of its own is still free.
    if (topScreen() != screen)
        navigation->popToViewController(screen, false);
    ScreenTestHelpers::settle();
    screen->editFile(screen->files().at(rowOf(screen, QStringLiteral("项目资料"))));
    ScreenTestHelpers::settle();
    // The new name starts with the old one, so whole names have to be compared, not beginnings.
    typeName(QStringLiteral("项目资料2"));
    ASSERT_TRUE(waitFor([&] { return names(screen).contains(QStringLiteral("项目资料2")); }));
}
