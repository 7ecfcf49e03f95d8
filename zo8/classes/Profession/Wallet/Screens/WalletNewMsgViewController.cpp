/*
 * Lists the member's stored notices and keeps the view steady while older ones are added on top. A
 * load runs from the database callback to the main thread, where the batch goes in front of datas
 * and reloadData() marks headers, measures the cards and restores the scroll position. m_heights
 * runs parallel to datas and answers the table's height queries, so whoever changes datas must go
 * through _reloadData() before the table asks again.
 */
#include "WalletNewMsgViewController.h"

#include "WalletRefundCell.h"

#include "Core/App/PelmoWalletData.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Wallet/Model/WalletRefundData.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/QVRScrollTableView.h"

#include "foundation/Dispatch.h"
#include "services/RedPacketClient.h"

#include <QPointer>
#include <QtMath>

WalletNewMsgViewController::WalletNewMsgViewController(QWidget *parent) : BaseTableViewController(TableView::Style::Plain, parent) {}

WalletNewMsgViewController::~WalletNewMsgViewController() = default;

void WalletNewMsgViewController::viewDidLoad()
{
    // Read first: the database queue works while the screen is set up, and
    // the rows arrive on the main thread only after this returns.
    loadDatasFromDB();
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("我的钱包"));
    tableView()->setSeparatorStyle(TableView::SeparatorStyle::None);
    tableView()->setBackgroundColor(QColor(0xF2, 0xF2, 0xF2));
    auto *footer = new QWidget;
    footer->resize(QVRScreen::width(), 20);
    tableView()->setTableFooterView(footer);
    // Made inside the viewport: moving a finished card there later restyles
    // every widget of it a second time.
    TableView *table = tableView();
    table->registerCell(WalletRefundCell::kIdentifier,
                        [table] { return new WalletRefundCell(WalletRefundCell::kIdentifier, table->viewport()); });
}

// The number of rows already held is the starting offset, so with 1,000 rows shown the next read
// skips those 1,000. Adding 0 in the sort order makes SQL compare the times as numbers. Without a
// hub or database module it returns at once and complete is not called.
void WalletNewMsgViewController::loadDatasFromDB(std::function<void(const Records &loaded)> complete)
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (!db)
        return;
    // The screen may be closed while the query runs; the guarded pointer lets the main-thread step
    // notice that and stop, in which case complete is not called either.
    QPointer<WalletNewMsgViewController> self(this);
    // Newest first, so the newest 1,000 are the ones read; shown oldest first.
    db->searchCallback(QVRRecordClass::of<WalletRefundData>(),
                       QVRDBWhere(QStringLiteral("userMid = ? "), {hub->mid()}),
                       QStringLiteral("pushTime+0 desc, creatTime+0 desc"), int(datas.size()), kPageSize,
                       [self, complete](const QVRDBMapper::Records &records) {
                           // Walks the batch backwards to turn newest first into oldest first.
                           // Records that are not wallet notices are dropped, so loaded can be
                           // shorter than records.
                           Records loaded;
                           loaded.reserve(records.size());
                           for (auto it = records.crbegin(); it != records.crend(); ++it) {
                               if (auto notice = std::dynamic_pointer_cast<WalletRefundData>(*it))
                                   loaded.append(std::move(notice));
                           }
                           dispatchMainAsync([self, complete, loaded] {
                               if (!self)
                                   return;
                               // The batch must be in datas before the reload, because
                               // reloadData() takes the first n rows to be the new ones.
                               self->datas = loaded + self->datas;
                               self->reloadData(int(loaded.size()));
                               if (complete)
                                   complete(loaded);
                           });
                       });
}

// The gap is measured from the row directly before, not from the last header. Rows created at 0,
// 300000 and 600001 ms get a header on the first, none on the second (a gap of exactly five
// minutes is not enough) and one on the third. A row that was first keeps its header after older
// rows are put above it.
void WalletNewMsgViewController::markTimeHeaders(const Records &rows)
{
    qint64 previous = 0;
    for (qsizetype i = 0; i < rows.size(); ++i) {
        WalletRefundData &row = *rows.at(i);
        const qint64 created = row.creatTime.toLongLong();
        if (i == 0)
            row.showTime = true;
        else if (!row.showTime && created - previous > kTimeGapMs)
            row.showTime = true;
        previous = created;
    }
}

void WalletNewMsgViewController::_reloadData()
{
    // Headers come before heights, since a card with a time header is taller.
    markTimeHeaders(datas);
    m_heights.clear();
    m_heights.reserve(datas.size());
    for (const auto &row : std::as_const(datas))
        m_heights.append(WalletRefundCell::calculate(*row));
}

void WalletNewMsgViewController::reloadData(int n)
{
    _reloadData();
    TableView *table = tableView();
    // Moves the old offset down by the height of the new rows: from 40, two new cards of 301 and
    // 250 give 591. Rounding matches heightForRow(), otherwise the view would drift with each
    // batch.
    int y = table->contentOffsetY();
    for (int i = 0; i < n && i < m_heights.size(); ++i)
        y += qCeil(m_heights.at(i));
    // Cards are made only where the reload ends up, not at the old offset.
    const TableView::LayoutHold hold(table);
    table->reloadData();
    // The offset would lie past the end of the content, so the list goes to its bottom instead. A
    // first load ends here because every row counts as new and y spans them all.
    if (table->contentHeight() < table->height() + y)
        QVRScrollTableView::scrollToBottom(table, false);
    else
        table->setContentOffsetY(y);
}

int WalletNewMsgViewController::numberOfRowsInSection(TableView *, int)
{
    return int(datas.size());
}

TableViewCell *WalletNewMsgViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = qobject_cast<WalletRefundCell *>(tableView->dequeueReusableCell(WalletRefundCell::kIdentifier));
    if (!cell)
        cell = new WalletRefundCell(WalletRefundCell::kIdentifier, tableView->viewport());
    cell->setContainerViewController(this);
    if (indexPath.row >= 0 && indexPath.row < datas.size())
        cell->configuration(datas.at(indexPath.row));
    return cell;
}

int WalletNewMsgViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    // A row without a measured height takes no space.
    if (indexPath.row < 0 || indexPath.row >= m_heights.size())
        return 0;
    return qCeil(m_heights.at(indexPath.row));
}

void WalletNewMsgViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const QString mid = PelmoMainModuleProtocol::currentMid();
    // The token goes to the platform only.
    RedPacketClient::shared()->presentPacketList(this, mid, PelmoWalletData::walletToken(mid));
}
