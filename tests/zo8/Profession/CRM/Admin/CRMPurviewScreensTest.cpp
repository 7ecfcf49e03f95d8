// The management menu, the permission list, its editor and the owner
// chooser, driven as an administrator would against the gateway.

#include "CRMAdminFixture.h"

#include "GatewayResponse.h"

#include "Profession/CRM/Admin/CRMClientFollowPossessorViewController.h"
#include "Profession/CRM/Admin/CRMClientManageViewController.h"
#include "Profession/CRM/Admin/CRMPurviewManageViewController.h"
#include "Profession/CRM/Admin/CRMPurviewSettingViewController.h"

#include "Core/Model/Contact/DepartmentData.h"
#include "UIKit/QVRAutoRefreshFootControl.h"
#include "UIKit/QVRPullRefreshHeadControl.h"

#include "ui/Label.h"

namespace {

// Sets only the two fields the permission screens are given here; everything else in the contact
// keeps its default.
std::shared_ptr<ContactData> person(const QString &mid, const QString &name)
{
    auto p = std::make_shared<ContactData>();
    p->mid = mid;
    p->mName = name;
    return p;
}

// Fills id and name only. The id is a number here, while the gateway carries department ids as
// comma text, as with "777" in the failed save below.
std::shared_ptr<DepartmentData> department(qint64 id, const QString &name)
{
    auto d = std::make_shared<DepartmentData>();
    d->departmentId = id;
    d->departmentName = name;
    return d;
}

}  // namespace

// Runs the menu in modes 0, 1 and 2, which give 5, 1 and 0 rows. Rows are addressed as {section,
// row}, so {0, 4} is the fifth row of the first section.
TEST_F(CRMAdminTest, TheMenuShowsItsRowsByModeAndOpensThem)
{
    auto *menu = open<CRMClientManageViewController>(CRMClientManageViewController::kIdentifier, {{"type", 0}});
    TableView *table = menu->tableView();
    ASSERT_EQ(menu->numberOfRowsInSection(table, 0), 5);
    EXPECT_EQ(menu->heightForRow(table, {0, 1}), 37);
    // A spacer opens nothing; the last row opens the deleted clients.
    menu->didSelectRow(table, {0, 1});
    // The spacer at row 1 still receives the tap; the check is that the stack stays as it was.
    EXPECT_EQ(top(), menu);
    menu->didSelectRow(table, {0, 4});
    ASSERT_NE(top(), menu);
    // The screen is compared by class name through its meta object, so the test needs no cast to
    // that type.
    EXPECT_EQ(QString::fromLatin1(top()->metaObject()->className()), QStringLiteral("CRMDeleteClientListViewController"));
    // Each opened screen has to go before the next tap, otherwise top() could still answer with
    // the previous one and a tap that opened nothing would pass.
    home->popViewController(false);
    ScreenTestHelpers::settle();
    menu->didSelectRow(table, {0, 2});
    ASSERT_EQ(top()->objectName(), QStringLiteral("CRMClientInformationSettingViewController"));
    // The menu hands its own type on to the settings screen: 0 here, 1 from the expense menu
    // further down.
    EXPECT_EQ(top()->property("type").toULongLong(), 0u);
    home->popViewController(false);
    menu->didSelectRow(table, {0, 0});
    EXPECT_EQ(top()->objectName(), CRMPurviewManageViewController::kIdentifier);
    home->popToRootViewController(false);

    // Mode 1 has a single row, and that row leads to the same kind of settings screen with type 1.
    // The index {0, 0} therefore means something else than in mode 0, where it opens the
    // permission list.
    auto *expense = open<CRMClientManageViewController>(CRMClientManageViewController::kIdentifier, {{"type", 1}});
    ASSERT_EQ(expense->numberOfRowsInSection(expense->tableView(), 0), 1);
    EXPECT_EQ(expense->cell1Lab(), QStringLiteral("报销单自定义"));
    expense->didSelectRow(expense->tableView(), {0, 0});
    EXPECT_EQ(top()->property("type").toULongLong(), 1u);
    home->popToRootViewController(false);
    // A mode other than 0 and 1 gives an empty table and does not fall back to the client menu.
    auto *other = open<CRMClientManageViewController>(CRMClientManageViewController::kIdentifier, {{"type", 2}});
    EXPECT_EQ(other->numberOfRowsInSection(other->tableView(), 0), 0);
}

