#pragma once

// A visit or communication record being written, saved as a draft. `id` is
// the server's id once the draft was synchronised; `draftId` is this
// device's own counter and names nothing on another device.
// Key: owner "+" company "+" draftId "+" temp "+" id.

#include "CRMVisitData.h"

class CRMDraftData : public CRMVisitData {
    Q_GADGET
    QVR_MODEL(CRMDraftData)
    Q_PROPERTY(QString address MEMBER addressText)
    Q_PROPERTY(QString draftId MEMBER draftId)
    Q_PROPERTY(QString id MEMBER id)
public:
    CRMDraftData();
    ~CRMDraftData() override;

    QString addressText;  // the chosen place as JSON text (key "address")
    QString draftId;
    QString id;

    QString createPrimaryKey() const override;
    // The stored place of the draft; null without one.
    std::shared_ptr<PelmoAddressModel> address() const override;
};

using CRMDraftDataPtr = std::shared_ptr<CRMDraftData>;
