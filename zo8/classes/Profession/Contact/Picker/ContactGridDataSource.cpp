/*
 * Feeds a collection view with members followed by add and delete controls, and runs the add flow
 * through the people picker. Sizes, spacing and row counts derive from one Metrics pair for the
 * screen width, so height(), the item count and the layout agree. Taps come back through callbacks
 * set on each dequeued cell, which hold the grid weakly. State such as showDeleteControl takes
 * effect on the next reload.
 */
#include "ContactGridDataSource.h"

#include "ContactAddCollectionViewCell.h"
#include "ContactCollectionViewCell.h"
#include "ContactDeleteCollectionViewCell.h"
#include "ContactPickerTools.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Screens/ContactRowSupport.h"
#include "UIKit/QVRScreen.h"
#include "ui/CollectionView.h"
#include "ui/ViewController.h"

#include <cmath>

ContactGridDataSource::~ContactGridDataSource()
{
    // The view outlives the grid when the owner lets the grid go first.
    if (m_collectionView) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
}

ViewController *ContactGridDataSource::fatherController() const
{
    return m_fatherController;
}

void ContactGridDataSource::setFatherController(ViewController *screen)
{
    m_fatherController = screen;
}

CollectionView *ContactGridDataSource::collectionView() const
{
    return m_collectionView;
}

void ContactGridDataSource::setCollectionView(CollectionView *view)
{
    // Setting the same view again keeps its links; a different one makes the old view let go of
    // the grid first, so that two views are not served at once.
    if (m_collectionView && m_collectionView != view) {
        m_collectionView->setDataSource(nullptr);
        m_collectionView->setDelegate(nullptr);
    }
    m_collectionView = view;
    if (!view)
        return;
    // Cells, delegate and spacing are in place before the data source goes in last, so a view that
    // asks for items at once finds them. applyLayout() reads m_collectionView, hence the
    // assignment above.
    view->registerCell(memberCellIdentifier(), memberCellFactory());
    view->registerCell(kDeleteCellIdentifier, [] { return new ContactDeleteCollectionViewCell(); });
    view->registerCell(kAddCellIdentifier, [] { return new ContactAddCollectionViewCell(); });
    view->setDelegate(this);
    applyLayout();
    view->setDataSource(this);
}

void ContactGridDataSource::applyLayout()
{
    if (!m_collectionView)
        return;
    const QMarginsF inset = insetForSection();
    m_collectionView->setSectionInset(QMargins(int(inset.left()), int(inset.top()), int(inset.right()), int(inset.bottom())));
    m_collectionView->setMinimumInteritemSpacing(int(minimumInteritemSpacing()));
    m_collectionView->setMinimumLineSpacing(int(minimumLineSpacing()));
}

ContactGridDataSource::Metrics ContactGridDataSource::metrics() const
{
    return metricsFor(QVRScreen::width());
}

int ContactGridDataSource::rowCount() const
{
    return metrics().itemsPerRow;
}

int ContactGridDataSource::row(int itemCount) const
{
    const int perRow = rowCount();
    // Rounds up: with 5 per row, 10 items take 2 rows and 11 take 3.
    return itemCount / perRow + (itemCount % perRow ? 1 : 0);
}

int ContactGridDataSource::count() const
{
    const int members = int(contacts.size());
    if (!couldEdit)
        return members;
    // With nobody to delete, the add control stands alone. 7 members give 9 items with couldDelete
    // and 8 without.
    if (members == 0)
        return 1;
    return members + (couldDelete ? 2 : 1);
}

bool ContactGridDataSource::hasMore() const
{
    // Controls count too: at 5 rows of 5, 25 items fit and 26 are cut, so 24 members with both
    // controls show the add control but not the delete control.
    return displayOmitMore && maxRowCount * rowCount() < count();
}

float ContactGridDataSource::height() const
{
    const int shown = hasMore() ? maxRowCount * rowCount() : count();
    // The last row has no spacing below it: 3 rows of 90-point items give 300 - 10 = 290.
    return float((itemSize().height() + kLineSpacing) * row(shown) - kLineSpacing);
}

void ContactGridDataSource::showMoreAction()
{
    // The limit alone changes here; a reload and the new height() are left to the callback.
    maxRowCount += 5;
    if (showMoreContactCallback)
        showMoreContactCallback();
}

QMarginsF ContactGridDataSource::insetForSection() const
{
    // An overhang widens each item by its full amount, so each gap gives up the same and each side
    // inset half. With 4 per row, margin 14 and overhang 6, insets are 11 and gaps 8, and the
    // row's total is unchanged. The half is an integer division, so the sum balances for an even
    // overhang.
    const double m = metrics().margin - nameOverhang() / 2;
    return QMarginsF(m, 0, m, 0);
}

double ContactGridDataSource::minimumInteritemSpacing() const
{
    return metrics().margin - nameOverhang();
}

QSizeF ContactGridDataSource::itemSize() const
{
    const int screen = QVRScreen::width();
    const Metrics m = metricsFor(screen);
    // The items of a row share the screen with one margin more than their number: at 375 with 4
    // items and margin 14, (375 - 70) / 4 = 76.25.
    const double width = (screen - (m.itemsPerRow + 1) * m.margin) / m.itemsPerRow;
    return QSizeF(width, width + extraItemHeight());
}

int ContactGridDataSource::numberOfItemsInSection(CollectionView *collectionView, int section)
{
    Q_UNUSED(collectionView) Q_UNUSED(section)
    return hasMore() ? maxRowCount * rowCount() : count();
}

