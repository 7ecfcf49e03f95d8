/*
 * Opens the people picker for multiple or single choice and hands its outcome to one completion
 * callback. operate() lets the caller fill an options object, makes the first page its scope calls
 * for, wraps it in a NavContactViewController and presents that with the tool as delegate. In
 * multiple choice the delegate methods gather people, departments and labels in m_completeObject
 * until the finish call delivers it; single choice delivers the person at once. Going back, or
 * having no first page, delivers null.
 */
#include "ContactPickerTools.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/ContactModule.h"
#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Contact/Picker/ContactMutiSelectViewController.h"
#include "Profession/Contact/Screens/ContactViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "foundation/Log.h"

namespace {

const QString kDepartmentRoot = QStringLiteral("DepartmentRootViewController");
const QString kMyFriends = QStringLiteral("MyFriendContactsViewController");

// Asks the registry first, so an unknown page ends in a log entry and null, which operate() turns
// into a null outcome.
ViewController *create(const QString &identifier)
{
    if (!ControllerManager::contains(identifier)) {
        Log::warning(QStringLiteral("people picker: first page %1 is not in this build").arg(identifier));
        return nullptr;
    }
    return ControllerManager::instantiateViewControllerWithIdentifier(identifier);
}

ViewController *presenter(const QVRBaseTool &tool)
{
    // An owner that is not a ViewController gives null, and then operate() presents nothing.
    return qobject_cast<ViewController *>(tool.viewController());
}

void setCondition(ViewController *page, const ContactPickerFilteredPage::Condition &condition)
{
    // Two pages have setters of their own; others are reached by dynamic_cast through
    // ContactPickerFilteredPage. A null page, or one without that interface, gets no filter.
    if (auto *company = qobject_cast<ContactViewController *>(page))
        company->setSearchCondition(condition);
    else if (auto *root = qobject_cast<FriendContactsViewController *>(page))
        root->setSearchCondition(condition);
    else if (auto *other = dynamic_cast<ContactPickerFilteredPage *>(page))
        other->setPickerCondition(condition);
}

void setCompany(ViewController *page, const std::shared_ptr<CoInfoData> &company, bool single)
{
    // Other pages get the company as a property, whose name depends on single. A null page is
    // passed over.
    if (auto *list = qobject_cast<ContactViewController *>(page))
        list->setCoInfo(company);
    else if (auto *root = qobject_cast<FriendContactsViewController *>(page))
        root->setSingleCoInfo(company);
    else if (page)
        page->setProperty(single ? "singleCoInfo" : "coInfo", QVariant::fromValue(company));
}

}  // namespace

// ---- multiple choice ----

