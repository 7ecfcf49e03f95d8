// The publishing form and the pending sends, offscreen against the gateway
// through the outbox.

#include "NoticeFixture.h"
#include "../../ChosenFontSizeFixture.h"
#include "../../TextBoxLines.h"

#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Notice/Model/NoticeStorageKeyModel.h"
#include "Profession/Notice/Screens/NoticeReleaseViewController.h"
#include "Profession/Notice/Screens/NoticeViewController.h"
#include "Profession/Notice/Screens/PelmoUploadFailedViewController.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "UIKit/QVRImageSelectResult.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "component/text/StorageTextField.h"
#include "component/text/StorageTextView.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "ui/AlertView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/TextField.h"
#include "ui/TextView.h"
#include "ui/Window.h"

#include "GatewayOutbox.h"

#include <QImage>

// Runs the form with a real sender module, so that a notice travels from the input through the
// outbox to the gateway and comes back as a stored message copy. Each test starts with an empty
// outbox table, no drafts and the seeded contacts. The form closes as soon as the send is handed
// over; the outcome has to be waited for in the stored rows.
class NoticeReleaseTest : public NoticeTest {
protected:
    void SetUp() override
    {
        NoticeTest::SetUp();
        contacts->role = 3;
        useContactStore();
        auto *hub = PelmoMainModule::mainModule();
        // The hub is shared by all tests of the program, so its sender module is kept here and put
        // back in TearDown.
        savedOutbox = hub->msgSenderMoudle();
        hub->setMsgSenderMoudle(std::make_shared<PelmoMsgSenderModule>());
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(), QVRDBWhere());
        // No drafts of an earlier test.
        TextField field;
        StorageTextField::clearStorageForKey(&field, std::make_shared<NoticeStorageKeyModel>(NoticeStorageKeyModel::kTitle));
        TextView view;
        StorageTextView::clearStorageForKey(&view, std::make_shared<NoticeStorageKeyModel>(NoticeStorageKeyModel::kContent));
        QVRAddFileSubView editor;
        NoticeStorageKeyModel files(NoticeStorageKeyModel::kFiles);
        editor.clearStorageForKey(&files);
    }
    void TearDown() override
    {
        window.reset();
        NoticeTest::TearDown();
        // Put back last, so the test's own sender module stays in the hub while the fixture is
        // taken down.
        PelmoMainModule::mainModule()->setMsgSenderMoudle(savedOutbox);
    }

    // The form presented over a root screen, as the notice list does.
    NoticeReleaseViewController *openForm(const std::shared_ptr<NoticeData> &copy = nullptr)
    {
        auto *form = qobject_cast<NoticeReleaseViewController *>(
            ControllerManager::instantiateViewControllerWithIdentifier(NoticeReleaseViewController::kIdentifier));
        // ASSERT cannot be used in a function that returns a value, hence EXPECT.
        EXPECT_NE(form, nullptr);
        if (copy)
            form->setProperty("editNotice", QVariant::fromValue(QVRJsonModelPtr(copy)));
        UIViewControllerPelmo::setCoId(form, kCoId);
        // The window is built once and later forms are presented over the same root, so a test
        // waits for formOpen() to turn false before it opens the next. A test may also set window
        // and root itself beforehand.
        if (!window) {
            window = std::make_unique<Window>();
            window->resize(375, 667);
            root = new ViewController;
            navigation = new NavigationController(root);
            window->setRootViewController(navigation);
            window->makeKeyAndVisible();
        }
        root->presentViewController(new BaseNavViewController(form), false);
        ScreenTestHelpers::settle();
        return form;
    }
    // The navigation pointer turns null when its window goes, so this is false then too.
    bool formOpen() const { return navigation && navigation->presentedViewController() != nullptr; }
    static QVariant picture()
    {
        auto picked = std::make_shared<QVRImageSelectResult>();
        QImage image(120, 80, QImage::Format_RGB32);
        // A new QImage has undefined pixels until it is filled.
        image.fill(Qt::darkCyan);
        picked->setImage(image);
        return QVariant::fromValue(picked);
    }
    static std::shared_ptr<ContactData> person(const QString &mid, const QString &name)
    {
        auto c = std::make_shared<CompanyContactData>();
        c->mid = mid;
        c->mName = name;
        return c;
    }
    static std::shared_ptr<DepartmentData> department(qint64 id, const QString &name)
    {
        auto d = std::make_shared<DepartmentData>();
        d->departmentId = id;
        d->departmentName = name;
        return d;
    }
    QString alertText() const
    {
        AlertView *alert = ScreenTestHelpers::visibleAlert();
        // No alert gives an empty text, so a comparison fails with a message instead of reading
        // through null.
        return alert ? alert->message() : QString();
    }
    void fill(NoticeReleaseViewController *form, const QString &title, const QString &content)
    {
        form->textField()->setText(title);
        form->textView()->setPlainText(content);
    }
    static QList<std::shared_ptr<PelmoMsgSenderModel>> failedSends()
    {
        // Adding 0 makes the database sort by number: as text, 10 would come after 9 in descending
        // order. The newest failure is therefore first.
        return db()->search<PelmoMsgSenderModel>(QVRDBWhere(QStringLiteral("msgType=1 and transportStatus=2")),
                                                 QStringLiteral("transportId+0 desc"));
    }

    std::shared_ptr<PelmoMsgSenderModuleProtocol> savedOutbox;
    std::unique_ptr<Window> window;
    QPointer<ViewController> root;
    QPointer<NavigationController> navigation;
};

