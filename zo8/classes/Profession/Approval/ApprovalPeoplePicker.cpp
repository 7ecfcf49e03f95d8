/*
 * Opens the multi-contact picker with the company and current choice filled in, then lets the
 * caller's accept function decide whether the picker closes.
 */
#include "ApprovalPeoplePicker.h"

#include "Profession/Contact/Picker/ContactPickerTools.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Model/Contact/ContactData.h"

#include <QPointer>

void ApprovalPeoplePicker::pickNotified(ViewController *owner, const QString &coId, const QList<Person> &current,
                                        std::function<bool(const QList<Person> &chosen)> accept)
{
    auto tool = std::make_shared<SelectMutiContactsTool>();
    const auto company = PelmoMainModule::mainModule()->getCoInfoByCoId(coId);
    // The picker's answer comes later, when the owner may already be destroyed; the guard is null
    // by then and accept is not called.
    QPointer<ViewController> guard(owner);
    tool->operate(
        owner,
        [current, company](SelectMutiContactsInitObject &options) {
            options.showType = 2;
            options.title = QStringLiteral("添加知会人");
            options.scope = 3;
            options.currentSelectContacts = current;
            options.currentCoinfo = company;
        },
        // The screen holds the tool; the completion must not, or the two keep each other.
        [guard, accept](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            // No result or no contact list means the member backed out: the picker closes without
            // accept being asked.
            if (!result || !result->contacts) {
                if (picker)
                    picker->dismissViewController(true);
                return;
            }
            // The order matters: accept must run before the picker is tested, so the choice is
            // delivered even when no picker is passed.
            if (guard && accept(*result->contacts) && picker)
                picker->dismissViewController(true);
        });
}
