/*
 * Runs the upload list through whole sends, from the files passed in to the state text of their
 * rows. The list asks its delegate for the parameters of two calls, 1110 to upload a file and 1111
 * to file it, and the fake gateway answers them while the outbox can refuse or hold a call. Sends
 * finish later, so tests poll the row text with waitFor instead of reading it once. Other tests
 * place entries straight into storage, or have 1115 list what the server already holds, to check
 * how rows recover after a lost answer.
 */
#include "FileScreenFixture.h"

#include "Profession/FileSystem/FileSystemRegistration.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Profession/FileTransfer/Screens/DownLoadViewController.h"
#include "Profession/FileTransfer/Screens/FileUpLoadViewController.h"
#include "Profession/FileTransfer/Screens/FileUpLoadViewControllerDelegate.h"
#include "Profession/FileTransfer/Screens/FileuploadTableViewCell.h"

#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRImageSelectResult.h"

#include "ui/ActionSheet.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"

#include <QDateTime>
#include <QJsonArray>
#include <QJsonObject>
#include <QMutex>

#include <optional>

namespace {

// The company file system's answers: 1110 uploads, 1111 files them.
class FileSystemOwner : public FileUpLoadViewControllerDelegate {
public:
    std::shared_ptr<ServiceParam> fileUploadParamForUploadFileController(FileUpLoadViewController *) override
    {
        // The count and the shared order list let a test see how often the delegate was asked and
        // which question came first.
        ++uploadAsks;
        order << QStringLiteral("upload");
        return ServiceParam::param(1110, QStringLiteral("20001"));
    }
    std::shared_ptr<ServiceParam> fessionForUploadFileController(FileUpLoadViewController *) override
    {
        ++businessAsks;
        order << QStringLiteral("business");
        auto param = ServiceParam::param(1111, QStringLiteral("20001"));
        // These two fields belong to the filing alone. A test looks for classifyId 300 in the 1111
        // requests to see that the delegate's values reach the server.
        param->put(QStringLiteral("classifyId"), QStringLiteral("300"));
        param->put(QStringLiteral("documentType"), QStringLiteral("1"));
        return param;
    }
    int uploadAsks = 0;
    int businessAsks = 0;
    QStringList order;
};

}  // namespace

class UploadListTest : public FileScreenTest {
protected:
    FileUpLoadViewController *list(const QString &pDataId = QString(), bool withDelegate = true)
    {
        auto *screen = qobject_cast<FileUpLoadViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FileUpLoadViewController")));
        // Type, source, record and delegate are set before the push, so they are there when the
        // screen loads. The type selects which outbox entries are listed, and an empty pDataId
        // lists them whatever their record.
        screen->type = 17;
        screen->source = 9;
        screen->pDataId = pDataId;
        if (withDelegate)
            screen->setDelegate(&owner);
        auto *root = new ViewController();
        host(root);
        navigation->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return screen;
    }
    static FileuploadTableViewCell *row(FileUpLoadViewController *screen, int index = 0)
    {
        // Gives null when the table has no such cell, so callers that cannot be sure of the row
        // should go through status().
        return qobject_cast<FileuploadTableViewCell *>(screen->tableView()->cellForRow({0, index}));
    }
    static QString status(FileUpLoadViewController *screen, int index = 0)
    {
        FileuploadTableViewCell *cell = row(screen, index);
        // An empty text for a row that is not there lets waitFor keep polling until it appears.
        return cell ? cell->progress()->text() : QString();
    }
    // An outbox entry as another run left it.
    static PelmoMsgSenderModelPtr entry(qint64 msgType, const QString &belongId, quint64 status,
                                        const QString &mid = kMid)
    {
        auto e = PelmoMsgSenderModel::initWithObject(nullptr);
        e->msgType = msgType;
        e->belongId = belongId;
        e->setUserMid(mid);
        e->setTransportStatus(status);
        // Stored after all fields are set, and with no upload attached. Such a row has only its
        // message status to go by, and a list sees it when it is next opened.
        e->inserToStorage();
        return e;
    }

