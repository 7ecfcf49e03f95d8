/*
 * Keeps one list, m_fileDatas, in which outbox records of uploads stand above the files the server
 * returned, and draws it as a table. A first-page load rebuilds the list from the local database
 * and the server's answer; later pages are appended, with the last file's id as the cursor. Picked
 * items go through the outbox one by one, and the end of an upload calls update(), which loads the
 * first page again. Failed uploads that may have arrived are held back until the outbox has asked
 * the server. Rows are told apart by a cast, so code that walks the list has to expect both kinds.
 */
#include "TaskDetailFileViewController.h"

#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/Screens/TaskDetailViewController.h"
#include "Profession/Task/Model/TaskStore.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/FileTransfer/Cells/FileSingleTableViewCell.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Profession/FileTransfer/Model/WorkFileData.h"
#include "Profession/FileTransfer/Screens/FilePreviewViewController.h"
#include "Profession/FileTransfer/Screens/FileUpLoadViewController.h"
#include "Profession/FileTransfer/Screens/FileuploadTableViewCell.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Message/Sender/PelmoOutboxFailures.h"
#include "component/control/media/SelectSourceTools.h"

#include "UIKit/DialogUtil.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"
#include "UIKit/QVRScreen.h"

#include "ui/ActionSheet.h"
#include "ui/AlertView.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"

#include <QPointer>

namespace {

// Doubles as the type test for a row: the cast gives null when the row holds the other kind, and
// callers branch on that.
template <class T>
std::shared_ptr<T> fileRow(const QVariant &row)
{
    return std::dynamic_pointer_cast<T>(QVRJsonModel::modelFromValue(row));
}

// The parameter turns both kinds of row into the base pointer, so each QVariant in the list holds
// the same type and fileRow can read it back.
QVariant asRow(const QVRJsonModelPtr &record)
{
    return QVariant::fromValue(record);
}

// Null when the hub's sender is of another type; callers check before using it.
std::shared_ptr<PelmoMsgSenderModule> taskFilesOutbox()
{
    return std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
}

// A failed upload whose answer was lost may be among the server's files
// already: its row waits for the server's word, so it never shows twice.
bool mayBeHeld(const std::shared_ptr<PelmoMsgSenderModel> &record)
{
    // Status 2 is a failed upload and 3 a sent one. A record that failed with sentAt still 0 never
    // left, so it is listed at once without a question to the server.
    return record->transportStatus() == 2 && record->sentAt > 0 && PelmoOutboxFailures::deliveredCheck(record->msgType);
}

}  // namespace

TaskDetailFileViewController::TaskDetailFileViewController(QWidget *parent) : QVRRefreshBaseViewController(parent) {}

TaskDetailFileViewController::~TaskDetailFileViewController() = default;

QVariant TaskDetailFileViewController::taskValue() const
{
    return m_task ? QVariant::fromValue(QVRJsonModelPtr(m_task)) : QVariant();
}

void TaskDetailFileViewController::setTaskValue(const QVariant &value)
{
    // A value that holds no TaskData clears the task. The rows already shown stay until the next
    // load.
    m_task = std::dynamic_pointer_cast<TaskData>(QVRJsonModel::modelFromValue(value));
}

QString TaskDetailFileViewController::belongId() const
{
    // The null string for "no task" matters: uploadFiles tests isNull() and then leaves the
    // record's own belongId alone.
    return m_task ? m_task->tkId : QString();
}

void TaskDetailFileViewController::setupParam(ServiceParam &param) const
{
    param.put(QStringLiteral("tkId"), belongId());
}

int TaskDetailFileViewController::pageRows()
{
    return QVRScreen::width() == 414 ? 20 : 14;
}

ViewController *TaskDetailFileViewController::host() const
{
    // Sheets and requests are tied to the containing screen when there is one. The cast is needed
    // because a const method hands out a non-const controller.
    return parentViewController() ? parentViewController() : const_cast<TaskDetailFileViewController *>(this);
}

QString TaskDetailFileViewController::stampCoId() const
{
    ViewController *parent = parentViewController();
    // The parent is asked only when it sits in a navigation stack; otherwise this controller
    // answers for itself.
    const QString company = parent && parent->navigationController() ? UIViewControllerPelmo::coId(parent)
                                                                     : UIViewControllerPelmo::coId(this);
    // A detail opened without a company works in the task's.
    return company.isEmpty() && m_task ? m_task->coId() : company;
}

