#pragma once

// "更多统计": one member's CRM counts (1525) in four rows (yesterday, this
// week, this month, business statuses). Every count opens the clients
// behind it. The opener hands its summary record under "datas"; its
// member and count set go on to the client lists.

#include "Core/Screens/BaseTableViewController.h"
#include "Profession/CRM/Model/CRMStatisticsData.h"

#include <QList>

class Button;
class Label;

class CRMStatisticalDetailsViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant datas READ datasValue WRITE setDatasValue)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMStatisticalDetailsViewController");

    explicit CRMStatisticalDetailsViewController(QWidget *parent = nullptr);
    ~CRMStatisticalDetailsViewController() override;

    CRMStatisticsDataPtr datas() const { return m_datas; }
    QVariant datasValue() const { return QVariant::fromValue(m_datas); }
    void setDatasValue(const QVariant &value);
    CRMStatisticsDataPtr statisticsData() const { return m_statisticsData; }
    // The count button of a statistic type (1-13, 15); null for others.
    Button *countButton(quint64 type) const;
    Label *reportDate() const { return m_reportDate; }

    void loadStatisticsDataFromService();
    void initStatisticalDetails();
    void statisticalDetailsListAction(quint64 type);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    TableViewCell *makeRow(const QString &title, const QList<QPair<quint64, QString>> &counts, int height);
    void setShown(bool shown);

    CRMStatisticsDataPtr m_datas;
    CRMStatisticsDataPtr m_statisticsData;
    QList<TableViewCell *> m_rows;
    QMap<quint64, Button *> m_buttons;
    Label *m_reportDate = nullptr;
};
