#pragma once

// A field sign-in kept on the device: its place (with the server time of the
// capture), note and, when the device needed one, the selfie's uploaded ids.
// Pictures live under the draft's storage key. Drafts outlive the store's
// clean-ups.

#include "SignInData.h"

class SignInDraftData : public SignInData {
    Q_GADGET
    QVR_MODEL(SignInDraftData)
    Q_PROPERTY(qint64 draftId MEMBER draftId)
    Q_PROPERTY(QString address MEMBER addressJson)
    Q_PROPERTY(QString deviceUrl MEMBER deviceUrl)
public:
    static inline const QString kTable = QStringLiteral("SignInDraftData");

    qint64 draftId = 0;
    // The place as the JSON text of its dictionary.
    QString addressJson;
    // Selfie ids; empty text when the selfie upload failed, null without one.
    QString deviceUrl;

    // The place rebuilt from addressJson; null when it is not a JSON object.
    std::shared_ptr<PelmoAddressModel> place() const;

    // "%ld" of draftId.
    QString createPrimaryKey() const override;
};
