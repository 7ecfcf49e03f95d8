#include "ProjectVisibilitySelectViewController.h"

#include "Core/Model/Project/ProjectEnum.h"

#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"

namespace {
const QString kVisibleToAll = QStringLiteral("所有同事可见");
const QString kVisibleToMembers = QStringLiteral("项目成员可见");
}  // namespace

ProjectVisibilitySelectViewController::ProjectVisibilitySelectViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent)
{
    setObjectName(kIdentifier);
}

void ProjectVisibilitySelectViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("可见性"));
    tableView()->registerCell(QStringLiteral("cellAll"), [] {
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("cellAll"));
        cell->textLabel()->setText(kVisibleToAll);
        return cell;
    });
    tableView()->registerCell(QStringLiteral("cellProject"), [] {
        auto *cell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("cellProject"));
        cell->textLabel()->setText(kVisibleToMembers);
        return cell;
    });
}

QStringList ProjectVisibilitySelectViewController::rowTexts() const
{
    if (UIViewControllerPelmo::coId(this).isEmpty())
        return {kVisibleToMembers};
    return {kVisibleToAll, kVisibleToMembers};
}

int ProjectVisibilitySelectViewController::numberOfRowsInSection(TableView *, int)
{
    return int(rowTexts().size());
}

TableViewCell *ProjectVisibilitySelectViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    const QString text = rowTexts().value(indexPath.row);
    TableViewCell *cell = tableView->dequeueReusableCell(text == kVisibleToAll ? QStringLiteral("cellAll") : QStringLiteral("cellProject"));
    const QString current = ProjectEnum::getProjectVisual(m_vb.toLongLong());
    cell->setAccessoryType(cell->textLabel()->text() == current ? TableViewCell::AccessoryType::Checkmark
                                                                : TableViewCell::AccessoryType::None);
    return cell;
}

void ProjectVisibilitySelectViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    const TableViewCell *cell = tableView->cellForRow(indexPath);
    const QString text = cell ? cell->textLabel()->text() : rowTexts().value(indexPath.row);
    if (const auto callback = finishActionCallback()) {
        if (text == kVisibleToAll)
            callback(qint64(1));
        else if (text == kVisibleToMembers)
            callback(qint64(2));
    }
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}
