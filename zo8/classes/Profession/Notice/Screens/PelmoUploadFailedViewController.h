#pragma once

// "待发列表": the member's notice sends that failed, as notice cards. A tap
// offers "删除" (the outbox record only, nothing goes to the server) and
// "重发" (handed to the outbox again; the row leaves at once). The list is
// fixed while open; a resend that fails again is listed next time.

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <QVariantList>
#include <memory>

class PelmoMsgSenderModel;

class PelmoUploadFailedViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QVariantList datas READ datasValue WRITE setDatasValue)
public:
    static inline const QString kIdentifier = QStringLiteral("PelmoUploadFailedViewController");

    explicit PelmoUploadFailedViewController(QWidget *parent = nullptr);
    ~PelmoUploadFailedViewController() override;

    const QList<std::shared_ptr<PelmoMsgSenderModel>> &datas() const { return m_datas; }
    QVariantList datasValue() const;
    void setDatasValue(const QVariantList &records);

    // "删除" and "重发" of the row's sheet.
    void deleteAt(int row);
    void resendAt(int row);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<std::shared_ptr<PelmoMsgSenderModel>> m_datas;
};
