#pragma once

// The table cell hosting a member grid: the grid of its data source and a
// show-more button while the data source hides rows.

#include "ui/TableViewCell.h"

#include <QPointer>

class Button;
class CollectionView;
class ContactCollectionViewDataSource;
class ViewController;

class ContactsEditTableViewCell : public TableViewCell {
    Q_OBJECT
public:
    explicit ContactsEditTableViewCell(const QString &reuseIdentifier, QWidget *parent = nullptr);

    // Binds the grid, shows the button only when rows are hidden and sets
    // the room under the grid (30 points with the button, 10 without).
    void configuration(ContactCollectionViewDataSource *dataSource);
    // The row height: the grid's plus 40 with the button, else plus 20.
    static int calculate(const ContactCollectionViewDataSource *dataSource);
    void showMoreAction();

    ContactCollectionViewDataSource *dataSource() const;
    CollectionView *collectionView() const { return m_collectionView; }
    Button *btnShowMore() const { return m_btnShowMore; }
    int collectionBottomConstraint() const { return m_bottom; }
    void setContainerViewController(ViewController *container);

protected:
    // Room above the grid for a head line of a derived cell.
    virtual int headHeight() const { return 0; }
    void layoutSubviews() override;

private:
    QPointer<ContactCollectionViewDataSource> m_dataSource;
    CollectionView *m_collectionView;
    Button *m_btnShowMore;
    int m_bottom = 10;
    QPointer<ViewController> m_container;
};
