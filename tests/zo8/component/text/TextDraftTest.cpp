/*
 * Checks two ways of keeping unfinished text: database drafts behind StorageTextView and
 * StorageTextField, and user-defaults drafts behind the MyExtensions classes. Database saves from
 * the main thread may still be queued when the call returns, so counts go through drafts(), which
 * flushes the queue first. Saves, loads and clears in a test share the fixture's key, with the
 * widget's tag telling widgets apart.
 */
#include "../../Core/Hub/FakeMainModule.h"

#include "Core/Storage/PelmoBaseStorageKeyModel.h"
#include "Core/Storage/PelmoObjectMemoryModel.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "UIKit/QVRTextView.h"
#include "component/text/MyExtensionsTextField.h"
#include "component/text/MyExtensionsTextView.h"
#include "component/text/StorageTextField.h"
#include "component/text/StorageTextView.h"
#include "component/text/TextDraftStorage.h"
#include "component/text/UIExpandingTextView.h"
#include "component/text/UIExpandingTextViewDelegate.h"
#include "foundation/UserDefaults.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

#include <gtest/gtest.h>

#include <thread>

namespace {

class TextDraftTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        hub.setDbModule(QVRDBHelper::shareDBHelper());
        // The member and company numbers given here come back in the stored keyDescribe, as in
        // "1001+2001+4+1+1".
        hub.login(QStringLiteral("1001"), QStringLiteral("2001"), QStringLiteral("k"));
        QVRDBHelper::shareDBHelper()->createTableWithModelClass<PelmoObjectMemoryModel>();
        // The helper is shared between tests, so rows left by an earlier one would spoil the
        // counts; the empty condition matches every row.
        QVRDBHelper::shareDBHelper()->deleteWithClass(QVRRecordClass::of<PelmoObjectMemoryModel>(), QVRDBWhere());
        key = std::make_shared<PelmoBaseStorageKeyModel>();
        key->type = PelmoBaseStorageKeyModel::TypeChat;
        key->coId = QStringLiteral("2001");
    }
    static int drafts()
    {
        // Without the flush the count could miss a save that is still queued, or a row that a
        // queued clear is about to remove.
        TextDraftStorage::flush();
        return QVRDBHelper::shareDBHelper()->rowCount<PelmoObjectMemoryModel>();
    }

    FakeMainModule hub;
    std::shared_ptr<PelmoBaseStorageKeyModel> key;
};

TEST_F(TextDraftTest, SaveLoadAndEmptyRules)
{
    TextView view;
    StorageTextView::saveToStorageForKey(&view, key); // empty, nothing stored
    view.setText(QStringLiteral(" \n "));
    StorageTextView::saveToStorageForKey(&view, key); // blank, nothing stored
    EXPECT_EQ(drafts(), 0);

    view.setText(QStringLiteral("半句话"));
    StorageTextView::saveToStorageForKey(&view, key);
    EXPECT_EQ(drafts(), 1);
    // The save works on the caller's key object: SetUp gives it a type and a company, and after
    // the save it is expected to name text as its content.
    EXPECT_EQ(key->contentType, PelmoBaseStorageKeyModel::ContentText);

    TextView other;
    int changes = 0;
    other.setTextChangedHandler([&](const QString &) { ++changes; });
    StorageTextView::loadFromStorageForKey(&other, key);
    EXPECT_EQ(other.text(), QStringLiteral("半句话"));
    // Loading a draft counts as one text change, so whoever listens to the view hears of the
    // restored text.
    EXPECT_EQ(changes, 1);

    // A blank text overwrites an existing draft; loading then gives "".
    view.setText(QStringLiteral("  "));
    StorageTextView::saveToStorageForKey(&view, key);
    // Still one row: a second save under the same key replaces the draft instead of adding
    // another.
    EXPECT_EQ(drafts(), 1);
    StorageTextView::loadFromStorageForKey(&other, key);
    EXPECT_EQ(other.text(), QStringLiteral("  "));

    StorageTextView::saveToStorageForKey(&view, nullptr); // a null key does nothing
    StorageTextView::clearStorageForKey(&view, key);
    EXPECT_EQ(drafts(), 0);
}

TEST_F(TextDraftTest, LoadWithoutDraftKeepsTypedText)
{
    TextField field;
    field.setText(QStringLiteral("正在输入"));
    // Nothing is stored under the key here, and a load that finds no draft must leave the field
    // alone rather than empty it.
    StorageTextField::loadFromStorageForKey(&field, key);
    EXPECT_EQ(field.text(), QStringLiteral("正在输入"));
}

TEST_F(TextDraftTest, TagsKeepSeparateDrafts)
{
    TextField one;
    TextField two;
    // The tag is read from this Qt property and ends the stored key, so two fields can save with
    // the same key object without overwriting each other.
    one.setProperty("tag", 1);
    two.setProperty("tag", 2);
    one.setText(QStringLiteral("一"));
    two.setText(QStringLiteral("二"));
    StorageTextField::saveToStorageForKey(&one, key);
    StorageTextField::saveToStorageForKey(&two, key);
    ASSERT_EQ(drafts(), 2);
    // Sorting by keyDescribe puts the row ending in 1 before the one ending in 2; the indexed
    // checks below depend on that order.
    const auto records = QVRDBHelper::shareDBHelper()->search(QVRRecordClass::of<PelmoObjectMemoryModel>(), {},
                                                              QStringLiteral("keyDescribe"));
    ASSERT_EQ(records.size(), 2);
    const auto first = std::dynamic_pointer_cast<PelmoObjectMemoryModel>(records[0]);
    const auto second = std::dynamic_pointer_cast<PelmoObjectMemoryModel>(records[1]);
    EXPECT_EQ(first->keyDescribe, QStringLiteral("1001+2001+4+1+1"));
    EXPECT_EQ(second->keyDescribe, QStringLiteral("1001+2001+4+1+2"));

    TextField back;
    // A new field with the same tag finds the draft, so the match rests on the key and tag, not on
    // the widget that saved it.
    back.setProperty("tag", 2);
    StorageTextField::loadFromStorageForKey(&back, key);
    EXPECT_EQ(back.text(), QStringLiteral("二"));
}

