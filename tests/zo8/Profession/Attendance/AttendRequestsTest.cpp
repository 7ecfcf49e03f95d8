/*
 * Runs the server time query and the punch request against the fixture's gateway and checks both
 * what the callbacks get and which fields went out. Answers arrive through the event loop, so each
 * test registers its handler first, starts the call and then waits for the callback. The two parts
 * belong together: the time is handed on as it came, number or text, and the punch request sends
 * it in that form or leaves it out when it is invalid.
 */
#include "AttendanceFixture.h"

#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/QVRFoundationDevice.h"
#include "Profession/Attendance/AttendPunchRequest.h"
#include "Profession/Attendance/DeviceIdentity.h"
#include "Profession/Attendance/VNTimeCenter.h"

namespace {

// Leaves the street number unset; the punch test fills it in for each case, since the request
// treats an empty one differently.
PelmoAddressModel bookshop()
{
    PelmoAddressModel p;
    p.adName = QStringLiteral("梧桐书店");
    p.addr = QStringLiteral("浙江省杭州市西湖区南塘路10号");
    p.prov = QStringLiteral("浙江省");
    p.city = QStringLiteral("杭州市");
    p.dist = QStringLiteral("西湖区");
    p.street = QStringLiteral("南塘路");
    p.pointx = QStringLiteral("30.274639");
    p.pointy = QStringLiteral("120.155100");
    return p;
}

// Sends the request and waits for its answer.
bool send(const std::shared_ptr<ServiceParam> &param)
{
    bool done = false;
    PelmoMainModule::mainModule()->networkModule()->baseNetworkTask(
        param, [&](const QVRResponsePtr &) { done = true; }, [&](const QVRResponsePtr &) { done = true; });
    // Both callbacks set the flag, so true means that an answer came, not that the server accepted
    // the request.
    return waitUntil([&] { return done; });
}

}  // namespace

TEST_F(AttendanceTest, ServerTimeHandsOverTheObjectUntouched)
{
    const struct {
        const char *name;
        QJsonValue object;
        QVariant expected;
    } cases[] = {
        {"number", QJsonValue(qint64(1773100800123)), QVariant(qint64(1773100800123))},
        {"text", QJsonValue(QStringLiteral("1773100800123")), QVariant(QStringLiteral("1773100800123"))},
    };
    for (const auto &c : cases) {
        // Registered anew in each pass so that the gateway answers with this case's object. The
        // handler keeps a reference to the case, which lives in the array outside the loop.
        gateway.on(VNTimeCenter::kServerTimeRequest, [&c](const GatewayRequest &) {
            return QJsonObject{{"ret", 0}, {"msg", ""}, {"object", c.object}};
        });
        QList<QVariant> answers;
        VNTimeCenter::getServerTime([&](const QVariant &value) { answers << value; });
        ASSERT_TRUE(waitUntil([&] { return !answers.isEmpty(); })) << c.name;
        // Goes on waiting after the first answer, so that a second run of the callback would show
        // up in the count below.
        QTest::qWait(50);
        ASSERT_EQ(answers.size(), 1) << c.name;
        // Compares just text against non-text, as a JSON number may come back as a double or as an
        // integer.
        EXPECT_EQ(answers.first().typeId() == QMetaType::QString, c.expected.typeId() == QMetaType::QString) << c.name;
        EXPECT_EQ(answers.first().toLongLong(), c.expected.toLongLong()) << c.name;
    }
    const auto request = gateway.lastRequest(VNTimeCenter::kServerTimeRequest);
    ASSERT_TRUE(request);
    EXPECT_EQ(request->value("mCoId"), kCoId);
    // One request for each of the two cases: the second call asks the server again instead of
    // reusing the first answer.
    EXPECT_EQ(gateway.requests(VNTimeCenter::kServerTimeRequest).size(), 2);
}

