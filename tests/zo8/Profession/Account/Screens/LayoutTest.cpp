// The screens fit a phone-sized window: every shown field and button lies
// inside the screen with its margins and none overlaps another. With
// LOGIN_SCREENSHOT_DIR set the screens are also saved as pictures there.

#include "LoginScreensFixture.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Profession/Account/Screens/ChangePasswordViewController.h"

#include "ui/Button.h"

#include <QDir>
#include <QImage>

namespace {

void expectTidy(ViewController *screen, const QString &name)
{
    QList<QWidget *> controls;
    for (QWidget *w : screen->findChildren<QWidget *>()) {
        if (!w->isVisible() || (!qobject_cast<TextField *>(w) && !qobject_cast<Button *>(w)))
            continue;
        if (qobject_cast<Button *>(w->parentWidget()) || qobject_cast<TextField *>(w->parentWidget()))
            continue;  // parts of a control
        controls.append(w);
    }
    EXPECT_FALSE(controls.isEmpty()) << qPrintable(name);
    for (QWidget *w : controls) {
        const QRect r(w->mapTo(screen, QPoint(0, 0)), w->size());
        EXPECT_GE(r.left(), 10) << qPrintable(name + QLatin1Char('/') + w->objectName());
        EXPECT_LE(r.right(), screen->width() - 10) << qPrintable(name + QLatin1Char('/') + w->objectName());
        EXPECT_LE(r.bottom(), screen->height()) << qPrintable(name + QLatin1Char('/') + w->objectName());
        EXPECT_GE(r.height(), 20) << qPrintable(name + QLatin1Char('/') + w->objectName());
        for (QWidget *other : controls) {
            if (other == w)
                continue;
            const QRect o(other->mapTo(screen, QPoint(0, 0)), other->size());
            EXPECT_FALSE(r.intersects(o)) << qPrintable(name + QLatin1Char(':') + w->objectName() + QLatin1Char('/')
                                                        + other->objectName());
        }
    }
}

void save(Window *window, const QString &name)
{
    const QString dir = qEnvironmentVariable("LOGIN_SCREENSHOT_DIR");
    if (dir.isEmpty())
        return;
    QDir().mkpath(dir);
    window->grab().save(dir + QLatin1Char('/') + name + QStringLiteral(".png"));
}

}  // namespace

TEST_F(LoginScreensTest, ScreensFitThePhoneWindow)
{
    EXPECT_EQ(window->size(), QSize(Window::kPhoneWidth, Window::kPhoneHeight));
    const QString identifiers[] = {
        QStringLiteral("LoginViewController"), QStringLiteral("RegViewController"),
        QStringLiteral("VcodeViewController"), QStringLiteral("InputNameViewController"),
        QStringLiteral("FindPwdSendMsgViewController"), QStringLiteral("FindPwdSendEmailViewController"),
        QStringLiteral("RegSuccessViewController"), QStringLiteral("RegLoginViewController"),
        QStringLiteral("LoginIssueViewController"), QStringLiteral("ChangePasswordViewController"),
        QStringLiteral("IntroduceViewController"),
    };
    for (const QString &identifier : identifiers) {
        if (identifier == QStringLiteral("IntroduceViewController")) {
            // The pages fill the window on their own.
            window->setRootViewController(ControllerManager::instantiateViewControllerWithIdentifier(identifier));
            ScreenTestHelpers::settle();
        } else {
            showFlow(identifier);
        }
        ViewController *screen = top<ViewController>();
        ASSERT_NE(screen, nullptr) << qPrintable(identifier);
        if (identifier != QStringLiteral("LoginIssueViewController") && identifier != QStringLiteral("IntroduceViewController"))
            expectTidy(screen, identifier);
        save(window.get(), identifier);
    }
}

TEST_F(LoginScreensTest, WideButtonBackgroundKeepsRoundCorners)
{
    showFlow();
    auto *login = top<ViewController>()->findChild<Button *>(QStringLiteral("btLogin"));
    ASSERT_NE(login, nullptr);
    ASSERT_GT(login->width(), 200);
    const QImage image = login->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    const auto at = [&](qreal x, qreal y) { return image.pixelColor(QPointF(x * ratio, y * ratio).toPoint()); };
    const QColor blue(0x44, 0xAD, 0xFF);
    // Just past the 5-point corner along the top: inside a round corner,
    // outside the long oval a plainly stretched picture would give.
    EXPECT_EQ(at(9, 1), blue);
    EXPECT_EQ(at(login->width() - 10, login->height() - 2), blue);
    EXPECT_EQ(at(login->width() / 2.0, 4), blue);
}

TEST_F(LoginScreensTest, LoginScreenIsGreyAroundTheWhiteCard)
{
    showFlow();
    ViewController *screen = top<ViewController>();
    ASSERT_NE(screen, nullptr);
    const QImage image = screen->grab().toImage();
    const qreal ratio = image.devicePixelRatio();
    // The left edge halfway down, beside the card.
    EXPECT_EQ(image.pixelColor(QPoint(2, int(screen->height() * ratio / 2))), QColor(0xF8, 0xF8, 0xF8));
}
