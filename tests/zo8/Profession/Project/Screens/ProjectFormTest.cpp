// The project form against the gateway through the outbox: a new project's
// defaults and provisional id, the empty title refused, publishing (806)
// and the project module after the answer; an edit loaded (807) and sent
// (809).

#include "ProjectScreensFixture.h"
#include "../../../ChosenFontSizeFixture.h"

#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Project/Form/ProjectNewOrEditViewController.h"
#include "component/control/DateInputTableViewCell.h"

#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextView.h"
#include "ui/UIStyle.h"

#include <QDateTime>
#include <QFontMetrics>
#include <QScrollBar>
#include <QTest>

// Each test runs with a fresh real outbox, because publishing and editing reach the gateway
// through it and not straight from the form.
class ProjectFormTest : public ProjectScreensTest {
protected:
    void SetUp() override
    {
        ProjectScreensTest::SetUp();
        auto *hub = PelmoMainModule::mainModule();
        savedOutbox = hub->msgSenderMoudle();
        hub->setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
    }
    void TearDown() override
    {
        // The base is torn down first, so the test's outbox stays in place while that runs; the
        // saved one returns only afterwards.
        ProjectScreensTest::TearDown();
        PelmoMainModule::mainModule()->setMsgSenderMoudle(savedOutbox);
    }
    // Without a project the property is left unset and the form starts a new one. A given project
    // is passed as a property, wrapped as the base model pointer QVRJsonModelPtr, so the variant
    // holds that type and not ProjectDataPtr.
    ProjectNewOrEditViewController *open(const ProjectDataPtr &project = nullptr)
    {
        return push<ProjectNewOrEditViewController>(ProjectNewOrEditViewController::kIdentifier,
                                                    [&](ProjectNewOrEditViewController *s) {
                                                        if (project)
                                                            s->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(project)));
                                                    });
    }

    // Holding the shared pointer keeps the former outbox alive while the hub points to another.
    std::shared_ptr<PelmoMsgSenderModuleProtocol> savedOutbox;
};

TEST_F(ProjectFormTest, ANewProjectIsPublishedThroughTheOutbox)
{
    // Provisional ids follow the highest stored one of the company.
    auto stored = std::make_shared<ProjectData>();
    stored->pjId = QStringLiteral("41");
    stored->setCoId(kCoId);
    ASSERT_TRUE(stored->inserToStorage());
    EXPECT_EQ(ProjectNewOrEditViewController::provisionalPjId(kCoId), QStringLiteral("42"));
    // Ids are counted for each company on its own: the stored 41 leads to 42 in this one, while a
    // company with nothing stored starts at 1.
    EXPECT_EQ(ProjectNewOrEditViewController::provisionalPjId(QStringLiteral("20002")), QStringLiteral("1"));

    ProjectNewOrEditViewController *form = open();
    ASSERT_TRUE(form->beNew());
    EXPECT_EQ(form->navigationItem()->title(), QStringLiteral("发布新项目"));
    EXPECT_EQ(form->labelVisual()->text(), QStringLiteral("项目成员可见"));
    // This is the form's own object and not a copy, so the later checks on it see what the outbox
    // writes back after the answer.
    const ProjectDataPtr project = form->project();
    // Both dates are strings of milliseconds since the epoch, hence the conversion before
    // subtracting; a new project runs for one week by default.
    EXPECT_EQ(project->eDate.toLongLong() - project->bDate.toLongLong(), ProjectNewOrEditViewController::kWeekMs);
    EXPECT_EQ(project->prinId, kMid);
    EXPECT_EQ(form->cellBeginTime()->dateValue().toMSecsSinceEpoch(), project->bDate.toLongLong());
    EXPECT_EQ(form->numberOfRowsInSection(form->tableView(), 2), 2) << "a company offers the linked client";

    // A title of blanks is refused.
    form->textName()->setText(QStringLiteral("   "));
    form->btnPublishAction();
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(window.get()), QStringLiteral("项目标题不能为空"));
    // A request would leave only after the action returns, so the test waits a moment before it
    // concludes that none was sent.
    QTest::qWait(100);
    EXPECT_EQ(gateway.requests(806).size(), 0);

    form->textName()->setText(QStringLiteral("年会筹备"));
    form->textDetail()->setText(QStringLiteral("一月底前完成"));
    form->btnPublishAction();
    waitForRequests(806, 1);
    const GatewayRequest sent = gateway.requests(806).last();
    EXPECT_EQ(sent.value("title"), QStringLiteral("年会筹备"));
    EXPECT_EQ(sent.value("target"), QStringLiteral("一月底前完成"));
    EXPECT_EQ(sent.value("vb"), QStringLiteral("2"));
    EXPECT_EQ(sent.value("bDate"), project->bDate);
    EXPECT_EQ(sent.value("eDate"), project->eDate);
    EXPECT_EQ(sent.value("mCoId"), kCoId);
    const QString created = idOf(QStringLiteral("年会筹备"));
    ASSERT_FALSE(created.isEmpty());
    // The request being logged does not mean that its answer has been handled, so the change of id
    // is awaited.
    EXPECT_TRUE(waitFor([&] { return project->pjId == created; })) << "the server's id replaces the provisional one";
    EXPECT_FALSE(project->local);
    EXPECT_TRUE(waitFor([&] { return row(created) != nullptr; }));
    EXPECT_EQ(row(created)->lastMessage, ProjectModule::kPublishedText);
    const auto outbox = db()->search<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=?"), {2}));
    // One record in all: the refused attempt with the blank title must not have left one in the
    // outbox.
    ASSERT_EQ(outbox.size(), 1);
    EXPECT_TRUE(outbox.first()->failedAutoRetry);
}

