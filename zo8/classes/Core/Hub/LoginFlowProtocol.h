#pragma once

// What the application delegate sets on the account feature's login flow,
// which it opens by its screen identifier ("LoginRegNavViewController").

#include <functional>
#include <memory>

class LoginUserData;

class LoginFlowProtocol {
public:
    virtual ~LoginFlowProtocol() = default;
    // Whether the flow's first screen offers a way back.
    virtual void setBBack(bool value) = 0;
    // Runs once a login succeeded, with the logged-in member.
    virtual void setLoginSuccessCallback(std::function<void(const std::shared_ptr<LoginUserData> &user)> callback) = 0;
};
