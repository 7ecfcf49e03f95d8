// The cost-project form against the gateway through the outbox: a new
// project's defaults and its request, the double tap refused, a refused
// publish sent again as the same outbox entry, an edit loaded (1001) and
// sent (1009) in the project's company, and the pickers' answers.

#include "../../../ChosenFontSizeFixture.h"
#include "../CostProjectFixture.h"

#include "Profession/CostProject/Detail/CostConsultProjectDetailViewController.h"
#include "Profession/CostProject/Form/CostConsultNewOrEditViewController.h"
#include "Profession/CostProject/Form/CostConsultPickers.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Contact/ContactRegistration.h"
#include "Profession/Contact/Picker/NavContactViewController.h"
#include "Profession/Contact/Screens/ContactViewController.h"

#include "../../../../platform/ui/HandInput.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "foundation/UserDefaults.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/Window.h"

#include <QScopeGuard>
#include <QLineEdit>
#include <QTest>
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

// Fills the form row by row, publishes, and follows the project from the form into the outbox, on
// to the gateway and back into the conversation row. open() without a project starts a new one,
// and with a project it starts an edit, which loads the server's record first. While a publish is
// out, submitting() is true, so waiting for it to turn false marks the point where the answer has
// been taken in. Each case begins with its own outbox module and an emptied outbox table, so the
// counts from outboxEntries are absolute. Cells are addressed by section and row, by a Form
// constant where one is used and by a plain number otherwise.
class CostProjectFormTest : public CostProjectTest {
protected:
    using Form = CostConsultNewOrEditViewController;

    void SetUp() override
    {
        CostProjectTest::SetUp();
        auto *hub = PelmoMainModule::mainModule();
        savedOutbox = hub->msgSenderMoudle();
        hub->setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
        // An empty condition deletes the stored entries of every kind. Entries left behind would
        // otherwise be counted by outboxEntries, which expects to start from 0.
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(), QVRDBWhere());
    }
    void TearDown() override
    {
        CostProjectTest::TearDown();
        // Put back last, after the base teardown, so the hub does not keep this case's outbox.
        PelmoMainModule::mainModule()->setMsgSenderMoudle(savedOutbox);
    }
    // With no project the property is never set, and the form takes that as a new project;
    // bModify() then answers false.
    Form *open(const std::shared_ptr<CostConsultProjectData> &project = nullptr)
    {
        return push<Form>(Form::kIdentifier, [&](Form *s) {
            if (project)
                s->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(project)));
        });
    }
    static TableViewCell *cell(Form *form, int section, int row) { return form->cellAt(IndexPath{section, row}); }
    // Writes the text straight into the cell, with no focus or key events. Cases that are about
    // typing go through ScreenTestHelpers::typeText instead.
    static void type(Form *form, int section, int row, const QString &text)
    {
        Form::setText(cell(form, section, row), text);
    }
    // Filters on the message kind and not on the state, so a refused entry still counts. That is
    // what lets a count of 1 show that a second publish reused the entry.
    static int outboxEntries(int kind)
    {
        return db()->rowCount<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=?"), {kind}));
    }
    // The project fields a request carries.
    static QStringList projectKeys(const GatewayRequest &r)
    {
        QStringList keys;
        for (auto it = r.pairs.begin(); it != r.pairs.end(); ++it)
            if (it.key() == QLatin1String("title") || it.key() == QLatin1String("prin") || it.key() == QLatin1String("vb")
                || it.key() == QLatin1String("s") || it.key() == QLatin1String("bDate")
                || GatewayCostProject::contractFields().contains(it.key()))
                keys.append(it.key());
        keys.sort();
        return keys;
    }

    std::shared_ptr<PelmoMsgSenderModuleProtocol> savedOutbox;
};

