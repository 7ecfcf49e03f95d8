/*
 * Gives screens their shared behaviour through functions that take the screen: set-up at load,
 * refresh on notifications, bar buttons, going back and sharing on shake. Values kept per screen
 * sit in a state object, created when first needed and found again through a property of the
 * screen. A posted change runs from the observer added at load through receiveNotify,
 * receivePushMsg and applyRefreshRule to update, or sets a flag that the next
 * viewWillAppear_extend consumes. The load hook has to come first, as it adds the observers and
 * creates the empty-list picture.
 */
#include "UIViewControllerPelmo.h"

#include "BaseNavViewController.h"
#include "PelmoImage.h"
#include "PelmoViewControllerUpdateNotification.h"
#include "QVRViewControllerCommProtocol.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/SettingColor.h"
#include "Core/Controls/CustomTypeButton.h"

#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/ViewController.h"

#include <QFontMetrics>
#include <QPointer>
#include <QVariant>
#include <optional>

namespace {

constexpr const char *kStateProperty = "_pelmoScreenState";

// The values attached to one screen; a child object of the screen, so it
// goes with it and takes its notification observations along.
class PelmoScreenState : public QObject {
public:
    explicit PelmoScreenState(QObject *screen) : QObject(screen) {}
    ~PelmoScreenState() override { stopObserving(); }

    // Empties the token list too, so the destructor finds nothing left to remove when
    // dealloc_extend has already run.
    void stopObserving()
    {
        for (NotificationCenter::Token token : tokens)
            NotificationCenter::defaultCenter().removeObserver(token);
        tokens.clear();
    }

    // These two flags count only for screens without the protocol mixin; screens that have it keep
    // their own, and the accessors below choose between them.
    bool shouldUpdate = false;
    bool updated = false;
    QPointer<ImageView> noDataView;
    // Held weakly: storing a request here does not keep it alive, and request() returns null once
    // its owners have let it go.
    std::weak_ptr<QVRHttpRequest> request;
    QPointer<Button> backBtn;
    QPointer<CustomTypeButton> rightBtn;
    // Unset and empty differ: unset ends the lookup in coId() with a null string, while an empty
    // value sends it on to the parent screen.
    std::optional<QString> coId;
    quint64 dataSource = UIViewControllerPelmo::kDataSourceLocal;
    QList<NotificationCenter::Token> tokens;
};

// Used by the getters, so that reading a value never creates a state; a null result means the
// defaults apply.
PelmoScreenState *existingState(const ViewController *screen)
{
    if (!screen)
        return nullptr;
    // The static_cast relies on state() being the writer of this property. A property that was
    // never set converts to a null pointer.
    return static_cast<PelmoScreenState *>(screen->property(kStateProperty).value<QObject *>());
}

// Creates the state on first need and makes it a child of the screen. The result is null only for
// a null screen, which is why the setters test it.
PelmoScreenState *state(ViewController *screen)
{
    PelmoScreenState *s = existingState(screen);
    if (!s && screen) {
        s = new PelmoScreenState(screen);
        screen->setProperty(kStateProperty, QVariant::fromValue<QObject *>(s));
    }
    return s;
}

// Finds the mixin by a cross-cast; null for a null screen or one without the mixin. The const_cast
// lets the const getters share this lookup.
QVRViewControllerCommProtocol *comm(const ViewController *screen)
{
    return dynamic_cast<QVRViewControllerCommProtocol *>(const_cast<ViewController *>(screen));
}

// Looks at the stored type, not at whether a conversion would work: the text "3" is refused
// although it converts to a number, while a bool passes.
bool isNumber(const QVariant &value)
{
    switch (value.metaType().id()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Long:
    case QMetaType::ULong:
    case QMetaType::Short:
    case QMetaType::UShort:
    case QMetaType::Double:
    case QMetaType::Float:
    case QMetaType::Bool:
        return true;
    default:
        return false;
    }
}

// Whether the screen, or the container page chain above it, is one of the
// screens stacked in the navigation controller. A page placed inside a
// container counts through its container.
bool standsInStack(const ViewController *screen, const NavigationController *navigation)
{
    if (!navigation)
        return false;
    const QList<ViewController *> stack = navigation->viewControllers();
    // Climbs from the screen through its containers and stops short of the navigation controller
    // itself. For a page whose container is on the stack, the first pass finds nothing and the
    // second matches.
    for (const ViewController *p = screen; p && p != navigation; p = p->parentViewController())
        if (stack.contains(const_cast<ViewController *>(p)))
            return true;
    return false;
}

// Set when a screen is about to appear and not reset when it leaves; it turns null by itself when
// that screen is destroyed.
QPointer<ViewController> g_currentController;
UIViewControllerPelmo::ShakeShareHandler g_shakeShareHandler;

QFont systemFont(int size)
{
    QFont font;
    // A pixel size, unlike a point size, does not depend on the display's DPI.
    font.setPixelSize(size);
    return font;
}

}  // namespace

