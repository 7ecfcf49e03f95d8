// The cost-consulting detail against the gateway: each tab is the
// cost-consulting one and asks with its own request codes, the first tab
// follows "firstToProgress", tabs refresh on kind 32 only, the information
// tab shows the contract, a company file is attached as it is, an entry is published as 1015 on outbox kind 13
// and updates the "咨询项目" row, and the conversation list screen opens
// its rows.

#include "../../../ChosenFontSizeFixture.h"
#include "../CostProjectFixture.h"

#include "Profession/CostProject/Detail/CostConsultDetailTabs.h"
#include "Profession/CostProject/Detail/CostConsultProjectDetailInfoViewController.h"
#include "Profession/CostProject/Detail/CostConsultProjectDetailViewController.h"
#include "Profession/CostProject/Screens/CostProjectNewMsgGroupViewController.h"
#include "Profession/FileTransfer/Model/WorkFileData.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Message/Sender/PelmoOutboxFailures.h"
#include "Profession/Project/Members/ProjectMembersListViewController.h"
#include "Profession/Project/Model/ProjectProgressData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Storage/PelmoBaseStorageKeyModel.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Profession/Contact/ContactModule.h"
#include "GatewayFileSystem.h"
#include "GatewayValues.h"
#include "GatewayWorld.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "UIKit/QVRTextView.h"
#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"

#include <QScopeGuard>

// Drives the detail screen end to end on top of the cost-project fixture: a project is pushed, the
// screen loads it from the gateway, and the checks read both the recorded requests and what the
// screen then holds. Nearly all cases start with openWith, which hands the detail over once the
// gateway's title has arrived, so project() can be read at once. Selecting a tab starts its own
// load, and answers come later, so state is polled with waitFor or drained with settle before it
// is read. SetUp puts a fresh outbox into the shared hub and TearDown puts the former one back, so
// the sends of one case stay out of the next.
class CostProjectDetailTest : public CostProjectTest {
protected:
    using Detail = CostConsultProjectDetailViewController;

    void SetUp() override
    {
        // The hub is reached through a static accessor and is not owned by the case, so its outbox
        // is remembered before it is replaced. Without the saved pointer TearDown would have
        // nothing to put back.
        CostProjectTest::SetUp();
        auto *hub = PelmoMainModule::mainModule();
        savedOutbox = hub->msgSenderMoudle();
        hub->setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
    }
    void TearDown() override
    {
        // The base teardown runs while the outbox of this case is still in the hub; the saved one
        // returns only afterwards.
        CostProjectTest::TearDown();
        PelmoMainModule::mainModule()->setMsgSenderMoudle(savedOutbox);
    }
    // Pushes the detail with a stub record titled "x" and waits until the title is something else,
    // which can only come from the load. It uses EXPECT and not ASSERT because gtest's fatal
    // macros need a void function, so after a timeout the caller still gets the detail, with the
    // stub title.
    Detail *openWith(const QString &pjId, bool toProgress)
    {
        auto record = RecordJson::decode<CostConsultProjectData>(json(costProjectJson(pjId, "x")));
        auto *detail = push<Detail>(Detail::kIdentifier, [&](Detail *s) {
            // QVariant keeps the exact type it is given, so the record is wrapped as
            // QVRJsonModelPtr. A variant made from the derived pointer would count as another type
            // for a reader that asks for this one.
            s->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(record)));
            // The property is left untouched when false, so the plain case exercises the screen's
            // own default and not an explicit false.
            if (toProgress)
                s->setProperty("firstToProgress", true);
        });
        EXPECT_TRUE(waitFor([&] { return detail->project() && detail->project()->title != QStringLiteral("x"); }));
        return detail;
    }

    std::shared_ptr<PelmoMsgSenderModuleProtocol> savedOutbox;
};