TEST_F(AttendanceTest, ServerTimeFailureGivesNothingOnceAndQuickCallsAnswerOnceEach)
{
    gateway.on(VNTimeCenter::kServerTimeRequest, [](const GatewayRequest &) {
        return QJsonObject{{"ret", -1}, {"msg", "服务器繁忙"}};
    });
    QList<QVariant> failed;
    VNTimeCenter::getServerTime([&](const QVariant &value) { failed << value; });
    ASSERT_TRUE(waitUntil([&] { return !failed.isEmpty(); }));
    QTest::qWait(50);
    ASSERT_EQ(failed.size(), 1);
    // An invalid value is the sign of failure. The punch request understands it too and then sends
    // no aTime.
    EXPECT_FALSE(failed.first().isValid());

    // Two quick calls: each block runs exactly once.
    gateway.onRaw(VNTimeCenter::kServerTimeRequest, [](const GatewayRequest &) {
        GatewayResponse r = GatewayResponse::json({{"ret", 0}, {"object", 5}});
        // Holds the answers back for 300 ms, so that the second call starts while the first is
        // still open.
        r.delayMs = 300;
        return r;
    });
    QList<QVariant> first;
    QList<QVariant> second;
    VNTimeCenter::getServerTime([&](const QVariant &value) { first << value; });
    VNTimeCenter::getServerTime([&](const QVariant &value) { second << value; });
    ASSERT_TRUE(waitUntil([&] { return !first.isEmpty() && !second.isEmpty(); }));
    // Longer than the delay of 300 ms, so a surplus answer would have arrived by now.
    QTest::qWait(400);
    EXPECT_EQ(first, QList<QVariant>{QVariant(qint64(5))});
    // For the second call the number of answers is what counts; its value is not compared.
    EXPECT_EQ(second.size(), 1);
}

TEST_F(AttendanceTest, PunchRequestCarriesThePlaceTheDayAndTheDevice)
{
    gateway.on(AttendPunchRequest::kPunchRequest, [](const GatewayRequest &) { return QJsonObject{{"ret", 0}}; });
    // The cases vary independently of the place: a time given as number, as text or not at all,
    // today or yesterday, with and without a street number.
    const struct {
        const char *name;
        int kind;
        QVariant serverTime;
        bool yesterday;
        QString stNum;
    } cases[] = {
        {"today with a street number", 1, QVariant(qint64(1773100800123)), false, QStringLiteral("10号")},
        {"yesterday without a street number", 2, QVariant(QStringLiteral("1773100800999")), true, QString()},
        {"no server time", 4, QVariant(), false, QStringLiteral("10号")},
    };
    for (const auto &c : cases) {
        PelmoAddressModel place = bookshop();
        place.stNum = c.stNum;
        ASSERT_TRUE(send(AttendPunchRequest::param(kCoId, c.kind, c.serverTime, c.yesterday, place))) << c.name;
        const auto r = gateway.lastRequest(AttendPunchRequest::kPunchRequest);
        ASSERT_TRUE(r) << c.name;
        EXPECT_EQ(r->value("mCoId"), kCoId) << c.name;
        EXPECT_EQ(r->value("mid"), kMid) << c.name;
        // contains() tells a field that was left out from one sent empty. For the case without a
        // server time, value() gives an empty text either way.
        EXPECT_EQ(r->pairs.contains("aTime"), c.serverTime.isValid()) << c.name;
        EXPECT_EQ(r->value("aTime"), c.serverTime.toString()) << c.name;
        EXPECT_EQ(r->value("aType"), QString::number(c.kind)) << c.name;
        // The yesterday flag moves the record's day and nothing else: in that case aTime still has
        // to be the server time that was passed in.
        EXPECT_EQ(r->value("recordDate"), c.yesterday ? QVRTimeUtil::getYestodayStamp() : QVRTimeUtil::getTodayStamp())
            << c.name;
        EXPECT_EQ(r->pairs.contains("stNum"), !c.stNum.isEmpty()) << c.name;
        const QMap<QString, QString> fields{{"addr", place.addr},     {"adName", place.adName}, {"prov", place.prov},
                                            {"city", place.city},     {"dist", place.dist},     {"street", place.street},
                                            {"pointx", place.pointx}, {"pointy", place.pointy}};
        for (auto it = fields.cbegin(); it != fields.cend(); ++it)
            EXPECT_EQ(r->value(it.key()), it.value()) << c.name << " " << qPrintable(it.key());
        EXPECT_EQ(r->value("model"), QVRFoundationDevice::detailModel()) << c.name;
        EXPECT_EQ(r->value("mac"), DeviceIdentity::mac()) << c.name;
        // modelMsg is a JSON text inside a form field, and the wmac in it must be the same
        // identity as the separate mac field.
        EXPECT_EQ(QJsonDocument::fromJson(r->value("modelMsg").toUtf8()).object().value("wmac").toString(),
                  r->value("mac"))
            << c.name;
    }
    // A request without a company carries none.
    ASSERT_TRUE(send(AttendPunchRequest::param(QString(), 1, QVariant(), false, bookshop())));
    // An empty company id drops the field altogether instead of sending it blank.
    EXPECT_FALSE(gateway.lastRequest(AttendPunchRequest::kPunchRequest)->pairs.contains("mCoId"));
}
