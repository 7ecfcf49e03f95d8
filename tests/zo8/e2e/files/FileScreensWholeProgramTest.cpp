// The file screens inside the whole program: the real start-up and login
// against the fake gateway, a gateway-served file opened from the browser's
// file panel into the file list and downloaded there, then the preview, the
// online preview, the upload list, the transfer list and the local file
// chooser opened by identifier as the features that own them will open
// them. With ZO_E2E_SCREENSHOT_DIR set, each screen is saved as a picture.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/FileTransfer/Screens/DownLoadCell.h"
#include "Profession/FileTransfer/Screens/DownLoadViewController.h"
#include "Profession/FileTransfer/Screens/FilePreviewViewController.h"
#include "Profession/FileTransfer/Screens/FileSystemFileManagerViewController.h"
#include "Profession/FileTransfer/Screens/FileUpLoadViewController.h"
#include "Profession/FileTransfer/Screens/FileUpLoadViewControllerDelegate.h"
#include "Profession/FileTransfer/Screens/FileuploadTableViewCell.h"
#include "Profession/FileTransfer/Screens/LocolFileSelectViewController.h"
#include "Profession/FileSystem/Model/FileSystemFileData.h"
#include "Profession/Public/BrowseViewController.h"

#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayFileSystem.h"
#include "GatewayFiles.h"
#include "GatewayOutbox.h"
#include "SourceTree.h"
#include "GatewayWeb.h"
#include "../E2eLaunch.h"
#include "TestSupport.h"

#include "foundation/AppFolders.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TableView.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// One login and one window carry the whole test through a chain of screens, so the stages share
// state and their order matters. The minutes.docx downloaded on the preview screen is the file the
// transfer list shows later, and the folder rights are installed only for the last stage.
// CompanyFilesOwner answers the upload screen's requests for parameters, documentCopy supplies the
// files it uploads, and rowState reads a download row's text so that it can be polled. Stages
// begin on a pushed or presented screen and mostly end by taking it away again.
class CompanyFilesOwner : public FileUpLoadViewControllerDelegate {
public:
    // Builds a fresh parameter object at each call, so nothing the screen adds for one file can
    // carry over to the next.
    std::shared_ptr<ServiceParam> fileUploadParamForUploadFileController(FileUpLoadViewController *) override
    {
        return ServiceParam::param(1110, QStringLiteral("20001"));
    }
    // The test counts this request, 1111, at the gateway: three picked files must lead to three of
    // them.
    std::shared_ptr<ServiceParam> fessionForUploadFileController(FileUpLoadViewController *) override
    {
        auto param = ServiceParam::param(1111, QStringLiteral("20001"));
        param->put(QStringLiteral("classifyId"), QStringLiteral("1"));
        param->put(QStringLiteral("documentType"), QStringLiteral("1"));
        return param;
    }
};

// Puts a test file where the program can pick it and returns the path of the copy: notes.txt is
// read from files/notes.txt and lands as picked/notes.txt under the documents folder.
QString documentCopy(const QString &name)
{
    const QString target = AppFolders::documentsSubfolder(QStringLiteral("picked")) + QLatin1Char('/') + name;
    // QFile::copy does not overwrite, so a copy left by an earlier run has to go first. When there
    // is none, remove just returns false.
    QFile::remove(target);
    QFile::copy(testingFile(QStringLiteral("files/") + name), target);
    return target;
}

// Gives an empty string while the row has no DownLoadCell, so a wait can call it before the table
// has built its rows.
QString rowState(DownLoadViewController *list, int row)
{
    auto *cell = qobject_cast<DownLoadCell *>(list->tableView()->cellForRow({0, row}));
    return cell ? cell->progress()->text() : QString();
}

}  // namespace

