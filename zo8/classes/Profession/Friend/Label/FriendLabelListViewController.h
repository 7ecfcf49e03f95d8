#pragma once

// The member's labels: friend labels ("好友标签"), one company's labels
// ("企业标签") or all of them ("所有标签"). While the member browses his
// contacts they are listed from the store, then from the server (1254),
// created ("+"), opened for editing and deleted (1257); inside a people
// picker the stored labels are chosen as units or opened to pick some of
// their members, and nothing is sent.

#include "Core/Model/Contact/FriendLabelData.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Database/datastorage/db/QVRDBWhere.h"

#include "Core/Hub/PelmoRecordChange.h"

#include <QPointer>
#include <memory>
#include <optional>

class NavContactViewController;
class QVRShortcutsPupopViewController;

class FriendLabelListViewController : public QVRRefreshBaseViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QString onlyFriend READ onlyFriend WRITE setOnlyFriend)
public:
    static inline const QString kIdentifier = QStringLiteral("FriendLabelListViewController");
    static constexpr int kLabelsRequest = 1254;
    static constexpr int kDeleteRequest = 1257;
    static constexpr int kPageSize = 1000;
    // A page of at least this many labels may have a next one.
    static constexpr int kMoreThreshold = 100;
    static constexpr int kStoredLimit = 10000;

    explicit FriendLabelListViewController(QWidget *parent = nullptr);
    ~FriendLabelListViewController() override;

    QString onlyFriend() const { return m_onlyFriend; }
    void setOnlyFriend(const QString &value) { m_onlyFriend = value; }
    FriendLabelList datas() const { return m_datas; }
    QVRShortcutsPupopViewController *pupopView() const;

    // The stored labels of the current mode; none when nothing can be read.
    std::optional<QVRDBWhere> _where() const;
    void loadDataFromDB(const QVariant &nextId, Completion complete) override;
    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    void selectMid();
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    void addLabelAction();
    void openLabel(const FriendLabelDataPtr &label);
    void deleteLabel(const FriendLabelDataPtr &label);

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    int navType() const;
    int navScope() const;
    bool friendMode() const;
    void createLabel(const QString &coId);
    void reloadFirstPage();

    FriendLabelList m_datas;
    std::unique_ptr<PelmoRecordChangeFollower> m_friendFollower;
    QString m_onlyFriend;
    QPointer<QVRShortcutsPupopViewController> m_pupopView;
};
