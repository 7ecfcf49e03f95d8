/*
 * Adapts the shared category list to the colleague circle by overriding the record class, the
 * title, the update test and the row. The base builds the cell; cellForRow() then finds or adds a
 * marker in it and, in browse mode, moves that marker behind the name.
 */
#include "WeiboTypeViewController.h"

#include "Profession/Weibo/Model/WeiboTypeData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Screens/TypeListCell.h"

#include "ui/Label.h"

#include <QFontMetrics>

WeiboTypeViewController::WeiboTypeViewController(QWidget *parent) : BaseTypeViewController(parent)
{
    if (auto *hub = PelmoMainModule::mainModule(); hub && hub->networkModule())
        setNetworkModule(hub->networkModule());
}

WeiboTypeViewController::~WeiboTypeViewController() = default;

const QMetaObject *WeiboTypeViewController::getEntityClass() const
{
    return &WeiboTypeData::staticMetaObject;
}

void WeiboTypeViewController::viewDidLoad()
{
    BaseTypeViewController::viewDidLoad();
    setTitle(QStringLiteral("同事圈分类"));
}

bool WeiboTypeViewController::shouldUpdateForPushData(qint64 kinds)
{
    return kinds & qint64(PelmoViewControllerUpdate::ColleagueCircle);
}

TableViewCell *WeiboTypeViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    auto *cell = static_cast<TypeListCell *>(BaseTypeViewController::cellForRow(tableView, indexPath));
    QWidget *marker = nullptr;
    // A reused cell already carries its marker, so it is looked up by tag and made once per cell.
    for (QWidget *child : cell->contentView()->findChildren<QWidget *>()) {
        if (child->property("tag").toInt() == kMarkerTag)
            marker = child;
    }
    if (!marker) {
        // The row's marker; where the name ends decides its place.
        marker = new QWidget(cell->contentView());
        marker->setProperty("tag", kMarkerTag);
        marker->setObjectName(QStringLiteral("typeMarker"));
        marker->setGeometry(200, 15, 20, 20);
    }
    if (!selectValue()) {
        Label *name = cell->nameLabel();
        // Worked out afresh for the text now shown: a name at x 15 that is 60 wide puts the marker
        // at 95, while y stays 15.
        const int width = QFontMetrics(name->font()).horizontalAdvance(name->text());
        marker->move(name->x() + width + 20, marker->y());
    }
    return cell;
}
