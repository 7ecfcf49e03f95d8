// The place record: keys, the two dictionary forms, the shown text.

#include "Core/Model/Place/PelmoAddressModel.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

// Fills the address fields together with the ids and the owner, so a dictionary that lets one of
// the latter through is noticed. temp keeps its default, which the key shows as 0.
PelmoAddressModel fullPlace()
{
    PelmoAddressModel p;
    p.addr = QStringLiteral("杭州市西湖区文一路8号");
    p.adName = QStringLiteral("青禾书店");
    p.prov = QStringLiteral("浙江省");
    p.city = QStringLiteral("杭州市");
    p.dist = QStringLiteral("西湖区");
    p.street = QStringLiteral("文一路");
    p.stNum = QStringLiteral("8号");
    p.pointx = QStringLiteral("30.274100");
    p.pointy = QStringLiteral("120.155100");
    p.time = QStringLiteral("1700000000123");
    p.addrName = QStringLiteral("总部");
    p.lid = QStringLiteral("L7");
    p.mid = QStringLiteral("m9");
    p.setCoId(QStringLiteral("c1"));
    p.setUserMid(QStringLiteral("m1"));
    return p;
}

}  // namespace

TEST(PlaceRecordTest, PrimaryKeyCarriesOwnerTimeAndTempAndStaysOnceRead)
{
    PelmoAddressModel place = fullPlace();
    PelmoAddressModel temp = fullPlace();
    // Set before the key is first read, because the key does not follow later changes.
    temp.temp = true;
    // The key joins the owner's id, the time and the temp flag with "+". Two records that differ
    // in temp alone therefore have different keys.
    EXPECT_EQ(place.primaryKeyValue(), QStringLiteral("m1+1700000000123+0"));
    EXPECT_EQ(temp.primaryKeyValue(), QStringLiteral("m1+1700000000123+1"));
    EXPECT_EQ(place.remotePrimarykey(), QStringLiteral("1700000000123"));
    // The key was read above, so the new time must not show in it: a record keeps its identity
    // after the first read.
    place.time = QStringLiteral("1");
    EXPECT_EQ(place.primaryKeyValue(), QStringLiteral("m1+1700000000123+0"));
}

TEST(PlaceRecordTest, StampsAreRealMilliseconds)
{
    // Two places within one second must not share a key.
    const qint64 before = QDateTime::currentMSecsSinceEpoch();
    // The stamp must lie between two clock readings. A stamp cut to whole seconds would fail the
    // lower bound: with a first reading ending in 123 it would end in 000.
    const qint64 stamp = PelmoAddressModel::nowStamp().toLongLong();
    EXPECT_GE(stamp, before);
    EXPECT_LE(stamp, QDateTime::currentMSecsSinceEpoch());
}

TEST(PlaceRecordTest, EmbeddedFormHoldsOnlyTheAddressFields)
{
    const QVariantMap dict = fullPlace().toDictionary();
    QStringList keys = dict.keys();
    // Both lists are sorted, so the expected names can stand in any order.
    keys.sort();
    QStringList expected = {"addr", "adName", "prov", "city", "dist", "street", "stNum", "pointx", "pointy", "time"};
    expected.sort();
    EXPECT_EQ(keys, expected);

    PelmoAddressModel sparse;
    sparse.addr = QStringLiteral("某地");
    sparse.setUserMid(QStringLiteral("m1"));
    // A field that was never set leaves no key at all, not an empty value, and the owner's id
    // stays out even though it is set.
    EXPECT_EQ(sparse.toDictionary().keys(), QStringList{QStringLiteral("addr")});
}

TEST(PlaceRecordTest, RequestFormNamesAndFallbacks)
{
    const QVariantMap both = PelmoAddressModel::convertToDic(fullPlace());
    EXPECT_EQ(both.value("addrName").toString(), QStringLiteral("总部"));
    EXPECT_EQ(both.value("adName").toString(), QStringLiteral("青禾书店"));
    EXPECT_EQ(both.value("lid").toString(), QStringLiteral("L7"));
    // lid goes into the request, but mid and coId are left out although fullPlace() sets both.
    EXPECT_FALSE(both.contains("mid"));
    EXPECT_FALSE(both.contains("coId"));

    // The fallback works one way: adName also fills a missing addrName, but addrName alone does
    // not produce an adName.
    PelmoAddressModel onlyName;
    onlyName.adName = QStringLiteral("青禾书店");
    const QVariantMap a = PelmoAddressModel::convertToDic(onlyName);
    EXPECT_EQ(a.value("addrName").toString(), QStringLiteral("青禾书店"));
    EXPECT_EQ(a.value("adName").toString(), QStringLiteral("青禾书店"));
    EXPECT_EQ(a.size(), 2);

    PelmoAddressModel onlyOwn;
    onlyOwn.addrName = QStringLiteral("总部");
    const QVariantMap b = PelmoAddressModel::convertToDic(onlyOwn);
    EXPECT_EQ(b.keys(), QStringList{QStringLiteral("addrName")});
}

TEST(PlaceRecordTest, ShownTextAndCoordinateOnlyLists)
{
    // A null pointer leaves the field unset, which is a different case from setting it to an empty
    // string.
    struct Case {
        const char *adName;
        const char *addr;
        const char *shown;
    };
    // The name is shown unless it is missing, empty, the placeholder or the word "null"; then the
    // address takes its place, and with neither the text is empty.
    const Case cases[] = {
        {"[位置]", "文一路8号", "文一路8号"},
        {"", "文一路8号", "文一路8号"},
        {nullptr, "文一路8号", "文一路8号"},
        {"青禾书店", nullptr, "青禾书店"},
        {"null", "文一路8号", "文一路8号"},
        {nullptr, nullptr, ""},
    };
    for (const Case &c : cases) {
        PelmoAddressModel p;
        if (c.adName)
            p.adName = QString::fromUtf8(c.adName);
        if (c.addr)
            p.addr = QString::fromUtf8(c.addr);
        EXPECT_EQ(p.addrDescription(), QString::fromUtf8(c.shown)) << c.adName << " / " << c.addr;
    }

    auto named = std::make_shared<PelmoAddressModel>();
    named->adName = QStringLiteral("青禾书店");
    auto bare = std::make_shared<PelmoAddressModel>();
    // This place has a coordinate but no name or address. One such entry is enough to make the
    // answer true, even next to a named one; an empty list gives false.
    bare->pointx = QStringLiteral("30.1");
    EXPECT_FALSE(PelmoAddressModel::isAddressLongitudeAndLatitude({}));
    EXPECT_FALSE(PelmoAddressModel::isAddressLongitudeAndLatitude({named}));
    EXPECT_TRUE(PelmoAddressModel::isAddressLongitudeAndLatitude({named, bare}));
}
