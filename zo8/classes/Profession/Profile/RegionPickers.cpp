/*
 * Reads provinces and cities into id/name rows and leads the user from a province to a city and,
 * when asked, on to a street address. Each list fills m_rows before its table reloads, since row
 * counts and cells come from there. The province screen passes its choice, delegate, flag and
 * finish callback on in prepareForSegue, and the city screen needs them before its view loads. The
 * result leaves through the weakly held delegate, which is told before any finish callback runs.
 */
#include "RegionPickers.h"

#include "ProfileEditors.h"

#include "Core/Database/RegionDatabase.h"
#include "Core/Database/SqliteUtil.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/SettingColor.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"

#include <QVBoxLayout>
#include <sqlite3.h>

namespace {

// An empty database path and a failed fetch both end in an empty list, so the screens show no rows
// and need no error path. The values fill the question marks of the query in order.
QVariantList readRows(const QString &query, const QVariantList &values)
{
    const QString path = RegionDatabase::path();
    if (path.isEmpty())
        return {};
    SqliteUtil util(path);
    util.setDelegate(std::make_shared<RegionRows>());
    return util.fetch(query, values).value_or(QVariantList());
}

void setListLook(BaseTableViewController *screen)
{
    screen->tableView()->setBackgroundColor(SettingColor::colorWithIntegerValue(ProfileScreenSupport::kBackground));
    ProfileScreenSupport::setLeftButton(screen, QStringLiteral("取消"));
}

// A row outside the list arrives as an invalid QVariant, since QList::value gives a default one,
// and yields an empty text.
QString rowName(const QVariant &row)
{
    return row.typeId() == QMetaType::QVariantMap ? row.toMap().value(QStringLiteral("name")).toString() : QString();
}

}  // namespace

// Reads by position: column 0 is the id, column 1 the name. The queries select *, so another
// column order in either table would break this. sqlite3_column_text returns null for a NULL name,
// which becomes an empty string here.
void RegionRows::fetchData(QVariantList &list, sqlite3_stmt *statement)
{
    const auto *name = reinterpret_cast<const char *>(sqlite3_column_text(statement, 1));
    list.append(QVariantMap{{QStringLiteral("id"), sqlite3_column_int(statement, 0)},
                            {QStringLiteral("name"), QString::fromUtf8(name ? name : "")}});
}

QVariantList RegionRows::provinces()
{
    return readRows(QStringLiteral("select * from 'province_data'"), {});
}

QVariantList RegionRows::cities(int provinceId)
{
    return readRows(QStringLiteral("select * from 'city_data' where province_i=?"), {provinceId});
}

// ------------------------------------------------------------------ provinces

ChangeProvinceViewController::ChangeProvinceViewController(QWidget *parent) : BaseTableViewController(TableView::Style::Plain, parent)
{
    setScreenIdentifier(QStringLiteral("ChangeProvinceViewController"));
}

void ChangeProvinceViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    setTitle(QStringLiteral("选择省份"));
    setListLook(this);
    m_rows = RegionRows::provinces();
    tableView()->reloadData();
}

int ChangeProvinceViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_rows.size());
}

TableViewCell *ChangeProvinceViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("Cell"));
    if (!cell)
        cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("Cell"));
    cell->textLabel()->setText(rowName(m_rows.value(indexPath.row)));
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    return cell;
}

void ChangeProvinceViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    // Stored before the segue starts, because prepareForSegue is not told the row and reads it
    // from here.
    m_chosenRow = indexPath.row;
    performSegue(QStringLiteral("changeCity"), this);
}

// Leaves a destination other than the city screen alone. A row outside the list would give id 0
// and an empty name, since value() falls back to an empty map.
void ChangeProvinceViewController::prepareForSegue(const Segue &segue, QObject *sender)
{
    auto *city = qobject_cast<ChangeCityViewController *>(segue.destination.data());
    Q_UNUSED(sender)
    if (!city)
        return;
    const QVariantMap chosen = m_rows.value(m_chosenRow).toMap();
    city->pid = chosen.value(QStringLiteral("id")).toInt();
    city->pname = chosen.value(QStringLiteral("name")).toString();
    city->setDelegateObject(m_delegate);
    city->shouldInputDetailAddress = shouldInputDetailAddress;
    city->setFinishActionCallback(finishActionCallback());
}

// ------------------------------------------------------------------ cities

