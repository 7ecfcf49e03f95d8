#pragma once

// The steps the project module and the cost-consulting module take alike to
// keep one conversation-list row per project: a row for a published or an
// edited project, the latest progress written into its project's row (made
// from the given project, the side copy, or the project fetched once while
// later progress waits), and the rows dropped with a deleted project. `Kinds` names what differs: the row, record and batch
// classes, the fetch request, the texts and the refresh kind. Included by
// the two modules' sources only.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Model/RecordJson.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Project/Model/ProjectProgressData.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"

#include <QHash>
#include <functional>
#include <mutex>

template <class Kinds>
class ProjectRowKeeper {
public:
    using Row = typename Kinds::Row;
    using Record = typename Kinds::Record;
    using Batch = typename Kinds::Batch;
    using RowChanged = std::function<void(const std::shared_ptr<Row> &row)>;
    using Deleted = std::function<void(bool ok, const QVRResponsePtr &answer)>;

    // `rowChanged` shows a row in the conversation list's entry.
    explicit ProjectRowKeeper(RowChanged rowChanged) : m_rowChanged(std::move(rowChanged)) {}

    void published(const std::shared_ptr<ProjectData> &project)
    {
        if (!project)
            return;
        auto row = Row::rowOf(project->pjId);
        if (!row) {
            row = newRow(project->pjId);
            fill(*row, *project);
            row->setCoId(project->coId());
            row->currentTime = project->cDate;
            row->lastMessage = Kinds::kPublishedText;
            row->title = titleOf(*project);
            row->inserToStorage();
        }
        m_rowChanged(row);
    }

    void edited(const std::shared_ptr<ProjectData> &project)
    {
        if (!project)
            return;
        auto row = Row::rowOf(project->pjId);
        const bool stored = row != nullptr;
        if (!row) {
            row = newRow(project->pjId);
            fill(*row, *project);
        }
        row->currentTime = project->cDate;
        row->title = titleOf(*project);
        row->lastMessage = Kinds::kEditedText;
        store(row, stored);
    }

    void progress(const std::shared_ptr<ProjectProgressData> &entry, const std::shared_ptr<ProjectData> &given,
                  const QString &pjRemind)
    {
        if (!entry)
            return;
        if (entry->pjId.isEmpty()) {
            Log::info(QStringLiteral("%1 progress without a project id: no row to show it").arg(Kinds::kName));
            return;
        }
        {
            // A fetch of this project is out: this entry follows its answer.
            std::lock_guard lock(m_mutex);
            auto waiting = m_fetching.find(entry->pjId);
            if (waiting != m_fetching.end()) {
                waiting->append({entry, pjRemind});
                return;
            }
        }
        if (auto row = Row::rowOf(entry->pjId)) {
            if (given)
                fill(*row, *given);
            row->currentTime = entry->cDate;
            row->lastMessage = entry->contentDescription();
            remind(*row, pjRemind);
            store(row, true);
            return;
        }
        std::shared_ptr<ProjectData> project = given;
        // Only the login member's side copy: another account's copy on this
        // device is not this member's project.
        if (!project && Batch::current())
            project = Kinds::sideCopies(*Batch::current()).value(entry->pjId);
        if (!project && database())
            project = database()->template searchSingle<Record>(
                QVRDBWhere(QStringLiteral("userMid=? and pjId=? and temp=1"), {loginMember(), entry->pjId}));
        if (!project) {
            fetch(entry);
            return;
        }
        auto row = newRow(entry->pjId);
        row->lastMessage = entry->contentDescription();
        row->currentTime = entry->cDate;
        fill(*row, *project);
        row->setCoId(project->coId());
        row->title = titleOf(*project);
        remind(*row, pjRemind);
        store(row, false);
    }

    bool isFetching(const QString &pjId) const
    {
        std::lock_guard lock(m_mutex);
        return m_fetching.contains(pjId);
    }

    // Deletes on the server, then the stored record (with its side copies
    // where the kind says so) and, through `dropRows`, its rows.
    void deleteProject(const std::shared_ptr<ProjectData> &project, qint64 request, Deleted callback,
                       std::function<void(const QString &pjId)> dropRows)
    {
        if (!project)
            return;
        const auto network = PelmoMainModule::mainModule()->networkModule();
        if (!network)
            return;
        auto param = ServiceParam::param(request);
        param->put(QStringLiteral("pjId"), project->pjId);
        const QString pjId = project->pjId;
        network->baseNetworkTask(
            param,
            [project, pjId, callback, dropRows](const QVRResponsePtr &response) {
                if (QVRDBMapper *d = database()) {
                    d->deleteToDB(project);
                    if (Kinds::kDeletesSideCopies)
                        d->deleteWithClass(QVRRecordClass::of<Record>(),
                                           QVRDBWhere(QStringLiteral("userMid=? and pjId=? and temp=1"), {loginMember(), pjId}));
                }
                if (callback)
                    callback(true, response);
                dropRows(pjId);
            },
            [callback](const QVRResponsePtr &error) {
                if (callback)
                    callback(false, error);
            });
    }

