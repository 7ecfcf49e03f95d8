/*
 * Shows the items of one form in two sections, enabled above disabled, and opens an editor for the
 * tapped one. A load asks the server for the whole list, splits it by status into two member lists
 * and reloads the table; the row count, the cells and the taps then read from those lists. For
 * type 0 the first section begins with six fixed rows that have no item behind them, and itemAt()
 * does the index shift for drawing and tapping alike. The type has to be set before the view
 * loads, because the title and the first request depend on it.
 */
#include "CRMClientInformationSettingViewController.h"

#include "CRMAdminRequests.h"

#include "Profession/CRM/Screens/CRMClientRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJsonModel.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "UIKit/QVRScreen.h"

#include "foundation/NotificationCenter.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"
#include "utils/ChosenFontScale.h"

#include <QPointer>

namespace {
const QString kRow = QStringLiteral("informationRow");

// The number of captions has to match kFixedRows in the class. A row outside the list gives an
// empty string, not an assertion.
QString fixedCaption(int row)
{
    static const QStringList captions{QStringLiteral("客户名称"), QStringLiteral("客户地址"), QStringLiteral("备注"),
                                      QStringLiteral("跟进记录"), QStringLiteral("联系人"), QStringLiteral("所在地区")};
    return captions.value(row);
}

// The prototype of an item row by its display name (client items).
QString crmCellIdentifier(const QString &name)
{
    if (!NSStrUtil::notEmptyOrNull(name))
        return QString();
    if (name == QStringLiteral("客户分类"))
        return QStringLiteral("clientClassify");
    if (name == QStringLiteral("客户分级"))
        return QStringLiteral("clientLevel");
    if (name == QStringLiteral("所属行业"))
        return QStringLiteral("clientIndustry");
    // Other names give an empty string, for which cellForRow() falls back to "item".
    return QString();
}

// Reads the status as text, so a number and a string are treated alike: 1 or " 1 " is enabled,
// while "0", "2", "abc" or a missing status is not. The flag ok is read after the conversion has
// filled it in.
bool enabled(const QVariantMap &item)
{
    bool ok = false;
    return item.value(QStringLiteral("status")).toString().trimmed().toLongLong(&ok) == 1 && ok;
}
}

CRMClientInformationSettingViewController::CRMClientInformationSettingViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

CRMClientInformationSettingViewController::~CRMClientInformationSettingViewController() = default;

void CRMClientInformationSettingViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(m_type == 1 ? QStringLiteral("报销单自定义") : QStringLiteral("客户信息项设置"));
    m_enableData.clear();
    m_disableData.clear();
    auto *activity = new QVRActivityIndicatorView();
    activity->setObjectName(QStringLiteral("activity"));
    activity->resize(32, 32);
    m_activity = activity;
    // The present left items are read, extended and written back as a whole; setting a list with
    // just the spinner would drop the others.
    QList<BarButtonItem *> left = navigationItem()->leftBarButtonItems();
    left.append(new BarButtonItem(activity, this));
    navigationItem()->setLeftBarButtonItems(left);
    activity->startAnimating();
    tableView()->registerCell(kRow, [] {
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Value1, kRow);
        cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
        return cell;
    });
    // Comes after registerCell(), since the answer reloads the table and its rows are dequeued
    // under kRow.
    loadDataFromService();
    auto *footer = new QWidget();
    footer->resize(QVRScreen::width(), 40);
    tableView()->setTableFooterView(footer);
}

QVRActivityIndicatorView *CRMClientInformationSettingViewController::activity() const
{
    // The member is a QPointer to a plain QWidget, so this gives null once the spinner is
    // destroyed. The cast is sound because viewDidLoad() stores a QVRActivityIndicatorView there.
    return static_cast<QVRActivityIndicatorView *>(m_activity.data());
}

