// The record editor driven as a member would: both kinds and a visit draft,
// the form's checks, publishing through the outbox with photos and the
// office-address question, a failed publish sent again as the same entry,
// and local and server drafts.

#include "CRMRecordEditorFixture.h"
#include "../../../ChosenFontSizeFixture.h"
#include "../../../TextBoxLines.h"

#include "GatewayValues.h"

#include "ui/ActionSheet.h"
#include "UIKit/QVRTextView.h"
#include "component/control/attach/QVRAddFileSubView.h"

using Editor = CRMNewVisitAndFollowRegisterViewController;

// Follows one visit from the empty form to the stored record. The publish is checked at three
// places it passes through: the request as sent, the record the gateway keeps and the entry in the
// outbox table. A field lost on the way therefore shows at which step it was lost.
TEST_F(CRMRecordEditorTest, ANewVisitWithTwoPhotosAndItsPlaceIsPublishedOnceAndStoredByTheGateway)
{
    Editor *screen = open();
    ASSERT_TRUE(screen);
    EXPECT_EQ(screen->navigationItem()->title(), QStringLiteral("新建拜访记录"));
    EXPECT_EQ(screen->textView()->placeholder(), QStringLiteral("输入拜访总结"));
    EXPECT_EQ(screen->timePlaceLab()->text(), QStringLiteral("总部大楼"));
    EXPECT_EQ(screen->showDraft()->text(), QStringLiteral("已定位，可存为草稿，后续完善"));
    // The place keeps its latitude as text with the six decimals that %f prints by default. The
    // comparison is between strings, so the same coordinate written with another precision would
    // not match.
    EXPECT_EQ(screen->address()->pointx, QString::asprintf("%f", kHereLat));
    EXPECT_FALSE(screen->address()->time.isEmpty());
    // These counts tell the two kinds apart: a visit has two rows in section 0 and four in section
    // 2, while the communication record in TheFormsChecksStopBeforeAnythingIsSent has one and
    // none.
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 0), 2);
    EXPECT_EQ(screen->numberOfRowsInSection(screen->tableView(), 2), 4);
    // The row is one of the four counted above but takes no height on a new visit. A reopened
    // draft gives the same row a height of 52, see ADraftIsSavedReopenedSyncedAndPublished.
    EXPECT_EQ(screen->heightForRow(screen->tableView(), IndexPath{2, 0}), 0);

    // The client row opens the client list as a picker.
    ScreenTestHelpers::tapRow(screen->tableView(), IndexPath{1, 0});
    ScreenTestHelpers::settle();
    ViewController *list = screen->navigationController()->topViewController();
    // A screen without an object name is identified by its class name, so the check holds whether
    // the picker is known by the one or the other.
    ASSERT_EQ(list->objectName().isEmpty() ? QString::fromLatin1(list->metaObject()->className()) : list->objectName(),
              QStringLiteral("CRMMyLientListcViewController"));
    EXPECT_FALSE(list->property("type").toBool());
    EXPECT_TRUE(list->property("newClient").toBool());
    screen->navigationController()->popViewController(false);

    // The false asks for a client that has no office address. With true the office question would
    // not come and the wait for the alert below would run out.
    const QJsonObject c = client(false);
    ASSERT_FALSE(c.isEmpty());
    // The status is given as the number 3, shows as 报价 in its row and leaves as 3 again in
    // busiStatus, so the form has to translate in both directions.
    choose(screen, c, QStringLiteral("3"));
    EXPECT_EQ(screen->textName()->text(), c.value("customerName").toString());
    EXPECT_EQ(screen->scheduleName()->text(), QStringLiteral("报价"));
    screen->textView()->setText(QStringLiteral("上门演示报表模块"));
    screen->addFileSubview()->addFile(picture(Qt::darkCyan));
    screen->addFileSubview()->addFile(picture(Qt::darkRed));
    // The row is 127 high plus whatever the attachment view needs at that moment, so the height
    // has to be asked for after the pictures were added. A constant in its place would break with
    // the number of pictures.
    EXPECT_EQ(screen->heightForRow(screen->tableView(), IndexPath{0, 0}), 127 + int(screen->addFileSubview()->height()));

    // Read before publishing, so that the later wait for before + 1 counts this publish alone,
    // whatever records the gateway started with.
    const int before = int(visits->recordIds().size());
    // The call returns before the alert is up: the form first puts the office question to the
    // gateway as a request of its own, so the alert has to be polled for, here for up to 20
    // seconds.
    screen->achieveAction();
    // The client has no office address yet: the question comes.
    ASSERT_TRUE(QTest::qWaitFor([] { return ScreenTestHelpers::visibleAlert() != nullptr; }, 20000));
    EXPECT_EQ(ScreenTestHelpers::visibleAlert()->title(), QStringLiteral("是否将拜访位置设为客户办公地址？"));
    // A second publish while the question is still open meets the busy state and gives only the
    // repeat toast. The single kPublish request counted further down confirms that nothing was
    // queued twice.
    screen->achieveAction();
    EXPECT_EQ(toast(), Editor::kRepeat);
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(closed());
    EXPECT_EQ(finished, 1);
    // The screen may close before the gateway has added the record, so the count is polled instead
    // of being read once.
    ASSERT_TRUE(QTest::qWaitFor([&] { return int(visits->recordIds().size()) == before + 1; }, 20000));
    ASSERT_EQ(gateway.requests(Editor::kPublish).size(), 1);
    const GatewayRequest sent = gateway.requests(Editor::kPublish).first();
    // The uploaded pictures travel as one comma-joined string. Splitting an empty value still
    // yields one part, so a count of 2 cannot come from a missing field.
    EXPECT_EQ(sent.value("fiIds").split(QLatin1Char(',')).size(), 2);
    // This is the trace of answering 确定. When the question is cancelled, or does not come at all,
    // the key is absent from the request, as the table test below checks.
    EXPECT_EQ(sent.value("locuStatus"), QStringLiteral("1"));
    EXPECT_EQ(sent.value("mCoId"), kCoId);
    EXPECT_EQ(sent.value("busiStatus"), QStringLiteral("3"));
    EXPECT_FALSE(sent.value("mac").isEmpty());
    EXPECT_FALSE(sent.value("modelMsg").isEmpty());
    EXPECT_FALSE(sent.value("model").isEmpty());
    // The new record is taken to be the first id in recordIds(). The content compared next would
    // be that of another record if the gateway listed them in another order.
    const QJsonObject stored = visits->record(visits->recordIds().first());
    EXPECT_EQ(stored.value("content").toString(), QStringLiteral("上门演示报表模块"));
    EXPECT_EQ(stored.value("files").toArray().size(), 2);
    EXPECT_EQ(stored.value("adName").toString(), QStringLiteral("总部大楼"));
    EXPECT_TRUE(editorGateway->hasOffice(c.value("customerId").toString()));
    // The empty QVRDBWhere sets no condition, so this reads whatever entry the table holds. The
    // entry outlives a successful publish, which is why it can still be examined after the screen
    // has closed.
    const auto entry = hub.dbModule()->searchSingle<PelmoMsgSenderModel>(QVRDBWhere());
    ASSERT_TRUE(entry);
    EXPECT_EQ(entry->msgType, Editor::kOutboxType);
    EXPECT_TRUE(entry->failedAutoRetry);
}