TEST_F(CostProjectFormTest, ANewProjectWithOnlyANameSendsItsDefaults)
{
    Form *form = open();
    EXPECT_FALSE(form->bModify());
    EXPECT_EQ(form->navigationItem()->title(), QStringLiteral("新建项目"));
    // The signed-in member is both principal and creator before anything is typed.
    EXPECT_EQ(form->project()->prinId, kMid);
    EXPECT_EQ(form->project()->cId, kMid);
    EXPECT_EQ(Form::getText(cell(form, 0, Form::RowVisibility)), QStringLiteral("项目成员可见"));
    EXPECT_TRUE(Form::getText(cell(form, 0, Form::RowService)).isEmpty());
    EXPECT_TRUE(Form::getText(cell(form, 0, Form::RowProfession)).isEmpty());

    // No name: refused before anything is sent.
    form->publicAction();
    ScreenTestHelpers::settle();
    ASSERT_TRUE(ScreenTestHelpers::visibleAlert(window.get()));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    // The refusal happens before the outbox is reached, so no entry may be left that could be sent
    // later.
    EXPECT_EQ(outboxEntries(Form::kNewMsgType), 0);

    type(form, 0, Form::RowName, QStringLiteral("新建的咨询项目"));
    NotificationLog added(CostProjectMsgGroupData::kAddNotification);
    form->publicAction();
    // Read with no wait in between: the flag must be up as soon as publicAction returns, since it
    // is what turns the second tap away.
    EXPECT_TRUE(form->submitting());
    // A second tap while it is out is refused.
    form->publicAction();
    EXPECT_EQ(outboxEntries(Form::kNewMsgType), 1) << "the second tap queues nothing";
    ASSERT_TRUE(waitForRequests(Form::kNewRequest, 1));
    const GatewayRequest sent = gateway.requests(Form::kNewRequest).last();
    // Service, profession and the other rows left blank must be absent from the request, not sent
    // as empty values. Only the name and the three defaults remain.
    EXPECT_EQ(projectKeys(sent), (QStringList{"prin", "s", "title", "vb"}));
    EXPECT_EQ(sent.value("prin"), kMid);
    EXPECT_EQ(sent.value("vb"), QStringLiteral("2"));
    EXPECT_EQ(sent.value("s"), QStringLiteral("2"));
    EXPECT_EQ(sent.value("mCoId"), kCoId);

    // The module hears of the server's id.
    ASSERT_TRUE(waitFor([&] { return !form->submitting(); }));
    QString created;
    // The server chooses the id, so the project is found by its title and its id is then compared
    // with the one the form took over.
    for (const QString &id : costGateway->projectIds())
        if (costGateway->project(id).value("title").toString() == QStringLiteral("新建的咨询项目"))
            created = id;
    ASSERT_FALSE(created.isEmpty());
    EXPECT_EQ(form->project()->pjId, created);
    EXPECT_EQ(form->project()->status, 1);
    ASSERT_TRUE(waitFor([&] { return costRow(created) != nullptr; }));
    EXPECT_EQ(costRow(created)->lastMessage, QStringLiteral("发起了咨询项目"));
    // Counted at the end, when a request caused by the second tap would have had time to arrive.
    EXPECT_EQ(gateway.requests(Form::kNewRequest).size(), 1);
}

