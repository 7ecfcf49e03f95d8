/*
 * Runs the conversation list: reads the member's rows page by page, sorts them, keeps their unread
 * counts and the badge total, and answers notifications, pushes, scrolling and swipes. m_datas
 * holds the loaded rows, m_counted the state in which each was last counted, and m_total the
 * unread messages of loaded and unloaded conversations together. setTalkList starts over,
 * loadNextPage appends, and refreshLoaded and refreshInBackground read the loaded range again.
 * These members change on the main thread; background work gets copies of the lists, and its
 * result is dropped when the list has changed meanwhile.
 */
#include "PelmoViewController.h"

#include "PelmoConversationOpening.h"
#include "PelmoViewLocalSearchDataSource.h"

#include "Core/Hub/PelmoRecordChange.h"
#include "Core/App/PelmoAppDelegate.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/MainTab/MainShortcutTool.h"
#include "Core/MainTab/PelmoTabBadges.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Database/datastorage/db/QVRDatabase.h"
#include "Database/datastorage/db/QVRResultSet.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/MsgGroup/PelmoMsgGroupCells.h"
#include "Core/Controls/BadgeView.h"
#include "component/control/CustomSearchBar.h"
#include "component/control/CustomSearchDisplayController.h"
#include "UIKit/QVRScreen.h"

#include "foundation/Dispatch.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

#include <QPointer>
#include <QSet>

#include <algorithm>
#include <limits>

PelmoViewController::PelmoViewController(QWidget *parent) : BaseTableViewController(TableView::Style::Plain, parent)
{
    // Before the table first lays out its rows.
    registerMsgGroupCells(tableView());
}

PelmoViewController::~PelmoViewController()
{
    // The observers are registered by token with the shared centre and would stay there after the
    // controller is gone.
    for (NotificationCenter::Token token : std::as_const(m_tokens))
        NotificationCenter::defaultCenter().removeObserver(token);
}

void PelmoViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTalkList();
    setTitle(QStringLiteral("佩莫"));
    // No separator lines below the last row.
    tableView()->setTableFooterView(new QWidget());
    m_shortCutTool = std::make_unique<MainShortcutTool>(this, nullptr);
    // The button's action keeps this plain pointer, so m_shortCutTool must not be replaced while
    // the button is in use.
    MainShortcutTool *tool = m_shortCutTool.get();
    UIViewControllerPelmo::setRightBtnImage(this, PelmoImage::imageNamed(QStringLiteral("addicon_type1")),
                                            [tool] { tool->showOrHide(); });
    UIViewControllerPelmo::setRightBtnType(this, 1);
    setTableViewAndSearchBar();

    QPointer<PelmoViewController> self(this);
    // Moves a reaction to the main queue, where the row lists may be changed, and drops it if the
    // controller is destroyed before its turn. The reaction therefore runs after the poster's
    // call, not inside it.
    auto onMain = [self](std::function<void(PelmoViewController *)> step) {
        DispatchQueue::mainQueue()->async([self, step] {
            if (self)
                step(self);
        });
    };
    NotificationCenter &centre = NotificationCenter::defaultCenter();
    m_tokens.append(centre.addObserver(PelmoMsgGroupData::kAddNotification, [onMain](const Notification &n) {
        // The notification is copied into the step, which runs only after the observer has
        // returned.
        onMain([n](PelmoViewController *s) { s->addMsgGroupData(n); });
    }));
    m_tokens.append(centre.addObserver(kUpdateNotification, [onMain](const Notification &n) {
        onMain([n](PelmoViewController *s) { s->refreshTalkList(n); });
    }));
    // The session posts the row notification only for a first company;
    // every switch reads the rows again here.
    m_tokens.append(centre.addObserver(PelmoMainModule::kCurrentCompanyChangeNotification, [onMain](const Notification &) {
        onMain([](PelmoViewController *s) { s->setTalkList(); });
    }));
    m_tokens.append(centre.addObserver(MainShortcutTool::kMarkMessagesReadedNotification, [onMain](const Notification &) {
        onMain([](PelmoViewController *s) { s->markAllReaded(); });
    }));
    // Rows name their people as they are now (a colleague renamed himself)
    // and a discussion's picture shows its members as they are now.
    m_memberFollower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{PelmoRecordChange::Kind::Member, PelmoRecordChange::Kind::Discussion},
        nullptr, [self] {
            if (self)
                self->reloadData();
        });
    tableView()->reloadData();
}

void PelmoViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // Rows are live records: a screen over the list (a chat, a forward) may
    // have rewritten one without a word, and the order follows at sight.
    if (!m_datas.isEmpty())
        refreshLoaded(false);
    // Coming back from a screen opened from the search shows the list.
    if (m_displayViewController)
        m_displayViewController->setActive(false, false);
    // The navigation controller may not have been known when the view loaded, so it is handed on
    // again at each appearance.
    if (m_localSearchDataSource)
        m_localSearchDataSource->nav = navigationController();
}

void PelmoViewController::viewDidDisappear(bool animated)
{
    BaseTableViewController::viewDidDisappear(animated);
    if (m_shortCutTool)
        m_shortCutTool->hide();
}

void PelmoViewController::scrollViewDidScroll(TableView *)
{
    if (m_shortCutTool)
        m_shortCutTool->hide();
    // The next page after the table's own scroll step.
    if (m_allLoaded || m_loadPending)
        return;
    // Keeps a single check queued however many scroll events arrive. It is cleared before the
    // check runs, so that scrolling caused by the new rows can queue the next one.
    m_loadPending = true;
    QPointer<PelmoViewController> self(this);
    DispatchQueue::mainQueue()->async([self] {
        if (!self)
            return;
        self->m_loadPending = false;
        self->loadMoreIfNearEnd();
    });
}

void PelmoViewController::setTableViewAndSearchBar()
{
    m_localSearchDataSource = std::make_unique<PelmoViewLocalSearchDataSource>();
    m_searchBar = new CustomSearchBar(this);
    m_searchBar->setGeometry(0, 0, QVRScreen::width(), 44);
    m_displayViewController = new CustomSearchDisplayController(m_searchBar, this);
    m_searchBar->setDisplayController(m_displayViewController);
    m_localSearchDataSource->setSearchBar(m_searchBar);
    m_localSearchDataSource->setDisplayController(m_displayViewController);
    m_localSearchDataSource->nav = navigationController();
    m_localSearchDataSource->contentTableView = tableView();
    tableView()->setTableHeaderView(m_searchBar);
}

namespace {

// Adding 0 makes the database compare sortIndex as a number, so 10 goes before 9 even if it is
// stored as text. sortRows has to give the same order, or the pages would not join up.
const QString kListOrder = QStringLiteral("sortIndex+0 desc,currentTime desc");

// The login member's rows the list shows: of every company together,
// invitations only with a company.
QVRDBWhere listWhere(PelmoMainModuleProtocol *hub)
{
    // readRows and readRowKeys share this condition, so that offsets and ranges mean the same list
    // in both.
    return hub->coId().isEmpty() ? QVRDBWhere(QStringLiteral("userMid=? and dataType!=?"), {hub->mid(), 8})
                                 : QVRDBWhere(QStringLiteral("userMid=?"), {hub->mid()});
}

}  // namespace

QList<PelmoViewController::Row> PelmoViewController::readRows(int offset, int count)
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (!db || count < 1)
        return {};
    // The last argument asks for the store's live records, the same objects other screens change,
    // not for private copies.
    return db->search<PelmoMsgGroupData>(listWhere(hub), kListOrder, offset, count, true);
}

// Reads the keys of the first count rows without the rows themselves. *read stays false when there
// is no database or the query fails, so a caller can tell a failed read from an empty list.
QStringList PelmoViewController::readRowKeys(bool *read, int count)
{
    *read = false;
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (!db)
        return {};
    QVariantList values;
    const QString condition = listWhere(hub).sql(&values);
    const QString sql = QStringLiteral("select primaryKey from PelmoMsgGroupData where %1 order by %2 limit %3")
                            .arg(condition, kListOrder)
                            .arg(count);
    QStringList keys;
    db->readExecuteDB(
        [&](QVRDatabase *connection) {
            auto rs = connection ? connection->executeQuery(sql, values) : nullptr;
            if (!rs)
                return;
            *read = true;
            while (rs->next())
                keys.append(rs->stringForColumnIndex(0));
        },
        QStringLiteral("PelmoMsgGroupData"));
    return keys;
}