ChangeCityViewController::ChangeCityViewController(QWidget *parent) : BaseTableViewController(TableView::Style::Plain, parent)
{
    setScreenIdentifier(QStringLiteral("ChangeCityViewController"));
}

void ChangeCityViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    // pid and pname have to be in place by now: the title and the rows are taken from them once,
    // here.
    setTitle(pname.isEmpty() ? QStringLiteral("选择城市") : pname);
    setListLook(this);
    m_rows = RegionRows::cities(pid);
    tableView()->reloadData();
}

// With pname "广东" and several rows, choosing "深圳" gives "广东深圳". With a single row the result is
// just "广东", so a province that is its own only city is not named twice.
QString ChangeCityViewController::resultText(int row) const
{
    QString text = pname;
    if (m_rows.size() > 1)
        text += rowName(m_rows.value(row));
    return text;
}

int ChangeCityViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_rows.size());
}

TableViewCell *ChangeCityViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCell(QStringLiteral("CellCity"));
    if (!cell)
        cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("CellCity"));
    cell->textLabel()->setText(rowName(m_rows.value(indexPath.row)));
    cell->setAccessoryType(TableViewCell::AccessoryType::None);
    return cell;
}

void ChangeCityViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    const int cityId = m_rows.value(indexPath.row).toMap().value(QStringLiteral("id")).toInt();
    const QString text = resultText(indexPath.row);
    // The editor takes over the result: neither the delegate's city call nor the finish callback
    // runs here. The strings must match the editor's Q_PROPERTY names; otherwise setProperty only
    // adds a dynamic property and the field keeps its default.
    if (shouldInputDetailAddress) {
        ViewController *editor = ControllerManager::instantiateViewControllerWithIdentifier(
            QStringLiteral("InputDetailAdressViewController"));
        if (!editor)
            return;
        editor->setProperty("delegate", QVariant::fromValue<QObject *>(m_delegate));
        editor->setProperty("cityId", cityId);
        editor->setProperty("cityFullName", text);
        editor->setProperty("provId", pid);
        navigationController()->pushViewController(editor, true);
        return;
    }
    // The delegate comes first because the callback may read what it stored;
    // UserInfoViewController picks up the id and text that way. If the delegate is gone, the
    // QPointer is null, the cast yields null and the call is skipped.
    if (auto *delegate = dynamic_cast<InputAdressDelegate *>(m_delegate.data()))
        delegate->changeCityViewController(this, cityId, text);
    if (auto callback = finishActionCallback())
        callback(cityId);
    dismissViewController(true);
}

// ------------------------------------------------------------------ detailed address

InputDetailAdressViewController::InputDetailAdressViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("InputDetailAdressViewController"));
}

void InputDetailAdressViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("详细地址"));
    AccountScreenSupport::setBackground(this);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 20, 15, 0);
    root->setSpacing(12);
    m_city = AccountScreenSupport::makeLabel(this, cityFullName, 16, QColor(0x33, 0x33, 0x33));
    m_city->setObjectName(QStringLiteral("city"));
    root->addWidget(m_city);
    m_adress = AccountScreenSupport::makeField(this, QStringLiteral("街道、门牌号"), QStringLiteral("adress"));
    root->addWidget(m_adress);
    m_btnSure = AccountScreenSupport::makeBigButton(this, QStringLiteral("确定"), QStringLiteral("btnSure"));
    m_btnSure->setAction([this] { save(); });
    root->addWidget(m_btnSure);
    root->addStretch(1);
    UIViewControllerPelmo::setBackButton(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("确定"), [this] { save(); });
    AccountScreenSupport::endEditingOnBackgroundTap(this, [this] { m_adress->resignFirstResponder(); });
}

// Both confirm controls end here. City "广东深圳" and street "科技路1号" are joined without a separator to
// "广东深圳科技路1号"; with an empty city label the street goes alone. An empty street shows the alert and
// keeps the editor open, with nothing reported.
void InputDetailAdressViewController::save()
{
    const QString street = m_adress->text();
    if (NSStrUtil::isEmptyOrNull(street)) {
        DialogUtil::showDlgAlert(kEmptyAlert);
        return;
    }
    QString full;
    if (NSStrUtil::notEmptyOrNull(m_city->text()))
        full = m_city->text();
    full += street;
    if (auto *delegate = dynamic_cast<InputAdressDelegate *>(m_delegate.data()))
        delegate->inputDetailAdress(this, cityId, provId, full);
    dismissViewController(true);
}
