#pragma once

// Common shape of a work item (approvals, discussions, projects, tasks) and
// the edit and delete permissions every work-item screen asks.

#include "Core/Model/BaseData.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"

class WorkBaseData : public BaseData, public PelmoMessageDisplayProtocol {
    Q_GADGET
    QVR_MODEL(WorkBaseData)
    Q_PROPERTY(QString cDate MEMBER cDate)
    Q_PROPERTY(QString bDate MEMBER bDate)
    Q_PROPERTY(QString eDate MEMBER eDate)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString prinId MEMBER prinId)
    Q_PROPERTY(QString cId MEMBER cId)
    Q_PROPERTY(QString source MEMBER source)
    Q_PROPERTY(QString lastProgress MEMBER lastProgress)
    Q_PROPERTY(QString mdId MEMBER mdId)
    Q_PROPERTY(QString mdDate MEMBER mdDate)
    Q_PROPERTY(qint64 status MEMBER status)
    Q_PROPERTY(qint64 vb MEMBER vb)
    Q_PROPERTY(qint64 bType MEMBER bType)
    Q_PROPERTY(bool perm MEMBER perm)
public:
    QString cDate;         // creation, milliseconds as text
    QString bDate;         // begin
    QString eDate;         // end (due)
    QString title;
    QString prinId;        // person in charge
    QString cId;           // creator
    QString source;
    QString lastProgress;  // text of the latest progress entry
    QString mdId;          // last modifier
    QString mdDate;
    qint64 status = 0;
    qint64 vb = 0;         // visibility scope, per feature
    qint64 bType = 0;
    bool perm = false;

    // The message centre shows the last modifier.
    QString msgMid() const override;
    // What the message centre shows of a work item's notice. Display name
    // of the last modifier's contact in the record's company; null when the
    // contact store has none.
    QString displayTitle() const override;
    // That contact's avatar (source 0, his mLogo); an empty key when none.
    PelmoImageStruct displayImage() const override;
    QString displayContent() const override;
    QString displayMainKey() const override;
    QString displayChildKey() const override;
    QVariantList displayFiles() const override { return {}; }

    // The creator or the person in charge; kinds of work item add theirs.
    virtual bool couldEdit() const;
    // Any administrator of the record's company, or the creator.
    bool couldDelete() const;
};