// Counts the unread messages in the store for the member's conversations, loaded or not; 0 without
// a database. One select adds up a sub-select per kind, except for chats and discussions whose
// grouped counts are passed in. Message-centre rows are not part of it, which is why countRows
// leaves them out too. It uses no members, so the background refresh can call it.
int PelmoViewController::unreadTotal(const QHash<QString, int> *byPartner, const QHash<QString, int> *byDiscussion)
{
    PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (!db)
        return 0;
    const QString member = hub->mid();
    QVariantList values;
    QStringList parts;
    // Chats and discussions: their unread messages joined to their rows.
    // With the kind's grouped counts at hand, the rows' ids alone are read
    // and their counts added up: the join walks every unread message of the
    // kind again, which a big backlog makes the longest read of a refresh.
    struct Summed {
        QString sql;
        quint64 kind;
        // Belongs to the caller and has to live until the reads below are done.
        const QHash<QString, int> *counts;
    };
    QList<Summed> summed;
    // id names the row's column that a message's belongId points to: friendId for a chat, entityId
    // for a discussion. category is the msgType of those messages.
    const auto conversations = [&](quint64 kind, const char *id, int category, const QHash<QString, int> *counts) {
        if (counts) {
            summed.append({QStringLiteral("select %1 from PelmoMsgGroupData where userMid=? and dataType=? and %1 is not null")
                               .arg(QLatin1String(id)),
                           kind, counts});
            return;
        }
        parts.append(QStringLiteral("(select count(*) from PelmoMsgGroupData g join PelmoMsgReceivedModel m on "
                                    "m.userMid=g.userMid and m.msgType=? and m.readed=0 and m.warn_type=1 and "
                                    "m.belongId=g.%1 where g.userMid=? and g.dataType=?)")
                         .arg(QLatin1String(id)));
        // In the order of the question marks: message type, member, row kind.
        values << category << member << kind;
    };
    conversations(PelmoMsgGroupData::kTypeChat, "friendId", PelmoMsgGroupData::kChatCategory, byPartner);
    conversations(PelmoMsgGroupData::kTypeDiscuss, "entityId", PelmoMsgGroupData::kDiscussCategory, byDiscussion);
    // A feature's row stands for all its messages: counted once per row.
    for (quint64 kind : {PelmoMsgGroupData::kTypeTask, PelmoMsgGroupData::kTypeProject,
                         PelmoMsgGroupData::kTypeCostProject, PelmoMsgGroupData::kTypeNotice,
                         PelmoMsgGroupData::kTypeCRM, PelmoMsgGroupData::kTypeApproval,
                         PelmoMsgGroupData::kTypeAttendance, PelmoMsgGroupData::kTypeWallet}) {
        // A blank row of the kind, made only to ask it for the kind's unread filter; a kind
        // without a filter adds nothing.
        PelmoMsgGroupData probe;
        probe.dataType = kind;
        const auto unread = probe._unreadWhereForDataType();
        if (!unread)
            continue;
        QVariantList filter;
        const QString condition = unread->sql(&filter);
        // Rows of the kind times its unread messages: one row and 7 messages give 7. Without a row
        // the case yields 0 and the messages need not be counted.
        parts.append(QStringLiteral("(select count(*) from PelmoMsgGroupData where userMid=? and dataType=?) * "
                                    "(case when exists(select 1 from PelmoMsgGroupData where userMid=? and "
                                    "dataType=?) then (select count(*) from PelmoMsgReceivedModel where %1) else 0 end)")
                         .arg(condition));
        // Member and kind twice, for the row count and the exists test, then the filter's own
        // values, as the text has them.
        values << member << kind << member << kind;
        values.append(filter);
    }
    const QString sql = QStringLiteral("select ") + parts.join(QStringLiteral(" + "));
    int total = 0;
    db->readExecuteDB(
        [&](QVRDatabase *connection) {
            if (!connection)
                return;
            if (!parts.isEmpty()) {
                auto rs = connection->executeQuery(sql, values);
                if (rs && rs->next())
                    total = rs->intForColumnIndex(0);
            }
            for (const Summed &kind : std::as_const(summed)) {
                // An id the map does not hold counts 0: rows a and b with a map of a to 3 add 3.
                auto rs = connection->executeQuery(kind.sql, {member, kind.kind});
                while (rs && rs->next())
                    total += kind.counts->value(rs->stringForColumnIndex(0));
            }
        },
        QStringLiteral("PelmoMsgReceivedModel"));
    return total;
}

// Starts over with the first page. Pages loaded before drop out, the fingerprints are made new and
// the total is read from the store instead of being adjusted.
void PelmoViewController::setTalkList()
{
    PelmoMsgGroupData::createModel();
    QList<Row> rows = readRows(0, kPageRows);
    PelmoMsgGroupData::calculateUnReadCounts(rows);
    // A short page is the end of the list. A full one may be the last as well; the next read,
    // coming back short, then settles it.
    m_allLoaded = rows.size() < kPageRows;
    m_counted.clear();
    for (const Row &row : std::as_const(rows))
        m_counted.insert(row->primaryKeyValue(), countedState(*row));
    m_datas = rows;
    m_total = unreadTotal();
    m_totalStale = false;
    resortAndReload();
}