TEST_F(CostProjectDetailTest, EachTabAsksWithItsOwnCodes)
{
    Detail *detail = openWith(kBinjiang, false);
    EXPECT_EQ(gateway.requests(1001).last().value("pjId"), kBinjiang);
    EXPECT_EQ(detail->currentTab(), Detail::Tasks) << "opened from a list: the tasks tab";
    EXPECT_EQ(detail->project()->title, QStringLiteral("滨江花园二期结算审核"));

    // Each tab and what it asks with.
    struct Tab {
        // One row of the table below. className is compared with the tab's runtime class name, so
        // a tab of a parent class fails here even though it could answer the same calls.
        Detail::Tab tab;
        const char *className;
        int request;  // the request it loads with; 0 for none
    };
    const QList<Tab> tabs{{Detail::Progress, "CostConsultProjectDetailProgressViewController", 1003},
                          {Detail::Files, "CostConsultDetailFileViewController", 1005},
                          {Detail::Members, "CostConsultProjectDetailManViewController", 1004},
                          {Detail::Info, "CostConsultProjectDetailInfoViewController", 0}};
    for (const Tab &t : tabs) {
        // Fatal, since the next line dereferences the tab.
        ASSERT_TRUE(detail->tab(t.tab)) << t.className;
        EXPECT_STREQ(detail->tab(t.tab)->metaObject()->className(), t.className);
        // Selecting the tab is what triggers its request, so each code is awaited only after its
        // own selection. The information tab carries 0 and is only checked for its class.
        detail->selectTab(t.tab);
        if (t.request) {
            EXPECT_TRUE(waitForRequests(t.request, 1)) << t.request;
            EXPECT_EQ(gateway.requests(t.request).last().value("pjId"), kBinjiang) << t.request;
        }
    }
    auto *files = qobject_cast<CostConsultDetailFileViewController *>(detail->tab(Detail::Files));
    EXPECT_EQ(files->getDeleteFileTag(), 827) << "shared with the project files";
    EXPECT_EQ(files->source(), 7u);
    EXPECT_EQ(files->msgType(), 16);
    EXPECT_EQ(detail->fileUploadParamForUploadFileController(nullptr)->itype(), 1019);
    // The attach request is built by the detail and only inspected here, not sent: 1007 must
    // already carry the project id among its params.
    const auto attach = detail->fessionForUploadFileController(nullptr);
    EXPECT_EQ(attach->itype(), 1007);
    EXPECT_EQ(attach->params().value(QStringLiteral("pjId")).toString(), kBinjiang);
    // The inner parentheses keep the comma of the braced list from splitting the macro's
    // arguments.
    EXPECT_EQ(detail->messageCategories(), (QList<int>{9, 10}));

    // Refresh kinds: the cost-project kind only.
    for (ViewController *tab : {detail->tab(Detail::Progress), detail->tab(Detail::Members), detail->tab(Detail::Info)}) {
        // The tabs do not share one base class here, so each is tried as BaseViewController first
        // and as BaseTableViewController otherwise. The ASSERT makes a tab that is neither stop
        // the case instead of passing unchecked.
        auto *refreshing = dynamic_cast<BaseViewController *>(tab);
        if (!refreshing) {
            auto *table = dynamic_cast<BaseTableViewController *>(tab);
            ASSERT_TRUE(table);
            EXPECT_TRUE(table->shouldUpdateForPushData(32));
            EXPECT_FALSE(table->shouldUpdateForPushData(16));
            continue;
        }
        EXPECT_TRUE(refreshing->shouldUpdateForPushData(32));
        EXPECT_FALSE(refreshing->shouldUpdateForPushData(16));
    }

    // With unread notices the detail starts on the progress tab.
    Detail *unread = openWith(kHospital, true);
    EXPECT_EQ(unread->currentTab(), Detail::Progress);
}

