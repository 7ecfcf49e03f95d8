// The client form against the fake gateway: a new client with every kind of
// field saved through the outbox, the save guards, a failed save sent again
// from its outbox entry, a stored client's leave question and its deletion,
// the contact-person editor, the cells' limits and heights, and the
// phone-book import in both modes.

#include "../../../ChosenFontSizeFixture.h"
#include "../Screens/CRMScreensFixture.h"
#include "../../../../platform/ui/HandInput.h"
#include "../../../../platform/ui/WheelInput.h"

#include "Profession/CRM/Form/CRMClientFormCells.h"
#include "Profession/CRM/Form/CRMClientNewOrEditTabelViewController.h"
#include "Profession/CRM/Form/CRMLinkMansInfoViewController.h"
#include "Profession/CRM/Form/CRMPhoneViewController.h"
#include "Profession/Contact/Model/LocalPhoneContactData.h"
#include "Profession/CRM/Model/CRMLinkData.h"
#include "Profession/CRM/Statistics/CRMStatisticalDetailsListViewController.h"
#include "Profession/CRM/Visit/Cells/CRMFeedHeadCells.h"
#include "Profession/CRM/Visit/Model/CRMDraftData.h"
#include "Profession/CRM/Visit/Model/CRMVisitData.h"
#include "Profession/CRM/Visit/Screens/CRMFollowRecordViewController.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Core/Network/NetErrorHandle.h"
#include "Profession/Message/Sender/PelmoOutboxFailures.h"

#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"

#include "UIKit/QVRLinkShowTool.h"
#include "UIKit/QVRPullRefreshHeadControl.h"

#include "GatewayCrmAdmin.h"
#include "GatewayCrmVisits.h"
#include "GatewayMessages.h"
#include "GatewayOutbox.h"
#include "GatewayWorkBench.h"

#include "foundation/Dispatch.h"
#include "services/AddressBook.h"
#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/OptionPicker.h"
#include "ui/UIStyle.h"

#include <QApplication>
#include <QFontInfo>
#include <QLabel>
#include <QScopeGuard>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>

// Text as an input method commits it, one key event per character.
static void typeText(QWidget *field, const QString &text)
{
    // The focus is set first, as it would be for a member who types. The events themselves go
    // straight to the field and do not depend on which widget has the focus.
    field->setFocus();
    for (const QChar c : text) {
        // The key code says nothing, the character comes as the event's text, and the field
        // inserts that text. QTest::keyClicks works through Latin-1 characters, so it can serve
        // for digits but not for Chinese names.
        QKeyEvent press(QEvent::KeyPress, Qt::Key_unknown, Qt::NoModifier, QString(c));
        QApplication::sendEvent(field, &press);
    }
}

// Adds to the CRM screens fixture what saving a client needs: the work-bench and outbox handlers
// of the gateway, an empty outbox table and a real sender module in the hub. Tests open a form
// with open() and watch the numbered requests arrive. openTimeline() brings in the record handlers
// for the tests that need the screen below the form.
class CRMClientFormTest : public CRMScreensTest {
protected:
    static void SetUpTestSuite()
    {
        CRMScreensTest::SetUpTestSuite();
        ControllerManager::registerScreen<CRMClientNewOrEditTabelViewController>(
            CRMClientNewOrEditTabelViewController::kIdentifier);
        ControllerManager::registerScreen<CRMLinkMansInfoViewController>(CRMLinkMansInfoViewController::kIdentifier);
    }

    void SetUp() override
    {
        CRMScreensTest::SetUp();
        bench = std::make_unique<GatewayWorkBench>(gateway);
        bench->install();
        outbox = std::make_unique<GatewayOutbox>(gateway);
        outbox->install();
        hub.dbModule()->createTableWithModelClass(QVRRecordClass::of<PelmoMsgSenderModel>());
        // The table may already exist with rows of an earlier test, so it is emptied as well.
        // Several tests count its entries and would otherwise find more than their own.
        hub.dbModule()->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(), QVRDBWhere());
        // The hub outlives a single test, so its present sender is kept here and put back in
        // TearDown().
        savedOutbox = hub.msgSenderMoudle();
        hub.setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
    }
    void TearDown() override
    {
        CRMScreensTest::TearDown();
        hub.setMsgSenderMoudle(savedOutbox);
    }

    // Opens a new client, or a stored one when an id is given, and returns once its loading
    // requests have been seen. The counts run from the last clearRequests(), so a test that opens
    // a second form clears the requests first or waits for the loaded name itself.
    CRMClientNewOrEditTabelViewController *open(const QString &customerId = {})
    {
        auto *form = static_cast<CRMClientNewOrEditTabelViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(CRMClientNewOrEditTabelViewController::kIdentifier));
        if (!customerId.isEmpty())
            form->setProperty("customerId", customerId);
        home->pushViewController(form, false);
        ScreenTestHelpers::settle();
        // The items and their options have answered.
        EXPECT_TRUE(waitForRequests(1528, 3));
        if (!customerId.isEmpty()) {
            EXPECT_TRUE(waitForRequests(1502, 1));
        }
        return form;
    }
    static QVariantMap customerOf(const GatewayRequest &r)
    {
        // The customer travels as a JSON text inside one field of the request, so it has to be
        // parsed a second time before single values can be compared.
        return QJsonDocument::fromJson(r.value(QStringLiteral("customer")).toUtf8()).object().toVariantMap();
    }
    int clientsNamed(const QString &name) const
    {
        int n = 0;
        // The comparison yields 0 or 1, so the sum is the number of clients with exactly this
        // name. The tests use it to tell one stored client from none and from a double save.
        for (const QJsonObject &c : crm->clients())
            n += c.value(QStringLiteral("customerName")).toString() == name;
        return n;
    }

    // The client's 客户跟进记录 pushed, with the gateway's record requests.
    CRMFollowRecordViewController *openTimeline(const QJsonObject &client)
    {
        // The messages have to exist before the visits, which are built on a reference to them.
        // The same goes for crm, made by the base fixture.
        messages = std::make_unique<GatewayMessages>(gateway);
        messages->install();
        visits = std::make_unique<GatewayCrmVisits>(gateway, *crm, *messages);
        visits->install();
        // The timeline keeps records and drafts in the local database, so both tables have to be
        // there before it is pushed.
        for (const QVRRecordClass *cls : {&QVRRecordClass::of<CRMVisitData>(), &QVRRecordClass::of<CRMDraftData>()})
            hub.dbModule()->createTableWithModelClass(*cls);
        auto *timeline = new CRMFollowRecordViewController();
        timeline->setProperty("customerId", client.value(QStringLiteral("customerId")).toString());
        timeline->setProperty("customerName", client.value(QStringLiteral("customerName")).toString());
        UIViewControllerPelmo::setCoId(timeline, kCoId);
        home->pushViewController(timeline, false);
        return timeline;
    }
    // The contact line its header shows; empty when none shows.
    static QString headerLine(CRMFollowRecordViewController *timeline)
    {
        // The cast gives null when there is no such row or it holds another kind of cell. The line
        // then reads as empty, so a test can go on polling while the header is still loading.
        auto *cell = qobject_cast<CRMFollowHeadTableViewCell *>(timeline->tableView()->cellForRow(IndexPath{0, 0}));
        return cell && cell->linkManLab()->isVisible() ? cell->linkManLab()->text() : QString();
    }

    std::unique_ptr<GatewayWorkBench> bench;
    std::unique_ptr<GatewayOutbox> outbox;
    std::shared_ptr<PelmoMsgSenderModuleProtocol> savedOutbox;
    // Declared before visits, which refers to it: members are destroyed in reverse order, so
    // visits goes first.
    std::unique_ptr<GatewayMessages> messages;
    std::unique_ptr<GatewayCrmVisits> visits;
};

