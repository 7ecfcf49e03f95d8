#pragma once

// The hub of the receive benchmarks: their database helper, a login member
// and a network module kept offline, so that an acknowledgement is built
// and then refused at once.

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Network/PelmoBaseRequestConfiguration.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Network/NetworkUtil.h"

#include <memory>

inline void useOfflineHub(PelmoMainModule &hub, QVRDBHelper *helper, const QString &mid)
{
    hub.setDbModule(helper);
    auto user = std::make_shared<LoginUserData>();
    user->mid = mid;
    user->key = QStringLiteral("bench-key");
    hub.setLoginUser(user);
    auto network = std::make_shared<PelmoNetModule>();
    network->setConfigure(std::make_shared<PelmoBaseRequestConfiguration>());
    network->setResponseClass(&PelmoResponseModel::staticMetaObject);
    hub.setNetworkModule(network);
    NetworkUtil::setStatusOverride([] { return false; });
}
