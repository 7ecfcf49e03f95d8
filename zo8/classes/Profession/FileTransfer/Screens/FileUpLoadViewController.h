#pragma once

// The attachment upload list ("FileUpLoadViewController", "附件上传"): picks
// files and sends each as its own outbox entry (the business request from
// the delegate, the file as its attachment), and shows those sends with
// their live state. A failed send can be sent again or deleted; a finished
// one opens the picture viewer or the file's list.
//
// Inputs: "type" (the outbox message type the sends are filed and listed
// under), "source" (handed to each upload), "pDataId" (the record the
// attachments belong to: sends carry it and only its unsent entries are
// listed), the delegate.

#include "Core/Screens/BaseTableViewController.h"

#include "ui/IndexPath.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

class FileUpLoadViewControllerDelegate;
class PelmoMsgSenderModel;

class FileUpLoadViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(qint64 type MEMBER type)
    Q_PROPERTY(quint64 source MEMBER source)
    Q_PROPERTY(QString pDataId MEMBER pDataId)
public:
    explicit FileUpLoadViewController(QWidget *parent = nullptr);
    ~FileUpLoadViewController() override;

    qint64 type = 0;
    quint64 source = 0;
    QString pDataId;

    // Not owned. A delegate that is a QObject is dropped when it goes.
    FileUpLoadViewControllerDelegate *delegate() const;
    void setDelegate(FileUpLoadViewControllerDelegate *delegate);

    QList<std::shared_ptr<PelmoMsgSenderModel>> uploadFiles() const { return m_uploadFiles; }
    // Sends each picked item as its own outbox entry; new rows go on top.
    void uploadFiles(const QVariantList &items);
    // The items of a pick result; `videoFailed` when a recorded video has no
    // path.
    static QVariantList pickedItems(const QVariant &result, bool *videoFailed);
    void uploadFileAction();
    void loadUploadFiles();
    void backAction() override;
    IndexPath faildIndex() const { return m_faildIndex; }
    // The failed row's sheet: 0 "重新上传", 1 "删除", anything else nothing.
    void actionSheetClicked(int buttonIndex);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void uploadStatusChanged(const Notification &notification) override;

    // A failed send that may have reached the server (its answer was lost)
    // is asked of the server and taken as sent when the server has it;
    // done(true) then, done(false) when it lacks it, cannot tell, or the
    // send never reached it. On the main thread.
    static void askServer(const std::shared_ptr<PelmoMsgSenderModel> &entry, std::function<void(bool sent)> done = {});

protected:
    void viewDidLoad() override;

private:
    QList<std::shared_ptr<PelmoMsgSenderModel>> m_uploadFiles;
    FileUpLoadViewControllerDelegate *m_delegate = nullptr;
    QPointer<QObject> m_delegateObject;
    bool m_delegateIsObject = false;
    bool m_loaded = false;
    IndexPath m_faildIndex;
};
