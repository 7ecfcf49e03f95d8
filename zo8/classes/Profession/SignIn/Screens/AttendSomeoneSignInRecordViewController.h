#pragma once

// "<name>的外出记录": one member's field sign-ins. With a day set, that day's
// (1059); without, the member's whole history by date (1053 "oid"). On the
// login user's own list a row is deleted by swiping (1054, one confirmation),
// after which "signInListUpdateNoti" is posted.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QDateTime>
#include <memory>

class SignInData;

class AttendSomeoneSignInRecordViewController : public QVRRefreshBaseViewController,
                                                public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QString empMid MEMBER m_empMid)
    Q_PROPERTY(QDateTime date MEMBER m_date)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendSomeoneSignInRecordViewController");
    // One member's whole history grouped by day, opened by a tap on his name.
    static inline const QString kHistoryIdentifier = QStringLiteral("SignInSomeOneHistoryViewController");
    static inline const QString kUpdateNotification = QStringLiteral("signInListUpdateNoti");
    static constexpr int kHistory = 1053;
    static constexpr int kDelete = 1054;
    static constexpr int kMemberDay = 1059;

    explicit AttendSomeoneSignInRecordViewController(QWidget *parent = nullptr);
    ~AttendSomeoneSignInRecordViewController() override;

    QList<std::shared_ptr<SignInData>> dataArr() const { return m_dataArr; }
    // A first load or reload of the history: the shown count, 10 to 40.
    int firstPageSize() const;
    bool ownList() const;

    void loadRecordWithPredata(const std::shared_ptr<SignInData> &previous);
    void deleteRecord(const std::shared_ptr<SignInData> &record);

    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;
    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    QList<TableViewRowAction> trailingSwipeActions(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void finishLoading();
    QString company() const;

    QString m_empMid;
    QDateTime m_date;
    QList<std::shared_ptr<SignInData>> m_dataArr;
    QHash<QString, int> m_heights;  // by siId
    quint64 m_observer = 0;
};