// A company file (企业文件) the member may see goes to the files tab as it
// is, with no upload; one he may not is refused and stays failed.
TEST_F(CostProjectDetailTest, ACompanyFileTheMemberMaySeeIsAttachedWithoutUpload)
{
    GatewayFileSystem companyFiles(gateway);
    companyFiles.install();
    // The gateway asks this callback whether a member may pass on a file key, so the answer to a
    // 1007 depends on the installed company files and not on a fixed reply.
    costGateway->setSharedFiles(
        [&companyFiles](const QString &mid, const QString &key) { return companyFiles.mayHandOn(mid, key); });
    Detail *detail = openWith(kBinjiang, false);
    detail->selectTab(Detail::Files);
    auto *files = qobject_cast<CostConsultDetailFileViewController *>(detail->tab(Detail::Files));
    ASSERT_TRUE(files);
    ASSERT_TRUE(waitForRequests(1005, 1));
    // A row of the server's files, not a pending send.
    const auto listed = [&](const QString &name) {
        for (const QVariant &row : files->fileDatas())
            if (const auto file = std::dynamic_pointer_cast<WorkFileData>(QVRJsonModel::modelFromValue(row)); file && file->name == name)
                return true;
        return false;
    };

    // The first argument is the file's key and the second its display name. The request must carry
    // the key, "zo/docs/notes.txt", while the row is found by the name, "notes.txt".
    files->uploadFiles({companyFile(QStringLiteral("zo/docs/notes.txt"), QStringLiteral("notes.txt"))});
    ASSERT_TRUE(waitForRequests(1007, 1));
    EXPECT_EQ(gateway.requests(1007).first().value("fiIds"), QStringLiteral("zo/docs/notes.txt"));
    EXPECT_TRUE(waitFor([&] { return listed(QStringLiteral("notes.txt")); }));
    // Runs after the row is listed, so an upload made on the way would already be among the
    // recorded requests.
    for (const GatewayRequest &r : gateway.requests())
        EXPECT_NE(r.endpoint, QStringLiteral("fileUpload.do")) << "nothing to upload";

    // The avatar is asked for in the same way: a second 1007 does go out, and the refusal comes
    // from the gateway's answer and not from a check before sending.
    files->uploadFiles({companyFile(QStringLiteral("zo/avatar/lina.png"), QStringLiteral("lina.png"))});
    ASSERT_TRUE(waitForRequests(1007, 2));
    // The recorded failure is awaited first. Checking straight away that the file is not listed
    // would pass merely because no answer had come yet.
    EXPECT_TRUE(waitFor([&] {
        return PelmoOutboxFailures::entries(kMid, CostConsultDetailFileViewController::kFileMsgType).size() == 1;
    }));
    EXPECT_FALSE(listed(QStringLiteral("lina.png")));
}

// The member list editor opened from the members tab staffs the project
// with the cost-project requests, not the project ones.
TEST_F(CostProjectDetailTest, TheMemberEditorAddsAndRemovesWithTheCostProjectCodes)
{
    QString colleague;
    // Takes the first person whose id does not start with "1000"; an id such as 10002 is passed
    // over. The loop ends at the first hit, because its condition asks for an empty colleague.
    const auto people = GatewayWorld::companyPeople(gateway.world());
    for (auto it = people.cbegin(); it != people.cend() && colleague.isEmpty(); ++it)
        if (!it.key().startsWith(QLatin1String("1000")))
            colleague = it.key();
    ASSERT_FALSE(colleague.isEmpty());
    // The newcomer is stored under the signed-in member and the company, so the contact exists
    // locally before the editor is given it.
    auto newcomer = std::make_shared<CompanyContactData>();
    newcomer->setUserMid(kMid);
    newcomer->mid = colleague;
    newcomer->setCoId(kCoId);
    newcomer->mName = QStringLiteral("新同事");
    newcomer->inserToStorage();

    Detail *detail = openWith(kBinjiang, false);
    detail->selectTab(Detail::Members);
    ASSERT_TRUE(waitForRequests(1004, 1));
    auto *tab = qobject_cast<CostConsultProjectDetailManViewController *>(detail->tab(Detail::Members));
    ASSERT_TRUE(tab);
    // manDatas is empty until the members have loaded, which differs from a loaded list with
    // nobody in it. The lambda holds() dereferences it, so this wait has to come first.
    ASSERT_TRUE(waitFor([&] { return bool(tab->manDatas()); }));
    tab->didSelectRow(tab->tableView(), IndexPath{0, 1});
    ScreenTestHelpers::settle();
    auto *editor = qobject_cast<ProjectMembersListViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(editor);
    // Reads the members tab's list and not the editor's, so it shows that a change made in the
    // editor reaches the screen below it.
    const auto holds = [&](const QString &mid) {
        for (const auto &p : *tab->manDatas())
            if (p->mid == mid)
                return true;
        return false;
    };

    // No completion callback is given here, so the end of the add is observed through the recorded
    // request and the settle that follows.
    editor->_addContacts({newcomer}, nullptr);
    ASSERT_TRUE(waitForRequests(1008, 1));
    EXPECT_EQ(gateway.requests(1008).last().value("pjId"), kBinjiang);
    EXPECT_EQ(gateway.requests(1008).last().value("pjmans"), colleague);
    ScreenTestHelpers::settle();
    EXPECT_TRUE(holds(colleague)) << "kept: the gateway took him";

    // Set by the completion callback alone. If the callback never runs, the wait times out and the
    // message names the refusal.
    bool removed = false;
    editor->_deleteContact(newcomer, [&] { removed = true; });
    ASSERT_TRUE(waitFor([&] { return removed; })) << "the removal was refused";
    EXPECT_EQ(gateway.requests(1011).last().value("pjmans"), colleague);
    EXPECT_FALSE(holds(colleague));
    // Checked after both the add and the removal, so neither of them may have used 815 or 816.
    EXPECT_TRUE(gateway.requests(815).isEmpty());
    EXPECT_TRUE(gateway.requests(816).isEmpty());
}

