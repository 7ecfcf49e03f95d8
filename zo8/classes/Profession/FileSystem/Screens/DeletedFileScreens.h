#pragma once

// The file system's management menu ("管理", one row to the deleted company
// files) and the deleted-files list: deleted entries page by page, each
// restorable with a swipe button "恢复" (own files always, company files
// for roles above 1). A restore posts "RestoreFileSuccessNotification", on
// which the browsers reload.

#include "Core/Screens/BaseTableViewController.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/FileTransfer/Cells/FileEditDelegate.h"

#include <QList>
#include <functional>
#include <memory>

class FileSystemFileData;

class ManageViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ManageViewController");

    explicit ManageViewController(QWidget *parent = nullptr);

    void openDeletedFiles();
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
};

class DeletedFileListViewController : public QVRRefreshBaseViewController, public FileEditDelegate {
    Q_OBJECT
    Q_PROPERTY(QString ownType MEMBER m_ownType)
public:
    static inline const QString kIdentifier = QStringLiteral("DeletedFileListViewController");
    static constexpr qint64 kListRequest = 1130;
    static constexpr qint64 kRestoreRequest = 1131;

    using PageCompletion = std::function<void(const QList<std::shared_ptr<FileSystemFileData>> &page, bool ok)>;

    explicit DeletedFileListViewController(QWidget *parent = nullptr);

    QString ownType() const { return m_ownType; }
    QList<std::shared_ptr<FileSystemFileData>> files() const { return m_files; }
    int currentPage() const { return m_currentPage; }
    // 20 on a screen exactly 414 points wide, else 14.
    static int deletedPageSize();
    QString coId() const;

    void loadDatasFromServer(int page, PageCompletion complete);
    void restoreFile(const std::shared_ptr<FileSystemFileData> &entry);
    void successRestoreFile(const std::shared_ptr<FileSystemFileData> &entry);

    QList<TableViewRowAction> rightButtons() override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QString m_ownType;
    QList<std::shared_ptr<FileSystemFileData>> m_files;
    int m_currentPage = 0;
    std::shared_ptr<FileSystemFileData> m_operatorFile;
};