TEST_F(TextDraftTest, ClearAfterSavesIsNeverUndone)
{
    QVRTextView view;
    for (int i = 0; i < 30; ++i) {
        view.setText(QStringLiteral("草稿 %1 [微笑]").arg(i));
        StorageTextView::saveToStorageForKey(&view, key); // later, on the draft queue
    }
    // The clear has to take effect after all thirty saves asked before it. If one of them ran
    // later, it would bring the draft back and the count would be 1.
    StorageTextView::clearStorageForKey(&view, key);
    EXPECT_EQ(drafts(), 0);

    view.setText(QStringLiteral("最后[微笑]"));
    StorageTextView::saveToStorageForKey(&view, key);
    // A new view starts without the text, so what it shows after the load can have come from
    // storage alone.
    QVRTextView loaded;
    StorageTextView::loadFromStorageForKey(&loaded, key); // sees the save asked before it
    EXPECT_EQ(loaded.text(), QStringLiteral("最后[微笑]"));
}

TEST_F(TextDraftTest, SaveOffTheMainThreadRunsAtOnce)
{
    key->tag = 0;
    std::thread worker([this] {
        // The worker prepares its own copy, so the fixture's key is not changed from another
        // thread.
        PelmoBaseStorageKeyModel copy = *key;
        TextDraftStorage::save(TextDraftStorage::prepareKey(copy, 7), QStringLiteral("后台"));
    });
    worker.join();
    // Counts the rows directly instead of through drafts(): a flush here would also finish a save
    // that had merely been queued, and the test could no longer tell the two apart.
    EXPECT_EQ(QVRDBHelper::shareDBHelper()->rowCount<PelmoObjectMemoryModel>(), 1);
}

class CountingDelegate : public UIExpandingTextViewDelegate {
public:
    int changes = 0;
    void expandingTextViewDidChange(UIExpandingTextView *) override { ++changes; }
};

TEST_F(TextDraftTest, LoadIntoGrowingViewIsMeasuredOnce)
{
    UIExpandingTextView source(QRect(0, 0, 300, 36), true);
    source.setText(QStringLiteral("一\n二\n三"));
    StorageTextView::saveToStorageForKey(&source, key);

    UIExpandingTextView target(QRect(0, 0, 300, 36), true);
    // With animation off, the height is final as soon as the load returns and can be compared
    // straight away.
    target.setAnimateHeightChange(false);
    CountingDelegate counter;
    target.setDelegate(&counter);
    const int before = target.height();
    StorageTextView::loadFromStorageForKey(&target, key);
    // Three lines arrive and the height grows, yet one change is reported: the draft goes in as a
    // single text, not piece by piece.
    EXPECT_EQ(counter.changes, 1);
    EXPECT_EQ(target.text(), QStringLiteral("一\n二\n三"));
    EXPECT_GT(target.height(), before);
}

TEST_F(TextDraftTest, PreferenceDrafts)
{
    const QString prefKey = QStringLiteral("draft.test.key");
    EXPECT_EQ(MyExtensionsTextField::getStoragedText(QString()), QStringLiteral(""));
    // A null QString compares equal to "", so the check above cannot tell them apart; isNull()
    // proves that a key never written gives an empty, non-null string.
    EXPECT_FALSE(MyExtensionsTextField::getStoragedText(QStringLiteral("never.written")).isNull());
    MyExtensionsTextField::saveToFile(QStringLiteral("值"), prefKey);
    // Written through the field class and read through the view class: both use the same
    // preference entry.
    EXPECT_EQ(MyExtensionsTextView::getStoragedText(prefKey), QStringLiteral("值"));
    // Saving a null text keeps the entry with an empty value instead of removing it;
    // clearStoragedText below leaves the entry in the same state.
    MyExtensionsTextView::saveToFile(QString(), prefKey);
    EXPECT_TRUE(UserDefaults::standardUserDefaults().contains(prefKey));
    EXPECT_EQ(MyExtensionsTextField::getStoragedText(prefKey), QStringLiteral(""));
    MyExtensionsTextField::saveToFile(QStringLiteral("再来"), prefKey);
    MyExtensionsTextField::clearStoragedText(prefKey);
    EXPECT_TRUE(UserDefaults::standardUserDefaults().contains(prefKey));
    EXPECT_EQ(UserDefaults::standardUserDefaults().stringForKey(prefKey), QStringLiteral(""));
    MyExtensionsTextField::saveToFile(QStringLiteral("x"), QString()); // empty key: nothing

    TextField field;
    MyExtensionsTextField::setEtPadding(&field);
    ASSERT_NE(field.leftView(), nullptr);
    EXPECT_EQ(field.leftView()->width(), 5);
}

} // namespace