// Follows one permission from the editor through the outbox to the gateway and back into the list,
// which must grow from 1 entry to 2 without a refresh by the test.
TEST_F(CRMAdminTest, APermissionSavedInTheEditorShowsInTheListOnceSent)
{
    auto *list = open<CRMPurviewManageViewController>(CRMPurviewManageViewController::kIdentifier);
    ASSERT_TRUE(waitFor([&] { return list->datas().size() == 1; }));
    // Request values reach the gateway as text, hence the string "100" for the page size.
    EXPECT_EQ(gateway.lastRequest(1518)->value("size"), QStringLiteral("100"));
    EXPECT_EQ(list->currentPage(), 1);

    list->rightBtnClickAction();
    auto *editor = qobject_cast<CRMPurviewSettingViewController *>(top());
    ASSERT_TRUE(editor);
    // Nothing chosen: refused before anything goes out.
    editor->saveAction();
    // A name in the field is not enough: the member's id is still unset, so this second save is
    // refused as well and the count below stays 0 for both attempts.
    editor->textName()->setText(QStringLiteral("李娜"));
    editor->saveAction();
    EXPECT_EQ(gateway.requests(1520).size(), 0);

    // Choosing is the picker's; its outcome is what the editor keeps.
    editor->setProperty("empId", kLi);
    // The map has the same three keys the owner chooser hands out when it completes. A rename in
    // one of the two screens has to be made in the other and here.
    editor->chooserFinished(QVariantMap{{"datas", QVariant::fromValue(QList<std::shared_ptr<ContactData>>{person(kMid, "张伟")})},
                                        {"authority", false},
                                        {"selectDeparts", QVariant::fromValue(QList<std::shared_ptr<DepartmentData>>{})}});
    EXPECT_EQ(editor->count()->text(), QStringLiteral("1人"));
    // The editor lives in this thread, so the default connection type runs the save at once,
    // before invokeMethod returns.
    QMetaObject::invokeMethod(editor, [editor] { editor->saveAction(); });
    // A save that succeeds closes the editor by itself; the test never pops it.
    ASSERT_TRUE(waitFor([&] { return top() == list; }));
    EXPECT_EQ(admin->permission(kLi).value("mids").toString(), kMid);
    ASSERT_TRUE(waitFor([&] { return list->datas().size() == 2; }));
    EXPECT_EQ(list->datas().last()->empNames, QStringLiteral("张伟"));
    // The entry is still counted after the server has taken the permission, so a sent save leaves
    // one row in the outbox, not none.
    EXPECT_EQ(outboxEntries(CRMAdminRequests::kPermissionOutboxKind), 1);
}

// Covers two rules: ids the device cannot resolve must survive an edit, and a retry after a
// refusal must reuse its outbox entry instead of adding a second.
TEST_F(CRMAdminTest, AFailedSaveGoesAgainAsTheSameEntryKeepingIdsTheDeviceDoesNotKnow)
{
    // The stored range names a colleague and a department this device has never seen.
    gateway.on(1519, [](const GatewayRequest &) {
        return QJsonObject{{"ret", 0},
                           {"object", QJsonObject{{"mid", "10002"}, {"mids", "10001,88888"}, {"dpIds", "777"}}}};
    });
    auto entry = std::make_shared<CRMPurviewData>();
    entry->mid = kLi;
    entry->mName = QStringLiteral("李娜");
    entry->empNames = QStringLiteral("张伟");
    auto *editor = open<CRMPurviewSettingViewController>(
        CRMPurviewSettingViewController::kIdentifier, {{"deleAndAdd", true}, {"datas", QVariant::fromValue(entry)}});
    // Of the two ids in "10001,88888" only the first resolves to a contact, so contacts() holds 1
    // while the label counts 2. Department 777 is not counted among the people.
    ASSERT_TRUE(waitFor([&] { return editor->contacts().size() == 1; }));
    EXPECT_EQ(editor->count()->text(), QStringLiteral("2人"));

    // The refusal has to be in place before the save, so that the first request meets it.
    outbox->refuse(1520, -5, QStringLiteral("稍后再试"));
    editor->saveAction();
    // isRepeat() is true while a save is under way. It must drop again after a failure, or the
    // second save below could not go out.
    ASSERT_TRUE(waitFor([&] { return !editor->isRepeat(); }));
    ASSERT_EQ(gateway.requests(1520).size(), 1);
    // Both ids go back in their stored order, including the one without a contact. Sending only
    // the resolved people would silently take 88888 out of the member's range.
    EXPECT_EQ(gateway.lastRequest(1520)->value("mids"), QStringLiteral("10001,88888"));
    EXPECT_EQ(gateway.lastRequest(1520)->value("scDpIds"), QStringLiteral("777"));
    EXPECT_EQ(top(), editor);

    // The refusal is replaced before the retry; with it still active the second save would fail in
    // the same way.
    outbox->setAnswer(1520, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    outbox->publish(1520);
    // Everyone: only "all" goes, the departments stay in memory.
    editor->setAuthority(true);
    // The label is read after a reload of the table, once the switch to everyone has been made.
    editor->tableView()->reloadData();
    EXPECT_EQ(editor->count()->text(), QStringLiteral("所有人的客户"));
    QMetaObject::invokeMethod(editor, [editor] { editor->saveAction(); });
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1520).size() == 2; }));
    EXPECT_EQ(gateway.lastRequest(1520)->value("mids"), QStringLiteral("all"));
    // The key must be absent, not merely empty, when the range is everyone.
    EXPECT_FALSE(gateway.lastRequest(1520)->pairs.contains("scDpIds"));
    ASSERT_TRUE(waitFor([&] { return top() != editor; }));
    // Two requests went out, yet one entry exists: the retry took over the row of the refused
    // save.
    EXPECT_EQ(outboxEntries(CRMAdminRequests::kPermissionOutboxKind), 1);
}

