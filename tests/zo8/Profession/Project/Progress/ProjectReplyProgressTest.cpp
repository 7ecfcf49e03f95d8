// The project progress composer against the gateway: titles and the people
// offered for mentions, the empty checks, what a new entry, a reply and a
// reply to a reply send (820) and leave in the outbox (kind 10, the project
// as its owner), a voice note alone, and the drafts kept per entry. The
// login member (zhangwei) is the office project's principal.

#include "../ProjectFixture.h"
#include "../../ProgressTestSupport.h"
#include "../../../TypedFaceFixture.h"
#include "../../Voice/VoiceFakes.h"
#include "../../Voice/VoiceFixtures.h"

#include "Profession/Project/Progress/ProjectReplyProgressViewController.h"

#include "Core/Model/Contact/CompanyContactData.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Contact/ContactModule.h"
#include "Profession/Contact/Picker/AtContactTool.h"
#include "Profession/Chat/InputBar/ShareToolBarController.h"
#include "Profession/Voice/RecordAudio.h"
#include "Profession/Voice/ZTVoiceView.h"
#include "component/control/attach/QVRAddFileSubView.h"
#include "component/text/TextDraftStorage.h"
#include "TestSupport.h"

#include "UIKit/QVRImageSelectResult.h"
#include "UIKit/QVRTextView.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QImage>

// Takes the composer through opening, filling, publishing and leaving, then checks each publish on
// two sides: the record left in the outbox, and the request that reaches the gateway some time
// later. open() decides whether the screen writes a new entry or a reply, and rootAndReply() gives
// the replies something real on the server to answer. The database and the gateway's request log
// last for a whole test, so tests that publish in a loop clear the outbox for each case and count
// requests from where the last case stopped.
class ProjectReplyProgressTest : public ProgressComposerTest<ProjectTest, ProjectReplyProgressViewController, 820, 10> {
protected:
    std::shared_ptr<ProjectData> office() const
    {
        return RecordJson::decode<ProjectData>(json(projectsGateway->project(kOffice)));
    }
    static QVariant picture() { return pickedPicture(QStringLiteral("IMG_0002.JPG")); }
    // The test of the ids looks for these values again: pointx comes back as px on the waiting
    // entry, and adName as the field of the same name in the request.
    static std::shared_ptr<PelmoAddressModel> place()
    {
        auto p = std::make_shared<PelmoAddressModel>();
        p->adName = QStringLiteral("三楼办公区");
        p->addr = QStringLiteral("望京SOHO");
        p->pointx = QStringLiteral("39.99");
        p->pointy = QStringLiteral("116.47");
        return p;
    }

    // As the progress tab opens it: a new entry by "pjId", a reply by
    // "progressData", the project given in both.
    ProjectReplyProgressViewController *open(const std::shared_ptr<ProjectProgressData> &answered = nullptr)
    {
        // The properties are set by name, so the compiler does not check them: a name the composer
        // does not declare would just become a dynamic property on the object, and the screen
        // would open without that value.
        return present([&](ProjectReplyProgressViewController *composer) {
            composer->setProperty("project", QVariant::fromValue(QVRJsonModelPtr(office())));
            if (answered)
                composer->setProperty("progressData", QVariant::fromValue(QVRJsonModelPtr(answered)));
            else
                composer->setProperty("pjId", kOffice);
        });
    }
    // A root by lina with a reply by wangqiang, on the server.
    std::pair<std::shared_ptr<ProjectProgressData>, std::shared_ptr<ProjectProgressData>> rootAndReply()
    {
        // The root has to be created first, because the id the server gives it is what the reply
        // is attached to. In the second call "rpId" names the entry being answered, not the new
        // one.
        const QString rootId = projectsGateway->apply(QJsonObject{{"action", "progress"}, {"pjId", kOffice}, {"from", "10002"}, {"text", "吊顶完成"}})
                                   .value("rpId").toString();
        const QString replyId =
            projectsGateway->apply(QJsonObject{{"action", "progress"}, {"pjId", kOffice}, {"from", "10003"}, {"text", "灯具明天到"}, {"rpId", rootId}})
                .value("rpId").toString();
        // These are local copies under the server's ids. For the reply the author, the parent and
        // the root flag are set by hand, since the composer's upId, up_mid and prId are checked
        // against them.
        auto root = entryOf(entryJson(kOffice, rootId, QStringLiteral("吊顶完成")));
        root->root = true;
        auto reply = entryOf(entryJson(kOffice, replyId, QStringLiteral("灯具明天到")));
        reply->mid = QStringLiteral("10003");
        reply->prId = rootId;
        reply->root = false;
        return {root, reply};
    }

};

