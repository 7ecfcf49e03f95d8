#pragma once

// The information items of a company: the client form's (type 0, requests
// 1527) or the expense form's (type 1, 1824), enabled ones first. A tap on
// an item opens its option editor; the list reloads on update() and when
// an option save (outbox kind 24) is finally sent.

#include "Core/Screens/BaseTableViewController.h"

#include <QPointer>
#include <QVariantList>

class QVRActivityIndicatorView;

class CRMClientInformationSettingViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(quint64 type READ type WRITE setType)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMClientInformationSettingViewController");
    static constexpr int kFixedRows = 6;

    explicit CRMClientInformationSettingViewController(QWidget *parent = nullptr);
    ~CRMClientInformationSettingViewController() override;

    quint64 type() const { return m_type; }
    void setType(quint64 type) { m_type = type; }
    QVariantList enableData() const { return m_enableData; }
    QVariantList disableData() const { return m_disableData; }
    QVRActivityIndicatorView *activity() const;

    void loadDataFromService();
    void update() override { loadDataFromService(); }
    void uploadStatusChanged(const Notification &notification) override;

    int numberOfSections(TableView *tableView) override { Q_UNUSED(tableView) return 2; }
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    QWidget *viewForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QVariantMap itemAt(const IndexPath &indexPath, bool *found) const;

    quint64 m_type = 0;
    QVariantList m_enableData;
    QVariantList m_disableData;
    QPointer<QWidget> m_activity;
};