void TaskDetailFileViewController::viewDidLoad()
{
    QVRRefreshBaseViewController::viewDidLoad();
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this)) {
        empty->setImage(PelmoImage::imageNamed(QStringLiteral("data_null_canAdd_icon")));
        // Centres the 123-point picture: on a 414-point screen x is 207 - 62 = 145, which leaves
        // 146 points on the right.
        empty->setGeometry(QVRScreen::width() / 2 - 62, 100, 123, 138);
        empty->setParent(tableView());
        // Starts hidden; numberOfRowsInSection decides on each reload whether it shows.
        empty->hide();
    }
    // cellForRow casts dequeued cells statically, so each identifier must stay paired with the
    // class registered here.
    tableView()->registerCell(QStringLiteral("fileCell"), [] { return new FileSingleTableViewCell; });
    tableView()->registerCell(QStringLiteral("fileUploadCell"), [] { return new FileuploadTableViewCell; });
    auto *footer = new QWidget;
    footer->setFixedSize(QVRScreen::width(), 100);
    tableView()->setTableFooterView(footer);
}

void TaskDetailFileViewController::loadDataFromService(const QVariant &nextId, Completion)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    const int size = pageRows();
    auto param = ServiceParam::param(itype());
    param->setSize(size);
    param->setNextId(nextId);
    setupParam(*param);
    // An invalid or null cursor means the first page. That is also what nextId() yields when the
    // list ends in something other than a server file.
    const bool first = !nextId.isValid() || nextId.isNull();
    // The answer can arrive after the tab is gone. The guarded pointer turns null then, and the
    // callbacks test it first.
    QPointer<TaskDetailFileViewController> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self, first, size](const QVRResponsePtr &response) {
            if (!self)
                return;
            // Must be set before the reload below: the empty picture is shown only once the data
            // source counts as the server.
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            QList<std::shared_ptr<WorkFileData>> files;
            const auto objects = response ? response->getArrayObjects(&WorkFileData::staticMetaObject)
                                                .value_or(QList<QVRJsonModelPtr>())
                                          : QList<QVRJsonModelPtr>();
            for (const auto &object : objects) {
                if (auto file = std::dynamic_pointer_cast<WorkFileData>(object))
                    files.append(file);
            }
            // Read when the answer arrives, and stamped on each file of the page before it becomes
            // a row.
            const QString company = self->stampCoId();
            QVariantList rows;
            QList<std::shared_ptr<PelmoMsgSenderModel>> unsure;
            // The first page starts from nothing: what is neither found in the database nor in the
            // answer drops out of the list, including pages loaded earlier.
            if (first) {
                if (QVRDBMapper *db = TaskStore::db()) {
                    // Finds this member's unfinished uploads for this entity by the same msgType
                    // and belongId that uploadFiles writes. The +0 makes the database sort the ids
                    // as numbers, so 10 comes before 9; showUnsent relies on this falling order.
                    const auto records = db->search<PelmoMsgSenderModel>(
                        QVRDBWhere(QStringLiteral("userMid=? and belongId=? and msgType=? and transportStatus!=3"),
                                   {TaskStore::me(), self->belongId(), self->msgType()}),
                        QStringLiteral("transportId+0 desc"), 0, 1000, true);
                    for (const auto &record : records) {
                        if (mayBeHeld(record))
                            unsure.append(record);
                        else
                            rows.append(asRow(record));
                    }
                }
            } else {
                // Taken when the answer arrives, not when the request left, so uploads added or
                // files removed in between are respected.
                rows = self->m_fileDatas;
            }
            for (const auto &file : files) {
                file->setCoId(company);
                rows.append(asRow(file));
            }
            self->m_fileDatas = rows;
            self->tableView()->reloadData();
            if (self->footView()) {
                self->footView()->loadFinish();
                // A full page suggests that more follow. With 14 asked, 14 files keep the footer
                // active and 13 end the list; a total of exactly 28 takes a third, empty answer to
                // end it.
                self->footView()->setHasMore(files.size() >= size);
            }
            if (self->headView())
                self->headView()->loadFinish();
            // Asked only after the new list is in place. Without an outbox, askServer inserts the
            // row at once, and an earlier call would be overwritten by the assignment above.
            for (const auto &record : unsure)
                self->askServer(record);
        },
        [self](const QVRResponsePtr &) {
            // On failure the rows stay as they were and only the refresh controls are released.
            // The data source is not touched, so a failed first load does not bring up the empty
            // picture.
            if (!self)
                return;
            if (self->footView())
                self->footView()->loadFinish();
            if (self->headView())
                self->headView()->loadFinish();
        });
    UIViewControllerPelmo::setRequest(this, request);
}