TEST_F(ProjectReplyProgressTest, MentionPeopleAreTheMembersThenThePrincipalThenTheMemberHimself)
{
    // Members come first, and the principal is added only if not among them: 10002 in both places
    // is listed once, while 10002 next to the lone member 10003 comes second. The member himself
    // appears only when nobody else is left, as with no members and the principal 99999. The last
    // row uses three ids that yield nobody, so the list is empty.
    const struct {
        QString mans;
        QString prinId;
        QString me;
        QStringList expected;
    } cases[] = {
        {R"([{"mid":"10002"},{"mid":"10003"}])", "10002", kMid, {"10002", "10003"}},
        {R"([{"mid":"10003"}])", "10002", kMid, {"10003", "10002"}},
        {"[]", "10003", kMid, {"10003"}},
        {"", "99999", kMid, {kMid}},
        {R"([{"mid":"99998"}])", "99999", QStringLiteral("88888"), {}},
    };
    for (const auto &c : cases) {
        QStringList got;
        for (const auto &p : ProjectReplyProgressViewController::mentionPeople(c.mans, c.prinId, kCoId, c.me))
            got.append(p->mid);
        EXPECT_EQ(got, c.expected) << c.mans.toStdString();
    }
    auto *composer = open();
    EXPECT_EQ(composer->title(), QStringLiteral("新动态"));
    EXPECT_EQ(composer->textView()->placeholder(), QStringLiteral("发表你对该项目的新动态"));
    EXPECT_EQ(composer->toolBarController()->atContactInfo().size(), 3);
}

TEST_F(ProjectReplyProgressTest, TextOrVoiceIsNeededForAnEntryAndForAReply)
{
    const auto [root, reply] = rootAndReply();
    // Each row gives whether it is a reply, what is filled in, and the message expected, where an
    // empty one means the entry is published. A place or a picture does not count as content, and
    // a reply has its own wording. Only the last row publishes, so the first request found below
    // is that entry.
    expectEmptyChecks({{false, Nothing, QStringLiteral("内容不能为空!")},
                       {false, PlaceOnly, QStringLiteral("内容不能为空!")},
                       {false, PictureOnly, QStringLiteral("内容不能为空!")},
                       {true, PictureOnly, QStringLiteral("回复内容不能为空!")},
                       {false, TextAndPicture, {}}},
                      [&](bool toReply) { return open(toReply ? root : nullptr); }, place(), picture(),
                      QStringLiteral("地面找平"));
    // The entry's pictures went up under 711 before it: the one added and the
    // one kept from the refused entry's draft.
    ASSERT_TRUE(waitUntil([&] { return !published().isEmpty(); }, 20000));
    EXPECT_EQ(gateway.requests(711).size(), 2);
    // One comma-separated value names both uploads. An empty value would still split into one
    // part, so the count of two also shows that ids were sent.
    EXPECT_EQ(published().first().value("fiIds").split(QLatin1Char(',')).size(), 2);
}

