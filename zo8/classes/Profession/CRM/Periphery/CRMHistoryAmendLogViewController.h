#pragma once

// "历史修改日志" of one client: its edits in the order the server sends them
// (1516), paged by the id of the last entry shown. Each edit is a section:
// who and when, then one row per changed item as the server words it.
// Input by key: "customerId". Nothing is kept locally.

#include "Core/Screens/QVRRefreshBaseViewController.h"

#include <QList>
#include <memory>

class CRMPurviewData;

class CRMHistoryAmendLogViewController : public QVRRefreshBaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString customerId MEMBER m_customerId)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMHistoryAmendLogViewController");
    static constexpr qint64 kLoadCode = 1516;

    explicit CRMHistoryAmendLogViewController(QWidget *parent = nullptr);
    ~CRMHistoryAmendLogViewController() override;

    QList<std::shared_ptr<CRMPurviewData>> datas() const { return m_datas; }
    // 20 on a screen exactly 414 points wide, else 14.
    int pageSize() const override;

    void loadDataFromService(const QVariant &nextId, Completion complete) override;
    QVariant nextId() override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;

protected:
    void viewDidLoad() override;

private:
    QString m_customerId;
    QList<std::shared_ptr<CRMPurviewData>> m_datas;
};
