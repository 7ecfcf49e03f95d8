/*
 * Builds the four-tab root screen and keeps its bar, badges and text size in step with the window
 * and the member. Loading creates the stacks, hands them to the base class in kTabs order, and
 * then dresses the bar items and attaches the badges. Tab index is the shared key: titles, images,
 * badge places and the double tap all rely on the same order. The badge views are reached through
 * PelmoAppDelegate and may move to another tab screen, so code here checks a badge's parent before
 * moving or detaching it.
 */
#include "MainViewController.h"

#include "MainTabPlaceholderViewController.h"
#include "PelmoTabBadges.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoMainOpening.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Controls/BadgeView.h"

#include "services/LocationManager.h"
#include "ui/NavigationController.h"
#include "ui/TabBar.h"
#include "ui/TabBarItem.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QDateTime>
#include <QIcon>
#include <QResizeEvent>

#include <iterator>

// Outside any namespace: the resource's initialiser is a global function.
static void initMainTabImages()
{
    // The constructor and registerScreens both come here; the static's initialiser runs once, so
    // the images are registered a single time whichever is first.
    static const bool done = [] {
        Q_INIT_RESOURCE(MainTabImages);
        return true;
    }();
    Q_UNUSED(done)
}

namespace {
// One tab's fixed data. The x values are the designed left edges of its badge for bars 414, 375
// and any other number of points wide.
struct TabSpec {
    const char *identifier;
    const char *title;
    const char *image;
    const char *selectedImage;
    int tag;
    int x414;
    int x375;
    int xOther;
};

// In tab order: messages, contacts, work, me.
const TabSpec kTabs[4] = {
    {"NavPelmoViewController", "消息", "tabbar_mainframe_pelmo", "tabbar_mainframe_pelmo_sel", 101, 62, 55, 49},
    {"NavContactViewController", "通讯录", "tabbar_mainframe_contact", "tabbar_mainframe_contact_sel", 103, 166, 150, 132},
    {"NavWorkViewController", "工作", "tabbar_mainframe_work", "tabbar_mainframe_work_sel", 102, 270, 242, 213},
    {"NavSettingViewController", "我", "tabbar_mainframe_setting", "tabbar_mainframe_setting_sel", 104, 372, 332, 286},
};

// Shared by all instances; while empty, the system clock is used.
std::function<qint64()> g_tapClock;

int screenWidth()
{
    Window *window = Window::keyWindow();
    return window ? window->width() : Window::kPhoneWidth;
}
}

MainViewController::MainViewController(QWidget *parent) : TabBarController(parent)
{
    initMainTabImages();
}

MainViewController::~MainViewController()
{
    // The badges belong to the delegate: they leave with this tab bar only
    // when no newer tab screen has taken them over.
    if (PelmoAppDelegate *app = PelmoAppDelegate::App()) {
        for (BadgeView *badge : {app->pelmoBadge(), app->contactBadge(), app->workBadge(), app->settingBadge()})
            if (badge && badge->parentWidget() == tabBar()) {
                // Qt deletes a widget's children with it, so the badge is detached before the bar
                // goes; otherwise the delegate would be left holding a deleted view.
                badge->hide();
                badge->setParent(nullptr);
            }
        if (app->tabBarController() == this)
            app->setTabBarController(nullptr);
    }
}

void MainViewController::registerScreens()
{
    initMainTabImages();
    ControllerManager::registerScreen<MainViewController>(kIdentifier);
}

// An index outside 0 to 3 gives 0 rather than reading past kTabs.
int MainViewController::badgeX(int tabIndex, int width)
{
    if (tabIndex < 0 || tabIndex > 3)
        return 0;
    const TabSpec &spec = kTabs[tabIndex];
    return width == 414 ? spec.x414 : (width == 375 ? spec.x375 : spec.xOther);
}