// True only when rows were added. Callers loop on it, so it has to turn false at the end of the
// list, at kMaxRows and when a page brings nothing new.
bool PelmoViewController::loadNextPage()
{
    if (m_allLoaded || m_datas.size() >= kMaxRows)
        return false;
    // The number of loaded rows serves as the offset into the stored order; the last page is cut
    // so that the list stays within kMaxRows.
    const int offset = int(m_datas.size());
    QList<Row> page = readRows(offset, std::min(kPageRows, kMaxRows - offset));
    m_allLoaded = page.size() < kPageRows;
    // The stored order may have moved since the earlier pages were read, and a shown row can come
    // up again at this offset. Dropping it keeps each key in the list once.
    QSet<QString> shown;
    for (const Row &row : std::as_const(m_datas))
        shown.insert(row->primaryKeyValue());
    page.removeIf([&](const Row &row) { return shown.contains(row->primaryKeyValue()); });
    if (page.isEmpty())
        return false;
    // Their messages are in the total already.
    PelmoMsgGroupData::calculateUnReadCounts(page);
    for (const Row &row : std::as_const(page))
        m_counted.insert(row->primaryKeyValue(), countedState(*row));
    m_datas.append(page);
    resortAndReload();
    return true;
}

void PelmoViewController::loadMoreIfNearEnd()
{
    if (m_allLoaded)
        return;
    // With 10 rows in sight, the last of them row 31, and 50 loaded, 31 + 20 = 51 reaches 50 and
    // the next page is read.
    const QList<IndexPath> visible = tableView()->indexPathsForVisibleRows();
    // Within two screens of the last loaded row.
    if (!visible.isEmpty() && visible.last().row + 2 * visible.size() >= m_datas.size())
        loadNextPage();
}

// Recounts the given rows and moves m_total by the difference: with a total of 10, a row going
// from 3 to 1 leaves 8. That holds only if the old counts are part of the total, so a row missing
// from m_counted or a stale total leads to a full read instead.
void PelmoViewController::countRows(const QList<Row> &rows)
{
    // Summed first, because the recount below overwrites unReadCount.
    int before = 0;
    bool unknown = false;
    for (const Row &row : rows) {
        if (m_counted.contains(row->primaryKeyValue())) {
            if (row->dataType != PelmoMsgGroupData::kTypeMessageCentre)
                before += row->unReadCount;
        } else {
            unknown = true;
        }
    }
    PelmoMsgGroupData::calculateUnReadCounts(rows);
    if (unknown || m_totalStale) {
        m_total = unreadTotal();
        m_totalStale = false;
        return;
    }
    int after = 0;
    for (const Row &row : rows)
        if (row->dataType != PelmoMsgGroupData::kTypeMessageCentre)
            after += row->unReadCount;
    // Kept from going below zero in case the old counts were higher than the total knew.
    m_total = std::max(0, m_total + after - before);
}

// A fingerprint of what changes when a conversation gets a message or is stuck. While it stays the
// same, readLoaded mostly takes the row's count as still good. The line breaks keep the fields
// apart, so that "1" and "23" differ from "12" and "3".
QString PelmoViewController::countedState(const PelmoMsgGroupData &row)
{
    return row.currentTime + QLatin1Char('\n') + row.lastMessage + QLatin1Char('\n') + QString::number(row.sortIndex);
}

// Brings one named row up to date without reading the others: it is replaced in its place, added,
// or removed when the store no longer has it. A notification that names no row refreshes the whole
// loaded range.
void PelmoViewController::refreshTalkList(const Notification &notification)
{
    if (m_datas.isEmpty()) {
        setTalkList();
        return;
    }
    const auto named = std::dynamic_pointer_cast<PelmoMsgGroupData>(notification.object.value<QVRJsonModelPtr>());
    QVRDBMapper *db = PelmoMainModuleProtocol::mainModule()->dbModule();
    if (!named || !db) {
        PelmoMsgGroupData::createModel();
        refreshLoaded(false);
        return;
    }
    // The named row as stored now (its live record), in its place.
    const QString key = named->primaryKeyValue();
    const Row row = db->searchSingle<PelmoMsgGroupData>(QVariantMap{{QStringLiteral("primaryKey"), key}}, QString(), true);
    // Equals m_datas.size() when the key is not shown.
    const qsizetype at = std::find_if(m_datas.cbegin(), m_datas.cend(),
                                      [&](const Row &shown) { return shown->primaryKeyValue() == key; })
                         - m_datas.cbegin();
    if (!row) {
        if (at < m_datas.size()) {
            m_datas.removeAt(at);
            m_counted.remove(key);
            // Read anew: the total reaches messages through stored rows, so the share of a row no
            // longer stored drops out by itself.
            m_total = unreadTotal();
        }
        resortAndReload();
        return;
    }
    const bool wasShown = at < m_datas.size();
    if (wasShown)
        m_datas[at] = row;
    else
        m_datas.prepend(row);
    // Has to come before the insert below, since countRows knows a new row by its absence from
    // m_counted.
    countRows({row});
    m_counted.insert(key, countedState(*row));
    sortRows(m_datas);
    // A row new to the list that sorts below the loaded rows comes with its
    // page.
    if (!wasShown && !m_allLoaded && m_datas.last() == row) {
        // m_total keeps the row's messages, as it covers rows that are not loaded too.
        m_datas.removeLast();
        m_counted.remove(key);
    }
    tableView()->reloadData();
}

