#pragma once

// The file list ("DownLoadViewController"): the files of a post, a message
// or a record, one DownLoadCell per file with its download state and
// actions; a tap opens the file (stored and viewable) or its preview.
//
// Inputs by key: "files" (a list of file records, as a QVariantList or a
// QList<shared_ptr<PelmoFileModel>>), "source" (handed to new downloads: 9
// transfer list, 11 browser, 0 otherwise), "autoDownLoad" (the first row
// shown starts its download, once), "talkId" and "dId" (the message that
// carries the files).

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <QVariant>
#include <memory>

class PelmoFileModel;

class DownLoadViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant files READ filesVariant WRITE setFilesVariant)
    Q_PROPERTY(quint64 source MEMBER source)
    Q_PROPERTY(bool autoDownLoad MEMBER autoDownLoad)
    Q_PROPERTY(QString talkId MEMBER talkId)
    Q_PROPERTY(QString dId MEMBER dId)
public:
    explicit DownLoadViewController(QWidget *parent = nullptr);
    ~DownLoadViewController() override;

    QList<std::shared_ptr<PelmoFileModel>> files() const { return m_files; }
    void setFiles(const QList<std::shared_ptr<PelmoFileModel>> &files);
    QVariant filesVariant() const;
    void setFilesVariant(const QVariant &value);
    quint64 source = 0;
    bool autoDownLoad = false;
    QString talkId;
    QString dId;

    // Shows a document without downloading it (the online preview).
    void previewFile(const std::shared_ptr<PelmoFileModel> &file);
    // Office documents, text and PDF, by the exact lower-case extension.
    static bool canPreviewFile(const PelmoFileModel *file);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillDisappear(bool animated) override;

private:
    QList<std::shared_ptr<PelmoFileModel>> m_files;
};
