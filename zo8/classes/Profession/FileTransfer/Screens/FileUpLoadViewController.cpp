/*
 * Lists the member's outbox sends of one message type and turns picked files into new sends. A
 * pick goes from uploadFileAction through pickedItems to uploadFiles, which hands each item to the
 * outbox and puts the returned record at the head of m_uploadFiles. The table callbacks read that
 * list by row, and didSelectRow keeps the tapped row in m_faildIndex for actionSheetClicked to act
 * on. type and pDataId have to be set before the view loads, because loadUploadFiles reads them
 * then.
 */
#include "FileUpLoadViewController.h"

#include "FileScreenImages.h"
#include "FileUpLoadViewControllerDelegate.h"
#include "FileuploadTableViewCell.h"

#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Hub/PelmoMsgSenderModuleProtocol.h"
#include "component/control/media/SelectSourceTools.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/Enum.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/QVRBaseSelectImageToolMutableDictionary.h"
#include "UIKit/QVRImageSelectResult.h"

#include "ui/ActionSheet.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/Window.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {

std::shared_ptr<PelmoMsgSenderModuleProtocol> outbox()
{
    return PelmoMainModule::mainModule()->msgSenderMoudle();
}

QVRDBHelper *db()
{
    return PelmoMainModule::mainModule()->dbModule();
}

}  // namespace

FileUpLoadViewController::FileUpLoadViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    tableView()->registerCell(QStringLiteral("fileUploadCell"), [] { return new FileuploadTableViewCell(); });
}

FileUpLoadViewController::~FileUpLoadViewController() = default;

FileUpLoadViewControllerDelegate *FileUpLoadViewController::delegate() const
{
    // The raw pointer does not notice that its object has gone, but the QPointer becomes null. The
    // flag tells that case from a delegate that never was a QObject; such a delegate is returned
    // as it is, so its owner has to reset it before destroying it.
    if (m_delegateIsObject && !m_delegateObject)
        return nullptr;
    return m_delegate;
}

void FileUpLoadViewController::setDelegate(FileUpLoadViewControllerDelegate *delegate)
{
    m_delegate = delegate;
    // This cast across to an unrelated base works because the delegate interface has virtual
    // functions; it gives null when the delegate is not a QObject.
    m_delegateObject = dynamic_cast<QObject *>(delegate);
    m_delegateIsObject = m_delegateObject != nullptr;
}

void FileUpLoadViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("附件上传"));
    loadUploadFiles();
    UIViewControllerPelmo::setRightBtnImage(this, FileScreenImages::image(QStringLiteral("addicon_type1")),
                                          [this] { uploadFileAction(); });
    tableView()->setTableFooterView(new QWidget());
    tableView()->reloadData();
    // What an earlier run could not settle (the server away, the process
    // ended) is asked now, so the list does not call it failed for nothing.
    for (const auto &entry : m_uploadFiles)
        askServer(entry);
}

void FileUpLoadViewController::uploadStatusChanged(const Notification &notification)
{
    // The notice may concern a send of another list, so both the type and a shown transportId have
    // to match. Ids are compared, not pointers, because the notice may carry a different object
    // for the same send.
    const auto record = PelmoTransportNotification::recordOf<PelmoMsgSenderModel>(notification.object);
    if (!record || record->msgType != type)
        return;
    for (const auto &shown : m_uploadFiles)
        if (shown && shown->transportId() == record->transportId()) {
            askServer(record);
            return;
        }
}

// Without an outbox the caller still gets its answer, done(false), before this returns. done is
// moved in one branch and called in the other, so it is never used after the move.
void FileUpLoadViewController::askServer(const std::shared_ptr<PelmoMsgSenderModel> &entry,
                                         std::function<void(bool sent)> done)
{
    // Asked once per failure: the answer either ends it as sent or leaves
    // it for 重新上传, which asks again.
    if (const auto sender = outbox())
        sender->settleIfHeld(entry, std::move(done));
    else if (done)
        done(false);
}

void FileUpLoadViewController::loadUploadFiles()
{
    m_loaded = true;
    QVRDBHelper *helper = db();
    // Without a database the list is emptied, so rows from an earlier load do not linger.
    if (!helper) {
        m_uploadFiles.clear();
        return;
    }
    const QString mid = PelmoMainModule::mainModule()->mid();
    // Without pDataId, sent entries (status 3) are listed too and can be opened by a tap; with it
    // they are filtered out. userMid keeps out the sends of other members using the same database.
    const QVRDBWhere where = pDataId.isEmpty()
        ? QVRDBWhere(QStringLiteral("userMid=? and msgType=?"), {mid, type})
        : QVRDBWhere(QStringLiteral("userMid=? and belongId=? and msgType=? and transportStatus!=?"),
                     {mid, pDataId, type, 3});
    // The highest id comes first, compared as a number, and at most 1000 rows are loaded.
    // uploadFiles prepends its new records to fit this order.
    m_uploadFiles = helper->search<PelmoMsgSenderModel>(where, QStringLiteral("transportId+0 desc"), 0, 1000);
}

