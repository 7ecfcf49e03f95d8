#pragma once

// "权限配置": a company folder's managers, whether it is public and, for a
// private folder, who may download and who may view. Loads once (1116),
// edits here and on the managers and member-list screens (which change
// this screen's lists in place) and saves everything with 1117 when the
// user leaves and confirms. Input by key: "file" (the folder). Its menu
// opens the folder's change log.
//
// People and departments the device does not know stay in the lists, shown
// by id, and go back unchanged. When 1116 failed there is nothing to save:
// leaving never sends 1117.

#include "Core/Screens/BaseTableViewController.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <memory>

class BaseData;
class ContactCollectionViewDataSource;
class ContactData;
class DepartmentData;
class FileSystemAuthData;
class FileSystemFileData;
class NavContactViewController;
class QVRShortcutsPupopViewController;

class FileAuthorityViewController : public BaseTableViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant file WRITE setFileValue READ fileValue)
    // Edits wait here until the screen is left and the save confirmed.
    Q_PROPERTY(bool unsavedInput READ authChanged)
public:
    static inline const QString kIdentifier = QStringLiteral("FileAuthorityViewController");
    static constexpr qint64 kLoadCode = 1116;
    static constexpr qint64 kSaveCode = 1117;
    static inline const QString kNoDirectory = QStringLiteral("没有选中目录");
    static inline const QString kNoManager = QStringLiteral("请选择管理员");
    static inline const QString kSaved = QStringLiteral("保存成功");
    static inline const QString kSaveQuestion = QStringLiteral("是否保存当前设置？");

    using Person = std::shared_ptr<ContactData>;
    using Managers = std::shared_ptr<QList<Person>>;
    using Members = std::shared_ptr<QList<std::shared_ptr<BaseData>>>;

    explicit FileAuthorityViewController(QWidget *parent = nullptr);
    ~FileAuthorityViewController() override;

    std::shared_ptr<FileSystemFileData> file() const { return m_file; }
    void setFile(const std::shared_ptr<FileSystemFileData> &file) { m_file = file; }
    std::shared_ptr<FileSystemAuthData> auth() const { return m_auth; }
    Managers managers() const { return m_managers; }
    Members downloaders() const { return m_downloaders; }
    Members viewers() const { return m_viewers; }
    bool authChanged() const { return m_authChanged; }
    std::shared_ptr<ContactCollectionViewDataSource> collectionViewDataSource() const { return m_grid; }
    QVRShortcutsPupopViewController *pupopView() const;
    QString coId() const;

    void loadDirectoryAuthDetial(const std::shared_ptr<FileSystemFileData> &directory);
    void saveAndExit();
    void backAction() override;
    void btnDetialClick();
    void _addContacts(const QList<Person> &people, NavContactViewController *picker);
    void _deleteContact(const Person &person);
    QList<Person> simpleContacts() const;
    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    // The sub-screens, as the rows open them.
    void openManagers();
    void openMembers(int authType);
    void openHistory();

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void setFileValue(const QVariant &value);
    QVariant fileValue() const;
    void loaded(const std::shared_ptr<FileSystemAuthData> &auth);
    void push(ViewController *screen);
    void leave();

    std::shared_ptr<FileSystemFileData> m_file;
    std::shared_ptr<FileSystemAuthData> m_auth;
    Managers m_managers;
    Members m_downloaders;
    Members m_viewers;
    std::shared_ptr<ContactCollectionViewDataSource> m_grid;
    QPointer<QVRShortcutsPupopViewController> m_pupopView;
    bool m_authChanged = false;
};