// Reads the loaded range again on the calling thread, at least one page of it. With stale set,
// rows flagged shouldCalculateAgain are recounted as well. A failed read falls back to starting
// over.
void PelmoViewController::refreshLoaded(bool stale)
{
    const int range = std::max(int(m_datas.size()), kPageRows);
    const LoadedRead pass = readLoaded(range, m_datas, m_counted, stale);
    if (!pass.read) {
        setTalkList();
        return;
    }
    // Rows gone from the store or pushed out of the range leave the total
    // with their messages unknown.
    if (pass.rows.size() < m_datas.size() || pass.readMissing)
        m_totalStale = true;
    // Compares with the fingerprints of the last pass, so it has to run before takeLoaded replaces
    // them.
    countRows(pass.changed);
    if (m_totalStale) {
        m_total = unreadTotal();
        m_totalStale = false;
    }
    takeLoaded(pass, range);
}

// Works on its arguments alone and touches no member, which lets refreshInBackground run it off
// the main thread. It gives the keys in stored order, the rows for them and those whose count has
// to be read again.
PelmoViewController::LoadedRead PelmoViewController::readLoaded(int range, const QList<Row> &shownRows,
                                                                const QHash<QString, QString> &counted, bool stale)
{
    LoadedRead pass;
    pass.keys = readRowKeys(&pass.read, range);
    if (!pass.read)
        return pass;
    // The shown rows are the store's live records, which every write through
    // the mapper keeps up to date: only rows new to the range are read.
    QHash<QString, Row> shown;
    shown.reserve(shownRows.size());
    for (const Row &row : shownRows)
        shown.insert(row->primaryKeyValue(), row);
    QStringList missing;
    for (const QString &key : std::as_const(pass.keys))
        if (!shown.contains(key))
            missing.append(key);
    if (!missing.isEmpty()) {
        pass.readMissing = true;
        // The rows not shown yet are fetched together by their keys, in no set order; the loop
        // over the keys below puts them in place.
        QVRDBMapper *db = PelmoMainModuleProtocol::mainModule()->dbModule();
        for (const Row &row : db->search<PelmoMsgGroupData>(QVariantMap{{QStringLiteral("primaryKey"), missing}},
                                                            QString(), 0, 0, true))
            shown.insert(row->primaryKeyValue(), row);
    }
    pass.rows.reserve(pass.keys.size());
    for (const QString &key : std::as_const(pass.keys)) {
        const Row row = shown.value(key);
        // A row deleted between the reading of the keys and that of the rows is passed over.
        if (!row)
            continue;
        pass.rows.append(row);
        const auto at = counted.constFind(key);
        // Recounted are rows not counted before, rows whose fingerprint changed, message-centre
        // rows in any case and, with stale set, the flagged ones.
        if (at == counted.cend() || *at != countedState(*row)
            || row->dataType == PelmoMsgGroupData::kTypeMessageCentre || (stale && row->shouldCalculateAgain))
            pass.changed.append(row);
    }
    return pass;
}

void PelmoViewController::takeLoaded(const LoadedRead &pass, int range)
{
    // Built from scratch, so that the keys of rows that left the list go with them.
    QHash<QString, QString> counted;
    counted.reserve(pass.rows.size());
    for (const Row &row : std::as_const(pass.rows))
        counted.insert(row->primaryKeyValue(), countedState(*row));
    m_counted = counted;
    // Fewer keys than asked for means the store has no more: 40 keys for a range of 50. The keys
    // are compared, not the rows, since a row may have been passed over.
    m_allLoaded = pass.keys.size() < range;
    m_datas = pass.rows;
    resortAndReload();
}