    // Marks the project's messages read and removes its rows; the list hears
    // of it on the main thread.
    static void dropRows(const QString &pjId)
    {
        PelmoMainModule *hub = PelmoMainModule::mainModule();
        if (auto *receive = hub ? dynamic_cast<PelmoMsgReceiveModule *>(hub->msgReceiveModule().get()) : nullptr)
            receive->readMessagesForWhere(Row::unreadWhere(pjId));
        if (QVRDBMapper *d = database())
            d->deleteWithClass(QVRRecordClass::of<Row>(),
                               QVRDBWhere(QStringLiteral("userMid=? and pjId=?"), {loginMember(), pjId}));
        Row::postOnMain(Row::kDeleteNotification, pjId);
    }

private:
    struct Waiting {
        std::shared_ptr<ProjectProgressData> entry;
        QString pjRemind;
    };

    static QVRDBMapper *database()
    {
        const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
        return hub ? hub->dbModule() : nullptr;
    }
    static QString loginMember() { return PelmoMainModuleProtocol::currentMid(); }
    static QString titleOf(const ProjectData &project)
    {
        return project.title.isNull() ? QStringLiteral("(null)") : project.title;
    }
    // The project's values into its row. The row stays the login member's
    // ordinary row whatever the copy carried (a side copy has temp 1).
    static void fill(Row &row, const ProjectData &project)
    {
        row.copyData(project);
        row.temp = false;
        row.setUserMid(loginMember());
        row.setPrimaryKey(QString());
    }
    static std::shared_ptr<Row> newRow(const QString &pjId)
    {
        auto row = std::make_shared<Row>();
        row->pjId = pjId;
        row->setUserMid(loginMember());
        return row;
    }
    static void remind(Row &row, const QString &pjRemind)
    {
        if (Kinds::kKeepsRemind && !pjRemind.isEmpty())
            row.pjRemind = pjRemind;
    }
    void store(const std::shared_ptr<Row> &row, bool stored)
    {
        if (stored)
            row->updateToStorage();
        else
            row->inserToStorage();
        m_rowChanged(row);
    }

    QList<Waiting> takeWaiting(const QString &pjId)
    {
        std::lock_guard lock(m_mutex);
        return m_fetching.take(pjId);
    }

    void fetch(const std::shared_ptr<ProjectProgressData> &entry)
    {
        const auto network = PelmoMainModule::mainModule()->networkModule();
        if (!network)
            return;
        {
            std::lock_guard lock(m_mutex);
            m_fetching.insert(entry->pjId, {});
        }
        // Asked in the project's company, which the entry carries.
        auto param = ServiceParam::param(Kinds::kFetchRequest, entry->coId());
        param->put(QStringLiteral("pjId"), entry->pjId);
        const QString pjId = entry->pjId;
        const auto send = [this, param, network, entry, pjId] {
            network->baseNetworkTask(
                param,
                [this, entry](const QVRResponsePtr &response) {
                    const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
                    const auto project = answer ? RecordJson::decode<Record>(answer->object) : nullptr;
                    if (project) {
                        fetched(entry, project);
                    } else {
                        takeWaiting(entry->pjId);
                        Log::info(QStringLiteral("%1 fetch answered no project: its row waits for the next progress")
                                      .arg(Kinds::kName));
                    }
                },
                [this, pjId](const QVRResponsePtr &) {
                    // Nothing is stored; the next progress of the project asks again.
                    takeWaiting(pjId);
                });
        };
        if (isMainThread())
            send();
        else
            dispatchMainAsync(send);
    }

    void fetched(const std::shared_ptr<ProjectProgressData> &entry, const std::shared_ptr<Record> &project)
    {
        project->pjId = entry->pjId;
        project->temp = true;
        project->setUserMid(loginMember());
        if (project->coId().isEmpty())
            project->setCoId(entry->coId());
        project->setPrimaryKey(QString());
        project->inserToStorage();
        auto row = Row::rowOf(entry->pjId);
        const bool stored = row != nullptr;
        if (!row)
            row = newRow(entry->pjId);
        fill(*row, *project);
        row->title = titleOf(*project);
        row->lastMessage = entry->contentDescription();
        row->currentTime = entry->cDate;
        store(row, stored);
        // What came while the fetch was out, in order: the row ends on the newest.
        for (const Waiting &waiting : takeWaiting(entry->pjId))
            progress(waiting.entry, nullptr, waiting.pjRemind);
        if (const auto coalescer = PelmoMainModule::mainModule()->notificationModule())
            coalescer->willPostNotification(PelmoViewControllerUpdate::notificationName(), qint64(Kinds::kRefresh));
    }

    RowChanged m_rowChanged;
    mutable std::mutex m_mutex;
    QHash<QString, QList<Waiting>> m_fetching;
};