// ---------------------------------------------------------------- hooks

void UIViewControllerPelmo::viewDidLoad_extend(ViewController *screen)
{
    if (!screen)
        return;
    PelmoScreenState *s = state(screen);
    const int w = QVRScreen::width();
    const int h = QVRScreen::height();

    auto *empty = new ImageView(screen);
    // Centres the 123 by 138 picture and lifts it 66 above the middle. On a 375 by 667 screen,
    // integer division gives x = 187 - 62 = 125 and y = 333 - 69 - 66 = 198.
    empty->setGeometry(w / 2 - 62, h / 2 - 69 - 66, 123, 138);
    empty->setImage(PelmoImage::imageNamed(QStringLiteral("data_null_icon.png")));
    PelmoImage::setImageName(empty, QStringLiteral("data_null_icon.png"));
    empty->setObjectName(QStringLiteral("noDataView"));
    empty->hide();
    s->noDataView = empty;

    // A refresh marked as due before the view loaded is dropped here.
    setShouldUpdate(screen, false);
    setUpdated(screen, true);

    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, SettingColor::colorWithIntegerValue(0xF8F8F8, 1.0));
    screen->setPalette(palette);
    screen->setAutoFillBackground(true);

    // If the view loads again, observers from the first load would otherwise stay, and one post
    // would be handled twice.
    s->stopObserving();
    // The callbacks hold the screen weakly, so a post that reaches them after its destruction does
    // nothing.
    QPointer<ViewController> weak(screen);
    s->tokens.append(NotificationCenter::defaultCenter().addObserver(
        PelmoViewControllerUpdate::notificationName(), [weak](const Notification &n) {
            if (weak)
                receiveNotify(weak, n);
        }));
    s->tokens.append(NotificationCenter::defaultCenter().addObserver(
        PelmoViewControllerUpdate::transportStatusNotificationName(), [weak](const Notification &n) {
            if (!weak)
                return;
            if (QVRViewControllerCommProtocol *c = comm(weak))
                c->uploadStatusChanged(n);
        }));

    // Looks at direct children only; a table nested inside another widget keeps its own separator
    // colour.
    if (auto *table = screen->findChild<TableView *>(QString(), Qt::FindDirectChildrenOnly))
        table->setSeparatorColor(SettingColor::colorWithIntegerValue(0xE1E1E1, 1.0));
}

void UIViewControllerPelmo::viewWillAppear_extend(ViewController *screen)
{
    if (!screen)
        return;
    g_currentController = screen;
    if (shouldUpdate(screen)) {
        // Cleared before update() runs, so a refresh that update() itself marks as due survives
        // until the next appearance.
        setShouldUpdate(screen, false);
        update(screen);
    }
}

void UIViewControllerPelmo::viewDidAppear_extend(ViewController *screen)
{
    if (!screen)
        return;
    auto *navigation = qobject_cast<BaseNavViewController *>(screen->navigationController());
    if (!navigation)
        return;
    BarButtonItem *left = screen->navigationItem()->leftBarButtonItem();
    // The swipe back is allowed only beside the standard back item, recognised by the tag
    // setBackButton gives it. A screen with another left item, or none, gets the gesture switched
    // off, so it cannot be left past its own button.
    const bool standard = left && left->property("tag").toInt() == kBackItemTag;
    navigation->setInteractivePopGestureEnabled(standard);
}

void UIViewControllerPelmo::dealloc_extend(ViewController *screen)
{
    // Uses existingState so that tearing down a screen that never had a state does not create one.
    if (PelmoScreenState *s = existingState(screen))
        s->stopObserving();
}

ViewController *UIViewControllerPelmo::currentController()
{
    return g_currentController;
}

// ---------------------------------------------------------------- refresh

void UIViewControllerPelmo::receiveNotify(ViewController *screen, const Notification &notification)
{
    // The notification's object carries the change kinds as a number; a post with anything else is
    // ignored.
    if (!screen || !isNumber(notification.object))
        return;
    receivePushMsg(screen, notification.object.toLongLong());
}

void UIViewControllerPelmo::receivePushMsg(ViewController *screen, qint64 kinds)
{
    // The virtual call comes first so that a screen can replace the rule. The mixin's default
    // leads back to applyRefreshRule, not to this function, so the two do not loop.
    if (QVRViewControllerCommProtocol *c = comm(screen))
        c->receivePushMsg(kinds);
    else
        applyRefreshRule(screen, kinds);
}