TEST_F(CostProjectDetailTest, TheInformationTabShowsTheContract)
{
    Detail *detail = openWith(kBinjiang, false);
    // The tab is read without being selected: values and heights are asked from the controller
    // directly, so nothing here depends on what is drawn.
    auto *info = qobject_cast<CostConsultProjectDetailInfoViewController *>(detail->tab(Detail::Info));
    ASSERT_TRUE(info);
    EXPECT_EQ(info->numberOfSections(info->tableView()), 18);
    // An expected cell: identifierAt is static and maps a path to its identifier without any
    // project, while valueAt reads the loaded one. Checking both at one path catches a row whose
    // identifier and value have drifted apart.
    struct Row {
        IndexPath at;
        const char *identifier;
        QString value;
    };
    // The table spans the sections up to 17, the last of the 18, so a section added or dropped in
    // the middle shifts the later paths and fails here.
    const QList<Row> rows{{{0, 1}, "cellServerType", "工程结算审核"},
                          {{2, 1}, "cellvs", "项目成员可见"},
                          {{3, 1}, "cellContractNumber", "HT-2026-031"},
                          {{5, 0}, "celltotalCost", "15800"},
                          {{6, 2}, "cellincrementRatio", "-3.82%"},
                          {{8, 1}, "cellMainProfessional", "建筑"},
                          {{11, 0}, "cellChargingStandard", "按送审金额0.5%收取，审减部分另按5%计取"},
                          {{12, 1}, "cellEntrustDepartmentMan", "陈经理"},
                          {{17, 2}, "cellCompilationDepartmentPhone", "13800000025"}};
    for (const Row &r : rows) {
        EXPECT_EQ(CostConsultProjectDetailInfoViewController::identifierAt(r.at), QLatin1String(r.identifier));
        EXPECT_EQ(info->valueAt(r.at), r.value) << r.identifier;
    }
    // A begin date shows as a day; a one-line row is 44 points.
    EXPECT_EQ(info->valueAt(IndexPath{1, 0}).size(), 10);
    EXPECT_EQ(info->heightForRow(info->tableView(), IndexPath{0, 0}), 44);
    // A long charging standard grows its row, within 125 points.
    detail->project()->setValue(QStringLiteral("charge"), QString(400, QChar(u'费')));
    info->setProject(detail->project());
    const int tall = info->heightForRow(info->tableView(), IndexPath{11, 0});
    EXPECT_GT(tall, 44);
    EXPECT_LE(tall, 125);
    // No service type and a visibility other than 1.
    auto bare = std::make_shared<CostConsultProjectData>();
    bare->vb = 0;
    info->setProject(bare);
    EXPECT_EQ(info->valueAt(IndexPath{0, 1}), QString());
    EXPECT_EQ(info->valueAt(IndexPath{2, 1}), QStringLiteral("项目成员可见"));
    EXPECT_EQ(info->valueAt(IndexPath{1, 0}), QString());
}