void TaskDetailFileViewController::askServer(const std::shared_ptr<PelmoMsgSenderModel> &record)
{
    const auto sender = taskFilesOutbox();
    // With nobody to ask, the upload is shown as failed rather than kept from the user.
    if (!sender) {
        showUnsent(record);
        return;
    }
    QPointer<TaskDetailFileViewController> self(this);
    // Held: settled as sent, and the server's row is the one shown.
    sender->settleIfHeld(record, [self, record](bool sent) {
        if (self && !sent)
            self->showUnsent(record);
    });
}

void TaskDetailFileViewController::showUnsent(const std::shared_ptr<PelmoMsgSenderModel> &record)
{
    // The record may have been settled as sent while the question was under way; the server's own
    // row stands for it then.
    if (record->transportStatus() == 3)
        return;
    // Finds the place among the leading outbox records, which run from the highest transportId
    // down; the first server file ends that block. With records 9 and 5 above the files, record 7
    // passes 9, stops at 5 and is inserted at index 1. A record that is already listed is met
    // before any smaller id, so it is not added twice.
    qsizetype at = 0;
    for (; at < m_fileDatas.size(); ++at) {
        const auto shown = fileRow<PelmoMsgSenderModel>(m_fileDatas.at(at));
        if (!shown)
            break;
        if (shown->transportId() == record->transportId())
            return;
        if (shown->transportId() < record->transportId())
            break;
    }
    m_fileDatas.insert(at, asRow(record));
    tableView()->reloadData();
}

QVariant TaskDetailFileViewController::nextId()
{
    if (m_fileDatas.isEmpty())
        return QVariant();
    const auto last = fileRow<WorkFileData>(m_fileDatas.last());
    // The cursor is the tfId of the last server file. A list that holds nothing but outbox records
    // has no cursor, and the next load counts as a first page.
    return last ? QVariant(last->tfId.toLongLong()) : QVariant();
}

void TaskDetailFileViewController::update()
{
    // Reloads from the first page, so the list shrinks back to one page of files plus the open
    // uploads.
    loadDataFromService(QVariant(), {});
}

// ---------------------------------------------------------------- uploads

void TaskDetailFileViewController::uploadFileAction()
{
    auto tool = std::make_shared<SelectGroupFileTool>();
    QPointer<TaskDetailFileViewController> self(this);
    tool->operate(host(), [](QVariantMap &) {}, [self](const QVariant &result) {
        if (!self)
            return;
        // A video that could not be saved is reported through this flag, and then none of the
        // picked items is uploaded, not even the good ones.
        bool videoFailed = false;
        const QVariantList items = FileUpLoadViewController::pickedItems(result, &videoFailed);
        if (videoFailed) {
            DialogUtil::sharedInstance()->showDlgTextOnly(self, QStringLiteral("视频保存失败"));
            return;
        }
        self->uploadFiles(items);
    });
}