    // One delegate serves all the lists a test opens, so its counts add up across them.
    FileSystemOwner owner;
};

TEST_F(UploadListTest, StateTextOfARow)
{
    // Failure on either side wins: {3, 1, 2} has a finished upload but a failed message and reads
    // 上传失败. Success needs both at 3, so {3, 1, 1} still waits for the filing. A running upload
    // shows its share, 0.5 giving 50%. Without an upload the first two values are ignored, so {3,
    // 1, 3, false} waits although every number says done.
    const struct {
        quint64 upload;
        float progress;
        quint64 msg;
        bool hasUpload;
        const char *text;
    } cases[] = {
        {2, 0, 1, true, "上传失败"},     {3, 1, 2, true, "上传失败"},  {3, 1, 3, true, "上传成功"},
        {1, 0.5f, 1, true, "上传中...50%"}, {0, 0, 1, true, "等待上传"}, {3, 1, 1, true, "等待上传"},
        {3, 1, 3, false, "等待上传"},    {0, 0, 2, false, "上传失败"},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(FileuploadTableViewCell::statusText(c.upload, c.progress, c.msg, c.hasUpload), QString::fromUtf8(c.text))
            << c.text;
    }
}

TEST_F(UploadListTest, PickResultsBecomeItems)
{
    bool videoFailed = false;
    // A picker may answer with a list, a single image result, a single file, a typed list or a map
    // holding a video path, and each shape has to become a flat list of items.
    EXPECT_EQ(FileUpLoadViewController::pickedItems(QVariantList{1, 2}, &videoFailed).size(), 2);
    EXPECT_EQ(FileUpLoadViewController::pickedItems(QVariant::fromValue(std::make_shared<QVRImageSelectResult>()),
                                                    &videoFailed)
                  .size(),
              1);
    EXPECT_EQ(FileUpLoadViewController::pickedItems(QVariant::fromValue(plan()), &videoFailed).size(), 1);
    // The album answers its pictures as a typed list.
    const QList<QVRImageSelectResultPtr> album{std::make_shared<QVRImageSelectResult>(),
                                               std::make_shared<QVRImageSelectResult>()};
    EXPECT_EQ(FileUpLoadViewController::pickedItems(QVariant::fromValue(album), &videoFailed).size(), 2);
    EXPECT_EQ(FileUpLoadViewController::pickedItems(
                  QVariantMap{{PelmoFileUploadModule::kVideoPathKey, QStringLiteral("/tmp/v.mp4")}}, &videoFailed)
                  .size(),
              1);
    EXPECT_FALSE(videoFailed);
    // A map without the video path means that the video could not be had, which is reported apart
    // from an empty choice.
    EXPECT_TRUE(FileUpLoadViewController::pickedItems(QVariantMap{}, &videoFailed).isEmpty());
    EXPECT_TRUE(videoFailed);
    EXPECT_TRUE(FileUpLoadViewController::pickedItems(QVariant(), &videoFailed).isEmpty());
    // The flag was true after the call before, so this also shows that each call writes it afresh.
    // An invalid QVariant is no choice at all, not a failure.
    EXPECT_FALSE(videoFailed);
}