// Fills in the form partly through its cells and partly through its own methods, saves it and then
// takes the request apart. It covers what is sent, in which order, and what is left out because it
// was not filled in.
TEST_F(CRMClientFormTest, ANewClientIsSavedWithEveryKindOfField)
{
    auto *form = open();
    TableView *table = form->tableView();
    EXPECT_EQ(form->navigationItem()->title(), QStringLiteral("新建客户"));
    // A new client has four sections and a stored one six. Section 5 of the stored form holds the
    // delete row, as the timeline deletion test shows.
    ASSERT_EQ(form->numberOfSections(table), 4);
    // Name, region, address, status, three items, summary.
    EXPECT_EQ(form->numberOfRowsInSection(table, 0), 8);
    EXPECT_EQ(form->heightForRow(table, IndexPath{0, 7}), 86);
    EXPECT_EQ(form->client()->busiStatus, QStringLiteral("潜在"));
    // A new client starts with one empty contact block and with the member as its only follower.
    ASSERT_EQ(form->links().size(), 1);
    ASSERT_EQ(form->contacts().size(), 1);
    EXPECT_EQ(form->contacts().first()->mid, kMid);

    // Typed into the cells: the text lands in the records.
    auto *name = static_cast<CRMCreateTableViewCell *>(form->cellForRow(table, IndexPath{0, 0}));
    typeText(name->textField(), QStringLiteral("远望科技"));
    EXPECT_EQ(form->client()->customerName, QStringLiteral("远望科技"));
    auto *block = static_cast<CRMCreateClientLinkManGroupTableViewCell *>(form->cellForRow(table, IndexPath{1, 0}));
    typeText(block->field(0), QStringLiteral("赵磊"));
    // The digits go to field 2, which is the mobile number; field 0 above is the name. The cases
    // of the next test show field 1 as the telephone and field 5 as the e-mail.
    QTest::keyClicks(block->field(2), QStringLiteral("13900001111"));
    EXPECT_EQ(form->links().first()->linkName, QStringLiteral("赵磊"));
    // isVisibleTo() asks whether the button would show if the block did, so the check works for a
    // cell that is not on the screen.
    EXPECT_FALSE(block->editBut()->isVisibleTo(block));

    // Region confirmed untouched: the preset names and the first area's id.
    form->showAreaPicker();
    EXPECT_TRUE(form->coverView()->isVisible());
    form->selectAddressProvince();
    EXPECT_FALSE(form->coverView()->isVisible());
    EXPECT_EQ(form->client()->areaName, QStringLiteral("北京市 北京市 东城区"));
    EXPECT_EQ(form->client()->areaId, QStringLiteral("1"));
    // The status is chosen as text and sent as its number: 成交 is the fourth status and arrives as
    // 4 in the request below.
    form->chooseStatus(QStringLiteral("成交"));
    form->chooseOption(2, 1);  // 所属行业: 软件
    // Chosen after the industry, yet expected before it in the request. The order of info thus
    // follows the form's items and not the order in which they were picked.
    form->chooseOption(0, 0);  // 客户分类: 重点客户
    EXPECT_EQ(form->client()->clientIndustry, QStringLiteral("软件"));
    form->addLinkmanAction();  // an empty block, left out of the save
    form->_addContacts({ContactData::getContact(kLi, kCoId)}, nullptr);

    CRMClientDataPtr handed;
    // The callback writes into the local variable above it, so that variable has to live until the
    // save has been answered. The wait for handed further down sees to that.
    form->setFinishActionCallback([&handed](const QVariant &v) { handed = v.value<CRMClientDataPtr>(); });
    form->rightBtnAccomplishAction();
    ASSERT_TRUE(waitForRequests(1500, 1));
    const auto request = gateway.lastRequest(1500);
    const QVariantMap customer = customerOf(*request);
    EXPECT_EQ(customer.value(QStringLiteral("customerName")), QStringLiteral("远望科技"));
    EXPECT_EQ(customer.value(QStringLiteral("busiStatus")), QStringLiteral("4"));
    EXPECT_EQ(customer.value(QStringLiteral("areaId")), QStringLiteral("1"));
    // Classification first, then industry; each with its item's key.
    const QJsonArray info = QJsonDocument::fromJson(customer.value(QStringLiteral("info")).toString().toUtf8()).array();
    // Two entries for three items: the item nobody chose is left out instead of being sent empty.
    // info is itself a JSON text inside the customer's JSON.
    ASSERT_EQ(info.size(), 2);
    EXPECT_EQ(info.at(0)[QStringLiteral("dictKey")], QStringLiteral("customer_class"));
    EXPECT_EQ(info.at(1)[QStringLiteral("dictValue")], QStringLiteral("软件"));
    const QJsonArray links = QJsonDocument::fromJson(request->value(QStringLiteral("linkMans")).toUtf8()).array();
    // Two blocks were on the form, but the one without any input was dropped, so only the typed
    // person arrives.
    ASSERT_EQ(links.size(), 1);
    EXPECT_EQ(links.at(0)[QStringLiteral("linkMobile")], QStringLiteral("13900001111"));
    // The member's own id stays in front and the added follower comes after it, joined by a comma.
    EXPECT_EQ(request->value(QStringLiteral("mids")), kMid + QLatin1Char(',') + kLi);
    // No place was chosen on the map, so the coordinates are missing from the request. The map
    // test below covers the case where they are present.
    EXPECT_FALSE(request->pairs.contains(QStringLiteral("pointx")));

    ASSERT_TRUE(QTest::qWaitFor([&] { return handed != nullptr; }, 5000));
    EXPECT_EQ(handed->customerName, QStringLiteral("远望科技"));
    EXPECT_EQ(clientsNamed(QStringLiteral("远望科技")), 1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return top() != form; }, 3000));
}

// Sends five clients one after another, four of which the gateway refuses with a text of its own.
// A refused form has to stay open with its input, and the refused entries are later offered again
// under the client's name.
TEST_F(CRMClientFormTest, TheServerRefusesATakenNameAndMalformedNumbersAndSaysWhy)
{
    ASSERT_FALSE(crm->clients().isEmpty());
    const QString taken = crm->clients().first().value(QStringLiteral("customerName")).toString();
    struct Case {
        const char *name;
        QString client;
        int field;  // of the contact block, -1 for none
        QString text;
        QString refusal;
    };
    const QList<Case> cases{
        {"a name another client has", taken, -1, {}, QStringLiteral("客户名称已存在")},
        {"letters in the mobile", QStringLiteral("新客户甲"), 2, QStringLiteral("abc123"), QStringLiteral("手机号码格式不正确")},
        {"a telephone of five digits", QStringLiteral("新客户乙"), 1, QStringLiteral("12345"), QStringLiteral("电话号码格式不正确")},
        {"an e-mail without @", QStringLiteral("新客户丙"), 5, QStringLiteral("notanemail"), QStringLiteral("邮箱格式不正确")},
        {"a good landline", QStringLiteral("新客户丁"), 1, QStringLiteral("0571-8888 1234"), {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        auto *form = open();
        TableView *table = form->tableView();
        auto *name = static_cast<CRMCreateTableViewCell *>(form->cellForRow(table, IndexPath{0, 0}));
        typeText(name->textField(), c.client);
        auto *block = static_cast<CRMCreateClientLinkManGroupTableViewCell *>(form->cellForRow(table, IndexPath{1, 0}));
        typeText(block->field(0), QStringLiteral("赵磊"));
        // The number is the position of the field in the contact block. With -1 the contact keeps
        // only its name, so the client's name is the sole reason for a refusal.
        if (c.field >= 0)
            typeText(block->field(c.field), c.text);
        // The taken name already belongs to one client, so the check compares with the count
        // before the tap and does not expect zero.
        const int before = clientsNamed(c.client);
        // A QPointer becomes null when the form is deleted, so the later comparison with the top
        // screen cannot succeed by way of a dangling pointer.
        QPointer<ViewController> guard(form);
        // Fetched before the tap, because after a successful save the form may no longer be there
        // to be asked for its window.
        QWidget *shown = form->window();
        ASSERT_TRUE(ScreenTestHelpers::pressButton(shown, QStringLiteral("完成")));
        if (c.refusal.isEmpty()) {
            EXPECT_TRUE(QTest::qWaitFor([&] { return clientsNamed(c.client) == before + 1; }, 5000));
            EXPECT_TRUE(QTest::qWaitFor([&] { return top() != form; }, 3000));
            // After a successful save the form has left by itself. Pressing back as well would
            // take away the screen below it.
            continue;
        }
        EXPECT_TRUE(QTest::qWaitFor([&] { return ScreenTestHelpers::visibleToastText(shown) == c.refusal; }, 5000))
            << ScreenTestHelpers::visibleToastText(shown).toStdString();
        EXPECT_EQ(clientsNamed(c.client), before);
        ASSERT_EQ(top(), guard.data()) << "the form stays with what was typed";
        EXPECT_EQ(form->client()->customerName, c.client);
        ScreenTestHelpers::pressBack(home);
        ScreenTestHelpers::settle();
    }
    // The next launch offers the refused ones by kind and client name.
    QWidget *host = home->window();
    PelmoOutboxFailures::offer(host, kMid);
    QStringList offered;
    // The refused entries come one alert at a time, and each has to be answered before the next
    // can show. The loop ends when no alert has appeared for three seconds, so its last round
    // always takes that long.
    while (QTest::qWaitFor([&] { return ScreenTestHelpers::visibleAlert(host) != nullptr; }, 3000)) {
        offered.append(ScreenTestHelpers::visibleAlert(host)->message());
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消"), host));
        ScreenTestHelpers::settle();
    }
    EXPECT_TRUE(offered.contains(QStringLiteral("客户“%1”没有发送成功").arg(taken))) << offered.join(" | ").toStdString();
}

// Covers three guards around the save: a name of blanks, a second tap while the first save is on
// its way, and a retry after a refusal that must not create a second entry or a second client.
TEST_F(CRMClientFormTest, SaveGuardsAndAFailedSaveSentAgainFromItsEntry)
{
    auto *form = open();
    // No name (blanks only): nothing is sent.
    form->client()->customerName = QStringLiteral("   ");
    form->rightBtnAccomplishAction();
    // That nothing was sent cannot be waited for as an event, so the test gives a wrongly sent
    // request 200 ms to show up.
    QTest::qWait(200);
    EXPECT_TRUE(gateway.requests(1500).isEmpty());

    form->client()->customerName = QStringLiteral("重试客户");
    // Takes the place of the normal handler for request 1500 until the gateway's client handlers
    // are installed again further down.
    outbox->refuse(1500, -1, QStringLiteral("服务繁忙"));
    form->rightBtnAccomplishAction();
    // The flag is up as soon as the call returns, before any answer. The tap that follows relies
    // on that, and the single request counted later shows that it was stopped.
    EXPECT_TRUE(form->isRepeat());
    form->rightBtnAccomplishAction();  // while sending: refused locally
    ASSERT_TRUE(waitForRequests(1500, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->isRepeat(); }, 5000));
    // The form remembers the entry of the refused save, where 0 would mean none. Its id is
    // compared at the end to prove that the retry went out under the same entry.
    const qint64 entry = form->pendingTransportId();
    EXPECT_NE(entry, 0);
    EXPECT_EQ(gateway.requests(1500).size(), 1);

    // The server takes it now; the same outbox entry goes again with what
    // the form holds now.
    crm->install();
    // The name is changed between the two attempts, so the retry shows whether the entry carries
    // the present content of the form or the one it was created with.
    form->client()->customerName = QStringLiteral("重试客户二");
    form->rightBtnAccomplishAction();
    ASSERT_TRUE(waitForRequests(1500, 2));
    EXPECT_TRUE(QTest::qWaitFor([&] { return clientsNamed(QStringLiteral("重试客户二")) == 1; }, 5000));
    EXPECT_EQ(clientsNamed(QStringLiteral("重试客户")), 0);
    const auto entries = hub.dbModule()->search<PelmoMsgSenderModel>(
        QVRDBWhere(QStringLiteral("msgType=?"), {CRMClientNewOrEditTabelViewController::kOutboxKind}));
    // One entry of this kind after two attempts, with the id from the first. If the retry had made
    // a new entry, the list would hold two.
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries.first()->transportId(), entry);
}

