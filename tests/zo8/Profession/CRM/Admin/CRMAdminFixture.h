/*
 * Gives each test a gateway that answers administration, work-bench and outbox requests, an
 * emptied outbox table and a sender module of its own. The screens are registered once for the
 * suite, after which open can create them by identifier, set their values as properties and push
 * them. The specialised openers build on open and also wait until the gateway's data has come. The
 * hub's sender is shared beyond one test, so SetUp saves it before replacing it and TearDown puts
 * it back.
 */
#pragma once

// The administration and statistics screens against the fake gateway:
// the client register's fixture (zhangwei of company 20001 logged in, his
// colleagues stored, a shown window) plus the administration answers, the
// outbox and its control, and the real screens by identifier.

#include "../Screens/CRMScreensFixture.h"

#include "Profession/CRM/Admin/CRMAdminRegistration.h"
#include "Profession/CRM/Admin/CRMClientCustomClassifyViewController.h"
#include "Profession/CRM/Statistics/CRMStatisticalDetailsViewController.h"

#include "ui/Label.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"

#include "GatewayCrmAdmin.h"
#include "GatewayOutbox.h"
#include "GatewayWorkBench.h"

class CRMAdminTest : public CRMScreensTest {
protected:
    static void SetUpTestSuite()
    {
        CRMScreensTest::SetUpTestSuite();
        CRMAdminRegistration::registerScreens();
    }

    void SetUp() override
    {
        CRMScreensTest::SetUp();
        bench = std::make_unique<GatewayWorkBench>(gateway);
        bench->install();
        admin = std::make_unique<GatewayCrmAdmin>(gateway, *crm);
        admin->install();
        outbox = std::make_unique<GatewayOutbox>(gateway);
        outbox->install();
        // Both objects must exist by now, as the administration answers are tied to this outbox.
        admin->useOutbox(*outbox);
        // The table has to exist before it can be emptied. Rows left by an earlier test would
        // otherwise be counted by outboxEntries.
        hub.dbModule()->createTableWithModelClass(QVRRecordClass::of<PelmoMsgSenderModel>());
        hub.dbModule()->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(), QVRDBWhere());
        savedOutbox = hub.msgSenderMoudle();
        hub.setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
    }
    void TearDown() override
    {
        // The screens and the window of the base go first, so the test's own sender stays in place
        // until they are gone.
        CRMScreensTest::TearDown();
        hub.setMsgSenderMoudle(savedOutbox);
    }

    // The values are set before the push, so the screen has them when it loads. setProperty turns
    // an undeclared name into a dynamic property, so a misspelt key does not fail here. The result
    // is null when the screen is not a T, although it has been pushed by then.
    template <typename T>
    T *open(const QString &identifier, const QVariantMap &values = {})
    {
        ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
        for (auto it = values.cbegin(); it != values.cend(); ++it)
            screen->setProperty(it.key().toUtf8().constData(), it.value());
        home->pushViewController(screen, false);
        ScreenTestHelpers::settle();
        return qobject_cast<T *>(screen);
    }
    // The login member's 更多统计 once its counts and their date have come;
    // null when they never came.
    CRMStatisticalDetailsViewController *openStatistics()
    {
        auto opener = std::make_shared<CRMStatisticsData>();
        opener->oId = kMid;
        auto *screen = open<CRMStatisticalDetailsViewController>(CRMStatisticalDetailsViewController::kIdentifier,
                                                                 {{"datas", QVariant::fromValue(opener)}});
        // The report date is empty until the counts have been answered, so its text is the sign
        // that the screen is filled.
        const bool came = waitFor([&] { return !screen->reportDate()->text().isEmpty(); });
        EXPECT_TRUE(came);
        return came ? screen : nullptr;
    }
    // An enabled item's option editor with its options and the new-option row shown.
    CRMClientCustomClassifyViewController *openOptions(const QString &dictKey)
    {
        auto *editor = open<CRMClientCustomClassifyViewController>(
            CRMClientCustomClassifyViewController::kIdentifier, {{"dictKey", dictKey}, {"isDefault", "1"}, {"status", 0}});
        // The new-option row counts in datas, so two entries mean that at least one real option
        // has come.
        EXPECT_TRUE(waitFor([&] { return editor->datas().size() >= 2; }));
        return editor;
    }
    int outboxEntries(int msgType) const
    {
        return int(hub.dbModule()
                       ->search<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=?"), {msgType}))
                       .size());
    }
    // Runs the event loop until the condition holds or 20 seconds have passed. The screens are
    // settled in both cases, and the result tells which one it was.
    static bool waitFor(const std::function<bool()> &condition)
    {
        const bool met = QTest::qWaitFor(condition, 20000);
        ScreenTestHelpers::settle();
        return met;
    }

    std::unique_ptr<GatewayWorkBench> bench;
    std::unique_ptr<GatewayCrmAdmin> admin;
    std::unique_ptr<GatewayOutbox> outbox;
    std::shared_ptr<PelmoMsgSenderModuleProtocol> savedOutbox;
};