TEST_F(NoticeReleaseTest, ChecksTheInputAndBuildsTheRequest)
{
    auto *form = openForm();
    EXPECT_EQ(form->title(), QStringLiteral("发布公告"));
    EXPECT_EQ(form->labelSelectMan()->text(), QStringLiteral("全公司"));
    EXPECT_EQ(form->label()->text(), QStringLiteral("1000"));
    EXPECT_EQ(form->fileSelectView()->maxFileCount, 9);

    const struct {
        const char *title;
        const char *content;
        const char *alert;
    } refused[] = {{"", "内容", "标题不能为空"}, {"   ", "内容", "标题不能为空"}, {"周会", "\n\n", "内容不能为空"}};
    for (const auto &c : refused) {
        fill(form, QString::fromUtf8(c.title), QString::fromUtf8(c.content));
        form->releaseAction();
        ScreenTestHelpers::settle();
        EXPECT_EQ(alertText(), QString::fromUtf8(c.alert)) << c.title << "|" << c.content;
        // The alert has to be closed before the next case can raise its own.
        ASSERT_TRUE(ScreenTestHelpers::chooseAlertButton(QStringLiteral("确定")));
        EXPECT_TRUE(formOpen());
    }
    EXPECT_TRUE(gateway.requests(404).isEmpty());

    // A paste past the limit is cut at once and the count follows.
    form->textView()->setPlainText(QString(999, QChar(u'字')));
    EXPECT_EQ(form->label()->text(), QStringLiteral("1"));
    form->textView()->moveCursor(QTextCursor::End);
    // 999 + 301 would make 1300 characters; just the first pasted one fits.
    form->textView()->insertPlainText(QString(301, QChar(u'贴')));
    EXPECT_EQ(form->textView()->toPlainText().size(), 1000);
    EXPECT_EQ(form->label()->text(), QStringLiteral("0"));
    EXPECT_FALSE(form->placeholder()->isVisible());

    // No category and no scope: neither is sent; a scope of members and
    // departments (ids past 32 bits whole) joins with commas.
    fill(form, QStringLiteral("周会"), QStringLiteral("周五开会"));
    auto plain = form->publishParam(QStringLiteral("1700000000000"))->getParams();
    for (const char *absent : {"clId", "scMids", "scDpIds"})
        EXPECT_FALSE(plain.contains(QLatin1String(absent))) << absent;
    EXPECT_EQ(plain.value("gmtCreate").toString(), QStringLiteral("1700000000000"));
    form->setScope({person("a1", "甲"), person("b2", "乙")}, {department(5, "五部"), department(3000000000LL, "大部")});
    // Members come first, then departments, each name followed by one space.
    EXPECT_EQ(form->labelSelectMan()->text(), QStringLiteral("甲 乙 五部 大部 "));
    const auto scoped = form->publishParam(QStringLiteral("1"))->getParams();
    EXPECT_EQ(scoped.value("scMids").toString(), QStringLiteral("a1,b2"));
    // 3000000000 is above 2147483647, so a signed 32-bit id would come out wrong here.
    EXPECT_EQ(scoped.value("scDpIds").toString(), QStringLiteral("5,3000000000"));
    form->setScope({}, {});
    EXPECT_EQ(form->labelSelectMan()->text(), QStringLiteral("全公司"));
}