// Opens a fresh editor per font size and checks two things in its rows: that labels hold their
// text uncut, and that neighbours in a row do not run into one another.
TEST_F(CRMRecordEditorTest, ThePlaceClientAndStatusRowsShowTheirTextsWholeAtEveryFontSize)
{
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        // Set before open(), so the rows are built and laid out at this size from the start. The
        // object lives for one pass of the loop, and the next pass makes its own.
        ChosenFontSize chosen(c.size);
        Editor *screen = open();
        ASSERT_TRUE(screen);
        ScreenTestHelpers::settle();
        // The designed positions are exact only at 16, the standard size. At the other sizes
        // columns may move, so the checks below speak of order and fit instead of fixed numbers.
        if (c.size == 16) {
            EXPECT_EQ(screen->timeText()->width(), 90);
            EXPECT_EQ(screen->textName()->x(), 100);
            EXPECT_EQ(screen->editAddLab()->width(), 80);
        }
        // timePlaceLab is not in this list. It is checked further down only for staying between
        // its two neighbours, not for showing its text whole.
        const QList<const Label *> whole{screen->timeText(), screen->editAddLab()};
        for (const Label *label : whole) {
            SCOPED_TRACE(label->text().toStdString());
            // The qualified call passes by Label's own text() and reads the string QLabel holds.
            // Equal strings mean that the label did not put a shortened text in place of the one
            // it was given.
            EXPECT_EQ(label->QLabel::text(), label->text());
            EXPECT_LE(label->geometry().right(), label->parentWidget()->width());
        }
        EXPECT_LE(screen->timeText()->geometry().right(), screen->timePlaceLab()->x());
        EXPECT_LE(screen->timePlaceLab()->geometry().right(), screen->editAddLab()->x());
        for (const Label *value : {screen->textName(), screen->scheduleName()})
            for (const Label *title : value->parentWidget()->findChildren<Label *>()) {
                // findChildren searches the whole parent, so the value label turns up among its
                // own titles and has to be skipped. A label without text has nothing that could be
                // cut.
                if (title == value || title->text().isEmpty())
                    continue;
                SCOPED_TRACE(title->text().toStdString());
                EXPECT_EQ(title->QLabel::text(), title->text());
                EXPECT_LE(title->geometry().right(), value->x());
            }
        // The editor has to be dismissed before the next pass, because every open() presents a new
        // one from the same home screen. The settle() after it lets the dismissal finish.
        home->viewControllers().first()->dismissViewController(false);
        ScreenTestHelpers::settle();
    }
}

