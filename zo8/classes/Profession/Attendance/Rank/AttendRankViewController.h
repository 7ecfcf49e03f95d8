#pragma once

// "打卡排行": the order in which the members of a company clocked in on one
// day (1902, paged), with the day bar on top to choose the day. The login
// member's own standing of the day (1918) brings the menu button: sharing
// his rank card and the ranking reminder switches. A row opens the member's
// clock-in detail; the praise area of one's own row opens who praised him.
// Opened with "coId" and "recordDate" (a millisecond stamp) or without both
// (the current company, today).

#include "AttendRankCell.h"

#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "component/control/VNCanlendarView.h"

#include <QDateTime>
#include <QPointer>
#include <memory>

class AttendRankDetialData;
class AttendRecordData;
class BarButtonItem;
class PelmoRecordChangeFollower;
class QVRShortcutsPupopViewController;

class AttendRankViewController : public QVRRefreshBaseViewController,
                                 public VNCanlendarDelegate,
                                 public AttendRankCellDelegate {
    Q_OBJECT
    Q_PROPERTY(QString coId READ screenCoId WRITE setScreenCoId)
    Q_PROPERTY(QString recordDate MEMBER m_recordDate)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendRankViewController");
    static inline const QString kDetailScreen = QStringLiteral("AttendRankDetialViewController");
    static inline const QString kPraiseScreen = QStringLiteral("PraiseListViewController");
    static inline const QString kShareScreen = QStringLiteral("AttendRankShareViewController");
    static inline const QString kAlertScreen = QStringLiteral("AttendRankAlertViewController");

    explicit AttendRankViewController(QWidget *parent = nullptr);
    ~AttendRankViewController() override;

    QString screenCoId() const;
    void setScreenCoId(const QString &coId);
    QString company() const;

    // 20 on a 414-point screen, else 14.
    static int pageSize414();
    // "y-M-d" without zero padding.
    static QString dayText(const QDateTime &day);

    QDateTime currentDate() const { return m_currentDate; }
    qint64 currentPage() const { return m_currentPage; }
    QList<std::shared_ptr<AttendRecordData>> rankArray() const { return m_rankArray; }
    std::shared_ptr<AttendRankDetialData> rankData() const { return m_rankData; }
    VNCanlendarView *calendar() const { return m_calendar; }
    bool menuButtonShown() const { return m_menuShown; }
    QVRShortcutsPupopViewController *pupopView() const { return m_pupopView; }

    void loadRankList(const QDateTime &day);
    void loadNextPage();
    void loadUserRankDetialWithDate(const QString &stamp);
    void btnDetialClick();
    void openShare();
    void openAlert();

    void canlendarDidFinishiPickingDate(const QDateTime &date) override;
    void clickRankNum(const std::shared_ptr<AttendRecordData> &record) override;
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void showMenuButton(bool shown);
    void finishLoading();
    void fetchMissingContacts();
    void pushScreen(ViewController *screen);

    QString m_recordDate;
    QDateTime m_currentDate;
    qint64 m_currentPage = 1;
    // Only the newest list request's answers count: days picked in quick
    // succession answer in any order.
    int m_listSerial = 0;
    int m_detailSerial = 0;
    QList<std::shared_ptr<AttendRecordData>> m_rankArray;
    std::shared_ptr<AttendRankDetialData> m_rankData;
    VNCanlendarView *m_calendar = nullptr;
    BarButtonItem *m_menuItem = nullptr;
    bool m_menuShown = false;
    QVRShortcutsPupopViewController *m_pupopView = nullptr;
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;  // another member's praise
};
