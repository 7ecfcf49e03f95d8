// The visit feed's first load: the member's 100 unsent records read from
// the outbox and rebuilt from their entities (their attachment rows looked
// up), his 50 drafts read and ordered, a server page of 14 records decoded,
// and the records merged and ordered (pending first, then by record date).
// Row heights are left out: the feed cells' benchmark covers them.
// Against a plain program that reads the same rows with raw SQLite, parses
// each entity with QJsonDocument and sorts with std::sort.
// Goal: at most 3x the plain program.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/RecordJson.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/CRM/Visit/Model/CRMDraftData.h"
#include "Profession/CRM/Visit/Model/CRMVisitData.h"
#include "Profession/CRM/Visit/Screens/CRMRecordFeedViewController.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "foundation/AppFolders.h"

#include "BenchOfflineHub.h"
#include "BenchMain.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QCoreApplication>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>

namespace {

// Builds a database of unsent records and drafts plus a JSON page, then loads all three into
// ordered lists in two ways. One benchmark goes through the record classes and the feed
// controller's static functions, the other through prepared SQLite statements on a second,
// read-only connection to the same file. Both check the resulting counts, so a side that loads
// less fails instead of looking fast. The shared fixture is filled once and only read afterwards,
// which lets the two run in either order.
constexpr int kPending = 100;
constexpr int kDrafts = 50;
constexpr int kPage = 14;
const QString kMe = QStringLiteral("10001");
const QString kCo = QStringLiteral("20001");

QJsonObject recordJson(qint64 id, qint64 date)
{
    // Ids and dates are JSON strings, not numbers: the plain program reads the date with
    // toString().toLongLong(), which would give 0 for a JSON number.
    return QJsonObject{{"msgId", QString::number(id)},
                       {"mid", "10002"},
                       {"coId", kCo},
                       {"content", QStringLiteral("第 %1 次拜访：客户对方案很满意，下周安排试用。").arg(id)},
                       {"recordDate", QString::number(date)},
                       {"type", "1"},
                       {"customerId", "9100000001"},
                       {"customerName", QStringLiteral("杭州恒信贸易有限公司")},
                       {"busiStatus", "2"},
                       {"addr", QStringLiteral("杭州市西湖区文三路")},
                       {"adName", QStringLiteral("飞鸟洗衣店")},
                       {"files", QJsonArray{QJsonObject{{"id", "zo/pictures/office.jpg"}, {"type", "1"}}}},
                       {"praiseList", QJsonArray{QJsonObject{{"mid", "10003"}, {"mName", QStringLiteral("王强")}}}},
                       {"replyList", QJsonArray{QJsonObject{{"replyId", "1"}, {"mid", "10003"}, {"content", "好"}}}}};
}

QString pageAnswer()
{
    QJsonArray list;
    // Dates rise by one hour a record, the last being 1700046800000, so a newest-first sort has to
    // turn the page round. All of them lie before the first pending date, 1700100000000.
    for (int i = 0; i < kPage; ++i)
        list.append(recordJson(9500000001LL + i, 1700000000000LL + i * 3600000LL));
    return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
}

// The directory is declared before the helper and so outlives it: the database is closed before
// its folder is removed.
struct Fixture {
    QTemporaryDir root;
    std::unique_ptr<QVRDBHelper> helper;
    PelmoMainModule &hub = *PelmoMainModule::mainModule();
    QString page = pageAnswer();
    QString path;