// The summary box holds as many lines at the chosen size as at the standard
// one, with the photos below it inside its row.
TEST_F(CRMRecordEditorTest, TheSummaryBoxHoldsItsLinesAtEveryFontSize)
{
    // One object serves the passes of the whole loop, so it can hold the line count of one size
    // against that of another. Created inside the loop it would know a single size only.
    BoxLinesAtEverySize lines;
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        Editor *screen = open();
        ASSERT_TRUE(screen);
        ScreenTestHelpers::settle();
        QVRTextView *box = screen->textView();
        ASSERT_TRUE(box->isVisible());
        lines.check(box, c.size, 17, 117);
        const QWidget *photos = screen->addFileSubview();
        // The strict comparison keeps the two apart: geometry().bottom() is the last pixel row of
        // the box, so the photos have to start at least one row below it.
        EXPECT_LT(box->geometry().bottom(), photos->y());
        EXPECT_LE(photos->geometry().bottom(), photos->parentWidget()->height() - 1);
        home->viewControllers().first()->dismissViewController(false);
        ScreenTestHelpers::settle();
    }
}

// Runs the same publish over four combinations and checks which keys the request carries. An
// absent key and an empty value are different answers here, so most checks ask pairs.contains()
// instead of comparing values.
TEST_F(CRMRecordEditorTest, TheRequestFieldsFollowTheKindStatusAndOfficeAnswerTable)
{
    struct Case {
        const char *name;
        bool visit;
        bool office;        // the client already has an office address
        const char *answer; // the office question's button, or none
        const char *status; // the client's status number
        bool clearStatus;
    };
    const QList<Case> cases = {
        {"visit, question cancelled", true, false, "取消", "1", false},
        {"visit, client with an office", true, true, nullptr, "5", false},
        {"visit without status", true, true, nullptr, "1", true},
        {"communication", false, false, nullptr, "4", false},
    };
    for (const Case &k : cases) {
        SCOPED_TRACE(k.name);
        // Requests pile up in the gateway, so they are cleared per case. Otherwise the count of
        // one publish request would fail from the second case on.
        gateway.clearRequests();
        const QJsonObject c = client(k.office);
        ASSERT_FALSE(c.isEmpty());
        Editor *screen = open([&](Editor *s) { s->setType(k.visit); });
        // Without a preset client both kinds pick one from the client list.
        ScreenTestHelpers::tapRow(screen->tableView(), IndexPath{1, 0});
        ScreenTestHelpers::settle();
        ASSERT_NE(screen->navigationController()->topViewController(), screen);
        screen->navigationController()->popViewController(false);
        choose(screen, c, QString::fromLatin1(k.status));
        // The form takes the status from this label when it builds the request. Emptying the text
        // therefore drops busiStatus altogether, it does not send an empty one.
        if (k.clearStatus)
            screen->scheduleName()->setText(QString());
        screen->textView()->setText(QStringLiteral("电话沟通"));
        screen->achieveAction();
        // Where no answer is given no alert is expected. Should one come all the same, nobody
        // would press its button and the check for the closed screen below would fail.
        if (k.answer) {
            ASSERT_TRUE(QTest::qWaitFor([] { return ScreenTestHelpers::visibleAlert() != nullptr; }, 20000));
            ScreenTestHelpers::chooseAlertButton(QString::fromUtf8(k.answer));
        }
        ASSERT_TRUE(closed());
        ASSERT_EQ(gateway.requests(Editor::kPublish).size(), 1);
        const GatewayRequest r = gateway.requests(Editor::kPublish).first();
        EXPECT_EQ(r.value("type"), k.visit ? QStringLiteral("1") : QStringLiteral("2"));
        // The gateway is asked for every visit, also in the cases where the client has an office
        // already and no alert follows. A communication record does not ask.
        EXPECT_EQ(gateway.requests(Editor::kOfficeQuestion).size(), k.visit ? 1 : 0);
        EXPECT_FALSE(r.pairs.contains("locuStatus"));
        EXPECT_FALSE(r.pairs.contains("msgId"));
        EXPECT_FALSE(r.pairs.contains("fiIds"));
        // The place belongs to visits only, so its six keys come or go together with the kind. The
        // key is streamed into the failure text to tell which of them was wrong.
        for (const char *key : {"addr", "adName", "pointx", "pointy", "recordDate", "city"})
            EXPECT_EQ(r.pairs.contains(QLatin1String(key)), k.visit) << key;
        EXPECT_EQ(r.pairs.contains("busiStatus"), !k.clearStatus);
        if (!k.clearStatus) {
            EXPECT_EQ(r.value("busiStatus"), QString::fromLatin1(k.status));
        }
        // Empties the outbox table, so the next case starts without the entry this one left.
        hub.dbModule()->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(), QVRDBWhere());
    }
}