void UIViewControllerPelmo::applyRefreshRule(ViewController *screen, qint64 kinds)
{
    // The screen's own choice of kinds comes first: a change that does not concern it neither
    // refreshes it nor marks it as due.
    if (!screen || !shouldUpdateForPushData(screen, kinds))
        return;
    // Inside a navigation controller, a screen on the stack refreshes at once, even when another
    // screen covers it. One that is not on the stack drops the change without setting the flag.
    if (NavigationController *navigation = screen->navigationController()) {
        if (standsInStack(screen, navigation))
            update(screen);
        return;
    }
    // The explicitly set host wins over the parent, since a page may be shown by a screen that is
    // not its parent controller.
    ViewController *host = fatherController(screen);
    if (!host)
        host = screen->parentViewController();
    // The page is judged by its host: it refreshes when the host stands in a navigation stack. A
    // host without a navigation controller fails the test, and the change is dropped.
    if (host) {
        if (standsInStack(host, host->navigationController()))
            update(screen);
        return;
    }
    // A screen on its own refreshes now if it is in a window; otherwise the flag makes
    // viewWillAppear_extend do it later.
    if (screen->hostWindow())
        update(screen);
    else
        setShouldUpdate(screen, true);
}

bool UIViewControllerPelmo::shouldUpdateForPushData(ViewController *screen, qint64 kinds)
{
    QVRViewControllerCommProtocol *c = comm(screen);
    // Without the mixin the answer is false, so applyRefreshRule ends early for plain screens.
    return c && c->shouldUpdateForPushData(kinds);
}

void UIViewControllerPelmo::update(ViewController *screen)
{
    if (QVRViewControllerCommProtocol *c = comm(screen))
        c->update();
}

void UIViewControllerPelmo::reload(ViewController *screen)
{
    if (QVRViewControllerCommProtocol *c = comm(screen))
        c->reload();
}

void UIViewControllerPelmo::clear(ViewController *screen)
{
    if (QVRViewControllerCommProtocol *c = comm(screen))
        c->clear();
}

ViewController *UIViewControllerPelmo::fatherController(const ViewController *screen)
{
    QVRViewControllerCommProtocol *c = comm(screen);
    return c ? c->fatherController() : nullptr;
}

// ---------------------------------------------------------------- values

bool UIViewControllerPelmo::shouldUpdate(const ViewController *screen)
{
    if (QVRViewControllerCommProtocol *c = comm(screen))
        return c->shouldUpdate();
    PelmoScreenState *s = existingState(screen);
    return s && s->shouldUpdate;
}

void UIViewControllerPelmo::setShouldUpdate(ViewController *screen, bool value)
{
    // Must choose the same place as shouldUpdate() does, or a flag written here would never be
    // read back.
    if (QVRViewControllerCommProtocol *c = comm(screen))
        c->setShouldUpdate(value);
    else if (PelmoScreenState *s = state(screen))
        s->shouldUpdate = value;
}

bool UIViewControllerPelmo::updated(const ViewController *screen)
{
    if (QVRViewControllerCommProtocol *c = comm(screen))
        return c->updated();
    PelmoScreenState *s = existingState(screen);
    return s && s->updated;
}

void UIViewControllerPelmo::setUpdated(ViewController *screen, bool value)
{
    if (QVRViewControllerCommProtocol *c = comm(screen))
        c->setUpdated(value);
    else if (PelmoScreenState *s = state(screen))
        s->updated = value;
}

ImageView *UIViewControllerPelmo::noDataView(const ViewController *screen)
{
    PelmoScreenState *s = existingState(screen);
    return s ? s->noDataView.data() : nullptr;
}

QVRHttpRequestPtr UIViewControllerPelmo::request(const ViewController *screen)
{
    PelmoScreenState *s = existingState(screen);
    return s ? s->request.lock() : nullptr;
}

void UIViewControllerPelmo::setRequest(ViewController *screen, const QVRHttpRequestPtr &request)
{
    if (PelmoScreenState *s = state(screen))
        s->request = request;
}

Button *UIViewControllerPelmo::backBtn(const ViewController *screen)
{
    PelmoScreenState *s = existingState(screen);
    return s ? s->backBtn.data() : nullptr;
}

CustomTypeButton *UIViewControllerPelmo::rightBtn(const ViewController *screen)
{
    PelmoScreenState *s = existingState(screen);
    return s ? s->rightBtn.data() : nullptr;
}

