/*
 * Drafts are saved, loaded and cleared under a key built from member, company, type, content type
 * and tag. The key text is hashed with MD5, and that digest is the primary key of the stored row.
 * The fake hub supplies the current member when a key is made, so tests log in first and build a
 * new key after every change of login. All tests work on the one shared database, which is emptied
 * before each of them.
 */
#include "../Hub/FakeMainModule.h"

#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Core/Storage/PelmoObjectMemoryModel.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/QVRFoundationString.h"

#include <gtest/gtest.h>

namespace {

class DraftStorageTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hub.setDbModule(QVRDBHelper::shareDBHelper());
        hub.login(QStringLiteral("1001"), QStringLiteral("2001"), QStringLiteral("k"));
        QVRDBHelper::shareDBHelper()->createTableWithModelClass<PelmoObjectMemoryModel>();
        // The database outlives each test, so leftovers would upset the row counts. The condition
        // is empty in order to match every row, and the table has to exist by now.
        QVRDBHelper::shareDBHelper()->deleteWithClass(QVRRecordClass::of<PelmoObjectMemoryModel>(), QVRDBWhere());
    }

    // Leaves the company unset, which formatKey() writes as "(null)". The type and content type
    // chosen here appear as 4 and 1 in the key text.
    static PelmoBaseStorageKeyModel textKey(qint64 tag = 0)
    {
        PelmoBaseStorageKeyModel key;
        key.type = PelmoBaseStorageKeyModel::TypeChat;
        key.contentType = PelmoBaseStorageKeyModel::ContentText;
        key.tag = tag;
        return key;
    }

    static int drafts() { return QVRDBHelper::shareDBHelper()->rowCount<PelmoObjectMemoryModel>(); }

    FakeMainModule hub;
};

}  // namespace

// The company stays "(null)" although the hub is logged in to 2001: a key takes over the member by
// itself, but not the company.
TEST_F(DraftStorageTest, KeyTextAndDigest)
{
    PelmoBaseStorageKeyModel key = textKey();
    EXPECT_EQ(key.formatKey(), QStringLiteral("1001+(null)+4+1+0"));
    EXPECT_EQ(key.hashedKey(), QVRFoundationString::md5(QStringLiteral("1001+(null)+4+1+0")));
    key.coId = QStringLiteral("2001");
    key.tag = -3;
    EXPECT_EQ(key.formatKey(), QStringLiteral("1001+2001+4+1+-3"));
    // Large values are written whole, not cut to 32 bits.
    key.tag = 5000000000LL;
    // This is 2^32 + 1, which would shrink to 1 in 32 bits, and the tag would shrink to 705032704.
    key.type = 4294967297ULL;
    EXPECT_EQ(key.formatKey(), QStringLiteral("1001+2001+4294967297+1+5000000000"));
    hub.logout();
    // After logout a new key carries the member "0", not an empty one.
    EXPECT_EQ(PelmoBaseStorageKeyModel().mid, QStringLiteral("0"));
}

TEST_F(DraftStorageTest, SaveLoadAndClear)
{
    // Nothing stored for an empty text when no draft exists.
    EXPECT_TRUE(PelmoObjectMemoryModel::saveDraft(textKey(), QString()));
    EXPECT_EQ(drafts(), 0);
    EXPECT_TRUE(PelmoObjectMemoryModel::loadDraft(textKey()).isNull());

    ASSERT_TRUE(PelmoObjectMemoryModel::saveDraft(textKey(), QStringLiteral("你好")));
    EXPECT_EQ(PelmoObjectMemoryModel::loadDraft(textKey()), QStringLiteral("你好"));
    const auto stored = PelmoObjectMemoryModel::draftForKey(textKey());
    ASSERT_NE(stored, nullptr);
    EXPECT_EQ(stored->keyDescribe, QStringLiteral("1001+(null)+4+1+0"));
    EXPECT_EQ(stored->primaryKeyValue(), textKey().hashedKey());

    // An empty text over a draft keeps the draft, empty.
    ASSERT_TRUE(PelmoObjectMemoryModel::saveDraft(textKey(), QString()));
    EXPECT_EQ(drafts(), 1);
    // Qt's == treats null and empty strings as equal, so it is the row count above that proves the
    // draft still exists.
    EXPECT_EQ(PelmoObjectMemoryModel::loadDraft(textKey()), QString(""));

    ASSERT_TRUE(PelmoObjectMemoryModel::clearDraft(textKey()));
    EXPECT_EQ(drafts(), 0);
}

// textKey() is called anew after each login and so picks up the member of that moment. The final
// count of 2 shows that the first member's drafts survive and that a failed load adds no row.
TEST_F(DraftStorageTest, SeparateDraftsPerTagMemberButNotCompany)
{
    ASSERT_TRUE(PelmoObjectMemoryModel::saveDraft(textKey(1), QStringLiteral("one")));
    ASSERT_TRUE(PelmoObjectMemoryModel::saveDraft(textKey(2), QStringLiteral("two")));
    EXPECT_EQ(PelmoObjectMemoryModel::loadDraft(textKey(1)), QStringLiteral("one"));
    EXPECT_EQ(PelmoObjectMemoryModel::loadDraft(textKey(2)), QStringLiteral("two"));

    // A key without company is the same draft whichever company is current.
    hub.login(QStringLiteral("1001"), QStringLiteral("2002"), QStringLiteral("k"));
    EXPECT_EQ(PelmoObjectMemoryModel::loadDraft(textKey(1)), QStringLiteral("one"));

    // Another member has his own.
    hub.login(QStringLiteral("1002"), QStringLiteral("2001"), QStringLiteral("k"));
    EXPECT_TRUE(PelmoObjectMemoryModel::loadDraft(textKey(1)).isNull());
    EXPECT_EQ(drafts(), 2);
}
