#pragma once

// One option of an information item's list as the option editor holds it:
// the text (`dictValue`), the server's id of an existing option (`setId`,
// empty for one added in the editor) and the editor's position tag
// (`infoId`, never sent). In memory only.

#include "Core/Model/BaseData.h"

#include <QString>

class CRMClientCustomClassifyData : public BaseData {
    Q_GADGET
    QVR_MODEL(CRMClientCustomClassifyData)
    Q_PROPERTY(int infoId MEMBER infoId)
    Q_PROPERTY(QString dictValue MEMBER dictValue)
    Q_PROPERTY(QString setId MEMBER setId)
public:
    CRMClientCustomClassifyData();
    ~CRMClientCustomClassifyData() override;

    int infoId = 0;
    QString dictValue;
    QString setId;
};

using CRMClientCustomClassifyDataPtr = std::shared_ptr<CRMClientCustomClassifyData>;