QString UIViewControllerPelmo::coId(const ViewController *screen)
{
    PelmoScreenState *s = existingState(screen);
    // With nothing stored the search ends here and the parent is not asked.
    if (!s || !s->coId)
        return QString();
    const QString &stored = *s->coId;
    bool ok = false;
    const qint64 value = stored.trimmed().toLongLong(&ok);
    // Only a positive number counts as a company id. With "0" stored here and "12" on the parent,
    // the result is "12"; text that is not a number is passed over in the same way.
    if (!stored.isEmpty() && ok && value > 0)
        return stored;
    // Repeats the same test one level up, until a usable id, a screen with none stored or the top
    // of the chain ends it.
    ViewController *parent = screen->parentViewController();
    return parent ? coId(parent) : QString();
}

void UIViewControllerPelmo::setCoId(ViewController *screen, const QString &coId)
{
    PelmoScreenState *s = state(screen);
    if (!s)
        return;
    // Null removes the value, while an empty string is kept and makes coId() ask the parent.
    if (coId.isNull())
        s->coId.reset();
    else
        s->coId = coId;
}

quint64 UIViewControllerPelmo::dataSource(const ViewController *screen)
{
    PelmoScreenState *s = existingState(screen);
    // A screen whose source was never set reports the local one, the same default as a fresh
    // state.
    return s ? s->dataSource : kDataSourceLocal;
}

void UIViewControllerPelmo::setDataSource(ViewController *screen, quint64 source)
{
    if (PelmoScreenState *s = state(screen))
        s->dataSource = source;
}

// ---------------------------------------------------------------- buttons

void UIViewControllerPelmo::setBackButton(ViewController *screen)
{
    setBackButton(screen, QStringLiteral("返回"));
}

void UIViewControllerPelmo::setBackButton(ViewController *screen, const QString &title)
{
    setBackButton(screen, title, QRect(0, 0, 45, 44));
}

void UIViewControllerPelmo::setBackButton(ViewController *screen, const QString &title, const QRect &frame)
{
    if (!screen)
        return;
    auto *button = new Button();
    button->setProperty("tag", kBackButtonTag);
    button->setObjectName(QStringLiteral("backBtn"));
    button->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("barbuttonicon_back"))));
    // Image, font, title and insets are all set before the size, because the width is taken from
    // sizeHint(). With a frame of 45 and a hint of 70, the button becomes 70 wide.
    button->setTitleFont(systemFont(14));
    button->setTitle(title);
    button->setTitleColor(Qt::white, Button::Normal);
    button->setTitleColor(QColor(255, 255, 255, 150), Button::Highlighted);
    button->setImageTitleSpacing(0);
    // Image insets (7, -15, 7, 15): the chevron sits at the bar's left edge.
    button->setContentEdgeInsets(QMargins(0, 7, 4, 7));
    button->setContentAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // A longer title widens the button rather than being cut.
    button->setFixedSize(qMax(frame.width(), button->sizeHint().width()), frame.height());
    // A click goes through the screen's own backAction() and does nothing once the screen is gone.
    QPointer<ViewController> weak(screen);
    button->setAction([weak] {
        if (weak)
            weak->backAction();
    });
    auto *item = new BarButtonItem(static_cast<QWidget *>(button));
    item->setTitle(QString());
    // viewDidAppear_extend reads this tag to allow the swipe back; without it the gesture would be
    // off on this screen.
    item->setProperty("tag", kBackItemTag);
    screen->navigationItem()->setLeftBarButtonItem(item);
    state(screen)->backBtn = button;
}

void UIViewControllerPelmo::backAction(ViewController *screen)
{
    if (!screen)
        return;
    // Cancels before leaving, while the screen and its state still exist. A request that has
    // already been released gives null and is skipped.
    if (QVRHttpRequestPtr running = request(screen))
        running->cancel();
    NavigationController *navigation = screen->navigationController();
    // Above the bottom of the stack the top screen is popped. At the bottom there is nothing to
    // pop, so the navigation controller handles going back itself; without one the screen is
    // dismissed.
    if (navigation && navigation->viewControllers().size() > 1)
        navigation->popViewController(true);
    else if (navigation)
        navigation->backAction();
    else
        screen->dismissViewController(true);
}