TEST_F(CRMRecordEditorTest, TheFormsChecksStopBeforeAnythingIsSent)
{
    // A communication record with a preset client: the client row stays, the status changes.
    const QJsonObject c = client(true);
    Editor *talk = open([&](Editor *s) {
        s->setType(false);
        s->setProperty("customerId", c.value("customerId").toString());
        s->setProperty("customerName", c.value("customerName").toString());
        // The preset status is the text shown in the row, unlike the number that choose() is
        // given.
        s->setProperty("busiStatus", QStringLiteral("意向"));
    });
    EXPECT_EQ(talk->navigationItem()->title(), QStringLiteral("新建沟通记录"));
    EXPECT_EQ(talk->textView()->placeholder(), QStringLiteral("输入客户沟通记录"));
    EXPECT_EQ(talk->numberOfRowsInSection(talk->tableView(), 0), 1);
    EXPECT_EQ(talk->numberOfRowsInSection(talk->tableView(), 2), 0);
    EXPECT_EQ(talk->heightForHeaderInSection(talk->tableView(), 2), 0);
    EXPECT_EQ(talk->scheduleName()->text(), QStringLiteral("意向"));
    ScreenTestHelpers::tapRow(talk->tableView(), IndexPath{1, 0});
    ScreenTestHelpers::settle();
    EXPECT_EQ(talk->navigationController()->topViewController(), talk);
    ScreenTestHelpers::tapRow(talk->tableView(), IndexPath{1, 1});
    ASSERT_TRUE(QTest::qWaitFor([] { return ScreenTestHelpers::visibleActionSheet() != nullptr; }, 20000));
    EXPECT_EQ(ScreenTestHelpers::sheetItemTitles(),
              (QStringList{QStringLiteral("潜在"), QStringLiteral("意向"), QStringLiteral("报价"), QStringLiteral("成交"),
                           QStringLiteral("暂缓"), QStringLiteral("取消")}));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("暂缓")));
    EXPECT_EQ(talk->scheduleName()->text(), QStringLiteral("暂缓"));
    talk->achieveAction();
    EXPECT_EQ(toast(), QStringLiteral("请输入沟通纪录"));
    talk->backAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(closed());
    // Leaving through the 确定 of the back question also calls the finish action. The delete paths
    // do not, as DeletingDraftsLocallyAndOnTheServer checks with a count of 0.
    EXPECT_EQ(finished, 1);

    // A new visit whose fix failed (location refused).
    LocationManager::setAuthorizationStatus(LocationManager::Denied);
    // With false the place is left to the test. Here no fix arrives, since the permission was
    // refused before the editor opened, while the next test feeds the fix and the search answers
    // by hand.
    Editor *visit = open({}, false);
    EXPECT_EQ(maps->deniedNotices, 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return visit->placeState() == Editor::PlaceState::Failed; }, 20000));
    EXPECT_EQ(visit->timePlaceLab()->text(), Editor::kLocateFailed);
    ScreenTestHelpers::tapRow(visit->tableView(), IndexPath{1, 1});
    EXPECT_EQ(toast(), QStringLiteral("请先选择客户"));
    EXPECT_EQ(ScreenTestHelpers::visibleActionSheet(), nullptr);
    // The checks run in the order client, summary, place. Each step below fills in one of them and
    // thereby reaches the message of the next, so changing the order in the form changes which
    // message appears here.
    visit->achieveAction();
    EXPECT_EQ(toast(), Editor::kNoClient);
    choose(visit, client(false));
    visit->achieveAction();
    EXPECT_EQ(toast(), QStringLiteral("请输入拜访总结"));
    visit->textView()->setText(QStringLiteral("拜访"));
    visit->achieveAction();
    ASSERT_NE(ScreenTestHelpers::visibleAlert(), nullptr);
    // The text may sit in the alert's message or, when that is empty, in its title, so either
    // place is accepted.
    EXPECT_EQ(ScreenTestHelpers::visibleAlert()->message().isEmpty() ? ScreenTestHelpers::visibleAlert()->title()
                                                                    : ScreenTestHelpers::visibleAlert()->message(),
              Editor::kNoPlace);
    ScreenTestHelpers::chooseAlertButton(ScreenTestHelpers::visibleAlert()->buttonTitles().value(0));
    // Saving a draft needs the place as well. The form answers with an alert, and the count of 0
    // drafts shows that nothing was written before the check.
    visit->depositAndDeleteDraft();
    ASSERT_NE(ScreenTestHelpers::visibleAlert(), nullptr);
    ScreenTestHelpers::chooseAlertButton(ScreenTestHelpers::visibleAlert()->buttonTitles().value(0));
    EXPECT_EQ(drafts(), 0);
    // A tenth attachment is refused.
    for (int i = 0; i < Editor::kMaxAttachments; ++i)
        visit->addFileSubview()->addFile(picture(Qt::GlobalColor(Qt::red + i % 3)));
    // The loop has filled the view up to kMaxAttachments through addFile(). addImage() then
    // answers false, and the count compared next shows that nothing was added in spite of the
    // refusal.
    EXPECT_FALSE(visit->addFileSubview()->addImage());
    EXPECT_EQ(visit->addFileSubview()->getFilesCount(), Editor::kMaxAttachments);
    visit->backAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消")));
    EXPECT_TRUE(presented());
    visit->backAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(closed());
    EXPECT_TRUE(gateway.requests(Editor::kPublish).isEmpty());
    // A missing time and a zero time both give the placeholder of zeros, so no date near the epoch
    // is shown for them.
    EXPECT_EQ(Editor::timeLine(QString()), QStringLiteral("00-00 00:00"));
    EXPECT_EQ(Editor::timeLine(QStringLiteral("0")), QStringLiteral("00-00 00:00"));
}

