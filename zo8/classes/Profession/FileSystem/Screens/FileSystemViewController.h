#pragma once

// The file browser: one screen per folder level of the member's own files
// ("ownType" 1) or of the company's files ("ownType" 2, the default). It
// lists a folder page by page (100 entries a page), searches the whole tree
// from the root, opens files and pictures and pushes a browser per folder.
// Which right buttons it offers depends on the member's role in the
// browser's company and on the folder's management flag.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Profession/FileTransfer/Cells/FileEditDelegate.h"
#include "Profession/FileTransfer/Screens/FileUpLoadViewControllerDelegate.h"

#include "foundation/NotificationCenter.h"

#include <QList>
#include <QPointer>
#include <functional>
#include <memory>

class PelmoRecordChangeFollower;
class Button;
class CustomSearchBar;
class FileSystemFileData;
struct Notification;

class FileSystemViewController : public QVRRefreshBaseViewController,
                                 public PelmoTableViewCellDelegate,
                                 public FileEditDelegate,
                                 public FileUpLoadViewControllerDelegate {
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
    static constexpr qint64 kNewFolderRequest = 1101;
    static constexpr qint64 kRenameFolderRequest = 1102;
    static constexpr qint64 kDeleteFolderRequest = 1104;
    static constexpr qint64 kRenameFileRequest = 1112;
    static constexpr qint64 kDeleteFileRequest = 1113;
    static constexpr qint64 kMoveFolderRequest = 1119;
    static constexpr qint64 kMoveFileRequest = 1132;
    static constexpr qint64 kUploadRequest = 1110;
    static constexpr qint64 kFileIntoFolderRequest = 1111;
    static constexpr qint64 kUploadListType = 17;  // the file system's sends in the outbox
    static inline const QString kNoRight = QStringLiteral("没有操作权限");
    static inline const QString kEmptyName = QStringLiteral("名称不能为空");
    static constexpr int kPageSize = 100;

    using PageCompletion = std::function<void(const QList<std::shared_ptr<FileSystemFileData>> &page, bool ok)>;

    explicit FileSystemViewController(QWidget *parent = nullptr);
    ~FileSystemViewController() override;

    QString ownType() const { return m_ownType; }
    // Set after the screen was pushed (the openers set it by name then), it
    // titles, buttons and lists the screen anew.
    void setOwnType(const QString &type);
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

    // Operations on one entry.
    std::shared_ptr<FileSystemFileData> operatorFile() const { return m_operatorFile; }
    // The long-press sheet (administrators of company lists, everyone in own files).
    void longPress(const std::shared_ptr<FileSystemFileData> &entry);
    // A swipe button: 0 rename, 1 delete, 2 more; false when refused.
    bool swipeButton(const std::shared_ptr<FileSystemFileData> &entry, int index);
    bool mayRenameOrDelete(const FileSystemFileData &entry) const;
    // The "更多" sheet's buttons after "取消".
    QStringList moreButtons(const FileSystemFileData &entry) const;
    void moreAction(const std::shared_ptr<FileSystemFileData> &entry);
    void moreChosen(const std::shared_ptr<FileSystemFileData> &entry, const QString &title);
    void editFile(const std::shared_ptr<FileSystemFileData> &entry);
    void renamed(const std::shared_ptr<FileSystemFileData> &entry, const QString &text);
    void deleteFile(const std::shared_ptr<FileSystemFileData> &entry);
    void confirmedDelete(const std::shared_ptr<FileSystemFileData> &entry);
    void moveFile(const std::shared_ptr<FileSystemFileData> &entry, int direction);
    void successmoveFile(const std::shared_ptr<FileSystemFileData> &entry, int direction);
    void forward(const std::shared_ptr<FileSystemFileData> &entry);

    // The two targets of "管理".
    void rightBarItemAction();
    void authoritySettingParentFile();
    void authoritySetting(const std::shared_ptr<FileSystemFileData> &entry);
    // The add sheet's entries, in order after "取消".
    static QStringList addEntries();
    void addFileAction();
    void addChosen(const QString &title);
    // Presents the upload list and hands it what was picked.
    void addFile(const QVariant &picked);
    void newFolder();
    void folderCreated(const QString &name, const QVariant &object);
    std::shared_ptr<ServiceParam> fileUploadParamForUploadFileController(FileUpLoadViewController *list) override;
    std::shared_ptr<ServiceParam> fessionForUploadFileController(FileUpLoadViewController *list) override;
    // "完成" of the forwarding mode: asks, then places the forwarded file in
    // the folder shown.
    void achieveAction();
    void forwardHere();

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;

private:
    void setUpButtons();
    void showPageOne(const QList<std::shared_ptr<FileSystemFileData>> &page, bool ok);
    void toast(const QString &text);
    // What the upload list takes of a pick or a forwarded file.
    static QVariantList uploadItems(const QVariant &picked, bool *videoFailed);
    // Back to the first screen of the stack, which then leaves as its back
    // button would; nothing when this is the first screen.
    void returnToFirstScreen();
    // Sends an operation for the browser's company (none for own files);
    // `done` runs on success, a failure toasts.
    void operate(qint64 code, const QString &company, const QVariantMap &fields, std::function<void()> done);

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
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;  // rights changed by a manager
};
