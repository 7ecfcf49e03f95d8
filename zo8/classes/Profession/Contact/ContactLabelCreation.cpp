// A new label: the people picker first, then the label editor on the
// picker's own stack.

#include "ContactModule.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Profession/Contact/Picker/ContactPickerTools.h"

#include "foundation/Log.h"
#include "ui/ViewController.h"

namespace {

const QString kLabelEditor = QStringLiteral("FriendLabelDetailAndEditViewController");

// The login member's stored record of a company. Null when there is no database or no id; a
// company not stored yet gets a bare record carrying only its id, so the picker still knows which
// company is meant.
std::shared_ptr<CoInfoData> storedCompany(const QString &coId)
{
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    QVRDBMapper *db = hub ? hub->dbModule() : nullptr;
    if (!db || coId.isEmpty())
        return nullptr;
    auto company = db->searchSingle<CoInfoData>(
        QVRDBWhere(QStringLiteral("userMid=? and coId=?"), {PelmoMainModuleProtocol::currentMid(), coId}));
    if (!company) {
        company = std::make_shared<CoInfoData>();
        company->setCoId(coId);
    }
    return company;
}

}  // namespace

// An empty coId makes a label from friends, any other one from that company's colleagues; the same
// id is later passed to the editor. The function returns once the picker is started, and the rest
// happens in its callbacks.
void ContactModule::createFriendLabel(QWidget *presenter, const LabelCreated &complete, const QString &coId)
{
    if (!presenter)
        return;
    const bool company = !coId.isEmpty();
    auto tool = std::make_shared<SelectMutiContactsTool>();
    tool->operate(
        presenter,
        [company, coId](SelectMutiContactsInitObject &options) {
            options.showType = 3;
            options.type = NavContactViewController::kMultipleChoice;
            options.title = company ? QStringLiteral("选择企业联系人") : QStringLiteral("选择朋友");
            options.scope = company ? 3 : 2;
            if (company)
                options.currentCoinfo = storedCompany(coId);
        },
        [complete, coId](const SelectMutiContactsTool::Result &result, NavContactViewController *picker) {
            // A null result and one without contacts both become an empty list; the result itself
            // is still needed below to tell the two ways of ending apart.
            const QList<SelectMutiContactsTool::Person> people =
                result && result->contacts ? *result->contacts : QList<SelectMutiContactsTool::Person>();
            if (people.isEmpty()) {
                // Backing out closes the picker itself; a finish with nobody
                // chosen leaves it to be closed here.
                if (result && picker && picker->presentingViewController())
                    picker->dismissViewController(true);
                return;
            }
            if (!picker)
                return;
            ViewController *editor = ControllerManager::instantiateViewControllerWithIdentifier(kLabelEditor);
            if (!editor) {
                Log::info(QStringLiteral("contact store: the label editor is not part of this build"));
                // Without an editor the flow ends here: the picker is closed and complete is not
                // called.
                picker->dismissViewController(true);
                return;
            }
            // Everything the editor needs is set before the push, so it is in place when the
            // screen appears.
            editor->setHidesBottomBarWhenPushed(true);
            editor->setProperty("couldEdit", true);
            editor->setProperty("contacts", QVariant::fromValue(people));
            UIViewControllerPelmo::setCoId(editor, coId);
            QPointer<NavContactViewController> stack(picker);
            // An editor without this protocol is still pushed, but then nothing here closes the
            // stack or calls complete.
            if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(editor))
                comm->setFinishActionCallback([stack, complete](const QVariant &value) {
                    // The editor sits on the picker's stack, so dismissing the picker takes both
                    // away. This comes before complete, and complete runs even if the stack is
                    // already gone.
                    if (stack && stack->presentingViewController())
                        stack->dismissViewController(true);
                    if (complete)
                        complete(value);
                });
            picker->pushViewController(editor, true);
        });
}
