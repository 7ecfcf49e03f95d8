#pragma once

// One row of the project notices list: the project record with the row's
// latest event, time and unread count. Key: the project's (owner, project
// id, temp). A row counts the login member's unread alerting project and
// progress messages (categories 7 and 8) that belong to its project.

#include "Core/Model/Project/ProjectData.h"

#include "Database/datastorage/db/QVRDBWhere.h"
#include "Profession/Message/Model/PelmoMessageGroupDisplayProtocol.h"

class ProjectMsgGroupData : public ProjectData, public PelmoMessageGroupDisplayProtocol {
    Q_GADGET
    QVR_MODEL(ProjectMsgGroupData)
    Q_PROPERTY(int unReadCount MEMBER unReadCount)
    Q_PROPERTY(QString lastMessage MEMBER lastMessage)
    Q_PROPERTY(QString currentTime MEMBER currentTime)
    Q_PROPERTY(bool fixed READ fixedValue WRITE setFixedValue)
    Q_PROPERTY(qint64 sortIndex MEMBER sortIndex)
    Q_PROPERTY(bool shouldCalculateAgain MEMBER shouldCalculateAgain)
public:
    static inline const QString kAddNotification = QStringLiteral("PelmoAddProjectMsgGroupNotification");
    static inline const QString kDeleteNotification = QStringLiteral("PelmoDeleteProjectMsgGroupNotification");
    static inline const QString kAlertUpdateNotification =
        QStringLiteral("PelmoProjectMsgGroupMessageAlertUpdateNotification");
    // Message categories of a project's messages.
    static constexpr int kProjectCategory = 7;
    static constexpr int kProgressCategory = 8;

    ProjectMsgGroupData();
    ~ProjectMsgGroupData() override;

    int unReadCount = 0;
    QString lastMessage;
    QString currentTime;  // milliseconds since 1970
    qint64 sortIndex = 0;
    bool shouldCalculateAgain = false;

    // The unread alerting project messages of the login member for a project.
    static QVRDBWhere unreadWhere(const QString &pjId);
    // The login member's row of a project, the live one when in use; null
    // when none.
    static std::shared_ptr<ProjectMsgGroupData> rowOf(const QString &pjId);
    // Posts on the main thread; from another thread without waiting, so
    // that a receive queue holding the database never waits for a main
    // thread that waits for the database.
    static void postOnMain(const QString &name, const QVariant &object);

    // Storing flags the count stale; an insert posts the add notification.
    bool inserToStorage() override;
    void inserToStorageAsync(Completion complete) override;
    bool updateToStorage() override;
    void updateToStorageAsync(Completion complete) override;

    // PelmoMessageGroupDisplayProtocol.
    QString displayTitle() const override { return title; }
    quint64 badgeType() const override { return 0; }
    PelmoImageStruct displayImage() const override;
    void calculateUnReadCount() override;
    void calculateNotReadCount() override {}
    void markReadedAlready() override;
    void deleteMessages() override;
    QStringList rightButtons() const override;
    QString lastMessageValue() const override { return lastMessage; }
    void setLastMessageValue(const QString &value) override { lastMessage = value; }
    QString currentTimeValue() const override { return currentTime; }
    void setCurrentTimeValue(const QString &value) override { currentTime = value; }
    int unReadCountValue() const override { return unReadCount; }
    // Project rows are never pinned.
    bool fixedValue() const override { return false; }
    void setFixedValue(bool) override {}
    qint64 sortIndexValue() const override { return sortIndex; }
    void setSortIndexValue(qint64 value) override { sortIndex = value; }
    bool shouldCalculateAgainValue() const override { return shouldCalculateAgain; }
    void setShouldCalculateAgainValue(bool value) override { shouldCalculateAgain = value; }

private:
    void postAdded();
};

using ProjectMsgGroupDataPtr = std::shared_ptr<ProjectMsgGroupData>;