// hasChanges() decides whether leaving the form raises a question, so it is checked once untouched
// and then after one edit per form. The client is deleted at the end from the form that was opened
// first.
TEST_F(CRMClientFormTest, AStoredClientAsksBeforeDiscardingAnyEditAndIsDeleted)
{
    const QJsonObject stored = crm->clients().first();
    const QString id = stored.value(QStringLiteral("customerId")).toString();
    auto *form = open(id);
    TableView *table = form->tableView();
    EXPECT_EQ(form->navigationItem()->title(), QStringLiteral("客户详细资料"));
    ASSERT_EQ(form->numberOfSections(table), 6);
    EXPECT_EQ(form->numberOfRowsInSection(table, 0), 9);
    EXPECT_EQ(form->client()->customerName, stored.value(QStringLiteral("customerName")).toString());
    EXPECT_EQ(form->client()->areaId, stored.value(QStringLiteral("areaId")).toString());
    EXPECT_FALSE(form->links().isEmpty());
    // A form that was just loaded has to count as unchanged. If loading itself altered a value,
    // the member would be asked about edits nobody made.
    EXPECT_FALSE(form->hasChanges());

    // Every field the form edits raises the question, each on a form of its own.
    const std::function<void(CRMClientNewOrEditTabelViewController *)> edits[] = {
        [](auto *f) { f->client()->summary = QStringLiteral("新备注"); },
        [](auto *f) {
            // Picks a status other than the present one, since choosing the same value again would
            // be no change. The classification edit below does the same with its two options.
            f->chooseStatus(f->client()->busiStatus == QStringLiteral("暂缓") ? QStringLiteral("潜在")
                                                                              : QStringLiteral("暂缓"));
        },
        [](auto *f) { f->chooseOption(0, f->client()->clientClassify == QStringLiteral("重点客户") ? 1 : 0); },
        [](auto *f) {
            // Turns column 0 to its row 1. The turn alone changes nothing in the client, only the
            // confirmation after it takes the wheels over.
            f->pickerDidSelectRow(1, 0);
            f->selectAddressProvince();
        },
        [](auto *f) {
            auto place = std::make_shared<PelmoAddressModel>();
            place->addr = QStringLiteral("杭州市西湖区");
            place->adName = QStringLiteral("西湖");
            place->pointx = QStringLiteral("30.25");
            place->pointy = QStringLiteral("120.14");
            f->setAddress(place);
        },
        [](auto *f) { f->links().first()->linkPosition = QStringLiteral("总监"); },
        [this](auto *f) { f->_addContacts({ContactData::getContact(kWang, kCoId)}, nullptr); },
    };
    for (int i = 0; i < int(std::size(edits)); ++i) {
        SCOPED_TRACE(i);
        // Makes open() wait for the requests of this form. The earlier ones would satisfy its
        // counts at once, and the edit could run before the client had been loaded.
        gateway.clearRequests();
        auto *fresh = open(id);
        ASSERT_FALSE(fresh->links().isEmpty());
        EXPECT_FALSE(fresh->hasChanges());
        edits[i](fresh);
        // Each edit runs on a form opened for it, so a field that fails to count as a change
        // cannot hide behind another edit.
        EXPECT_TRUE(fresh->hasChanges());
    }

    // This is the first form, still on the stack beneath the ones opened in the loop, and none of
    // the edits were made on it.
    form->deleteClient();
    ASSERT_TRUE(waitForRequests(1505, 1));
    ASSERT_TRUE(QTest::qWaitFor([&] { return !crm->deletedClients().isEmpty(); }, 5000));
    EXPECT_EQ(crm->deletedClients().first().value(QStringLiteral("customerId")).toString(), id);
}

TEST(CRMClientFormCellsTest, ALongAddressShowsFromItsFirstCharacter)
{
    CRMClientData client;
    // The cell is given a plain pointer to the client and reads the field by its property name, so
    // the client is declared outside the loop and outlives every cell.
    client.adName = QStringLiteral("上海市黄浦区南京东路步行街一百二十三号华联商厦十五楼");
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        CRMCreateTableViewCell cell(QStringLiteral("adName"));
        cell.resize(375, 44);
        cell.configuration(&client, &CRMClientData::staticMetaObject, QStringLiteral("adName"), QStringLiteral("详细地址"),
                           false);
        cell.show();
        ScreenTestHelpers::settle();
        QLineEdit *field = cell.textField();
        // The address has to be wider than the field, or the check of the cursor would say nothing
        // about which end is shown.
        ASSERT_GT(field->fontMetrics().horizontalAdvance(client.adName), field->width());
        EXPECT_EQ(field->text(), client.adName);
        // A line edit scrolls to keep its cursor in view and puts the cursor at the end when its
        // text is set. Only with the cursor back at 0 does a long address show its beginning.
        EXPECT_EQ(field->cursorPosition(), 0);
    }
}

TEST(CRMClientFormCellsTest, SingleLineLimitAndBlockHeights)
{
    // The length of the present text, the number of characters the edit takes away, what it puts
    // in and whether the result may stand.
    struct Change {
        int current, replaced;
        QString replacement;
        bool allowed;
    };
    const QString tenChars(10, QLatin1Char('x'));
    // The limit is 64 characters for the text after the edit, so the replaced ones are subtracted
    // first. 63 + 1 = 64 passes and 64 + 1 = 65 does not, 60 + 10 = 70 is refused as a whole, and
    // in a full field 64 - 2 + 2 = 64 is still allowed.
    for (const Change &c : {Change{63, 0, QStringLiteral("a"), true}, Change{64, 0, QStringLiteral("a"), false},
                            Change{60, 0, tenChars, false}, Change{64, 1, QString(), true},
                            Change{64, 2, QStringLiteral("ab"), true}}) {
        SCOPED_TRACE(c.current);
        EXPECT_EQ(CRMCreateTableViewCell::shouldChange(QString(c.current, QLatin1Char('y')), c.replaced, c.replacement),
                  c.allowed);
    }

    struct Height {
        const char *what;
        QString id, name, mobile, summary;
        float height;
    };
    // The id decides first: without one the block is 391 high whether it is filled or empty. A
    // stored person's block depends on what it holds, 128 with name and mobile, 127 with a summary
    // and a mobile of one blank.
    for (const Height &h : {Height{"new person, empty", {}, {}, {}, {}, 391},
                            Height{"new person, filled", {}, QStringLiteral("李"), QStringLiteral("1"), {}, 391},
                            Height{"stored, name and mobile", QStringLiteral("9"), QStringLiteral("李"),
                                   QStringLiteral("139"), {}, 128},
                            Height{"stored, blank mobile and summary", QStringLiteral("9"), QStringLiteral("李"),
                                   QStringLiteral(" "), QStringLiteral("备"), 127}}) {
        SCOPED_TRACE(h.what);
        CRMLinkData link;
        link.linkManId = h.id;
        link.linkName = h.name;
        link.linkMobile = h.mobile;
        link.linkSummary = h.summary;
        EXPECT_EQ(CRMCreateClientLinkManGroupTableViewCell::calculate(link), h.height);
    }
}

namespace {

// Grants access to every request and hands out the list the fixture filled in, so the import runs
// without the phone book of the machine.
class BookStandIn : public AddressBook {
public:
    void requestAccess(const QString &, AccessCallback callback) override
    {
        // The answer is given from a global queue and not from within the call, so the screen has
        // to cope with a callback that arrives later and on another thread. The callback is
        // captured by value, as the reference would be gone by then.
        DispatchQueue::globalQueue()->async([callback] { callback(true); });
    }
    QList<AddressBookPerson> copyArrayOfAllPeople(const QString &) override { return people; }
    QList<AddressBookPerson> people;
};

}  // namespace