// The content box takes the chosen size and holds as many lines as at the
// standard size, its count inside it and the attachments below; the
// standard size keeps its 150 points.
TEST_F(NoticeReleaseTest, TheContentBoxHoldsItsLinesAtEverySize)
{
    // Lives across the loop because the larger sizes are judged against what was found at the
    // standard one.
    BoxLinesAtEverySize lines;
    for (const FontSizeCase &c : kFontSizes) {
        SCOPED_TRACE(c.name);
        ChosenFontSize chosen(c.size);
        // Without this openForm() would present the next form in the old window, over the one
        // still open.
        window.reset();
        auto *form = openForm();
        TextView *box = form->textView();
        ASSERT_TRUE(box->isVisible());
        lines.check(box, c.size, 16, 150);
        const QRect count = form->label()->geometry();
        EXPECT_GE(count.top(), box->y());
        EXPECT_LE(count.bottom(), box->geometry().bottom());
        const QWidget *files = form->fileSelectView()->parentWidget();
        EXPECT_LT(box->geometry().bottom(), files->y());
    }
}

TEST_F(NoticeReleaseTest, DraftsOutliveBackAndACopyLeavesThemUnread)
{
    auto *form = openForm();
    fill(form, QStringLiteral("草稿标题"), QStringLiteral("草稿内容"));
    form->fileSelectView()->addFile(picture());
    form->backAction();
    ASSERT_TRUE(waitUntil([&] { return !formOpen(); }));
    ScreenTestHelpers::settle();

    auto *again = openForm();
    // Waits for the text, since the draft need not be there as soon as the form is.
    ASSERT_TRUE(waitUntil([&] { return again->textField()->text() == QStringLiteral("草稿标题"); }));
    EXPECT_EQ(again->textView()->toPlainText(), QStringLiteral("草稿内容"));
    EXPECT_EQ(again->fileSelectView()->getFilesCount(), 1);
    // The restored content has four characters: 1000 - 4 = 996.
    EXPECT_EQ(again->label()->text(), QStringLiteral("996"));
    again->backAction();
    ASSERT_TRUE(waitUntil([&] { return !formOpen(); }));

    // A copy: its own text, attachments (tagged for the upload) and scope.
    QJsonObject source = noticeJson("9000000099", "被复制的");
    // Files and members are given as strings that contain JSON, not as arrays, so decoding has to
    // unpack them a second time.
    source.insert("files", QStringLiteral(R"([{"id":"f1","url":"zo/docs/plan.pdf","name":"plan.pdf","mime":"application/pdf","type":"4"}])"));
    source.insert("scMans", QStringLiteral(R"([{"mid":"10002"}])"));
    auto *copy = openForm(noticeOf(source));
    // The earlier draft is still stored at this point; the copied notice's own text must win over
    // it.
    EXPECT_EQ(copy->textField()->text(), QStringLiteral("被复制的"));
    EXPECT_EQ(copy->textView()->toPlainText(), QStringLiteral("正文"));
    ASSERT_EQ(copy->fileSelectView()->getFilesCount(), 1);
    const auto file = copy->fileSelectView()->uploadFiles().first().value<std::shared_ptr<PelmoFileModel>>();
    // value() gives null if the variant holds another type.
    ASSERT_TRUE(file);
    EXPECT_EQ(file->itype, 403);
    // Two spaces after the name: the text comes from the notice's own scope text, whereas
    // setScope() puts one. The name belongs to member 10002 of the seeded contacts.
    EXPECT_EQ(copy->labelSelectMan()->text(), QStringLiteral("李娜  "));
    EXPECT_EQ(copy->selectMans().size(), 1);
}

