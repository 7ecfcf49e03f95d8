/*
 * Checks the discussion records by themselves: how titles, rights and member lists are derived,
 * how a message's content type follows from its fields, and which texts and keys the records
 * produce. Records are built in memory or decoded from JSON, then asked directly, so nothing here
 * has to wait. Names, logos and the user's role come from the fixture's contacts, and a test that
 * changes them affects the answers that follow. A decoded message needs configureContentType
 * before its type or description means anything.
 */
#include "DiscussFixture.h"

#include "Foundation/QVRJsonReader.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Profession/Public/PelmoURLModel.h"
#include "Core/Model/Place/PelmoAddressModel.h"

namespace {

// The members are written twice, as the record keeps two lists: {"10002"} becomes
// [{"mid":"10002"}] in tMans and ["10002"] in manIds. Every record gets the same dId, so a test
// that stores two of them must change one.
std::shared_ptr<DiscussData> discussion(const QString &title, const QStringList &ids, const QString &prinId = QString(),
                                        const QString &cId = QString())
{
    auto d = std::make_shared<DiscussData>();
    d->dId = QStringLiteral("31000");
    d->title = title;
    d->prinId = prinId;
    d->cId = cId;
    d->setCoId(QStringLiteral("20001"));
    QVariantList members, manIds;
    for (const QString &id : ids) {
        members.append(QVariantMap{{QStringLiteral("mid"), id}});
        manIds.append(id);
    }
    d->tMans = DiscussJson::text(members);
    d->manIds = DiscussJson::text(manIds);
    return d;
}

std::shared_ptr<ContactData> person(const QString &mid)
{
    auto c = std::make_shared<ContactData>();
    c->mid = mid;
    c->mName = mid;
    return c;
}

// Joins the two steps a received message goes through: decoding fills the fields, then the type is
// derived from them.
std::shared_ptr<DiscussProgressData> parsed(const QString &json)
{
    auto m = DiscussJson::decode<DiscussProgressData>(json);
    EXPECT_TRUE(m) << qPrintable(json);
    m->configureContentType();
    return m;
}

}  // namespace

// The title 未命名 counts as no title, so the known members' names are joined in the order of the
// ids. Ids without a contact are skipped, which can leave the result empty. A real title is
// returned as it is, whoever the members are.
TEST_F(DiscussTest, TitlesAndAvatarKeysComeFromKnownMembersOnly)
{
    struct Case {
        const char *name;
        QString title;
        QStringList ids;
        QString expected;
    } cases[] = {
        {"untitled, two known", QStringLiteral("未命名"), {"10002", "10003"}, QStringLiteral("李娜、王强")},
        {"untitled, unknown skipped", QStringLiteral("未命名"), {"99999", "10002"}, QStringLiteral("李娜")},
        {"untitled, nobody known", QStringLiteral("未命名"), {"99998"}, QString()},
        {"named", QStringLiteral("周例会"), {"10002"}, QStringLiteral("周例会")},
    };
    for (const Case &c : cases)
        EXPECT_EQ(discussion(c.title, c.ids)->getFullTitle(), c.expected) << c.name;

    // Twelve known members: the first nine count, a missing key is not replaced.
    QStringList ids;
    for (int i = 0; i < 12; ++i) {
        // Contacts 40000 to 40011 get keys logo/0 to logo/11, except the fifth, which has none.
        ids.append(QString::number(40000 + i));
        contacts->add(ids.last(), QStringLiteral("M%1").arg(i), i == 4 ? QString() : QStringLiteral("logo/%1").arg(i));
    }
    const QStringList keys = discussion(QStringLiteral("x"), ids)->getJoinManUrls();
    // The limit applies to members, not to keys: indexes 0 to 8 are taken, index 4 has no key, and
    // 8 remain. Index 9 does not move up to fill the gap.
    EXPECT_EQ(keys.size(), 8);
    EXPECT_EQ(keys.first(), QStringLiteral("logo/0"));
    EXPECT_EQ(keys.last(), QStringLiteral("logo/8"));
    EXPECT_FALSE(keys.contains(QStringLiteral("logo/9")));
}

