/*
 * One request goes out per label id when the view loads, and each answer passes through addPeople,
 * which appends the members not yet in m_datas and reloads the table. The row callbacks read
 * m_datas by index, so row order is arrival order and can differ between two openings. The labels
 * are read once, in viewDidLoad, so they must be set before the view loads.
 */
#include "WorkCycleRemindMansViewController.h"

#include "../WorkCycleRequests.h"

#include "Core/Network/PelmoResponseModel.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/QVRJsonReader.h"
#include "Profession/Contact/Model/FriendContactData.h"
#include "Profession/Contact/Screens/FriendListTableViewCell.h"

#include "ui/Button.h"
#include "ui/NavigationController.h"
#include "ui/ProgressHUD.h"
#include "ui/TableView.h"

WorkCycleRemindMansViewController::WorkCycleRemindMansViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
}

WorkCycleRemindMansViewController::~WorkCycleRemindMansViewController() = default;

void WorkCycleRemindMansViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    tableView()->setTableFooterView(new QWidget());
    tableView()->setDataSource(this);
    tableView()->setDelegate(this);
    for (const QString &label : std::as_const(m_labels)) {
        WorkCycleRequests::send(
            this, kLabelPeople, {{QStringLiteral("labelId"), label}}, nullptr,
            [this](const std::shared_ptr<PelmoResponseModel> &answer) {
                // The list may come as ready values or as JSON text, which is parsed first. A null
                // answer gives an invalid variant, whose toList() is empty, so nothing is added.
                QVariant list = answer ? answer->list : QVariant();
                if (list.typeId() == QMetaType::QString)
                    list = QVRJsonReader::parse(QStringView(list.toString()));
                addPeople(list.toList());
            },
            [this](const QString &message) {
                if (!message.isEmpty())
                    ProgressHUD::showToast(this, message);
            });
    }
}

void WorkCycleRemindMansViewController::addPeople(const QVariantList &people)
{
    for (const QVariant &object : people) {
        if (object.typeId() != QMetaType::QVariantMap)
            continue;
        auto person = QVRJsonModel::objectFromDictionary<FriendContactData>(object.toMap());
        // The mid is what tells members apart here and what opens the profile, so an entry without
        // one is dropped.
        if (!person || person->mid.isEmpty())
            continue;
        // Compared with everything already shown, across labels: if one label brings 1, 2 and the
        // next brings 2, 3, the table ends as 1, 2, 3.
        const bool listed = std::any_of(m_datas.cbegin(), m_datas.cend(),
                                        [&](const auto &shown) { return shown->mid == person->mid; });
        if (!listed)
            m_datas.append(person);
    }
    tableView()->reloadData();
}

int WorkCycleRemindMansViewController::numberOfRowsInSection(TableView *, int)
{
    return int(m_datas.size());
}

TableViewCell *WorkCycleRemindMansViewController::cellForRow(TableView *table, const IndexPath &indexPath)
{
    auto *cell = qobject_cast<FriendListTableViewCell *>(table->dequeueReusableCell(FriendListTableViewCell::kIdentifier));
    if (!cell)
        cell = new FriendListTableViewCell();
    cell->setContainerViewController(this);
    // value() yields a null pointer for a row out of range instead of asserting.
    cell->configuration(m_datas.value(indexPath.row));
    cell->btnSelect()->hide();
    return cell;
}

int WorkCycleRemindMansViewController::heightForRow(TableView *, const IndexPath &indexPath)
{
    return int(FriendListTableViewCell::calculate(m_datas.value(indexPath.row)));
}

void WorkCycleRemindMansViewController::didSelectRow(TableView *table, const IndexPath &indexPath)
{
    table->deselectRow(indexPath, true);
    const auto person = m_datas.value(indexPath.row);
    if (!person || !navigationController())
        return;
    ViewController *profile =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FriendDetailInfoViewController"));
    if (!profile)
        return;
    // Set by property name before the push, so the profile knows its member by the time it is
    // shown.
    profile->setProperty("friendMid", person->mid);
    navigationController()->pushViewController(profile, true);
}