// The same order as kListOrder: higher sortIndex first, then the later time. The sort is stable,
// so rows equal in both keep their places from one refresh to the next.
void PelmoViewController::sortRows(QList<Row> &rows)
{
    // Times of equal length compare as text, as the stamps are stored.
    std::stable_sort(rows.begin(), rows.end(), [](const Row &a, const Row &b) {
        // A stuck row has an index above 0 and goes before the rows with 0, however old its last
        // message is.
        if (a->sortIndex != b->sortIndex)
            return a->sortIndex > b->sortIndex;
        return a->currentTime > b->currentTime;
    });
}

void PelmoViewController::resortAndReload()
{
    sortRows(m_datas);
    tableView()->reloadData();
}

// Redraws the rows as they are, without sorting, counting or reading.
void PelmoViewController::reloadData()
{
    tableView()->reloadData();
}

bool PelmoViewController::shouldUpdateForPushData(qint64 kinds)
{
    if (kinds == 1023) {
        // The flag takes effect in the next pass that runs with stale set, as the background
        // refresh does; an unchanged fingerprint alone would skip these rows.
        for (const Row &row : std::as_const(m_datas))
            row->shouldCalculateAgain = true;
        // Read marking may concern rows not loaded.
        m_totalStale = true;
    }
    // No kind of push is turned away; the ones not handled above just lead to an ordinary refresh.
    return true;
}

void PelmoViewController::update()
{
    // A new message may bring a row from beyond the loaded ones.
    if (m_datas.isEmpty())
        setTalkList();
    else
        refreshInBackground();
}

// Refreshes the loaded range with the reading done off the main thread. m_refreshing covers both
// the wait and the read, so at most one pass is under way.
void PelmoViewController::refreshInBackground()
{
    if (m_refreshing) {
        // However many calls arrive during a pass, they lead to one more pass after it.
        m_refreshAgain = true;
        return;
    }
    // A stream of updates (a pull page after page) redraws the list a few
    // times a second, not once per page.
    constexpr qint64 kRedrawGapMs = 300;
    if (m_lastRefresh.isValid() && m_lastRefresh.elapsed() < kRedrawGapMs) {
        // Set during the wait as well, so that further calls do not start timers of their own.
        // When 100 ms have gone by since the last redraw, the wait is 200.
        m_refreshing = true;
        QPointer<PelmoViewController> self(this);
        DispatchQueue::mainQueue()->after(int(kRedrawGapMs - m_lastRefresh.elapsed()), [self] {
            if (!self)
                return;
            self->m_refreshing = false;
            // Without this a timer that fires slightly early would find the gap not yet over and
            // wait again.
            self->m_lastRefresh.invalidate();
            self->refreshInBackground();
        });
        return;
    }
    m_refreshing = true;
    // Requests made up to here are served by this pass; later ones set it again.
    m_refreshAgain = false;
    const int range = std::max(int(m_datas.size()), kPageRows);
    // Copies for the background and for the comparison afterwards. They copy the list, not the
    // records, which stay shared with the main thread.
    const QList<Row> shownRows = m_datas;
    const QHash<QString, QString> counted = m_counted;
    QPointer<PelmoViewController> self(this);
    DispatchQueue::globalQueue()->async([self, range, shownRows, counted] {
        auto pass = std::make_shared<LoadedRead>(readLoaded(range, shownRows, counted, true));
        PelmoMsgGroupData::UnreadCounts counts;
        int total = 0;
        if (pass->read) {
            // The counts are only read here and are written into the rows on the main thread,
            // where the rows are being shown.
            counts = PelmoMsgGroupData::readUnreadCounts(pass->changed);
            // A map is passed on only when the kind was really counted in groups; for a null one
            // unreadTotal does the join itself.
            total = unreadTotal(counts.partnersGrouped ? &counts.byPartner : nullptr,
                                counts.discussionsGrouped ? &counts.byDiscussion : nullptr);
        }
        DispatchQueue::mainQueue()->async([self, pass, counts, total, range, shownRows, counted] {
            if (!self)
                return;
            // Cleared before the branches below, since refreshInBackground would otherwise only
            // note the request and return.
            self->m_refreshing = false;
            // The list moved on meanwhile (a page, a named row, a swipe):
            // what was read is of another list.
            if (!pass->read) {
                self->setTalkList();
                return;
            }
            // Compares the row pointers with their order and the fingerprints against the copies
            // taken at the start. On any difference nothing of this pass is used and a new one
            // begins.
            if (self->m_datas != shownRows || self->m_counted != counted) {
                self->refreshInBackground();
                return;
            }
            PelmoMsgGroupData::applyUnreadCounts(pass->changed, counts);
            self->m_total = total;
            self->m_totalStale = false;
            self->takeLoaded(*pass, range);
            // Started only when a pass was taken over, so the gap is measured from the last
            // redraw.
            self->m_lastRefresh.start();
            if (self->m_refreshAgain)
                self->refreshInBackground();
        });
    });
}

