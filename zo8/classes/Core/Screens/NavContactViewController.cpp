#include "NavContactViewController.h"

#include "Profession/Contact/Model/ContactData.h"

namespace {

bool holds(const QList<NavContactViewController::Person> &people, const QString &mid)
{
    if (mid.isEmpty())
        return false;
    for (const auto &person : people)
        if (person && person->mid == mid)
            return true;
    return false;
}

}  // namespace

NavContactViewController::NavContactViewController(ViewController *rootViewController, QWidget *parent)
    : BaseNavViewController(rootViewController, parent)
{
}

NavContactViewController::~NavContactViewController() = default;

NavContactViewController *NavContactViewController::of(const ViewController *screen)
{
    return screen ? qobject_cast<NavContactViewController *>(screen->navigationController()) : nullptr;
}

bool NavContactViewController::isSelected(const QString &mid) const
{
    return holds(m_selectContacts, mid);
}

bool NavContactViewController::isFixed(const QString &mid) const
{
    return holds(m_unDeSelectContacts, mid);
}

void NavContactViewController::selectContact(const Person &person)
{
    if (!person || isSelected(person->mid))
        return;
    m_selectContacts.append(person);
}

void NavContactViewController::unSelectContact(const Person &person)
{
    if (!person)
        return;
    m_selectContacts.removeIf([&person](const Person &p) { return p && p->mid == person->mid; });
}

void NavContactViewController::singleSelectContact(const Person &person)
{
    if (m_delegate && m_delegate->contactViewControllerGetDataSigleSelect(this, person))
        close();
}

void NavContactViewController::sureAction()
{
    if (!m_delegate)
        return;
    m_delegate->contactViewControllerGetDataMutilSelect(this, m_selectContacts);
    m_delegate->contactViewControllerFinishAction(this);
}

void NavContactViewController::backAction()
{
    if (viewControllers().size() > 1) {
        BaseNavViewController::popViewController(true);
        return;
    }
    if (m_delegate)
        m_delegate->contactViewControllerBackAction(this);
    close();
}

ViewController *NavContactViewController::popViewController(bool animated)
{
    if (viewControllers().size() > 1)
        return BaseNavViewController::popViewController(animated);
    close();
    return nullptr;
}

void NavContactViewController::close()
{
    if (presentingViewController())
        dismissViewController(true);
}