void UIViewControllerPelmo::setRightBtn(ViewController *screen, const QString &title, const QColor &textColor,
                                      const QColor &highlightColor, std::function<void()> action)
{
    if (!screen)
        return;
    auto *button = new CustomTypeButton();
    const QFont font = systemFont(15);
    // The button is as wide as its text plus 10, so a title 30 pixels wide gives a button of 40.
    const int width = QFontMetrics(font).horizontalAdvance(title) + 10;
    // 60 points high in the design; the bar is 44.
    button->setFixedSize(width, 44);
    button->setContentEdgeInsets(QMargins(0, 0, 0, 0));
    button->setTitleFont(font);
    button->setTitle(title);
    button->setTitleColor(textColor, Button::Normal);
    button->setTitleColor(highlightColor, Button::Highlighted);
    button->setObjectName(QStringLiteral("rightBtn"));
    button->setAction(std::move(action));
    screen->navigationItem()->setRightBarButtonItem(new BarButtonItem(static_cast<QWidget *>(button)));
    state(screen)->rightBtn = button;
}

void UIViewControllerPelmo::setRightBtn(ViewController *screen, const QString &title, std::function<void()> action)
{
    // Both states get the same white, so this form shows no colour change while pressed.
    setRightBtn(screen, title, Qt::white, Qt::white, std::move(action));
}

void UIViewControllerPelmo::setRightBtnImage(ViewController *screen, const QImage &image, std::function<void()> action)
{
    if (!screen)
        return;
    auto *button = new CustomTypeButton();
    button->setFixedSize(45, 44);
    button->setImage(QPixmap::fromImage(image));
    // Image insets (15, 5, 15, 10).
    button->setContentEdgeInsets(QMargins(5, 11, 10, 11));
    button->setObjectName(QStringLiteral("rightBtn"));
    button->setAction(std::move(action));
    screen->navigationItem()->setRightBarButtonItem(new BarButtonItem(static_cast<QWidget *>(button)));
    state(screen)->rightBtn = button;
}

void UIViewControllerPelmo::setRightBtnType(ViewController *screen, qint64 type)
{
    // Does nothing when no right button has been set, so call this after setRightBtn or
    // setRightBtnImage; the picture below is handled either way.
    if (CustomTypeButton *button = rightBtn(screen))
        button->setRightBtnType(type);
    if (type != 1)
        return;
    // The picture exists only after viewDidLoad_extend. An earlier call skips the change, and the
    // load then sets the ordinary picture.
    if (ImageView *empty = noDataView(screen)) {
        const int w = QVRScreen::width();
        const int h = QVRScreen::height();
        // The same placement for a 143 by 134 picture: on a 375 by 667 screen, x = 187 - 72 = 115
        // and y = 333 - 67 - 66 = 200.
        empty->setGeometry(w / 2 - 72, h / 2 - 67 - 66, 143, 134);
        empty->setImage(PelmoImage::imageNamed(QStringLiteral("data_null_canAdd_icon.png")));
        PelmoImage::setImageName(empty, QStringLiteral("data_null_canAdd_icon.png"));
    }
}

// ---------------------------------------------------------------- shake

void UIViewControllerPelmo::setShakeShareHandler(ShakeShareHandler handler)
{
    // One handler serves all screens; setting another replaces it, and an empty one brings back
    // the log message in motionBegan.
    g_shakeShareHandler = std::move(handler);
}

QStringList UIViewControllerPelmo::shakeSharePlatforms()
{
    return {QStringLiteral("SharePlatformTypeWechatSession"), QStringLiteral("SharePlatformTypeWechatTimeline"),
            QStringLiteral("SharePlatformTypeQQ"),            QStringLiteral("SharePlatformTypeQzone"),
            QStringLiteral("SharePlatformTypeTenxun"),        QStringLiteral("SharePlatformTypeSina")};
}

QString UIViewControllerPelmo::shakeShareText()
{
    return QStringLiteral("hi，给你分享一张精彩的图片!");
}

void UIViewControllerPelmo::motionBegan(ViewController *screen, int motion)
{
    if (!screen || motion != kShakeMotion)
        return;
    // The key is built from the current member's id, so the setting is looked up for whoever is
    // logged in now.
    const QString key = UserDefaultsKeyManager::getScreenShotShareKey(PelmoMainModuleProtocol::currentMid());
    // Sharing has to be switched on explicitly: a missing value differs from the stored word and
    // ends here.
    if (UserDefaults::standardUserDefaults().stringForKey(key) != QStringLiteral("开启"))
        return;
    if (g_shakeShareHandler)
        g_shakeShareHandler(shakeSharePlatforms(), shakeShareText(), screen);
    else
        Log::info(QStringLiteral("screens: shake to share asked for, but no share service is registered"));
    // Runs after either branch, whether or not a handler was registered, but not when the setting
    // is off.
    screen->setFocus();
}

bool UIViewControllerPelmo::textFieldShouldReturn(QWidget *field)
{
    // Giving up the focus ends the editing; a null field is tolerated and the answer stays true.
    if (field)
        field->clearFocus();
    return true;
}
