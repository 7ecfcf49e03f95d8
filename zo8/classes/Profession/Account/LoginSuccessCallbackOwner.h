#pragma once

// A screen that wants the session record of a successful login handed to it
// instead of the main screen taking over (the login flow's navigation
// controller). The user module asks the login's controller for it.

#include <functional>
#include <memory>

class LoginUserData;

class LoginSuccessCallbackOwner {
public:
    using LoginSuccessCallback = std::function<void(const std::shared_ptr<LoginUserData> &user)>;

    virtual ~LoginSuccessCallbackOwner() = default;
    // Empty when no callback is set.
    virtual LoginSuccessCallback loginSuccessCallback() const = 0;
};
