// A program of its own, as it leaves a stored login behind.
// The record editor inside the whole program, opened by identifier as the
// record feeds open it: a visit with two photos and its place published
// through the outbox and stored by the gateway; a draft saved, reopened and
// synced to the server. With ZO_E2E_SCREENSHOT_DIR set, the editor, the
// guide page and the calendar are saved there.

#include "Core/App/PelmoAppDelegate.h"
#include "Core/App/PelmoWindow.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Profession/CRM/Model/CRMClientData.h"
#include "Profession/CRM/Visit/Editor/CRMCalendarView.h"
#include "Profession/CRM/Visit/Editor/CRMNewVisitAndFollowRegisterViewController.h"
#include "Profession/CRM/Visit/Editor/CRMVisitGuidePageViewController.h"
#include "Profession/CRM/Visit/Model/CRMDraftData.h"

#include "../E2eLaunch.h"
#include "FakeGateway.h"
#include "GatewayAccount.h"
#include "GatewayAttendance.h"
#include "GatewayCrm.h"
#include "GatewayCrmRecordEditor.h"
#include "GatewayCrmVisits.h"
#include "GatewayMessages.h"
#include "GatewayOutbox.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "UIKit/QVRImageSelectResult.h"
#include "UIKit/QVRTextView.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using Editor = CRMNewVisitAndFollowRegisterViewController;

// Makes a picked photo in memory, wrapped as a shared pointer in a QVariant for addFile. The
// colour's enum value goes into the file name, so two photos of one visit differ in name as well:
// darkCyan gives VISIT_16.JPG and darkYellow VISIT_18.JPG.
QVariant photo(Qt::GlobalColor colour)
{
    auto picked = std::make_shared<QVRImageSelectResult>();
    QImage image(640, 480, QImage::Format_RGB32);
    // A QImage made from a size and format starts with uninitialised pixels, so the fill is what
    // gives it defined content.
    image.fill(colour);
    picked->setImage(image);
    picked->setFilename(QStringLiteral("VISIT_%1.JPG").arg(int(colour)));
    return QVariant::fromValue(picked);
}

}  // namespace

