#pragma once

// The file browser: one screen per folder level of the member's own files
// ("ownType" 1) or of the company's files ("ownType" 2, the default). It
// lists a folder page by page (100 entries a page), searches the whole tree
// from the root, opens files and pictures and pushes a browser per folder.
// Which right buttons it offers depends on the member's role in the
// browser's company and on the folder's management flag.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/FileSystem/Cells/FileEditDelegate.h"

#include "foundation/NotificationCenter.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class Button;
class CustomSearchBar;
class FileSystemFileData;
struct Notification;

class FileSystemViewController : public QVRRefreshBaseViewController,
                                 public PelmoTableViewCellDelegate,
                                 public FileEditDelegate {
    Q_OBJECT
    Q_PROPERTY(QString ownType READ ownType WRITE setOwnType)
    Q_PROPERTY(QString docParentId MEMBER m_docParentId)
    Q_PROPERTY(QString docParantName MEMBER m_docParantName)
    Q_PROPERTY(QString relayType MEMBER m_relayType)
    Q_PROPERTY(QVariant sendFilePath MEMBER m_sendFilePath)
public:
    static inline const QString kIdentifier = QStringLiteral("FileSystemViewController");
    static inline const QString kRestoreNotification = QStringLiteral("RestoreFileSuccessNotification");
    static constexpr qint64 kListRequest = 1115;
    static constexpr int kPageSize = 100;

    using PageCompletion = std::function<void(const QList<std::shared_ptr<FileSystemFileData>> &page, bool ok)>;

    explicit FileSystemViewController(QWidget *parent = nullptr);
    ~FileSystemViewController() override;

    QString ownType() const { return m_ownType; }
    void setOwnType(const QString &type) { m_ownType = type; }
    bool ownFiles() const { return m_ownType.toInt() == 1; }
    QString docParentId() const { return m_docParentId; }
    void setDocParentId(const QString &id) { m_docParentId = id; }
    QString docParantName() const { return m_docParantName; }
    std::shared_ptr<FileSystemFileData> docParantFile() const { return m_docParantFile; }
    void setDocParantFile(const std::shared_ptr<FileSystemFileData> &file) { m_docParantFile = file; }
    QString relayType() const { return m_relayType; }
    QVariant sendFilePath() const { return m_sendFilePath; }

    QList<std::shared_ptr<FileSystemFileData>> files() const { return m_files; }
    bool hasList() const { return m_hasList; }
    int currentPage() const { return m_currentPage; }
    // Only at the root level.
    CustomSearchBar *searchBar() const;
    // The screen's company: the one set on it, else the member's current one.
    QString coId() const;
    // Whether the member counts as an administrator of the browser's company
    // for the listing: his colleague record there says a role above 2.
    bool companyAdministrator() const;
    // The role the rename and delete checks read: the colleague record's,
    // 1 when there is none or it is of another kind.
    qint64 colleagueRole() const;
    // Titles of the right buttons shown, left to right ("完成", "管理", "add").
    QStringList rightButtonNames() const;

    void loadDatasFromServer(int page, PageCompletion complete);
    void update() override;
    void refreshWhenNotified(const Notification &notification);
    void searchTextChanged(const QString &text);
    void openEntry(const std::shared_ptr<FileSystemFileData> &entry);

    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

    // Row callbacks and the swipe buttons.
    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    QList<TableViewRowAction> rightButtons() override;

    // The two targets of "管理".
    void rightBarItemAction();
    void authoritySettingParentFile();
    void authoritySetting(const std::shared_ptr<FileSystemFileData> &entry);
    void addFileAction();
    void achieveAction();

protected:
    void viewDidLoad() override;

private:
    void setUpButtons();
    void showPageOne(const QList<std::shared_ptr<FileSystemFileData>> &page, bool ok);
    void toast(const QString &text);

    QString m_ownType;
    QString m_docParentId;
    QString m_docParantName;
    std::shared_ptr<FileSystemFileData> m_docParantFile;
    QString m_relayType;
    QVariant m_sendFilePath;
    QList<std::shared_ptr<FileSystemFileData>> m_files;
    bool m_hasList = false;
    int m_currentPage = 0;
    // Page-1 requests count up: an answer of an older one is dropped, so an
    // earlier search text never wins over a later one.
    quint64 m_generation = 0;
    std::shared_ptr<FileSystemFileData> m_operatorFile;
    QPointer<CustomSearchBar> m_searchBar;
    QStringList m_rightButtons;
    NotificationCenter::Token m_restoreToken = 0;
};
