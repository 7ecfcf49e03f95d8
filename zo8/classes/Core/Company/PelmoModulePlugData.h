#pragma once

// One work-bench entry of a company: a built-in feature screen or a web
// application. One row per member, company and identifier (key
// "userMid+coId+plugNo"). The known identifiers give the feature number
// (moduleType); other entries keep the number they came with.

#include "Core/Model/BaseData.h"

#include <QString>
#include <memory>

class PelmoModulePlugData : public BaseData {
    Q_GADGET
    QVR_MODEL(PelmoModulePlugData)
    Q_PROPERTY(QString plugNo MEMBER plugNo)
    Q_PROPERTY(QString plugName MEMBER plugName)
    Q_PROPERTY(QString plugLogo MEMBER plugLogo)
    Q_PROPERTY(QString plugUrl MEMBER plugUrl)
    Q_PROPERTY(qint64 plugSource MEMBER plugSource)
    Q_PROPERTY(qint64 plugType MEMBER plugType)
    Q_PROPERTY(qint64 moduleType READ moduleType WRITE setModuleType)
    Q_PROPERTY(qint64 unReadCount MEMBER unReadCount)
public:
    static constexpr qint64 kSourceBuiltIn = 1;
    static constexpr qint64 kTypeScreen = 1;
    static constexpr qint64 kTypeWebApplication = 2;

    PelmoModulePlugData();
    ~PelmoModulePlugData() override;

    // A new entry of that feature and source; no identifier, name, logo or
    // address.
    static std::shared_ptr<PelmoModulePlugData> plugData(qint64 moduleType, qint64 plugSource);
    // The feature number of a known identifier; 0 for others.
    static qint64 moduleTypeForPlugNo(const QString &plugNo);

    QString plugNo;
    QString plugName;
    QString plugLogo;
    QString plugUrl;
    qint64 plugSource = 0;
    qint64 plugType = 0;
    qint64 unReadCount = 0;

    qint64 moduleType() const;
    void setModuleType(qint64 type) { m_moduleType = type; }

    QString createPrimaryKey() const override;

private:
    qint64 m_moduleType = 0;
};

using PelmoModulePlugDataPtr = std::shared_ptr<PelmoModulePlugData>;