TEST_F(ProjectFormTest, AnEditIsLoadedAndSent)
{
    // Only the id is given. The title and client checked below can therefore come only from the
    // 807 answer, which has to be awaited before the fields are read.
    auto given = std::make_shared<ProjectData>();
    given->pjId = kMeeting;
    ProjectNewOrEditViewController *form = open(given);
    waitForRequests(807, 1);
    EXPECT_EQ(form->navigationItem()->title(), QStringLiteral("编辑项目"));
    EXPECT_EQ(form->textName()->text(), QStringLiteral("年度客户大会"));
    EXPECT_EQ(form->relationClientLab()->text(), QStringLiteral("华东贸易有限公司"));
    EXPECT_EQ(form->labelVisual()->text(), QStringLiteral("项目成员可见"));

    form->textName()->setText(QStringLiteral("年度客户大会（改）"));
    form->btnPublishAction();
    waitForRequests(809, 1);
    const GatewayRequest sent = gateway.requests(809).last();
    EXPECT_EQ(sent.value("pjId"), kMeeting);
    // The linked client was not touched in the form, yet it has to go along with the edit.
    EXPECT_EQ(sent.value("customerId"), QStringLiteral("9300001"));
    // Unlike publishing, an edit names the project alone and carries no company id.
    EXPECT_FALSE(sent.pairs.contains("mCoId"));
    EXPECT_TRUE(waitFor([&] { return row(kMeeting) != nullptr; }));
    EXPECT_EQ(row(kMeeting)->lastMessage, ProjectModule::kEditedText);
    EXPECT_EQ(projectsGateway->project(kMeeting).value("title").toString(), QStringLiteral("年度客户大会（改）"));
}

