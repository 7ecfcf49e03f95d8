#pragma once

// One entry of a project's progress feed, or a reply under a root entry.
// Key: owner "+" entry id "+" local (0 or 1), so a copy made on this device
// while it is sent lies beside the server's entry of the same id. A root
// arrives with its replies in childReplys (or tsReplys); storing it stores
// each reply as a row of its own.

#include "Profession/Share/Feed/WorkProgressEntryData.h"
#include "Core/Storage/PelmoBaseStorageKeyModel.h"

#include <QList>
#include <memory>
#include <optional>

class ProjectProgressData : public WorkProgressEntryData {
    Q_GADGET
    QVR_MODEL(ProjectProgressData)
    Q_PROPERTY(QString up_mid MEMBER up_mid)
    Q_PROPERTY(QString childReplys MEMBER childReplys)
    Q_PROPERTY(QString tsReplys MEMBER tsReplys)
    Q_PROPERTY(bool root MEMBER root)
    Q_PROPERTY(bool willDisplay MEMBER willDisplay)
    Q_PROPERTY(bool isOpen READ isOpen WRITE setIsOpen)
    Q_PROPERTY(bool uploadFailed READ uploadFailed WRITE setUploadFailed)
    Q_PROPERTY(bool linesLimit MEMBER linesLimit)
public:
    ProjectProgressData();
    ~ProjectProgressData() override;

    QString up_mid;       // author of the entry answered
    QString childReplys;  // JSON array of a root's replies
    QString tsReplys;     // read only when childReplys holds none
    bool root = false;
    bool willDisplay = false;
    bool linesLimit = false;

    static QStringList jsonKeys();

    // Always open, whatever was set.
    bool isOpen() const { return true; }
    void setIsOpen(bool) {}

    // The replies of a root, in memory only; set once stored.
    std::optional<QList<std::shared_ptr<ProjectProgressData>>> replys;

    QString createPrimaryKey() const override;
    bool couldInsertToDb(const QString &name) const override;
    bool isRootEntry() const override { return root; }
    QString upMid() const override { return up_mid; }

    // What a project progress notice shows and opens: the project, and the
    // root entry (a reply's root; the server writes "0" as a root's root).
    QString displayMainKey() const override { return pjId; }
    QString displayChildKey() const override;

    // A root with its replies, or one reply; answers whether the entry's own
    // row was written.
    bool inserToStorage() override;
    static bool insertRootProgressToDb(const std::shared_ptr<ProjectProgressData> &entry);
    // One reply for the login member; with a father it takes the father's
    // project and hangs under it.
    static bool insertChildToDb(const std::shared_ptr<ProjectProgressData> &reply,
                                const std::shared_ptr<ProjectProgressData> &father);

    // The one-line text of the entry: its text, else the kind of its first
    // attachment ("[图片]" ...), after its author's name when the contact
    // store knows him; null otherwise.
    QString contentDescription() const;
    QList<std::shared_ptr<WorkProgressData>> childEntries() const override;
};

using ProjectProgressDataPtr = std::shared_ptr<ProjectProgressData>;

// The key of the unsent text of a project progress entry or reply.
class ProjectProgressStorageKeyModel : public PelmoBaseStorageKeyModel {
public:
    ProjectProgressStorageKeyModel();
    ProjectProgressStorageKeyModel(const QString &pjId, const QString &rpId);

    QString pjId;
    QString rpId;  // the entry answered; null for a new root

    // The base key, "+", the project id, "+", the entry id.
    QString formatKey() const override;
};