TEST_F(CostProjectFormTest, ARefusedPublishIsSentAgainAsTheSameEntry)
{
    // The working handler is kept, so that the same gateway can refuse now and accept later in
    // this case.
    const FakeGateway::RawHandler real = gateway.rawHandler(Form::kNewRequest);
    gateway.on(Form::kNewRequest, [](const GatewayRequest &) {
        return QJsonObject{{"ret", -1}, {"msg", QStringLiteral("服务器忙")}};
    });
    // Ids 9 and 10 stored: the provisional id is 11, in numeric order.
    for (const char *id : {"9", "10"}) {
        auto p = std::make_shared<CostConsultProjectData>();
        p->pjId = QLatin1String(id);
        p->setCoId(kCoId);
        p->setUserMid(kMid);
        ASSERT_TRUE(p->inserToStorage());
    }
    Form *form = open();
    type(form, 0, Form::RowName, QStringLiteral("重发的项目"));
    Form::setText(cell(form, 0, Form::RowService), QStringLiteral("清单审核"));
    form->publicAction();
    ASSERT_TRUE(waitFor([&] { return !form->submitting(); }));
    EXPECT_EQ(form->project()->pjId, QStringLiteral("11"));
    // The row holds the service's name, while the request carries its code: 清单审核 goes out as 12.
    EXPECT_EQ(gateway.requests(Form::kNewRequest).last().value("serv"), QStringLiteral("12"));
    // The toast shows the msg of the refusal word for word.
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("服务器忙"));
    EXPECT_EQ(home->topViewController(), form) << "the form stays with what was typed";
    EXPECT_EQ(outboxEntries(Form::kNewMsgType), 1);

    gateway.onRaw(Form::kNewRequest, real);
    // The same form publishes again without being filled in anew. Two requests are recorded, yet
    // the outbox still holds one entry.
    form->publicAction();
    ASSERT_TRUE(waitForRequests(Form::kNewRequest, 2));
    ASSERT_TRUE(waitFor([&] { return !form->submitting(); }));
    EXPECT_EQ(outboxEntries(Form::kNewMsgType), 1) << "no second entry, no second provisional project";
    int made = 0;
    // The comparison yields 0 or 1, so the sum is the number of projects with this title. The
    // refused attempt must not have left one behind.
    for (const QString &id : costGateway->projectIds())
        made += costGateway->project(id).value("title").toString() == QStringLiteral("重发的项目");
    EXPECT_EQ(made, 1);
}

TEST_F(CostProjectFormTest, AnEditIsLoadedAndSentInTheProjectsCompany)
{
    // The stub carries the title 旧名, which differs from the server's, so the wait for the server's
    // title below cannot succeed before the load has filled the rows.
    auto project = RecordJson::decode<CostConsultProjectData>(json(costProjectJson(kBinjiang, "旧名")));
    // The edit has to go out in this company; the request's mCoId is checked against it below.
    project->setCoId(kCoId);
    Form *form = open(project);
    EXPECT_TRUE(form->bModify());
    EXPECT_EQ(form->navigationItem()->title(), QStringLiteral("项目编辑"));
    ASSERT_TRUE(waitForRequests(Form::kLoadRequest, 1));
    EXPECT_EQ(gateway.requests(Form::kLoadRequest).last().value("pjId"), kBinjiang);
    // The loaded project fills the rows.
    ASSERT_TRUE(waitFor([&] { return Form::getText(cell(form, 0, Form::RowName)) == QStringLiteral("滨江花园二期结算审核"); }));
    EXPECT_EQ(Form::getText(cell(form, 0, Form::RowService)), QStringLiteral("工程结算审核"));
    EXPECT_EQ(Form::getText(cell(form, 0, Form::RowEngineer)), QString()) << "no contact store here: no name";
    EXPECT_EQ(Form::getText(cell(form, 2, 0)), QStringLiteral("滨江建设投资有限公司"));
    // Dates stored in milliseconds or seconds show the same moment.
    Form::setText(cell(form, 0, Form::RowBegin), QStringLiteral("1700000000000"));
    EXPECT_EQ(Form::getText(cell(form, 0, Form::RowBegin)), QStringLiteral("1700000000000"));
    Form::setText(cell(form, 0, Form::RowBegin), QStringLiteral("1700000000"));
    EXPECT_EQ(Form::getText(cell(form, 0, Form::RowBegin)), QStringLiteral("1700000000000"));

    // Typed only after the load has filled the rows; an earlier change could be overwritten by the
    // loaded values.
    type(form, 0, 7, QStringLiteral("HT-2026-031-B"));  // contract number
    type(form, 0, 6, QString());                         // plan number cleared
    form->publicAction();
    ASSERT_TRUE(waitForRequests(Form::kEditRequest, 1));
    const GatewayRequest sent = gateway.requests(Form::kEditRequest).last();
    EXPECT_EQ(sent.value("pjId"), kBinjiang);
    EXPECT_EQ(sent.value("mCoId"), kCoId);
    EXPECT_EQ(sent.value("cono"), QStringLiteral("HT-2026-031-B"));
    EXPECT_FALSE(sent.pairs.contains(QStringLiteral("plno"))) << "a cleared field is left out";
    // The engineer and the assignee the contact store does not know keep their ids.
    EXPECT_EQ(sent.value("engi"), QStringLiteral("10003"));
    EXPECT_EQ(sent.value("asid"), QStringLiteral("10002"));
    // project is the record the caller passed in, so the cleared number is checked there and not
    // only in the request.
    EXPECT_EQ(project->plno, QString());
    ASSERT_TRUE(waitFor([&] { return costRow(kBinjiang) != nullptr; }));
    EXPECT_EQ(costRow(kBinjiang)->lastMessage, QStringLiteral("编辑了咨询项目"));
    EXPECT_EQ(costGateway->project(kBinjiang).value("cono").toString(), QStringLiteral("HT-2026-031-B"));
}

