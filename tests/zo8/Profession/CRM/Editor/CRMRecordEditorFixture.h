/*
 * Gives each editor test a fresh set of fakes, empty tables and its own sender module, and takes
 * them down again afterwards. SetUp builds the gateways in the order in which they refer to each
 * other, and open() then presents an editor and, for a new visit, plays the location fix and the
 * place search until a place is found. The remaining helpers feed the editor a client or picture
 * and read back what it left in the database. Tests share the gateway, hub, maps and navigation
 * stack inherited from the base fixture.
 */
#pragma once

// The record editor against the fake gateway: the client register's
// fixture (zhangwei of company 20001, the seeded clients, the map fakes)
// with the server time, the records and drafts of the editor's gateway, the
// outbox and the upload module plugged in. The editor is presented, as the
// feeds present it, over a root screen of the company.

#include "../Screens/CRMScreensFixture.h"

#include "Profession/Account/AccountRegistration.h"
#include "Profession/CRM/Visit/Editor/CRMNewVisitAndFollowRegisterViewController.h"
#include "Profession/CRM/Visit/Editor/CRMRecordEditorRegistration.h"
#include "Profession/CRM/Visit/Model/CRMBaseStoraageKeymodel.h"
#include "Profession/CRM/Visit/Model/CRMDraftData.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"

#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/PelmoObjectMemoryModel.h"
#include "UIKit/QVRImageSelectResult.h"
#include "UIKit/QVRTextView.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "GatewayAttendance.h"
#include "GatewayCrmRecordEditor.h"
#include "GatewayCrmVisits.h"
#include "GatewayMessages.h"
#include "GatewayOutbox.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"

// The inherited members exist only after the base SetUp, so a derived fixture has to call this
// SetUp before it uses any helper.
class CRMRecordEditorTest : public CRMScreensTest {
protected:
    static void SetUpTestSuite()
    {
        // The suite hook runs again for each suite built on this fixture, while the static keeps
        // the registrations to once per process. The base hook below is called every time, because
        // this function hides it.
        static bool once = [] {
            FileTransferRegistration::registerWithHub();
            AccountRegistration::registerUserModule();
            PelmoMainModule::mainModule()->nobusinessConfig();
            CRMRecordEditorRegistration::registerScreens();
            return true;
        }();
        Q_UNUSED(once)
        CRMScreensTest::SetUpTestSuite();
    }

    void SetUp() override
    {
        CRMScreensTest::SetUp();
        attendance = std::make_unique<GatewayAttendance>(gateway);
        attendance->install();
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        // Takes references to the client and message gateways, so both must exist first and
        // outlive it. The editor's gateway below depends on this one in turn.
        visits = std::make_unique<GatewayCrmVisits>(gateway, *crm, *messages);
        visits->install();
        outbox = std::make_unique<GatewayOutbox>(gateway);
        outbox->install();
        editorGateway = std::make_unique<GatewayCrmRecordEditor>(gateway, *crm, *visits, *messages);
        editorGateway->install(*outbox);
        QVRDBHelper *db = hub.dbModule();
        for (const QVRRecordClass *cls : {&QVRRecordClass::of<PelmoMsgSenderModel>(), &QVRRecordClass::of<CRMDraftData>(),
                                          &QVRRecordClass::of<FileUploadRequest>(),
                                          &QVRRecordClass::of<PelmoUploadFileModel>(),
                                          &QVRRecordClass::of<PelmoObjectMemoryModel>()}) {
            db->createTableWithModelClass(*cls);
            // An empty condition deletes every row. Rows from an earlier test would otherwise be
            // counted by outboxEntries() and drafts().
            db->deleteWithClass(*cls, QVRDBWhere());
        }
        // The hub's module is kept before it is replaced, so that TearDown can put it back for
        // other suites.
        savedOutbox = hub.msgSenderMoudle();
        hub.setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
        maps->reachable = true;
        // Any coordinate gets the same address and the same two place names, so results do not
        // depend on the exact fix.
        maps->search->reverse = [](const QGeoCoordinate &c) {
            return resultAround(c, QStringLiteral("杭州市西湖区文一路8号"), {QStringLiteral("总部大楼"), QStringLiteral("文一广场")});
        };
        clients = crm->clients();
        UIViewControllerPelmo::setCoId(home->viewControllers().first(), kCoId);
    }

    void TearDown() override
    {
        // The base goes first, while the gateways and the sender module are still there. After
        // that the gateways are freed in reverse order, users before the ones they refer to.
        CRMScreensTest::TearDown();
        hub.setMsgSenderMoudle(savedOutbox);
        editorGateway.reset();
        outbox.reset();
        visits.reset();
        messages.reset();
        attendance.reset();
    }