TEST_F(CRMRecordEditorTest, AFixWithoutNearbyPlacesOrServerTimeLeavesThePlaceToBeChosen)
{
    // An empty toast means that no text is checked for that case, only the failed place state.
    struct Case {
        const char *name;
        bool places;
        bool time;
        const char *toast;
    };
    for (const Case &c : {Case{"no nearby place", false, true, ""}, Case{"server time refused", true, false, "时间获取失败!"}}) {
        SCOPED_TRACE(c.name);
        // The handler captures c by reference, so it may be called only while this pass of the
        // loop runs. The next pass replaces it with one for its own case.
        maps->search->reverse = [&c](const QGeoCoordinate &at) {
            return resultAround(at, QStringLiteral("杭州市西湖区文一路8号"),
                                c.places ? QStringList{QStringLiteral("总部大楼")} : QStringList{});
        };
        // The refusal stays installed for the rest of the test, as nothing puts the normal answer
        // back. The case that uses it therefore has to come last in the list.
        if (!c.time)
            gateway.on(Editor::kServerTime, [](const GatewayRequest &) { return GatewayValues::failure(QStringLiteral("busy")); });
        Editor *screen = open({}, false);
        // onFix is set once the editor listens for a position. A fix sent earlier would have no
        // receiver, so the test waits for the handler first and only then feeds the coordinates.
        ASSERT_TRUE(QTest::qWaitFor([&] { return maps->source->onFix != nullptr; }, 20000));
        maps->fix(kHereLat, kHereLon);
        ASSERT_TRUE(QTest::qWaitFor([&] { return !maps->search->pending.isEmpty(); }, 20000));
        maps->search->answerAll();
        ASSERT_TRUE(QTest::qWaitFor([&] { return screen->placeState() == Editor::PlaceState::Failed; }, 20000));
        EXPECT_EQ(screen->timePlaceLab()->text(), Editor::kLocateFailed);
        if (*c.toast) {
            EXPECT_EQ(toast(), QString::fromUtf8(c.toast));
        }
        choose(screen, client(true));
        screen->textView()->setText(QStringLiteral("拜访"));
        screen->achieveAction();
        ASSERT_NE(ScreenTestHelpers::visibleAlert(), nullptr);
        ScreenTestHelpers::chooseAlertButton(ScreenTestHelpers::visibleAlert()->buttonTitles().value(0));
        // The publish was stopped by the missing place. The busy flag has to be down again,
        // otherwise the member could not publish after choosing a place.
        EXPECT_FALSE(screen->repeat());
        screen->backAction();
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
        ASSERT_TRUE(closed());
    }
    EXPECT_TRUE(gateway.requests(Editor::kPublish).isEmpty());
}

