#pragma once

// One member's reminder of one task, as the server keeps it and as the
// client stores it to schedule local notifications. Key: owner "+" task id,
// so a member has at most one reminder per task.

#include "Core/Model/BaseData.h"

class TaskAlertData : public BaseData {
    Q_GADGET
    QVR_MODEL(TaskAlertData)
    Q_PROPERTY(QString alertId MEMBER alertId)
    Q_PROPERTY(QString tkId MEMBER tkId)
    Q_PROPERTY(QString rmDate MEMBER rmDate)
    Q_PROPERTY(int rmType MEMBER rmType)
public:
    // Reminder types.
    enum Type : int { Once = 1, Daily = 2, Workdays = 3, Weekly = 4, Monthly = 5, Yearly = 6, Never = 7 };

    QString alertId;
    QString tkId;
    QString rmDate;  // milliseconds since 1970
    int rmType = 0;

    static QStringList jsonKeys() { return {}; }
    // The setting screen's name of a type; null for an unknown one.
    static QString typeName(int rmType);

    QString createPrimaryKey() const override;
    // The reminder as the lists show it, from the local calendar fields of
    // rmDate; null for an unknown type.
    QString alertDescription() const;
};