TEST_F(CRMAdminTest, DeletingAPermissionReloadsTheList)
{
    auto *list = open<CRMPurviewManageViewController>(CRMPurviewManageViewController::kIdentifier);
    ASSERT_TRUE(waitFor([&] { return list->datas().size() == 1; }));
    list->didSelectRow(list->tableView(), {0, 0});
    auto *editor = qobject_cast<CRMPurviewSettingViewController *>(top());
    ASSERT_TRUE(editor);
    // Waits until the editor has asked for the member's range, so that the deletion does not
    // overlap with the opening of the screen.
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1519).size() == 1; }));
    editor->deleAction();
    // The deletion is only carried out after the alert is confirmed, and the alert needs a turn of
    // the event loop before its button can be pressed.
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(waitFor([&] { return top() == list && list->datas().isEmpty(); }));
    // One request from opening the list and one after the deletion.
    EXPECT_EQ(gateway.requests(1518).size(), 2);
}

TEST_F(CRMAdminTest, AFailedPullToRefreshEndsItsControl)
{
    auto *list = open<CRMPurviewManageViewController>(CRMPurviewManageViewController::kIdentifier);
    ASSERT_TRUE(waitFor([&] { return list->datas().size() == 1; }));
    // The answer changes only after the first load, so there is an entry on screen that the failed
    // refresh could lose.
    gateway.on(1518, [](const GatewayRequest &) { return QJsonObject{{"ret", -7}, {"msg", "忙"}}; });
    ASSERT_TRUE(list->headView()->refresh());
    // Both conditions are needed: the request count alone is reached while the control may still
    // be spinning.
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1518).size() == 2 && !list->headView()->loading(); }));
    EXPECT_FALSE(list->loading());
    // A failed first page leaves the old entries standing; they are replaced only by a successful
    // answer.
    EXPECT_EQ(list->datas().size(), 1);
}

TEST_F(CRMAdminTest, TheOwnerChooserAddsClearsAndSwitchesToEveryone)
{
    QVariant handed;
    auto *chooser = open<CRMClientFollowPossessorViewController>(
        CRMClientFollowPossessorViewController::kIdentifier,
        {{"datas", QVariant::fromValue(QList<std::shared_ptr<ContactData>>{person(kLi, "李娜"), person(kWang, "王强")})},
         {"selectDeparts", QVariant::fromValue(QList<std::shared_ptr<DepartmentData>>{department(30001, "总经办")})}});
    chooser->setFinishActionCallback([&handed](const QVariant &v) { handed = v; });
    TableView *table = chooser->tableView();
    // Colleagues and departments share one section: 2 people and 1 department make 3 rows.
    EXPECT_EQ(chooser->numberOfRowsInSection(table, 0), 3);
    EXPECT_EQ(chooser->heightForHeaderInSection(table, 0), 40);

    // People without departments replace both; no people clears the colleagues.
    const QList<std::shared_ptr<ContactData>> one{person(kMid, "张伟")};
    const QList<std::shared_ptr<DepartmentData>> none;
    // Two lists arrive at once, and an empty one counts as a choice: no departments here means the
    // earlier department goes.
    chooser->pickerFinished(&one, &none);
    EXPECT_EQ(chooser->datas().size(), 1);
    EXPECT_TRUE(chooser->selectDeparts().isEmpty());
    const QList<std::shared_ptr<ContactData>> nobody;
    const QList<std::shared_ptr<DepartmentData>> sales{department(30003, "产品部")};
    chooser->pickerFinished(&nobody, &sales);
    EXPECT_TRUE(chooser->datas().isEmpty());
    EXPECT_EQ(chooser->selectDeparts().size(), 1);
    // With no colleagues left, row 0 is the department. Removing it empties the table, and the
    // header height falls from 40 to 0.
    chooser->removeRow(0);
    EXPECT_EQ(chooser->heightForHeaderInSection(table, 0), 0);

    chooser->seePossessorAction();
    EXPECT_TRUE(chooser->authority());
    chooser->rightBtnClickAction();  // everyone already: no picker
    EXPECT_EQ(top(), chooser);
    chooser->completeAction();
    const QVariantMap result = handed.toMap();
    // The switch to everyone is handed over along with both lists, so the receiver has to look at
    // "authority" before it uses them.
    EXPECT_TRUE(result.value("authority").toBool());
    EXPECT_TRUE(result.contains("datas"));
    EXPECT_TRUE(result.contains("selectDeparts"));
}

