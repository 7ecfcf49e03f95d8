#pragma once
// The progress tab's store load of one item (a task or a project) with 200
// root entries of 20 replies each and 1,000 outbox records of the member:
// the roots read, their replies grouped under them, the outbox entities
// parsed, the pending entries merged and the list sorted (no heights).
// Against a plain program doing the same work on the same file: raw SQLite
// reads of the same rows, the same JSON reader on the outbox entities,
// grouping and sorting in plain containers. Tasks and projects differ only
// in what their Kind names:
//   Progress                        the entry's record class
//   kTable, kIdKey                  its table and the item's id field
//   kRootsSql, kRepliesSql, kOutboxSql and outboxBinds()   the plain reads
//   item(), otherItem()             the loaded item and another one
//   setItem(entry, id)              the entry's item
//   fileOutbox(record, root, id)    an outbox record's kind and owner
//   load()                          the tab's store load; the entries' count

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"
#include "foundation/AppFolders.h"

#include "BenchProgressRows.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QHash>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <vector>

template <class Kind>
class BenchProgressFeed {
public:
    static constexpr int kRoots = 200;
    static constexpr int kReplies = 20;
    static constexpr int kOutbox = 1000;

    static QString me() { return QStringLiteral("10001"); }
    static QString coId() { return QStringLiteral("20001"); }

    static void tab(benchmark::State &state)
    {
        fixture();
        for (auto _ : state) {
            const qsizetype entries = Kind::load();
            if (entries < kRoots)
                state.SkipWithError("roots missing");
            benchmark::DoNotOptimize(entries);
        }
    }

    // The plain program: rows as column texts, the same three reads.
    static void plain(benchmark::State &state)
    {
        using BenchProgressRows::PlainRow;
        using BenchProgressRows::columnOf;
        using BenchProgressRows::readRows;
        Fixture &f = fixture();
        sqlite3 *db = nullptr;
        sqlite3_open_v2(f.path.toUtf8().constData(), &db, SQLITE_OPEN_READONLY, nullptr);
        const int rpColumn = columnOf(db, Kind::kTable, "rpId");
        const int prColumn = columnOf(db, Kind::kTable, "prId");
        const int entityColumn = columnOf(db, "PelmoMsgSenderModel", "entity");
        const int transportColumn = columnOf(db, "PelmoMsgSenderModel", "transportId");
        const int statusColumn = columnOf(db, "PelmoMsgSenderModel", "transportStatus");
        const QString idKey = QString::fromLatin1(Kind::kIdKey);
        const qint64 item = Kind::item().toLongLong();
        for (auto _ : state) {
            std::vector<PlainRow> roots = readRows(db, Kind::kRootsSql, {Kind::item(), me()}, rpColumn, -1);
            std::vector<PlainRow> replies = readRows(db, Kind::kRepliesSql, {Kind::item(), me()}, rpColumn, prColumn);
            std::vector<PlainRow> outbox = readRows(db, Kind::kOutboxSql, Kind::outboxBinds(), -1, -1);
            QHash<qint64, std::vector<int>> byRoot;
            for (int i = 0; i < int(replies.size()); ++i)
                byRoot[replies[i].prId].push_back(i);
            std::vector<PlainRow> pending;
            for (PlainRow &record : outbox) {
                const QJsonObject entity = QJsonDocument::fromJson(record.columns[entityColumn].toUtf8()).object();
                if (entity.value(idKey).toString().toLongLong() != item)
                    continue;
                if (entity.value("root").toBool()) {
                    record.transport = record.columns[transportColumn].toLongLong();
                    pending.push_back(std::move(record));
                } else if (record.columns[statusColumn].toInt() == 1) {
                    byRoot[entity.value("prId").toString().toLongLong()].push_back(-1);
                }
            }
            for (PlainRow &r : roots)
                r.replies = byRoot.value(r.rpId);
            for (PlainRow &p : pending)
                roots.push_back(std::move(p));
            std::stable_sort(roots.begin(), roots.end(), [](const PlainRow &a, const PlainRow &b) {
                if (a.transport != b.transport)
                    return a.transport > b.transport;
                return a.rpId > b.rpId;
            });
            benchmark::DoNotOptimize(roots);
        }
        sqlite3_close(db);
    }

private:
    struct Fixture {
        QTemporaryDir root;
        std::unique_ptr<QVRDBHelper> helper;
        QString path;

        Fixture()
        {
            using Progress = typename Kind::Progress;
            AppFolders::setDataRoot(root.path());
            helper = std::make_unique<QVRDBHelper>(QStringLiteral("bench"));
            helper->template createTableWithModelClass<Progress>();
            helper->template createTableWithModelClass<PelmoMsgSenderModel>();
            PelmoMainModule &hub = *PelmoMainModule::mainModule();
            hub.setDbModule(helper.get());
            auto user = std::make_shared<LoginUserData>();
            user->mid = me();
            hub.setLoginUser(user);
            NetworkUtil::setStatusOverride([] { return false; });
            path = helper->databasePath();

            QList<QVRRecordPtr> rows;
            qint64 rp = 7100000001LL;
            for (int r = 0; r < kRoots; ++r) {
                auto entry = std::make_shared<Progress>();
                Kind::setItem(*entry, Kind::item());
                entry->rpId = QString::number(rp++);
                entry->root = true;
                entry->mid = QString::number(10001 + r % 3);
                entry->content = QStringLiteral("第 %1 条进展：华东区的数据整理好了，请大家核对。").arg(r);
                entry->cDate = QString::number(1700000000000LL + r * 60000LL);
                entry->setUserMid(me());
                rows.append(entry);
                for (int i = 0; i < kReplies; ++i) {
                    auto reply = std::make_shared<Progress>();
                    Kind::setItem(*reply, Kind::item());
                    reply->rpId = QString::number(rp++);
                    reply->prId = entry->rpId;
                    reply->mid = QString::number(10001 + i % 3);
                    reply->content = QStringLiteral("回复 %1").arg(i);
                    reply->setUserMid(me());
                    rows.append(reply);
                }
            }
            // The member's outbox: entries and replies of this item and
            // another, in every state.
            for (int i = 0; i < kOutbox; ++i) {
                auto record = std::make_shared<PelmoMsgSenderModel>();
                record->setTransportId(9000 + i);
                record->setUserMid(me());
                record->setCoId(coId());
                const bool root = i % 2 == 0;
                const QString item = i % 5 == 0 ? Kind::otherItem() : Kind::item();
                Kind::fileOutbox(*record, root, item);
                record->setTransportStatus(quint64(i % 4));
                QJsonObject entity{{QString::fromLatin1(Kind::kIdKey), item},
                                   {"root", root},
                                   {"content", QStringLiteral("发送中的进展 %1").arg(i)},
                                   {"mid", me()}};
                if (!root)
                    entity.insert("prId", QString::number(7100000001LL + (i % kRoots) * (kReplies + 1)));
                record->entity = QString::fromUtf8(QJsonDocument(entity).toJson(QJsonDocument::Compact));
                rows.append(record);
            }
            helper->insertArrayToDB(rows);
        }
    };

    static Fixture &fixture()
    {
        static Fixture f;
        return f;
    }
};