    Fixture()
    {
        // Set before the helper is made, so that its database file lands in the temporary
        // directory.
        AppFolders::setDataRoot(root.path());
        helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
        // All four tables must exist before the plain program prepares its statements;
        // sqlite3_prepare_v2 fails on a table that is missing.
        for (const QVRRecordClass *cls : {&QVRRecordClass::of<PelmoMsgSenderModel>(), &QVRRecordClass::of<CRMDraftData>(),
                                          &QVRRecordClass::of<CRMVisitData>(), &QVRRecordClass::of<PelmoUploadFileModel>()})
            helper->createTableWithModelClass(*cls);
        // The inserToStorage calls below name no database, so the hub is given this helper and
        // member first.
        useOfflineHub(hub, helper.get(), kMe);
        for (int i = 0; i < kPending; ++i) {
            // Decoded from JSON like a page record, so that a pending record carries the same
            // fields; the id 0 is only a filler and is cleared next.
            auto record = RecordJson::decode<CRMVisitData>(
                QString::fromUtf8(QJsonDocument(recordJson(0, 1700100000000LL + i)).toJson(QJsonDocument::Compact)));
            record->msgId.clear();
            auto entry = PelmoMsgSenderModel::initWithObject(record);
            // The plain program's outbox query selects on this same type; change both together.
            entry->msgType = 19;
            entry->setUserMid(kMe);
            entry->setCoId(kCo);
            // Ten entries get status 2 and ninety get 0. The plain query leaves out status 3
            // alone, so all 100 are read.
            entry->setTransportStatus(i % 10 == 0 ? 2 : 0);
            entry->inserToStorage();
        }
        for (int i = 0; i < kDrafts; ++i) {
            auto draft = std::make_shared<CRMDraftData>();
            draft->setUserMid(kMe);
            draft->setCoId(kCo);
            draft->draftId = QString::number(i + 1);
            // Only seven different dates for 50 drafts: drafts 0, 7 and 14 share 1700000000000,
            // for instance. The order among equal dates is not checked.
            draft->recordDate = QString::number(1700000000000LL + (i % 7) * 1000);
            draft->content = QStringLiteral("草稿 %1").arg(i);
            draft->customerName = QStringLiteral("杭州恒信贸易有限公司");
            draft->inserToStorage();
        }
        // Kept for the plain program, which opens the same file by itself.
        path = helper->databasePath();
    }
};

Fixture &fixture()
{
    static Fixture f;
    return f;
}

void BM_VisitFeedFirstLoad(benchmark::State &state)
{
    Fixture &f = fixture();
    for (auto _ : state) {
        // The page is decoded anew in each pass, since decoding is part of the measured load.
        QList<CRMRecordFeedViewController::Record> datas = RecordJson::decodeList<CRMVisitData>(f.page);
        datas.append(CRMRecordFeedViewController::pendingRecords(f.helper.get(), kMe, kCo));
        CRMRecordFeedViewController::sortRecords(datas);
        QList<CRMRecordFeedViewController::Draft> drafts = f.helper->search<CRMDraftData>(
            QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {kMe, kCo}), QStringLiteral("recordDate+0 desc"), 0, 1000);
        CRMRecordFeedViewController::sortDrafts(drafts);
        // Expects 114 records and 50 drafts. The size is tested first, so first() is not reached
        // on an empty list; the last test proves that the sort put a pending record on top.
        if (datas.size() != kPending + kPage || drafts.size() != kDrafts || !datas.first()->local)
            state.SkipWithError("not every record or draft loaded");
        benchmark::DoNotOptimize(datas);
    }
    // 164 items a pass, the same figure as in the plain program, so the two item rates compare.
    state.SetItemsProcessed(state.iterations() * (kPending + kDrafts + kPage));
}
BENCHMARK(BM_VisitFeedFirstLoad)->Unit(benchmark::kMicrosecond);

// A transportId of 0 marks a record of the page; the sort relies on outbox entries having a higher
// one.
struct PlainRecord {
    qint64 transportId = 0;
    qint64 date = 0;
    QJsonObject object;
};

QString column(sqlite3_stmt *statement, int index)
{
    // Copies the text out, because SQLite's pointer is valid only until the next step, reset or
    // finalize. A NULL column gives an empty string.
    return QString::fromUtf8(reinterpret_cast<const char *>(sqlite3_column_text(statement, index)));
}