// The first publish is refused by the gateway, the second goes through. Between them the form has
// to keep its text, its photo and its link to the outbox entry, or a second entry would appear.
TEST_F(CRMRecordEditorTest, AFailedPublishIsSentAgainAsTheSameOutboxEntry)
{
    outbox->refuse(Editor::kPublish, -3, QStringLiteral("服务器繁忙"));
    Editor *screen = open([](Editor *s) { s->setType(false); });
    choose(screen, client(true));
    screen->textView()->setText(QStringLiteral("微信沟通报价"));
    screen->addFileSubview()->addFile(picture());
    screen->achieveAction();
    // The busy flag falls when the refusal has come back, so it marks the end of the first
    // attempt. The screen stays open, and the entry remains in the table for the next try.
    ASSERT_TRUE(QTest::qWaitFor([&] { return !screen->repeat(); }, 20000));
    EXPECT_EQ(toast(), QStringLiteral("服务器繁忙"));
    EXPECT_TRUE(presented());
    EXPECT_EQ(outboxEntries(), 1);

    // Installing the gateway's handlers again replaces the refusal, so the second attempt is
    // answered normally.
    editorGateway->install(*outbox);
    const int before = int(visits->recordIds().size());
    screen->achieveAction();
    ASSERT_TRUE(closed());
    EXPECT_EQ(finished, 1);
    // Still one entry after two attempts: the second publish reused the first one's entry instead
    // of adding another.
    EXPECT_EQ(outboxEntries(), 1);
    ASSERT_TRUE(QTest::qWaitFor([&] { return int(visits->recordIds().size()) == before + 1; }, 20000));
    EXPECT_EQ(visits->record(visits->recordIds().first()).value("files").toArray().size(), 1);
}

