#include "AttendRankMsgViewController.h"

#include "AttendRankMsgCells.h"
#include "AttendRankSupport.h"

#include "Profession/Attendance/Admin/AttendContacts.h"
#include "Profession/Attendance/Rank/Model/AttendRankMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBHelper.h"

#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "ui/NavigationController.h"

#include <QPointer>
#include <QSet>

AttendRankMsgViewController::AttendRankMsgViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
}

AttendRankMsgViewController::~AttendRankMsgViewController() = default;

void AttendRankMsgViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("考勤"));
    TableView *table = tableView();
    table->setSeparatorStyle(TableView::SeparatorStyle::None);
    table->setBackgroundColor(QColor(0xF5F5F5));
    table->setTableFooterView(new QWidget);
    table->registerCell(AttendRankMsgGroupCell::kIdentifier,
                        [table] { return new AttendRankMsgGroupCell(table->viewport()); });
    table->registerCell(AttendPraiseMsgGroupCell::kIdentifier,
                        [table] { return new AttendPraiseMsgGroupCell(table->viewport()); });
    datas.clear();
    loadDatasFromDB();
}

AttendRankMsgViewController::Records AttendRankMsgViewController::recordsOf(const Messages &messages)
{
    Records records;
    records.reserve(messages.size());
    for (const auto &message : messages) {
        if (!message)
            continue;
        if (auto record = AttendRankMsgGroupData::fromMessage(*message))
            records.append(std::move(record));
        else
            Log::info(QStringLiteral("attendance messages: message %1 (type %2) has no readable content; left out")
                          .arg(message->send_no, message->btype));
    }
    return records;
}

void AttendRankMsgViewController::loadDatasFromDB(std::function<void(const Messages &)> complete)
{
    // The protocol's hub: the one installed, whichever class it is.
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (!db)
        return;
    QPointer<AttendRankMsgViewController> self(this);
    const int serial = m_readSerial;
    db->searchCallback(
        QVRRecordClass::of<PelmoMsgReceivedModel>(),
        QVRDBWhere(QStringLiteral("userMid = ? and (btype = ? or btype = ?)"),
                   {hub->mid(), QStringLiteral("2130"), QStringLiteral("2131")}),
        QStringLiteral("send_no+0 desc"), int(datas.size()), kBatch,
        [self, serial, complete](const QVRDBMapper::Records &found) {
            Messages messages;
            messages.reserve(found.size());
            for (const auto &record : found)
                if (auto message = std::dynamic_pointer_cast<PelmoMsgReceivedModel>(record))
                    messages.append(std::move(message));
            // Decoded here, on the database queue.
            const Records loaded = recordsOf(messages);
            // Nobody waits for the messages themselves: they are let go
            // here, not on the main thread.
            if (!complete)
                messages.clear();
            dispatchMainAsync([self, serial, complete, messages, loaded] {
                if (!self || serial != self->m_readSerial)
                    return;
                self->datas = self->datas + loaded;
                self->reloadData(int(loaded.size()));
                if (complete)
                    complete(messages);
            });
        });
}

void AttendRankMsgViewController::markTimeHeaders(const Records &rows)
{
    for (qsizetype i = 0; i < rows.size(); ++i) {
        AttendRankMsgGroupData &row = *rows.at(i);
        if (i == 0)
            row.showTime = true;
        else if (!row.showTime && rows.at(i - 1)->cDate.toLongLong() - row.cDate.toLongLong() > kTimeGapMs)
            row.showTime = true;
    }
}

void AttendRankMsgViewController::reloadData(int added)
{
    Q_UNUSED(added)
    markTimeHeaders(datas);
    tableView()->reloadData();
    fetchMissingContacts();
}

void AttendRankMsgViewController::fetchMissingContacts()
{
    // Cards never wait on the server for a member: the ones the store lacks
    // are asked for once, and the cards redrawn when they came.
    QHash<QString, QSet<QString>> byCompany;
    for (const auto &row : std::as_const(datas))
        byCompany[row->coId()].insert(row->isPraise() ? row->mid : row->firstMemberId);
    QPointer<AttendRankMsgViewController> self(this);
    for (auto it = byCompany.cbegin(); it != byCompany.cend(); ++it)
        AttendContacts::fetchMissing(QStringList(it.value().cbegin(), it.value().cend()), it.key(), this, [self] {
            if (self)
                self->tableView()->reloadData();
        });
}

bool AttendRankMsgViewController::shouldUpdateForPushData(qint64 kinds)
{
    return (kinds & kRefreshBit) != 0;
}

void AttendRankMsgViewController::update()
{
    // A message arrived: read the newest batch again in place of the rows.
    ++m_readSerial;
    datas.clear();
    loadDatasFromDB();
}

int AttendRankMsgViewController::numberOfRowsInSection(TableView *, int)
{
    return int(datas.size());
}

TableViewCell *AttendRankMsgViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const auto record = datas.value(indexPath.row);
    if (record && record->isPraise()) {
        auto *cell = qobject_cast<AttendPraiseMsgGroupCell *>(
            tableView->dequeueReusableCell(AttendPraiseMsgGroupCell::kIdentifier));
        if (!cell)
            cell = new AttendPraiseMsgGroupCell(tableView->viewport());
        cell->configuration(record);
        return cell;
    }
    auto *cell =
        qobject_cast<AttendRankMsgGroupCell *>(tableView->dequeueReusableCell(AttendRankMsgGroupCell::kIdentifier));
    if (!cell)
        cell = new AttendRankMsgGroupCell(tableView->viewport());
    cell->configuration(record);
    return cell;
}

int AttendRankMsgViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const auto record = datas.value(indexPath.row);
    if (!record)
        return 0;
    return record->isPraise() ? AttendPraiseMsgGroupCell::calculate(*record)
                              : AttendRankMsgGroupCell::calculate(*record);
}

void AttendRankMsgViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const auto record = datas.value(indexPath.row);
    if (!record)
        return;
    ViewController *rank = ControllerManager::instantiateViewControllerWithIdentifier(kRankScreen);
    if (!rank) {
        Log::info(QStringLiteral("attendance messages: the ranking screen is not part of this build"));
        return;
    }
    rank->setProperty("coId", record->coId());
    rank->setProperty("recordDate", record->recordDate);
    if (NavigationController *navigation = navigationController())
        navigation->pushViewController(rank, true);
    else
        delete rank;
}