void PelmoViewController::addMsgGroupData(const Notification &notification)
{
    if (const auto row = std::dynamic_pointer_cast<PelmoMsgGroupData>(notification.object.value<QVRJsonModelPtr>())) {
        for (const Row &shown : std::as_const(m_datas))
            if (shown->primaryKeyValue() == row->primaryKeyValue())
                return;
        // The place does not matter, as the sort below moves the row. It gets no fingerprint here,
        // so the next refresh treats it as not yet counted and reads its count and the total.
        m_datas.prepend(row);
    }
    resortAndReload();
}

void PelmoViewController::stick(const Row &row)
{
    if (!row)
        return;
    // A toggle: an index below 1 is replaced by a new id, which puts the row among the stuck ones;
    // any other goes back to 0.
    row->sortIndex = row->sortIndex < 1 ? QVRDBHelper::shareDBHelper()->newIdforTable(QStringLiteral("PelmoMsgGroupData")) : 0;
    // Stored before the redraw, because paging and refreshing sort in the database and would
    // otherwise put the row back.
    row->updateToStorage();
    resortAndReload();
}

// Deletes the conversation's messages, takes its row out of the list and sets both badges. The row
// is looked up by what it stands for, not by pointer: chats by partner, discussions by id, other
// kinds by the kind alone.
void PelmoViewController::deleteTalkData(const Row &row)
{
    if (!row)
        return;
    row->deleteMessages();
    for (int i = 0; i < m_datas.size(); ++i) {
        const Row &shown = m_datas.at(i);
        if (shown->dataType != row->dataType)
            continue;
        if (row->dataType == PelmoMsgGroupData::kTypeChat && shown->friendId != row->friendId)
            continue;
        if (row->dataType == PelmoMsgGroupData::kTypeDiscuss && shown->entityId != row->entityId)
            continue;
        // The list shrinks before the table is told, since the table may ask for the number of
        // rows while it removes one.
        m_datas.removeAt(i);
        tableView()->deleteRows({IndexPath{0, i}});
        break;
    }
    // Read from the store after the deletion, so what the row still counted is not needed.
    m_total = unreadTotal();
    if (PelmoAppDelegate *app = PelmoAppDelegate::App())
        if (BadgeView *badge = app->pelmoBadge())
            badge->setBadgeValue(m_total);
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    // The tab's badge shows the message module's own count, which is taken apart from the
    // conversation total above.
    const int total = hub && hub->msgReceiveModule() ? hub->msgReceiveModule()->unreadCountAll() : 0;
    if (total < 1)
        PelmoTabBadges::resetBadge();
    else
        PelmoTabBadges::setBadge(total);
}

void PelmoViewController::markAllReaded()
{
    if (m_shortCutTool)
        m_shortCutTool->hide();
    ProgressHUD::showHUDAddedTo(this);
    // A repeated call only adds another progress display; hideAllHUDsForView at the end takes them
    // away together.
    if (m_markingAll)
        return;
    m_markingAll = true;
    // The background works on copies of every row, loaded or not: the live
    // rows stay with the main thread, which recounts them once the marking
    // is done.
    QList<PelmoMsgGroupData> snapshot;
    snapshot.reserve(m_datas.size());
    // The limit is the largest int, so that this one read takes in the whole list instead of a
    // page.
    for (const Row &row : readRows(0, std::numeric_limits<int>::max()))
        snapshot.append(*row);
    QPointer<PelmoViewController> self(this);
    DispatchQueue::globalQueue()->async([self, snapshot]() mutable {
        for (PelmoMsgGroupData &row : snapshot)
            row.markReadedAlready();
        DispatchQueue::mainQueue()->async([self] {
            if (!self)
                return;
            self->m_markingAll = false;
            PelmoMsgGroupData::calculateUnReadCounts(self->m_datas);
            // Read from the store, since rows that are not loaded were marked too and the loaded
            // counts cannot show that.
            self->m_total = unreadTotal();
            self->resortAndReload();
            ProgressHUD::hideAllHUDsForView(self);
        });
    });
}

