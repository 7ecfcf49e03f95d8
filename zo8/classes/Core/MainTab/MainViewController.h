#pragma once

// The root screen while a member is logged in: four tabs (messages,
// contacts, work, "me"), each a navigation stack made by its identifier. The
// tab bar follows the member's text size, a badge sits over each tab (the
// badge views belong to the application delegate and pass from one tab
// screen to the next), the hub's opening work starts the first time the
// screen shows, and a quick second tap on the messages tab jumps to the next
// unread conversation.
//
// A tab whose stack is not part of the build shows an empty page under its
// title.

#include "Foundation/QVRViewControllerToolOwnerDelegate.h"
#include "ui/TabBarController.h"

#include <QPointer>
#include <functional>
#include <memory>
#include <optional>

class LocationManager;
#include "ui/NavigationController.h"

class MainViewController : public TabBarController, public QVRViewControllerToolOwnerDelegate {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("MainViewController");
    static constexpr qint64 kDoubleTapMs = 1000;

    explicit MainViewController(QWidget *parent = nullptr);
    ~MainViewController() override;

    // Registers "MainViewController" with the screen factory.
    static void registerScreens();

    NavigationController *navPelmo() const { return m_navPelmo; }
    NavigationController *navContact() const { return m_navContact; }
    NavigationController *navWork() const { return m_navWork; }
    NavigationController *navSetting() const { return m_navSetting; }
    LocationManager *manager() const { return m_manager; }
    bool hasOpen() const { return m_hasOpen; }
    std::optional<qint64> pelmoLastTapTime() const { return m_pelmoLastTapTime; }

    std::shared_ptr<QVRViewControllerToolProtocol> controlTool() const override { return m_controlTool; }
    void setControlTool(std::shared_ptr<QVRViewControllerToolProtocol> tool) override { m_controlTool = std::move(tool); }

    void initTarBar();
    // The double-tap rule, told of every selected tab.
    void tabBarControllerDidSelect(int index);

    // The layout rules of the tab bar.
    static int badgeX(int tabIndex, int screenWidth);
    // A badge's x for the tab bar's width: the designed one at the phone
    // widths, else as far from its icon as at the nearest of them.
    static int badgeXAt(int tabIndex, int width);
    static double tabBarHeightFor(quint64 fontSize);
    static double tabTitleSizeFor(quint64 fontSize);
    // The title size in use now.
    double tabTitleFontSize() const { return m_titleSize; }
    static QImage getImageByName(const QString &name);
    // Milliseconds since 1970 for the double tap; an empty clock restores the
    // system clock (tests set their own).
    static void setTapClock(std::function<qint64()> clock);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;
    // Every page pushed above a tab's first screen covers the tab bar.
    bool hidesTabBarUnder(const QList<ViewController *> &stack) const override;

private:
    NavigationController *makeTab(int index);
    void applyFontSize();
    // Each badge beside its tab's icon for the bar's width now.
    void placeBadges();

    QPointer<NavigationController> m_navPelmo;
    QPointer<NavigationController> m_navContact;
    QPointer<NavigationController> m_navWork;
    QPointer<NavigationController> m_navSetting;
    LocationManager *m_manager = nullptr;
    std::optional<qint64> m_pelmoLastTapTime;
    bool m_hasOpen = false;
    double m_titleSize = 11;
    std::shared_ptr<QVRViewControllerToolProtocol> m_controlTool;
};
