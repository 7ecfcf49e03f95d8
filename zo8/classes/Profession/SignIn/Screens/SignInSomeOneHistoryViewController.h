#pragma once

// "“<name>”的签到": one member's whole field sign-in history by date (1053
// "oid"), rows grouped by day with a heading where the day changes, and a
// fixed heading above the list (month, day, weekday) that follows the top
// row while scrolling. His own records are deleted after a long press and
// one confirmation (1054), then "signInListUpdateNoti" is posted.

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QHash>
#include <memory>

class ImageView;
class Label;
class SignInData;

class SignInSomeOneHistoryViewController : public QVRRefreshBaseViewController, public PelmoTableViewCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QString mid MEMBER m_mid)
public:
    static inline const QString kIdentifier = QStringLiteral("SignInSomeOneHistoryViewController");
    static constexpr int kHistory = 1053;
    static constexpr int kDelete = 1054;
    static constexpr int kHeadingHeight = 50;

    explicit SignInSomeOneHistoryViewController(QWidget *parent = nullptr);
    ~SignInSomeOneHistoryViewController() override;

    QList<std::shared_ptr<SignInData>> datas() const { return m_datas; }
    // A first load or reload: the shown count, 10 to 40.
    int firstPageSize() const;

    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;
    void deleteRecord(const std::shared_ptr<SignInData> &record);
    // The fixed heading from the top visible row.
    void refreshHeading();

    Label *labelMonth() const { return m_labelMonth; }
    Label *labelDay() const { return m_labelDay; }
    Label *labelWeekDay() const { return m_labelWeekDay; }

    void tableViewCell(TableViewCell *cell, const QString &operationType, const QVariant &object) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void scrollViewDidScroll(TableView *tableView) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QString company() const;
    void finishLoading();

    QString m_mid;
    QList<std::shared_ptr<SignInData>> m_datas;
    // By siId and whether a heading stands above (the row above decides).
    QHash<QString, int> m_heights;
    QWidget *m_heading = nullptr;
    Label *m_labelMonth = nullptr;
    Label *m_labelDay = nullptr;
    Label *m_labelWeekDay = nullptr;
    QWidget *m_topline = nullptr;
    quint64 m_observer = 0;
};