// The whole way of a successful send: upload of the picture, publication with the uploaded file's
// id, and the message copy stored afterwards.
TEST_F(NoticeReleaseTest, APictureNoticeReachesItsScopeAndTheNoticeConversation)
{
    auto *form = openForm();
    fill(form, QStringLiteral("年会通知"), QStringLiteral("周六晚六点年会"));
    form->fileSelectView()->addFile(picture());
    form->setScope({person("10002", "李娜")}, {});
    form->releaseAction();
    ASSERT_TRUE(waitUntil([&] { return !formOpen(); }));
    // The form has closed long before this; upload, publication and storing still have to run,
    // hence the longer limit.
    ASSERT_TRUE(waitUntil([&] { return !rows(true).isEmpty(); }, 20000));
    const auto published = rows(true).first();
    EXPECT_EQ(published->title, QStringLiteral("年会通知"));
    EXPECT_FALSE(published->imgUrl.isEmpty());
    ASSERT_TRUE(noticeEntry());
    const GatewayRequest sent = gateway.requests(404).last();
    EXPECT_EQ(sent.value("scMids"), QStringLiteral("10002"));
    EXPECT_FALSE(sent.value("fiId").isEmpty());
    EXPECT_FALSE(sent.value("gmtCreate").isEmpty());
    // Sent: nothing waits in the outbox, the drafts are gone.
    EXPECT_TRUE(failedSends().isEmpty());
    // Opening another form is the test that the drafts are gone, since it would load them.
    auto *next = openForm();
    EXPECT_TRUE(next->textField()->text().isEmpty());
    EXPECT_EQ(next->fileSelectView()->getFilesCount(), 0);
}

TEST_F(NoticeReleaseTest, ARefusedSendWaitsInThePendingSendsUntilResentOrDeleted)
{
    // Fetched before the refusal is set up, because this handler is put back later to let the
    // server accept again.
    const FakeGateway::RawHandler publish = gateway.rawHandler(404);
    GatewayOutbox outbox(gateway);
    outbox.refuse(404, -1, QStringLiteral("公告发布失败"));
    for (const QString &title : {QStringLiteral("第一条"), QStringLiteral("第二条")}) {
        auto *form = openForm();
        fill(form, title, QStringLiteral("内容"));
        form->releaseAction();
        // The form closes although the send is going to be refused; the failure shows up in the
        // outbox and as a toast.
        ASSERT_TRUE(waitUntil([&] { return !formOpen(); }));
    }
    ASSERT_TRUE(waitUntil([&] { return failedSends().size() == 2; }, 20000));
    EXPECT_EQ(ScreenTestHelpers::visibleToastText(), QStringLiteral("公告发布失败"));

    // The notice list announces them; its row opens the pending sends.
    contacts->role = 3;
    auto *list = qobject_cast<NoticeViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(NoticeViewController::kIdentifier));
    UIViewControllerPelmo::setCoId(list, kCoId);
    navigation->pushViewController(list, false);
    ScreenTestHelpers::settle();
    // The new list screen has to read the failures itself before its row can lead on.
    ASSERT_TRUE(waitUntil([&] { return list->failedCount() == 2; }));
    list->uploadFailedCenterAction();
    ScreenTestHelpers::settle();
    auto *pending = qobject_cast<PelmoUploadFailedViewController *>(navigation->topViewController());
    ASSERT_NE(pending, nullptr);
    EXPECT_EQ(pending->title(), QStringLiteral("待发列表"));
    ASSERT_EQ(pending->datas().size(), 2);
    EXPECT_EQ(pending->tableView()->numberOfRowsInSection(0), 2);
    EXPECT_GT(pending->heightForRow(pending->tableView(), IndexPath{0, 0}), 0);

    // A tap offers the sheet; "重发" with the server taking it again.
    gateway.onRaw(404, publish);
    // Failures are listed newest first, so row 0 is the second notice.
    pending->didSelectRow(pending->tableView(), IndexPath{0, 0});
    ScreenTestHelpers::settle();
    EXPECT_EQ(ScreenTestHelpers::sheetItemTitles(window.get()),
              (QStringList{QStringLiteral("删除"), QStringLiteral("重发"), QStringLiteral("取消")}));
    ASSERT_TRUE(ScreenTestHelpers::chooseSheetItem(QStringLiteral("重发"), window.get()));
    // The row leaves when the resend starts, without waiting for the server.
    EXPECT_EQ(pending->datas().size(), 1);  // at once
    ASSERT_TRUE(waitUntil([&] { return !rows(true).isEmpty(); }, 20000));
    EXPECT_EQ(rows(true).first()->title, QStringLiteral("第二条"));
    ASSERT_TRUE(waitUntil([&] { return failedSends().size() == 1; }));

    // "删除" removes the outbox record only.
    const int published = int(gateway.requests(404).size());
    pending->deleteAt(0);
    EXPECT_TRUE(pending->datas().isEmpty());
    EXPECT_EQ(pending->tableView()->numberOfRowsInSection(0), 0);
    EXPECT_TRUE(failedSends().isEmpty());
    ScreenTestHelpers::settle();
    EXPECT_EQ(int(gateway.requests(404).size()), published);
}

