#pragma once

// One work-bench entry of a company: a built-in feature screen or a web
// application. One row per member, company and identifier (key
// "userMid+coId+plugNo"). The known identifiers give the feature number
// (moduleType) and mark the entry as one this client opens (plugSource 1);
// other entries keep what they came with. Properties are declared so that a
// fill from a dictionary sets plugType before plugNo; moduleType and
// unReadCount are stored but never filled.

#include "Core/Model/BaseData.h"

#include <QString>
#include <memory>

class PelmoModulePlugData : public BaseData {
    Q_GADGET
    QVR_MODEL(PelmoModulePlugData)
    Q_PROPERTY(qint64 plugSource MEMBER plugSource)
    Q_PROPERTY(qint64 plugType MEMBER plugType)
    Q_PROPERTY(QString plugNo READ plugNo WRITE setPlugNo)
    Q_PROPERTY(QString plugName MEMBER plugName)
    Q_PROPERTY(QString plugLogo MEMBER plugLogo)
    Q_PROPERTY(QString plugUrl MEMBER plugUrl)
    Q_PROPERTY(qint64 moduleType READ moduleType)
    Q_PROPERTY(qint64 unReadCount READ unReadCount)
public:
    static constexpr qint64 kSourceBuiltIn = 1;
    static constexpr qint64 kTypeScreen = 1;
    static constexpr qint64 kTypeWebApplication = 2;

    PelmoModulePlugData();
    ~PelmoModulePlugData() override;

    // A new entry of that feature and source; no identifier, name, logo or
    // address.
    static std::shared_ptr<PelmoModulePlugData> plugData(qint64 moduleType, qint64 plugSource);
    // The feature number of an identifier the getter always re-derives; 0
    // for others ("customer" and "customer_visit" included).
    static qint64 moduleTypeForPlugNo(const QString &plugNo);
    // The app's own icon of a feature number; empty when the entry's
    // plugLogo address gives it.
    static QString builtInIconName(qint64 moduleType);

    qint64 plugSource = 0;
    qint64 plugType = 0;
    QString plugName;
    QString plugLogo;
    QString plugUrl;

    QString plugNo() const { return m_plugNo; }
    void setPlugNo(const QString &plugNo);

    qint64 moduleType() const;
    void setModuleType(qint64 type) { m_moduleType = type; }

    // Recounts the badge state from the local store for the login member
    // and current company: a positive count, -1 for a dot, 0 for nothing.
    void calculateUnReadCount();
    qint64 unReadCount() const { return m_unReadCount; }

    QString createPrimaryKey() const override;

private:
    QString m_plugNo;
    // The getter refreshes them for known identifiers.
    mutable qint64 m_moduleType = 0;
    qint64 m_unReadCount = 0;
    void deriveFromKnownNumber() const;
};

using PelmoModulePlugDataPtr = std::shared_ptr<PelmoModulePlugData>;
