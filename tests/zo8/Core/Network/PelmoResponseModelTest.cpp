#include "Core/Network/PelmoResponseModel.h"

#include "Foundation/QVRJsonReader.h"

#include <gtest/gtest.h>

namespace {

std::shared_ptr<PelmoResponseModel> answer(const char *json)
{
    return QVRJsonModel::objectFromDictionary<PelmoResponseModel>(
        QVRJsonReader::parse(QByteArray(json)).toMap());
}

QStringList mids(const QList<QVRJsonModelPtr> &records)
{
    QStringList out;
    for (const auto &r : records)
        out.append(std::static_pointer_cast<BaseData>(r)->mid);
    return out;
}

}  // namespace

TEST(PelmoResponseModel, SuccessAndSystemErrorsByRet)
{
    struct Case {
        const char *json;
        bool success;
        bool systemError;
    };
    const Case cases[] = {
        {R"({"ret":0})", true, false},       {R"({"ret":5})", true, false},
        {R"({})", true, false},              {R"({"ret":null})", true, false},
        {R"({"ret":" 3 "})", true, false},   {R"({"ret":"abc"})", false, false},
        {R"({"ret":[0]})", false, false},    {R"({"ret":{"a":0}})", false, false},
        {R"({"ret":true})", false, false},   {R"({"ret":false})", false, false},
        {R"({"ret":-1})", false, false},     {R"({"ret":"-19"})", false, false},
        {R"({"ret":-596})", false, true},    {R"({"ret":"-636"})", false, true},
        {R"({"ret":-634})", false, true},    {R"({"ret":-635})", false, false},
        // Only a whole number is a result code.
        {R"({"ret":-0.5})", false, false},   {R"({"ret":"-0.5"})", false, false},
        {R"({"ret":0.5})", false, false},    {R"({"ret":"2.5"})", false, false},
        {R"({"ret":1e300})", false, false},  {R"({"ret":"1e300"})", false, false},
        {R"({"ret":-1e-9})", false, false},  {R"({"ret":""})", false, false},
        {R"({"ret":18446744073709551615})", false, false},
        {R"({"ret":3.0})", true, false},     {R"({"ret":"-19.0"})", false, false},
    };
    for (const Case &c : cases) {
        const auto r = answer(c.json);
        EXPECT_EQ(r->isSuccess(), c.success) << c.json;
        EXPECT_EQ(r->isSystemError(), c.systemError) << c.json;
    }
    const auto failed = answer(R"({"ret":-1,"msg":"没有权限","total":12})");
    EXPECT_EQ(failed->getErrorObject().toString(), QStringLiteral("没有权限"));
    EXPECT_EQ(failed->total, 12);
}

TEST(PelmoResponseModel, SingleObjectFromAnObjectOrItsText)
{
    const auto asObject = answer(R"({"object":{"mid":"7","coId":"5"}})");
    const auto asText = answer(R"({"object":"{\"mid\":\"7\",\"coId\":\"5\"}"})");
    for (const auto &r : {asObject, asText}) {
        auto record = std::static_pointer_cast<BaseData>(r->getSingleObject(&BaseData::staticMetaObject));
        ASSERT_TRUE(record);
        EXPECT_EQ(record->mid, QStringLiteral("7"));
        EXPECT_EQ(record->coId(), QStringLiteral("5"));
    }
    EXPECT_FALSE(answer(R"({"object":5})")->getSingleObject(&BaseData::staticMetaObject));
    EXPECT_FALSE(answer(R"({"object":[{"mid":"1"}]})")->getSingleObject(&BaseData::staticMetaObject));
    EXPECT_FALSE(answer(R"({"object":"not json"})")->getSingleObject(&BaseData::staticMetaObject));
    EXPECT_FALSE(answer(R"({})")->getSingleObject(&BaseData::staticMetaObject));
}

TEST(PelmoResponseModel, ListFromAnArrayOrItsText)
{
    const auto asArray = answer(R"({"list":[{"mid":"1"},{"mid":"2"}]})");
    const auto asText = answer(R"({"list":"[{\"mid\":\"1\"},{\"mid\":\"2\"}]"})");
    for (const auto &r : {asArray, asText}) {
        const auto records = r->getArrayObjects(&BaseData::staticMetaObject);
        ASSERT_TRUE(records.has_value());
        EXPECT_EQ(mids(*records), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
    }
    const auto empty = answer(R"({"list":[]})")->getArrayObjects(&BaseData::staticMetaObject);
    ASSERT_TRUE(empty.has_value());
    EXPECT_TRUE(empty->isEmpty());
    EXPECT_FALSE(answer(R"({})")->getArrayObjects(&BaseData::staticMetaObject).has_value());
    EXPECT_FALSE(answer(R"({"list":""})")->getArrayObjects(&BaseData::staticMetaObject).has_value());
    EXPECT_FALSE(answer(R"({"list":"[oops"})")->getArrayObjects(&BaseData::staticMetaObject).has_value());
    EXPECT_FALSE(answer(R"({"list":{"mid":"1"}})")->getArrayObjects(&BaseData::staticMetaObject).has_value());
    EXPECT_FALSE(asArray->getArrayObjects(nullptr).has_value());
    // Integers beyond 2^53 stay exact whether the list or object came as text or not.
    for (const char *json : {R"({"list":"[{\"mid\":9007199254740993}]"})", R"({"list":[{"mid":9007199254740993}]})"}) {
        const auto big = answer(json)->getArrayObjects(&BaseData::staticMetaObject);
        ASSERT_TRUE(big.has_value()) << json;
        EXPECT_EQ(mids(*big), QStringList{QStringLiteral("9007199254740993")}) << json;
    }
    auto single = std::static_pointer_cast<BaseData>(
        answer(R"({"object":"{\"mid\":9223372036854775807}"})")->getSingleObject(&BaseData::staticMetaObject));
    ASSERT_TRUE(single);
    EXPECT_EQ(single->mid, QStringLiteral("9223372036854775807"));
    // Elements that are not objects are skipped.
    const auto mixed = answer(R"({"list":[{"mid":"1"},3,"x"]})")->getArrayObjects(&BaseData::staticMetaObject);
    ASSERT_TRUE(mixed.has_value());
    EXPECT_EQ(mids(*mixed), QStringList{QStringLiteral("1")});
}
