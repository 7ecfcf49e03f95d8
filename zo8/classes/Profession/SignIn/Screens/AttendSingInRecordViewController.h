#pragma once

// "外出记录" of one day: the day bar on top chooses the day (today first),
// the login user's drafts above one row per member who signed in that day
// with his number of records (1058, paged). A member opens his day; a draft
// opens in the sign-in screen. Deleting a sign-in elsewhere
// ("signInListUpdateNoti") reloads the list; posts within a second of a
// reload are merged into one more reload.

#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "component/control/VNCanlendarView.h"

#include <QDateTime>
#include <memory>

class QTimer;
class SignInDraftData;
class SingInListData;

class AttendSingInRecordViewController : public QVRRefreshBaseViewController, public VNCanlendarDelegate {
    Q_OBJECT
    Q_PROPERTY(QDateTime currentDate MEMBER m_currentDate)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendSingInRecordViewController");
    static inline const QString kManageIdentifier = QStringLiteral("AttendSingInManageViewController");
    static constexpr int kDayCounts = 1058;
    static constexpr int kReloadWindowMs = 1000;

    explicit AttendSingInRecordViewController(QWidget *parent = nullptr);
    ~AttendSingInRecordViewController() override;

    QDateTime currentDate() const { return m_currentDate; }
    qint64 currentPage() const { return m_currentPage; }
    QList<std::shared_ptr<SingInListData>> datas() const { return m_datas; }
    QList<std::shared_ptr<SignInDraftData>> drafts() const { return m_drafts; }
    VNCanlendarView *calendar() const { return m_calendar; }
    // 20 on a 414-point screen, else 14.
    static int pageSize414();

    void loadListWithPage(qint64 page);
    void loadDraftsFromDb();
    void update();

    void canlendarDidFinishiPickingDate(const QDateTime &date) override;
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
    QString company() const;
    void finishLoading();

    QDateTime m_currentDate;
    qint64 m_currentPage = 1;
    // Only the newest request's answer is shown: days picked in quick
    // succession answer in any order.
    int m_loadSerial = 0;
    QList<std::shared_ptr<SingInListData>> m_datas;
    QList<std::shared_ptr<SignInDraftData>> m_drafts;
    VNCanlendarView *m_calendar = nullptr;
    quint64 m_observer = 0;
    QTimer *m_reloadWindow = nullptr;
    bool m_reloadPending = false;
};