// Puts a book of four people in place of the shared one and opens the import either from a contact
// block, to fill it, or on its own, to turn ticked entries into clients.
class CRMPhoneImportTest : public CRMClientFormTest {
protected:
    void SetUp() override
    {
        CRMClientFormTest::SetUp();
        ControllerManager::registerScreen<CRMPhoneViewController>(CRMPhoneViewController::kIdentifier);
        hub.dbModule()->createTableWithModelClass(QVRRecordClass::of<LocalPhoneContactData>());
        hub.dbModule()->deleteWithClass(QVRRecordClass::of<LocalPhoneContactData>(), QVRDBWhere());
        // With the mark of the last change gone and the contact table emptied above, nothing an
        // earlier test imported can take the place of this book.
        UserDefaults::standardUserDefaults().removeObjectForKey(UserDefaultsKeyManager::getPhoneContactLastChangeDataKey(kMid));
        book = std::make_shared<BookStandIn>();
        // Each person lacks something different: the second has no name, the third no e-mail and
        // the fourth no phone. A null pointer leaves the field unset, while the empty name is
        // passed on as it is.
        const struct {
            qint64 id;
            const char *name, *phone, *email;
        } people[] = {{1, "Alice Chen", "139-0000-0001", "alice@example.com"},
                      {2, "", "139-0000-0002", nullptr},
                      {3, "Bob Liu", "139-0000-0003", nullptr},
                      {4, "Carol Wu", nullptr, "carol@example.com"}};
        for (const auto &p : people) {
            AddressBookPerson person;
            person.recordId = p.id;
            person.compositeName = QString::fromUtf8(p.name);
            if (p.phone)
                person.firstPhone = QString::fromLatin1(p.phone);
            if (p.email)
                person.firstEmail = QString::fromLatin1(p.email);
            book->people.append(person);
        }
        AddressBook::setShared(book);
    }
    void TearDown() override
    {
        CRMClientFormTest::TearDown();
        // The shared address book belongs to the whole process, so it is reset here. Otherwise
        // later tests would go on reading these four people.
        AddressBook::setShared(nullptr);
    }
    CRMPhoneViewController *openPhone(int type)
    {
        auto *phone = static_cast<CRMPhoneViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(CRMPhoneViewController::kIdentifier));
        phone->setProperty("type", type);
        home->pushViewController(phone, false);
        // The book is read asynchronously, so the screen is handed to the test only after the four
        // entries have arrived. The nameless one is among them.
        EXPECT_TRUE(QTest::qWaitFor([&] { return phone->phoneContacts().size() == 4; }, 5000));
        ScreenTestHelpers::settle();
        return phone;
    }
    // Where an entry of that name shows in the list.
    static IndexPath rowOf(CRMPhoneViewController *phone, const QString &name)
    {
        TableView *table = phone->tableView();
        // The rows are spread over sections in the screen's own order, so the entry is looked up
        // by the text its cell shows and not by a fixed position.
        for (int s = 0; s < phone->numberOfSections(table); ++s)
            for (int r = 0; r < phone->numberOfRowsInSection(table, s); ++r) {
                auto *cell = phone->cellForRow(table, IndexPath{s, r});
                for (const QLabel *label : cell->findChildren<QLabel *>())
                    if (label->text() == name)
                        return IndexPath{s, r};
            }
        // Not found is reported as row -1, which the caller can test for before it uses the path.
        return IndexPath{-1, -1};
    }
    std::shared_ptr<BookStandIn> book;
};

// Choosing an entry writes into the contact person already on the form. What the entry lacks has
// to leave the typed values alone, which is why mobile and position are filled in beforehand.
TEST_F(CRMPhoneImportTest, SingleChoiceFillsOnlyWhatTheEntryHas)
{
    auto *form = open();
    auto link = form->links().first();
    link->linkMobile = QStringLiteral("13500000000");
    link->linkPosition = QStringLiteral("经理");
    // Acts as the cell whose phone-book button was pressed. The link is a shared pointer, so the
    // picker works on the very object checked below and the form needs no answer to copy from.
    form->tableViewCell(nullptr, QStringLiteral("phoneLeadEnter"), QVariant::fromValue(link));
    ScreenTestHelpers::settle();
    auto *phone = qobject_cast<CRMPhoneViewController *>(top());
    ASSERT_NE(phone, nullptr);
    ASSERT_TRUE(QTest::qWaitFor([&] { return phone->phoneContacts().size() == 4; }, 5000));
    const IndexPath carol = rowOf(phone, QStringLiteral("Carol Wu"));
    // Stops here when the name is not in the list, so row -1 is not handed to the selection.
    ASSERT_GE(carol.row, 0);
    phone->didSelectRow(phone->tableView(), carol);
    EXPECT_EQ(link->linkName, QStringLiteral("Carol Wu"));
    EXPECT_EQ(link->linkEmail, QStringLiteral("carol@example.com"));
    // Carol has no number: the typed one and the position stay.
    EXPECT_EQ(link->linkMobile, QStringLiteral("13500000000"));
    EXPECT_EQ(link->linkPosition, QStringLiteral("经理"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return top() == form; }, 3000));
}

TEST_F(CRMPhoneImportTest, TickedEntriesBecomeClientsAndANamelessOneIsPassedOver)
{
    // The type selects the mode in which rows are ticked and confirmed together, unlike the single
    // choice of the test above.
    auto *phone = openPhone(4);
    for (const QString &name : {QStringLiteral("Alice Chen"), QStringLiteral("Bob Liu")})
        phone->didSelectRow(phone->tableView(), rowOf(phone, name));
    // The nameless entry is ticked in the data directly, since there is no name by which rowOf()
    // could tell its row.
    for (const auto &entry : phone->phoneContacts())
        if (entry->name.isEmpty())
            entry->selected = true;
    phone->rightBtnAccomplishAction();
    ASSERT_TRUE(waitForRequests(1500, 2));
    // Three entries are ticked but two requests are expected. The pause gives a third one time to
    // arrive before the requests are counted.
    QTest::qWait(200);
    EXPECT_EQ(gateway.requests(1500).size(), 2);
    ASSERT_TRUE(QTest::qWaitFor([&] { return clientsNamed(QStringLiteral("Bob Liu")) == 1; }, 5000));
    for (const QJsonObject &c : crm->clients()) {
        if (c.value(QStringLiteral("customerName")).toString() != QLatin1String("Alice Chen"))
            continue;
        EXPECT_EQ(c.value(QStringLiteral("busiStatus")).toString(), QStringLiteral("1"));
        EXPECT_EQ(c.value(QStringLiteral("mids")).toString(), kMid);
        const QJsonObject person = c.value(QStringLiteral("linkMans")).toArray().first().toObject();
        // The book holds 139-0000-0001, and the number arrives without its hyphens as 13900000001.
        EXPECT_EQ(person.value(QStringLiteral("linkMobile")).toString(), QStringLiteral("13900000001"));
        EXPECT_EQ(person.value(QStringLiteral("linkEmail")).toString(), QStringLiteral("alice@example.com"));
    }
    EXPECT_TRUE(QTest::qWaitFor([&] { return top() != phone; }, 3000));
}

// The server away when the client's detail or 添加联系人 is saved: the
// screen stays and says so, at the first tap and at the second.
TEST_F(CRMClientFormTest, ASaveWhileTheServerIsAwaySaysItCouldNotBeReached)
{
    struct Case {
        const char *screen;
        QString button;
        // Opens the screen and types into it.
        std::function<ViewController *(CRMClientNewOrEditTabelViewController *form)> open;
    };
    const QList<Case> cases{
        {"客户详细资料", QStringLiteral("保存"),
         [&](CRMClientNewOrEditTabelViewController *form) -> ViewController * {
             auto *name = static_cast<CRMCreateTableViewCell *>(form->cellForRow(form->tableView(), IndexPath{0, 0}));
             // The detail has loaded the present name, so the field is emptied first. Otherwise
             // the typed text would be added to it.
             name->textField()->clear();
             typeText(name->textField(), QStringLiteral("北辰远航集团"));
             return form;
         }},
        {"添加联系人", QStringLiteral("完成"),
         [&](CRMClientNewOrEditTabelViewController *form) -> ViewController * {
             // The button for a new contact person sits in section 2, below the visible part. The
             // row is scrolled into view so that its cell is there to be pressed.
             form->tableView()->scrollToRow(IndexPath{2, 0});
             ScreenTestHelpers::settle();
             if (!ScreenTestHelpers::pressButton(form, QStringLiteral("addLinkmanButton"))
                 || !QTest::qWaitFor([&] { return qobject_cast<CRMLinkMansInfoViewController *>(top()); }, 5000))
                 return nullptr;
             auto *name = static_cast<CRMCreateTableViewCell *>(
                 top()->findChild<TableView *>()->cellForRow(IndexPath{0, 0}));
             typeText(name->textField(), QStringLiteral("郑远"));
             return top();
         }},
    };
    const QString id = crm->clients().first().value(QStringLiteral("customerId")).toString();
    // The port is kept because the gateway has to come back on the same one. The client goes on
    // using the address it was set up with.
    const quint16 port = gateway.port();
    for (const Case &c : cases) {
        SCOPED_TRACE(c.screen);
        auto *form = open(id);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !form->client()->customerName.isEmpty(); }, 5000));
        // The screen is opened and typed into while the gateway still runs, because both cases
        // need the client's data. The server goes away only after that.
        ViewController *screen = c.open(form);
        ASSERT_NE(screen, nullptr);
        gateway.stop();
        for (const char *tap : {"first tap", "second tap"}) {
            SCOPED_TRACE(tap);
            ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), c.button));
            EXPECT_TRUE(QTest::qWaitFor(
                [&] { return ScreenTestHelpers::visibleToastText(window.get()) == NetErrorHandle::kConnectionText; }, 10000))
                << qPrintable(ScreenTestHelpers::visibleToastText(window.get()));
            EXPECT_EQ(top(), screen);
            // The toast of the first tap has to be gone before the second. Otherwise the next
            // check would read the old text and pass without the second tap having said anything.
            ASSERT_TRUE(QTest::qWaitFor([&] { return ScreenTestHelpers::visibleToastText(window.get()).isNull(); }, 10000));
        }
        // Brings the gateway back for the next case, which has to load the client again.
        ASSERT_TRUE(gateway.start(port));
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

