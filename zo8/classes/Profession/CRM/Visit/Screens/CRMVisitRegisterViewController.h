#pragma once

// The visit feed: the visit and communication records the member may see,
// or those of one member ("mid"), under a banner and a summary of three of
// the member's client counts. "+" starts a visit record, a long press a
// communication record; until the guide page was seen a tip leads there.

#include "CRMRecordFeedViewController.h"

class CRMStatisticsData;
class PressHold;

class CRMVisitRegisterViewController : public CRMRecordFeedViewController {
    Q_OBJECT
    Q_PROPERTY(QString mid MEMBER m_mid)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMVisitRegisterViewController");
    static constexpr qint64 kSummaryRequest = 1532;
    static inline const char *kGuideScreen = "CRMVisitGuidePageViewController";
    static inline const char *kStatisticsScreen = "CRMStatisticalDetailsViewController";
    static inline const char *kTimelineScreen = "CRMFollowRecordViewController";
    static constexpr int kLongPressMs = 700;

    explicit CRMVisitRegisterViewController(QWidget *parent = nullptr);
    ~CRMVisitRegisterViewController() override;

    QString mid() const { return m_mid; }
    std::shared_ptr<CRMStatisticsData> statisticsData() const { return m_statisticsData; }
    // The title by the member shown.
    QString titleText() const;

    void loadStatisticsDataFromService();
    void rightBtnClickAction();
    void longPressAction();
    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    void tableViewCell(TableViewCell *cell, const QString &operation, const QVariant &object) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

    int headerSections() const override { return 2; }
    int headerRows(int) const override { return 1; }
    TableViewCell *headerCell(TableView *table, const IndexPath &indexPath) override;
    int headerHeight(const IndexPath &indexPath) const override;
    void headerSelected(const IndexPath &indexPath) override;
    int recordMargin() const override { return 0; }
    QString cellKind() const override { return QStringLiteral("1"); }
    QString replyType() const override { return QStringLiteral("1"); }
    int localPageSize() const override { return 10; }
    void addPageFilter(ServiceParam &param) const override;
    void addLocalFilter(QString &clause, QVariantList &values, bool first) const override;
    QList<Draft> readDrafts() const override;
    bool showsPending(const CRMVisitData &) const override { return true; }
    void entrySent(const std::shared_ptr<PelmoMsgSenderModel> &entry) override;

private:
    // Whether the guide page was seen; shows the tip when not.
    bool guideSeen();

    QString m_mid;
    std::shared_ptr<CRMStatisticsData> m_statisticsData;
    PressHold *m_pressTimer = nullptr;
    bool m_longPressed = false;
};