void CRMClientInformationSettingViewController::loadDataFromService()
{
    // Type 1 selects 1824; other values fall to 1527.
    auto param = ServiceParam::param(m_type == 1 ? 1824 : 1527, CRMClientRequests::companyOf(this));
    QPointer<CRMClientInformationSettingViewController> self(this);
    // Dereferences self without a test, so a caller has to check it first, as both callbacks below
    // do.
    const auto finish = [self] {
        self->tableView()->reloadData();
        if (QVRActivityIndicatorView *activity = self->activity())
            activity->stopAnimating();
    };
    CRMAdminRequests::send(
        param, nullptr,
        [self, finish](const QVRResponsePtr &response) {
            // The screen may be closed before the answer arrives; the QPointer is null then and
            // nothing is touched.
            if (!self)
                return;
            const QVariantList list = CRMAdminRequests::listOf(response);
            // An empty answer empties the lists: the items shown are the server's.
            self->m_enableData.clear();
            self->m_disableData.clear();
            // The server's order is kept within each list. Statuses 1, 0, 1 for items A, B, C give
            // enabled A, C and disabled B.
            for (const QVariant &value : list) {
                const QVariantMap item = value.toMap();
                (enabled(item) ? self->m_enableData : self->m_disableData).append(item);
            }
            finish();
        },
        [self, finish](const QVRResponsePtr &error) {
            if (!self)
                return;
            // A failure leaves both lists as they were, so the earlier items stay on screen; the
            // spinner still stops through finish().
            CRMAdminRequests::toast(self, CRMAdminRequests::failureMessage(error));
            finish();
        });
}

void CRMClientInformationSettingViewController::uploadStatusChanged(const Notification &notification)
{
    // The cast gives null for a notification that carries some other model, and such a one is
    // ignored. The reload waits for status 3, so that the list is not fetched before the save has
    // been sent.
    const auto entry = std::dynamic_pointer_cast<PelmoMsgSenderModel>(QVRJsonModel::modelFromValue(notification.object));
    if (entry && entry->msgType == CRMAdminRequests::kOptionOutboxKind && entry->transportStatus() == 3)
        loadDataFromService();
}

int CRMClientInformationSettingViewController::numberOfRowsInSection(TableView *, int section)
{
    // With type 0 and two enabled items this gives 8 rows; with type 1 it gives 2. The fixed rows
    // count in the first section alone.
    if (section == 0)
        return int(m_enableData.size()) + (m_type == 0 ? kFixedRows : 0);
    return int(m_disableData.size());
}

// Maps a table row to its item. With type 0, row 7 of the first section becomes index 1, while row
// 3 becomes -3 and is reported as not found, which is how callers recognise a fixed row. The found
// flag is needed because an empty map could also be a real entry. The pointer must not be null, as
// it is written unconditionally.
QVariantMap CRMClientInformationSettingViewController::itemAt(const IndexPath &indexPath, bool *found) const
{
    const int offset = (m_type == 0 && indexPath.section == 0) ? kFixedRows : 0;
    const QVariantList &list = indexPath.section == 0 ? m_enableData : m_disableData;
    const int at = indexPath.row - offset;
    *found = at >= 0 && at < list.size();
    return *found ? list.at(at).toMap() : QVariantMap();
}