// Takes a contact person through a refused add, a corrected one and a change, with the form below
// reloading its list after each success. The add uses request 1507, the change 1504.
TEST_F(CRMClientFormTest, TheEditorAddsAndChangesContactPersonsAndTheFormReloadsThem)
{
    const QString id = crm->clients().first().value(QStringLiteral("customerId")).toString();
    auto *form = open(id);
    const qsizetype before = form->links().size();

    // Adding: a nameless person is refused; named, the same entry goes again.
    form->addLinkmanAction();
    ScreenTestHelpers::settle();
    auto *editor = qobject_cast<CRMLinkMansInfoViewController *>(top());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->navigationItem()->title(), QStringLiteral("添加联系人"));
    editor->draft()->linkMobile = QStringLiteral("13700000007");
    editor->rightBtnAccomplishAction();
    ASSERT_TRUE(waitForRequests(1507, 1));
    // The refusal is recognised by both signs together: an entry is remembered for the retry and
    // the editor is still on top.
    ASSERT_TRUE(QTest::qWaitFor([&] { return editor->pendingTransportId() != 0 && top() == editor; }, 5000));
    editor->draft()->linkName = QStringLiteral("孙静");
    editor->rightBtnAccomplishAction();
    ASSERT_TRUE(waitForRequests(1507, 2));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == form; }, 5000));
    // Two requests went out but the outbox holds one entry of this kind, so the corrected person
    // was sent under the entry of the refused one.
    EXPECT_EQ(hub.dbModule()
                  ->search<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=?"),
                                                           {CRMLinkMansInfoViewController::kOutboxKind}))
                  .size(),
              1);
    // The editor closes before the form has its new list, so the length is polled. The new person
    // is then read from the end of it, with the id the server gave.
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->links().size() == before + 1; }, 5000));
    const auto added = form->links().last();
    EXPECT_EQ(added->linkName, QStringLiteral("孙静"));
    EXPECT_FALSE(added->linkManId.isEmpty());

    // Changing: the eight keys go with the person's id; untouched ones keep
    // their loaded values.
    added->linkPosition = QStringLiteral("采购");  // as loaded, not typed
    form->tableViewCell(nullptr, QStringLiteral("edit"), QVariant::fromValue(added));
    ScreenTestHelpers::settle();
    editor = qobject_cast<CRMLinkMansInfoViewController *>(top());
    ASSERT_NE(editor, nullptr);
    EXPECT_EQ(editor->navigationItem()->title(), QStringLiteral("编辑联系人"));
    LocalPhoneContactData entryWithoutMail;
    entryWithoutMail.name = QStringLiteral("孙静静");
    // The entry brings a new name but no phone and no e-mail. The request below has to show the
    // new name next to the old mobile number, so what is missing in the entry must not clear the
    // draft.
    editor->takeEntry(entryWithoutMail);
    editor->rightBtnAccomplishAction();
    ASSERT_TRUE(waitForRequests(1504, 1));
    const auto request = gateway.lastRequest(1504);
    EXPECT_EQ(request->value(QStringLiteral("linkManId")), added->linkManId);
    const QJsonObject person = QJsonDocument::fromJson(request->value(QStringLiteral("linkMans")).toUtf8()).object();
    EXPECT_EQ(person.size(), 8);
    EXPECT_EQ(person.value(QStringLiteral("linkName")).toString(), QStringLiteral("孙静静"));
    EXPECT_EQ(person.value(QStringLiteral("linkMobile")).toString(), QStringLiteral("13700000007"));
    EXPECT_EQ(person.value(QStringLiteral("linkPosition")).toString(), QStringLiteral("采购"));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->links().last()->linkName == QStringLiteral("孙静静"); }, 5000));
}

// Pressing a number hands a tel link to the desktop. The opener is replaced by one that only
// records, so the test sees exactly which links would have left the application.
TEST_F(CRMClientFormTest, OnlyDialableNumbersReachTheDesktop)
{
    auto *form = open(crm->clients().first().value(QStringLiteral("customerId")).toString());
    QList<QUrl> opened;
    QVRLinkShowTool::setUrlOpener([&opened](const QUrl &url) {
        opened.append(url);
        return true;
    });
    struct Case {
        QString number;
        bool dialled;
    };
    // Spaces, hyphens and a leading plus pass. Text with other characters and an empty number open
    // nothing.
    for (const Case &c : {Case{QStringLiteral("0571-8888 1234"), true}, Case{QStringLiteral("+8613900000001"), true},
                          Case{QStringLiteral("javascript:alert(1)"), false}, Case{QStringLiteral("123;rm -rf"), false},
                          Case{QString(), false}}) {
        SCOPED_TRACE(c.number.toStdString());
        opened.clear();
        auto link = std::make_shared<CRMLinkData>();
        link->linkManId = QStringLiteral("1");
        link->linkTelephone = c.number;
        link->linkMobile = c.number;
        form->tableViewCell(nullptr, QStringLiteral("makeTel"), QVariant::fromValue(link));
        form->tableViewCell(nullptr, QStringLiteral("makeMobile"), QVariant::fromValue(link));
        // Telephone and mobile both hold the number and both are pressed, so a dialable one is
        // opened twice and any other not at all.
        ASSERT_EQ(opened.size(), c.dialled ? 2 : 0);
        if (c.dialled) {
            EXPECT_EQ(opened.first().scheme(), QStringLiteral("tel"));
        }
    }
    // The opener is shared and its lambda refers to the local list, so it has to be removed before
    // the list goes out of scope.
    QVRLinkShowTool::setUrlOpener({});
}

TEST_F(CRMClientFormTest, RegionPickerTurnedThenCancelledKeepsTheClientsRegion)
{
    auto *form = open();
    form->showAreaPicker();
    // Gives the new client a known region first. Without it the cancelled turn below would have
    // nothing it could wrongly replace.
    form->selectAddressProvince();
    ASSERT_EQ(form->client()->areaId, QStringLiteral("1"));

    // Another province turned to, then the cover tapped: nothing changes.
    form->showAreaPicker();
    form->pickerDidSelectRow(1, 0);
    // This is the tap on the cover: it closes the picker without taking over what the wheels show.
    form->handleSingleTapFrom();
    EXPECT_FALSE(form->coverView()->isVisible());
    EXPECT_EQ(form->client()->areaName, QStringLiteral("北京市 北京市 东城区"));
    EXPECT_EQ(form->client()->areaId, QStringLiteral("1"));

    // Confirmed now: the id and the names of the wheels, together.
    form->showAreaPicker();
    form->selectAddressProvince();
    // The wheels stay where they were turned although that turn was cancelled, so confirming now
    // takes the second province. Name and id both have to change, since one without the other
    // would describe two different regions.
    EXPECT_TRUE(form->client()->areaName.startsWith(QStringLiteral("天津市 ")));
    EXPECT_NE(form->client()->areaId, QStringLiteral("1"));
    EXPECT_FALSE(form->client()->areaId.isEmpty());
}

