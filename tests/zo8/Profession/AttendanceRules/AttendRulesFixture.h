/*
 * Lets tests open the attendance rule editor and read back what it stored. SetUp adds the
 * rule-writing answers on top of the base fixture's gateway, attendance and administration
 * objects, which must exist first. The two openers create the navigation if it is missing, give
 * the editor its properties and company id, and push it; this order matters because the editor
 * takes its input from them when it loads. A stored rule is loaded from the gateway and has to be
 * waited for, while a new one starts from the values handed in.
 */
#pragma once

// The rule editor against the fake gateway: the administration fixture with
// the rule-writing gateway, a small department tree (30002 below 30001,
// 30003 apart) and the editor's screens registered.

#include "../AttendanceAdmin/AttendAdminFixture.h"

#include "Profession/Attendance/Model/AttendanceRuleData.h"
#include "Profession/Attendance/Rules/AttendanceEditRuleViewController.h"

#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Contact/DepartmentData.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "GatewayAttendRules.h"

#include "ui/NavigationController.h"

#include <QJsonArray>

class AttendRulesTest : public AttendAdminTest {
public:
    static std::shared_ptr<ContactData> person(const QString &mid, const QString &name)
    {
        auto p = std::make_shared<ContactData>();
        p->mid = mid;
        p->mName = name;
        return p;
    }

    static std::shared_ptr<DepartmentData> department(qint64 id, const QString &name)
    {
        auto d = std::make_shared<DepartmentData>();
        d->departmentId = id;
        d->departmentName = name;
        return d;
    }

protected:
    void SetUp() override
    {
        AttendAdminTest::SetUp();
        rules = std::make_unique<GatewayAttendRules>(gateway, *attendance, *admin);
        // The first function lists the departments with their parents, 0 marking a top one. The
        // second tells which department a member belongs to: "10003" sits in 30002 and so also
        // below 30001.
        rules->setDirectory(
            [](const QString &) {
                return QList<QJsonObject>{{{"departmentId", 30001}, {"parentId", 0}},
                                          {{"departmentId", 30002}, {"parentId", 30001}},
                                          {{"departmentId", 30003}, {"parentId", 0}}};
            },
            [](const QString &mid, const QString &) -> qint64 {
                static const QHash<QString, qint64> of{{"10001", 30001}, {"10002", 30003}, {"10003", 30002}};
                // A member not in the table gets 0, the default that QHash::value gives for a
                // missing key.
                return of.value(mid);
            });
        rules->install();
    }

    void TearDown() override
    {
        // The base is taken down while the rule answers still exist; they are released last
        // because they were built on its objects.
        AttendAdminTest::TearDown();
        rules.reset();
    }

    QJsonObject storedRule(const QString &rId) const
    {
        // The store is shared with the gateway's side, so the rule is copied out while the lock is
        // held. An unknown id gives an empty object.
        std::lock_guard lock(attendance->store()->mutex);
        return attendance->store()->rules.value(rId);
    }

    // The editor on a stored rule, pushed as the rule list does, loaded.
    AttendanceEditRuleViewController *openRule(const QString &rId)
    {
        if (!navigation)
            host(new ViewController());
        auto rule = std::make_shared<AttendanceRuleData>();
        // Just the id is filled in; the rest of the rule has to come from the gateway.
        rule->rId = rId;
        auto *editor = new AttendanceEditRuleViewController();
        editor->setProperty("ruleData", QVariant::fromValue(rule));
        UIViewControllerPelmo::setCoId(editor, kCoId);
        navigation->pushViewController(editor, false);
        // attendType stays 0 until the rule has been loaded, so a nonzero value marks the editor
        // as ready. On a timeout the test is marked failed but the editor is still returned.
        EXPECT_TRUE(waitUntil([&] { return editor->attendType() != 0; }));
        ScreenTestHelpers::settle();
        return editor;
    }

    // A new rule as the new-rule flow opens it.
    AttendanceEditRuleViewController *openNew(const QVariantList &mans, const QVariantList &departs,
                                              bool withPlace = true)
    {
        if (!navigation)
            host(new ViewController());
        auto *editor = new AttendanceEditRuleViewController();
        editor->setProperty("attendMans", mans);
        editor->setProperty("attendDeparts", departs);
        // Without a place the address property is not set at all, which differs from setting an
        // empty one.
        if (withPlace) {
            auto place = std::make_shared<PelmoAddressModel>();
            place->adName = QStringLiteral("晨光咖啡馆");
            place->addr = QStringLiteral("上海市黄浦区滨江路10号");
            // pointx takes the latitude and pointy the longitude; swapping them would put 121
            // where a latitude cannot go beyond 90.
            place->pointx = QStringLiteral("31.230939");
            place->pointy = QStringLiteral("121.473700");
            editor->setProperty("address", QVariant::fromValue(place));
        }
        UIViewControllerPelmo::setCoId(editor, kCoId);
        navigation->pushViewController(editor, false);
        ScreenTestHelpers::settle();
        return editor;
    }

    std::unique_ptr<GatewayAttendRules> rules;
};
