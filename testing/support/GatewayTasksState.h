#pragma once

// The state GatewayTasks' handlers share (they may outlive the object), and
// the values its files have in common.

#include "GatewayTasks.h"

#include "GatewayMentions.h"
#include "GatewayWorldPeople.h"
#include "GatewayRequest.h"

#include <QDateTime>
#include <QHash>
#include <QJsonArray>
#include <QJsonObject>
#include <QList>
#include <QMap>
#include <QPair>
#include <QSet>
#include <QString>
#include <QStringList>

#include <memory>
#include <mutex>

inline qint64 taskNowMs()
{
    return QDateTime::currentMSecsSinceEpoch();
}

inline int taskCategoryOf(int btype)
{
    switch (btype) {
    case 706:
    case 709:
    case 734: return 4;
    case 708: return 30;
    default: return 3;
    }
}

inline bool isTaskChangeType(int btype)
{
    static const QSet<int> types{705, 707, 710, 714, 716, 725, 726, 727};
    return types.contains(btype);
}

struct GatewayTasks::State : GatewayWorldPeople {
    std::mutex mutex;
    QMap<qint64, QJsonObject> tasks;
    QMap<qint64, QJsonObject> deleted;  // with "delete_time", restorable by 737
    QHash<qint64, QList<QJsonObject>> progress;  // root entries, replies in "childReplys"
    QHash<qint64, QList<QJsonObject>> files;     // attached files, oldest first
    qint64 nextTk = kFirstTkId;
    qint64 nextRp = kFirstRpId;
    qint64 nextTf = kFirstTfId;
    QHash<QString, QString> mimes;  // of the files the world serves, by key
    // Reminders by member and task: {"rmDate", "rmType"}; a seeded offset is
    // turned into its date once, when the world is made.
    QHash<QString, QMap<qint64, QJsonObject>> reminders;
    // Each member's message switch of a task ("tmRemind"), by "mid+tkId".
    QHash<QString, QString> mutes;
    QHash<QString, int> voiceLengths;  // seconds of the voice notes uploaded with 605, by key
    std::unique_ptr<GatewayMentions> mentions;  // tokens of texts read as "@name"

    using Outbox = QList<QPair<QString, QJsonObject>>;

    // ---- shared by the requests: who is concerned, messages, pages ----
    QStringList concerned(const QJsonObject &task) const;
    bool canSee(const QString &mid, const QJsonObject &task) const;
    QJsonObject taskWithChildren(qint64 id) const;
    QJsonObject message(int btype, const QJsonObject &content, const QString &warn, const QString &coId) const;
    // Queues `msg` to the members concerned with the task but the actor, or
    // to the given recipients only.
    void send(Outbox &out, const QJsonObject &task, const QString &from, const QJsonObject &msg,
              const QStringList &only) const;
    QJsonObject newTask(const QJsonObject &event, const QString &from, qint64 created);
    QJsonObject newEntry(qint64 tkId, const QString &from, const QString &text, const QString &coId, qint64 when);
    QJsonObject listLocked(const GatewayRequest &r) const;
    QJsonObject progressLocked(const GatewayRequest &r) const;
    // A page of records kept oldest first, newest first: those older than
    // "nextId" when it is given, else the "page"-th page from the newest.
    static QJsonArray pageOf(const QList<QJsonObject> &records, const GatewayRequest &r, const char *idKey);

    // ---- events of the control endpoint and the timeline (GatewayTaskEvents.cpp) ----
    // Applies an event; the messages it sends go to `out`.
    QJsonObject applyLocked(const QJsonObject &event, Outbox &out, const QStringList &only = {});

    // ---- reminders: 712, 715 (GatewayTaskReminders.cpp) ----
    QJsonObject remindersLocked(const GatewayRequest &r) const;
    QJsonObject setReminderLocked(const GatewayRequest &r);
    void seedReminders(const QJsonArray &seeds);
    QJsonArray savedReminders() const;

    // ---- list operations: 709, 710, 730, 732, 735, 736, 737, search (GatewayTaskListOperations.cpp) ----
    bool mayEdit(const QString &mid, const QJsonObject &task) const;
    // 709 (to awaiting acceptance) and 710 (back to be completed).
    QJsonObject statusLocked(const GatewayRequest &r, bool restart, Outbox &out);
    // 732: "isTop" 1 pins, 2 unpins.
    QJsonObject pinLocked(const GatewayRequest &r);
    // 735: the caller's tasks awaiting his acceptance.
    QJsonObject waitingLocked(const GatewayRequest &r) const;
    QJsonObject searchLocked(const GatewayRequest &r) const;
    QJsonObject projectTasksLocked(const GatewayRequest &r) const;
    // Into a project ("pjId") and, with "prId", under one of its tasks;
    // never under the task itself or one of its descendants.
    QJsonObject moveLocked(const GatewayRequest &r, Outbox &out);
    void keepDeleted(QJsonObject task, const QString &by);
    // The company's deleted tasks the caller may see, latest deletion first.
    QJsonObject deletedLocked(const GatewayRequest &r) const;
    // The creator or a role above 1 puts a deleted task back.
    QJsonObject restoreLocked(const GatewayRequest &r, Outbox &out);

    // ---- the detail's tabs: entries, files, members (GatewayTaskTabs.cpp) ----
    // The task holding an entry or reply, and the entry's author; 0 when none.
    qint64 entryOwner(const QString &rpId, QString *author) const;
    QJsonObject deleteEntryLocked(const GatewayRequest &r, Outbox &out);
    // 706: a new entry of a task, or a reply ("upId") to an entry or a
    // reply; members of the task only, and never an empty entry.
    QJsonObject publishLocked(const GatewayRequest &r, const QJsonArray &fileObjects, Outbox &out);
    QJsonObject fileFor(const QString &key, const QString &from, qint64 tkId, qint64 when, const QString &mime,
                        qint64 bytes) const;
    QJsonObject filesLocked(const GatewayRequest &r) const;
    QJsonObject attachLocked(const GatewayRequest &r, const QHash<QString, QString> &mimes,
                             const QHash<QString, qint64> &sizes, Outbox &out);
    QJsonObject deleteFileLocked(const GatewayRequest &r);
    // The principal first, then the participants.
    QStringList membersOf(const QJsonObject &task) const;
    QJsonObject membersLocked(const GatewayRequest &r) const;
    void setParticipants(QJsonObject &task, const QStringList &participants) const;
    // 725 adds, 726 removes participants, 727 hands the task to "prin"; the
    // creator, the principal or a role above 2, people of the task's company.
    QJsonObject membersChangeLocked(const GatewayRequest &r, int code, Outbox &out);
};
