#include "ContactsEditTableViewCell.h"

#include "ContactCollectionViewDataSource.h"

#include "ui/Button.h"
#include "ui/CollectionView.h"
#include "ui/ViewController.h"

ContactsEditTableViewCell::ContactsEditTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(CellStyle::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_collectionView = new CollectionView(contentView());
    m_collectionView->setBackgroundColor(Qt::white);
    m_collectionView->setItemSize(QSize(0, ContactCollectionViewDataSource::kItemHeight));
    m_collectionView->setMinimumLineSpacing(0);
    m_collectionView->setMinimumInteritemSpacing(0);
    m_collectionView->setSectionInset(QMargins());
    m_btnShowMore = new Button(QStringLiteral("查看更多"), contentView());
    m_btnShowMore->setTitleColor(QColor(0x18, 0x9A, 0xEC));
    m_btnShowMore->hide();
    connect(m_btnShowMore, &QAbstractButton::clicked, this, [this] { showMoreAction(); });
}

void ContactsEditTableViewCell::configuration(ContactCollectionViewDataSource *dataSource)
{
    m_dataSource = dataSource;
    m_collectionView->setItemsPerRow(ContactCollectionViewDataSource::rowCount());
    m_collectionView->setDataSource(dataSource);
    m_collectionView->setDelegate(dataSource);
    const bool more = dataSource && dataSource->hasMore();
    m_btnShowMore->setVisible(more);
    m_bottom = more ? 30 : 10;
    layoutSubviews();
    m_collectionView->reloadData();
}

int ContactsEditTableViewCell::calculate(const ContactCollectionViewDataSource *dataSource)
{
    if (!dataSource)
        return 20;
    return dataSource->height() + (dataSource->hasMore() ? 40 : 20);
}

void ContactsEditTableViewCell::showMoreAction()
{
    if (m_dataSource)
        m_dataSource->showMoreAction();
}

void ContactsEditTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    const int gridHeight = m_dataSource ? m_dataSource->height() : 0;
    m_collectionView->setGeometry(0, headHeight() + 10, width(), gridHeight);
    m_btnShowMore->setGeometry(0, headHeight() + 10 + gridHeight, width(), 24);
}

void ContactsEditTableViewCell::setContainerViewController(ViewController *container)
{
    m_container = container;
}

ContactCollectionViewDataSource *ContactsEditTableViewCell::dataSource() const
{
    return m_dataSource;
}