    // The editor presented over the root screen; a new visit is located.
    CRMNewVisitAndFollowRegisterViewController *open(
        const std::function<void(CRMNewVisitAndFollowRegisterViewController *)> &prepare = {}, bool locate = true)
    {
        auto *screen = qobject_cast<CRMNewVisitAndFollowRegisterViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(
                CRMNewVisitAndFollowRegisterViewController::kIdentifier));
        // A fatal assertion cannot be used in a function that returns a value, so the failure is
        // recorded and null returned.
        EXPECT_TRUE(screen);
        if (!screen)
            return nullptr;
        // Starts from zero on each call, so the count belongs to the editor opened last.
        finished = 0;
        screen->setFinishActionCallback([this](const QVariant &) { ++finished; });
        // Runs before the screen is presented, so that what it sets is already there when the
        // editor appears.
        if (prepare)
            prepare(screen);
        home->viewControllers().first()->presentViewController(new BaseNavViewController(screen), false);
        ScreenTestHelpers::settle();
        // Only a new visit is located; with locate set to false the test drives the position
        // itself.
        if (locate && screen->isVisit() && screen->draftType()) {
            // The order matters: a fix sent before the editor listens would reach nobody, and the
            // search can be answered only once a request is pending. Each wait allows up to 20
            // seconds.
            EXPECT_TRUE(QTest::qWaitFor([&] { return maps->source->onFix != nullptr; }, 20000));
            maps->fix(kHereLat, kHereLon);
            EXPECT_TRUE(QTest::qWaitFor([&] { return !maps->search->pending.isEmpty(); }, 20000));
            maps->search->answerAll();
            EXPECT_TRUE(QTest::qWaitFor([&] {
                return screen->placeState() == CRMNewVisitAndFollowRegisterViewController::PlaceState::Found;
            }, 20000));
        }
        return screen;
    }
    bool presented() const
    {
        // The editor may be presented by the navigation controller or by its root screen, so both
        // are asked.
        return home->presentedViewController() != nullptr
            || home->viewControllers().first()->presentedViewController() != nullptr;
    }
    bool closed() { return QTest::qWaitFor([&] { return !presented(); }, 20000); }

    // A seeded client of zhangwei's, with or without an office address.
    QJsonObject client(bool withOffice) const
    {
        for (const QJsonObject &c : clients) {
            // The followers are split into whole ids, because a plain text search would also find
            // "10001" inside "210001".
            const QStringList followers = c.value("mids").toString().split(QLatin1Char(','));
            if (followers.contains(kMid) && editorGateway->hasOffice(c.value("customerId").toString()) == withOffice)
                return c;
        }
        // An empty object means that no seeded client fits; its customerId then reads as an empty
        // string.
        return {};
    }
    static void choose(CRMNewVisitAndFollowRegisterViewController *screen, const QJsonObject &c,
                       const QString &status = QStringLiteral("2"))
    {
        // Passes the choice straight to the editor, without opening the client picker, with just
        // the id, name and status filled in.
        auto picked = std::make_shared<CRMClientData>();
        picked->customerId = c.value("customerId").toString();
        picked->customerName = c.value("customerName").toString();
        picked->busiStatus = status;
        screen->clientChosen(QVariant::fromValue(picked));
    }
    static QVariant picture(Qt::GlobalColor colour = Qt::darkCyan)
    {
        auto picked = std::make_shared<QVRImageSelectResult>();
        QImage image(120, 80, QImage::Format_RGB32);
        image.fill(colour);
        picked->setImage(image);
        // The colour's number becomes part of the name, so two colours give two files; the default
        // darkCyan gives IMG_16.JPG.
        picked->setFilename(QStringLiteral("IMG_%1.JPG").arg(int(colour)));
        return QVariant::fromValue(picked);
    }
    // Counts entries of all kinds, whichever request they belong to.
    int outboxEntries() const { return int(hub.dbModule()->rowCount<PelmoMsgSenderModel>()); }
    int drafts() const { return int(hub.dbModule()->rowCount<CRMDraftData>()); }
    std::shared_ptr<CRMDraftData> storedDraft() const
    {
        // Selects by user alone, so the result is unambiguous only while that user has a single
        // draft.
        return hub.dbModule()->searchSingle<CRMDraftData>(QVRDBWhere(QStringLiteral("userMid=?"), {kMid}));
    }
    QString toast() const { return ScreenTestHelpers::visibleToastText(window.get()); }

    std::unique_ptr<GatewayAttendance> attendance;
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayCrmVisits> visits;
    std::unique_ptr<GatewayOutbox> outbox;
    std::unique_ptr<GatewayCrmRecordEditor> editorGateway;
    // Holds the previous module alive while the hub uses the test's own.
    std::shared_ptr<PelmoMsgSenderModuleProtocol> savedOutbox;
    QList<QJsonObject> clients;
    // How often the editor has called its finish callback since the last open().
    int finished = 0;
};
