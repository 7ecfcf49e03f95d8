#include "SignInStorageKeyModel.h"

SignInStorageKeyModel::SignInStorageKeyModel()
{
    type = TypeSignIn;
}

SignInStorageKeyModel::SignInStorageKeyModel(qint64 draftId) : SignInStorageKeyModel()
{
    this->draftId = draftId;
}

QString SignInStorageKeyModel::formatKey() const
{
    return PelmoBaseStorageKeyModel::formatKey() + QLatin1Char('+') + QString::number(draftId);
}