TEST(FileScreensInTheProgram, BrowserFileListPreviewUploadsTransfersAndChooser)
{
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    // The gateway parts go in before the login, so the requests that the login sets off already
    // find them. GatewayFiles is built on the outbox, which therefore comes first.
    run.install<GatewayWeb>();
    GatewayOutbox &outbox = run.install<GatewayOutbox>();
    run.install<GatewayFiles>(outbox);


    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    ScreenTestHelpers::settle();
    // Later stages push onto and pop from this one controller, or present over its top screen.
    NavigationController *navigation = ScreenTestHelpers::topScreen(window)->navigationController();
    ASSERT_NE(navigation, nullptr);

    // A page that is a file: the browser's panel hands it to the file list,
    // which downloads it at once.
    auto *browser = qobject_cast<BrowseViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("BrowseViewController")));
    ASSERT_NE(browser, nullptr);
    navigation->pushViewController(browser, false);
    browser->setProperty("url", gateway.baseUrl() + QStringLiteral("web/plan.pdf"));
    // The panel may not exist yet when polling starts, hence the null check before isVisible.
    ASSERT_TRUE(waitUntil([&] { return browser->fileBackView() && browser->fileBackView()->isVisible(); }, 20000));
    ScreenTestHelpers::click(browser->downloadButton());
    // Read straight after the click without a wait: the browser has to push the file list within
    // the click itself.
    auto *list = qobject_cast<DownLoadViewController *>(navigation->topViewController());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->source, 11u);
    // The row's text changes to 点击查看 when the file can be opened, which serves here as the sign
    // that the download has ended.
    ASSERT_TRUE(waitUntil([&] { return rowState(list, 0) == QStringLiteral("点击查看"); }, 20000));
    E2eLaunch::saveScreenshot(window, QStringLiteral("file_list"));

    // The online preview of a document.
    auto document = std::make_shared<PelmoFileModel>();
    document->id = QStringLiteral("doc-minutes");
    // A path without a leading slash. The online preview address is formed around it:
    // zo/docs/minutes.docx becomes /preview/zo/docs/minutes.docx.html.
    document->url = QStringLiteral("zo/docs/minutes.docx");
    document->name = QStringLiteral("minutes.docx");
    document->setFileSize(QStringLiteral("12"));
    // The same company is set on the transfer list further down, which then expects this document
    // among its downloads.
    document->setCoId(QStringLiteral("20001"));
    list->previewFile(document);
    ASSERT_TRUE(waitUntil([&] { return navigation->topViewController() != list; }, 10000));
    auto *online = qobject_cast<BrowseViewController *>(navigation->topViewController());
    ASSERT_NE(online, nullptr);
    // Its address holds zhangwei's session, so the page is served to him.
    EXPECT_EQ(online->url(), gateway.sessionAddress(QStringLiteral("10001"), QStringLiteral("/preview/zo/docs/minutes.docx.html")));
    // The address on the screen shows only what was asked for. The gateway's request log shows
    // that the page was also answered, with status 200.
    EXPECT_TRUE(waitUntil([&] {
        for (const GatewayRequest &r : gateway.requests()) {
            if (r.path == QLatin1String("/preview/zo/docs/minutes.docx.html") && r.status == 200)
                return true;
        }
        return false;
    }, 10000));
    // The condition never holds, so this is a plain pause of 1.5 seconds before the picture, and
    // its result means nothing.
    waitUntil([] { return false; }, 1500);
    E2eLaunch::saveScreenshot(window, QStringLiteral("file_online_preview"));
    navigation->popViewController(false);
    ScreenTestHelpers::settle();

    // The preview screen of a file not stored: a held transfer shows the
    // progress, then the stored document opens by itself.
    gateway.stallDownload(document->url, 2000);
    auto *preview = qobject_cast<FilePreviewViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FilePreviewViewController")));
    ASSERT_NE(preview, nullptr);
    // Despite its name, the url property takes the file model itself, held in the variant as a
    // shared pointer.
    preview->setProperty("url", QVariant::fromValue(document));
    navigation->pushViewController(preview, false);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("file_preview"));
    ScreenTestHelpers::click(preview->downloadBtn());
    ASSERT_TRUE(waitUntil([&] { return preview->progressBackView()->isVisible(); }, 10000));
    E2eLaunch::saveScreenshot(window, QStringLiteral("file_preview_downloading"));
    // The fault stays set until the progress view has been seen and pictured. Once it is cleared
    // the transfer can finish, and a browser on top shows that it did.
    gateway.clearDownloadFault(document->url);
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<BrowseViewController *>(navigation->topViewController()); }, 20000));
    // The file list, the preview and the browser all leave the stack here, and the pointers to
    // them are not used again.
    navigation->popToRootViewController(false);
    ScreenTestHelpers::settle();

    // The upload list of the company files with three picked files.
    CompanyFilesOwner owner;
    auto *uploads = qobject_cast<FileUpLoadViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FileUpLoadViewController")));
    ASSERT_NE(uploads, nullptr);
    uploads->type = 17;
    // The screen gets a plain pointer to a local object, which lives until the end of the test and
    // so outlasts the screen's use of it. It is set before uploadFiles, since the uploads need its
    // parameters.
    uploads->setDelegate(&owner);
    navigation->pushViewController(uploads, false);
    ScreenTestHelpers::settle();
    uploads->uploadFiles({documentCopy(QStringLiteral("notes.txt")), documentCopy(QStringLiteral("office.jpg")),
                          documentCopy(QStringLiteral("plan.pdf"))});
    // Without arguments, uploadFiles returns the list instead of adding to it.
    ASSERT_EQ(uploads->uploadFiles().size(), 3);
    ASSERT_TRUE(waitUntil([&] { return gateway.requests(1111).size() == 3; }, 20000));
    // A request reaching the gateway does not yet mean that the answer is back, so the rows are
    // waited for separately. A missing cell counts as not done, and all three rows must show 上传成功
    // in the same pass.
    ASSERT_TRUE(waitUntil(
        [&] {
            for (int i = 0; i < 3; ++i) {
                auto *cell = qobject_cast<FileuploadTableViewCell *>(uploads->tableView()->cellForRow({0, i}));
                if (!cell || cell->progress()->text() != QStringLiteral("上传成功"))
                    return false;
            }
            return true;
        },
        20000));
    E2eLaunch::saveScreenshot(window, QStringLiteral("file_upload_list"));
    navigation->popToRootViewController(false);
    ScreenTestHelpers::settle();

    // The transfer list of the company, shown modally, on its download page.
    auto *transfers = qobject_cast<FileSystemFileManagerViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FileSystemFileManagerViewController")));
    ASSERT_NE(transfers, nullptr);
    UIViewControllerPelmo::setCoId(transfers, QStringLiteral("20001"));
    ViewController *top = navigation->topViewController();
    // The wrapper gives the modal screen a navigation controller of its own, apart from the one
    // underneath.
    top->presentViewController(new BaseNavViewController(transfers), false);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("file_transfer_uploads"));
    ScreenTestHelpers::click(transfers->btnDownload());
    // One file, although plan.pdf was downloaded as well: only minutes.docx was given company
    // 20001 by this test.
    ASSERT_EQ(transfers->fileDownloadView()->files().size(), 1);
    EXPECT_EQ(transfers->fileDownloadView()->files().first()->name, QStringLiteral("minutes.docx"));
    E2eLaunch::saveScreenshot(window, QStringLiteral("file_transfer_downloads"));
    transfers->backAction();
    ScreenTestHelpers::settle();

    // The chooser offers the document fetched with the right.
    auto *chooser = qobject_cast<LocolFileSelectViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("LocolFileSelectViewController")));
    ASSERT_NE(chooser, nullptr);
    chooser->setProperty("maxSelectCount", 1);
    QVariant chosen;
    auto *holder = new BaseNavViewController(chooser);
    // The callback writes into chosen by reference, so chosen is declared before the holder and
    // stays alive while the chooser is open.
    holder->setFinishActionCallback([&](const QVariant &v) { chosen = v; });
    navigation->topViewController()->presentViewController(holder, false);
    ScreenTestHelpers::settle();
    ASSERT_EQ(chooser->files().size(), 1);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(chooser->tableView(), {0, 0}));
    E2eLaunch::saveScreenshot(window, QStringLiteral("file_chooser"));
    chooser->makeAction();
    // There is no wait, so makeAction must have run the callback before returning. Had it not run,
    // chosen would still be an invalid variant, whose list is empty, and the count would be 0.
    EXPECT_EQ(PelmoFileModel::filesIn(chosen.toList()).size(), 1);
    holder->dismissViewController(false);
    ScreenTestHelpers::settle();

    // The company's folders and their rights from here on.
    GatewayFileSystem fileSystem(gateway);
    fileSystem.install();
    // A company file he may look at but not download (财务报表（保密） keeps
    // its manager zhangwei from downloading): its screen offers 预览, which
    // fetches it for a look only and opens it without the menu.
    auto secret = std::make_shared<FileSystemFileData>();
    secret->id = QStringLiteral("doc-secret");
    secret->url = QStringLiteral("zo/finance/notes.txt");
    secret->name = QStringLiteral("notes.txt");
    secret->setFileSize(QStringLiteral("1"));
    secret->setCoId(QStringLiteral("20001"));
    // These two values together make the case described above: a manager for whom downloading is
    // refused.
    secret->isManager = QStringLiteral("1");
    secret->isDown = QStringLiteral("2");
    auto *look = qobject_cast<FilePreviewViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FilePreviewViewController")));
    ASSERT_NE(look, nullptr);
    // The type is spelled out because the variant must hold a pointer to PelmoFileModel, as it did
    // for the first preview. Left to deduction it would hold a FileSystemFileData pointer, which
    // QVariant treats as a different type.
    look->setProperty("url", QVariant::fromValue<std::shared_ptr<PelmoFileModel>>(secret));
    navigation->pushViewController(look, false);
    ScreenTestHelpers::settle();
    ASSERT_EQ(look->downloadBtn()->currentTitle(), QStringLiteral("预览"));
    ScreenTestHelpers::click(look->downloadBtn());
    // On a timeout the button's current title is printed, which shows the state the screen was
    // left in.
    ASSERT_TRUE(waitUntil([&] { return qobject_cast<BrowseViewController *>(navigation->topViewController()); }, 20000))
        << qPrintable(look->downloadBtn()->currentTitle());
    EXPECT_TRUE(qobject_cast<BrowseViewController *>(navigation->topViewController())->hideRightButton());
    E2eLaunch::saveScreenshot(window, QStringLiteral("file_preview_view_only"));

    // fileSystem was declared after run and is destroyed before it, so the requests still under
    // way are left to finish while both exist.
    E2eLaunch::waitForQuiet(gateway);
}
