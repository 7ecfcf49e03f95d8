#pragma once

// Changes the password of the logged-in member (309). For an account opened
// by QQ, SMS code or WeChat that has no password of its own yet, the same
// screen sets an independent password, without the old-password field.

#include "Core/Screens/BaseViewController.h"

#include <memory>

class Label;
class ServiceParam;
class TextField;

class ChangePasswordViewController : public BaseViewController {
    Q_OBJECT
public:
    static constexpr int kMinLength = 6;
    static constexpr int kMaxLength = 50;
    static inline const QString kLengthAlert = QStringLiteral("新密码格式不对，长度为6-50位，请重新输入");
    static inline const QString kMismatchAlert = QStringLiteral("两次新密码输入不相同，请重新输入");
    static inline const QString kSavedToast = QStringLiteral("密码修改成功");

    explicit ChangePasswordViewController(QWidget *parent = nullptr);
    ~ChangePasswordViewController() override;

    TextField *fieldpassword1() const { return m_fieldpassword1; }
    TextField *fieldpassword2() const { return m_fieldpassword2; }
    TextField *fieldpassword3() const { return m_fieldpassword3; }
    Label *tvPw() const { return m_tvPw; }
    // The form sets an independent password (decided when the view loads).
    bool independentForm() const { return m_independent; }

    void saveAction();
    void textDidFinishEdit(TextField *field);
    void endEditing();

    // Shared with the first-password screen. The alert text for a new
    // password and its repetition, or null when they may be sent: the length
    // (in UTF-16 units) is tested before the equality.
    static QString checkNewPassword(const QString &newText, const QString &repeatText);
    // Sends the request under a busy overlay on the screen; on success marks
    // a password-less session as having one, remembers the login digest of
    // the repeated text, runs the screen's finish callback and confirms on
    // the key window; on failure shows the server's message on the screen.
    static void submitNewPassword(BaseViewController *screen, const std::shared_ptr<ServiceParam> &param,
                                  const QString &repeatText);
    // Whether the session was opened without a password and has none yet.
    static bool sessionLacksPassword();

protected:
    void viewDidLoad() override;

private:
    bool m_independent = false;
    TextField *m_fieldpassword1 = nullptr;
    TextField *m_fieldpassword2 = nullptr;
    TextField *m_fieldpassword3 = nullptr;
    Label *m_tvPw = nullptr;
};
