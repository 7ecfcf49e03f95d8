// The mention tool: what it inserts, the tokens it sends, how edits drop
// mentions, the picker in mention mode and the drafts of mentions.

#include "../Screens/ContactScreensFixture.h"

#include "Core/Screens/BaseViewController.h"
#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Core/Storage/PelmoObjectMemoryModel.h"
#include "Core/Model/Contact/FriendLabelData.h"
#include "Profession/Contact/Picker/AtContactTool.h"
#include "component/text/MentionText.h"
#include "Profession/Contact/Picker/ContactMutiSelectViewController.h"
#include "UIKit/QVRTextView.h"
#include "component/text/TextDraftStorage.h"

#include <QTextEdit>

namespace attool {

using Person = std::shared_ptr<ContactData>;

// The token's identifier comes from the last three arguments: mNo where it is set, and in these
// tests the mobile or the e-mail when mNo is empty. With all three empty the tool has nothing to
// put after the name.
Person somebody(const QString &mid, const QString &name, const QString &mNo, const QString &mobile = {},
                const QString &email = {})
{
    auto p = std::make_shared<ContactData>();
    p->mid = mid;
    p->mName = name;
    p->setmNoValue(mNo);
    p->setmobileValue(mobile);
    p->setemailValue(email);
    return p;
}

// The id is what the department token carries after a full-width colon, so unit(7, "Sales") is
// sent as @[Sales：7].
DepartmentDataPtr unit(qint64 id, const QString &name)
{
    auto d = std::make_shared<DepartmentData>();
    d->departmentId = id;
    d->departmentName = name;
    return d;
}

// A label is sent with a fixed prefix and two full-width colons: tag(3, "Drivers") becomes
// @[标签：Drivers：3].
FriendLabelDataPtr tag(qint64 lid, const QString &title)
{
    auto l = std::make_shared<FriendLabelData>();
    l->lid = lid;
    l->title = title;
    return l;
}

// Keeps the order of the list, so comparisons with it also check which mention came first.
QStringList midsOf(const QList<Person> &people)
{
    QStringList out;
    for (const auto &p : people)
        out << p->mid;
    return out;
}

}  // namespace attool

using namespace attool;

TEST(AtContactToolTest, TokensAndInsertedText)
{
    QTextEdit input;
    AtContactTool tool;
    // at() records the person and writes "@Alpha " into the input itself. The addArt calls below
    // just return text, which the caller has to insert with _addText.
    tool.at(somebody("m1", "Alpha", "20518"), &input);
    // The user typed "@" to open the picker: the name goes right after it.
    input.setPlainText(input.toPlainText() + "and @");
    // The result has no "@" because the text already ends in one; with it the input would read
    // "@@Beta ". Gamma, added later after a space, does end up with its own "@".
    EXPECT_EQ(tool.addArtContact(somebody("m2", "Beta", "", "13800000000")), QStringLiteral("Beta "));
    tool._addText(&input, QStringLiteral("Beta "));
    EXPECT_EQ(tool.addArtDepart(unit(7, "Sales")), QStringLiteral("@Sales "));
    tool._addText(&input, QStringLiteral("@Sales "));
    tool._addText(&input, tool.addArtLabel(tag(3, "Drivers")));
    tool._addText(&input, tool.addArtContact(somebody("m3", "Gamma", "", "", "g@example.com")));
    EXPECT_EQ(input.toPlainText(), QStringLiteral("@Alpha and @Beta @Sales @Drivers @Gamma "));
    // A person's token uses the ASCII colon, departments and labels the full-width one. Beta is
    // identified by mobile and Gamma by e-mail, as neither has an mNo.
    EXPECT_EQ(tool.getAtStringWithTextView(&input),
              QStringLiteral("@[Alpha:20518] and @[Beta:13800000000] @[Sales：7] @[标签：Drivers：3] "
                             "@[Gamma:g@example.com] "));

    // Mentioned already, or nothing to identify the person by: nothing.
    EXPECT_TRUE(tool.addArtContact(somebody("m1", "Alpha", "20518")).isNull());
    // isNull() is stricter than isEmpty(): a refused mention has to come back as a null QString,
    // not as an empty literal.
    EXPECT_TRUE(tool.addArtDepart(unit(7, "Sales")).isNull());
    EXPECT_TRUE(tool.addArtLabel(tag(3, "Drivers")).isNull());
    EXPECT_TRUE(tool.addArtContact(somebody("m4", "Nobody", "")).isNull());
    EXPECT_TRUE(tool.addArtContact(somebody("m4", "Nobody", "")).isNull());
    // Alpha, Beta and Gamma make three; the fourth is Nobody, who is kept in the list although no
    // text came back. The repeated call for m4 did not add a second entry.
    EXPECT_EQ(tool.contacts().size(), 4);

    tool.clear();
    EXPECT_TRUE(tool.contacts().isEmpty());
    // After clear() the input still shows the names, but with no mentions recorded the text is
    // sent exactly as it stands.
    EXPECT_EQ(tool.getAtStringWithTextView(&input), input.toPlainText());
    // clear() also forgets which labels were used, so the one refused above can be mentioned
    // again.
    EXPECT_FALSE(tool.addArtLabel(tag(3, "Drivers")).isNull());
}