void TaskDetailFileViewController::uploadFiles(const QVariantList &items)
{
    const auto sender = taskFilesOutbox();
    if (!sender || items.isEmpty())
        return;
    // Built once and shared by all requests of this batch, whereas fession is called anew for each
    // item.
    const auto uploadParam = fileUploadParam ? fileUploadParam() : nullptr;
    const QString company = stampCoId();
    int added = 0;
    QPointer<TaskDetailFileViewController> self(this);
    // One request and one outbox record per item, so each file can fail, be sent again or be
    // dropped without touching the others.
    for (const QVariant &item : items) {
        auto request = std::make_shared<FileUploadRequest>();
        request->setCoId(company);
        request->setFiles({item});
        request->source = source();
        request->setParam(uploadParam);
        request->fileParamName = QStringLiteral("fiIds");
        const qint64 type = msgType();
        const QString belong = belongId();
        // The entry callback fills the fields by which the first-page load later finds the record
        // in the database. Without them the upload would be missing from the list after the next
        // refresh.
        const auto record = sender->sendMsg(
            fession ? fession() : nullptr, nullptr,
            [type, belong](const std::shared_ptr<PelmoMsgSenderModel> &entry) {
                entry->msgType = type;
                if (!belong.isNull())
                    entry->belongId = belong;
            },
            request,
            [self](bool, const QVRResponsePtr &result) {
                // Runs for success and failure alike, since the flag is not read; in both cases
                // the reload sorts out what is still open.
                if (!self)
                    return;
                // A finished upload comes back among the server's files.
                self->update();
                if (result)
                    DialogUtil::sharedInstance()->showDlgTextOnly(self, result->getErrorObject().toString());
            });
        // No record means the outbox did not take the item; it gets no row and is not counted.
        if (!record)
            continue;
        record->setCoId(company);
        // Each new record goes to the top, so items picked as A, B, C are listed as C, B, A, above
        // older uploads and all files.
        m_fileDatas.prepend(asRow(record));
        ++added;
    }
    // One reload for the whole batch, and none when no item was taken.
    if (added > 0) {
        tableView()->reloadData();
        if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
            empty->hide();
    }
}

// ---------------------------------------------------------------- deleting

QList<TableViewRowAction> TaskDetailFileViewController::rightButtons()
{
    const QString me = TaskStore::me();
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    // The button is withheld only when all three tests fail: not the principal, no role above 1
    // and no entity id. For a task with an id, an ordinary member is therefore offered it too.
    const bool principal = m_task && m_task->prinId == me;
    const bool admin = hub && hub->userRoleId(UIViewControllerPelmo::coId(this)) > 1;
    // The server decides; the button is offered as the owner gives it.
    if (!principal && !admin && belongId().isEmpty())
        return {};
    // The handler is left empty; trailingSwipeActions puts one on each of the cell's actions.
    return {TableViewRowAction{QStringLiteral("删除"), QColor(0xFF, 0x3B, 0x30), false, {}}};
}

QList<TableViewRowAction> TaskDetailFileViewController::trailingSwipeActions(TableView *table, const IndexPath &indexPath)
{
    // Outbox rows use another cell class, so the cast fails for them and they get no swipe
    // actions.
    auto *cell = qobject_cast<FileSingleTableViewCell *>(table->cellForRow(indexPath));
    if (!cell)
        return {};
    QList<TableViewRowAction> actions = cell->rightUtilityButtons();
    QPointer<TaskDetailFileViewController> self(this);
    for (int i = 0; i < actions.size(); ++i) {
        // The cell is guarded as well as the controller, because the table may have dropped it by
        // the time the button is tapped. The file is read from the cell at that moment.
        actions[i].handler = [self, i, cell = QPointer<FileSingleTableViewCell>(cell)](const IndexPath &) {
            if (!self || !cell)
                return;
            // Index 0 is the delete button, the first one rightButtons returns. A file of another
            // type casts to null, which deleteFile ignores.
            if (i == 0) {
                self->m_deleteFile = std::dynamic_pointer_cast<WorkFileData>(cell->file());
                self->deleteFile(self->m_deleteFile);
            }
            cell->hideSwipeActions();
        };
    }
    return actions;
}

void TaskDetailFileViewController::tableViewCell(TableViewCell *cell, const QString &, const QVariant &object)
{
    // Long press on any file row: no right test, the server decides.
    const auto file = std::dynamic_pointer_cast<WorkFileData>(object.value<std::shared_ptr<PelmoFileModel>>());
    // A row below 0 means the cell no longer belongs to the table, so there is nothing to act on.
    if (!file || tableView()->indexPathForCell(cell).row < 0)
        return;
    m_deleteFile = file;
    QPointer<TaskDetailFileViewController> self(this);
    auto *sheet = new ActionSheet(file->name, QStringLiteral("取消"), QStringLiteral("删除"), {},
                                  [self](int, const QString &title) {
                                      // The sheet reports the title of the button, so cancelling
                                      // matches nothing and leaves the file alone.
                                      if (self && title == QStringLiteral("删除"))
                                          self->deleteFile(self->m_deleteFile);
                                  });
    sheet->show(QVRScreen::keyWindow());
}

