#pragma once
// One pull of project messages (progress entries and changes over 20 stored
// projects, so that no project is fetched) through the receive engine and a
// project handler, against a plain program that parses the same answer,
// makes the same keyed reads with raw SQLite and writes the same rows in one
// transaction. Projects and cost-consulting projects differ only in the
// details their Kind names: types, tables, the handler and the module.
//
// A Kind gives:
//   Side, Group        the side copy's and the list row's record classes
//   kRounds, kIdBase, kProgressIdBase, kChangeType, kChangeCategory,
//   kProgressType, kProgressCategory, kEntryType, kChangeWarn
//   projectJson(p, pjId)                 the stored project
//   install(hub)                         its module; gives its handler
//   isFetching(hub, pjId)                whether the module asks for a project

#include "Profession/Message/Model/PelmoMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Project/Model/ProjectProgressData.h"

#include "BenchPlainPull.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QSet>

template <class Kind>
class BenchProjectPull {
public:
    static constexpr int kProjects = 20;
    static constexpr int kMessages = kProjects * Kind::kRounds;

    static QString me() { return QStringLiteral("10001"); }
    static QString pjIdOf(int project) { return QString::number(Kind::kIdBase + project); }

    // The handler's path: the stored rows cleared but the side copies, then
    // the whole answer handled and acknowledged.
    static void handler(benchmark::State &state)
    {
        BenchHandlerPull &f = fixture();
        f.run(state, kMessages);
        if (f.helper->template rowCount<typename Kind::Group>() != kProjects
            || f.helper->template rowCount<ProjectProgressData>() != kProjects * Kind::kRounds * 4 / 5)
            state.SkipWithError("not every project row stored");
        if (Kind::isFetching(f.hub, pjIdOf(0)))
            state.SkipWithError("a stored project was fetched");
    }

    // The plain program: the same answer parsed, per message the keyed reads
    // of the project's row, its side copy and the conversation entry, then
    // the rows the handler writes for it.
    static void plain(benchmark::State &state)
    {
        BenchHandlerPull &f = fixture();
        const QString sideTable = tableOf<typename Kind::Side>();
        const QString groupTable = tableOf<typename Kind::Group>();
        if (f.stored.rows.value(groupTable).size() != kProjects) {
            state.SkipWithError("the handler did not store every project");
            return;
        }
        const QString mine = me();
        RawStoredRows raw(f.rawPath, tables(), f.stored.columns, f.stored.rows);
        sqlite3_stmt *rowRead = raw.prepare(QStringLiteral("select rowid from %1 where userMid=? and pjId=?").arg(groupTable).toUtf8());
        sqlite3_stmt *sideRead = raw.prepare(QStringLiteral("select rowid from %1 where userMid=? and pjId=?").arg(sideTable).toUtf8());
        sqlite3_stmt *entryRead = raw.prepare("select rowid from PelmoMsgGroupData where userMid=? and dataType=?");
        const QString entryKey = f.stored.rows.value(QStringLiteral("PelmoMsgGroupData")).keys().value(0);
        const QString entryType = QString::number(Kind::kEntryType);
        for (auto _ : state) {
            state.PauseTiming();
            raw.clear();
            for (int p = 0; p < kProjects; ++p)
                raw.write(sideTable, mine + QLatin1Char('+') + pjIdOf(p) + QStringLiteral("+1"));
            state.ResumeTiming();
            const QJsonArray messages = QJsonDocument::fromJson(f.list.toUtf8()).array();
            raw.begin();
            QSet<QString> listed;
            for (const QJsonValue &value : messages) {
                const QJsonObject message = value.toObject();
                const QJsonObject content =
                    QJsonDocument::fromJson(message.value(QStringLiteral("content")).toString().toUtf8()).object();
                const int btype = message.value(QStringLiteral("btype")).toString().toInt();
                const QString pjId = content.value(QStringLiteral("pjId")).toString();
                RawStoredRows::keyed(rowRead, mine, pjId);
                if (!listed.contains(pjId))
                    RawStoredRows::keyed(sideRead, mine, pjId);
                RawStoredRows::keyed(entryRead, mine, entryType);
                if (btype == Kind::kChangeType)
                    raw.write(sideTable, mine + QLatin1Char('+') + pjId + QStringLiteral("+1"));
                else
                    raw.write(QStringLiteral("ProjectProgressData"),
                              mine + QLatin1Char('+') + content.value(QStringLiteral("rpId")).toString() + QStringLiteral("+0"));
                raw.write(groupTable, mine + QLatin1Char('+') + pjId + QStringLiteral("+0"));
                listed.insert(pjId);
                raw.write(QStringLiteral("PelmoMsgGroupData"), entryKey);
                raw.write(QStringLiteral("PelmoMsgReceivedModel"),
                          message.value(QStringLiteral("send_no")).toString() + QStringLiteral("+0"));
            }
            raw.commit();
        }
        state.SetItemsProcessed(state.iterations() * kMessages);
    }

private:
    template <class Record>
    static QString tableOf()
    {
        return QString::fromLatin1(Record::staticMetaObject.className());
    }

