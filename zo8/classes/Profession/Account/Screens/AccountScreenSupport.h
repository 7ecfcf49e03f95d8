#pragma once

// What the login, registration and password screens share: the texts of
// the "local" string table they show, the password digests, the remembered
// login, the look of their fields and big buttons, and the road of their own
// requests (busy overlay on the screen, toast with the server's message on
// failure).

#include "Network/QVRNetworkProtocol.h"

#include <QColor>
#include <QPixmap>
#include <QSize>
#include <QString>
#include <functional>
#include <memory>

class Button;
class Label;
class LoginUserData;
class ServiceParam;
class TextField;
class UserModule;
class QWidget;
class ViewController;

class AccountScreenSupport {
public:
    // Screen background and the link colour of the agreement and invitation.
    static constexpr quint32 kBackgroundColor = 0xF8F8F8;
    static constexpr quint32 kVoiceCodeColor = 0x2784CD;
    static constexpr quint32 kInvitationColor = 0x2E5F93;
    // "pushType" of the code requests: the number 18 formatted with "%d".
    static QString pushType() { return QStringLiteral("18"); }

    // A text of the "local" string table; the key itself for an unknown key.
    static QString localText(const QString &key);

    // Lower-case hexadecimal MD5 of the UTF-8 text: what "pwd" carries.
    static QString passwordDigest(const QString &password);
    // The hub's account module; null without a hub.
    static UserModule *userModule();

    // The hub's session record; null when nobody is logged in.
    static std::shared_ptr<LoginUserData> loginUser();
    // Makes the screen the root of the application window.
    static void setWindowRoot(ViewController *root);
    // Pushes the screen on the stack of `from`; deleted when there is none.
    static void push(ViewController *from, ViewController *screen);

    // The application-wide flag telling later screens how to log in again.
    static void setOtherLogin(bool other);

    // --- requests
    using Success = std::function<void(const QVRResponsePtr &response)>;
    // The refused answer or the transport error; may be null.
    using Failure = std::function<void(const QVRResponsePtr &result)>;
    // Sends through the hub's network module; with a view, a busy overlay
    // covers it while the request runs. Failures without a handler are shown
    // as a toast on the view. Answers the running request (null when none
    // could be made; the failure then runs at once).
    static QVRHttpRequestPtr send(const std::shared_ptr<ServiceParam> &param, QWidget *view, Success success,
                                  Failure failure = {});
    // The server's message of a failure result; null for none.
    static QString failureMessage(const QVRResponsePtr &result);
    static void toast(QWidget *view, const QString &text);
    // The alert of a refused code, whatever the server said.
    static void showWrongCodeAlert(QWidget *view);

    // --- look
    // One of our drawings under ":/zo8/login/" rendered at the size (points,
    // at the screen's pixel ratio); null when there is no such drawing.
    static QPixmap resourceImage(const QString &name, const QSize &size);
    static void setBackground(QWidget *screen);
    // A white field 44 points high with the standard padding and background.
    static TextField *makeField(QWidget *parent, const QString &placeholder, const QString &objectName);
    // The standard big button, 44 points high.
    static Button *makeBigButton(QWidget *parent, const QString &title, const QString &objectName);
    // A plain text button (links under the fields).
    static Button *makeTextButton(QWidget *parent, const QString &title, const QString &objectName,
                                  const QColor &color = QColor(0x44, 0xAD, 0xFF));
    static Label *makeLabel(QWidget *parent, const QString &text, int pixelSize = 14,
                            const QColor &color = QColor(0x66, 0x66, 0x66));
    // A tap on the screen's background ends editing in its fields.
    static void endEditingOnBackgroundTap(QWidget *screen, std::function<void()> endEditing);

    // The login flow's navigation controller above the screen; null when the
    // screen is not inside one.
    static ViewController *loginFlow(ViewController *screen);
};