TEST(AtContactToolTest, TextToSend)
{
    // The people are mentioned in list order, then text is converted as if it were the input's
    // content at sending time.
    struct Case {
        const char *name;
        QList<Person> people;
        QString text;
        QString sent;
    };
    const Person li = somebody("a", "Li", "1");
    const Person lily = somebody("b", "Lily", "2");
    const Person otherLi = somebody("c", "Li", "3");
    const Person alpha = somebody("d", "Alpha", "4");
    // Order and overlap are the hard part. Replacing "@Li" first would turn "@Lily" into
    // "@[Li:1]ly", and a second pass over finished tokens would find "@Lily" inside Bob's
    // "x@Lily". Two people named Li take the occurrences in the order they were added. "@alpha" is
    // converted only when an exact "@Alpha" is there too.
    const Case cases[] = {
        {"no mention yet", {}, "hello @Li", "hello @Li"},
        {"longer name first", {li, lily}, "@Lily @Li ", "@[Lily:2] @[Li:1] "},
        {"shorter mention gone, longer stays", {li, lily}, "@Lily ", "@[Lily:2] "},
        {"same name, own tokens", {li, otherLi}, "@Li @Li ", "@[Li:1] @[Li:3] "},
        {"look-alike beside an intact mention", {alpha}, "@Alpha @alpha", "@[Alpha:4] @[Alpha:4]"},
        {"look-alike alone", {alpha}, "@alpha", "@alpha"},
        {"an account number holding a name", {somebody("e", "Bob", "x@Lily"), lily}, "@Bob @Lily",
         "@[Bob:x@Lily] @[Lily:2]"},
    };
    for (const Case &c : cases) {
        // A new tool for each case, so mentions of one row cannot leak into the next. No input is
        // attached: getAtString works on the string it is given.
        AtContactTool tool;
        for (const Person &p : c.people)
            tool.addArtContact(p);
        EXPECT_EQ(tool.getAtString(c.text), c.sent) << c.name;
    }
}