// 所在地区's 确定 takes the chosen size, whole above the wheels at the right
// end; the standard size keeps the designed panel; a tap confirms.
TEST_F(CRMClientFormTest, TheRegionPickersKeyShowsWholeAtTheChosenSizeAtEverySize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *form = open();
        TableView *table = form->tableView();
        TableViewCell *region = table->cellForRow(IndexPath{0, 1});
        ASSERT_TRUE(region);
        // Goes through a real tap on the row rather than showAreaPicker(), so the way from the row
        // to the picker is covered too.
        HandInput::tap(region, region->rect().center());
        ScreenTestHelpers::settle();
        ASSERT_TRUE(form->coverView()->isVisible());
        auto *confirm = form->coverView()->findChild<Button *>(QStringLiteral("confirmButton"));
        auto *wheels = form->coverView()->findChild<OptionPicker *>(QStringLiteral("areaPicker"));
        ASSERT_TRUE(confirm && wheels);
        const QWidget *panel = confirm->parentWidget();
        // The designed 16 pixels are scaled by the chosen size over the standard one: at 22 that
        // is 16 * 22 / 16 = 22.
        EXPECT_EQ(confirm->font().pixelSize(), qRound(16 * c.size / 16.0));
        EXPECT_EQ(confirm->shownTitle(), QStringLiteral("确定"));
        EXPECT_GE(confirm->height(), QFontMetrics(confirm->font()).height());
        // At least 10 pixels stay free at the right. In the designed panel the button starts at
        // width - 70 and is 60 wide, so its last column is width - 11.
        EXPECT_LE(confirm->geometry().right(), panel->width() - 10);
        EXPECT_LE(confirm->geometry().bottom(), wheels->y() - 1);
        // bottom() is the last pixel row inside, hence the - 1: the panel has to end exactly with
        // the cover, whatever height it has grown to.
        EXPECT_EQ(panel->geometry().bottom(), form->coverView()->height() - 1);
        EXPECT_LE(wheels->geometry().bottom(), panel->height() - 1);
        if (c.size == 16) {
            EXPECT_EQ(confirm->geometry(), QRect(panel->width() - 70, 0, 60, 40));
            EXPECT_EQ(panel->height(), 240);
        }
        HandInput::tap(confirm, confirm->rect().center());
        ScreenTestHelpers::settle();
        EXPECT_FALSE(form->coverView()->isVisible());
        EXPECT_EQ(form->client()->areaName, QStringLiteral("北京市 北京市 东城区"));
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

// Turning the region wheels keeps their rows at the chosen size in every
// column; a name too long for its column shows cut with "…" there.
TEST_F(CRMClientFormTest, TheRegionWheelsKeepTheChosenSizeAfterATurn)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        auto *form = open();
        TableViewCell *region = form->tableView()->cellForRow(IndexPath{0, 1});
        ASSERT_TRUE(region);
        HandInput::tap(region, region->rect().center());
        ScreenTestHelpers::settle();
        auto *wheels = form->coverView()->findChild<OptionPicker *>(QStringLiteral("areaPicker"));
        ASSERT_TRUE(wheels && wheels->isVisible());
        const int size = wheels->rowFont().pixelSize();
        // The rows are designed at 20 pixels and scale with the chosen size, but are capped at 8
        // below the row height. For 22 that gives 27.5, rounded to 28, unless the cap is lower.
        EXPECT_EQ(size, qRound(qMin(20.0 * c.size / 16.0, double(wheels->rowHeight() - 8))));
        // The province with the longest name, turned to by hand.
        const QStringList provinces = wheels->options(0);
        ASSERT_FALSE(provinces.isEmpty());
        // Starts at row 0 and moves on only for a strictly longer name, so the first of several
        // equally long names wins.
        int longest = 0;
        for (int r = 1; r < provinces.size(); ++r)
            longest = provinces.at(r).size() > provinces.at(longest).size() ? r : longest;
        WheelInput::turnTo(wheels, 0, longest);
        // An upward drag by one row height on the middle wheel, so a second column is moved by
        // hand as well before the fonts are read again.
        WheelInput::drag(wheels, 1, -wheels->rowHeight());
        ScreenTestHelpers::settle();
        ASSERT_EQ(wheels->selectedRow(0), longest);
        EXPECT_EQ(wheels->rowFont().pixelSize(), size);
        // Starts left of the first pixel, so a first column at x 0 passes. After that each wheel
        // has to begin beyond the last pixel of the one before.
        int right = -1;
        for (int column = 0; column < 3; ++column) {
            const QWidget *wheel = wheels->columnWidget(column);
            EXPECT_GT(wheel->x(), right) << column;
            right = wheel->geometry().right();
            const int row = wheels->selectedRow(column);
            const QString shown = wheels->shownText(column, row);
            EXPECT_LE(UIStyle::textWidth(wheels->rowFont(), shown), wheel->width()) << column;
            // A text that differs from the option must be its shortened form, recognised by the
            // ellipsis U+2026 at its end. A name that fits is shown unchanged.
            if (shown != wheels->selectedOption(column)) {
                EXPECT_TRUE(shown.endsWith(QChar(0x2026))) << column;
            }
        }
        EXPECT_LE(right, wheels->width() - 1);
        form->handleSingleTapFrom();
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(CRMClientFormTest, TheAddressMapButtonShowsOnlyWithTheMapAndTakesAChosenPlace)
{
    auto *form = open();
    TableView *table = form->tableView();
    // Fetches the cell anew at each call, because whether the button shows is settled when the
    // cell is set up. One kept from before the map was registered would still show the old state.
    auto addressCell = [&] { return static_cast<CRMCreateTableViewCell *>(form->cellForRow(table, IndexPath{0, 2})); };
    // Runs only where no map screen is registered yet. The missing button is checked first, then a
    // simple screen is registered under the same identifier so the rest of the test can go on.
    if (!ControllerManager::contains(CRMClientNewOrEditTabelViewController::kMapIdentifier)) {
        QPushButton *button = addressCell()->trailingButton(false);
        EXPECT_TRUE(!button || !button->isVisibleTo(addressCell()));
        ControllerManager::registerScreen(CRMClientNewOrEditTabelViewController::kMapIdentifier, [] {
            auto *screen = new CRMStandIn();
            screen->setObjectName(CRMClientNewOrEditTabelViewController::kMapIdentifier);
            return screen;
        });
    }
    CRMCreateTableViewCell *cell = addressCell();
    QPushButton *button = cell->trailingButton(false);
    ASSERT_TRUE(button);
    EXPECT_TRUE(button->isVisibleTo(cell));
    EXPECT_FALSE(button->property("selected").toBool());
    // Written by hand before the map is opened, to see that a place chosen there does not
    // overwrite it.
    form->client()->adName = QStringLiteral("手写地址");

    button->click();
    // The map screen of the build, or the stand-in where it has none.
    ViewController *shown = top();
    // The protocol is reached by dynamic_cast across from the screen's base class. It supplies the
    // callback through which the map hands back its place.
    auto *map = dynamic_cast<QVRViewControllerCommProtocol *>(shown);
    ASSERT_TRUE(map);
    EXPECT_TRUE(shown->objectName() == CRMClientNewOrEditTabelViewController::kMapIdentifier
                || QString::fromLatin1(shown->metaObject()->className()) == CRMClientNewOrEditTabelViewController::kMapIdentifier);
    EXPECT_TRUE(shown->property("address").value<PelmoAddressModelPtr>()) << "the form hands its place";

    // No place chosen: everything stays.
    map->finishActionCallback()(QVariant::fromValue(std::make_shared<PelmoAddressModel>()));
    // A place without coordinates counts as none, so the form ignores it. A filled place through
    // the same callback is taken.
    EXPECT_TRUE(form->address()->pointx.isEmpty());
    auto place = std::make_shared<PelmoAddressModel>();
    place->addr = QStringLiteral("杭州市西湖区文三路");
    place->adName = QStringLiteral("文三大厦");
    place->pointx = QStringLiteral("30.28");
    place->pointy = QStringLiteral("120.13");
    map->finishActionCallback()(QVariant::fromValue(place));
    EXPECT_EQ(form->client()->orientationName, QStringLiteral("文三大厦"));
    EXPECT_EQ(form->client()->adName, QStringLiteral("手写地址"));
    EXPECT_TRUE(addressCell()->trailingButton(false)->property("selected").toBool());
    home->popViewController(false);
    ScreenTestHelpers::settle();

    form->client()->customerName = QStringLiteral("地图客户");
    form->rightBtnAccomplishAction();
    ASSERT_TRUE(waitForRequests(1500, 1));
    const auto request = gateway.lastRequest(1500);
    EXPECT_EQ(request->value(QStringLiteral("pointx")), QStringLiteral("30.28"));
    // The names change roles on the way out: adName of the request is the place from the map,
    // while the handwritten text, adName in the client, is sent as addr inside the customer.
    EXPECT_EQ(request->value(QStringLiteral("adName")), QStringLiteral("文三大厦"));
    EXPECT_EQ(customerOf(*request).value(QStringLiteral("addr")), QStringLiteral("手写地址"));
}

TEST_F(CRMClientFormTest, DeletingAClientReachedThroughItsTimelineReturnsToTheScreenBeforeIt)
{
    const QString id = crm->clients().first().value(QStringLiteral("customerId")).toString();
    // The list the member came from, then the client's own timeline.
    ASSERT_EQ(home->viewControllers().size(), 1);
    // Two plain screens take the places of the list and the timeline, so the stack is home, list,
    // timeline and form.
    auto *list = new ViewController();
    home->pushViewController(list, false);
    auto *timeline = new ViewController();
    home->pushViewController(timeline, false);
    auto *form = open(id);
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::tapRow(form->tableView(), IndexPath{5, 0}));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(waitForRequests(1505, 1));
    // Deleting has to remove the form together with the timeline of the client that is gone, which
    // takes the stack from four screens to two.
    ASSERT_TRUE(QTest::qWaitFor([&] { return home->viewControllers().size() <= 2; }, 5000));
    ScreenTestHelpers::settle();
    EXPECT_EQ(home->topViewController(), list);
    EXPECT_FALSE(home->viewControllers().contains(timeline));
}

// A client with other followers has to load like the member's own, and an id the server does not
// know has to fail visibly. In both cases back leaves at once, so a failed load must not count as
// an edit.
TEST_F(CRMClientFormTest, AnAdministratorSeesAClientHeDoesNotFollowAndAFailedLoadLeavesWithoutAQuestion)
{
    QJsonObject other;
    // The ids are compared as whole parts of the comma list. A plain search in the text could also
    // match an id that merely contains the member's.
    for (const QJsonObject &c : crm->clients())
        if (!c.value(QStringLiteral("mids")).toString().split(',').contains(kMid)) {
            other = c;
            break;
        }
    ASSERT_FALSE(other.isEmpty());
    const struct {
        const char *name;
        QString id;
        QString shownName;
    } cases[] = {
        {"followed by others", other.value(QStringLiteral("customerId")).toString(),
         other.value(QStringLiteral("customerName")).toString()},
        {"gone", QStringLiteral("no-such-client"), QString()},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        gateway.clearRequests();
        // For the unknown id open() still returns, since it waits for the request to be made and
        // not for a client to come back.
        auto *form = open(c.id);
        ScreenTestHelpers::settle();
        EXPECT_EQ(form->client()->customerName, c.shownName);
        if (c.shownName.isEmpty()) {
            EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("客户不存在"));
        }
        // Nothing typed: 返回 leaves at once.
        ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("返回")));
        ScreenTestHelpers::settle();
        EXPECT_EQ(ScreenTestHelpers::visibleAlert(window.get()), nullptr);
        // The form is gone without an answer to any question, which shows that hasChanges() did
        // not react to the empty client.
        EXPECT_NE(home->topViewController(), form);
    }
}