TEST_F(ProjectFormTest, ALongNameGrowsItsRowSoEveryLineShows)
{
    auto *form = open();
    // A phone-sized width makes the long name wrap; in a wide window it could fit on one line and
    // the row would not need to grow.
    window->resize(375, 667);
    ScreenTestHelpers::settle();
    TextView *name = form->textName();
    ScreenTestHelpers::click(name);
    ASSERT_TRUE(ScreenTestHelpers::typeText(name, QStringLiteral("年会")));
    ScreenTestHelpers::settle();
    // This height is the measure for the rest of the test: the long name must exceed it by more
    // than 10, and the shortened name must come back to exactly this value.
    const int oneLine = form->heightForRow(form->tableView(), IndexPath{0, 0});
    EXPECT_LT(oneLine, 60);
    ASSERT_TRUE(ScreenTestHelpers::typeText(name, QStringLiteral("暨年度客户答谢大会与新品发布会筹备及现场执行统筹项目")));
    ScreenTestHelpers::settle();
    const int row = form->heightForRow(form->tableView(), IndexPath{0, 0});
    EXPECT_GT(row, oneLine + 10) << "two lines or more";
    // The row holds the whole text: the input shows it without scrolling.
    EXPECT_GE(row, name->contentHeight() + 20);
    EXPECT_EQ(name->verticalScrollBar()->value(), 0);
    // Shortened again, the row goes back to one line.
    QTest::keyClick(name, Qt::Key_A, Qt::ControlModifier);
    // Typing over the selected text replaces it, so the field holds the same two characters as at
    // the start and the heights can be compared exactly.
    ASSERT_TRUE(ScreenTestHelpers::typeText(name, QStringLiteral("年会")));
    ScreenTestHelpers::settle();
    EXPECT_EQ(form->heightForRow(form->tableView(), IndexPath{0, 0}), oneLine);
}

// The name and goal rows: their titles whole beside the input at every
// size, the input's text and the row growing with them; at the standard
// size an 80-point title, a 15-point text and a row of at least 50 points
// that holds the input.
TEST_F(ProjectFormTest, TheTextRowsShowTheirTitlesWholeAndGrowWithTheChosenSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // The size is chosen before the form is built, so the form is laid out with it from the
        // start, and it holds until the end of this pass.
        ChosenFontSize chosen(c.size);
        auto *form = open();
        window->resize(375, 667);
        ScreenTestHelpers::settle();
        for (int row : {0, 1}) {
            TableViewCell *cell = form->tableView()->cellForRow(IndexPath{0, row});
            ASSERT_NE(cell, nullptr);
            const QString title = row == 0 ? QStringLiteral("项目名称") : QStringLiteral("项目目标");
            const Label *caption = nullptr;
            // The caption is found by its text among the cell's visible labels, so the test does
            // not depend on how the cell is built.
            for (const Label *label : cell->findChildren<Label *>())
                if (label->text() == title && label->isVisible())
                    caption = label;
            ASSERT_NE(caption, nullptr);
            const auto *input = cell->findChild<TextView *>();
            ASSERT_NE(input, nullptr);
            // The qualified call reads the text held by the QLabel base. It must equal the label's
            // own text, which together with the width check shows that the title is not cut short.
            EXPECT_EQ(caption->QLabel::text(), caption->text());
            EXPECT_GE(caption->width(), UIStyle::textWidth(caption->font(), caption->text()));
            EXPECT_LE(caption->geometry().right(), input->geometry().left());
            EXPECT_EQ(input->font().pixelSize(), ChosenFontScale::rounded(15));
            const int height = form->heightForRow(form->tableView(), IndexPath{0, row});
            EXPECT_GE(height, QFontMetrics(caption->font()).height() + 8);
            EXPECT_GE(height, QFontMetrics(input->font()).height() + 20);
            if (c.size == 16) {
                EXPECT_EQ(caption->width(), 80);
                // The row takes the larger of 50 and the input's content plus 20: a content height
                // of 22 gives 42 and so a row of 50, while 40 gives 60.
                EXPECT_EQ(height, qMax(50, input->contentHeight() + 20));
            }
        }
        // The form is removed while its font size is still in force, so the next pass opens a new
        // one and does not stack it on this.
        home->popToRootViewController(false);
        ScreenTestHelpers::settle();
    }
}