// Brings the different shapes of a pick result into one list with an entry per file. An invalid or
// null result and an unknown type give an empty list without a failure; only a map lacking the
// video path sets videoFailed, so that uploadFileAction can tell the user.
QVariantList FileUpLoadViewController::pickedItems(const QVariant &result, bool *videoFailed)
{
    if (videoFailed)
        *videoFailed = false;
    if (!result.isValid() || result.isNull())
        return {};
    if (result.metaType().id() == QMetaType::QVariantList)
        return result.toList();
    // The album's pictures come as a typed list.
    if (result.metaType() == QMetaType::fromType<QList<QVRImageSelectResultPtr>>()) {
        QVariantList items;
        // Each picture gets a QVariant of its own, because uploadFiles makes one send from each
        // entry.
        for (const QVRImageSelectResultPtr &picture : result.value<QList<QVRImageSelectResultPtr>>())
            items.append(QVariant::fromValue(picture));
        return items;
    }
    if (result.metaType() == QMetaType::fromType<QVRImageSelectResultPtr>())
        return {result};
    if (QVRJsonModel::isModelValue(result)) {
        // A model that is not a file model cannot be uploaded and is dropped.
        if (std::dynamic_pointer_cast<PelmoFileModel>(QVRJsonModel::modelFromValue(result)))
            return {result};
        return {};
    }
    if (result.metaType().id() == QMetaType::QVariantMap) {
        if (!result.toMap().value(PelmoFileUploadModule::kVideoPathKey).toString().isEmpty())
            return {result};
        if (videoFailed)
            *videoFailed = true;
    }
    return {};
}

void FileUpLoadViewController::uploadFileAction()
{
    auto tool = std::make_shared<SelectGroupFileTool>();
    // The result arrives through a callback, possibly after this screen has been destroyed; the
    // QPointer is null then and the pick is ignored.
    QPointer<FileUpLoadViewController> self(this);
    tool->operate(
        this, [](QVariantMap &options) { QVRBaseSelectImageToolMutableDictionary::setSelectImageOption(options, 1); },
        [self](const QVariant &result) {
            if (!self)
                return;
            bool videoFailed = false;
            const QVariantList items = pickedItems(result, &videoFailed);
            if (videoFailed) {
                DialogUtil::sharedInstance()->showDlgTextOnly(self, QStringLiteral("视频保存失败"));
                return;
            }
            if (!items.isEmpty())
                self->uploadFiles(items);
        });
}

void FileUpLoadViewController::uploadFiles(const QVariantList &items)
{
    const auto sender = outbox();
    if (!sender)
        return;
    bool added = false;
    // Each item gets its own request and record, so one file can fail, be retried or be deleted
    // without touching the others: three picked files give three rows.
    for (const QVariant &item : items) {
        // Without a delegate both parameter objects are null and the send is still handed to the
        // outbox.
        FileUpLoadViewControllerDelegate *owner = delegate();
        const auto business = owner ? owner->fessionForUploadFileController(this) : nullptr;
        const auto uploadParam = owner ? owner->fileUploadParamForUploadFileController(this) : nullptr;
        auto request = std::make_shared<FileUploadRequest>();
        request->setFiles({item});
        request->source = source;
        request->setParam(uploadParam);
        request->fileParamName = QStringLiteral("fiUrls");
        // Copied into locals so that the lambda holds values and not this screen.
        const qint64 msgType = type;
        const QString belongId = pDataId;
        auto record = sender->sendMsg(
            business, nullptr,
            [msgType, belongId](const std::shared_ptr<PelmoMsgSenderModel> &entry) {
                // loadUploadFiles selects by these two fields, so a send stored without them would
                // not be found again by the next load. An empty pDataId leaves belongId untouched.
                entry->msgType = msgType;
                if (!belongId.isEmpty())
                    entry->belongId = belongId;
            },
            request, {});
        if (!record)
            continue;
        // Picking A, B and C puts them in the list as C, B, A, above the older rows.
        m_uploadFiles.prepend(record);
        added = true;
    }
    if (added && updated()) {
        tableView()->reloadData();
        if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
            empty->hide();
    }
}

int FileUpLoadViewController::numberOfRowsInSection(TableView *, int)
{
    // The table asks for the row count when it reloads, so the empty-list image follows the list
    // from here.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_uploadFiles.isEmpty());
    return int(m_uploadFiles.size());
}

int FileUpLoadViewController::heightForRow(TableView *, const IndexPath &)
{
    return 60;
}