// Runs the editor twice against one client: first a visit, followed until the gateway holds it,
// then a draft, followed through the local database and on to the gateway. An editor that has
// closed says nothing about delivery, so each part waits for the gateway separately after the
// screen is gone.
TEST(CrmRecordEditorWholeProgram, AVisitIsPublishedAndADraftIsSavedReopenedAndSynced)
{
    // Declared first and so destroyed last: the gateway parts below are references obtained from
    // it.
    E2eLaunch::Run run;
    FakeGateway &gateway = run.gateway;
    ASSERT_TRUE(run.startGateway());
    GatewayMessages &messages = run.install<GatewayMessages>();
    GatewayOutbox &outbox = run.install<GatewayOutbox>();
    run.install<GatewayWorkBench>();
    // The order matters from here: the visits part takes the client and message parts, and the
    // editor part takes all three. The editor part is added and then installed by hand because its
    // install needs the outbox.
    GatewayCrm &crm = run.install<GatewayCrm>();
    GatewayCrmVisits &visits = run.install<GatewayCrmVisits>(crm, messages);
    GatewayCrmRecordEditor &editorGateway = run.add<GatewayCrmRecordEditor>(crm, visits, messages);
    editorGateway.install(outbox);
    run.install<GatewayAttendance>();
    E2eLaunch::usePushWakeUp(gateway);
    E2eLaunch::useSeededPosition();

    ASSERT_TRUE(run.logIn(QStringLiteral("zhangwei"), QStringLiteral("zhang123")));
    PelmoWindow *window = run.window();
    ScreenTestHelpers::settle();
    // Kept for the whole test: both the visit and the draft editors are presented from this
    // screen, and the guide page is pushed on its navigation stack.
    ViewController *below = ScreenTestHelpers::topScreen(window);
    ASSERT_TRUE(below);

    QJsonObject client;
    // Takes the first client that lists 10001 among its members. Splitting at the commas compares
    // whole identifiers: a list such as "110001,10003" contains the text 10001 but does not match.
    for (const QJsonObject &c : crm.clients())
        if (client.isEmpty() && c.value("mids").toString().split(',').contains(QStringLiteral("10001")))
            client = c;
    ASSERT_FALSE(client.isEmpty());
    const auto picked = std::make_shared<CRMClientData>();
    picked->customerId = client.value("customerId").toString();
    picked->customerName = client.value("customerName").toString();
    picked->busiStatus = QStringLiteral("2");

    // The prepare step runs before the editor is presented, so a draft is already set when the
    // screen comes up. An empty function skips that step, and a null return means the identifier
    // gave no editor.
    const auto openEditor = [&](const std::function<void(Editor *)> &prepare) {
        auto *editor = qobject_cast<Editor *>(ControllerManager::instantiateViewControllerWithIdentifier(Editor::kIdentifier));
        if (editor && prepare)
            prepare(editor);
        if (editor)
            below->presentViewController(new BaseNavViewController(editor), false);
        ScreenTestHelpers::settle();
        return editor;
    };
    // Tells only that an editor is no longer the top screen, for up to 30 seconds of waiting.
    const auto editorGone = [&] {
        return waitUntil([&] { return !qobject_cast<Editor *>(ScreenTestHelpers::topScreen(window)); }, 30000);
    };

    // A visit: located over the seeded position, two photos, the office question answered.
    Editor *editor = openEditor({});
    ASSERT_TRUE(editor);
    // Publishing waits for the place, as the stored record is later expected to have a filled
    // adName. On a timeout the label's text shows how far locating got.
    ASSERT_TRUE(waitUntil([&] { return editor->placeState() == Editor::PlaceState::Found; }, 30000))
        << qPrintable(editor->timePlaceLab()->text());
    editor->clientChosen(QVariant::fromValue(picked));
    editor->textView()->setText(QStringLiteral("整机演示完成，客户确认下月采购"));
    editor->addFileSubview()->addFile(photo(Qt::darkCyan));
    editor->addFileSubview()->addFile(photo(Qt::darkYellow));
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("crm-editor-visit"));
    const qsizetype before = visits.recordIds().size();
    editor->achieveAction();
    // The question is optional here: if no alert shows within five seconds the test goes on, and
    // the check on the closed editor decides.
    if (waitUntil([] { return ScreenTestHelpers::visibleAlert() != nullptr; }, 5000)) {
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    }
    ASSERT_TRUE(editorGone());
    // The world's schedule may add colleagues' records meanwhile: ours is found by its text.
    QJsonObject stored;
    // The editor can close before the outbox has delivered, so the gateway's records are searched
    // again on every poll until the text turns up.
    ASSERT_TRUE(waitUntil([&] {
        for (const QString &id : visits.recordIds())
            if (visits.record(id).value("content").toString() == QStringLiteral("整机演示完成，客户确认下月采购"))
                stored = visits.record(id);
        return !stored.isEmpty();
    }, 30000));
    // Greater than, not exactly one more, because the schedule can add records in the same time.
    EXPECT_GT(visits.recordIds().size(), before);
    EXPECT_EQ(stored.value("files").toArray().size(), 2);
    EXPECT_EQ(stored.value("mid").toString(), QStringLiteral("10001"));
    EXPECT_FALSE(stored.value("adName").toString().isEmpty());
    EXPECT_FALSE(stored.value("recordDate").toString().isEmpty());

    // A draft with a photo: saved, reopened from its row, synced.
    QVRDBHelper *db = QVRDBHelper::shareDBHelper();
    editor = openEditor({});
    ASSERT_TRUE(waitUntil([&] { return editor->placeState() == Editor::PlaceState::Found; }, 30000));
    editor->clientChosen(QVariant::fromValue(picked));
    editor->textView()->setText(QStringLiteral("先存草稿"));
    editor->addFileSubview()->addFile(photo(Qt::darkMagenta));
    // In this state the call leaves a stored draft and closes the editor; the row is looked up
    // next.
    editor->depositAndDeleteDraft();
    ASSERT_TRUE(editorGone());
    auto draft = db->searchSingle<CRMDraftData>(QVRDBWhere(QStringLiteral("userMid=?"), {QStringLiteral("10001")}));
    ASSERT_TRUE(draft);
    // Hands over the row just read from the database, so the photo and text checked below must
    // come from what was stored, not from the closed editor.
    editor = openEditor([&](Editor *e) {
        e->setDraftType(false);
        e->setProperty("draftData", QVariant::fromValue(draft));
    });
    ASSERT_TRUE(editor);
    EXPECT_EQ(editor->addFileSubview()->getFilesCount(), 1);
    EXPECT_EQ(editor->textView()->text(), QStringLiteral("先存草稿"));
    E2eLaunch::saveScreenshot(window, QStringLiteral("crm-editor-draft"));
    editor->synWeb();
    ASSERT_TRUE(editorGone());
    // Exactly one draft for this member: a second upload of the same draft would make the wait
    // fail.
    ASSERT_TRUE(waitUntil([&] { return editorGateway.draftIds(QStringLiteral("10001")).size() == 1; }, 30000));
    // Read again because the object in hand was loaded before the sync. The fresh row must carry
    // the identifier the gateway gives for the draft.
    draft = db->searchSingle<CRMDraftData>(QVRDBWhere(QStringLiteral("userMid=?"), {QStringLiteral("10001")}));
    ASSERT_TRUE(draft);
    EXPECT_EQ(draft->id, editorGateway.draftIds(QStringLiteral("10001")).first());
    // One row in all: the sync has to keep to the existing draft and not store a second one beside
    // it.
    EXPECT_EQ(db->rowCount<CRMDraftData>(), 1);

    // The guide page and the calendar, for the eye.
    auto *guide = ControllerManager::instantiateViewControllerWithIdentifier(CRMVisitGuidePageViewController::kIdentifier);
    ASSERT_TRUE(guide);
    below->navigationController()->pushViewController(guide, false);
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(window, QStringLiteral("crm-guide"));
    below->navigationController()->popViewController(false);
    // The pointer owns the calendar and deletes it at the end. It is shown and pictured by itself,
    // not as part of the program's window.
    std::unique_ptr<CRMCalendarView> calendar(CRMCalendarView::defaultCalendar(QPoint()));
    calendar->show();
    ScreenTestHelpers::settle();
    E2eLaunch::saveScreenshot(calendar.get(), QStringLiteral("crm-calendar"));
    // Lets the traffic come to rest before the run is torn down.
    E2eLaunch::waitForQuiet(gateway);
}