TEST_F(CostProjectFormTest, ThePickersAnswerNamesAndUnits)
{
    // No form is opened in this case, so the window the pickers are pushed into is created
    // explicitly.
    openWindow();
    // Both pickers write into this one variable, so it holds the latest answer: first a plain
    // string, later a map.
    QVariant answer;
    auto *service = push<CostConsultServiceTypeViewController>(CostConsultServiceTypeViewController::kIdentifier,
                                                               [&](CostConsultServiceTypeViewController *s) {
                                                                   // The current choice is passed by name, and the
                                                                   // matching option has to come up checked.
                                                                   s->setProperty("serverType", QStringLiteral("清单审核"));
                                                                   s->setFinishActionCallback([&](const QVariant &v) { answer = v; });
                                                               });
    EXPECT_EQ(service->navigationItem()->title(), QStringLiteral("服务类别"));
    // Goes over every option. The inner check proves that a checked row is the right one, and the
    // count proves that exactly one is checked, which rules out both none and several.
    int checked = 0;
    for (int s = 0; s < service->numberOfSections(service->tableView()); ++s)
        for (int r = 0; r < service->numberOfRowsInSection(service->tableView(), s); ++r) {
            // The cell is asked from the controller and not from the table, so options outside the
            // visible part are covered as well.
            TableViewCell *c = service->cellForRow(service->tableView(), IndexPath{s, r});
            if (c->accessoryType() == TableViewCell::AccessoryType::Checkmark) {
                ++checked;
                EXPECT_EQ(service->optionAt(IndexPath{s, r}), QStringLiteral("清单审核"));
            }
        }
    EXPECT_EQ(checked, 1);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(service->tableView(), IndexPath{1, 6}));
    EXPECT_EQ(answer.toString(), QStringLiteral("估算审核"));
    // A choice both answers and leaves: after the tap the picker is no longer the top screen.
    EXPECT_NE(home->topViewController(), service);

    auto *unit = push<CostConsultInputDeparmentInfoViewController>(
        CostConsultInputDeparmentInfoViewController::kIdentifier, [&](CostConsultInputDeparmentInfoViewController *s) {
            s->setProperty("name", QStringLiteral("旧单位"));
            s->setProperty("man", QStringLiteral("旧联系人"));
            s->setTitle(QStringLiteral("施工单位"));
            s->setFinishActionCallback([&](const QVariant &v) { answer = v; });
        });
    EXPECT_EQ(unit->navigationItem()->title(), QStringLiteral("施工单位"));
    EXPECT_EQ(unit->manField()->text(), QStringLiteral("旧联系人"));
    // Three spaces have to count as no name. The alert appears and the screen stays open, so the
    // entry can be corrected.
    unit->nameField()->setText(QStringLiteral("   "));
    unit->saveAction();
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::visibleAlert(window.get())->title(), QStringLiteral("单位名称不能为空"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    EXPECT_EQ(home->topViewController(), unit);
    unit->nameField()->setText(QStringLiteral("华东建工集团"));
    // The contact is cleared on purpose. The answer then has no key for it at all, so its map
    // holds just the name.
    unit->manField()->setText(QString());
    unit->saveAction();
    EXPECT_EQ(answer.toMap(), (QVariantMap{{"name", QStringLiteral("华东建工集团")}}));
    EXPECT_NE(home->topViewController(), unit);
}

