/*
 * Lays texts out through QVRCoreLabelString with a parser handle as delegate, then checks the
 * resulting string, links and colours. The plain handle asks the shared contact store which @names
 * are real, while the two title handles put names from a TextTitleParserContext in front of the
 * text. Since layouts go through shared caches, a handle's primaryKey has to differ wherever its
 * title would.
 */
#include "../../Core/Hub/FakeMainModule.h"
#include "FakeContactStore.h"

#include "Cache/QVRMemoryCache.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/text/BaseTextParserHandle.h"
#include "component/text/TextTitleParserContext.h"
#include "component/text/TitleOneTextParserHandle.h"
#include "component/text/TitleTwoTextParserHandle.h"
#include "ui/UIStyle.h"

#include <gtest/gtest.h>

namespace {

class TextParserHandleTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hub.login(QStringLiteral("10001"), QStringLiteral("2001"), QStringLiteral("k"));
        // Both caches outlive a test. A layout kept from an earlier one could be returned without
        // the store being asked, so they are emptied first.
        QVRCoreLabelString::shareCache().removeAllObjects();
        QVRCoreLabelString::shareHegihtCache().removeAllObjects();
        // Filed under the company that has just logged in; the three names cover the store's three
        // containers, one each.
        store.addColleague(QStringLiteral("2001"), QStringLiteral("李娜"), QStringLiteral("10002"));
        store.addDepartment(QStringLiteral("研发部"));
        store.addOther(QStringLiteral("老王"), QStringLiteral("10003"), 0);
    }
    // Font and width are fixed, so two calls differ just in text, handle and context. The plain
    // handle is used without a context, which leaves the QVariant invalid.
    std::shared_ptr<MatchParser> layout(const QString &text, QVRMatchParserDelegate *delegate,
                                        const QVariant &context = {})
    {
        return QVRCoreLabelString::calculate(text, UIStyle::font(14), 300, 0, delegate, context);
    }
    static ContactNameEntry person(const QString &mid, const QString &name) { return ContactNameEntry{mid, name, 1}; }

    FakeMainModule hub;
    FakeContactStore store;
};

TEST_F(TextParserHandleTest, AtNamesFollowTheContactStore)
{
    // Five candidates give three links: a department, another contact and a colleague. 王五 is
    // unknown, and the last candidate includes the full stop, so it is "李娜。" and matches nobody.
    auto parser = layout(QStringLiteral("@研发部 @老王 @李娜 @王五 @李娜。"), BaseTextParserHandle::shareHandle());
    QStringList names;
    for (const MatchParserLink &link : parser->links())
        names << link.originalString;
    EXPECT_EQ(names, (QStringList{QStringLiteral("研发部"), QStringLiteral("老王"), QStringLiteral("李娜")}));
    // Every candidate is asked for the login member, exactly as written.
    EXPECT_TRUE(store.asked.contains(QStringLiteral("10001:李娜。")));

    store.asked.clear();
    layout(QStringLiteral("@o'neil'); drop table x;-- hi"), BaseTextParserHandle::shareHandle());
    // The candidate ends at the first space, and its quote, bracket and semicolon reach the store
    // unchanged. Comparing the whole list also shows that it was asked once and that the words
    // after the space were not.
    EXPECT_EQ(store.asked, QStringList{QStringLiteral("10001:o'neil');")});
}

TEST_F(TextParserHandleTest, NoStoreKnowsNobody)
{
    // SetUp made 李娜 a known colleague, so an empty link list here can come from nothing but the
    // missing store. The lookup has to cope with a null shared pointer.
    ContactNameLookupProtocol::setShared(nullptr);
    EXPECT_TRUE(layout(QStringLiteral("@李娜 你好"), BaseTextParserHandle::shareHandle())->links().isEmpty());
    // Puts the fixture's store back for the rest of its life. The check above is an EXPECT, so
    // this line is reached even when it fails.
    ContactNameLookupProtocol::setShared(&store);
}

TEST_F(TextParserHandleTest, KeywordColourForEveryLink)
{
    auto parser = layout(QStringLiteral("看 www.qq.com 打 13800000000"), BaseTextParserHandle::shareHandle());
    ASSERT_EQ(parser->links().size(), 2);
    // The colour is read from the laid-out text at the first link's first character, so it shows
    // what is drawn and not just what the parser has set.
    const QColor colour = parser->attrString().formatAt(parser->links()[0].range.location).foreground().color();
    EXPECT_EQ(colour, QColor(0x57, 0x6B, 0x95));
    EXPECT_EQ(parser->keyWorkColor, QColor(0x57, 0x6B, 0x95));
}

