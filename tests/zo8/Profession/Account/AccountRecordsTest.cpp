// The session and profile records: JSON, storage and the session key.

#include "AccountFixture.h"

#include "Foundation/QVRJSONSerializingDictionary.h"
#include "Core/Model/Account/UserInfoData.h"

TEST_F(AccountTest, SessionRecordFromALoginAnswer)
{
    // The types are mixed: mid is a number and roleId is text. The model converts each to the type
    // of its field, so 10001 becomes "10001" and "3" becomes 3.
    const QVariantMap answer{{QStringLiteral("mid"), 10001},
                             {QStringLiteral("coId"), QStringLiteral("900")},
                             {QStringLiteral("key"), QStringLiteral("k1")},
                             {QStringLiteral("roleId"), QStringLiteral("3")},
                             {QStringLiteral("loginDate"), 1700000000123LL},
                             {QStringLiteral("mName"), QStringLiteral("张伟")}};
    auto user = QVRJsonModel::objectFromDictionary<LoginUserData>(answer);
    EXPECT_EQ(user->mid, QStringLiteral("10001"));
    EXPECT_EQ(user->primaryKeyValue(), QStringLiteral("10001"));
    EXPECT_EQ(user->roleId, 3);
    // This value does not fit in 32 bits, so it only survives in a 64-bit field.
    EXPECT_EQ(user->loginDate, 1700000000123LL);
    // Fields the answer lacks stay empty; no first-password screen.
    EXPECT_TRUE(user->inCoId.isEmpty());
    EXPECT_EQ(user->pwdStatus, 0);
    EXPECT_FALSE(user->mustChangePassword());
    // isModifypwd alone turns the answer round; pwdStatus is still 0.
    user->isModifypwd = QStringLiteral("2");
    EXPECT_TRUE(user->mustChangePassword());

    const QVariantMap stored = user->storedDictionary();
    // The dictionary is what goes to the preferences, so the session key must stay out of it.
    EXPECT_FALSE(stored.contains(QStringLiteral("key")));
    EXPECT_FALSE(stored.contains(QStringLiteral("primaryKey")));
    EXPECT_EQ(stored.value(QStringLiteral("coId")).toString(), QStringLiteral("900"));
}

TEST_F(AccountTest, StoredSessionComesBackWithItsKey)
{
    auto user = std::make_shared<LoginUserData>();
    user->mid = QStringLiteral("10002");
    user->setCoId(QStringLiteral("900"));
    user->key = QStringLiteral("secret-key");
    user->storeToPreferences();

    // Empty table: rebuilt from the dictionary, the key from the keychain.
    auto loaded = LoginUserData::loadStored();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->mid, QStringLiteral("10002"));
    EXPECT_EQ(loaded->coId(), QStringLiteral("900"));
    EXPECT_EQ(loaded->key, QStringLiteral("secret-key"));

    // With a row: the row wins, and it never holds the key.
    auto row = std::make_shared<LoginUserData>();
    row->mid = QStringLiteral("10002");
    row->mName = QStringLiteral("李娜");
    row->key = QStringLiteral("secret-key");
    ASSERT_TRUE(QVRDBHelper::shareDBHelper()->insertToDB(row));
    loaded = LoginUserData::loadStored();
    ASSERT_TRUE(loaded);
    // The preferences were stored without a name, so this name can only have come from the row.
    EXPECT_EQ(loaded->mName, QStringLiteral("李娜"));
    EXPECT_EQ(loaded->key, QStringLiteral("secret-key"));

    LoginUserData::clearStored(QStringLiteral("10002"));
    // Either the row or the dictionary would be enough to load a session, so a null result shows
    // that both are gone.
    EXPECT_FALSE(LoginUserData::loadStored());
    EXPECT_FALSE(Keychain::contains(LoginUserData::sessionKeyName(QStringLiteral("10002"))));
}

TEST_F(AccountTest, OlderPlainDictionaryMovesItsKeyToTheKeychain)
{
    // Written straight to the defaults with the key inside, because storeToPreferences would leave
    // the key out.
    const QString name = UserDefaultsKeyManager::getLoginUserDataKey();
    UserDefaults::standardUserDefaults().setObject(
        name, QVariantMap{{QStringLiteral("mid"), QStringLiteral("10003")}, {QStringLiteral("key"), QStringLiteral("old-key")}});
    auto loaded = LoginUserData::loadStored();
    ASSERT_TRUE(loaded);
    EXPECT_EQ(loaded->key, QStringLiteral("old-key"));
    // Loading is what moves the data: the plain entry goes, and the key is filed in the keychain
    // under a name made from the mid.
    EXPECT_FALSE(UserDefaults::standardUserDefaults().contains(name));
    EXPECT_EQ(Keychain::value(LoginUserData::sessionKeyName(QStringLiteral("10003"))), QByteArray("old-key"));
    EXPECT_FALSE(Keychain::value(name).contains("old-key"));
    // TearDown clears only the hub's login user, which this test never sets, so it removes its own
    // record.
    LoginUserData::clearStored(QStringLiteral("10003"));
}

TEST_F(AccountTest, ProfileShownValues)
{
    struct Case {
        quint64 sex;
        const char *shown;
    };
    // Only 1 and 2 have a text; 0 and an unknown 7 both show nothing.
    for (const Case &c : {Case{0, ""}, Case{1, "男"}, Case{2, "女"}, Case{7, ""}}) {
        UserInfoData profile;
        profile.sex = c.sex;
        EXPECT_EQ(profile.sexText(), QString::fromUtf8(c.shown)) << c.sex;
    }
    // The flags arrive once as a number and once as text, and both forms have to be read; cityId
    // "110" becomes the number 110.
    auto profile = QVRJsonModel::objectFromDictionary<UserInfoData>(
        {{QStringLiteral("mobile"), QStringLiteral("13800000001")}, {QStringLiteral("mobileStatus"), 0},
         {QStringLiteral("emailStatus"), QStringLiteral("1")}, {QStringLiteral("cityId"), QStringLiteral("110")}});
    EXPECT_FALSE(profile->isMobileBound());
    EXPECT_TRUE(profile->isEmailBound());
    EXPECT_EQ(profile->cityId, 110);
}