// The user manages the first discussion, while another person both manages and created the second.
// Editing and removing members depend on being the manager; adding members and deleting the
// discussion follow rules of their own.
TEST_F(DiscussTest, RightsFollowManagerCreatorAndRole)
{
    const auto mine = discussion(QStringLiteral("a"), {"10001", "10002"}, kMid, QStringLiteral("10002"));
    const auto theirs = discussion(QStringLiteral("b"), {"10001", "10002"}, QStringLiteral("10002"), QStringLiteral("10002"));
    EXPECT_TRUE(mine->couldEdit());
    EXPECT_TRUE(mine->couldDeleteMan());
    EXPECT_FALSE(theirs->couldEdit());
    EXPECT_FALSE(theirs->couldDeleteMan());
    // With addMan at 1 a member who is not the manager may add people; at 2 only the manager may,
    // as the last check of this group shows.
    theirs->addMan = 1;
    EXPECT_TRUE(theirs->couldEditMan());
    theirs->addMan = 2;
    EXPECT_FALSE(theirs->couldEditMan());
    mine->addMan = 2;
    EXPECT_TRUE(mine->couldEditMan());

    // Deleting: the creator always, an administrator of the company, no one else.
    const auto created = discussion(QStringLiteral("c"), {"10002"}, QStringLiteral("10002"), kMid);
    // The role is read from the contacts at each call, so changing it is enough. For the
    // discussion created by someone else, role 1 is refused and roles 2 to 4 are accepted.
    for (int role : {1, 2, 3, 4}) {
        contacts->role = role;
        EXPECT_TRUE(created->couldDelete()) << role;
        EXPECT_EQ(theirs->couldDelete(), role > 1) << role;
    }

    const auto noManager = discussion(QStringLiteral("d"), {"10002"}, QString(), QStringLiteral("10003"));
    // Without a prinId the creator takes the manager's place.
    EXPECT_EQ(noManager->managerMid(), QStringLiteral("10003"));
    EXPECT_TRUE(noManager->manIsParticipant(QStringLiteral("10003")));  // creator, not in tMans
    EXPECT_TRUE(noManager->manIsParticipant(QStringLiteral("10002")));
    EXPECT_FALSE(noManager->manIsParticipant(QStringLiteral("10001")));
    // This record has an empty prinId, so a plain comparison would take an empty id for its
    // manager. An empty id must never count as a participant.
    EXPECT_FALSE(noManager->manIsParticipant(QString()));
}

TEST_F(DiscussTest, AddingMembersCapsOnlyTheIconList)
{
    QStringList eight;
    for (int i = 0; i < 8; ++i)
        eight.append(QString::number(50000 + i));
    auto d = discussion(QStringLiteral("t"), eight, kMid, kMid);
    d->temp = true;
    // The row must exist first, because the test later reads it back to see that addMans also
    // wrote the change to storage.
    ASSERT_TRUE(d->inserToStorage());
    d->addMans({person(QStringLiteral("50000")), person(QStringLiteral("60001")), person(QStringLiteral("60002")),
                person(QStringLiteral("60003"))});
    // Of the four people given, 50000 is a member already and is not added twice. The three others
    // bring tMans from 8 to 11, while manIds stops at 10.
    EXPECT_EQ(DiscussJson::list(d->manIds).size(), 10);
    // Every member the server accepted is a member, the icon list aside.
    EXPECT_EQ(DiscussJson::list(d->tMans).size(), 11);
    const auto stored = db()->searchSingle<DiscussData>(QVRDBWhere(QStringLiteral("dId=?"), {d->dId}));
    ASSERT_TRUE(stored);
    EXPECT_TRUE(stored->manIsParticipant(QStringLiteral("60003")));

    // Nine icon ids already: nothing changes.
    QStringList nine = eight;
    nine.append(QStringLiteral("50008"));
    auto full = discussion(QStringLiteral("t"), nine);
    const QString before = full->tMans;
    full->addMans({person(QStringLiteral("60009"))});
    EXPECT_EQ(full->tMans, before);
    EXPECT_EQ(DiscussJson::list(full->manIds).size(), 9);

    // No members in tMans: only the icon list changes in memory.
    auto bare = discussion(QStringLiteral("t"), {"10002"});
    bare->tMans.clear();
    bare->addMans({person(QStringLiteral("10003"))});
    // With tMans empty, the member ids are taken from manIds instead.
    EXPECT_EQ(bare->memberIds(), (QStringList{"10002", "10003"}));
    // The first record of this test is stored under the same dId, but with temp set. Asking for
    // temp 0 leaves it out, so a count of zero means that this record was not written.
    EXPECT_EQ(db()->rowCount<DiscussData>(QVRDBWhere(QStringLiteral("dId=? and temp=?"), {bare->dId, 0})), 0);

    // Removing someone who is no member keeps the lists; a member leaves both.
    auto other = discussion(QStringLiteral("r"), {"10002", "10003"});
    // Needs an id of its own, since the default one is already in the table.
    other->dId = QStringLiteral("31001");
    ASSERT_TRUE(other->inserToStorage());
    other->deleteMan(person(QStringLiteral("77777")));
    EXPECT_EQ(DiscussJson::list(other->tMans).size(), 2);
    other->deleteMan(person(QStringLiteral("10002")));
    // Read back from the database to show that deleteMan stores its result without a separate
    // save.
    const auto left = db()->searchSingle<DiscussData>(QVRDBWhere(QStringLiteral("dId=?"), {other->dId}));
    ASSERT_TRUE(left);
    // Both lists have to lose the member: memberIds no longer returns the id, and the participant
    // check must not find it in the other list either.
    EXPECT_EQ(left->memberIds(), QStringList{QStringLiteral("10003")});
    EXPECT_FALSE(left->manIsParticipant(QStringLiteral("10002")));
}