// At every font size the new client's captions and fields take that size,
// each caption shows whole in its column and each row holds its line.
TEST_F(CRMClientFormTest, TheFormsCaptionsAndFieldsTakeTheChosenSizeAndShowWhole)
{
    ChosenFontSize chosen;
    for (const int size : {16, 22}) {
        SCOPED_TRACE(size);
        chosen.set(size);
        auto *form = open();
        TableView *table = form->tableView();
        // The designed text is 15 pixels: 15 at the standard size, and at 22 it is 15 * 22 / 16 =
        // 20.6, rounded to 21.
        const int expected = qRound(15 * size / 16.0);
        // Rows of another kind are skipped, so the number of checked ones is counted. The later
        // minimum of four keeps the loop from passing without having looked at anything.
        int captions = 0;
        // The last row is the summary, which is a cell of its own kind and left out here.
        for (int row = 0; row < form->numberOfRowsInSection(table, 0) - 1; ++row) {
            auto *cell = dynamic_cast<CRMCreateTableViewCell *>(table->cellForRow(IndexPath{0, row}));
            if (!cell)
                continue;
            SCOPED_TRACE(cell->caption()->text().toStdString());
            ++captions;
            for (QWidget *text : {static_cast<QWidget *>(cell->caption()), static_cast<QWidget *>(cell->textField())}) {
                // QFontInfo reports the font that is really used for drawing, not the one that was
                // asked for.
                EXPECT_EQ(QFontInfo(text->font()).pixelSize(), expected);
                EXPECT_GE(text->height(), text->fontMetrics().height());
                EXPECT_LE(text->geometry().bottom(), cell->contentView()->height() - 1);
            }
            EXPECT_GE(cell->caption()->width(), cell->caption()->fontMetrics().horizontalAdvance(cell->caption()->text()));
        }
        EXPECT_GE(captions, 4);
        // The contact person's captions too.
        auto *person = dynamic_cast<CRMCreateClientLinkManGroupTableViewCell *>(table->cellForRow(IndexPath{1, 0}));
        ASSERT_TRUE(person);
        const auto labels = person->findChildren<QLabel *>();
        int shown = 0;
        for (const QLabel *label : labels) {
            if (label->text().isEmpty() || !label->isVisibleTo(person))
                continue;
            ++shown;
            EXPECT_GE(label->width(), label->fontMetrics().horizontalAdvance(label->text())) << label->text().toStdString();
            // Captions here may be as small as 13 pixels by design, scaled alike: 13 * 22 / 16 =
            // 17.9, so at least 18 at the larger size.
            EXPECT_GE(QFontInfo(label->font()).pixelSize(), qRound(13 * size / 16.0)) << label->text().toStdString();
        }
        EXPECT_GE(shown, 8);
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}

// A region or address wider than its field ends in "…" before the arrow or
// the 地图 button while not being edited, and shows whole while edited.
TEST_F(CRMClientFormTest, ALongRegionAndAddressEndInAnEllipsisBeforeWhatFollows)
{
    const QString id = crm->clients().first().value(QStringLiteral("customerId")).toString();
    for (const int width : {320, 375}) {
        window->resize(width, 667);
        for (const FontSizeCase &c : kFontSizes) {
            const std::string label = std::string(c.name) + " at " + std::to_string(width);
            ChosenFontSize chosen(c.size);
            auto *form = open(id);
            // The requests are not cleared between the passes, so open() may return on the counts
            // of earlier ones. The loaded name is the sign that this form has its data, and only
            // then are the two texts replaced.
            ASSERT_TRUE(waitUntil([&] { return form->client() && !form->client()->customerName.isEmpty(); }, 5000));
            form->client()->areaName = QStringLiteral("上海市 上海市 黄浦");
            form->client()->adName = QStringLiteral("上海市黄浦区南京东路一百号大楼");
            TableView *table = form->tableView();
            // The texts were put into the client and not typed, so the cells show them only after
            // the table has set them up again.
            table->reloadData();
            ScreenTestHelpers::settle();
            for (const int row : {1, 2}) {
                auto *cell = dynamic_cast<CRMCreateTableViewCell *>(table->cellForRow(IndexPath{0, row}));
                ASSERT_TRUE(cell) << label;
                QLineEdit *field = cell->textField();
                const QString whole = field->text();
                // The field keeps the whole text, and drawnText() is what appears in it. Cutting
                // the stored text instead would let the shortened address be saved.
                const QString shown = cell->drawnText();
                SCOPED_TRACE(whole.toStdString());
                // Counts as fitting only with 4 pixels to spare, so a text that would just fill
                // the field is expected to be cut.
                const bool fits = field->fontMetrics().horizontalAdvance(whole) <= field->width() - 4;
                // For a cut text this compares only the last character, as the expected string is
                // built from the shown one. How much remains in front of the ellipsis is bounded
                // by the width check below.
                EXPECT_EQ(shown, fits ? whole : shown.left(shown.size() - 1) + QStringLiteral("…")) << label;
                EXPECT_EQ(shown.endsWith(QStringLiteral("…")), !fits) << label;
                EXPECT_LE(field->fontMetrics().horizontalAdvance(shown), field->width()) << label;
                // Makes sure that the narrow window at the largest size really cuts both texts.
                // Otherwise the ellipsis would go untested.
                if (width == 320 && c.size == 22) {
                    EXPECT_FALSE(fits) << label;
                }
                // The region fits at the standard size.
                if (c.size == 16 && width == 375 && row == 1) {
                    EXPECT_TRUE(fits) << label;
                }
                // What follows the field (the arrow, the map button) is clear of it.
                if (QPushButton *map = cell->trailingButton(false); map && map->isVisibleTo(cell)) {
                    // The name is cut in front of the button and not drawn beneath it: the field's
                    // last column may at most touch the button's first.
                    EXPECT_LE(field->geometry().right(), map->geometry().left()) << label;
                }
            }
            // While edited the address shows whole.
            auto *address = dynamic_cast<CRMCreateTableViewCell *>(table->cellForRow(IndexPath{0, 2}));
            address->textField()->setFocus();
            ScreenTestHelpers::settle();
            // A window that is not active does not give its fields the focus, so the check applies
            // only where the field really got it.
            if (address->textField()->hasFocus()) {
                EXPECT_EQ(address->drawnText(), address->textField()->text()) << label;
            }
            home->popToRootViewController(false);
            ScreenTestHelpers::settle();
        }
    }
}

// A finger on a field that moves up the form scrolls it and leaves the field
// as it was; a still tap on it begins typing there.
TEST_F(CRMClientFormTest, ADragStartingOnAFieldScrollsTheFormAndATapFocusesIt)
{
    auto *form = open();
    TableView *table = form->tableView();
    auto *name = qobject_cast<CRMCreateTableViewCell *>(table->cellForRow(IndexPath{0, 0}));
    auto *summary = qobject_cast<CRMCreateRemarkTableViewCell *>(table->cellForRow(IndexPath{0, 7}));
    ASSERT_TRUE(name && name->textField());
    ASSERT_TRUE(summary && summary->textView());
    QLineEdit *line = name->textField();
    QPlainTextEdit *text = summary->textView();
    line->setText(QStringLiteral("远望科技有限公司"));
    text->setPlainText(QStringLiteral("长期合作的客户"));
    // setPlainText() leaves the cursor at the start, while setText() of the line edit moves it to
    // the end. Both have to stand behind the first character for the checks of the cursor below.
    text->moveCursor(QTextCursor::End);

    struct Case {
        const char *field;
        QWidget *focus;
        // The multi-line field takes presses on its viewport, while the focus belongs to the field
        // itself, so the two are kept apart. For the line edit they are the same widget.
        QWidget *pressed;
        std::function<int()> cursor;
        std::function<bool()> selected;
    };
    const QList<Case> cases{
        {"line", line, line, [line] { return line->cursorPosition(); }, [line] { return line->hasSelectedText(); }},
        {"multi-line", text, text->viewport(), [text] { return text->textCursor().position(); },
         [text] { return text->textCursor().hasSelection(); }},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.field);
        table->setContentOffsetY(0);
        // Takes the focus away from the field of the case before, so that gaining it later can
        // only come from the tap.
        window->setFocus();
        ScreenTestHelpers::settle();
        ASSERT_FALSE(c.focus->hasFocus());
        const int cursor = c.cursor();
        // The cursor has to be away from 0, so that its move to the start by the final tap is
        // visible and an unwanted move by the drag is noticed.
        ASSERT_GT(cursor, 0);
        const QPoint at = c.pressed->rect().center();
        // Moves the finger up by 150 pixels and keeps it down, so the form can be examined in the
        // middle of the drag. The release follows as a step of its own.
        HandInput::drag(c.pressed, at, at - QPoint(0, 150), 6, 0, false);
        // The form follows the finger, the field is untouched.
        EXPECT_GT(table->contentOffsetY(), 60);
        EXPECT_FALSE(c.focus->hasFocus());
        HandInput::release(c.pressed, at - QPoint(0, 150));
        ScreenTestHelpers::settle();
        EXPECT_FALSE(c.focus->hasFocus());
        EXPECT_EQ(c.cursor(), cursor);
        EXPECT_FALSE(c.selected());

        // A still tap at the field's start: typing begins there.
        table->setContentOffsetY(0);
        ScreenTestHelpers::settle();
        // Two pixels from the left edge and near the top, which is before the first character in
        // both fields. The cursor therefore has to land on 0.
        HandInput::tap(c.pressed, QPoint(2, qMin(8, c.pressed->height() / 2)));
        ScreenTestHelpers::settle();
        EXPECT_TRUE(c.focus->hasFocus());
        EXPECT_EQ(c.cursor(), 0);
    }
}