int MainViewController::badgeXAt(int tabIndex, int width)
{
    // The designed places at the phone widths; at any other width the place
    // keeps its offset from the tab's middle, where the icon sits, at the
    // nearest phone width, so a badge follows its icon as the window turns.
    const int design = width >= 395 ? 414 : (width >= 348 ? 375 : 320);
    const int count = int(std::size(kTabs));
    const auto middle = [count, tabIndex](int w) { return (w * tabIndex / count + w * (tabIndex + 1) / count) / 2; };
    // At a design width the two middles cancel and the table value comes back. Tab 0 on a bar 800
    // wide uses the 414 design: its middle there is 51 and the badge sits at 62, so the result is
    // 62 - 51 + 100 = 111.
    return badgeX(tabIndex, design) - middle(design) + middle(width);
}

void MainViewController::placeBadges()
{
    PelmoAppDelegate *app = PelmoAppDelegate::App();
    if (!app)
        return;
    // Before the bar has been laid out its width may be 0; the key window's width, or the phone
    // width without a window, stands in.
    const int width = tabBar()->width() > 0 ? tabBar()->width() : screenWidth();
    // In tab order; a badge taken over by a later tab screen is left to it.
    BadgeView *const badges[4] = {app->pelmoBadge(), app->contactBadge(), app->workBadge(), app->settingBadge()};
    for (int tab = 0; tab < 4; ++tab)
        if (BadgeView *badge = badges[tab]; badge && badge->parentWidget() == tabBar())
            badge->move(badgeXAt(tab, width), 1);
}

// Scales from 49 at text size 16; size 20 gives 61.25, which applyFontSize rounds to 61.
double MainViewController::tabBarHeightFor(quint64 fontSize)
{
    return 49.0 * double(fontSize) / 16.0;
}

double MainViewController::tabTitleSizeFor(quint64 fontSize)
{
    return 11.0 * double(fontSize) / 16.0;
}

QImage MainViewController::getImageByName(const QString &name)
{
    // Drawn in its own colours: the tab bar tints nothing that has a
    // selected image.
    return PelmoImage::imageNamed(name);
}

// Asks the screen factory for the tab's stack and falls back to a placeholder page in a new stack.
// A made screen that is not a NavigationController is deleted, since no one else takes it;
// deleting null does nothing.
NavigationController *MainViewController::makeTab(int index)
{
    const TabSpec &spec = kTabs[index];
    ViewController *made = ControllerManager::instantiateViewControllerWithIdentifier(QString::fromLatin1(spec.identifier));
    if (auto *nav = qobject_cast<NavigationController *>(made))
        return nav;
    delete made;
    // Messages, work and "me" carry the "+" menu.
    const bool shortcut = index != 1;
    return new BaseNavViewController(new MainTabPlaceholderViewController(QString::fromUtf8(spec.title), shortcut));
}

void MainViewController::viewDidLoad()
{
    TabBarController::viewDidLoad();
    m_manager = new LocationManager(this);
    m_manager->requestAlwaysAuthorization();
    m_manager->requestWhenInUseAuthorization();
    m_hasOpen = false;
    m_navPelmo = makeTab(0);
    m_navWork = makeTab(2);
    m_navContact = makeTab(1);
    m_navSetting = makeTab(3);
    // This order must match kTabs, although the stacks are made in another one: initTarBar and the
    // badges find a tab by its position. It comes before initTarBar, which fills in the bar's
    // items.
    setViewControllers({m_navPelmo, m_navContact, m_navWork, m_navSetting});
    initTarBar();
    setDidSelectHandler([this](int index, ViewController *) { tabBarControllerDidSelect(index); });
    if (PelmoAppDelegate *app = PelmoAppDelegate::App())
        app->setTabBarController(this);
}

// Reads the current member's stored size afresh on each call, so a changed size shows at the next
// resize without a new tab screen.
void MainViewController::applyFontSize()
{
    const quint64 size = PelmoTabBadges::fontSizeOf(PelmoMainModuleProtocol::currentMid());
    m_titleSize = tabTitleSizeFor(size);
    tabBar()->setTitleFont(UIStyle::font(m_titleSize));
    tabBar()->setBarHeight(qRound(tabBarHeightFor(size)));
}

bool MainViewController::hidesTabBarUnder(const QList<ViewController *> &stack) const
{
    return stack.size() > 1;
}

