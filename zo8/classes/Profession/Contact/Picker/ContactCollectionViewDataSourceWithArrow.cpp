/*
 * Arranges the arrow grid: picks columns and margins by screen width, supplies the arrow member
 * cell and settles the picker's outcome. The base class calls these overrides while it registers
 * cells, sizes items and finishes an add.
 */
#include "ContactCollectionViewDataSourceWithArrow.h"

#include "ContactCollectionViewCellWithArrow.h"
#include "ContactPickerTools.h"

ContactGridDataSource::Metrics ContactCollectionViewDataSourceWithArrow::metricsFor(int screenWidth) const
{
    // Exact widths; any other takes the last pair. At 414, five items and six margins of 8 leave
    // 366 / 5 = 73.2 points an item.
    if (screenWidth == 414)
        return {5, 8};
    if (screenWidth == 375)
        return {4, 14};
    return {4, 11};
}

double ContactCollectionViewDataSourceWithArrow::extraItemHeight() const
{
    return ContactCollectionViewCell::nameHeight() - ContactCollectionViewCellWithArrow::kArrowRoom;
}

QString ContactCollectionViewDataSourceWithArrow::memberCellIdentifier() const
{
    return ContactCollectionViewCellWithArrow::kIdentifier;
}

std::function<CollectionViewCell *()> ContactCollectionViewDataSourceWithArrow::memberCellFactory() const
{
    return [] { return new ContactCollectionViewCellWithArrow(); };
}

void ContactCollectionViewDataSourceWithArrow::pickerFinished(
    const std::shared_ptr<SelectMutiContactsCompleteObject> &result, NavContactViewController *picker)
{
    // Departments are not looked at.
    const QList<Person> people = result && result->contacts ? *result->contacts : QList<Person>();
    // A null result counts as nobody chosen. On the callback's path the picker stays up.
    if (people.isEmpty() || !addContactsCallback) {
        dismissPicker(picker);
        return;
    }
    addContactsCallback(people, picker);
}