TableViewCell *FileUpLoadViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // The cast relies on the constructor having registered this identifier with a factory for this
    // cell class; the two have to change together.
    auto *cell = static_cast<FileuploadTableViewCell *>(table->dequeueReusableCell(QStringLiteral("fileUploadCell")));
    cell->configuration(m_uploadFiles.value(indexPath.row));
    return cell;
}

void FileUpLoadViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    // Stored before the sheet opens, because the sheet's callback only delivers a button index.
    m_faildIndex = indexPath;
    const auto record = m_uploadFiles.value(indexPath.row);
    if (!record)
        return;
    // Status 2 is a failed send and offers retry or delete. Status 3 is a sent one and opens
    // below; a tap in any other state does nothing.
    if (record->transportStatus() == 2) {
        QPointer<FileUpLoadViewController> self(this);
        auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(),
                                      {QStringLiteral("重新上传"), QStringLiteral("删除")},
                                      [self](int index, const QString &) {
                                          if (self)
                                              self->actionSheetClicked(index);
                                      });
        sheet->setProperty("tag", 101);
        sheet->show(Window::keyWindow());
        return;
    }
    if (record->transportStatus() != 3)
        return;
    const auto upload = record->firstFile();
    // A sent row whose upload record has gone has nothing to open.
    if (!upload)
        return;
    ViewController *screen = nullptr;
    if (upload->type == QLatin1String("1")) {
        screen = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("KDImageLookViewController"));
        if (screen && !upload->url.isEmpty()) {
            // The upload keeps its parameters as JSON text. The itype in them selects the big
            // image variant, which is appended with "&", so the url needs a query already: one
            // ending in "?id=7" with variant 3 becomes "?id=7&th=3".
            const auto param =
                ServiceParam::initWithParams(QJsonDocument::fromJson(upload->param.toUtf8()).object().toVariantMap());
            const qint64 itype = param ? param->itype() : 0;
            screen->setProperty("bigUrl", QStringLiteral("%1&th=%2").arg(upload->url).arg(Enum::bigImageType(itype)));
        }
    } else {
        screen = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DownLoadViewController"));
        // The pointer is converted to the base type before wrapping, because a QVariant records
        // the exact type it was given.
        if (screen)
            screen->setProperty("files", QVariantList{QVariant::fromValue(std::shared_ptr<PelmoFileModel>(upload))});
    }
    if (!screen)
        return;
    screen->navigationItem()->setTitle(upload->name);
    // Without a navigation controller nothing would take over the new screen, so it is deleted
    // here.
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(screen, true);
    else
        delete screen;
}

void FileUpLoadViewController::actionSheetClicked(int buttonIndex)
{
    const int row = m_faildIndex.row;
    // value() gives a null record when the row is out of range, which ends the call before
    // anything is changed.
    const auto record = m_uploadFiles.value(row);
    if (!record)
        return;
    if (buttonIndex == 0) {
        // Gives the user a response at once; the next configuration of the cell replaces the text
        // with the recorded state. The cast gives null when the table has no cell for the row, and
        // the retry goes ahead regardless.
        if (auto *cell = qobject_cast<FileuploadTableViewCell *>(tableView()->cellForRow(m_faildIndex)))
            cell->progress()->setText(QStringLiteral("等待上传"));
        if (const auto sender = outbox())
            sender->sendMsgRetry(record->transportId(), {});
    } else if (buttonIndex == 1) {
        if (QVRDBHelper *helper = db()) {
            helper->deleteToDB(record);
            // Its attachment set and upload records would otherwise stay
            // behind with nothing to reach them.
            const qint64 id = record->transportId();
            // The request is found by the numeric id, while the upload records refer to it as
            // text, hence the two ways of binding the same id.
            helper->deleteWithClass(QVRRecordClass::of<FileUploadRequest>(),
                                    QVRDBWhere(QStringLiteral("transportId=?"), {id}));
            helper->deleteWithClass(QVRRecordClass::of<PelmoUploadFileModel>(),
                                    QVRDBWhere(QStringLiteral("relateTransportId=?"), {QString::number(id)}));
        }
        // The list has to shrink before the table deletes its row, because numberOfRowsInSection
        // takes the count from it. record is a separate shared pointer and outlives the removal.
        m_uploadFiles.removeAt(row);
        tableView()->deleteRows({m_faildIndex});
    }
}

void FileUpLoadViewController::backAction()
{
    NavigationController *navigation = navigationController();
    // As the only screen in its navigation controller this one has nothing to go back to, so the
    // whole controller is dismissed. The callback is copied first, so the completion does not need
    // this screen to exist.
    if (navigation && navigation->viewControllers().size() == 1) {
        const Callback callback = finishActionCallback();
        navigation->dismissViewController(true, [callback] {
            if (callback)
                callback(QStringLiteral("file"));
        });
        return;
    }
    UIViewControllerPelmo::backAction(this);
}
