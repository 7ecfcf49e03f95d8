// The chat background screen: its rows for one conversation and for all,
// an own picture stored for one conversation only, and dropping every
// conversation's own background.

#include "ChatScreenFixture.h"

#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Profession/Chat/Screens/TalkBackgroundModeViewController.h"
#include "Profession/Chat/Screens/TalkBackgroundStore.h"
#include "UIKit/QVRImageSelectResult.h"

#include "foundation/AppFolders.h"
#include "foundation/UserDefaults.h"

#include <QDir>

namespace {

// Checks go through both TalkBackgroundStore and the raw preference keys, so a value filed under
// the wrong user or conversation shows up.
class TalkBackgroundTest : public ChatScreenTest {
protected:
    void SetUp() override
    {
        ChatScreenTest::SetUp();
        // The defaults are one shared object, so a matching entry left by an earlier test would
        // otherwise be read by this one.
        for (const QString &key : UserDefaults::standardUserDefaults().allKeys())
            if (key.contains(QStringLiteral("+1:")) || key.contains(QStringLiteral("+2:")))
                UserDefaults::standardUserDefaults().removeObjectForKey(key);
    }
    // An empty friendMid opens the screen for all conversations.
    TalkBackgroundModeViewController *open(const QString &friendMid)
    {
        auto *screen = new TalkBackgroundModeViewController;
        screen->friendMid = friendMid;
        return show(screen);
    }

    // Wraps the image as a shared_ptr in a QVariant, the form pictureChosen is handed; a null
    // image gives a result that is present but holds no picture.
    static QVariant picked(const QImage &image)
    {
        auto result = std::make_shared<QVRImageSelectResult>();
        result->setImage(image);
        return QVariant::fromValue(result);
    }
    static QString value(const QString &key) { return UserDefaults::standardUserDefaults().stringForKey(key); }
    static bool toast(QWidget *screen) { return toastShown(screen, TalkBackgroundModeViewController::kDone); }
};

TEST_F(TalkBackgroundTest, AnOwnPictureIsStoredForThatConversationOnly)
{
    TalkBackgroundModeViewController *screen = open(kFriend);
    EXPECT_EQ(screen->numberOfSections(screen->tableView()), 2);

    // Backing out of the picture tool stores nothing and says nothing.
    screen->pictureChosen(QVariant());
    // Unlike the empty QVariant before it, this one does carry a result, so the null image has to
    // be caught separately.
    screen->pictureChosen(picked(QImage()));
    EXPECT_TRUE(TalkBackgroundStore::storedValue(kFriend).isEmpty());
    EXPECT_FALSE(toast(screen));

    // Larger than the window in both directions, so that the scaling checked below has something
    // to do.
    QImage big(3000, 2000, QImage::Format_RGB32);
    big.fill(Qt::darkGreen);
    screen->pictureChosen(picked(big));
    EXPECT_TRUE(toast(screen));
    // Read by its full key, which ties the entry to this user and this friend.
    const QString stored = value(UserDefaultsKeyManager::getTalkBackImageKey(kMid, kFriend));
    ASSERT_FALSE(stored.isEmpty());
    // The preference holds a name in our folder, not the picture.
    EXPECT_EQ(QFileInfo(stored).fileName(), stored);
    const QImage shown = TalkBackgroundStore::imageForValue(TalkBackgroundStore::storedValue(kFriend));
    EXPECT_EQ(shown.pixelColor(1, 1), QColor(Qt::darkGreen));
    EXPECT_LE(shown.width(), 3000);
    EXPECT_LT(shown.height(), 2000);  // scaled to the window
    // Another conversation still shows the default.
    EXPECT_TRUE(TalkBackgroundStore::storedValue(QStringLiteral("10003")).isEmpty());

    // A preset over it takes the picture file with the old entry.
    const QString path = QDir(AppFolders::documentsSubfolder(TalkBackgroundStore::kFolder)).filePath(stored);
    // Without this check, a wrongly built path would let the later check that the file is gone
    // pass for nothing.
    ASSERT_TRUE(QFileInfo::exists(path));
    TalkBackgroundStore::storePreset(kFriend, QStringLiteral("sky"));
    EXPECT_FALSE(QFileInfo::exists(path));
    EXPECT_EQ(TalkBackgroundStore::storedValue(kFriend), QStringLiteral("sky"));
}

TEST_F(TalkBackgroundTest, ApplyingToAllDropsEveryConversationsOwnEntryOfThisUser)
{
    TalkBackgroundModeViewController *screen = open(QString());
    // One section more than the two shown for a single conversation.
    EXPECT_EQ(screen->numberOfSections(screen->tableView()), 3);
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString discussion = QStringLiteral("88001");
    // The shared preset differs from each own one, so reading sand later proves that the own entry
    // no longer counts.
    TalkBackgroundStore::storePreset(QString(), QStringLiteral("sand"));
    TalkBackgroundStore::storePreset(kFriend, QStringLiteral("sky"));
    TalkBackgroundStore::storePreset(QStringLiteral("10003"), QStringLiteral("sky"));
    TalkBackgroundStore::storePreset(discussion, QStringLiteral("gray"));
    // Same friend under another user: clearing by friend alone would wrongly remove this entry.
    const QString otherUsers = UserDefaultsKeyManager::getTalkBackImageKey(QStringLiteral("10009"), kFriend);
    defaults.setString(otherUsers, QStringLiteral("sky"));

    // Any choice but kApplyToAll, here cancel, must leave the own entries alone.
    screen->applyToAllChosen(QStringLiteral("取消"));
    EXPECT_EQ(TalkBackgroundStore::storedValue(kFriend), QStringLiteral("sky"));

    screen->applyToAllChosen(TalkBackgroundModeViewController::kApplyToAll);
    // With its own entry gone, each conversation falls back to the shared value, sand.
    for (const QString &conversation : {kFriend, QStringLiteral("10003"), discussion})
        EXPECT_EQ(TalkBackgroundStore::storedValue(conversation), QStringLiteral("sand")) << conversation.toStdString();
    // The shared entry belongs to the same user, so the clearing has to spare it.
    EXPECT_EQ(value(UserDefaultsKeyManager::getTalkBackImageKey(kMid, QString())), QStringLiteral("sand"));
    EXPECT_EQ(value(otherUsers), QStringLiteral("sky"));
    // Removed by hand, as applying to all leaves it in the shared defaults.
    defaults.removeObjectForKey(otherUsers);
}

}  // namespace