TEST(AtContactToolTest, ReceivedTokensReadAsShownText)
{
    // The last ASCII colon separates name and number, so "@[A:B:20518]" keeps "A:B". After a
    // full-width colon the id has to be numeric: 12 is accepted, "abc" is not. Text that is not a
    // complete token stays as it is, and in the nested case just the inner token is replaced,
    // leaving the outer "@[a[" and "]".
    const struct {
        const char *name;
        QString content;
        QString shown;
    } cases[] = {
        {"plain text", "明天见", "明天见"},
        {"person", "@[王强:wangqiang] 看一下", "@王强 看一下"},
        {"department", "@[销售部：12]请确认", "@销售部请确认"},
        {"label", "@[标签：司机：7] 出发", "@司机 出发"},
        {"e-mail as the number", "@[Gamma:g@example.com] hi", "@Gamma hi"},
        {"colon in a name", "@[A:B:20518]", "@A:B"},
        {"several, side by side", "@[李娜:20518]@[王强:wangqiang]和@[销售部：3]", "@李娜@王强和@销售部"},
        {"not a token: no number", "@[王强] @[王强:] @[销售部：]", "@[王强] @[王强:] @[销售部：]"},
        {"not a token: department id not a number", "@[销售部：abc]", "@[销售部：abc]"},
        {"expression and address stay", "[微笑] a@b.com @王强", "[微笑] a@b.com @王强"},
        {"unclosed", "@[王强:wangqiang", "@[王强:wangqiang"},
        {"nested bracket", "@[a[@[王强:1]]", "@[a[@王强]"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(MentionText::shownText(c.content), c.shown) << c.name;

    // What the tool sends reads back as what the sender typed.
    QTextEdit input;
    // The round trip covers a person by number, a department, a label and a person by e-mail. The
    // typed "@[x]" has no colon, so neither direction may touch it.
    AtContactTool tool;
    tool.at(somebody("m1", "Alpha", "20518"), &input);
    tool._addText(&input, tool.addArtDepart(unit(7, "Sales")));
    tool._addText(&input, tool.addArtLabel(tag(3, "Drivers")));
    tool._addText(&input, tool.addArtContact(somebody("m3", "Gamma", "", "", "g@example.com")));
    tool._addText(&input, QStringLiteral("see @[x] [微笑]"));
    EXPECT_EQ(MentionText::shownText(tool.getAtStringWithTextView(&input)), input.toPlainText());
}

TEST(AtContactToolTest, EditsDropEveryBrokenMentionAtOnce)
{
    QTextEdit input;
    AtContactTool tool;
    tool.at(somebody("a", "Ann", "1"), &input);
    tool.at(somebody("b", "Bea", "2"), &input);
    tool.at(somebody("c", "Cy", "3"), &input);
    tool._addText(&input, tool.addArtDepart(unit(5, "Ops")));
    // Nobody still takes a place in contacts(), which is why the count below is 4 with three
    // people visible in the text.
    tool.addArtContact(somebody("n", "Nobody", ""));  // inserted nothing
    ASSERT_EQ(input.toPlainText(), QStringLiteral("@Ann @Bea @Cy @Ops "));

    // Another input's change is not ours to follow.
    QTextEdit other;
    // The tool compares the sender with its own input. Without that check the empty other field
    // would drop all the mentions.
    tool.textViewDidChange(&other);
    EXPECT_EQ(tool.contacts().size(), 4);

    // One edit breaks two mentions and the department: all go.
    input.setPlainText(QStringLiteral("@An @Cy Ops "));
    // QTextEdit is not wired to the tool here, so the change is reported by hand. "@Ann" lost a
    // letter, "@Bea" is gone and "Ops" lost its "@"; Nobody has no text either and goes with them.
    tool.textViewDidChange(&input);
    EXPECT_EQ(midsOf(tool.contacts()), QStringList{"c"});
    EXPECT_TRUE(tool.departments().isEmpty());
    // The broken names stay in the input as ordinary text; Cy alone still turns into a token.
    EXPECT_EQ(tool.getAtStringWithTextView(&input), QStringLiteral("@An @[Cy:3] Ops "));

    // Of two people with one name, the one whose text was removed goes.
    tool.clear();
    input.clear();
    tool.at(somebody("x", "Li", "1"), &input);
    tool.at(somebody("y", "Li", "2"), &input);
    input.setPlainText(QStringLiteral("@Li "));
    tool.textViewDidChange(&input);
    // One "@Li" is left for two people, and the one mentioned first, x, keeps it.
    EXPECT_EQ(midsOf(tool.contacts()), QStringList{"x"});
}

TEST(AtContactToolTest, BlockViewTakesMentionsWhole)
{
    QVRTextView input;
    AtContactTool tool;
    int changes = 0;
    // The handler runs while at() is still inserting, so the tool has to cope with
    // textViewDidChange before at() has returned and must not drop the mention being added.
    input.setDidChangeHandler([&] {
        ++changes;
        tool.textViewDidChange(&input);
    });
    tool.at(somebody("a", "Ann", "1"), &input);
    EXPECT_EQ(input.text(), QStringLiteral("@Ann "));
    // A lower bound, since one insertion may report more than one change.
    EXPECT_GE(changes, 1);
    // The view holds the mention as one block range, so it is handled as a unit.
    EXPECT_EQ(input.textBlockRanges().size(), 1);
    EXPECT_EQ(tool.getAtStringWithTextView(&input), QStringLiteral("@[Ann:1] "));
}

// googletest does not allow TEST and TEST_F in one suite, so the tests that need the screen
// fixture get a suite name of their own.
class AtContactToolScreenTest : public ContactScreensTest {};

TEST_F(AtContactToolScreenTest, PickerInMentionMode)
{
    auto *presenter = new BaseViewController();
    window->setRootViewController(presenter);
    ScreenTestHelpers::settle();
    const QList<Person> members{colleague("p1", "Ann", "ann"), colleague("p2", "Bo", "bo")};
    // The tokens expected below are built from these numbers, so they are set explicitly.
    members[0]->setmNoValue(QStringLiteral("101"));
    members[1]->setmNoValue(QStringLiteral("102"));
    QTextEdit input;
    input.setPlainText(QStringLiteral("hi @"));
    AtContactTool tool;
    // Empty means the callback has not run, which a plain bool could not tell apart from being
    // called with false.
    std::optional<bool> changed;
    tool.atContact(presenter, &input, members, 4, nullptr, [&](bool c) { changed = c; });
    ScreenTestHelpers::settle();
    auto *nav = qobject_cast<NavContactViewController *>(presenter->presentedViewController());
    ASSERT_NE(nav, nullptr);
    EXPECT_EQ(nav->type(), 28);
    auto *page = qobject_cast<ContactMutiSelectViewController *>(nav->topViewController());
    ASSERT_NE(page, nullptr);
    ScreenTestHelpers::tapRow(page->tableView(), {0, 0});
    ScreenTestHelpers::tapRow(page->tableView(), {0, 1});
    ASSERT_TRUE(ScreenTestHelpers::pressButton(nav, QStringLiteral("确定")));
    ASSERT_EQ(changed, std::optional<bool>(true));
    // The typed "@" serves Ann, the first person chosen; Bo gets an "@" of his own.
    EXPECT_EQ(input.toPlainText(), QStringLiteral("hi @Ann @Bo "));
    EXPECT_EQ(tool.getAtStringWithTextView(&input), QStringLiteral("hi @[Ann:101] @[Bo:102] "));
    // Dismissal takes time, so the test waits for it before presenting a second picker from the
    // same controller.
    EXPECT_TRUE(waitUntil([&] { return presenter->presentedViewController() == nullptr; }, 5000));

    // Backing out inserts nothing and the picker closes itself.
    changed.reset();
    tool.atContact(presenter, &input, members, 4, nullptr, [&](bool c) { changed = c; });
    ScreenTestHelpers::settle();
    nav = qobject_cast<NavContactViewController *>(presenter->presentedViewController());
    ASSERT_NE(nav, nullptr);
    nav->backAction();
    EXPECT_EQ(changed, std::optional<bool>(false));
    EXPECT_TRUE(waitUntil([&] { return presenter->presentedViewController() == nullptr; }, 5000));
}

TEST_F(AtContactToolScreenTest, DraftsOfMentions)
{
    // Drafts are stored as rows of this model, so its table has to exist before the save.
    hub.dbModule()->createTableWithModelClass<PelmoObjectMemoryModel>();
    auto key = std::make_shared<PelmoBaseStorageKeyModel>();
    key->type = PelmoBaseStorageKeyModel::TypeDiscussProgress;
    key->tag = 9;

    QTextEdit input;
    AtContactTool tool;
    tool.at(somebody("a", "Ann", "1"), &input);
    tool._addText(&input, tool.addArtDepart(unit(5, "Ops")));
    tool._addText(&input, tool.addArtLabel(tag(3, "Vip")));
    tool.saveToStorageForKey(key);
    // The key changed right after the save does not move the stored row.
    key->contentType = PelmoBaseStorageKeyModel::ContentAttachments;
    // Writes the pending draft out, so that the load below reads the stored row.
    TextDraftStorage::flush();

    AtContactTool restored;
    restored.loadFromStorageForKey(key);
    // Loading sets the content type itself. The key arrives with ContentAttachments and still
    // finds the mentions, but the caller's key object is changed by it.
    EXPECT_EQ(key->contentType, quint64(PelmoBaseStorageKeyModel::ContentMentions));
    EXPECT_EQ(midsOf(restored.contacts()), QStringList{"a"});
    ASSERT_EQ(restored.departments().size(), 1);
    EXPECT_EQ(restored.departments()[0]->departmentId, 5);
    ASSERT_EQ(restored.labels().size(), 1);
    // The restored tool has no input and still builds complete tokens, so names and ids all came
    // from the draft.
    EXPECT_EQ(restored.getAtString(input.toPlainText()), QStringLiteral("@[Ann:1] @[Ops：5] @[标签：Vip：3] "));
    EXPECT_TRUE(input.toPlainText() == QStringLiteral("@Ann @Ops @Vip "));

    // Unreadable drafts restore nothing.
    for (const QString &content : {QStringLiteral("not json"), QStringLiteral("[1]"),
                                   QStringLiteral("{\"contacts\":\"[{\\\"mid\\\":\\\"a\\\"}]\",\"labels\":[3]}")}) {
        // The load above left ContentMentions in the key, so this overwrites the row the tool
        // reads. There is no flush: the load has to see the pending save, or the earlier good
        // draft would come back. The contents are no JSON, an array instead of an object, and an
        // object with wrongly typed members.
        TextDraftStorage::save(key->formatKey(), content);
        AtContactTool empty;
        empty.loadFromStorageForKey(key);
        EXPECT_TRUE(empty.contacts().isEmpty() && empty.labels().isEmpty()) << content.toStdString();
    }

    restored.clearStorageForKey(key);
    AtContactTool none;
    none.loadFromStorageForKey(key);
    EXPECT_TRUE(none.contacts().isEmpty());
    // Clearing removes the stored draft, while the tool that made the call keeps its mentions.
    EXPECT_EQ(restored.contacts().size(), 1);  // memory stays

    // Without a key nothing happens.
    restored.saveToStorageForKey(nullptr);
    // Neither call may dereference the null key.
    restored.loadFromStorageForKey(nullptr);
}