TEST_F(UploadListTest, ThreeFilesBecomeThreeSendsNewestOnTop)
{
    FileUpLoadViewController *screen = list();
    EXPECT_EQ(screen->navigationItem()->title(), QStringLiteral("附件上传"));
    screen->uploadFiles({documentCopy(QStringLiteral("notes.txt")), documentCopy(QStringLiteral("plan.pdf")),
                         documentCopy(QStringLiteral("minutes.docx"))});
    // Checked straight after the call: the entries exist and the delegate has been asked before
    // any send completes. Each file is a send of its own, so three files give three asks of both
    // kinds, the filing parameters before the upload ones.
    ASSERT_EQ(screen->uploadFiles().size(), 3);
    EXPECT_EQ(owner.businessAsks, 3);
    EXPECT_EQ(owner.uploadAsks, 3);
    EXPECT_EQ(owner.order.mid(0, 2), (QStringList{QStringLiteral("business"), QStringLiteral("upload")}));
    EXPECT_FALSE(UIViewControllerPelmo::noDataView(screen)->isVisible());
    // The files go in as notes, plan, minutes, and each new one lands on top, so the last is row
    // 0.
    EXPECT_EQ(row(screen, 0)->nameLabel()->text(), QStringLiteral("minutes.docx"));
    EXPECT_EQ(row(screen, 2)->nameLabel()->text(), QStringLiteral("notes.txt"));
    for (const auto &e : screen->uploadFiles()) {
        EXPECT_EQ(e->msgType, 17);
    }

    ASSERT_TRUE(waitFor([&] {
        return status(screen, 0) == QStringLiteral("上传成功") && status(screen, 1) == QStringLiteral("上传成功")
            && status(screen, 2) == QStringLiteral("上传成功");
    }));
    const auto filed = gateway.requests(1111);
    ASSERT_EQ(filed.size(), 3);
    for (const auto &r : filed) {
        // The filing must name the uploaded file, so it can go out only after the upload has given
        // a url.
        EXPECT_FALSE(r.value(QStringLiteral("fiUrls")).isEmpty());
        EXPECT_EQ(r.value(QStringLiteral("classifyId")), QStringLiteral("300"));
    }
    const auto upload = screen->uploadFiles().first()->firstFile();
    ASSERT_TRUE(upload);
    EXPECT_EQ(upload->source, 9u);
}

TEST_F(UploadListTest, FailedRowResendsOrIsDeletedWithItsAttachments)
{
    // Only the filing is refused. The upload itself goes through, yet the row must read as failed.
    outbox.refuse(1111, -5, QStringLiteral("目录已删除"));
    FileUpLoadViewController *screen = list();
    screen->uploadFiles({documentCopy(QStringLiteral("notes.txt"))});
    ASSERT_TRUE(waitFor([&] { return status(screen) == QStringLiteral("上传失败"); }));

    ScreenTestHelpers::tapRow(screen->tableView(), {0, 0});
    ActionSheet *sheet = ScreenTestHelpers::visibleActionSheet(window.get());
    ASSERT_TRUE(sheet);
    EXPECT_EQ(sheet->buttonTitleAtIndex(0), QStringLiteral("重新上传"));
    EXPECT_EQ(sheet->buttonTitleAtIndex(1), QStringLiteral("删除"));
    // Held before the resend is chosen, as the row could otherwise reach 上传成功 before the waiting
    // text is read.
    outbox.hold(1111);
    ScreenTestHelpers::chooseSheetItem(QStringLiteral("重新上传"), window.get());
    EXPECT_EQ(status(screen), QStringLiteral("等待上传"));
    outbox.release(1111);
    ASSERT_TRUE(waitFor([&] { return status(screen) == QStringLiteral("上传成功"); }));

    outbox.refuse(1111, -5, QStringLiteral("目录已删除"));
    screen->uploadFiles({documentCopy(QStringLiteral("plan.pdf"))});
    ASSERT_TRUE(waitFor([&] { return status(screen) == QStringLiteral("上传失败"); }));
    // The id is read while the entry is still listed, since the database checks after the deletion
    // need it.
    const qint64 id = screen->uploadFiles().first()->transportId();
    ScreenTestHelpers::tapRow(screen->tableView(), {0, 0});
    ScreenTestHelpers::chooseSheetItem(QStringLiteral("删除"), window.get());
    // The resent notes.txt stays. Only the failed plan.pdf, which as the newest was row 0, is
    // removed.
    ASSERT_EQ(screen->uploadFiles().size(), 1);
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 1);
    const QString key = QString::number(id);
    EXPECT_EQ(db()->rowCount<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("transportId=?"), {key})), 0);
    EXPECT_EQ(db()->rowCount<FileUploadRequest>(QVRDBWhere(QStringLiteral("transportId=?"), {key})), 0);
    // The uploaded file's record points to its send through relateTransportId, not transportId, so
    // deleting by the latter name would leave it behind.
    EXPECT_EQ(db()->rowCount<PelmoUploadFileModel>(QVRDBWhere(QStringLiteral("relateTransportId=?"), {key})), 0);
}

