#pragma once

// The storage key of a sign-in draft's pictures: the base key (type 14, no
// company) followed by "+" and the draft number.

#include "Core/Storage/PelmoBaseStorageKeyModel.h"

class SignInStorageKeyModel : public PelmoBaseStorageKeyModel {
public:
    SignInStorageKeyModel();
    explicit SignInStorageKeyModel(qint64 draftId);

    qint64 draftId = 0;

    QString formatKey() const override;
};
