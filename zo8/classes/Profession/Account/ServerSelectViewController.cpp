#include "ServerSelectViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/DialogUtil.h"
#include "foundation/UserDefaults.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/Label.h"
#include "ui/TextField.h"

#include <QHBoxLayout>

ServerSelectViewController::ServerSelectViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
}

ServerSelectViewController::~ServerSelectViewController() = default;

void ServerSelectViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(kTitle);
}

bool ServerSelectViewController::privateServerSelected()
{
    return UserDefaults::standardUserDefaults().boolForKey(UserDefaultsKeyManager::getServerSelectkey());
}

QString ServerSelectViewController::privateServerAddress()
{
    return UserDefaults::standardUserDefaults().stringForKey(UserDefaultsKeyManager::getPriviteServerkey());
}

TextField *ServerSelectViewController::addressField() const
{
    return m_addressField;
}

int ServerSelectViewController::numberOfRowsInSection(TableView *, int)
{
    return 2;
}

TableViewCell *ServerSelectViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    const bool isPrivate = privateServerSelected();
    auto *cell = new TableViewCell;
    if (indexPath.row == 0) {
        cell->textLabel()->setText(QStringLiteral("默认服务器"));
        cell->setAccessoryType(isPrivate ? TableViewCell::AccessoryType::None
                                         : TableViewCell::AccessoryType::Checkmark);
        return cell;
    }
    cell->setAccessoryType(isPrivate ? TableViewCell::AccessoryType::Checkmark : TableViewCell::AccessoryType::None);
    auto *layout = new QHBoxLayout(cell->contentView());
    layout->setContentsMargins(15, 0, 10, 0);
    auto *field = new TextField(cell->contentView());
    field->setObjectName(QStringLiteral("tag%1").arg(kAddressFieldTag));
    field->setProperty("tag", kAddressFieldTag);
    field->setPlaceholder(QStringLiteral("私有云服务器地址"));
    field->setText(privateServerAddress());
    QPointer<TextField> guard(field);
    field->setEditingEndedHandler([this, guard] {
        if (guard)
            textFieldDidEndEditing(guard);
    });
    layout->addWidget(field);
    m_addressField = field;
    return cell;
}

void ServerSelectViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setBool(UserDefaultsKeyManager::getServerSelectkey(), indexPath.row != 0);
    defaults.synchronize();
    tableView->reloadData();
}

void ServerSelectViewController::textFieldDidEndEditing(TextField *field)
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setString(UserDefaultsKeyManager::getPriviteServerkey(), field->text());
    defaults.synchronize();
}

void ServerSelectViewController::backAction()
{
    if (privateServerSelected() && NSStrUtil::isEmptyOrNull(privateServerAddress())) {
        DialogUtil::showDlgAlert(kNoAddressText);
        return;
    }
    BaseTableViewController::backAction();
}