void TaskDetailFileViewController::deleteFile(const std::shared_ptr<WorkFileData> &file)
{
    if (!file)
        return;
    QPointer<TaskDetailFileViewController> self(this);
    auto *alert = new AlertView(QStringLiteral("删除文件"), QString(), QStringLiteral("取消"), {QStringLiteral("确定")});
    // The handler holds the file by shared pointer, which keeps it alive through the dialog and
    // the request even if the list is rebuilt meanwhile.
    alert->setHandler([self, file](int, const QString &button) {
        if (!self || button != QStringLiteral("确定"))
            return;
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        auto *network = hub ? hub->networkModule().get() : nullptr;
        auto *net = dynamic_cast<PelmoNetModule *>(network);
        if (!net)
            return;
        const QString company = UIViewControllerPelmo::coId(self);
        // The company is passed only when it is known; otherwise the request is built from the tag
        // alone.
        auto param = company.isEmpty() ? ServiceParam::param(self->getDeleteFileTag())
                                       : ServiceParam::param(self->getDeleteFileTag(), company);
        param->put(QStringLiteral("tfId"), file->tfId);
        net->baseNetworkTask(
            param,
            [self, file](const QVRResponsePtr &) {
                if (!self)
                    return;
                // Looks the row up again by tfId instead of keeping an index or pointer: a refresh
                // during the request may have moved the row or replaced its object. Outbox records
                // cast to null and are passed over.
                for (qsizetype i = 0; i < self->m_fileDatas.size(); ++i) {
                    const auto row = fileRow<WorkFileData>(self->m_fileDatas.at(i));
                    if (row && row->tfId.toLongLong() == file->tfId.toLongLong()) {
                        self->m_fileDatas.removeAt(i);
                        break;
                    }
                }
                self->tableView()->reloadData();
            },
            [self](const QVRResponsePtr &error) {
                if (!self)
                    return;
                // The file keeps its row on failure, as it is removed only after the server
                // agreed. An error of another type yields an empty text.
                const auto failure = std::dynamic_pointer_cast<PelmoResponseModel>(error);
                DialogUtil::sharedInstance()->showDlgTextOnly(self->host(), failure ? failure->msg : QString());
            },
            self->host());
    });
    alert->show(QVRScreen::keyWindow());
}

// ---------------------------------------------------------------- table

int TaskDetailFileViewController::numberOfRowsInSection(TableView *, int)
{
    // Counting rows also switches the empty picture, so each reload keeps it in step. An empty
    // list before the first answer shows nothing, as it may just not be loaded yet.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_fileDatas.isEmpty()
                          && UIViewControllerPelmo::dataSource(this) == UIViewControllerPelmo::kDataSourceServer);
    return int(m_fileDatas.size());
}

int TaskDetailFileViewController::heightForRow(TableView *, const IndexPath &)
{
    // Upload rows take the file cell's height too, so a row does not jump when a file replaces its
    // upload.
    return FileSingleTableViewCell::rowHeight();
}

TableViewCell *TaskDetailFileViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // value() gives an invalid QVariant for an index outside the list, where at() would assert.
    const QVariant row = m_fileDatas.value(indexPath.row);
    if (const auto record = fileRow<PelmoMsgSenderModel>(row)) {
        auto *cell = static_cast<FileuploadTableViewCell *>(table->dequeueReusableCell(QStringLiteral("fileUploadCell")));
        cell->configuration(record);
        return cell;
    }
    auto *cell = static_cast<FileSingleTableViewCell *>(table->dequeueReusableCell(QStringLiteral("fileCell")));
    cell->setEditDelegate(this);
    cell->setDelegate(this);
    // The second argument is true for the final row alone: with 5 rows, for row 4.
    cell->configuration(fileRow<WorkFileData>(row), indexPath.row == m_fileDatas.size() - 1, 711, 1);
    return cell;
}

void TaskDetailFileViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    const QVariant row = m_fileDatas.value(indexPath.row);
    if (const auto file = fileRow<WorkFileData>(row)) {
        openFile(file, true);
        return;
    }
    const auto record = fileRow<PelmoMsgSenderModel>(row);
    if (!record)
        return;
    // A failed upload offers retry or removal, and a sent one opens its first file. In the other
    // states a tap does nothing.
    if (record->transportStatus() == 2) {
        failedUpload(record, indexPath);
    } else if (record->transportStatus() == 3) {
        if (const auto first = record->firstFile())
            openFile(first, false);
    }
}

void TaskDetailFileViewController::failedUpload(const std::shared_ptr<PelmoMsgSenderModel> &record, const IndexPath &indexPath)
{
    QPointer<TaskDetailFileViewController> self(this);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(),
                                  {QStringLiteral("重新上传"), QStringLiteral("删除")},
                                  [self, record, indexPath](int, const QString &title) {
                                      if (!self)
                                          return;
                                      if (title == QStringLiteral("重新上传")) {
                                          // The cell is looked up when the button is tapped; a row
                                          // scrolled out of view gives null and just misses the
                                          // waiting text.
                                          if (auto *cell = qobject_cast<FileuploadTableViewCell *>(
                                                  self->tableView()->cellForRow(indexPath)))
                                              cell->progress()->setText(QStringLiteral("等待上传"));
                                          // A resend the server turns out to hold already
                                          // leaves its row at once.
                                          if (const auto sender = taskFilesOutbox())
                                              sender->sendMsgRetry(record->transportId(), [self](bool, const QVRResponsePtr &) {
                                                  if (self)
                                                      self->update();
                                              });
                                      } else if (title == QStringLiteral("删除")) {
                                          // The record has to leave the database as well as the
                                          // list, or the next first-page load would bring the row
                                          // back.
                                          if (QVRDBMapper *db = TaskStore::db())
                                              db->deleteToDB(record);
                                          for (qsizetype i = 0; i < self->m_fileDatas.size(); ++i) {
                                              if (fileRow<PelmoMsgSenderModel>(self->m_fileDatas.at(i)) == record) {
                                                  self->m_fileDatas.removeAt(i);
                                                  break;
                                              }
                                          }
                                          self->tableView()->reloadData();
                                      }
                                  });
    sheet->show(QVRScreen::keyWindow());
}

void TaskDetailFileViewController::openFile(const std::shared_ptr<PelmoFileModel> &file, bool autoDownLoad)
{
    ViewController *parent = parentViewController();
    // The parent's navigation stack is preferred; without any stack there is nowhere to push, and
    // the tap has no effect.
    NavigationController *navigation =
        parent && parent->navigationController() ? parent->navigationController() : navigationController();
    if (!navigation)
        return;
    if (file->type == QLatin1String("1")) {
        ViewController *viewer =
            ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("KDImageLookViewController"));
        if (!viewer)
            return;
        viewer->setProperty("bigUrl", QStringLiteral("%1&th=%2").arg(file->url).arg(1));
        viewer->navigationItem()->setTitle(file->name);
        navigation->pushViewController(viewer, true);
        return;
    }
    // A file that is already cached and can be previewed skips the download screen. This holds for
    // server files alone, since sent uploads are opened with autoDownLoad false.
    if (autoDownLoad && FilePreviewViewController::cachedFile(file.get())
        && FilePreviewViewController::canPreviewFile(file.get())) {
        FilePreviewViewController::previewFile(file, this);
        return;
    }
    ViewController *preview =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FilePreviewViewController"));
    if (!preview)
        return;
    // Set only when wanted, so the screen otherwise keeps its own default.
    if (autoDownLoad)
        preview->setProperty("autoDownLoad", true);
    // Despite its name, this property receives the whole file model, not an address.
    preview->setProperty("url", QVariant::fromValue(file));
    navigation->pushViewController(preview, true);
}

void TaskDetailFileViewController::scrollViewDidScroll(TableView *table)
{
    QVRRefreshBaseViewController::scrollViewDidScroll(table);
    // Subclasses may sit in other containers; the cast is null there and no header is moved.
    if (auto *container = qobject_cast<TaskDetailViewController *>(fatherController()))
        container->slideHead(table->contentOffsetY());
}