// The order of the rule is what the table pins down. A msgType of 3 or 4 wins over content,
// content wins over attachments, and the text "null" counts as no content, so the video is found.
// A message with nothing in it falls back to text.
TEST_F(DiscussTest, ContentTypeRuleDecidesByContentFilesPlaceAndLink)
{
    struct Case {
        const char *json;
        int contentType;
        float vs;
    } cases[] = {
        {R"({"content":"hi","msgType":"3"})", PelmoIMModel::ReadNotice, 0},
        {R"({"content":"hi","msgType":"4"})", PelmoIMModel::RedEnvelope, 0},
        {R"({"content":"hi","msgType":"4","type":1,"universal":"{}"})", PelmoIMModel::RedEnvelopeOpened, 0},
        {R"({"content":"hi"})", PelmoIMModel::Text, 0},
        {R"({"content":"null","files":[{"type":"3","url":"v"}]})", PelmoIMModel::Video, 0},
        {R"({"files":[{"type":"4","url":"f"}]})", PelmoIMModel::File, 0},
        {R"({"files":[{"type":"1","url":"p"}]})", PelmoIMModel::Image, 0},
        {R"({"files":[{"type":"2","url":"a","playTime":7}]})", PelmoIMModel::Voice, 7},
        {R"({"files":"[{\"type\":\"2\",\"url\":\"a\",\"playTime\":5}]"})", PelmoIMModel::Voice, 5},
        {R"({"locusContent":{"addr":"x","pointx":"1"}})", PelmoIMModel::Place, 0},
        {R"({"link":"{\"title\":\"t\",\"url\":\"http://a\"}"})", PelmoIMModel::Link, 0},
        {R"({"link":{"title":"t","url":"http://a"}})", PelmoIMModel::Link, 0},  // an object is its text
        {R"({})", PelmoIMModel::Text, 0},
    };
    for (const Case &c : cases) {
        const auto m = parsed(QString::fromUtf8(c.json));
        EXPECT_EQ(m->contentType, c.contentType) << c.json;
        // For a voice message vs comes from playTime of the attachment, whether files is a list
        // (7) or the JSON text of a list (5). It stays 0 for the other kinds.
        EXPECT_EQ(m->vs, c.vs) << c.json;
    }
    const auto video = parsed(QStringLiteral(R"({"files":[{"type":"3","url":"v","preFileUrl":"s"}]})"));
    EXPECT_EQ(video->fileFileModel()->url, QStringLiteral("v"));
    // The key is built from preFileUrl, the still picture, and not from the url of the video
    // itself.
    EXPECT_EQ(video->vedioScreenshotsKey(), QStringLiteral("s&th=3"));
    EXPECT_EQ(parsed(QStringLiteral(R"({"locusContent":{"addr":"x"}})"))->address()->addr, QStringLiteral("x"));
    EXPECT_EQ(parsed(QStringLiteral(R"({"link":{"title":"t"}})"))->urlModel()->title, QStringLiteral("t"));

    // An unknown attachment type leaves the message as it was.
    auto odd = DiscussJson::decode<DiscussProgressData>(QStringLiteral(R"({"files":[{"type":"9"}]})"));
    // Set to something other than text, since text is also the fallback for an empty message and
    // would not show whether the type was left alone.
    odd->contentType = PelmoIMModel::Place;
    odd->configureContentType();
    EXPECT_EQ(odd->contentType, PelmoIMModel::Place);
    EXPECT_TRUE(odd->content.isEmpty());

    // A text and its parsed map decode alike, lists and objects kept as text.
    const QString full = QStringLiteral(R"({"dId":"1","rpId":2,"files":[{"id":"f","type":"1","picRadio":1.5}],)"
                                        R"("locusContent":{"addr":"x"},"link":{"title":"t"},"content":null,"type":"1"})");
    const auto fromText = DiscussJson::decode<DiscussProgressData>(full);
    // Takes the second way in: the JSON is parsed to a map first and the record is filled from
    // that.
    const auto fromMap = DiscussJson::decode<DiscussProgressData>(QVRJsonReader::parse(QStringView(full)));
    ASSERT_TRUE(fromText && fromMap);
    // Comparing the full dictionaries covers every exported field at once, so a field handled in
    // only one of the two ways shows up here.
    EXPECT_EQ(fromText->toDictionary(), fromMap->toDictionary());
    // The list is written out anew, not copied from the input: picRadio now stands before type, as
    // the keys come out sorted.
    EXPECT_EQ(fromText->files, QStringLiteral(R"([{"id":"f","picRadio":1.5,"type":"1"}])"));
    // Only a JSON object makes a record; a list gives null.
    EXPECT_FALSE(DiscussJson::decode<DiscussProgressData>(QStringLiteral("[1]")));

    // Ids keep every digit.
    const auto big = DiscussJson::decode<DiscussProgressData>(
        QStringLiteral(R"({"dId":9007199254740993,"rpId":9007199254740995})"));
    // 9007199254740993 is one more than 2 to the power of 53, the point from which a double can no
    // longer hold every whole number. Passing through a double would turn it into
    // 9007199254740992, another id.
    EXPECT_EQ(big->dId, QStringLiteral("9007199254740993"));
    EXPECT_EQ(big->rpId, QStringLiteral("9007199254740995"));
}

// A known sender is put in front with a colon; for an unknown one both the name and the colon are
// dropped, so no bare id or stray colon appears. The opened envelope is the exception: its
// sentence already addresses the reader and stays the same either way.
TEST_F(DiscussTest, OneLineDescriptionsNameAKnownSender)
{
    struct Case {
        const char *json;
        QString known;
        QString unknown;
    } cases[] = {
        {R"({"content":"你好"})", QStringLiteral("李娜:你好"), QStringLiteral("你好")},
        {R"({"files":[{"type":"1","url":"p"}]})", QStringLiteral("李娜:[图片]"), QStringLiteral("[图片]")},
        {R"({"files":[{"type":"2","url":"a"}]})", QStringLiteral("李娜:[语音]"), QStringLiteral("[语音]")},
        {R"({"locusContent":{"addr":"x"}})", QStringLiteral("李娜:[位置]"), QStringLiteral("[位置]")},
        {R"({"files":[{"type":"3","url":"v"}]})", QStringLiteral("李娜:[视频]"), QStringLiteral("[视频]")},
        {R"({"files":[{"type":"4","url":"f"}]})", QStringLiteral("李娜:[文件]"), QStringLiteral("[文件]")},
        {R"({"link":{"title":"周报"}})", QStringLiteral("李娜:[链接]周报"), QStringLiteral("[链接]周报")},
        {R"({"content":"通告","msgType":"3"})", QStringLiteral("李娜:通告"), QStringLiteral("通告")},
        {R"({"content":"x","msgType":"4"})", QStringLiteral("李娜:[红包]"), QStringLiteral("[红包]")},
        {R"({"content":"你领取了红包","type":1,"universal":"{}"})", QStringLiteral("你领取了红包"),
         QStringLiteral("你领取了红包")},
    };
    for (const Case &c : cases) {
        const auto m = parsed(QString::fromUtf8(c.json));
        m->mid = QStringLiteral("10002");
        EXPECT_EQ(m->contentDescription(), c.known) << c.json;
        // The same message is asked again under another sender, which also shows that the name is
        // looked up at each call and not kept from the first.
        m->mid = QStringLiteral("88888");
        EXPECT_EQ(m->contentDescription(), c.unknown) << c.json;
    }

    // System lines put their actor in front.
    auto line = parsed(QStringLiteral(R"({"content":"退出了会议","type":1})"));
    line->mid = QStringLiteral("10002");
    EXPECT_EQ(line->displayType(), 1u);
    // A system line joins name and text without a colon, so that they read as one sentence.
    EXPECT_EQ(line->displayText(), QStringLiteral("李娜退出了会议"));
    line->mid = kMid;
    // The user's own id is replaced by 你 instead of the contact name.
    EXPECT_EQ(line->displayText(), QStringLiteral("你退出了会议"));
    line->mid = QStringLiteral("88888");
    EXPECT_EQ(line->displayText(), QStringLiteral("退出了会议"));
}

TEST_F(DiscussTest, PictureHeightsKeysAndSmallRecords)
{
    // Above ratio 1 the height is 200 divided by the ratio: 2 gives 100 and 4 gives 50. It never
    // exceeds 150, so ratio 1 gives 150 and not 200, and ratio 0 gives 150 too instead of a
    // division by zero.
    const std::pair<float, float> heights[] = {{0, 150}, {0.5f, 150}, {1, 150}, {2, 100}, {4, 50}};
    for (const auto &[ratio, height] : heights) {
        DiscussProgressData m;
        m.content = QStringLiteral(R"({"url":"p","picRadio":%1})").arg(ratio);
        EXPECT_FLOAT_EQ(m.getImageHeight(), height) << ratio;
    }
    DiscussProgressData none;
    // A message without content has no ratio to read and gets the same height of 150, while its
    // picture key stays empty.
    EXPECT_FLOAT_EQ(none.getImageHeight(), 150);
    EXPECT_TRUE(none.smallImageKeyDescription().isEmpty());
    DiscussProgressData picture;
    picture.content = QStringLiteral(R"({"url":"zo/p.jpg"})");
    // Both keys start from the same url and differ only in the suffix, th=3 for the small picture
    // and th=1 for the big one.
    EXPECT_EQ(picture.smallImageKeyDescription(), QStringLiteral("zo/p.jpg&th=3"));
    EXPECT_EQ(picture.bigImageKeyDescription(), QStringLiteral("zo/p.jpg&th=1"));

    DiscussShowData show;
    show.dId = QStringLiteral("42");
    // The value set here has no effect: the key is always built from dId, which keeps one icon key
    // for each discussion.
    show.setImgKey(QStringLiteral("other"));
    EXPECT_EQ(show.imgKey(), QStringLiteral("mutil:42"));
    DiscussRemindData mute;
    for (qint64 value : {0, 1, 2}) {
        mute.remind = value;
        // Only 2 means muted; 0 and 1 both count as not muted.
        EXPECT_EQ(mute.mute(), value == 2);
    }
    DiscussApplyData apply;
    apply.mid = QStringLiteral("10002");
    apply.cMid = QStringLiteral("10001");
    apply.status = 1;
    // The status decides whose id is returned: 1 gives mid and 2 gives cMid.
    EXPECT_EQ(apply.msgMid(), QStringLiteral("10002"));
    apply.status = 2;
    EXPECT_EQ(apply.msgMid(), QStringLiteral("10001"));

    DiscussProgressStorageKeyModel key(QStringLiteral("30001"));
    // The first call fixes the key. Changing dId afterwards does not alter it, so the id has to be
    // set before the key is first asked for.
    const QString first = key.formatKey();
    EXPECT_TRUE(first.endsWith(QStringLiteral("+5+0+0+30001"))) << qPrintable(first);
    key.dId = QStringLiteral("99");
    EXPECT_EQ(key.formatKey(), first);
}