TEST_F(TextParserHandleTest, OneNameTitle)
{
    auto *handle = TitleOneTextParserHandle::shareHandle();
    // The first person is the author and the second the member replied to; this handle's title
    // names the second alone.
    const QVariant ctx = TextTitleParserContext::context(person(QStringLiteral("10001"), QStringLiteral("张伟")),
                                                         person(QStringLiteral("10002"), QStringLiteral("李娜")));
    auto parser = layout(QStringLiteral("好的"), handle, ctx);
    EXPECT_EQ(parser->attrString().string(), QStringLiteral("回复李娜:好的"));
    ASSERT_EQ(parser->links().size(), 1);
    EXPECT_EQ(parser->links()[0].lineType, MatchParser::LinkTypeName);
    EXPECT_EQ(parser->links()[0].originalString, QStringLiteral("李娜"));
    // In 回复李娜:好的 the word 回复 takes positions 0 and 1, so the name starts at 2 and is 2 long; the
    // colon at 4 stays outside the link.
    EXPECT_EQ(parser->links()[0].range.location, 2);
    EXPECT_EQ(parser->links()[0].range.length, 2);
    EXPECT_FALSE(parser->links()[0].rects.isEmpty());
    EXPECT_EQ(parser->attrString().formatAt(0).foreground().color(), QColor(Qt::black));
    EXPECT_EQ(parser->attrString().formatAt(2).foreground().color(), QColor(0x57, 0x6B, 0x95));

    // Same text and author to another member: another key, its own title.
    const QVariant other = TextTitleParserContext::context(person(QStringLiteral("10001"), QStringLiteral("张伟")),
                                                           person(QStringLiteral("10003"), QStringLiteral("王强")));
    // With equal keys, the second layout could be served the cached title naming 李娜.
    EXPECT_NE(handle->primaryKey(ctx), handle->primaryKey(other));
    EXPECT_EQ(layout(QStringLiteral("好的"), handle, other)->attrString().string(), QStringLiteral("回复王强:好的"));

    // No member replied to: no title.
    const QVariant none = TextTitleParserContext::context(person(QStringLiteral("10001"), QStringLiteral("张伟")),
                                                          std::nullopt);
    // A missing member still fills its place in the key, so this layout is kept apart from those
    // that carry a title.
    EXPECT_EQ(handle->primaryKey(none), QStringLiteral("TitleOneTextParserHandle+(null)"));
    EXPECT_EQ(layout(QStringLiteral("好的"), handle, none)->attrString().string(), QStringLiteral("好的"));
}

TEST_F(TextParserHandleTest, TwoNameTitle)
{
    auto *handle = TitleTwoTextParserHandle::shareHandle();
    const QVariant both = TextTitleParserContext::context(person(QStringLiteral("10001"), QStringLiteral("张伟")),
                                                          person(QStringLiteral("10002"), QStringLiteral("李娜")));
    auto parser = layout(QStringLiteral("收到"), handle, both);
    EXPECT_EQ(parser->attrString().string(), QStringLiteral("张伟回复李娜:收到"));
    ASSERT_EQ(parser->links().size(), 2);
    // 张伟 takes 0 and 1, 回复 takes 2 and 3, so 李娜 starts at 4. Links come in text order.
    EXPECT_EQ(parser->links()[0].range.location, 0);
    EXPECT_EQ(parser->links()[0].originalString, QStringLiteral("张伟"));
    EXPECT_EQ(parser->links()[1].range.location, 4);
    EXPECT_EQ(parser->links()[1].originalString, QStringLiteral("李娜"));
    // This title shows both names, so both ids belong in the key, author first.
    EXPECT_EQ(handle->primaryKey(both), QStringLiteral("TitleTwoTextParserHandle+10001+10002"));

    const QVariant authorOnly = TextTitleParserContext::context(
        person(QStringLiteral("10001"), QStringLiteral("张伟")), std::nullopt);
    parser = layout(QStringLiteral("收到"), handle, authorOnly);
    // Without a second person 回复 disappears as well, but the colon after the author stays.
    EXPECT_EQ(parser->attrString().string(), QStringLiteral("张伟:收到"));
    ASSERT_EQ(parser->links().size(), 1);
    EXPECT_EQ(parser->links()[0].originalString, QStringLiteral("张伟"));

    // The key names members by id: a nameless author is another member here.
    const QVariant nameless = TextTitleParserContext::context(person(QStringLiteral("10009"), QString()),
                                                              std::nullopt);
    // An author with an empty name is not treated as absent: the name adds nothing, yet the colon
    // is still written.
    EXPECT_EQ(layout(QStringLiteral("收到"), handle, nameless)->attrString().string(), QStringLiteral(":收到"));
}

TEST_F(TextParserHandleTest, SharedInstances)
{
    EXPECT_EQ(BaseTextParserHandle::shareHandle(), BaseTextParserHandle::shareHandle());
    // A title handle needs a shareHandle of its own. If it inherited the base one, callers would
    // get the plain handle and no titles; the cast lets the two pointers be compared.
    EXPECT_NE(static_cast<BaseTextParserHandle *>(TitleOneTextParserHandle::shareHandle()),
              BaseTextParserHandle::shareHandle());
    EXPECT_EQ(TitleTwoTextParserHandle::shareHandle(), TitleTwoTextParserHandle::shareHandle());
}

} // namespace