void MainViewController::initTarBar()
{
    applyFontSize();
    const auto items = tabBar()->items();
    for (int i = 0; i < 4 && i < items.size(); ++i) {
        TabBarItem *item = items.at(i);
        if (!item)
            continue;
        const TabSpec &spec = kTabs[i];
        item->setTitle(QString::fromUtf8(spec.title));
        item->setImage(QIcon(QPixmap::fromImage(getImageByName(QString::fromLatin1(spec.image)))));
        item->setSelectedImage(QIcon(QPixmap::fromImage(getImageByName(QString::fromLatin1(spec.selectedImage)))));
        item->setProperty("tag", spec.tag);
    }
    PelmoAppDelegate *app = PelmoAppDelegate::App();
    if (!app)
        return;
    const int width = tabBar()->width() > 0 ? tabBar()->width() : screenWidth();
    // Badge order: messages, contacts, work, me.
    struct Slot {
        // The getter and setter are held as member pointers so that one loop can serve four
        // separately named badges of the delegate.
        int tab;
        BadgeView *(PelmoAppDelegate::*get)() const;
        void (PelmoAppDelegate::*set)(BadgeView *);
        // Whether a newly made badge is set to 0 at once; a reused one is set to 0 in either case.
        bool clearNew;
    };
    const Slot badgeSlots[4] = {
        {0, &PelmoAppDelegate::pelmoBadge, &PelmoAppDelegate::setPelmoBadge, true},
        {1, &PelmoAppDelegate::contactBadge, &PelmoAppDelegate::setContactBadge, true},
        {2, &PelmoAppDelegate::workBadge, &PelmoAppDelegate::setWorkBadge, true},
        {3, &PelmoAppDelegate::settingBadge, &PelmoAppDelegate::setSettingBadge, false},
    };
    for (const Slot &slot : badgeSlots) {
        BadgeView *badge = (app->*slot.get)();
        if (badge) {
            badge->setBadgeValue(0);
            // The new parent also marks the badge as this bar's: placeBadges and the destructor
            // leave alone a badge whose parent is another bar.
            badge->setParent(tabBar());
            badge->move(badgeXAt(slot.tab, width), 1);
            badge->raise();
        } else {
            badge = BadgeView::initWithPosition(QPoint(badgeXAt(slot.tab, width), 1), tabBar());
            (app->*slot.set)(badge);
            if (slot.clearNew)
                badge->setBadgeValue(0);
        }
    }
}

// The base class handles the new size first, because placeBadges works from the bar's resulting
// width.
void MainViewController::resizeEvent(QResizeEvent *event)
{
    TabBarController::resizeEvent(event);
    applyFontSize();
    placeBadges();
}

void MainViewController::viewDidAppear(bool animated)
{
    TabBarController::viewDidAppear(animated);
    if (m_hasOpen)
        return;
    // Set before the call, so that a further appearance during the opening work cannot start it
    // again.
    m_hasOpen = true;
    if (PelmoAppDelegate *app = PelmoAppDelegate::App())
        app->mainOpening()->appMainViewOpen();
}

void MainViewController::setTapClock(std::function<qint64()> clock)
{
    g_tapClock = std::move(clock);
}

// Judges taps on tab 0 in pairs: the first stores its time, the second compares and clears it.
// Taps at 0 and 600 ms jump; a third at 900 ms begins a new pair.
void MainViewController::tabBarControllerDidSelect(int index)
{
    if (index != 0)
        return;
    const qint64 now = g_tapClock ? g_tapClock() : QDateTime::currentMSecsSinceEpoch();
    if (m_pelmoLastTapTime) {
        const qint64 since = now - *m_pelmoLastTapTime;
        // A difference of zero or less, as when the clock was set back, does not count as a double
        // tap. The method is called by name, so the first screen needs no shared type but must
        // expose jumpToUnread to Qt's meta-object system.
        if (since > 0 && since < kDoubleTapMs && m_navPelmo && !m_navPelmo->viewControllers().isEmpty())
            QMetaObject::invokeMethod(m_navPelmo->viewControllers().first(), "jumpToUnread");
        m_pelmoLastTapTime.reset();
        return;
    }
    m_pelmoLastTapTime = now;
}