TEST_F(CostProjectFormTest, AFigureThatIsNoNumberIsRefusedBeforeSending)
{
    Form *form = open();
    window->resize(375, 667);
    ScreenTestHelpers::settle();
    // Scrolls to the row, clicks its input and types by key events. An ASSERT inside a lambda
    // returns from the lambda only, so the case itself runs on and may report further failures.
    const auto typeInto = [&](int row, const QString &text) {
        form->tableView()->scrollToRow(IndexPath{0, row});
        ScreenTestHelpers::settle();
        // Rows edit through either a TextField or a TextView, so the second is looked for when the
        // first is missing.
        QWidget *field = cell(form, 0, row)->findChild<TextField *>();
        if (!field)
            field = cell(form, 0, row)->findChild<TextView *>();
        ASSERT_TRUE(field);
        ScreenTestHelpers::click(field);
        ASSERT_TRUE(ScreenTestHelpers::typeText(field, text));
    };
    typeInto(Form::RowName, QStringLiteral("数字校验"));
    typeInto(8, QStringLiteral("abc"));  // 总投资
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("发布")));
    ScreenTestHelpers::settle();
    AlertView *alert = ScreenTestHelpers::visibleAlert(window.get());
    ASSERT_TRUE(alert);
    // The alert names the row at fault by its caption, here 总投资.
    EXPECT_EQ(alert->message(), QStringLiteral("总投资请填写数字"));
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定"), window.get()));
    EXPECT_EQ(outboxEntries(Form::kNewMsgType), 0);

    // A number goes out as typed.
    auto *field = cell(form, 0, 8)->findChild<QLineEdit *>();
    ASSERT_TRUE(field);
    ScreenTestHelpers::click(field);
    // Selects the old "abc", so the typed figure replaces it. Without the selection the row would
    // read something like "abc1200.5" and be refused again.
    QTest::keyClick(field, Qt::Key_A, Qt::ControlModifier);
    ASSERT_TRUE(ScreenTestHelpers::typeText(field, QStringLiteral("1200.5")));
    ASSERT_EQ(Form::getText(cell(form, 0, 8)), QStringLiteral("1200.5"));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(window.get(), QStringLiteral("发布")));
    ASSERT_TRUE(waitForRequests(Form::kNewRequest, 1));
    // The figure is compared as text, so a reformatted value such as 1200.50 would fail.
    EXPECT_EQ(gateway.requests(Form::kNewRequest).last().value("inve"), QStringLiteral("1200.5"));
}

