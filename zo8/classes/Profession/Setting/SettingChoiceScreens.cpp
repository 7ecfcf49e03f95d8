/*
 * Three small settings pages. The text size page stores a choice at the tap, and on leaving
 * compares it with the value found at load to decide between an ordinary back and a new main
 * screen. The notification page only reads the state and shows it. The picker hands its choice to
 * a callback and then closes itself.
 */
#include "SettingChoiceScreens.h"

#include "utils/ChosenFontScale.h"

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoPositionReport.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"

#include "foundation/UserDefaults.h"
#include "services/UserNotificationCenter.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TabBarController.h"

#include <QBoxLayout>

namespace {
// The key depends on the hub's mid and coId, so a size belongs to that pair. Reading at load and
// writing at a tap both come through here and so agree on the key.
QString fontKey()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return UserDefaultsKeyManager::getFontSelect(hub->mid(), hub->coId());
}
}

FontSelectViewController::FontSelectViewController(QWidget *parent) : SettingTableScreen(parent) {}

void FontSelectViewController::viewDidLoad()
{
    // Read before the base class sets up, so that the first rows already mark the right size.
    // m_back keeps the value from load for the whole visit; taps change only m_current.
    const QVariant stored = UserDefaults::standardUserDefaults().objectForKey(fontKey());
    m_back = stored.isValid() && !stored.isNull() ? stored : QVariant();
    m_current = m_back.isValid() ? m_back.toULongLong() : 16;
    SettingTableScreen::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("字体大小"));
}

// Sizes and titles are paired by position, so both lists must keep the same length and order. The
// row's name is the size as text, which didTapRow turns back into a number. A stored size outside
// the list marks no row.
QList<QList<SettingTableScreen::Row>> FontSelectViewController::rebuildRows()
{
    const QStringList titles{QStringLiteral("小"), QStringLiteral("标准"), QStringLiteral("大"), QStringLiteral("超大"),
                             QStringLiteral("特大")};
    QList<Row> rows;
    for (int i = 0; i < 5; ++i)
        rows << Row{QString::number(kSizes[i]), titles[i], QString(), false, kSizes[i] == m_current};
    return {rows};
}

void FontSelectViewController::didTapRow(const QString &name, const IndexPath &)
{
    m_current = name.toULongLong();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // Stored before the rows reload, so anything that reads the stored size while drawing finds
    // the new one.
    defaults.setObject(fontKey(), qint64(m_current));
    defaults.synchronize();
    reloadRows();
    // Every row takes the new size, not only the two whose marks changed.
    tableView()->reloadData();
}

// With 16 stored, a tap on 18 and then on 16 again needs no rebuild. With nothing stored the page
// marks 16, yet "16" differs from the empty text, so leaving rebuilds even without a tap.
bool FontSelectViewController::needsRebuild() const
{
    // Compared as text, so nothing stored differs from every size.
    return QString::number(m_current) != (m_back.isValid() ? m_back.toString() : QString());
}

// Swaps the main screen for a new one and walks back to the page below this one. Everything needed
// from the old screens is copied into locals before the swap, because the swap may destroy this
// object; no member may be used after it.
void FontSelectViewController::backAction()
{
    if (!needsRebuild()) {
        SettingTableScreen::backAction();
        return;
    }
    PelmoAppDelegate *app = PelmoAppDelegate::App();
    ViewController *main = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("MainViewController"));
    // Nothing has been torn down yet, so a missing part falls back to an ordinary back. Deleting a
    // null pointer is harmless.
    if (!app || !main) {
        delete main;
        SettingTableScreen::backAction();
        return;
    }
    // The new size takes a new main screen; the member comes back to the
    // page he left for this one, on the same tab.
    QStringList pages;
    int tab = -1;
    if (TabBarController *tabs = tabBarController())
        tab = tabs->selectedIndex();
    if (NavigationController *nav = navigationController()) {
        const QList<ViewController *> stack = nav->viewControllers();
        // Starts at 1, since the new tab brings its own first page, and stops before this one. A
        // stack of root, settings, general and this page gives settings and general.
        for (int i = 1; i < stack.size() && stack.at(i) != this; ++i)
            pages.append(stack.at(i)->screenIdentifier());
    }
    if (app->positionReport())
        app->positionReport()->closeLocation();
    app->setRootViewController(main);
    auto *tabs = qobject_cast<TabBarController *>(main);
    if (!tabs || tab < 0)
        return;
    // Loaded before a tab is chosen, so whatever the main screen builds on loading is in place.
    main->loadViewIfNeeded();
    tabs->setSelectedIndex(tab);
    auto *nav = qobject_cast<NavigationController *>(tabs->selectedViewController());
    for (const QString &page : std::as_const(pages)) {
        ViewController *screen =
            nav && !page.isEmpty() ? ControllerManager::instantiateViewControllerWithIdentifier(page) : nullptr;
        // Stops at the first page that can't be made instead of skipping it, so no page ends up
        // above the wrong parent. The pages are new objects; properties set on the old ones are
        // not carried over.
        if (!screen)
            break;
        nav->pushViewController(screen, false);
    }
}

