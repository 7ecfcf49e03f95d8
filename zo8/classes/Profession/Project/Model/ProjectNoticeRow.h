#pragma once

// The part of a project notices row and a cost-project row that is the same
// but for the record under it and the two message categories it counts: the
// row's latest event, time and unread count, and the display steps of the
// conversation list. The rows keep their own class, table, properties and
// storage steps.

#include "Profession/Message/Model/PelmoMessageGroupDisplayProtocol.h"
#include "Profession/Project/Model/ProjectRowSupport.h"

template <class Record, int ProjectCategory, int ProgressCategory>
class ProjectNoticeRow : public Record, public PelmoMessageGroupDisplayProtocol {
public:
    int unReadCount = 0;
    QString lastMessage;
    QString currentTime;  // milliseconds since 1970
    qint64 sortIndex = 0;
    bool shouldCalculateAgain = false;

    // The login member's unread alerting messages of the row's two
    // categories that belong to a project.
    static QVRDBWhere unreadWhere(const QString &pjId)
    {
        return ProjectRowSupport::unreadWhere(ProjectCategory, ProgressCategory, pjId);
    }
    // Posts on the main thread; from another thread without waiting, so a
    // receive queue holding the database never waits for the main thread.
    static void postOnMain(const QString &name, const QVariant &object) { ProjectRowSupport::postOnMain(name, object); }

    // PelmoMessageGroupDisplayProtocol.
    QString displayTitle() const override { return this->title; }
    quint64 badgeType() const override { return 0; }
    PelmoImageStruct displayImage() const override { return ProjectRowSupport::principalImage(this->prinId, this->coId()); }
    void calculateUnReadCount() override { unReadCount = ProjectRowSupport::unreadCount(unreadWhere(this->pjId)); }
    void calculateNotReadCount() override {}
    void markReadedAlready() override
    {
        unReadCount = 0;
        ProjectRowSupport::markRead(unreadWhere(this->pjId));
    }
    void deleteMessages() override
    {
        if (ProjectRowSupport::deleteUnread(unreadWhere(this->pjId)))
            this->deleteToStorage();
    }
    QStringList rightButtons() const override { return ProjectRowSupport::rightButtons(unReadCount); }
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
};
