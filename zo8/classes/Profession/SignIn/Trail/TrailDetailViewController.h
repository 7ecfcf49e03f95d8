#pragma once

// "轨迹明细": a member's raw position reports of a day, paged, with the day
// and its trail length on the date button, which switches days. An answer
// for a day no longer shown is dropped.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QDateTime>
#include <QVariantList>
#include <functional>

class Button;

class TrailDetailViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString mid MEMBER m_mid)
    Q_PROPERTY(QDateTime localeDate MEMBER m_localeDate)
public:
    static inline const QString kIdentifier = QStringLiteral("TrailDetailViewController");
    static constexpr int kReports = 1938;

    explicit TrailDetailViewController(QWidget *parent = nullptr);
    ~TrailDetailViewController() override;

    QVariantList detailData() const { return m_detailData; }
    int currentPage() const { return m_currentPage; }
    Button *trailTimeAndDistance() const { return m_trailTimeAndDistance; }

    void loadDataFromServiceWithPage(int page, std::function<void()> complete);
    void setDay(const QDateTime &day);
    void trailTimeAction();
    void refreshControlBeginLoad(QVRRefreshControlProtocol *control) override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    qint64 dayMs() const;

    QString m_mid;
    QDateTime m_localeDate;
    int m_currentPage = 0;
    bool m_asked = false;
    QVariantList m_detailData;
    Button *m_trailTimeAndDistance = nullptr;
};