void SelectMutiContactsTool::operate(QObject *viewController, Init init, Complete complete)
{
    // The base gets empty callbacks; the typed completion is kept here for the delegate methods.
    QVRBaseTool::operate(viewController, {}, {});
    m_complete = std::move(complete);
    auto options = std::make_shared<SelectMutiContactsInitObject>();
    // Cleared before init runs, so that the clear cannot undo anything init puts in the shared
    // store.
    if (ContactModule *store = ContactModule::shared())
        store->clear();
    if (init)
        init(*options);

    ViewController *page = nullptr;
    bool onTree = false;
    // The department tree takes no account of scope or the two ranges; its settings go over as
    // properties, the optional ones just when asked for.
    if (options->initFromDepart) {
        page = create(kDepartmentRoot);
        onTree = true;
        if (page) {
            if (!options->departRange.isEmpty())
                page->setProperty("departRange", options->departRange);
            if (options->onlySelectDepart)
                page->setProperty("onlySelectDepart", QStringLiteral("1"));
            if (options->haveAll)
                page->setProperty("haveAllFlag", QStringLiteral("1"));
            const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
            page->setProperty("coId", hub ? hub->coId() : QString());
        }
    } else {
        // The filter holds the options for as long as the page lives.
        const ContactPickerFilteredPage::Condition condition = [options](const QList<Person> &people) {
            return _searchCondition(people, *options);
        };
        // Either range alone is enough to filter; with neither, the pages get no condition.
        const bool filtered = options->selectRange || options->unSelectRange;
        // Scope 4 shows the caller's own list, without the filter; 3, 5 and 6 open the company
        // list, 2 the friends page, and other values, 0 included, the root page.
        switch (options->scope) {
        case 4:
            if ((page = create(ContactMutiSelectViewController::kIdentifier)))
                page->setProperty("contacts", QVariant::fromValue(options->selectSource));
            break;
        case 3:
        case 5:
        case 6:
            // A cast that fails leaves page null, which ends in the no-page outcome below.
            if (auto *list = qobject_cast<ContactViewController *>(create(ContactViewController::kIdentifier))) {
                page = list;
                list->setCoInfo(options->currentCoinfo);
                if (filtered)
                    list->setSearchCondition(condition);
                list->setShowType(options->showType);
                if (options->scope != 3) {
                    list->setHaving(kHaving);
                    // The page's callback holds the tool weakly, so it does not keep it alive.
                    // weak_from_this() needs a tool owned by a shared_ptr, as in
                    // _addContactsAction(); otherwise lock() gives null and the action does
                    // nothing.
                    std::weak_ptr<QVRBaseTool> self = weak_from_this();
                    // This way of finishing passes no picker, so the completion gets the result
                    // with a null second argument.
                    list->setFinishActionCallback([self](const QVariant &) {
                        if (auto tool = std::static_pointer_cast<SelectMutiContactsTool>(self.lock()))
                            tool->contactViewControllerGetHavingsMutilSelect(nullptr);
                    });
                }
                if (options->scope == 6) {
                    list->setShowAttendRemind(options->showAttendRemind);
                    list->setHideLabel(true);
                }
            }
            break;
        case 2:
            if ((page = create(kMyFriends))) {
                setCompany(page, options->currentCoinfo, true);
                if (filtered)
                    setCondition(page, condition);
                page->setProperty("showType", options->showType);
            }
            break;
        default:
            if (auto *root = qobject_cast<FriendContactsViewController *>(
                    create(FriendContactsViewController::kIdentifier))) {
                page = root;
                if (filtered)
                    root->setSearchCondition(condition);
                root->setSingleCoInfo(options->currentCoinfo);
                root->setShowType(options->showType);
            }
            break;
        }
    }
    if (!page) {
        // With no picker made, both arguments are null, so a completion has to accept a null
        // picker.
        if (m_complete)
            m_complete(nullptr, nullptr);
        return;
    }

    auto *nav = new NavContactViewController(page, options->type);
    if (onTree && options->disableSelectBar)
        nav->disableSelectBar();
    nav->setTitle(options->title);
    nav->setScope(int(options->scope));
    nav->setShowType(options->showType);
    nav->setContactDelegate(this);
    // Earlier choices are handed over if there are some; the fixed people further down go over
    // even when the list is empty.
    if (!options->currentSelectContacts.isEmpty())
        nav->setSelectContacts(options->currentSelectContacts);
    if (!options->currentSelectDeparts.isEmpty())
        nav->setSelectDepartment(options->currentSelectDeparts);
    if (!options->currentSelectLabels.isEmpty())
        nav->setSelectLabels(options->currentSelectLabels);
    nav->setCurrentCoinfo(options->currentCoinfo);
    nav->setUnDeSelectContacts(options->unDeSelectContacts);
    m_vc = nav;
    // Comes after the choices and the fixed people are set, so that the bar can start from them,
    // and before the picker is presented.
    nav->setupSelectBar();
    if (ViewController *from = presenter(*this))
        from->presentViewController(nav, true);
    // Each run gets a fresh object, made last: on a tool's first run, a delegate call during the
    // set-up above finds none and records nothing.
    m_completeObject = std::make_shared<SelectMutiContactsCompleteObject>();
}

void SelectMutiContactsTool::contactViewControllerGetDataMutilSelect(NavContactViewController *nav,
                                                                     const QList<Person> &people)
{
    QList<Person> kept = people;
    // Fixed people are the very records the picker was given.
    const QList<Person> fixed = nav ? nav->unDeSelectContacts() : QList<Person>();
    // Compares shared pointers, not mids, so another record of the same person stays in. With A
    // and B reported and A fixed, B is kept.
    kept.removeIf([&fixed](const Person &p) { return fixed.contains(p); });
    if (m_completeObject)
        m_completeObject->contacts = kept;
}

void SelectMutiContactsTool::contactViewControllerGetDepartMutilSelect(
    NavContactViewController *nav, const QList<std::shared_ptr<DepartmentData>> &departments)
{
    Q_UNUSED(nav)
    if (m_completeObject)
        m_completeObject->departs = departments;
}

void SelectMutiContactsTool::contactViewControllerGetLabelMutilSelect(
    NavContactViewController *nav, const QList<std::shared_ptr<FriendLabelData>> &labels)
{
    Q_UNUSED(nav)
    if (m_completeObject)
        m_completeObject->labels = labels;
}

void SelectMutiContactsTool::contactViewControllerFinishAction(NavContactViewController *nav)
{
    // Delivers what the gathering methods stored, so their calls have to come before this one.
    if (m_complete)
        m_complete(m_completeObject, nav);
}