TEST_F(UploadListTest, AFilingWhoseAnswerWasLostShowsAsUploadedOnceTheServerIsFoundToHoldIt)
{
    // Registered before the list opens, so that the company file system can be asked about a
    // filing whose outcome is unknown.
    FileSystemRegistration::registerWithHub();
    gateway.loseAnswers(1111);
    // The folder's list cannot be had at first: nothing can be told.
    bool away = true;
    const qint64 sent = QDateTime::currentMSecsSinceEpoch();
    gateway.on(1115, [&away, sent](const GatewayRequest &r) {
        // An error answer says nothing about the file, so it must not be taken as proof that the
        // filing is missing or that it is there.
        if (away)
            return QJsonObject{{"ret", -1}, {"msg", "系统繁忙"}};
        QJsonArray filed;
        // Both names are listed from the start, so the second half of the test needs no new
        // handler. The entries carry the asking member and a time taken just before the first
        // send.
        for (const char *name : {"plan.pdf", "notes.txt"})
            filed.append(QJsonObject{{"docName", name}, {"mid", r.value("mid")}, {"cdate", sent}});
        return QJsonObject{{"ret", 0}, {"list", filed}};
    });
    FileUpLoadViewController *screen = list();
    screen->uploadFiles({documentCopy(QStringLiteral("notes.txt"))});
    ASSERT_TRUE(waitFor([&] { return status(screen) == QStringLiteral("上传失败") && !gateway.requests(1115).isEmpty(); }));
    // Gives a wrong change of state time to show: after the failed question the row has to stay
    // failed.
    QTest::qWait(200);
    EXPECT_EQ(status(screen), QStringLiteral("上传失败"));

    // Opened again once the server answers: asked, found, shown as sent,
    // with no tap and nothing sent twice.
    away = false;
    screen = list();
    EXPECT_TRUE(waitFor([&] { return status(screen) == QStringLiteral("上传成功"); })) << status(screen).toStdString();
    // Still the single first filing, so the row turned to success by asking and not by sending
    // again.
    EXPECT_EQ(gateway.requests(1111).size(), 1);
    EXPECT_FALSE(ScreenTestHelpers::visibleActionSheet(window.get()));

    // Lost while the list is shown: asked at once.
    screen->uploadFiles({documentCopy(QStringLiteral("plan.pdf"))});
    // The second filing is the one for plan.pdf. Its answer is lost too, and the row must recover
    // without the list being opened again.
    EXPECT_TRUE(waitFor([&] { return gateway.requests(1111).size() == 2 && status(screen) == QStringLiteral("上传成功"); }))
        << status(screen).toStdString();
    EXPECT_EQ(gateway.requests(1111).size(), 2);
}

