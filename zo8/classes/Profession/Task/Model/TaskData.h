#pragma once

// One task: a piece of work the creator gives to a person in charge and
// optional participants, with dates, urgency, visibility and attachments.
//
// Key: owner "+" task id "+" temp (0 or 1), so one task is stored twice per
// member: temp 0 is the row the task list keeps from its first page, temp 1
// the single-task row incoming messages and fetches store. The two display
// flags (isRootShow, hasChild) never reach the table.
//
// Values that arrive as JSON arrays or objects (childTasks, files) are kept
// as JSON text; decode server objects with RecordJson::decode.

#include "Core/Model/RecordJson.h"
#include "Core/Model/WorkBaseData.h"

#include <QList>
#include <memory>

class PelmoFileModel;
class TaskAlertData;
class TaskSourceData;

class TaskData : public WorkBaseData {
    Q_GADGET
    QVR_MODEL(TaskData)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString tMans MEMBER tMans)
    Q_PROPERTY(QString tManNames MEMBER tManNames)
    Q_PROPERTY(QString files MEMBER files)
    Q_PROPERTY(qint64 isSms MEMBER isSms)
    Q_PROPERTY(QString tkId MEMBER tkId)
    Q_PROPERTY(QString pjId MEMBER pjId)
    Q_PROPERTY(QString coName MEMBER coName)
    Q_PROPERTY(QString tmRemind MEMBER tmRemind)
    Q_PROPERTY(QString remind MEMBER remind)
    Q_PROPERTY(QString originObject MEMBER originObject)
    Q_PROPERTY(qint64 tType MEMBER tType)
    Q_PROPERTY(qint64 isChildTask MEMBER isChildTask)
    Q_PROPERTY(qint64 isTop MEMBER isTop)
    Q_PROPERTY(QString prId MEMBER prId)
    Q_PROPERTY(QString childTasks MEMBER childTasks)
    Q_PROPERTY(bool linesLimit MEMBER linesLimit)
    Q_PROPERTY(QString delete_time MEMBER delete_time)
    Q_PROPERTY(QString prinName MEMBER prinName)
    Q_PROPERTY(bool hasChild MEMBER hasChild)
    Q_PROPERTY(bool isRootShow MEMBER isRootShow)
    Q_PROPERTY(QString pjTitle MEMBER pjTitle)
    Q_PROPERTY(quint64 belongType MEMBER belongType)
    Q_PROPERTY(int originType MEMBER originType)
public:
    // Statuses.
    static constexpr qint64 kToReceive = 1;
    static constexpr qint64 kToComplete = 2;
    static constexpr qint64 kToAccept = 3;
    static constexpr qint64 kAccepted = 7;
    static constexpr qint64 kUrgent = 2;  // tType

    TaskData();
    ~TaskData() override;

    QString content;
    QString tMans;         // participants' member ids joined with ","
    QString tManNames;
    QString files;         // JSON array of file objects
    qint64 isSms = 0;
    QString tkId;
    QString pjId;
    QString coName;
    QString tmRemind;      // "1" message reminders on, "2" off
    QString remind;        // JSON of the member's reminder record
    QString originObject;  // JSON of the origin record
    qint64 tType = 0;      // 2 urgent
    qint64 isChildTask = 0;
    qint64 isTop = 0;      // 1 pinned, 2 not
    QString prId;          // parent of a child task
    QString childTasks;    // JSON array of the first child tasks
    bool linesLimit = false;
    QString delete_time;
    QString prinName;
    bool hasChild = false;    // display only
    bool isRootShow = false;  // display only
    QString pjTitle;
    quint64 belongType = 0;
    int originType = 0;       // 1 chat message, 2 discussion reply

    // Keys holding JSON text that may arrive as arrays or objects.
    static QStringList jsonKeys();

    // Status and urgency names.
    static QString statusName(qint64 status);
    static QString urgencyName(qint64 tType);

    QString createPrimaryKey() const override;
    bool couldInsertToDb(const QString &name) const override;
    bool propertyCouldCopy(const QString &name) const override;
    QString msgMid() const override { return mdId; }
    QString remotePrimarykey() const override { return tkId; }
    QString displayMainKey() const override { return tkId; }
    QString displayChildKey() const override { return QString(); }

    // The creator or the principal; otherwise a role above 2 in the task's
    // company.
    bool couldEdit() const override;
    bool isParticipant() const { return true; }

    QList<std::shared_ptr<PelmoFileModel>> displayFileModels() const;
    // The attachments as file dictionaries.
    QVariantList displayFiles() const override;
    QString voiceKeyFilesDescription() const;
    // The origin record of originObject for originType 1 or 2; null else.
    std::shared_ptr<TaskSourceData> taskSource() const;
    // "聊天", "微会议" or null.
    QString getTaskSourceName() const;
    // The login member's stored reminder of this task; null when none.
    std::shared_ptr<TaskAlertData> alertSetting() const;
};

using TaskDataPtr = std::shared_ptr<TaskData>;

// Where a task was made from: a chat message or a discussion reply.
class TaskSourceData : public QVRJsonModel {
    Q_GADGET
    QVR_MODEL(TaskSourceData)
};

class TaskSourceFromChat : public TaskSourceData {
    Q_GADGET
    QVR_MODEL(TaskSourceFromChat)
    Q_PROPERTY(QString fmMid MEMBER fmMid)
    Q_PROPERTY(QString toMid MEMBER toMid)
    Q_PROPERTY(QString sendNo MEMBER sendNo)
public:
    QString fmMid;
    QString toMid;
    QString sendNo;
};

class TaskSourceFromDiscuss : public TaskSourceData {
    Q_GADGET
    QVR_MODEL(TaskSourceFromDiscuss)
    Q_PROPERTY(QString dId MEMBER dId)
    Q_PROPERTY(QString rpId MEMBER rpId)
public:
    QString dId;
    QString rpId;
};

// The task-count answer's counters; never stored.
class TaskCountData : public BaseData {
    Q_GADGET
    QVR_MODEL(TaskCountData)
    Q_PROPERTY(int parCnt MEMBER parCnt)
    Q_PROPERTY(int entCnt MEMBER entCnt)
    Q_PROPERTY(int allCnt MEMBER allCnt)
    Q_PROPERTY(int todCnt MEMBER todCnt)
    Q_PROPERTY(int tomCnt MEMBER tomCnt)
    Q_PROPERTY(int aftCnt MEMBER aftCnt)
    Q_PROPERTY(int latCnt MEMBER latCnt)
    Q_PROPERTY(int norCnt MEMBER norCnt)
    Q_PROPERTY(int finCnt MEMBER finCnt)
    Q_PROPERTY(int knoCnt MEMBER knoCnt)
    Q_PROPERTY(int susCnt MEMBER susCnt)
    Q_PROPERTY(int outCnt MEMBER outCnt)
public:
    int parCnt = 0, entCnt = 0, allCnt = 0, todCnt = 0, tomCnt = 0, aftCnt = 0;
    int latCnt = 0, norCnt = 0, finCnt = 0, knoCnt = 0, susCnt = 0, outCnt = 0;
};

// The names of task visibility values.
class TaskEnum {
public:
    // 1 "所有同事可见", 2 "任务成员可见", 3 "项目成员可见", else "".
    static QString getTaskVisual(quint64 value);
};
