/*
 * Fills the local store and registers what the department screens need before a test opens them.
 * SetUp runs the contact fixture's set-up first and then adds the user module, the role lookup and
 * the screens. department() and member() each store one row for kMe and hand the object back,
 * while cachedColleagues() reads the contact module's cached list. DepartmentPickerOwner keeps the
 * last selection it was handed and counts the finishes.
 */
#pragma once

// The department screens on the contact screens' fixture: stored
// departments and colleagues of company 20001, the login member's own
// colleague row (his role), and a picker owner that records the results.

#include "../Contact/Screens/ContactScreensFixture.h"

#include "Profession/Account/UserModule.h"
#include "Profession/Department/DepartmentRegistration.h"
#include "Profession/Department/DepartmentTree.h"

#include <QJsonObject>

// Records what a several-people picker hands over.
class DepartmentPickerOwner : public NavContactViewControllerDelegate {
public:
    void contactViewControllerGetDataMutilSelect(NavContactViewController *, const QList<Person> &people) override
    {
        handed = people;
    }
    void contactViewControllerFinishAction(NavContactViewController *) override { ++finished; }
    QList<Person> handed;
    int finished = 0;
};

class DepartmentTest : public ContactScreensTest {
protected:
    void SetUp() override
    {
        ContactScreensTest::SetUp();
        hub.setUserModule(std::make_shared<UserModule>());
        ContactRegistration::installRoleLookup();
        DepartmentRegistration::registerScreens();
    }

    static std::shared_ptr<DepartmentData> department(qint64 id, qint64 parent, const QString &name, qint64 order = 0,
                                                      int status = 1, const QString &coId = kCompany)
    {
        auto d = std::make_shared<DepartmentData>();
        d->setUserMid(kMe);
        d->setCoId(coId);
        d->departmentId = id;
        d->parentId = parent;
        d->departmentName = name;
        d->orderNum = order;
        d->status = status;
        d->inserToStorage();
        return d;
    }
    static std::shared_ptr<CompanyContactData> member(const QString &mid, qint64 departmentId,
                                                      const QString &departmentName = QString(), quint64 status = 1,
                                                      quint64 role = 1)
    {
        auto c = std::make_shared<CompanyContactData>();
        c->setUserMid(kMe);
        c->mid = mid;
        c->setCoId(kCompany);
        // The mid doubles as name and pinyin, so a test can predict both the text and the sort
        // key.
        c->mName = mid;
        c->setpinyinValue(mid);
        c->status = status;
        c->role_id = role;
        c->departmentId = departmentId;
        c->departmentName = departmentName;
        c->setmodifyTimeValue(QStringLiteral("2026-01-01 00:00:00"));
        c->inserToStorage();
        return c;
    }
    // The login member as a colleague of that role.
    void myRole(quint64 role) { member(kMe, 0, QString(), 1, role); }

    static QList<DepartmentTree::Colleague> cachedColleagues()
    {
        QList<DepartmentTree::Colleague> out;
        // A missing cached list counts as empty, and entries that are not CompanyContactData are
        // dropped.
        for (const auto &p : ContactModule::shared()->companyContacts(kCompany).value_or(ContactModule::ContactList()))
            if (auto c = std::dynamic_pointer_cast<CompanyContactData>(p))
                out.append(c);
        return out;
    }
};