TableViewCell *CRMClientInformationSettingViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    TableViewCell *cell = tableView->dequeueReusableCell(kRow);
    // Cells are reused, so a former "固定项" has to be wiped before the row is filled. For the same
    // reason both branches below set the accessory and the selection style.
    cell->detailTextLabel()->setText(QString());
    bool found = false;
    const QVariantMap item = itemAt(indexPath, &found);
    if (!found) {
        // The client form's own fields: always there, nothing to set.
        cell->textLabel()->setText(fixedCaption(indexPath.row));
        cell->detailTextLabel()->setText(QStringLiteral("固定项"));
        cell->setAccessoryType(TableViewCell::AccessoryType::None);
        cell->setSelectionStyle(TableViewCell::SelectionStyle::None);
        cell->setObjectName(QStringLiteral("fixed"));
        return cell;
    }
    const QString name = item.value(QStringLiteral("dictName")).toString();
    cell->textLabel()->setText(NSStrUtil::notEmptyOrNull(name) ? name : QString());
    cell->setAccessoryType(TableViewCell::AccessoryType::DisclosureIndicator);
    cell->setSelectionStyle(TableViewCell::SelectionStyle::Default);
    // The form name ends up as the cell's object name, so it identifies the row and does not alter
    // its look.
    const QString form = m_type == 0 ? crmCellIdentifier(name) : QStringLiteral("approvalCell");
    cell->setObjectName(form.isEmpty() ? QStringLiteral("item") : form);
    return cell;
}

int CRMClientInformationSettingViewController::heightForRow(TableView *, const IndexPath &)
{
    return 44;
}

int CRMClientInformationSettingViewController::heightForHeaderInSection(TableView *, int)
{
    return 40;
}

QWidget *CRMClientInformationSettingViewController::viewForHeaderInSection(TableView *, int section)
{
    auto *view = new QWidget();
    view->setObjectName(section == 0 ? QStringLiteral("enabledHeader") : QStringLiteral("disabledHeader"));
    view->resize(QVRScreen::width(), 40);
    // A plain QWidget paints the Window colour of its palette only with this switched on; the dot
    // below needs it too.
    view->setAutoFillBackground(true);
    QPalette palette = view->palette();
    palette.setColor(QPalette::Window, QColor(0xE6, 0xE6, 0xE7));
    view->setPalette(palette);
    // The label and the dot are children of the header view and are deleted with it. The view
    // itself is returned without a parent.
    auto *label = new Label(view);
    label->setGeometry(30, 0, QVRScreen::width(), 40);
    label->setTextColor(QColor(0x90, 0x90, 0x95));
    label->setNumberOfLines(0);
    QFont font = label->font();
    font.setPixelSize(ChosenFontScale::rounded(section == 0 ? 12 : 14));
    label->setFont(font);
    label->setText(section == 0 ? QStringLiteral("已启用的信息项") : QStringLiteral("未启用的信息项"));
    auto *dot = new QWidget(view);
    // Centred in the 40 high header: (40 - 5) / 2 is 17.5, taken as 17.
    dot->setGeometry(15, 17, 5, 5);
    dot->setAutoFillBackground(true);
    QPalette dotPalette = dot->palette();
    dotPalette.setColor(QPalette::Window, section == 0 ? QColor(Qt::green) : QColor(Qt::gray));
    dot->setPalette(dotPalette);
    return view;
}

void CRMClientInformationSettingViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    bool found = false;
    const QVariantMap item = itemAt(indexPath, &found);
    // A fixed row has nothing to edit, so the tap ends here.
    if (!found)
        return;
    ViewController *editor =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CRMClientCustomClassifyViewController"));
    if (editor && navigationController()) {
        editor->setProperty("dictKey", item.value(QStringLiteral("dictKey")).toString());
        // Passed on only when the item has a value; otherwise the editor keeps its own initial
        // one.
        const QString isDefault = item.value(QStringLiteral("isDefault")).toString();
        if (!isDefault.isEmpty())
            editor->setProperty("isDefault", isDefault);
        // The value handed over is the opposite of the item's present state: an enabled item gives
        // 0, a disabled one 1.
        editor->setProperty("status", enabled(item) ? 0 : 1);
        if (m_type == 1)
            editor->setProperty("type", 1);
        editor->navigationItem()->setTitle(item.value(QStringLiteral("dictName")).toString());
        navigationController()->pushViewController(editor, true);
    } else {
        // The editor was created but not pushed, so it has no other owner here. Deleting null is
        // harmless when the creation itself failed.
        delete editor;
    }
    tableView->reloadData();
}