TEST_F(ProjectReplyProgressTest, ANewEntryAReplyAndAReplyToAReplyCarryTheirIds)
{
    const auto [root, reply] = rootAndReply();
    // Answering the root makes upId and prId the same id. Answering the reply points upId at the
    // reply, but prId stays the root's id, so the thread never gets deeper than one level.
    const struct {
        std::shared_ptr<ProjectProgressData> answered;
        QString upId;
        QString upMid;      // the waiting entry's: whom it answers
        QString sentUpMid;  // empty: not sent
        QString prId;
        // Only a new entry has the project as its owner in the outbox; for both kinds of reply
        // this stays empty.
        QString belongId;
    } cases[] = {
        {nullptr, {}, {}, {}, {}, kOffice},
        {root, root->rpId, root->mid, {}, root->rpId, {}},
        {reply, reply->rpId, QStringLiteral("10003"), QStringLiteral("10003"), root->rpId, {}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.upId.toStdString());
        // Without this the record of the case before would still be there, and the check for
        // exactly one record would fail from the second case on.
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(), QVRDBWhere());
        const qsizetype sent = published().size();
        auto *composer = open(c.answered);
        EXPECT_EQ(composer->title(), c.answered ? QStringLiteral("回复动态") : QStringLiteral("新动态"));
        composer->textView()->setPlainText(QStringLiteral("已安排 "));
        composer->toolBarController()->atContactTool()->at(ContactData::getContact("10002", kCoId), composer->textView());
        composer->shareToolBarSelectPlace(composer->toolBarController(), place());
        // Read before publishing, because publishing closes the composer.
        const QString typed = composer->textView()->toPlainText();
        composer->publicAction();
        EXPECT_TRUE(closed(composer));
        const auto records = outboxRecords();
        ASSERT_EQ(records.size(), 1);
        EXPECT_EQ(records.first()->belongId, c.belongId);
        const auto local = std::dynamic_pointer_cast<ProjectProgressData>(records.first()->entityObject());
        ASSERT_TRUE(local);
        EXPECT_EQ(local->content, typed);
        EXPECT_EQ(local->pjId, kOffice);
        EXPECT_EQ(local->root, !c.answered);
        EXPECT_EQ(local->upId, c.upId);
        // An entry without a root may hold either an empty prId or "0"; both are compared as
        // empty.
        EXPECT_EQ(local->prId.isEmpty() || local->prId == QLatin1String("0") ? QString() : local->prId, c.prId);
        EXPECT_EQ(local->up_mid, c.upMid);
        EXPECT_EQ(local->px, QStringLiteral("39.99"));

        ASSERT_TRUE(waitUntil([&] { return published().size() == sent + 1; }, 20000));
        const GatewayRequest request = published().last();
        EXPECT_EQ(request.value("pjId"), kOffice);
        EXPECT_EQ(request.value("upId"), c.upId);
        EXPECT_EQ(request.value("up_mid"), c.sentUpMid);
        EXPECT_EQ(request.value("adName"), QStringLiteral("三楼办公区"));
        // The mention reaches the server as the tool's token.
        EXPECT_TRUE(request.value("content").contains(QStringLiteral("@[李娜:13800000002]")));
        // The waiting entry keeps the text as typed, with the readable name, while the request
        // carries the token, so the two must differ.
        EXPECT_NE(request.value("content"), typed);
        // Wait until the record is marked sent before the next case deletes it, or the delete
        // would hit a send still under way.
        ASSERT_TRUE(waitUntil([&] { return outboxRecords().first()->transportStatus() == 3u; }, 20000));
    }
}