TEST_F(CostProjectFormTest, ThePeoplePickersListTheFormsCompanyUnderTheRowsName)
{
    // Registers the contact screens before a people row is tapped, since the rows open them from
    // there.
    ContactRegistration::registerScreens();
    // The company is stored for the signed-in member before the form opens, and the list in the
    // picker is expected to come up with it.
    auto company = std::make_shared<CoInfoData>();
    company->setUserMid(kMid);
    company->setCoId(kCoId);
    company->coName = QStringLiteral("示例科技有限公司");
    ASSERT_TRUE(db()->insertToDB(QVRDBMapper::Records{company}));
    Form *form = open();
    window->resize(375, 667);
    ScreenTestHelpers::settle();
    for (const auto &[row, title] : {std::pair{int(Form::RowPrincipal), QStringLiteral("负责人")},
                                     std::pair{int(Form::RowEngineer), QStringLiteral("造价工程师")},
                                     std::pair{int(Form::RowAssigned), QStringLiteral("指派人员")}}) {
        SCOPED_TRACE(title.toStdString());
        // Each row is brought into view first, because the tap needs a cell that is on screen.
        form->tableView()->scrollToRow(IndexPath{0, row});
        ScreenTestHelpers::settle();
        ASSERT_TRUE(ScreenTestHelpers::tapRow(form->tableView(), IndexPath{0, row}));
        NavContactViewController *picker = nullptr;
        // The predicate assigns the picker as it polls, so the pointer is set when the wait
        // succeeds. It is searched under the window, as the picker is presented and not pushed
        // onto the home stack.
        ASSERT_TRUE(waitFor([&] { return (picker = window->findChild<NavContactViewController *>()); }));
        EXPECT_EQ(picker->title(), title);
        auto *list = qobject_cast<ContactViewController *>(picker->topViewController());
        ASSERT_TRUE(list);
        ASSERT_TRUE(list->coInfo());
        EXPECT_EQ(list->coInfo()->coId(), kCoId);
        // Dismissed before the next round, so that the search under the window does not find the
        // picker of the row before.
        picker->dismissViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(CostProjectFormTest, AnEditFromTheDetailShowsTheNewNameThereAfterBack)
{
    using Detail = CostConsultProjectDetailViewController;
    auto record = RecordJson::decode<CostConsultProjectData>(json(costProjectJson(kBinjiang, "x")));
    auto *detail = push<Detail>(Detail::kIdentifier, [&](Detail *s) {
        s->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(record)));
    });
    ASSERT_TRUE(waitFor([&] { return detail->project() && detail->project()->title == QStringLiteral("滨江花园二期结算审核"); }));
    // A second record of the same project, separate from the detail's. With a shared one, the
    // form's edit would show in the detail without any refresh, and the final check would prove
    // nothing.
    auto edited = RecordJson::decode<CostConsultProjectData>(json(costProjectJson(kBinjiang, "x")));
    edited->setCoId(kCoId);
    // The edit form comes up over the detail, as the rows' 编辑 opens it.
    auto *form = qobject_cast<Form *>(ControllerManager::instantiateViewControllerWithIdentifier(Form::kIdentifier));
    form->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(edited)));
    UIViewControllerPelmo::setCoId(form, kCoId);
    // The form sits in its own navigation controller and is presented over the detail, which
    // therefore stays in place underneath.
    detail->presentViewController(new BaseNavViewController(form), false);
    ScreenTestHelpers::settle();
    // The loaded title has to be in the row before the new one is typed, or the load could replace
    // what was typed.
    ASSERT_TRUE(waitFor([&] { return Form::getText(cell(form, 0, Form::RowName)) == QStringLiteral("滨江花园二期结算审核"); }));
    type(form, 0, Form::RowName, QStringLiteral("滨江花园二期复核"));
    form->publicAction();
    ASSERT_TRUE(waitForRequests(Form::kEditRequest, 1));
    // Nothing here closes the form: it has to leave by itself after the publish, which makes the
    // detail the top screen again.
    ASSERT_TRUE(waitFor([&] { return ScreenTestHelpers::topScreen(window.get()) == detail; }));
    // The detail's own record has to change, so the new title can only arrive through its update
    // after the edit.
    EXPECT_TRUE(waitUntil([&] { return detail->project()->title == QStringLiteral("滨江花园二期复核"); }, 5000))
        << qPrintable(detail->project()->title);
}