TEST_F(UploadListTest, ARetryWaitsOutAFilingTheServerMayStillApplyAndFilesItOnce)
{
    FileSystemRegistration::registerWithHub();
    const auto sender = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    ASSERT_TRUE(sender);
    // Sets how long a filing without an answer may still take effect on the server. It is short
    // enough for the test to outlast, and longer than the 300 ms waited before the held filing is
    // let go.
    sender->setStillApplicableMs(1500);
    // The first filing reaches the server, whose front gives up on it (504)
    // while the server holds it; it is filed only when the server lets it go.
    QMutex lock;
    std::optional<GatewayRequest> held;
    QList<QPair<QString, qint64>> filed;
    const auto file = [&](const GatewayRequest &r) {
        // Gateway handlers may run outside the test's thread, so held and filed are touched under
        // this lock.
        QMutexLocker locker(&lock);
        // Keeps what follows the last slash as the name: a url ending in /notes.txt is filed as
        // notes.txt, which is how the 1115 answer lists it.
        filed.append({r.value("fiUrls").section(QLatin1Char('/'), -1), QDateTime::currentMSecsSinceEpoch()});
    };
    // Taken before the handler is replaced, so that later filings can still get the usual answer.
    const FakeGateway::RawHandler publish = gateway.rawHandler(1111);
    gateway.onRaw(1111, [&](const GatewayRequest &r) {
        {
            // The inner block ends the lock before file() is called. file() takes the same mutex,
            // which is not recursive, so holding it here would deadlock.
            QMutexLocker locker(&lock);
            if (!held) {
                held = r;
                GatewayResponse gaveUp;
                gaveUp.status = 504;
                return gaveUp;
            }
        }
        file(r);
        return publish(r);
    });
    gateway.on(1115, [&](const GatewayRequest &r) {
        QMutexLocker locker(&lock);
        QJsonArray list;
        // Built from what has really been filed, so the list is empty until the held request is
        // let go.
        for (const auto &[name, at] : std::as_const(filed))
            list.append(QJsonObject{{"docName", name}, {"mid", r.value("mid")}, {"cdate", at}});
        return QJsonObject{{"ret", 0}, {"list", list}};
    });

    FileUpLoadViewController *screen = list();
    screen->uploadFiles({documentCopy(QStringLiteral("notes.txt"))});
    ASSERT_TRUE(waitFor([&] { return status(screen) == QStringLiteral("上传失败"); }));
    // The list asked at once and found nothing yet.
    ASSERT_TRUE(waitFor([&] { return !gateway.requests(1115).isEmpty(); }));
    QTest::qWait(100);
    EXPECT_EQ(status(screen), QStringLiteral("上传失败"));

    ScreenTestHelpers::tapRow(screen->tableView(), {0, 0});
    ASSERT_TRUE(ScreenTestHelpers::visibleActionSheet(window.get()));
    ScreenTestHelpers::chooseSheetItem(QStringLiteral("重新上传"), window.get());
    // Counted after the resend is chosen, so a higher number at the end shows that the retry went
    // on asking.
    const qsizetype asked = gateway.requests(1115).size();
    QTest::qWait(300);
    {
        // The block frees the mutex again before file() below locks it.
        QMutexLocker locker(&lock);
        ASSERT_TRUE(held);
    }
    file(*held);

    EXPECT_TRUE(waitFor([&] { return status(screen) == QStringLiteral("上传成功"); })) << status(screen).toStdString();
    // Past the wait: nothing more goes out.
    QTest::qWait(1800);
    EXPECT_GT(gateway.requests(1115).size(), asked);
    EXPECT_EQ(gateway.requests(1111).size(), 1);
    QMutexLocker locker(&lock);
    EXPECT_EQ(filed.size(), 1);
}

