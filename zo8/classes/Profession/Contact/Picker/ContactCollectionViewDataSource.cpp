/*
 * Supplies the shared grid with its measures and member cells, and passes picker results to the
 * owner. The picker is dismissed here only when there is nothing to hand over or nobody to take
 * it.
 */
#include "ContactCollectionViewDataSource.h"

#include "ContactCollectionViewCell.h"
#include "ContactPickerTools.h"

#include "UIKit/QVRScreen.h"
#include "utils/ChosenFontScale.h"

// Only these exact widths have their own values; any other width takes the last pair.
ContactGridDataSource::Metrics ContactCollectionViewDataSource::metricsFor(int screenWidth) const
{
    if (screenWidth == 414)
        return {5, 21};
    if (screenWidth == 375)
        return {4, 27};
    return {4, 24};
}

double ContactCollectionViewDataSource::extraItemHeight() const
{
    return ContactCollectionViewCell::nameHeight();
}

// Halving before doubling rounds down to an even number: margin 21 gives 16, 27 gives 22 and 24
// gives 20.
int ContactCollectionViewDataSource::nameOverhang() const
{
    if (ChosenFontScale::factor() <= 1.0)
        return 0;
    // Even, so the avatars keep their places; 4 points stay between names.
    return (int(metricsFor(QVRScreen::width()).margin) - 4) / 2 * 2;
}

QString ContactCollectionViewDataSource::memberCellIdentifier() const
{
    return ContactCollectionViewCell::kIdentifier;
}

std::function<CollectionViewCell *()> ContactCollectionViewDataSource::memberCellFactory() const
{
    return [] { return new ContactCollectionViewCell(); };
}

void ContactCollectionViewDataSource::fillPickerOptions(SelectMutiContactsInitObject &options) const
{
    ContactGridDataSource::fillPickerOptions(options);
    options.type = type;
    options.currentSelectDeparts = currentSelectDeparts;
}

void ContactCollectionViewDataSource::pickerFinished(const std::shared_ptr<SelectMutiContactsCompleteObject> &result,
                                                     NavContactViewController *picker)
{
    const QList<Person> people = result && result->contacts ? *result->contacts : QList<Person>();
    const QList<Department> departments = result && result->departs ? *result->departs : QList<Department>();
    // A cancelled pick and an empty one end alike. Departments alone are enough to call the owner,
    // with an empty list of people.
    if ((people.isEmpty() && departments.isEmpty()) || !addContactsCallback) {
        dismissPicker(picker);
        return;
    }
    addContactsCallback(people, departments, picker);
}