// At every font size the form's captions, the values beside them and the
// section titles take that size and stay whole in their rows: the caption
// column widens, so the longest caption still fits.
TEST_F(CostProjectFormTest, AtEveryFontSizeTheRowsCaptionsAndValuesTakeTheSizeAndStayWhole)
{
    ChosenFontSize chosen;
    struct Case {
        const char *name;
        int size;
    };
    const Case cases[] = {{"标准", 16}, {"超大", 20}, {"特大", 22}};
    // Name (text), principal (shown value), start (date), plan number
    // (field), cost engineer (the longest caption).
    const int rows[] = {0, 1, 3, 6, 16};
    QMap<int, int> captionPixels;
    QMap<int, int> fieldPixels;
    for (const Case &c : cases) {
        // Set before open(), so the form is built with the chosen size; the form is popped at the
        // end of each round.
        chosen.set(c.size);
        Form *form = open();
        ASSERT_EQ(form->window()->size(), QSize(375, 667)) << c.name;
        TableView *table = form->tableView();
        for (const int row : rows) {
            TableViewCell *shown = cell(form, 0, row);
            // Turns the wheel until the row shows, at most 20 times, so a row that cannot be
            // reached ends in the ASSERT below and not in an endless loop.
            for (int turns = 0; turns < 20 && !shown->isVisible(); ++turns)
                HandInput::wheel(table->viewport(), table->viewport()->rect().center(), -360);
            ScreenTestHelpers::settle();
            ASSERT_TRUE(shown->isVisible()) << c.name << " row " << row;
            QList<QWidget *> texts;
            for (Label *label : shown->findChildren<Label *>())
                if (label->isVisibleTo(shown) && !label->text().isEmpty())
                    texts.append(label);
            if (auto *field = shown->findChild<TextField *>())
                texts.append(field);
            ASSERT_FALSE(texts.isEmpty()) << c.name << " row " << row;
            for (const QWidget *text : texts) {
                const QRect inRow(text->mapTo(shown, QPoint(0, 0)), text->size());
                EXPECT_GE(text->height(), text->fontMetrics().height()) << c.name << " row " << row;
                EXPECT_GE(inRow.top(), 0) << c.name << " row " << row;
                EXPECT_LE(inRow.bottom(), shown->height() - 1) << c.name << " row " << row;
                // Width is checked for labels only; an input field scrolls its text sideways, so a
                // text wider than the field is allowed there.
                if (const auto *label = qobject_cast<const Label *>(text)) {
                    EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                        << c.name << " " << label->text().toStdString();
                }
            }
            // The first label found in the row is taken as the caption.
            if (row == 16)
                captionPixels[c.size] = QFontInfo(shown->findChildren<Label *>().first()->font()).pixelSize();
            if (row == 6)
                fieldPixels[c.size] = QFontInfo(shown->findChild<TextField *>()->font()).pixelSize();
        }
        // The section titles over the rows.
        HandInput::wheel(table->viewport(), table->viewport()->rect().center(), 3600);
        ScreenTestHelpers::settle();
        // Stays false if no visible label carries the title, so a missing title fails and does not
        // slip past the checks inside the loop.
        bool titleShown = false;
        for (Label *label : table->findChildren<Label *>())
            if (label->isVisible() && label->text() == QStringLiteral("项目信息")) {
                titleShown = true;
                EXPECT_GE(label->height(), label->fontMetrics().height()) << c.name;
                EXPECT_LE(label->height(), label->parentWidget()->height()) << c.name;
            }
        EXPECT_TRUE(titleShown) << c.name;
        home->popViewController(false);
        ScreenTestHelpers::settle();
    }
    // From 16 to 22 the full growth is 1.375 times; at least 1.25 is asked for, so rounding to
    // whole pixels cannot fail it. A caption of 16 pixels must reach 20.
    EXPECT_GE(captionPixels[22], captionPixels[16] * 5 / 4) << captionPixels[16] << " → " << captionPixels[22];
    EXPECT_GE(fieldPixels[22], fieldPixels[16] * 5 / 4) << fieldPixels[16] << " → " << fieldPixels[22];
}