TEST_F(UploadListTest, ListsTheMembersSendsOfItsTypeAndRecord)
{
    // The quote in the record id would break a query that pasted the id into its text. Around the
    // one expected entry stand a finished send, one for another record, one of another type and
    // one of another member.
    const auto unsent = entry(17, QStringLiteral("p'1"), 2);
    entry(17, QStringLiteral("p'1"), 3);
    const auto other = entry(17, QStringLiteral("p2"), 0);
    entry(5, QStringLiteral("p'1"), 2);
    entry(17, QStringLiteral("p'1"), 2, QStringLiteral("10002"));

    FileUpLoadViewController *screen = list(QStringLiteral("p'1"));
    // For a record the finished send is left out, so only the failed one remains.
    ASSERT_EQ(screen->uploadFiles().size(), 1);
    EXPECT_EQ(screen->uploadFiles().first()->transportId(), unsent->transportId());

    screen = list();
    // Without a record all three entries of type 17 for this member are listed, the finished one
    // too. It reads 等待上传 because it has no upload attached.
    ASSERT_EQ(screen->uploadFiles().size(), 3);
    // Newest first by transport id as a number.
    EXPECT_EQ(screen->uploadFiles().first()->transportId(), other->transportId());
    EXPECT_EQ(status(screen, 0), QStringLiteral("等待上传"));
    EXPECT_EQ(status(screen, 1), QStringLiteral("等待上传"));
    EXPECT_EQ(status(screen, 2), QStringLiteral("上传失败"));

    // Sends made here carry the record.
    screen = list(QStringLiteral("p'1"));
    screen->uploadFiles({documentCopy(QStringLiteral("notes.txt"))});
    EXPECT_EQ(screen->uploadFiles().first()->belongId, QStringLiteral("p'1"));
}

TEST_F(UploadListTest, WithoutADelegateNothingIsSent)
{
    FileUpLoadViewController *screen = list(QString(), false);
    screen->uploadFiles({documentCopy(QStringLiteral("notes.txt"))});
    // The delegate supplies the parameters of both calls, so without one no entry may be made that
    // could never go out.
    EXPECT_TRUE(screen->uploadFiles().isEmpty());
    EXPECT_EQ(screen->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(UIViewControllerPelmo::noDataView(screen)->isVisible());
}

TEST_F(UploadListTest, SentRowsOpenThePictureOrTheFileList)
{
    FileUpLoadViewController *screen = list();
    screen->uploadFiles({documentCopy(QStringLiteral("office.jpg")), documentCopy(QStringLiteral("notes.txt"))});
    ASSERT_TRUE(waitFor([&] {
        return status(screen, 0) == QStringLiteral("上传成功") && status(screen, 1) == QStringLiteral("上传成功");
    }));
    ScreenTestHelpers::tapRow(screen->tableView(), {0, 0});
    auto *files = qobject_cast<DownLoadViewController *>(navigation->topViewController());
    ASSERT_TRUE(files);
    EXPECT_EQ(files->navigationItem()->title(), QStringLiteral("notes.txt"));
    ASSERT_EQ(files->files().size(), 1);
    // The file list is taken off again, because the next check reads the top controller and
    // expects the one opened by the second tap.
    navigation->popViewController(false);
    ScreenTestHelpers::settle();

    ScreenTestHelpers::tapRow(screen->tableView(), {0, 1});
    ViewController *viewer = navigation->topViewController();
    // Compared by class name through the meta object, so the test needs no header of the viewer.
    ASSERT_EQ(QString::fromLatin1(viewer->metaObject()->className()), QStringLiteral("KDImageLookViewController"));
    const auto picture = screen->uploadFiles().at(1)->firstFile();
    // The viewer gets the uploaded picture's url with th=1 added, not the local copy. office.jpg
    // was sent first and is therefore at index 1.
    EXPECT_EQ(viewer->property("bigUrl").toString(), picture->url + QStringLiteral("&th=1"));
    EXPECT_EQ(viewer->navigationItem()->title(), QStringLiteral("office.jpg"));
}

TEST_F(UploadListTest, BackFromAPresentedListDismissesAndReports)
{
    auto *root = new ViewController();
    host(root);
    auto *screen = new FileUpLoadViewController();
    QVariant reported;
    // Set on the list itself, not on the navigation controller around it. The value stays invalid
    // until the callback runs, which is what the wait below looks for.
    screen->setFinishActionCallback([&](const QVariant &v) { reported = v; });
    root->presentViewController(new BaseNavViewController(screen), false);
    ScreenTestHelpers::settle();
    screen->backAction();
    ASSERT_TRUE(waitFor([&] { return reported.isValid(); }, 3000));
    EXPECT_EQ(reported.toString(), QStringLiteral("file"));
}