TEST_F(ProjectReplyProgressTest, AVoiceNoteAloneIsAnEntryWithItsLength)
{
    auto capture = std::make_shared<FakeAudioCapture>();
    capture->pcm = VoiceFixtures::tone(6.0);
    auto *composer = open();
    ZTVoiceView *voice = composer->toolBarController()->voiceView();
    ASSERT_TRUE(voice);
    // The fake recorder must be in place before the first tap, which starts recording; the second
    // tap ends it.
    voice->setRecorder(new RecordAudio(voice, capture, std::make_shared<FakeAudioSession>()));
    voice->tapAction();
    // The ticks are called by hand, so the test does not wait in real time: 28 ticks of 0.2
    // seconds each.
    for (int i = 0; i < 28; ++i)  // 5.6 seconds
        voice->timeAction();
    voice->tapAction();
    ASSERT_FALSE(voice->VoiceFilePath().isEmpty());
    composer->publicAction();
    EXPECT_TRUE(closed(composer));
    const auto local = std::dynamic_pointer_cast<ProjectProgressData>(outboxRecords().first()->entityObject());
    // The waiting entry keeps the fraction, whereas the upload and the stored file below have
    // whole seconds: 5.6 becomes 6.
    EXPECT_NEAR(local->playTime, 5.6, 0.3);
    ASSERT_TRUE(waitUntil([&] { return !published().isEmpty(); }, 20000));
    ASSERT_EQ(gateway.requests(605).size(), 1);
    EXPECT_EQ(gateway.requests(605).first().value("playTime"), QStringLiteral("6"));
    EXPECT_EQ(gateway.requests(605).first().value("fileType"), QStringLiteral("2"));
    const QJsonObject stored = projectsGateway->progressOf(kOffice).last();
    // The stored length must be a JSON number: toInt() gives 0 for a string, even "6".
    EXPECT_EQ(stored.value("files").toArray().first().toObject().value("playTime").toInt(), 6);
}

TEST_F(ProjectReplyProgressTest, EachEntryKeepsItsOwnDraft)
{
    const auto [root, reply] = rootAndReply();
    auto *composer = open(root);
    composer->textView()->setPlainText(QStringLiteral("回复吊顶"));
    leave(composer);
    composer = open();
    composer->textView()->setPlainText(QStringLiteral("新的动态"));
    leave(composer);
    TextDraftStorage::flush();
    // Opens a new composer each time, so the text can only come from the stored draft and not from
    // the screen it was typed on.
    const auto draftOf = [&](const std::shared_ptr<ProjectProgressData> &answered) {
        auto *shown = open(answered);
        const QString text = shown->textView()->toPlainText();
        leave(shown);
        return text;
    };
    EXPECT_EQ(draftOf(root), QStringLiteral("回复吊顶"));
    // The reply belongs to the root whose draft was just found, yet shows none: drafts go by the
    // entry answered, not by its thread.
    EXPECT_EQ(draftOf(reply), QString());
    EXPECT_EQ(draftOf(nullptr), QStringLiteral("新的动态"));
}

// A face chosen on the keyboard stays its code on the entry the open tab
// shows at once, as on the one sent: the entry showed "周报￼1" until the
// server's page replaced it with "周报[闭嘴]1".
TEST_F(ProjectReplyProgressTest, AFaceFromTheKeyboardIsItsCodeOnTheEntryShownAtOnce)
{
    const auto [root, reply] = rootAndReply();
    // The empty pointer is spelled out with its type because a braced list needs one common type;
    // a plain nullptr next to root would not compile.
    for (const auto &answered : {std::shared_ptr<ProjectProgressData>(), root}) {
        SCOPED_TRACE(answered ? "reply" : "entry");
        db()->deleteWithClass(QVRRecordClass::of<PelmoMsgSenderModel>(), QVRDBWhere());
        const qsizetype sent = published().size();
        auto *composer = open(answered);
        typeWithAFace(composer->textView());
        composer->publicAction();
        EXPECT_TRUE(closed(composer));
        const auto records = outboxRecords();
        ASSERT_EQ(records.size(), 1);
        const auto local = std::dynamic_pointer_cast<ProjectProgressData>(records.first()->entityObject());
        ASSERT_TRUE(local);
        // The face must already be its code in the outbox record. Unlike a mention, it reads the
        // same here and in the request, so both are compared with one constant.
        EXPECT_EQ(local->content, kTypedWithAFace);
        ASSERT_TRUE(waitUntil([&] { return published().size() == sent + 1; }, 20000));
        EXPECT_EQ(published().last().value("content"), kTypedWithAFace);
        // As with the ids, the send has to finish before the next round empties the outbox.
        ASSERT_TRUE(waitUntil([&] { return outboxRecords().first()->transportStatus() == 3u; }, 20000));
    }
}
