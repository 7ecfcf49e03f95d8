#include "SignInFixture.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Profession/SignIn/Model/SignInData.h"
#include "Profession/SignIn/Model/SignInDraftData.h"
#include "Profession/SignIn/Model/SignInStorageKeyModel.h"

class SignInRecordsTest : public SignInGatewayTest {
protected:
    void SetUp() override
    {
        SignInGatewayTest::SetUp();
        db()->deleteWithClass(QVRRecordClass::of<SignInData>(), QVRDBWhere());
    }
};

TEST_F(SignInRecordsTest, DerivedValuesOfARecord)
{
    SignInData record;
    record.cdate = QStringLiteral("1000");
    record.setSdate(QString());
    EXPECT_EQ(record.sdate(), QStringLiteral("1000"));
    record.setSdate(QStringLiteral("2000"));
    EXPECT_EQ(record.sdate(), QStringLiteral("2000"));

    struct Case {
        QVariant files;
        std::optional<int> count;
    };
    const QList<Case> cases = {{QStringLiteral("[]"), 0},
                               {QStringLiteral("[{\"id\":\"1\"},{\"id\":\"2\"}]"), 2},
                               {QVariantList{QVariantMap{{"id", "1"}}}, 1},
                               {QStringLiteral("{}"), std::nullopt},
                               {QStringLiteral("abc"), std::nullopt},
                               {QVariant(), std::nullopt}};
    for (const Case &c : cases) {
        record.files = c.files;
        const auto files = record.filesArray();
        ASSERT_EQ(files.has_value(), c.count.has_value()) << qPrintable(c.files.toString());
        if (files) {
            EXPECT_EQ(files->size(), *c.count);
        }
    }

    record.pointx = QStringLiteral("30.1");
    record.pointy = QStringLiteral("120.1");
    EXPECT_EQ(record.address(), nullptr);  // coordinates without an address text
    record.addr = QStringLiteral("文一路8号");
    record.adName = QStringLiteral("总部大楼");
    ASSERT_NE(record.address(), nullptr);
    EXPECT_EQ(record.address()->adName, QStringLiteral("总部大楼"));
    EXPECT_EQ(record.address()->pointy, QStringLiteral("120.1"));
}

TEST_F(SignInRecordsTest, OneSignInIsCachedPerLoginUserAndList)
{
    auto cache = [](const QString &userMid, bool lookAll) {
        auto record = std::make_shared<SignInData>();
        record->siId = QStringLiteral("12");
        record->setUserMid(userMid);
        record->lookAll = lookAll;
        EXPECT_TRUE(record->inserToStorage());
        return record->primaryKeyValue();
    };
    EXPECT_EQ(cache(QStringLiteral("7"), true), QStringLiteral("12+7+1"));
    cache(QStringLiteral("7"), false);
    cache(QStringLiteral("8"), true);
    cache(QStringLiteral("7"), true);  // the same row again
    EXPECT_EQ(db()->rowCount<SignInData>(QVRDBWhere(QStringLiteral("siId=?"), {QStringLiteral("12")})), 3);
}

TEST_F(SignInRecordsTest, DraftIdsKeysAndPlaceRoundTrip)
{
    SignInStorageKeyModel key(5);
    EXPECT_EQ(key.type, 14u);
    EXPECT_TRUE(key.formatKey().endsWith(QStringLiteral("+14+0+0+5"))) << qPrintable(key.formatKey());
    EXPECT_TRUE(key.formatKey().startsWith(kMid + QLatin1Char('+')));

    const int first = db()->newIdforTable(SignInDraftData::kTable);
    const int second = db()->newIdforTable(SignInDraftData::kTable);
    EXPECT_EQ(second, first + 1);

    PelmoAddressModel place;
    place.adName = QStringLiteral("总部大楼");
    place.pointx = QStringLiteral("30.000000");
    place.time = QStringLiteral("1740787500000");
    SignInDraftData draft;
    draft.draftId = second;
    draft.addressJson = QString::fromUtf8(QJsonDocument(QJsonObject::fromVariantMap(place.toDictionary())).toJson());
    EXPECT_EQ(draft.primaryKeyValue(), QString::number(second));
    ASSERT_NE(draft.place(), nullptr);
    EXPECT_EQ(draft.place()->time, place.time);
    EXPECT_EQ(draft.place()->pointx, QStringLiteral("30.000000"));
    draft.addressJson = QStringLiteral("[1]");
    EXPECT_EQ(draft.place(), nullptr);
}