// 咨询项目详情 open on its 信息 tab while its creator renames himself: once
// the contacts' sync stores his row and tells the screens, the row names
// him anew with no input.
TEST_F(CostProjectDetailTest, TheInformationTabNamesPeopleRenamedAfterItDrew)
{
    // The request function returns an empty response, so this store can obtain nothing from a
    // server and the names have to come from stored rows.
    ContactModule contactStore([](const std::shared_ptr<ServiceParam> &) { return QVRResponsePtr(); });
    Detail *detail = openWith(kBinjiang, false);
    auto *tabButton = detail->findChild<Button *>(QStringLiteral("btnDetail"));
    ASSERT_TRUE(tabButton);
    // A real click on the tab button, unlike the selectTab call used elsewhere, so the tab is
    // reached as a member would reach it.
    QTest::mouseClick(tabButton, Qt::LeftButton);
    ScreenTestHelpers::settle();
    auto *info = qobject_cast<CostConsultProjectDetailInfoViewController *>(detail->tab(Detail::Info));
    ASSERT_TRUE(info && info->isVisible());
    const QString creator = detail->project()->cId;
    const auto rows = [&] {
        ScreenTestHelpers::settle();
        return ScreenTestHelpers::tableRowTexts(info->tableView()).join(QLatin1Char('|'));
    };
    // The closing bar marks the end of the row. Without it a search for the old name X would also
    // match the new name X五, and the old and new states could not be told apart.
    const auto named = [&](const QString &name) { return rows().contains(QStringLiteral("创建人 | ") + name + QLatin1Char('|')); };
    const auto known = contactStore.contact(creator, kCoId, false);
    ASSERT_TRUE(known);
    ASSERT_TRUE(waitFor([&] { return named(known->displayName()); })) << qPrintable(rows());

    // A copy is renamed, not the record the store handed out. Changing that one in place could let
    // the new name through without the store being read again.
    auto stored = std::make_shared<CompanyContactData>(*std::dynamic_pointer_cast<CompanyContactData>(known));
    stored->mName = known->displayName() + QStringLiteral("五");
    ASSERT_TRUE(stored->updateToStorage());
    // The order matters: the row is stored, the cached contact is dropped, and only then are the
    // screens told. Announcing earlier would let them redraw from the contact still in the cache.
    contactStore.clearCacheForMid(creator, kCoId);
    PelmoRecordChange::announce(PelmoRecordChange::Kind::Member);
    EXPECT_TRUE(waitFor([&] { return named(stored->mName); })) << qPrintable(rows());
}

// At every font size the information tab's captions and values take that
// size and stay whole in their rows, 44 points high for one line.
TEST_F(CostProjectDetailTest, AtEveryFontSizeTheInformationRowsTakeTheSizeAndStayWhole)
{
    ChosenFontSize chosen;
    QMap<int, int> pixels;
    for (const FontSizeCase &c : kFontSizes) {
        // The size is set before the detail is opened, and a new detail is pushed for each size,
        // so each one is built with the size under check.
        chosen.set(c.size);
        Detail *detail = openWith(kBinjiang, false);
        detail->selectTab(Detail::Info);
        ScreenTestHelpers::settle();
        auto *info = qobject_cast<CostConsultProjectDetailInfoViewController *>(detail->tab(Detail::Info));
        ASSERT_TRUE(info && info->isVisible()) << c.name;
        // Whether a text fits depends on the width, so the window size is pinned before the labels
        // are measured.
        ASSERT_EQ(info->window()->size(), QSize(375, 667)) << c.name;
        EXPECT_EQ(info->heightForRow(info->tableView(), IndexPath{0, 1}), 44) << c.name;
        TableViewCell *row = info->tableView()->cellForRow(IndexPath{0, 1});
        ASSERT_TRUE(row && row->isVisible()) << c.name;
        ASSERT_EQ(row->detailTextLabel()->text(), QStringLiteral("工程结算审核")) << c.name;
        for (const Label *label : {row->textLabel(), row->detailTextLabel()}) {
            // The label's rectangle in the row's coordinates. QRect::bottom() is top + height - 1,
            // so a label filling a 44-point row ends at 43, which is why the limit below is the
            // row's height less 1.
            const QRect inRow(label->mapTo(row, QPoint(0, 0)), label->size());
            EXPECT_GE(label->height(), label->fontMetrics().height()) << c.name << " " << label->text().toStdString();
            EXPECT_LE(label->fontMetrics().horizontalAdvance(label->text()), label->width())
                << c.name << " " << label->text().toStdString();
            EXPECT_GE(inRow.top(), 0) << c.name;
            EXPECT_LE(inRow.bottom(), row->height() - 1) << c.name;
        }
        // QFontInfo reports the font really in use, while QFont::pixelSize() is -1 for a font set
        // in points.
        pixels[c.size] = QFontInfo(row->textLabel()->font()).pixelSize();
        home->popViewController(false);
        ScreenTestHelpers::settle();
    }
    // 22 / 16 is 1.375, and a growth of a quarter is asked for to leave room for rounding. With 15
    // pixels at size 16, integer division gives 15 * 5 / 4 = 18 as the least for size 22.
    EXPECT_GE(pixels[22], pixels[16] * 5 / 4) << pixels[16] << " → " << pixels[22];
}

