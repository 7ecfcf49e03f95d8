#pragma once

// "我的钱包": the login member's wallet notices as cards, oldest at the top
// and the newest in view at the bottom, with a time header above a card
// that follows a gap of more than five minutes. The newest 1,000 notices
// are listed. Tapping any card opens the platform's list of the member's
// packets.

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <functional>
#include <memory>

class WalletRefundData;

class WalletNewMsgViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("WalletNewMsgViewController");
    static constexpr int kPageSize = 1000;
    static constexpr qint64 kTimeGapMs = 300000;

    using Records = QList<std::shared_ptr<WalletRefundData>>;

    explicit WalletNewMsgViewController(QWidget *parent = nullptr);
    ~WalletNewMsgViewController() override;

    Records datas;

    // Reads the next (older) batch on the database's background queue and
    // shows it on the main thread; complete gets the batch.
    void loadDatasFromDB(std::function<void(const Records &loaded)> complete = {});
    // n rows went on top: headers, reload, and the rows in view stay put (the
    // first load ends at the bottom).
    void reloadData(int n);
    void _reloadData();

    // Time-header rule over the rows in order; flags once set stay.
    static void markTimeHeaders(const Records &rows);

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    QList<float> m_heights;
};
