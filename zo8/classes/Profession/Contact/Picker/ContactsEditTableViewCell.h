#pragma once

// The table cell that hosts a member grid (either kind) in an editor: the
// grid at the bottom of the cell, above a show-more button while the grid
// is cut. Owners register it under kIdentifier, answer the row height with
// calculate() and configure it with configuration(). Subclasses may put a
// head line above the grid: the grid keeps to the bottom of the cell.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QPointer>
#include <memory>

class Button;
class CollectionView;
class ContactGridDataSource;
class ViewController;

class ContactsEditTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("ContactsEditTableViewCell");

    explicit ContactsEditTableViewCell(const QString &reuseIdentifier = kIdentifier, QWidget *parent = nullptr);
    ~ContactsEditTableViewCell() override;

    std::shared_ptr<ContactGridDataSource> dataSource() const { return m_dataSource; }
    // A new grid gets the cell's collection view.
    void setDataSource(const std::shared_ptr<ContactGridDataSource> &grid);
    CollectionView *collectionView() const { return m_collectionView; }
    Button *btnShowMore() const { return m_btnShowMore; }
    // Space between the grid's bottom and the cell's: 30 with show-more, else 10.
    int collectionBottomConstraint() const { return m_collectionBottom; }
    // Set by the owner; the cell does not read it.
    ViewController *containerViewController() const;
    void setContainerViewController(ViewController *screen);

    void configuration(const std::shared_ptr<ContactGridDataSource> &grid);
    // The row height: the grid's height plus 40 while it is cut, else 20.
    static float calculate(const ContactGridDataSource *grid);
    static float calculate(const std::shared_ptr<ContactGridDataSource> &grid) { return calculate(grid.get()); }
    static float calculate(const ContactGridDataSource &grid) { return calculate(&grid); }
    void showMoreAction();

protected:
    void layoutSubviews() override;

private:
    std::shared_ptr<ContactGridDataSource> m_dataSource;
    CollectionView *m_collectionView;
    Button *m_btnShowMore;
    int m_collectionBottom = 10;
    QPointer<ViewController> m_containerViewController;
};