void SelectMutiContactsTool::contactViewControllerBackAction(NavContactViewController *nav)
{
    // Null marks going back, as against a finished picker whose list of people is empty.
    if (m_complete)
        m_complete(nullptr, nav);
}

void SelectMutiContactsTool::contactViewControllerGetHavingsMutilSelect(NavContactViewController *nav)
{
    if (!m_completeObject)
        return;
    // The people gathered so far give way to an empty list and the all mark; departments and
    // labels stay as reported.
    m_completeObject->contacts = QList<Person>();
    m_completeObject->all = true;
    if (m_complete)
        m_complete(m_completeObject, nav);
}

// Builds the people a page may offer, in the order of selectRange when there is one. With people
// a, b, c, a selectRange of c, a, x and an unSelectRange of a: c and a are found, x is dropped, a
// is taken out again and c is left.
QList<SelectMutiContactsTool::Person> SelectMutiContactsTool::_searchCondition(const QList<Person> &people,
                                                                              const SelectMutiContactsInitObject &options)
{
    QList<Person> result;
    // A range that is set but empty offers nobody. An unset one passes on the people as given, and
    // the two showType tests below do not apply.
    if (options.selectRange) {
        const QString me = PelmoMainModuleProtocol::currentMid();
        for (const QString &mid : *options.selectRange) {
            // The showType bit of value 2 leaves out the current user, even when the range names
            // them.
            if (mid == me && (options.showType & 2))
                continue;
            Person found;
            for (const auto &person : people)
                if (person && person->mid == mid) {
                    found = person;
                    break;
                }
            if (!found)
                continue;
            // A contact that is not a CompanyContactData fails this cast and stays in, whatever
            // the showType bit of value 1 says.
            const auto colleague = std::dynamic_pointer_cast<CompanyContactData>(found);
            if (colleague && colleague->status == 3 && (options.showType & 1))
                continue;
            result.append(found);
        }
    } else {
        result = people;
    }
    if (options.unSelectRange)
        for (const QString &mid : *options.unSelectRange)
            for (int i = 0; i < result.size(); ++i)
                if (result.at(i) && result.at(i)->mid == mid) {
                    // One entry takes out one person, the first with that mid. Later indexes shift
                    // after the removal, so the loop ends here.
                    result.removeAt(i);
                    break;
                }
    return result;
}

// ---- single choice ----

void SelectSingleContactTool::operate(QObject *viewController, Init init, Complete complete)
{
    QVRBaseTool::operate(viewController, {}, {});
    m_complete = std::move(complete);
    // A local is enough: no filter refers to the options after this call returns.
    SelectSingleContactInitObject options;
    if (init)
        init(options);
    ViewController *page = nullptr;
    // Scopes other than 4 and 3 open the root page. No search condition is set on any of these
    // pages.
    if (options.scope == 4) {
        if ((page = create(ContactMutiSelectViewController::kIdentifier)))
            page->setProperty("contacts", QVariant::fromValue(options.selectSource));
    } else if (options.scope == 3) {
        if (auto *list = qobject_cast<ContactViewController *>(create(ContactViewController::kIdentifier))) {
            page = list;
            list->setCoInfo(options.currentCoinfo);
            list->setShowType(options.showType);
        }
    } else if (auto *root = qobject_cast<FriendContactsViewController *>(
                   create(FriendContactsViewController::kIdentifier))) {
        page = root;
        root->setSingleCoInfo(options.currentCoinfo);
        root->setShowType(options.showType);
    }
    if (!page) {
        if (m_complete)
            m_complete(nullptr, nullptr);
        return;
    }
    auto *nav = new NavContactViewController(page, options.type);
    nav->setTitle(options.title);
    nav->setScope(int(options.scope));
    nav->setShowType(options.showType);
    // No starting choice is handed over and no select bar is set up, since a reported person is
    // the outcome at once.
    nav->setContactDelegate(this);
    if (ViewController *from = presenter(*this))
        from->presentViewController(nav, true);
}

bool SelectSingleContactTool::contactViewControllerGetDataSigleSelect(NavContactViewController *nav, const Person &person)
{
    // The picker is handed over with the person and is not dismissed here; that is left to the
    // completion.
    if (m_complete)
        m_complete(person, nav);
    return false;
}

void SelectSingleContactTool::contactViewControllerBackAction(NavContactViewController *nav)
{
    // A null person with a picker marks going back; when no page could be made, the picker is null
    // too.
    if (m_complete)
        m_complete(nullptr, nav);
}