// The member renames a client on its 客户详细资料, opened over the clients
// behind a count of 更多统计 (as from their follow timeline): back there, the
// row shows the new name.
TEST_F(CRMClientFormTest, ARenameSavedOnTheDetailReachesTheStatisticsListBelow)
{
    GatewayCrmAdmin admin(gateway, *crm);
    admin.install();
    ControllerManager::registerScreen<CRMStatisticalDetailsListViewController>(
        CRMStatisticalDetailsListViewController::kIdentifier);
    // His clients of the first business status that has some.
    CRMStatisticalDetailsListViewController *list = nullptr;
    // Which status has clients depends on the gateway's data, so the lists are tried in turn. An
    // empty one is popped again after three seconds.
    for (const quint64 type : {10, 11, 12, 13, 15}) {
        list = static_cast<CRMStatisticalDetailsListViewController *>(ControllerManager::instantiateViewControllerWithIdentifier(
            CRMStatisticalDetailsListViewController::kIdentifier));
        list->setProperty("oId", kMid);
        list->setProperty("type", QVariant::fromValue(type));
        list->setProperty("countId", QStringLiteral("summary-1"));
        home->pushViewController(list, false);
        if (QTest::qWaitFor([&] { return !list->datas().isEmpty(); }, 3000))
            break;
        home->popViewController(false);
        ScreenTestHelpers::settle();
        // Reset after each empty list, so that the assertion below fails cleanly when none of them
        // has clients, instead of using a screen that was popped.
        list = nullptr;
    }
    ASSERT_NE(list, nullptr);
    // The client is taken from the list itself, so its row is sure to be among those that must
    // show the new name.
    const QString id = list->datas().first()->customerId;
    auto *form = open(id);
    ASSERT_TRUE(QTest::qWaitFor([&] { return !form->client()->customerName.isEmpty(); }, 5000));
    auto *name = static_cast<CRMCreateTableViewCell *>(form->cellForRow(form->tableView(), IndexPath{0, 0}));
    name->textField()->clear();
    typeText(name->textField(), QStringLiteral("北辰重工集团"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(form->window(), QStringLiteral("保存")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == list; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor(
        [&] { return ScreenTestHelpers::tableRowTexts(list->tableView()).join('|').contains(QStringLiteral("北辰重工集团")); },
        5000))
        << ScreenTestHelpers::tableRowTexts(list->tableView()).join(QLatin1Char('|')).toStdString();
}

// The member opens 客户详细资料 from the header of the client's 客户跟进记录
// and adds a contact person there, then deletes one: back on the timeline,
// its header names the client's contact persons as the server now has them,
// asked for once on each way back.
TEST_F(CRMClientFormTest, ContactPersonsAddedOrDeletedOnTheDetailReachTheTimelineHeaderBelow)
{
    const QJsonObject client = crm->clients().first();
    auto *timeline = openTimeline(client);
    const auto header = [&] { return headerLine(timeline); };
    // The number of requests the timeline has made for its client. The test compares it before and
    // after, as the gateway also holds the ones from opening the screen.
    const auto clientAsks = [&] { return gateway.requests(CRMFollowRecordViewController::kClientRequest).size(); };
    // What the return asked for, once the screen had time to ask more.
    const auto askedOnTheWayBack = [&](qsizetype before) {
        // The condition is never true, so this simply lets the event loop run for 500 ms. A
        // second, superfluous request would have arrived by then and raise the count above 1.
        waitUntil([] { return false; }, 500);
        return clientAsks() - before;
    };
    const QString names = client.value(QStringLiteral("names")).toString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return header() == QStringLiteral("联系人：") + names; }, 5000)) << qPrintable(header());

    ASSERT_TRUE(ScreenTestHelpers::tapRow(timeline->tableView(), IndexPath{0, 0}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<CRMClientNewOrEditTabelViewController *>(top()); }, 5000));
    auto *form = static_cast<CRMClientNewOrEditTabelViewController *>(top());
    ASSERT_TRUE(waitForRequests(1502, 1));
    const qsizetype before = form->links().size();
    form->tableView()->scrollToRow(IndexPath{2, 0});
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(form, QStringLiteral("addLinkmanButton")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<CRMLinkMansInfoViewController *>(top()); }, 5000));
    auto *editor = top();
    auto *name = static_cast<CRMCreateTableViewCell *>(editor->findChild<TableView *>()->cellForRow(IndexPath{0, 0}));
    ASSERT_NE(name, nullptr);
    // Row 0 is the name, so these digits are the person's name. That is why they appear in the
    // header next to the other names.
    typeText(name->textField(), QStringLiteral("13800000002"));
    // Read before the save, so that requests made while the detail is still on top count as well
    // as those made on the way back. Together they may be only one.
    qsizetype asked = clientAsks();
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("完成")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == form && form->links().size() == before + 1; }, 5000));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("backBtn")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == timeline; }, 5000));
    EXPECT_TRUE(QTest::qWaitFor([&] { return header() == QStringLiteral("联系人：%1,13800000002").arg(names); }, 5000))
        << qPrintable(header());
    EXPECT_EQ(askedOnTheWayBack(asked), 1);

    // Once more on the detail, the first contact person is deleted.
    ASSERT_TRUE(ScreenTestHelpers::tapRow(timeline->tableView(), IndexPath{0, 0}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<CRMClientNewOrEditTabelViewController *>(top()); }, 5000));
    form = static_cast<CRMClientNewOrEditTabelViewController *>(top());
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->links().size() == before + 1; }, 5000));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(form->tableView()->cellForRow(IndexPath{1, 0}), QStringLiteral("删除")));
    // Taken again before the deletion, for the same comparison as after the add.
    asked = clientAsks();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return form->links().size() == before; }, 5000));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("backBtn")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == timeline; }, 5000));
    // Deleting the first person leaves the list without its first name. With names of A,B the
    // joined text A,B,13800000002 becomes B,13800000002.
    const QStringList left = (names + QStringLiteral(",13800000002")).split(QLatin1Char(',')).mid(1);
    EXPECT_TRUE(QTest::qWaitFor([&] { return header() == QStringLiteral("联系人：") + left.join(QLatin1Char(',')); }, 5000))
        << qPrintable(header());
    EXPECT_EQ(askedOnTheWayBack(asked), 1);
}

// Another follower adds contact persons while no message tells of them: the
// header of the open 客户跟进记录 names them after a pull, and after coming
// back from the client's detail, which read them afresh.
TEST_F(CRMClientFormTest, AnotherFollowersContactPersonsShowOnTheTimelineAfterAPullAndAfterTheDetail)
{
    QJsonObject client;
    QString other;
    for (const QJsonObject &c : crm->clients()) {
        QStringList followers = c.value(QStringLiteral("mids")).toString().split(QLatin1Char(','));
        // Wants a client the member follows together with somebody else. removeAll() both tells
        // whether the member was in the list and takes him out, so that first() is then another
        // follower. Once a client is found the rest are passed over.
        if (client.isEmpty() && followers.removeAll(kMid) && !followers.isEmpty()) {
            client = c;
            other = followers.first();
        }
    }
    ASSERT_FALSE(client.isEmpty());
    const QString id = client.value(QStringLiteral("customerId")).toString();
    // Runs the gateway's own handler for request 1507 under the other follower's id, without a
    // connection or a screen. The open timeline therefore learns nothing of the new person until
    // it asks. A missing ret counts as a failure.
    const auto addedByOther = [&](const QString &name) {
        GatewayRequest r;
        r.itype = 1507;
        r.pairs = {{QStringLiteral("mid"), other}, {QStringLiteral("mCoId"), kCoId}, {QStringLiteral("customerId"), id},
                   {QStringLiteral("linkMans"), QStringLiteral(R"({"linkName":"%1"})").arg(name)}};
        return QJsonDocument::fromJson(gateway.rawHandler(1507)(r).body).object().value(QStringLiteral("ret")).toInt(-1) == 0;
    };
    auto *timeline = openTimeline(client);
    const auto header = [&] { return headerLine(timeline); };
    QString names = QStringLiteral("联系人：") + client.value(QStringLiteral("names")).toString();
    ASSERT_TRUE(QTest::qWaitFor([&] { return header() == names; }, 5000)) << qPrintable(header());
    // The first load has to be over before the pull. While the head still shows loading, the drag
    // could not be told from the request that was already running.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timeline->headView()->loading(); }, 5000));

    ASSERT_TRUE(addedByOther(QStringLiteral("钱同步")));
    names += QStringLiteral(",钱同步");
    QWidget *viewport = timeline->tableView()->viewport();
    // A finger moving down by 120 pixels from near the top of the list, which is the pull that
    // refreshes it.
    HandInput::drag(viewport, QPoint(150, 60), QPoint(150, 180));
    EXPECT_TRUE(QTest::qWaitFor([&] { return header() == names; }, 5000)) << qPrintable(header());
    ASSERT_TRUE(QTest::qWaitFor([&] { return !timeline->headView()->loading(); }, 5000));

    ASSERT_TRUE(addedByOther(QStringLiteral("孙回看")));
    names += QStringLiteral(",孙回看");
    ASSERT_TRUE(ScreenTestHelpers::tapRow(timeline->tableView(), IndexPath{0, 0}));
    ASSERT_TRUE(QTest::qWaitFor([&] { return qobject_cast<CRMClientNewOrEditTabelViewController *>(top()); }, 5000));
    auto *form = static_cast<CRMClientNewOrEditTabelViewController *>(top());
    // The detail has to have read the new person before back is pressed, as this fresh reading is
    // what the timeline's header is expected to pick up.
    ASSERT_TRUE(QTest::qWaitFor(
        [&] { return !form->links().isEmpty() && form->links().last()->linkName == QStringLiteral("孙回看"); }, 5000));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("backBtn")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return top() == timeline; }, 5000));
    // No pull this time: the return from the detail alone has to bring the header up to date.
    EXPECT_TRUE(QTest::qWaitFor([&] { return header() == names; }, 5000)) << qPrintable(header());
}
