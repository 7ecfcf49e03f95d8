#include "ChatSettingsViewController.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"

#include "foundation/UserDefaults.h"
#include "ui/Label.h"
#include "ui/TableViewCell.h"
#include "ui/NavigationController.h"
#include "ui/Switch.h"

ChatSettingsViewController::ChatSettingsViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
}

ChatSettingsViewController::~ChatSettingsViewController() = default;

bool ChatSettingsViewController::returnKeySends(const QString &mid)
{
    return UserDefaults::standardUserDefaults().stringForKey(UserDefaultsKeyManager::getEnterSettings(mid))
        != QLatin1String("1");
}

Switch *ChatSettingsViewController::enter() const
{
    return qobject_cast<Switch *>(m_enter.data());
}

void ChatSettingsViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("聊天设置"));
    tableView()->reloadData();
}

void ChatSettingsViewController::enterAction()
{
    Switch *toggle = enter();
    if (!toggle)
        return;
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setString(UserDefaultsKeyManager::getEnterSettings(PelmoMainModuleProtocol::currentMid()),
                       toggle->isChecked() ? QStringLiteral("2") : QStringLiteral("1"));
    defaults.synchronize();
}

int ChatSettingsViewController::numberOfSections(TableView *)
{
    return 2;
}

int ChatSettingsViewController::numberOfRowsInSection(TableView *, int)
{
    return 1;
}

int ChatSettingsViewController::heightForHeaderInSection(TableView *, int)
{
    return 22;
}

int ChatSettingsViewController::heightForFooterInSection(TableView *, int)
{
    // The platform's smallest footer.
    return 0;
}

TableViewCell *ChatSettingsViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    auto *cell = new TableViewCell(TableViewCell::CellStyle::Default);
    if (indexPath.section == 0) {
        cell->textLabel()->setText(QStringLiteral("聊天背景"));
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    }
    cell->textLabel()->setText(QStringLiteral("回车键发送消息"));
    cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    auto *toggle = new Switch;
    toggle->setAccessibleName(QStringLiteral("回车键发送消息"));
    toggle->setChecked(returnKeySends(PelmoMainModuleProtocol::currentMid()));
    connect(toggle, &Switch::clicked, this, [this] { enterAction(); });
    cell->setAccessoryView(toggle);
    m_enter = toggle;
    return cell;
}

void ChatSettingsViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section != 0 || !navigationController())
        return;
    ViewController *screen =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("TalkBackgroundModeViewController"));
    if (!screen)
        return;
    // No conversation: the background of all chats.
    screen->setProperty("friendMid", QString());
    navigationController()->pushViewController(screen, true);
}