    static QStringList tables()
    {
        return {tableOf<typename Kind::Side>(), tableOf<typename Kind::Group>(), QStringLiteral("ProjectProgressData"),
                QStringLiteral("PelmoMsgGroupData"), QStringLiteral("PelmoMsgReceivedModel")};
    }

    // Rounds over every project: four of progress entries, then one of changes.
    static QString answerList()
    {
        QJsonArray list;
        int sendNo = 400000;
        const auto add = [&](int btype, const QJsonObject &content, int category, const QString &warn) {
            list.append(QJsonObject{{"send_no", QString::number(sendNo++)},
                                    {"btype", QString::number(btype)},
                                    {"content", QString::fromUtf8(QJsonDocument(content).toJson(QJsonDocument::Compact))},
                                    {"warn_type", 1},
                                    {"warn_content", warn},
                                    {"voiceType", 1},
                                    {"msgType", category},
                                    {"mid", "10002"},
                                    {"gmtCreate", QString::number(1700000000000LL + sendNo)},
                                    {"coId", "20001"}});
        };
        for (int r = 0; r < Kind::kRounds; ++r) {
            for (int p = 0; p < kProjects; ++p) {
                if (r % 5 == 4) {
                    QJsonObject changed = Kind::projectJson(p, pjIdOf(p));
                    changed.insert("title", QStringLiteral("项目 %1（第 %2 轮）").arg(p).arg(r));
                    add(Kind::kChangeType, changed, Kind::kChangeCategory, QString::fromUtf8(Kind::kChangeWarn));
                } else {
                    add(Kind::kProgressType,
                        QJsonObject{{"pjId", pjIdOf(p)},
                                    {"rpId", QString::number(Kind::kProgressIdBase + r * kProjects + p)},
                                    {"mid", "10002"},
                                    {"prId", "0"},
                                    {"content", QStringLiteral("进展 %1：已完成一部分，明天继续").arg(r)},
                                    {"cDate", QString::number(1700000001000LL + r * kProjects + p)}},
                        Kind::kProgressCategory, QStringLiteral("李娜：进展"));
                }
            }
        }
        return QString::fromUtf8(QJsonDocument(list).toJson(QJsonDocument::Compact));
    }

    static BenchHandlerPull &fixture()
    {
        static BenchHandlerPull f(
            me(), tables(), answerList(),
            [](PelmoMainModule &hub) { return Kind::install(hub); },
            // The 20 projects' side copies, so that no project is fetched.
            [](QVRDBHelper &helper) {
                for (int p = 0; p < kProjects; ++p) {
                    auto project = RecordJson::decode<typename Kind::Side>(
                        QString::fromUtf8(QJsonDocument(Kind::projectJson(p, pjIdOf(p))).toJson()));
                    project->temp = true;
                    project->setUserMid(me());
                    helper.insertToDB(project);
                }
            });
        return f;
    }
};
