#pragma once

// What the hub, the company loader and the shared screens use of the
// account feature's user module. The account feature plugs the module in
// (PelmoMainModule::ModuleSlot::User).

#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QString>
#include <functional>
#include <memory>

class BaseData;
class ServiceParam;
class UserInfoData;

class UserModuleProtocol {
public:
    using Completion = std::function<void(bool success, const QVRResponsePtr &response)>;
    using ParamBlock = std::function<void(const std::shared_ptr<ServiceParam> &param)>;

    virtual ~UserModuleProtocol() = default;
    // Request 302 with the fields the block puts, then the profile again.
    virtual void changeUserInfo(ParamBlock paramBlock, Completion complete) = 0;
    // `company` is a company-information record; null: no company.
    virtual void setCurrentCompany(const std::shared_ptr<BaseData> &company) = 0;
    virtual qint64 userRoleId(const QString &coId) const = 0;
    // The member's own profile: the one held at once, else the stored one and then the server's.
    virtual void loadUserInfo(std::function<void(const std::shared_ptr<UserInfoData> &profile)> callback) = 0;
};