QSize ContactGridDataSource::sizeForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    Q_UNUSED(indexPath)
    // Whole points, rounded down, so that a row never wraps early and the
    // rows never outgrow height().
    const QSizeF size = itemSize();
    double width = size.width();
    // A host narrower than the screen (a cell's insets) narrows the items,
    // so that a full row still fits on one line; the height stays.
    const int available = collectionView ? collectionView->viewport()->width() : 0;
    // A viewport without a width keeps the size taken from the screen. With 4 items and margin 14,
    // a viewport of 345 gives (345 - 70) / 4 = 68.75, floored to 68 below.
    if (available > 0) {
        const Metrics m = metrics();
        width = std::min(width, (available - (m.itemsPerRow + 1) * m.margin) / m.itemsPerRow);
    }
    return QSize(qMax(1, int(std::floor(width))) + nameOverhang(), int(std::floor(size.height())));
}

CollectionViewCell *ContactGridDataSource::cellForItem(CollectionView *collectionView, const IndexPath &indexPath)
{
    const int members = int(contacts.size());
    QPointer<ContactGridDataSource> self(this);
    // The row number alone decides the kind of cell: with 7 members, 0 to 6 are members, 7 is add
    // and 8 is delete. The static casts rely on the factories registered in setCollectionView().
    if (indexPath.row < members) {
        auto *cell = static_cast<ContactCollectionViewCell *>(collectionView->dequeueReusableCell(memberCellIdentifier()));
        const Person person = contacts.at(indexPath.row);
        const bool fixed = person && connotDeleteMids.contains(person->mid);
        // Both tests are assigned before configuration(), so they are in place while the cell sets
        // itself up. A reused cell may still carry those of its last use, so they are replaced on
        // each dequeue.
        cell->isSelectCallback = isSelectCallback;
        cell->isCanSelectCallback = isCanSelectCallback;
        cell->configuration(person, fixed ? false : showDeleteControl, multSelect);
        // A cell can outlast the grid; the weak pointer turns such a late tap into nothing.
        cell->selectContactCallback = [self](const Person &p) {
            if (self)
                self->selectHandle(p);
        };
        cell->deleteContactCallback = [self](const Person &p) {
            if (self)
                self->_deleteContactAction(p);
        };
        return cell;
    }
    if (indexPath.row == members) {
        auto *cell = static_cast<ContactAddCollectionViewCell *>(collectionView->dequeueReusableCell(kAddCellIdentifier));
        cell->hasArrow = controlsHaveArrow();
        cell->addContactCallback = [self] {
            if (self)
                self->_addContactsAction();
        };
        return cell;
    }
    auto *cell = static_cast<ContactDeleteCollectionViewCell *>(collectionView->dequeueReusableCell(kDeleteCellIdentifier));
    cell->hasArrow = controlsHaveArrow();
    cell->deleteContactCallback = [self] {
        if (self)
            self->toggleDeleteMode();
    };
    return cell;
}

void ContactGridDataSource::reload()
{
    if (m_collectionView)
        m_collectionView->reloadData();
}

void ContactGridDataSource::toggleDeleteMode()
{
    showDeleteControl = !showDeleteControl;
    reload();
}

void ContactGridDataSource::_deleteContactAction(const Person &person)
{
    if (deleteContactCallback)
        deleteContactCallback(person);
}

void ContactGridDataSource::selectHandle(const Person &person)
{
    // The callback replaces the profile and receives the person unchecked, null included; the
    // profile needs a record for its coId().
    if (selectContactCallback) {
        selectContactCallback(person);
        return;
    }
    if (person)
        ContactRowSupport::openProfile(m_fatherController, person, person->coId());
}

void ContactGridDataSource::fillPickerOptions(SelectMutiContactsInitObject &options) const
{
    // An empty list that was set fixes nobody; the fallback to contacts is for the unset case.
    options.unDeSelectContacts = unDeSelectContacts.value_or(contacts);
    options.title = addContactsDescription;
    options.scope = scope;
    options.showType = showType;
    // Asked also without a company: the hub then answers the first one.
    auto *hub = dynamic_cast<PelmoMainModule *>(PelmoMainModuleProtocol::mainModule());
    options.currentCoinfo = hub ? hub->getCoInfoByCoId(coId) : nullptr;
}

void ContactGridDataSource::_addContactsAction()
{
    auto tool = std::make_shared<SelectMutiContactsTool>();
    QPointer<ContactGridDataSource> self(this);
    // Both captures are weak, since the picker can outlive the grid. The options are filled while
    // operate() runs; the result arrives when the picker finishes or goes back, or at once with
    // two nulls if no first page could be made.
    tool->operate(
        m_fatherController,
        [self](SelectMutiContactsInitObject &options) {
            if (self)
                self->fillPickerOptions(options);
        },
        [self](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            if (!self) {
                dismissPicker(picker);
                return;
            }
            // Any outcome ends delete mode; the owner reloads.
            self->showDeleteControl = false;
            // Delete mode is already off here, so a reload made inside the owner's callback draws
            // no badges.
            self->pickerFinished(result, picker);
        });
}

void ContactGridDataSource::dismissPicker(NavContactViewController *picker)
{
    // The picker is null when no first page was made, and has no presenter when it is not on show;
    // neither case needs a dismissal.
    if (picker && picker->presentingViewController())
        picker->dismissViewController(true);
}