// Takes one draft through its whole life: saved locally, reopened, synced to the server under a
// new key, reopened again and published. Each stage starts from the row the stage before left in
// the table.
TEST_F(CRMRecordEditorTest, ADraftIsSavedReopenedSyncedAndPublished)
{
    const QJsonObject c = client(true);
    Editor *screen = open();
    choose(screen, c, QStringLiteral("2"));
    screen->textView()->setText(QStringLiteral("先记一笔"));
    screen->addFileSubview()->addFile(picture());
    EXPECT_EQ(screen->depositAndDeleteDraftButton()->titleForState(Button::Normal), QStringLiteral("存为草稿"));
    screen->depositAndDeleteDraft();
    ASSERT_TRUE(closed());
    EXPECT_EQ(finished, 1);
    auto saved = storedDraft();
    ASSERT_TRUE(saved);
    // An empty id marks a draft the server does not know. It is filled by the sync, and the sync
    // button and the delete path go by it later on.
    EXPECT_TRUE(saved->id.isEmpty());
    EXPECT_EQ(saved->busiStatus, QStringLiteral("意向"));
    EXPECT_EQ(saved->customerId, c.value("customerId").toString());
    EXPECT_EQ(saved->coId(), kCoId);
    ASSERT_TRUE(saved->address());
    EXPECT_EQ(saved->address()->adName, QStringLiteral("总部大楼"));

    // Reopened: the form, its photo and a sync button that reacts.
    Editor *draft = open([&](Editor *s) {
        s->setDraftType(false);
        s->setProperty("draftData", QVariant::fromValue(saved));
    });
    EXPECT_EQ(draft->textView()->text(), QStringLiteral("先记一笔"));
    EXPECT_EQ(draft->timePlaceLab()->text(), QStringLiteral("总部大楼"));
    EXPECT_EQ(draft->scheduleName()->text(), QStringLiteral("意向"));
    EXPECT_EQ(draft->addFileSubview()->getFilesCount(), 1);
    EXPECT_TRUE(draft->synBut()->isEnabled());
    EXPECT_EQ(draft->heightForRow(draft->tableView(), IndexPath{2, 0}), 52);
    EXPECT_EQ(draft->depositAndDeleteDraftButton()->titleForState(Button::Normal), QStringLiteral("删除草稿"));
    // Copied before the sync, because the sync stores the draft under a new draftId. The count of
    // one draft below shows that the old row was replaced and not kept beside it.
    const QString oldDraftId = saved->draftId;
    draft->synWeb();
    ASSERT_TRUE(closed());
    EXPECT_EQ(finished, 1);
    ASSERT_EQ(drafts(), 1);
    const auto synced = storedDraft();
    EXPECT_NE(synced->draftId, oldDraftId);
    EXPECT_FALSE(synced->id.isEmpty());
    EXPECT_EQ(editorGateway->draftIds(kMid), QStringList{synced->id});
    // A sync uses the same request as a publish. msgType 1 marks it as a draft, and the real
    // publish at the end has to leave that key out.
    EXPECT_EQ(gateway.requests(Editor::kPublish).first().value("msgType"), QStringLiteral("1"));

    // The synced draft: its photo under the new key, the sync button done, "msgId" on publishing.
    Editor *again = open([&](Editor *s) {
        s->setDraftType(false);
        s->setDraftData(synced);
    });
    EXPECT_EQ(again->addFileSubview()->getFilesCount(), 1);
    EXPECT_FALSE(again->synBut()->isEnabled());
    EXPECT_EQ(again->synBut()->titleForState(Button::Normal), Editor::kSynced);
    again->achieveAction();
    ASSERT_TRUE(closed());
    EXPECT_EQ(finished, 1);
    const GatewayRequest published = *gateway.lastRequest(Editor::kPublish);
    // msgId tells the gateway which of its drafts this record replaces, so the draft disappears
    // there too, as the empty draftIds() confirms.
    EXPECT_EQ(published.value("msgId"), synced->id);
    EXPECT_FALSE(published.pairs.contains("msgType"));
    EXPECT_EQ(drafts(), 0);
    EXPECT_TRUE(editorGateway->draftIds(kMid).isEmpty());
    // Stored photos are found by draft key, server id and company together, so the key has to be
    // built from the same three values. A fresh attachment view that loads 0 files with it shows
    // that publishing removed the photos along with the draft.
    CRMBaseStoraageKeymodel key(synced->draftId, synced->id);
    key.coId = kCoId;
    QVRAddFileSubView probe;
    probe.loadFromStorageForKey(&key);
    EXPECT_EQ(probe.getFilesCount(), 0);
}