NewMessageViewController::NewMessageViewController(QWidget *parent) : BaseViewController(parent) {}

void NewMessageViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("新消息提醒"));
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0xF8, 0xF8, 0xF8));
    setPalette(palette);

    // One white row across the page with hairlines above and below, as the
    // settings tables draw theirs; the note under it wraps.
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 10, 0, 0);
    page->setSpacing(7);
    auto *row = new QWidget(this);
    row->setObjectName(QStringLiteral("newMessageRow"));
    row->setAttribute(Qt::WA_StyledBackground);
    // The selector by name keeps the borders on the row itself; a rule without one would also
    // reach the labels inside it.
    row->setStyleSheet(QStringLiteral(
        "#newMessageRow{background:white;border-top:1px solid #E1E1E1;border-bottom:1px solid #E1E1E1;}"));
    row->setFixedHeight(44);
    auto *line = new QHBoxLayout(row);
    line->setContentsMargins(15, 0, 15, 0);
    auto *caption = new Label(row);
    caption->setText(QStringLiteral("接收新消息通知"));
    line->addWidget(caption, 1);
    m_open = new Label(row);
    m_open->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    UserNotificationCenter *center = UserNotificationCenter::current();
    // Shown as on only when the centre exists, at least one type is enabled and the desktop has a
    // service to show them. It is read once at load, so a later change isn't seen while the page
    // stays open.
    const bool on = center && center->enabledTypes() != 0 && UserNotificationCenter::desktopServiceAvailable();
    m_open->setText(on ? QStringLiteral("已开启") : QStringLiteral("已关闭"));
    line->addWidget(m_open);
    page->addWidget(row);

    m_hint = new Label(this);
    m_hint->setObjectName(QStringLiteral("newMessageHint"));
    m_hint->setNumberOfLines(0);
    m_hint->setWordWrap(true);
    m_hint->setTextColor(QColor(0x99, 0x99, 0x99));
    QFont font = m_hint->font();
    font.setPixelSize(ChosenFontScale::rounded(14));
    m_hint->setTextFont(font);
    m_hint->setText(QStringLiteral("如果你要关闭或开启%1的新消息,请在设备的“设置”－“通知”功能中,找到应用程序“%2”进行更改。")
                        .arg(QStringLiteral("佩莫"), QStringLiteral("佩莫")));
    auto *hintBox = new QHBoxLayout();
    hintBox->setContentsMargins(15, 0, 15, 0);
    hintBox->addWidget(m_hint);
    page->addLayout(hintBox);
    // Takes up the spare height, so the row and the note stay at the top.
    page->addStretch(1);
}

SettingGeneralSelectViewController::SettingGeneralSelectViewController(QWidget *parent) : SettingTableScreen(parent) {}

void SettingGeneralSelectViewController::viewDidLoad()
{
    SettingTableScreen::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("摇一摇截屏分享"));
}

QList<QList<SettingTableScreen::Row>> SettingGeneralSelectViewController::rebuildRows()
{
    // Any value other than the exact word for on, the empty one included, marks the second row, so
    // one row is always marked.
    const bool on = m_select == QStringLiteral("开启");
    return {{{QStringLiteral("开启"), QStringLiteral("开启"), QString(), false, on},
             {QStringLiteral("关闭"), QStringLiteral("关闭"), QString(), false, !on}}};
}

// Goes by position, so the order must match rebuildRows. The callback runs before the pop, as the
// pop may destroy this screen and the callback with it.
void SettingGeneralSelectViewController::didTapRow(const QString &, const IndexPath &indexPath)
{
    const QString choice = indexPath.row == 0 ? QStringLiteral("开启") : QStringLiteral("关闭");
    if (finishActionCallback)
        finishActionCallback(choice);
    if (navigationController())
        navigationController()->popViewController(true);
}
