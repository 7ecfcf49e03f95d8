/*
 * Fits a member grid into a table row and keeps it to the bottom edge. The owner asks calculate()
 * for the row height, then configuration() attaches the grid, chooses the space below it, lays the
 * row out and reloads the view. The grid's data source answers the height and whether the grid is
 * cut, and it also receives the tap on the button.
 */
#include "ContactsEditTableViewCell.h"

#include "ContactGridDataSource.h"

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

#include <cmath>

ContactsEditTableViewCell::ContactsEditTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
    , m_collectionView(new CollectionView(contentView()))
    , m_btnShowMore(new Button(contentView()))
{
    m_collectionView->setObjectName(QStringLiteral("collectionView"));
    // The grid is as tall as its rows: it never scrolls inside the row.
    m_collectionView->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // A tap beside the avatars is a tap on the row (the member list opens).
    m_collectionView->setPassesEmptyTapsToParent(true);
    m_btnShowMore->setObjectName(QStringLiteral("btnShowMore"));
    m_btnShowMore->setTitle(QStringLiteral("查看更多"));
    m_btnShowMore->setTitleColor(QColor(0x2D, 0x8C, 0xF0));
    m_btnShowMore->setTitleFont(UIStyle::font(14));
    m_btnShowMore->setAction([this] { showMoreAction(); });
    m_btnShowMore->hide();
}

ContactsEditTableViewCell::~ContactsEditTableViewCell() = default;

ViewController *ContactsEditTableViewCell::containerViewController() const
{
    return m_containerViewController;
}

void ContactsEditTableViewCell::setContainerViewController(ViewController *screen)
{
    m_containerViewController = screen;
}

void ContactsEditTableViewCell::setDataSource(const std::shared_ptr<ContactGridDataSource> &grid)
{
    if (grid == m_dataSource)
        return;
    // A grid that has since been given to another cell keeps that cell's view; only a link that
    // still points here is cut.
    if (m_dataSource && m_dataSource->collectionView() == m_collectionView)
        m_dataSource->setCollectionView(nullptr);
    m_dataSource = grid;
    if (grid)
        grid->setCollectionView(m_collectionView);
}

void ContactsEditTableViewCell::configuration(const std::shared_ptr<ContactGridDataSource> &grid)
{
    setDataSource(grid);
    const bool more = grid && grid->hasMore();
    m_btnShowMore->setHidden(!more);
    m_collectionBottom = more ? 30 : 10;
    if (grid)
        grid->applyLayout();
    layoutSubviews();
    m_collectionView->reloadData();
}

float ContactsEditTableViewCell::calculate(const ContactGridDataSource *grid)
{
    if (!grid)
        return 0;
    // 40 is 10 above the grid plus 30 for the button strip, 20 is 10 above plus 10 below. The
    // lower parts must match m_collectionBottom in configuration().
    return grid->height() + (grid->hasMore() ? 40 : 20);
}

void ContactsEditTableViewCell::showMoreAction()
{
    if (m_dataSource)
        m_dataSource->showMoreAction();
}

void ContactsEditTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    // Rounded up so that a fractional height does not clip the last row: 100.2 gives 101.
    const int gridHeight = m_dataSource ? qMax(0, int(std::ceil(m_dataSource->height()))) : 0;
    const int bottom = contentView()->height() - m_collectionBottom;
    // Measured from the bottom: in a content view 160 high with show-more, bottom is 130 and a
    // grid 120 high starts at 10.
    m_collectionView->setGeometry(0, qMax(0, bottom - gridHeight), contentView()->width(), gridHeight);
    m_btnShowMore->setGeometry(0, bottom, contentView()->width(), m_collectionBottom);
}
