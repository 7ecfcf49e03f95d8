// Directory-right messages: which messages the file system takes, and what
// the message centre's row shows of one.

#include "FileSystemFixture.h"

#include "Profession/FileSystem/FileSystemMessageHandle.h"
#include "Profession/FileSystem/Model/FileSystemMsgGroupData.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"

namespace {

// Only the fields the handler and the row need are set, and the message is not stored. The fixed
// company 20001 is the one the fixture's colleague records are stored under, so a row can find its
// member by it.
std::shared_ptr<PelmoMsgReceivedModel> rightsMessage(const QString &btype, const QString &content)
{
    auto m = std::make_shared<PelmoMsgReceivedModel>();
    m->btype = btype;
    m->send_no = QStringLiteral("7001");
    m->content = content;
    m->setCoId(QStringLiteral("20001"));
    return m;
}

// The docId is 2^53 + 1, one more than a double can count exactly. Read as a number on the way it
// would come out as 9007199254740992, so it has to stay text.
const QString kRightsEntry = QStringLiteral(
    R"({"docId":"9007199254740993","docName":"财务报表（保密）","docType":"2","modifyId":"10003",)"
    R"("classify_name":"公司文件","companyType":"1","isDown":"2"})");

}  // namespace

TEST(FileSystemMessageHandleTest, TakesDirectoryRightMessagesWhateverTheirContent)
{
    struct Case {
        const char *btype;
        QString content;
        bool taken;
    };
    // Blanks around the type are tolerated, but the rest must match as a whole: 21400 and x2140
    // contain 2140 and 214 begins it, and each is refused.
    const Case cases[] = {
        {"2140", kRightsEntry, true},
        {" 2140 ", kRightsEntry, true},
        {"2140", QStringLiteral("not json"), true},
        {"2140", QString(), true},
        {"404", kRightsEntry, false},
        {"21400", kRightsEntry, false},
        {"214", kRightsEntry, false},
        {"", kRightsEntry, false},
        {"x2140", kRightsEntry, false},
    };
    FileSystemMessageHandle handle;
    EXPECT_EQ(handle.moduleType(), 6);
    for (const Case &c : cases) {
        const auto m = rightsMessage(QString::fromLatin1(c.btype), c.content);
        SCOPED_TRACE(std::string("btype '") + c.btype + "' content " + c.content.toStdString());
        // The outcome depends on btype alone. Text that is no JSON and empty content are still
        // taken, because the content is not judged here.
        EXPECT_EQ(handle.handle(m), c.taken);
        // A refused message is left for the next handler untouched.
        EXPECT_EQ(m->msgType, c.taken ? 34 : 0);
        EXPECT_EQ(m->updateType, c.taken ? 1 : 0);
        EXPECT_EQ(m->couldInterMsgCenter, c.taken);
        EXPECT_FALSE(m->msgContentFromObject);
    }
    EXPECT_FALSE(handle.handle(nullptr));
}

class FileSystemMessageRowTest : public FileSystemTest {
protected:
    // Stores a colleague as the login member sees him: the user mid is the owner of the record,
    // mid the colleague himself. The contact store is renewed after the insert, since an earlier
    // look-up may be remembered without him.
    void colleague(const QString &mid, const QString &name, const QString &logo)
    {
        auto c = std::make_shared<CompanyContactData>();
        c->setUserMid(kMid);
        c->mid = mid;
        c->setCoId(kCoId);
        c->mName = name;
        c->setmLogoValue(logo);
        c->status = 1;
        ASSERT_TRUE(c->inserToStorage());
        freshContacts();
    }
    // Runs the handler first and then asks the message for its entity. The cast gives null both
    // for no entity and for one of another type, so callers must test the result before using it.
    static std::shared_ptr<FileSystemMsgGroupData> rowOf(const QString &content)
    {
        const auto m = rightsMessage(QStringLiteral("2140"), content);
        EXPECT_TRUE(FileSystemMessageHandle().handle(m));
        return std::dynamic_pointer_cast<FileSystemMsgGroupData>(m->object());
    }
};

TEST_F(FileSystemMessageRowTest, TheRowNamesTheChangingMemberOrShowsTheDefaultPicture)
{
    colleague(QStringLiteral("10003"), QStringLiteral("王强"), QStringLiteral("logo-wangqiang"));

    const auto known = rowOf(kRightsEntry);
    ASSERT_TRUE(known);
    EXPECT_EQ(known->docId, QStringLiteral("9007199254740993"));  // every digit kept
    EXPECT_EQ(known->docName(), QStringLiteral("财务报表（保密）"));
    EXPECT_EQ(known->coId(), kCoId);
    EXPECT_EQ(known->classify_name, QStringLiteral("公司文件"));
    EXPECT_EQ(known->displayTitle(), QStringLiteral("王强"));
    // Source 0 goes with the logo value of the colleague's record, source 1 with the name of the
    // default picture.
    EXPECT_EQ(known->displayImage().source, 0);
    EXPECT_EQ(known->displayImage().image, QStringLiteral("logo-wangqiang"));
    // The row's text is the message's own alert.
    EXPECT_TRUE(known->displayContent().isEmpty());
    EXPECT_TRUE(known->displayFiles().isEmpty());

    // Two ways to have no name: 10999 is a member without a stored record, and the second content
    // has no modifyId at all. The copy is needed because replace changes the string in place.
    for (const QString &content : {QString(kRightsEntry).replace("10003", "10999"), QStringLiteral(R"({"docId":"5"})")}) {
        SCOPED_TRACE(content.toStdString());
        const auto unknown = rowOf(content);
        ASSERT_TRUE(unknown);
        EXPECT_TRUE(unknown->displayTitle().isEmpty());
        EXPECT_EQ(unknown->displayImage().source, 1);
        EXPECT_EQ(unknown->displayImage().image, QStringLiteral("people.png"));
    }
    // Content that is no object gives no row entity, and nothing to crash on.
    EXPECT_FALSE(rowOf(QStringLiteral("[1]")));
}