// At every font size a value over several lines shows each line whole, in
// the chosen size, inside its row.
TEST_F(CostProjectDetailTest, AtEveryFontSizeAValueOverSeveralLinesShowsEveryLine)
{
    ChosenFontSize chosen;
    const QString charge = QStringLiteral("按送审金额的百分之零点五收取，审减部分另按百分之五计取，现场踏勘费用另计");
    const IndexPath at{11, 0};
    for (const int size : {16, 20, 22}) {
        SCOPED_TRACE(size);
        chosen.set(size);
        Detail *detail = openWith(kBinjiang, false);
        // Set before the tab is selected, and the project is handed over again once the tab is
        // visible, so the row is laid out for this text.
        detail->project()->setValue(QStringLiteral("charge"), charge);
        detail->selectTab(Detail::Info);
        ScreenTestHelpers::settle();
        auto *info = qobject_cast<CostConsultProjectDetailInfoViewController *>(detail->tab(Detail::Info));
        ASSERT_TRUE(info && info->isVisible());
        ASSERT_EQ(info->window()->size(), QSize(375, 667));
        info->setProject(detail->project());
        ScreenTestHelpers::settle();
        // The row lies far down the table, so it is scrolled into view before its cell is fetched
        // and measured.
        info->tableView()->scrollToRow(at);
        ScreenTestHelpers::settle();
        TableViewCell *row = info->tableView()->cellForRow(at);
        ASSERT_TRUE(row && row->isVisible());
        EXPECT_GT(row->height(), 44);
        // The label that shows the value, whichever it is.
        const Label *value = nullptr;
        for (const Label *label : row->findChildren<Label *>())
            if (label->isVisible() && label->text() == charge)
                value = label;
        ASSERT_TRUE(value);
        // The value's base size is 15 at the standard 16. At 20 this gives 18.75, rounded to 19,
        // and at 22 it gives 20.625, rounded to 21.
        EXPECT_EQ(QFontInfo(value->font()).pixelSize(), qRound(15 * size / 16.0));
        // Every line shows: nothing is cut off the end.
        EXPECT_EQ(static_cast<const QLabel *>(value)->text().remove(QLatin1Char('\n')), charge);
        // The wrapped height is worked out at the label's own width, in a rectangle so tall that
        // height never limits it.
        const QRect used = value->fontMetrics().boundingRect(QRect(0, 0, value->width(), 100000), Qt::TextWordWrap, charge);
        EXPECT_GE(value->height(), used.height());
        const QRect inRow(value->mapTo(row, QPoint(0, 0)), value->size());
        EXPECT_GE(inRow.top(), 0);
        EXPECT_LE(inRow.bottom(), row->height() - 1);
        // The caption's text ends before the value begins.
        const Label *caption = row->textLabel();
        // Uses the width of the caption's text and not of its label, since a label may be wider
        // than what it shows.
        EXPECT_LE(caption->mapTo(row, QPoint(0, 0)).x() + caption->fontMetrics().horizontalAdvance(caption->text()),
                  inRow.left());
        home->popViewController(false);
        ScreenTestHelpers::settle();
    }
}