TEST_F(CRMAdminTest, PermissionsPageByAHundredAndAPageOneReloadReplacesThem)
{
    gateway.on(1518, [](const GatewayRequest &r) {
        QJsonArray list;
        const int page = r.value("page").toInt();
        // Page 1 is exactly full and later pages are empty, the case in which the list cannot know
        // from the first answer that nothing follows.
        for (int i = 0; i < (page == 1 ? 100 : 0); ++i)
            list.append(QJsonObject{{"mid", QString::number(20000 + i)}, {"mName", "同事"}, {"empNames", "所有人"}});
        return QJsonObject{{"ret", 0}, {"list", list}};
    });
    auto *list = open<CRMPurviewManageViewController>(CRMPurviewManageViewController::kIdentifier);
    ASSERT_TRUE(waitFor([&] { return list->datas().size() == 100; }));
    // 100 entries for a page size of 100 mean there may be more; the empty second page is what
    // clears the flag.
    EXPECT_TRUE(list->footView()->hasMore());
    list->refreshControlBeginLoad(list->footView());
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1518).size() == 2 && !list->loading(); }));
    EXPECT_EQ(gateway.lastRequest(1518)->value("page"), QStringLiteral("2"));
    EXPECT_EQ(list->datas().size(), 100);
    // The page number advances even though page 2 brought nothing: 100 + 0 entries, page 2.
    EXPECT_EQ(list->currentPage(), 2);
    EXPECT_FALSE(list->footView()->hasMore());
    list->update();
    ASSERT_TRUE(waitFor([&] { return gateway.requests(1518).size() == 3 && list->currentPage() == 1; }));
    // Appending would give 200 here. A reload of page 1 has to replace what is shown.
    EXPECT_EQ(list->datas().size(), 100);
    // An entry shown as everyone's presets the editor before its own answer.
    list->didSelectRow(list->tableView(), {0, 0});
    auto *editor = qobject_cast<CRMPurviewSettingViewController *>(top());
    ASSERT_TRUE(editor);
    // Checked without waiting, so the value comes from the list entry's text "所有人" and not from
    // the gateway's answer about the range.
    EXPECT_TRUE(editor->authority());
}

// A save the server took whose answer was lost: the next 保存 asks the
// member's range first, finds it as sent and sends nothing again.
TEST_F(CRMAdminTest, ASaveWhoseAnswerWasLostIsLookedUpBeforeItGoesAgain)
{
    CRMRegistration::registerWithHub();
    // Keeps the handler that was active until now, so that normal answers can be restored before
    // the second save.
    const FakeGateway::RawHandler save = gateway.loseAnswers(1520);
    auto *list = open<CRMPurviewManageViewController>(CRMPurviewManageViewController::kIdentifier);
    ASSERT_TRUE(waitFor([&] { return list->datas().size() == 1; }));
    list->rightBtnClickAction();
    auto *editor = qobject_cast<CRMPurviewSettingViewController *>(top());
    ASSERT_TRUE(editor);
    editor->textName()->setText(QStringLiteral("李娜"));
    editor->setProperty("empId", kLi);
    editor->chooserFinished(QVariantMap{{"datas", QVariant::fromValue(QList<std::shared_ptr<ContactData>>{person(kMid, "张伟")})},
                                        {"authority", false},
                                        {"selectDeparts", QVariant::fromValue(QList<std::shared_ptr<DepartmentData>>{})}});
    editor->saveAction();
    ASSERT_TRUE(waitFor([&] { return !editor->isRepeat(); }));
    ASSERT_EQ(gateway.requests(1520).size(), 1);
    // The state the test is after: the server holds the new range, while the editor saw no answer
    // and stays open.
    EXPECT_EQ(admin->permission(kLi).value("mids").toString(), kMid);
    EXPECT_EQ(top(), editor);

    gateway.onRaw(1520, save);
    // Counted just before the second save, because opening the list has already caused requests of
    // this kind.
    const qsizetype asked = gateway.requests(1518).size();
    QMetaObject::invokeMethod(editor, [editor] { editor->saveAction(); });
    ASSERT_TRUE(waitFor([&] { return top() == list; }));
    // The lookup uses the list request 1518, so its count must rise while 1520 stays at one. The
    // editor closes although nothing was sent a second time.
    EXPECT_GT(gateway.requests(1518).size(), asked);
    EXPECT_EQ(gateway.requests(1520).size(), 1);
    EXPECT_EQ(outboxEntries(CRMAdminRequests::kPermissionOutboxKind), 1);
}
