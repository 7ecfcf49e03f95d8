#include "ContactCollectionViewDataSource.h"

#include "ContactPickerTools.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Company/Model/CoInfoData.h"

void ContactCollectionViewDataSource::addAction()
{
    ViewController *owner = fatherController;
    if (!owner)
        return;
    const People fixed = contacts;
    const QString title = addContactsDescription;
    const quint64 pickerScope = scope;
    const int pickerType = type;
    const AddCallback callback = addContactsCallback;
    auto tool = std::make_shared<SelectMutiContactsTool>();
    tool->operate(
        owner,
        [fixed, title, pickerScope, pickerType](SelectMutiContactsInitObject &options) {
            options.title = title;
            options.scope = pickerScope;
            options.type = pickerType;
            options.unDeSelectContacts = fixed;
            options.currentSelectContacts = fixed;
            PelmoMainModule *hub = PelmoMainModule::mainModule();
            options.currentCoinfo = hub->getCoInfoByCoId(hub->coId());
        },
        [callback](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            // Backing out: the picker closes itself.
            if (!result || !picker)
                return;
            const People people = result->contacts.value_or(People());
            const Departments departments = result->departs.value_or(Departments());
            if ((people.isEmpty() && departments.isEmpty()) || !callback) {
                picker->dismissViewController(true);
                return;
            }
            callback(people, departments, picker);
        });
}