// The list the form was opened from shows the notice as soon as it is on
// its way, before the server has it, and the server's copy once it has.
TEST_F(NoticeReleaseTest, TheListShowsANoticeOnItsWayAtOnce)
{
    GatewayOutbox outbox(gateway);
    // The publication stays unanswered until release(), which leaves time to look at the list in
    // between.
    outbox.hold(404);
    auto *list = qobject_cast<NoticeViewController *>(
        ControllerManager::instantiateViewControllerWithIdentifier(NoticeViewController::kIdentifier));
    UIViewControllerPelmo::setCoId(list, kCoId);
    window = std::make_unique<Window>();
    window->resize(375, 667);
    // With window and root set here, openForm() skips its own and presents the form over the list.
    root = list;
    navigation = new NavigationController(list);
    window->setRootViewController(navigation);
    window->makeKeyAndVisible();
    // The first page must be in beforehand, so that what changes afterwards comes from the send.
    ASSERT_TRUE(waitUntil([&] {
        return !gateway.requests(401).isEmpty() && UIViewControllerPelmo::dataSource(list) == UIViewControllerPelmo::kDataSourceServer;
    }));
    // Splits the shown titles by the local flag: true for sends on their way, false for the
    // server's notices.
    const auto shown = [list](bool local) {
        QStringList out;
        for (const auto &notice : list->datas())
            if (notice->local == local)
                out.append(notice->title);
        return out;
    };
    auto *form = openForm();
    fill(form, QStringLiteral("路上的公告"), QStringLiteral("内容"));
    form->releaseAction();
    ASSERT_TRUE(waitUntil([&] { return !formOpen(); }));
    // The request has reached the gateway and waits there, so the title seen next cannot be the
    // server's copy.
    ASSERT_TRUE(waitUntil([&] { return outbox.heldCount(404) == 1; }));
    // EXPECT lets the test go on after a failure, so the held request is still released.
    EXPECT_TRUE(waitUntil([&] { return shown(true) == QStringList{QStringLiteral("路上的公告")}; }, 5000));
    outbox.release(404);
    // Both conditions must hold in the same moment: the pending card is gone and the server's copy
    // is there, so the notice does not stay listed twice.
    EXPECT_TRUE(waitUntil([&] { return shown(true).isEmpty() && shown(false).contains(QStringLiteral("路上的公告")); }, 20000));
}