// Scrolls to an unread conversation, looking from the last visible row down, then through further
// pages, then from the top. Starting at the last visible row lets repeated calls move on through
// the list. When nothing is unread the list stays where it is, though more pages may have been
// loaded.
void PelmoViewController::jumpToUnread()
{
    int start = 0;
    const QList<TableViewCell *> visible = tableView()->visibleCells();
    if (!visible.isEmpty()) {
        const IndexPath last = tableView()->indexPathForCell(visible.last());
        if (last.row >= 0)
            start = last.row;
    }
    auto scrollFrom = [this](int from) {
        for (int i = from; i < m_datas.size(); ++i) {
            if (m_datas.at(i)->unReadCount > 0) {
                // Rows enough below it to bring it to the top.
                const int screen = tableView()->viewport()->height() / std::max(1, heightForRow(tableView(), {})) + 1;
                // For row 45 and a screen of 11, pages are added until more than 56 rows are
                // loaded or there are no more.
                while (i + screen >= m_datas.size() && loadNextPage()) {
                }
                tableView()->scrollToRow(IndexPath{0, i}, TableView::ScrollPosition::Top, false);
                return true;
            }
        }
        return false;
    };
    if (scrollFrom(start))
        return;
    // The rows beyond the loaded ones, a page at a time, before wrapping.
    for (int from = int(m_datas.size()); loadNextPage(); from = int(m_datas.size()))
        if (scrollFrom(from))
            return;
    // Back to the top for unread rows above the starting point; there is nothing left to try after
    // it, so the result is not used.
    scrollFrom(0);
}

// Carries out the swipe button at index. Both the path and the index are checked again, as the
// list may have changed since the buttons were shown.
void PelmoViewController::didTriggerRightUtilityButton(const IndexPath &indexPath, int index)
{
    if (indexPath.row < 0 || indexPath.row >= m_datas.size())
        return;
    // Held by its own pointer, because deleting takes the row out of m_datas.
    const Row row = m_datas.at(indexPath.row);
    // Which buttons a row offers comes from the row itself, so the index is turned into its title
    // and the title decides. The texts compared below have to match those of rightButtons exactly.
    const QStringList titles = row->rightButtons();
    if (index < 0 || index >= titles.size())
        return;
    const QString title = titles.at(index);
    if (title == QStringLiteral("删除")) {
        deleteTalkData(row);
    } else if (title == QStringLiteral("标记已读") || title == QStringLiteral("标为未读")) {
        if (title == QStringLiteral("标记已读"))
            row->markReadedAlready();
        else
            row->calculateNotReadCount();
        // The marking's own refresh may have recounted the total already, so
        // the row's change is not added on top: the stored messages decide.
        m_total = unreadTotal();
        m_totalStale = false;
        tableView()->reloadData();
    } else if (title == QStringLiteral("置顶") || title == QStringLiteral("取消置顶")) {
        stick(row);
    }
}

// Setting the badge here makes it follow each reload, as the table asks for the number of rows
// then. m_total therefore has to be right before reloadData is called.
int PelmoViewController::numberOfRowsInSection(TableView *, int)
{
    // Every conversation's, loaded or not.
    if (PelmoAppDelegate *app = PelmoAppDelegate::App())
        if (BadgeView *badge = app->pelmoBadge())
            badge->setBadgeValue(m_total);
    return int(m_datas.size());
}

TableViewCell *PelmoViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    // A path outside the list gives a null row; the cell for kind 0 is then returned unfilled.
    const Row row = indexPath.row >= 0 && indexPath.row < m_datas.size() ? m_datas.at(indexPath.row) : nullptr;
    // The cast is unchecked and relies on the cells registered in the constructor being of this
    // base class.
    auto *cell = static_cast<PelmoBaseMsgGroupTableViewCell *>(
        table->dequeueReusableCell(msgGroupCellIdentifier(row ? row->dataType : 0)));
    cell->setContainerViewController(this);
    if (row)
        cell->configuration(row);
    return cell;
}

// The same for each row and independent of the path, which jumpToUnread relies on when it asks
// with an empty one.
int PelmoViewController::heightForRow(TableView *, const IndexPath &)
{
    return qRound(kRowHeight * PelmoBaseMsgGroupTableViewCell::fontScale());
}

void PelmoViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    if (indexPath.row < 0 || indexPath.row >= m_datas.size())
        return;
    // table stays null and fromSearch false, so the opening's redraws and updates come back to
    // this list.
    PelmoConversationOpening opening;
    opening.nav = navigationController();
    opening.list = this;
    opening.open(m_datas.at(indexPath.row));
}

QList<TableViewRowAction> PelmoViewController::trailingSwipeActions(TableView *table, const IndexPath &indexPath)
{
    // The action may be triggered after the controller is gone, so it checks a guarded pointer
    // first.
    QPointer<PelmoViewController> self(this);
    return msgGroupSwipeActions(table, indexPath, [self](const IndexPath &path, int index) {
        if (self)
            self->didTriggerRightUtilityButton(path, index);
    });
}