TEST_F(CRMRecordEditorTest, DeletingDraftsLocallyAndOnTheServer)
{
    // A server draft deleted elsewhere first: the refusal is shown and the draft stays.
    Editor *screen = open();
    choose(screen, client(true));
    screen->depositAndDeleteDraft();
    ASSERT_TRUE(closed());
    Editor *local = open([&](Editor *s) {
        s->setDraftType(false);
        s->setDraftData(storedDraft());
    });
    local->synWeb();
    ASSERT_TRUE(closed());
    const auto synced = storedDraft();
    ASSERT_FALSE(synced->id.isEmpty());
    // Removes the member's draft at the gateway directly, without the editor noticing. The local
    // copy keeps its id and now points to nothing.
    editorGateway->act(QJsonObject{{"action", "deleteDraft"}, {"mid", kMid}});

    Editor *server = open([&](Editor *s) {
        s->setDraftType(false);
        s->setDraftData(synced);
    });
    // The same method saves a new form as a draft and deletes an opened one. With a server id it
    // asks first, and 取消 has to leave without any request.
    server->depositAndDeleteDraft();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("取消")));
    EXPECT_TRUE(gateway.requests(Editor::kDeleteServerDraft).isEmpty());
    server->depositAndDeleteDraft();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(QTest::qWaitFor([&] { return toast() == QStringLiteral("草稿不存在或已被删除"); }, 20000));
    EXPECT_TRUE(presented());
    EXPECT_EQ(drafts(), 1);
    EXPECT_EQ(gateway.requests(Editor::kDeleteServerDraft).first().value("msgId"), synced->id);
    server->backAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(closed());

    // Synced again and deleted: gone on both sides; the delete paths call no finish action.
    Editor *resync = open([&](Editor *s) {
        s->setDraftType(false);
        s->setDraftData(storedDraft());
    });
    // The server no longer has it: a fresh sync is not offered for a draft with an id.
    EXPECT_FALSE(resync->synBut()->isEnabled());
    resync->backAction();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(closed());
    // This draft cannot be deleted through the editor, since the server refuses an id it no longer
    // has. The table is emptied directly, so the next part starts with 0 drafts.
    hub.dbModule()->deleteWithClass(QVRRecordClass::of<CRMDraftData>(), QVRDBWhere());

    Editor *fresh = open();
    choose(fresh, client(true));
    fresh->depositAndDeleteDraft();
    ASSERT_TRUE(closed());
    Editor *toSync = open([&](Editor *s) {
        s->setDraftType(false);
        s->setDraftData(storedDraft());
    });
    toSync->synWeb();
    ASSERT_TRUE(closed());
    Editor *toDelete = open([&](Editor *s) {
        s->setDraftType(false);
        s->setDraftData(storedDraft());
    });
    toDelete->depositAndDeleteDraft();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(closed());
    EXPECT_EQ(finished, 0);
    EXPECT_EQ(drafts(), 0);
    EXPECT_TRUE(editorGateway->draftIds(kMid).isEmpty());

    // A local draft goes without a request.
    const int deletes = int(gateway.requests(Editor::kDeleteServerDraft).size());
    Editor *last = open();
    choose(last, client(true));
    last->depositAndDeleteDraft();
    ASSERT_TRUE(closed());
    Editor *localDelete = open([&](Editor *s) {
        s->setDraftType(false);
        s->setDraftData(storedDraft());
    });
    localDelete->depositAndDeleteDraft();
    ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
    ASSERT_TRUE(closed());
    EXPECT_EQ(drafts(), 0);
    // Compared with the count taken before this part, because the gateway's list still holds the
    // delete requests of the parts above.
    EXPECT_EQ(int(gateway.requests(Editor::kDeleteServerDraft).size()), deletes);
}