TEST_F(CostProjectDetailTest, AnEntryGoesOutAsACostProjectEntry)
{
    Detail *detail = openWith(kBinjiang, true);
    auto *progress = qobject_cast<CostConsultProjectDetailProgressViewController *>(detail->tab(Detail::Progress));
    ASSERT_TRUE(progress);
    ASSERT_TRUE(waitForRequests(1003, 1));
    progress->addDynamicAction();
    ScreenTestHelpers::settle();
    auto *composer = qobject_cast<CostConsultProjectReplyViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(composer) << "the cost-consulting composer";
    EXPECT_EQ(composer->pjId(), kBinjiang);
    // Its draft key differs from a project composer's of the same ids.
    ProjectReplyProgressViewController plain;
    plain.setProperty("pjId", kBinjiang);
    EXPECT_EQ(composer->storageKey()->contentType, 11u);
    EXPECT_NE(composer->storageKey()->formatKey(), plain.storageKey()->formatKey());

    composer->textView()->setPlainText(QStringLiteral("现场踏勘完成"));
    composer->publicAction();
    ASSERT_TRUE(waitForRequests(1015, 1));
    EXPECT_EQ(gateway.requests(1015).last().value("pjId"), kBinjiang);
    EXPECT_EQ(gateway.requests(1015).last().value("content"), QStringLiteral("现场踏勘完成"));
    EXPECT_GE(db()->rowCount<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=?"), {13})), 1);
    // The row may not exist yet, so each poll checks it for null before reading the message.
    ASSERT_TRUE(waitFor([&] { return costRow(kBinjiang) && costRow(kBinjiang)->lastMessage == QStringLiteral("现场踏勘完成"); }));
    EXPECT_EQ(CostProjectModule::talkListEntry()->lastMessage, QStringLiteral("现场踏勘完成"));
    EXPECT_FALSE(ProjectModule::talkListEntry()) << "never the project entry";
    // Read from the gateway's own store, so the entry is known to have been accepted and not
    // merely sent.
    EXPECT_EQ(costGateway->progressOf(kBinjiang).last().value("content").toString(), QStringLiteral("现场踏勘完成"));
}

TEST_F(CostProjectDetailTest, TheConsultingListOpensItsProjects)
{
    // The messages are fed straight to the handler, which creates the rows before the list screen
    // is opened.
    CostProjectMessageHandle handle;
    ASSERT_TRUE(handle.handle(costMessage(1014, costProjectJson(kCivic, "市民中心装修工程预算编制"))));
    ASSERT_TRUE(handle.handle(costMessage(1014, costProjectJson(kBinjiang, "滨江花园二期结算审核"))));
    const auto notice = costMessage(1015, entryJson(kBinjiang, "9100000970", "进展"));
    ASSERT_TRUE(handle.handle(notice));
    keep(notice);
    auto *list = push<CostProjectNewMsgGroupViewController>(CostProjectNewMsgGroupViewController::kIdentifier);
    EXPECT_EQ(list->title(), QStringLiteral("咨询项目"));
    ASSERT_TRUE(waitFor([&] { return list->datas().size() == 2; }));
    // The same entry announced again is listed once; an unknown deletion changes nothing.
    NotificationCenter::defaultCenter().post(CostProjectMsgGroupData::kAddNotification,
                                             QVariant::fromValue(QVRJsonModelPtr(costRow(kCivic))));
    NotificationCenter::defaultCenter().post(CostProjectMsgGroupData::kDeleteNotification, QStringLiteral("123"));
    ScreenTestHelpers::settle();
    EXPECT_EQ(list->datas().size(), 2);
    EXPECT_TRUE(list->shouldUpdateForPushData(32));
    EXPECT_FALSE(list->shouldUpdateForPushData(16));
    // The list is refreshed before a row's position is taken, so the index found below matches the
    // table that is tapped.
    list->update();
    ScreenTestHelpers::settle();

    // The position is searched by project id, so the case does not rely on how the list is sorted.
    // The -1 survives if no row matches and stops the case before it is used as an index.
    int binjiang = -1;
    for (int i = 0; i < list->datas().size(); ++i)
        if (std::dynamic_pointer_cast<CostProjectMsgGroupData>(list->datas()[i])->pjId == kBinjiang)
            binjiang = i;
    ASSERT_GE(binjiang, 0);
    // Binjiang received both a 1014 and a 1015 message, yet its row counts one unread notice.
    EXPECT_EQ(list->datas()[binjiang]->unReadCountValue(), 1);
    ASSERT_TRUE(ScreenTestHelpers::tapRow(list->tableView(), IndexPath{0, binjiang}));
    auto *detail = qobject_cast<Detail *>(home->topViewController());
    ASSERT_TRUE(detail);
    EXPECT_TRUE(detail->property("firstToProgress").toBool()) << "unread notices: the progress tab";
}

// A reply whose answer was lost on the way back is asked of the server,
// which holds it: it settles as sent, never marked failed, and the server
// holds it once.
TEST_F(CostProjectDetailTest, AReplyWithItsAnswerLostSettlesAsSentAndReachesTheServerOnce)
{
    // Set before anything is sent, so the first 1015 is already the one whose answer is lost.
    gateway.loseAnswers(1015);
    Detail *detail = openWith(kBinjiang, true);
    auto *progress = qobject_cast<CostConsultProjectDetailProgressViewController *>(detail->tab(Detail::Progress));
    ASSERT_TRUE(progress);
    ASSERT_TRUE(waitFor([&] { return progress->progressDatas() && !progress->progressDatas()->isEmpty(); }));
    ScreenTestHelpers::settle();
    // The entry is remembered by id, because the list may be loaded anew after the reply and its
    // position may then differ.
    const QString answered = progress->progressDatas()->first()->rpId;
    ASSERT_TRUE(ScreenTestHelpers::pressButton(progress->tableView()->cellForRow(IndexPath{1, 0}), QStringLiteral("btnReply")));
    ScreenTestHelpers::settle();
    auto *composer = qobject_cast<CostConsultProjectReplyViewController *>(ScreenTestHelpers::topScreen(window.get()));
    ASSERT_TRUE(composer);
    const QString text = QStringLiteral("预算已核");
    ASSERT_TRUE(ScreenTestHelpers::typeText(composer->textView(), text));
    ASSERT_TRUE(ScreenTestHelpers::pressButton(composer->navigationController(), QStringLiteral("发送")));
    ASSERT_TRUE(waitForRequests(1015, 1));
    // Counts the replies holding the text on the server, so a lost reply gives 0 and a doubled one
    // 2.
    const auto onServer = [&] { return GatewayValues::repliesHolding(costGateway->progressOf(kBinjiang), text); };
    const auto shownSent = [&] {
        // Both lists are optional; an empty list stands in for a missing one, so the loops simply
        // do nothing. A reply still flagged local is skipped, because it shows only what this side
        // drew and not what the server returned.
        for (const auto &root : progress->progressDatas().value_or(CostConsultProjectDetailProgressViewController::Entries()))
            if (root->rpId == answered)
                for (const auto &reply : root->replys.value_or(CostConsultProjectDetailProgressViewController::Entries()))
                    if (reply->content == text && !reply->local)
                        return true;
        return false;
    };
    // The server's copy, the screen and the outbox settle at different moments, so all three have
    // to hold in the same poll. Status 3 is the settled state awaited here.
    EXPECT_TRUE(waitFor([&] {
        return onServer() == 1 && shownSent()
               && db()->rowCount<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=13 and transportStatus=3"))) == 1;
    }));
    EXPECT_EQ(db()->rowCount<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=13 and transportStatus=2"))), 0);
    // One recorded request shows that the reply was settled by asking for it and not by sending it
    // a second time.
    EXPECT_EQ(gateway.requests(1015).size(), 1);
}
