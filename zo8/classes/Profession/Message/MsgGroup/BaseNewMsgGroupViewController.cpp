/*
 * Reads the member's stored records of the class a subclass names and keeps them as shared rows in
 * m_datas, the one list behind the table callbacks and the swipe actions. viewDidLoad fills the
 * list and then listens for the member's own row changes; from there update() recounts, sorts and
 * redraws without reading the database again. A swipe button travels back as a row and a button
 * position, which is looked up in the row's own titles to choose the action. An entry must leave
 * m_datas before its table row is deleted, because the table takes its counts from that list.
 */
#include "BaseNewMsgGroupViewController.h"

#include "PelmoMsgGroupCells.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Message/Model/PelmoMessageGroupDisplayProtocol.h"
#include "Profession/Message/PelmoWriteBatch.h"

#include "ui/ImageView.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <algorithm>

BaseNewMsgGroupViewController::BaseNewMsgGroupViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    // Before the table first lays out its rows.
    tableView()->registerCell(QStringLiteral("PelmoMsgGroupTableViewCell"), [] { return new PelmoMsgGroupTableViewCell(); });
}

BaseNewMsgGroupViewController::~BaseNewMsgGroupViewController()
{
    // The token comes from viewDidLoad; a screen destroyed before loading passes the initial 0.
    NotificationCenter::defaultCenter().removeObserver(m_ownChange);
}

void BaseNewMsgGroupViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    m_datas.clear();
    const QVRRecordClass *cls = classForMsgGroup();
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    // Without a record class, hub or database the list stays empty, and the reload below still
    // runs so that the empty state can appear.
    if (cls && db) {
        // The live rows: a message taken while the list is open updates
        // these very rows, which the refresh then sorts and shows.
        const auto records = db->search(*cls, QVRDBWhere(QStringLiteral("userMid=?"), {hub->mid()}),
                                        QStringLiteral("currentTime desc"), 0, kMaxRows, true);
        for (const auto &record : records) {
            if (auto row = std::dynamic_pointer_cast<PelmoMessageGroupDisplayProtocol>(record)) {
                row->calculateUnReadCount();
                m_datas.append(row);
            }
        }
    }
    // No separator lines below the last row.
    tableView()->setTableFooterView(new QWidget());
    tableView()->reloadData();
    // The member's own reply changes a live row with no pulled message
    // behind it: shown at once, as a pulled one is after its refresh.
    QPointer<BaseNewMsgGroupViewController> self(this);
    // The observer holds only a QPointer, so a notification arriving after the screen is gone does
    // nothing. The notification's object is read as a number, and shouldUpdateForPushData decides
    // whether it concerns this list.
    m_ownChange = NotificationCenter::defaultCenter().addObserver(
        PelmoWriteBatch::kOwnRowChangeNotification, [self](const Notification &notification) {
            if (self && self->shouldUpdateForPushData(notification.object.toLongLong()))
                self->update();
        });
}

void BaseNewMsgGroupViewController::sortRows(QList<Row> &rows)
{
    // Times are stored as text and compared as numbers, since as text "999" would rank above
    // "1000". Rows (index 0, time 300), (1, 100), (1, 200) come out as (1, 200), (1, 100), (0,
    // 300). Rows equal in both keep their order, so they do not swap places on a refresh.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        if (a->sortIndexValue() != b->sortIndexValue())
            return a->sortIndexValue() > b->sortIndexValue();
        return a->currentTimeValue().toLongLong() > b->currentTimeValue().toLongLong();
    });
}

void BaseNewMsgGroupViewController::update()
{
    for (const Row &row : std::as_const(m_datas)) {
        if (row->shouldCalculateAgainValue())
            row->calculateUnReadCount();
    }
    sortRows(m_datas);
    tableView()->reloadData();
}

void BaseNewMsgGroupViewController::backAction()
{
    if (const auto callback = backActionCallback())
        callback(QVariant());
    BaseTableViewController::backAction();
}

int BaseNewMsgGroupViewController::numberOfRowsInSection(TableView *, int)
{
    // The empty picture is switched here because a change of the list leads the table to ask for
    // its row count.
    if (ImageView *empty = UIViewControllerPelmo::noDataView(this))
        empty->setVisible(m_datas.isEmpty());
    return int(m_datas.size());
}

TableViewCell *BaseNewMsgGroupViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = static_cast<PelmoMsgGroupTableViewCell *>(table->dequeueReusableCell(QStringLiteral("PelmoMsgGroupTableViewCell")));
    cell->setContainerViewController(this);
    // The table needs a cell in return, so a position outside the list gets one that is not
    // configured.
    if (indexPath.row >= 0 && indexPath.row < m_datas.size())
        cell->configuration(m_datas.at(indexPath.row));
    return cell;
}

int BaseNewMsgGroupViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    const Row row = indexPath.row < m_datas.size() ? m_datas.at(indexPath.row) : nullptr;
    return qRound(PelmoBaseMsgGroupTableViewCell::calculate(row));
}

QList<TableViewRowAction> BaseNewMsgGroupViewController::trailingSwipeActions(TableView *table, const IndexPath &indexPath)
{
    QPointer<BaseNewMsgGroupViewController> self(this);
    // The swipe handlers can outlive the screen, hence the guarded pointer.
    return msgGroupSwipeActions(table, indexPath, [self](const IndexPath &path, int index) {
        if (self)
            self->didTriggerRightUtilityButton(path, index);
    });
}

void BaseNewMsgGroupViewController::didTriggerRightUtilityButton(const IndexPath &indexPath, int index)
{
    if (m_datas.isEmpty()) {
        ProgressHUD::showToast(this, QStringLiteral("该消息不存在或已被删除"));
        tableView()->reloadData();
        return;
    }
    if (indexPath.row < 0 || indexPath.row >= m_datas.size())
        return;
    // This copy of the shared pointer keeps the record alive after removeAt drops the list's own
    // reference.
    const Row row = m_datas.at(indexPath.row);
    const QStringList titles = row->rightButtons();
    if (index < 0 || index >= titles.size())
        return;
    // The action is chosen by title and not by position, so rows may offer different buttons in a
    // different order. A new title from rightButtons() needs its own branch here, or tapping it
    // does nothing.
    const QString title = titles.at(index);
    if (title == QStringLiteral("删除")) {
        row->deleteMessages();
        m_datas.removeAt(indexPath.row);
        tableView()->deleteRows({indexPath});
    } else if (title == QStringLiteral("标记已读")) {
        row->markReadedAlready();
        tableView()->reloadData();
    }
}
