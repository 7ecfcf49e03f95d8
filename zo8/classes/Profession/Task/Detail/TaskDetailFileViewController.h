#pragma once

// The files tab of the task detail, and the base of the other entities'
// file tabs: this member's uploads still in the outbox on top, then the
// server's files page after page (newest first, nextId). Adding files sends
// each through the outbox (the upload, then the business request that
// attaches it); a failed upload can be sent again or dropped; a file opens
// in the picture viewer or the preview screen; the swipe or a long press
// deletes a file on the server. What differs between entities goes through
// the six hooks below.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Profession/FileTransfer/Cells/FileEditDelegate.h"

#include <QList>
#include <QVariant>
#include <functional>
#include <memory>

class PelmoFileModel;
class PelmoMsgSenderModel;
class ServiceParam;
class TaskData;
class WorkFileData;

class TaskDetailFileViewController : public QVRRefreshBaseViewController,
                                     public FileEditDelegate,
                                     public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant task READ taskValue WRITE setTaskValue)
public:
    explicit TaskDetailFileViewController(QWidget *parent = nullptr);
    ~TaskDetailFileViewController() override;

    QVariant taskValue() const;
    void setTaskValue(const QVariant &value);
    std::shared_ptr<TaskData> task() const { return m_task; }

    // The owner's upload parameters and the business request of each file.
    std::function<std::shared_ptr<ServiceParam>()> fileUploadParam;
    std::function<std::shared_ptr<ServiceParam>()> fession;

    // The hooks.
    virtual qint64 itype() const { return 720; }
    virtual qint64 getDeleteFileTag() const { return 721; }
    virtual quint64 source() const { return 4; }
    virtual qint64 msgType() const { return 14; }
    virtual QString belongId() const;
    virtual void setupParam(ServiceParam &param) const;

    // Rows: outbox records (PelmoMsgSenderModel) and files (WorkFileData).
    const QVariantList &fileDatas() const { return m_fileDatas; }
    // 20 rows on a 414-point screen, else 14.
    static int pageRows();

    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    void update() override;
    void uploadFileAction();
    void uploadFiles(const QVariantList &items);
    void deleteFile(const std::shared_ptr<WorkFileData> &file);
    std::shared_ptr<WorkFileData> lastDeleteFile() const { return m_deleteFile; }

    QList<TableViewRowAction> rightButtons() override;
    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    // After the refresh controls, the container's header follows the list.
    void scrollViewDidScroll(TableView *tableView) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void openFile(const std::shared_ptr<PelmoFileModel> &file, bool autoDownLoad);
    void failedUpload(const std::shared_ptr<PelmoMsgSenderModel> &record, const IndexPath &indexPath);
    ViewController *host() const;
    QString stampCoId() const;
    // A failed upload that may have reached the server: asked of it, and
    // listed only when the server lacks it or cannot tell.
    void askServer(const std::shared_ptr<PelmoMsgSenderModel> &record);
    void showUnsent(const std::shared_ptr<PelmoMsgSenderModel> &record);

    std::shared_ptr<TaskData> m_task;
    QVariantList m_fileDatas;
    std::shared_ptr<WorkFileData> m_deleteFile;
};
