#pragma once

// One project as one login member sees it: name, goal, dates, person in
// charge, visibility, status, members and the member's own switches.
//
// Key: owner "+" project id "+" temp (0 or 1). temp 1 marks the side copy
// kept to name the project's conversation row (fetched with request 850 or
// carried by a change message), beside the list's own row.

#include "Core/Model/RecordJson.h"
#include "Core/Model/WorkBaseData.h"

class ProjectData : public WorkBaseData {
    Q_GADGET
    QVR_MODEL(ProjectData)
    Q_PROPERTY(QString pjId MEMBER pjId)
    Q_PROPERTY(QString target MEMBER target)
    Q_PROPERTY(QString pjRemind MEMBER pjRemind)
    Q_PROPERTY(QString mans MEMBER mans)
    Q_PROPERTY(QString customerId MEMBER customerId)
    Q_PROPERTY(QString customerName MEMBER customerName)
    Q_PROPERTY(QString coName MEMBER coName)
    Q_PROPERTY(QString mScreen MEMBER mScreen)
    Q_PROPERTY(bool getDetail MEMBER getDetail)
public:
    // Statuses.
    static constexpr qint64 kOngoing = 1;
    static constexpr qint64 kCompleted = 2;
    // Visibility (vb).
    static constexpr qint64 kAllColleagues = 1;
    static constexpr qint64 kMembersOnly = 2;
    // The member's message switch: muted in the notices list.
    static inline const QString kMuted = QStringLiteral("2");

    ProjectData();
    ~ProjectData() override;

    QString pjId;
    QString target;
    QString pjRemind;  // "2" muted, "1" or empty not
    QString mans;      // JSON text of the member list
    QString customerId;
    QString customerName;
    QString coName;
    QString mScreen;   // member who picked it in the task filter panel
    bool getDetail = false;

    static QStringList jsonKeys();

    QString createPrimaryKey() const override;
    QString remotePrimarykey() const override { return pjId; }
    QString msgMid() const override { return mdId; }
    QString displayMainKey() const override { return pjId; }
    QString displayChildKey() const override { return {}; }
    // Every field but mid, show, primaryKey and getDetail.
    bool propertyCouldCopy(const QString &name) const override;

    // The visibility's text; null for an unknown value.
    QString getVbStr() const;
    // Sets vb from its text; any other text leaves it.
    void setVbWithStr(const QString &text);
};

using ProjectDataPtr = std::shared_ptr<ProjectData>;