// The plain program: the same rows read with raw SQLite (the outbox entries,
// their attachment rows, the drafts), each entity and the page parsed with
// QJsonDocument, the records and drafts sorted with std::sort.
void BM_PlainVisitFeedFirstLoad(benchmark::State &state)
{
    // Must come before the open: the first call creates the database and sets the path.
    Fixture &f = fixture();
    sqlite3 *db = nullptr;
    sqlite3_open_v2(f.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    sqlite3_stmt *outbox = nullptr;
    // Prepared once outside the loop; each pass only binds, steps and resets, so SQL compilation
    // is not timed.
    sqlite3_prepare_v2(db,
                       "select transportId, transportStatus, entity from PelmoMsgSenderModel where userMid=? and coId=? "
                       "and msgType=19 and transportStatus!=3 limit 10000",
                       -1, &outbox, nullptr);
    sqlite3_stmt *uploads = nullptr;
    sqlite3_prepare_v2(db, "select * from PelmoUploadFileModel where relateTransportId=? order by transportId+0 limit 100",
                       -1, &uploads, nullptr);
    sqlite3_stmt *drafts = nullptr;
    sqlite3_prepare_v2(db, "select draftId, recordDate, content, customerName from CRMDraftData where userMid=? and coId=? "
                           "order by recordDate+0 desc limit 1000",
                       -1, &drafts, nullptr);
    // SQLITE_STATIC binds keep a pointer and make no copy, so these arrays must outlive every step
    // of the loop.
    const QByteArray me = kMe.toUtf8();
    const QByteArray co = kCo.toUtf8();
    for (auto _ : state) {
        std::vector<PlainRecord> records;
        // Page records enter with transportId 0.
        for (const QJsonValue &v : QJsonDocument::fromJson(f.page.toUtf8()).array()) {
            const QJsonObject o = v.toObject();
            records.push_back(PlainRecord{0, o.value("recordDate").toString().toLongLong(), o});
        }
        sqlite3_bind_text(outbox, 1, me.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(outbox, 2, co.constData(), -1, SQLITE_STATIC);
        while (sqlite3_step(outbox) == SQLITE_ROW) {
            const qint64 transportId = sqlite3_column_int64(outbox, 0);
            QJsonObject o = QJsonDocument::fromJson(column(outbox, 2).toUtf8()).object();
            // One attachment query for each outbox row, nested in the outbox query that is still
            // open.
            sqlite3_bind_int64(uploads, 1, transportId);
            QJsonArray files;
            while (sqlite3_step(uploads) == SQLITE_ROW)
                files.append(column(uploads, 0));
            // Without the reset, the bind for the next outbox row would be refused, as SQLite does
            // not rebind a statement in mid-run.
            sqlite3_reset(uploads);
            // Overwrites the list stored in the entity, with an empty array if no attachment row
            // was found.
            o.insert("files", files);
            records.push_back(PlainRecord{transportId, o.value("recordDate").toString().toLongLong(), o});
        }
        sqlite3_reset(outbox);
        // Higher transportId first, then later date. Page records all tie on 0, so the date alone
        // orders them: 9500000014 comes first among them.
        std::sort(records.begin(), records.end(), [](const PlainRecord &a, const PlainRecord &b) {
            return a.transportId != b.transportId ? a.transportId > b.transportId : a.date > b.date;
        });
        std::vector<std::pair<qint64, QString>> draftRows;
        sqlite3_bind_text(drafts, 1, me.constData(), -1, SQLITE_STATIC);
        sqlite3_bind_text(drafts, 2, co.constData(), -1, SQLITE_STATIC);
        while (sqlite3_step(drafts) == SQLITE_ROW)
            draftRows.emplace_back(column(drafts, 1).toLongLong(), column(drafts, 2));
        sqlite3_reset(drafts);
        // Equal dates may end up in any order, as std::sort is not stable.
        std::sort(draftRows.begin(), draftRows.end(), [](const auto &a, const auto &b) { return a.first > b.first; });
        // The same totals as the other benchmark, 114 and 50, so both sides are known to have done
        // the same reads.
        if (records.size() != size_t(kPending + kPage) || draftRows.size() != size_t(kDrafts))
            state.SkipWithError("the plain program read other rows");
        benchmark::DoNotOptimize(records);
    }
    // Statements go before the connection: sqlite3_close refuses to close while one is still open.
    sqlite3_finalize(outbox);
    sqlite3_finalize(uploads);
    sqlite3_finalize(drafts);
    sqlite3_close(db);
    state.SetItemsProcessed(state.iterations() * (kPending + kDrafts + kPage));
}
BENCHMARK(BM_PlainVisitFeedFirstLoad)->Unit(benchmark::kMicrosecond);

}  // namespace

int main(int argc, char **argv)
{
    BenchMain bench(argc, argv, BenchMain::Core);
    return bench.run([&](BenchRatioReporter &reporter) {
        // The first name is divided by the second, so 3 ms against 1 ms would just meet the goal.
        reporter.goal("visit feed: first load of 100 pending records, 50 drafts and a page of 14 / plain raw reads, "
                      "JSON parse and sort",
                      "BM_VisitFeedFirstLoad", "BM_PlainVisitFeedFirstLoad", 3.0);
    });
}
