#pragma once

// "考勤": the login member's clock-in ranking and praise messages as cards,
// newest first, with a time header over a card more than five minutes older
// than the one above. The newest 1,000 stored messages are read off the main
// thread; a new message (refresh bit 1) reads them again while the screen is
// shown. A card opens that day's ranking in its company. Marks nothing read.

#include "Core/Screens/BaseTableViewController.h"

#include <QList>
#include <functional>
#include <memory>

class AttendRankMsgGroupData;
class PelmoMsgReceivedModel;

class AttendRankMsgViewController : public BaseTableViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendRankMsgViewController");
    static inline const QString kRankScreen = QStringLiteral("AttendRankViewController");
    static constexpr int kBatch = 1000;
    static constexpr qint64 kTimeGapMs = 300000;
    static constexpr qint64 kRefreshBit = 1;

    using Records = QList<std::shared_ptr<AttendRankMsgGroupData>>;
    using Messages = QList<std::shared_ptr<PelmoMsgReceivedModel>>;

    explicit AttendRankMsgViewController(QWidget *parent = nullptr);
    ~AttendRankMsgViewController() override;

    Records datas;

    // Reads the next batch on the database queue and appends it on the main
    // thread; `complete` then gets the messages read.
    void loadDatasFromDB(std::function<void(const Messages &)> complete = {});
    void reloadData(int added);
    // Header flags over the rows in order; a flag once set stays.
    static void markTimeHeaders(const Records &rows);
    // The records of the messages in order; content that is no JSON object
    // gives no record (logged).
    static Records recordsOf(const Messages &messages);

    bool shouldUpdateForPushData(qint64 kinds) override;
    void update() override;

    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    void fetchMissingContacts();
    // Answers of an older read are dropped once a newer one started.
    int m_readSerial = 0;
};
