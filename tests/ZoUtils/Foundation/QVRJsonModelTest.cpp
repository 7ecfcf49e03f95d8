/*
 * Checks the JSON layer from text to records and back: the reader turns text into QVariant trees,
 * record classes fill their properties from such maps or straight from text, and the writer and
 * serializers produce text again. A typical test takes a class from TestModels.h, sends values
 * through one or more of these stages and compares what is stored. Expected results lean on the
 * defaults those classes declare, so a count of 7 means the property was left alone. Towards the
 * end, filled and fromMap make the parse-then-fill route the reference against which direct
 * reading is compared. The concurrency test needs a class that no other test touches.
 */
#include "TestModels.h"

#include "Foundation/QVRFoundationString.h"
#include "Foundation/QVRJSONDeserializingString.h"
#include "Foundation/QVRJSONSerializingArray.h"
#include "Foundation/QVRJSONSerializingDictionary.h"
#include "Foundation/QVRJsonModelRuntimeHelper.h"
#include "Foundation/QVRJsonReader.h"
#include "Foundation/QVRJsonWriter.h"

#include <QThread>
#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <thread>

// These names match, one for one, the classes that carry QVR_MODEL in TestModels.h; keep the two
// lists in step.
QVR_MODEL_DEFINE(TestChild)
QVR_MODEL_DEFINE(TestRecord)
QVR_MODEL_DEFINE(TestRecordPlus)
QVR_MODEL_DEFINE(TestOther)
QVR_MODEL_DEFINE(TestFresh)

namespace {

// Parses text whose root should be an object. Any other root marks the calling test as failed but
// does not stop it: toMap() then gives an empty map, and the caller's later checks run against
// that.
QVariantMap parseMap(const char *json)
{
    const QVariant v = QVRJSONDeserializingString::objectFromJSONString(QString::fromUtf8(json));
    // The ASSERT macros return without a value, so they cannot be used in a function that has a
    // result; EXPECT is the form that compiles here.
    EXPECT_EQ(v.typeId(), QMetaType::QVariantMap) << json;
    return v.toMap();
}

}  // namespace

TEST(QVRJsonModel, PropertyListStartsWithOwnPropertiesAndSkipsTheBase)
{
    const QStringList names = QVRJsonModelRuntimeHelper::propertyNames(&TestRecordPlus::staticMetaObject);
    // first() and last() need a non-empty list, so the test has to stop here when there is none.
    ASSERT_FALSE(names.isEmpty());
    EXPECT_EQ(names.first(), "note");
    EXPECT_EQ(names.at(1), "objectId");
    // TestModels.h declares no such property, so this name comes from a class above TestRecord. It
    // shows the order: own properties, then the parent's, then those further up.
    EXPECT_EQ(names.last(), "relateTransportId");
    // "fixed" is declared with READ alone, which leaves no way to set it, while MEMBER makes
    // "name" writable.
    EXPECT_TRUE(QVRJsonModelRuntimeHelper::isPropertyReadOnly(&TestRecord::staticMetaObject, "fixed"));
    EXPECT_FALSE(QVRJsonModelRuntimeHelper::isPropertyReadOnly(&TestRecord::staticMetaObject, "name"));
    // The lookup goes up the class chain and not down: "note" belongs to the subclass
    // TestRecordPlus, so TestRecord must not know it.
    EXPECT_FALSE(QVRJsonModelRuntimeHelper::isPropertyExist(&TestRecord::staticMetaObject, "note"));
}

// One JSON value into one property: what is stored.
struct ConversionCase {
    const char *json;      // {"<key>": value}
    // The property read back afterwards. It can differ from the key in the text: the idProperty
    // row is stored under objectId.
    const char *key;
    QVariant expected;
};

// Turns each row of the table below into a test of its own, so one failing conversion does not
// hide the others.
class QVRJsonModelConversion : public ::testing::TestWithParam<ConversionCase> {};

TEST_P(QVRJsonModelConversion, StoresTheConvertedValue)
{
    const ConversionCase &c = GetParam();
    // A fresh record for each row keeps "left alone" apart from "converted to nothing": {"count":
    // null} still reads the default 7, while {"count": "abc"} reads 0.
    TestRecord record;
    record.initWithDictionary(parseMap(c.json));
    EXPECT_EQ(record.valueForKey(QString::fromLatin1(c.key)), c.expected) << c.json;
}

// Rows worth knowing before changing a conversion: true becomes the text "1", not "true"; 3.9 is
// cut to 3, not rounded; "-1" in an unsigned property wraps to 18446744073709551615.
// 9007199254740993 is 2^53 + 1, the first whole number a double cannot hold, so a detour through
// double would show up as a last digit of 2. A read-only property ignores the incoming value and
// keeps "fixed".
INSTANTIATE_TEST_SUITE_P(
    Table, QVRJsonModelConversion,
    ::testing::Values(
        ConversionCase{R"({"name": 12})", "name", QVariant(QStringLiteral("12"))},
        ConversionCase{R"({"name": 1.5})", "name", QVariant(QStringLiteral("1.5"))},
        ConversionCase{R"({"name": true})", "name", QVariant(QStringLiteral("1"))},
        ConversionCase{R"({"name": 12345678901234567890})", "name", QVariant(QStringLiteral("12345678901234567890"))},
        ConversionCase{R"({"name": null})", "name", QVariant(QStringLiteral("default"))},
        ConversionCase{R"({"count": "42"})", "count", QVariant(42)},
        ConversionCase{R"({"count": "abc"})", "count", QVariant(0)},
        ConversionCase{R"({"count": 3.9})", "count", QVariant(3)},
        ConversionCase{R"({"count": null})", "count", QVariant(7)},
        ConversionCase{R"({"uid": "42"})", "uid", QVariant(qulonglong(42))},
        ConversionCase{R"({"uid": "18446744073709551615"})", "uid", QVariant(qulonglong(18446744073709551615ull))},
        ConversionCase{R"({"uid": 18446744073709551615})", "uid", QVariant(qulonglong(18446744073709551615ull))},
        ConversionCase{R"({"uid": "-1"})", "uid", QVariant(qulonglong(18446744073709551615ull))},
        ConversionCase{R"({"bigId": "9007199254740993"})", "bigId", QVariant(qlonglong(9007199254740993ll))},
        ConversionCase{R"({"bigId": 9007199254740993})", "bigId", QVariant(qlonglong(9007199254740993ll))},
        ConversionCase{R"({"score": "12"})", "score", QVariant(12.0)},
        ConversionCase{R"({"score": "letters"})", "score", QVariant(0.0)},
        ConversionCase{R"({"flag": "YES"})", "flag", QVariant(true)},
        ConversionCase{R"({"flag": "0"})", "flag", QVariant(false)},
        ConversionCase{R"({"flag": 2})", "flag", QVariant(true)},
        ConversionCase{R"({"objectId": 77})", "objectId", QVariant(QStringLiteral("77"))},
        ConversionCase{R"({"idProperty": 9007199254740993})", "objectId", QVariant(QStringLiteral("9007199254740993"))},
        ConversionCase{R"({"any": "text"})", "any", QVariant(QStringLiteral("text"))},
        ConversionCase{R"({"fixed": "changed"})", "fixed", QVariant(QStringLiteral("fixed"))}));

// Here the numbers arrive as 64-bit QVariants instead of parsed text, so this covers the
// map-to-record step and the export without the reader taking part.
TEST(QVRJsonModel, QVariantMapWithQint64AndQuint64KeepsThemExactly)
{
    TestRecord record;
    QVariantMap map;
    map.insert("bigId", QVariant(qlonglong(std::numeric_limits<qint64>::max())));
    map.insert("uid", QVariant(qulonglong(std::numeric_limits<quint64>::max() - 1)));
    // A number meant for a text property must give its exact decimal digits; through a double this
    // one would round to -9223372036854775808.
    map.insert("name", QVariant(qlonglong(-9223372036854775807ll)));
    record.initWithDictionary(map);
    EXPECT_EQ(record.bigId, std::numeric_limits<qint64>::max());
    EXPECT_EQ(record.uid, std::numeric_limits<quint64>::max() - 1);
    EXPECT_EQ(record.name, "-9223372036854775807");
    const QVariantMap out = record.toDictionary();
    EXPECT_EQ(out.value("uid").toULongLong(), std::numeric_limits<quint64>::max() - 1);
    EXPECT_EQ(out.value("bigId").toLongLong(), std::numeric_limits<qint64>::max());
}

// The property's type decides what happens to nested JSON. extra, items and any keep plain maps
// and lists, mixed contents included, while child and children are built as TestChild records with
// the usual conversions, such as "5" to 5.
TEST(QVRJsonModel, NestedValuesBecomeRecordsOnlyForRecordTypedProperties)
{
    auto record = QVRJsonModel::objectFromDictionary<TestRecord>(parseMap(R"({
        "extra": {"a": 1, "b": [1, 2]},
        "items": [{"x": 1}, "two", 3],
        "any": {"deep": true},
        "child": {"name": "kid", "rank": "5"},
        "children": [{"name": "a"}, 4, {"name": "b"}],
        "unknownKey": 1
    })"));
    EXPECT_EQ(record->extra.value("b").toList().size(), 2);
    EXPECT_EQ(record->items.size(), 3);
    EXPECT_EQ(record->any.typeId(), QMetaType::QVariantMap);
    // The lines below dereference child, so a missing record must end the test here.
    ASSERT_TRUE(record->child);
    EXPECT_EQ(record->child->name, "kid");
    EXPECT_EQ(record->child->rank, 5);
    // The 4 in the source list is not an object and yields no record, so three elements give two
    // children and "b" moves up to index 1.
    ASSERT_EQ(record->children.size(), 2);
    EXPECT_EQ(record->children.at(1)->name, "b");
}

TEST(QVRJsonModel, ExportLeavesOutNilsKeepsZerosAndExportsRecords)
{
    TestRecord record;
    // name starts as "default", so it has to be set to a null text to show that nulls are left
    // out. objectId is null from the start.
    record.name = QString();
    record.count = 0;
    record.child = std::make_shared<TestChild>();
    record.child->name = "kid";
    // A record inside a plain QVariantList is exported as a map too, while the text beside it
    // passes through unchanged.
    record.items = {QVariant::fromValue(record.child), QStringLiteral("text")};
    // With a description set, its absence from the export below cannot be put down to an empty
    // value.
    record.setDescription("described");
    const QVariantMap out = record.toDictionary();
    EXPECT_FALSE(out.contains("name"));
    EXPECT_FALSE(out.contains("objectId"));
    EXPECT_EQ(out.value("count"), QVariant(0));
    EXPECT_EQ(out.value("child").toMap().value("name"), "kid");
    EXPECT_EQ(out.value("items").toList().at(0).toMap().value("name"), "kid");
    EXPECT_EQ(out.value("items").toList().at(1), "text");
    // Read-only properties are exported even though filling a record ignores them.
    EXPECT_EQ(out.value("fixed"), "fixed");
    for (const char *skipped : {"description", "hash", "superclass", "debugDescription"})
        EXPECT_FALSE(out.contains(skipped)) << skipped;
    // The predicate gets each property name and keeps those it returns true for; here only count
    // is left, although other properties hold values.
    const QVariantMap filtered = record.toDictionaryWithProperty([](const QString &n) { return n == "count"; });
    EXPECT_EQ(filtered.keys(), QStringList{"count"});
}

TEST(QVRJsonModel, JsonRoundTripWithNestedMapsListsAndLargeIds)
{
    // The literal is raw, so the backslashes reach the reader as JSON escapes: name ends up with
    // real quotes, one backslash and a line feed, which the writer has to escape again. The
    // numbers sit at the limits of their types, where a detour through double would change them.
    const char *json = R"({
        "objectId": "18446744073709551615",
        "bigId": 9223372036854775807,
        "uid": 18446744073709551615,
        "count": -2147483648,
        "score": 0.1,
        "flag": true,
        "name": "名字 \"quoted\" \\ \n",
        "extra": {"nested": {"id": 9007199254740993, "list": [1, 2.5, "x", null, false]}},
        "items": [[1, 2], {"k": "v"}, -9223372036854775808],
        "child": {"name": "kid", "rank": 3},
        "children": [{"name": "a", "rank": 1}]
    })";
    auto record = QVRJsonModel::objectFromDictionary<TestRecord>(parseMap(json));
    const QString text = QVRJSONSerializingDictionary::QVRJSONString(record->toDictionary());
    ASSERT_FALSE(text.isNull());
    auto again = QVRJsonModel::objectFromDictionary<TestRecord>(parseMap(text.toUtf8().constData()));
    // Comparing the whole nested map also covers the null, the false and the 2.5 in the inner
    // list.
    EXPECT_EQ(again->toDictionary().value("extra"), record->toDictionary().value("extra"));
    EXPECT_EQ(again->objectId, "18446744073709551615");
    EXPECT_EQ(again->bigId, std::numeric_limits<qint64>::max());
    EXPECT_EQ(again->uid, std::numeric_limits<quint64>::max());
    EXPECT_EQ(again->count, std::numeric_limits<int>::min());
    // An exact comparison on purpose: the text written for 0.1 must read back as the very same
    // double.
    EXPECT_EQ(again->score, 0.1);
    EXPECT_TRUE(again->flag);
    EXPECT_EQ(again->name, record->name);
    EXPECT_EQ(again->extra.value("nested").toMap().value("id").toLongLong(), 9007199254740993ll);
    // The magnitude of this number is one more than the largest qint64, so the sign has to be
    // taken into account before deciding whether it fits.
    EXPECT_EQ(again->items.at(2).toLongLong(), std::numeric_limits<qint64>::min());
    ASSERT_TRUE(again->child);
    EXPECT_EQ(again->child->rank, 3);
    ASSERT_EQ(again->children.size(), 1);
    EXPECT_EQ(again->children.at(0)->name, "a");
}

TEST(QVRJsonReader, KeepsIntegersExactAndRejectsBadText)
{
    // The type follows from spelling and size: whole numbers that fit qint64 are LongLong, larger
    // ones up to 2^64 - 1 are ULongLong, and 2^64 falls back to Double. An exponent makes 1e2 a
    // Double although its value is whole.
    const QVariantList list = QVRJsonReader::parse(QStringView(u"[9007199254740993, 18446744073709551615, "
                                                               u"18446744073709551616, -0, 1e2, 0.5]"))
                                  .toList();
    ASSERT_EQ(list.size(), 6);
    EXPECT_EQ(list.at(0).typeId(), QMetaType::LongLong);
    EXPECT_EQ(list.at(0).toLongLong(), 9007199254740993ll);
    EXPECT_EQ(list.at(1).typeId(), QMetaType::ULongLong);
    EXPECT_EQ(list.at(1).toULongLong(), 18446744073709551615ull);
    EXPECT_EQ(list.at(2).typeId(), QMetaType::Double);
    EXPECT_EQ(list.at(4).typeId(), QMetaType::Double);

    for (const char *bad : {"", "{", "[1,]", "{\"a\" 1}", "01", "1.", "\"tab\there\"", "nul", "[1] x",
                            "{\"a\":1,}", "\"\\x\"", "-", "[\"\\u12\"]"}) {
        QString error;
        // The temporary QString lives until the end of the full expression, so the view is valid
        // during the parse. Keeping the view any longer would leave it dangling.
        EXPECT_FALSE(QVRJsonReader::parse(QStringView(QString::fromUtf8(bad)), &error).isValid()) << bad;
        EXPECT_FALSE(error.isEmpty()) << bad;
    }
    // The brackets balance, so the nesting depth is the only reason to refuse this text.
    const QString deep = QString(QVRJsonReader::maxDepth + 10, u'[') + QString(QVRJsonReader::maxDepth + 10, u']');
    EXPECT_FALSE(QVRJsonReader::parse(QStringView(deep)).isValid());
    EXPECT_EQ(QVRJsonReader::parse(QStringView(u"\"\\ud83d\\ude00\"")).toString(), QString::fromUtf8("😀"));
    // A parsed null is a valid QVariant of type Nullptr, which keeps it apart from the invalid
    // QVariant that reports a failed parse.
    EXPECT_EQ(QVRJsonReader::parse(QStringView(u" null ")).typeId(), QMetaType::Nullptr);
}

// Texts are taken whole or rebuilt around their escapes; member names are
// shared between parses, which must never mix one name up with another.
TEST(QVRJsonReader, TextsAndMemberNames)
{
    // One text without escapes, one with several, one that ends in an escape and one that is
    // nothing else. In the second row the reader sees two backslashes before the n, so the result
    // holds a backslash and an n, not a line feed.
    const struct {
        const char16_t *json;
        QString expected;
    } texts[] = {
        {u"\"plain 中文\"", QStringLiteral("plain 中文")},
        {u"\"{\\\"dId\\\":\\\"3\\\",\\\"content\\\":\\\"a\\\\nb\\\"}\"", QStringLiteral("{\"dId\":\"3\",\"content\":\"a\\nb\"}")},
        {u"\"ends in an escape\\t\"", QStringLiteral("ends in an escape\t")},
        {u"\"\\\\\"", QStringLiteral("\\")},
    };
    for (const auto &t : texts)
        EXPECT_EQ(QVRJsonReader::parse(QStringView(t.json)).toString(), t.expected) << t.expected.toStdString();
    EXPECT_TRUE(QVRJsonReader::parse(QStringView(u"\"\"")).toString().isNull()) << "an empty text stays null";

    const QString longName(40, u'n');
    const QVariantList objects =
        QVRJsonReader::parse(QStringView(QStringLiteral("[{\"ab\":1,\"abc\":2,\"%1\":3},{\"abc\":4,\"ab\":5,\"a\\u0062\":6,\"%1\":7}]")
                                             .arg(longName)))
            .toList();
    ASSERT_EQ(objects.size(), 2);
    const QVariantMap first = objects.at(0).toMap();
    const QVariantMap second = objects.at(1).toMap();
    EXPECT_EQ(first.keys(), (QStringList{QStringLiteral("ab"), QStringLiteral("abc"), longName}));
    EXPECT_EQ(first.value(QStringLiteral("abc")).toInt(), 2);
    EXPECT_EQ(second.value(QStringLiteral("abc")).toInt(), 4);
    EXPECT_EQ(second.value(QStringLiteral("ab")).toInt(), 6) << "an escaped name is the same name; the last one counts";
    EXPECT_EQ(second.value(longName).toInt(), 7);
    // "abc" is a value here and not a member name, so it must not turn up among the keys.
    EXPECT_EQ(QVRJsonReader::parse(QStringView(u"{\"a\":{\"ab\":[\"abc\"]}}")).toMap().value(QStringLiteral("a")).toMap().keys(),
              QStringList{QStringLiteral("ab")});
    // Names alike in length and ends stay apart.
    const QVariantMap alike = QVRJsonReader::parse(QStringView(u"{\"a1b\":1,\"a2b\":2,\"a1b2\":3}")).toMap();
    // a1b and a2b differ only in the middle character, and a1b2 begins with the whole of a1b.
    EXPECT_EQ(alike.value(QStringLiteral("a1b")).toInt(), 1);
    EXPECT_EQ(alike.value(QStringLiteral("a2b")).toInt(), 2);
    // A separate parse that follows one containing a1b: the name must come back as a2b and not as
    // its earlier look-alike.
    EXPECT_EQ(QVRJsonReader::parse(QStringView(u"{\"a2b\":5}")).toMap().keys(), QStringList{QStringLiteral("a2b")});
}

TEST(QVRJsonReader, NumbersBeyondTheDoubleRangeByTheirMagnitude)
{
    const QString zeros(400, u'0');
    // Neither the exponent nor the number of digits settles the result alone. 1 with 400 zeros and
    // e-5 is 1e395, still above the double range of about 1.8e308, so infinity. 0. with 400 zeros
    // and 1e800 is 1e-401 times 1e800, or 1e399, again infinity. The long negative exponent does
    // not even fit a 64-bit integer.
    const struct {
        QString text;
        double expected;
    } cases[] = {
        {QStringLiteral("1e400"), std::numeric_limits<double>::infinity()},
        {QStringLiteral("-1e400"), -std::numeric_limits<double>::infinity()},
        {QStringLiteral("1e-400"), 0.0},
        {QStringLiteral("-2.5E-999999999999999999999"), -0.0},
        {QStringLiteral("0.") + zeros + QStringLiteral("1"), 0.0},
        {QStringLiteral("1") + zeros + QStringLiteral("e-5"), std::numeric_limits<double>::infinity()},
        {QStringLiteral("1") + zeros + QStringLiteral(".5"), std::numeric_limits<double>::infinity()},
        {QStringLiteral("0.") + zeros + QStringLiteral("1e800"), std::numeric_limits<double>::infinity()},
    };
    for (const auto &c : cases) {
        const QVariant v = QVRJsonReader::parse(QStringView(c.text));
        ASSERT_EQ(v.typeId(), QMetaType::Double) << c.text.left(20).toStdString();
        EXPECT_EQ(v.toDouble(), c.expected) << c.text.left(20).toStdString();
        // 0.0 and -0.0 compare equal, so the sign needs a check of its own.
        EXPECT_EQ(std::signbit(v.toDouble()), std::signbit(c.expected)) << c.text.left(20).toStdString();
    }
}

TEST(QVRJsonWriter, LargeDoublesReadBackAsTheSameDouble)
{
    // 9223372036854775808 is 2^63, the value after it is the next double above, and
    // 18446744073709551616 is 2^64.
    for (double d : {9223372036854775808.0, 9223372036854777856.0, 18446744073709551616.0, -2.7670116110564327e19,
                     1e300, 0.1, 123456.0, -4503599627370497.0}) {
        const QByteArray text = QVRJsonWriter::write(QVariantList{d}, false);
        // value(0) gives an invalid QVariant for an empty list where at(0) would assert, so an
        // unreadable text fails the comparison instead of ending the program.
        const QVariant back = QVRJsonReader::parse(text).toList().value(0);
        EXPECT_EQ(back.toDouble(), d) << text.constData();
        // Written as bare digits, 2^63 would read back as a ULongLong. From that size on, the text
        // must also keep the value recognizable as a double; for smaller values such as 123456.0
        // only the number is compared.
        if (std::fabs(d) >= 9223372036854775808.0) {
            EXPECT_EQ(back.typeId(), QMetaType::Double) << text.constData();
        }
    }
}

TEST(QVRJsonWriter, TextsAreEscapedExactlyWhereNeeded)
{
    const struct {
        QString text;
        QByteArray json;
    } cases[] = {
        {QStringLiteral("plain"), "[\"plain\"]"},
        {QStringLiteral("\"quoted\" and \\"), "[\"\\\"quoted\\\" and \\\\\"]"},
        {QStringLiteral("\n\tmid\r\b\f"), "[\"\\n\\tmid\\r\\b\\f\"]"},
        {QString(QChar(0x01)) + QStringLiteral("中文"), QByteArray("[\"\\u0001") + QStringLiteral("中文").toUtf8() + "\"]"},
        {QString(), "[\"\"]"},
    };
    for (const auto &c : cases) {
        const QByteArray json = QVRJsonWriter::write(QVariantList{c.text}, false);
        EXPECT_EQ(json, c.json) << c.json.constData();
        // QString treats null and empty as equal, so the last row holds whichever of the two the
        // reader returns.
        EXPECT_EQ(QVRJsonReader::parse(json).toList().value(0).toString(), c.text) << c.json.constData();
    }
}

TEST(QVRJsonText, ValuesBesideRecordsAreKept)
{
    auto child = std::make_shared<TestChild>();
    child->name = "kid";
    QVariantMap map;
    // The record travels as a shared_ptr inside a QVariant. The serializer has to turn it into an
    // object both here and inside the list, without dropping the plain values next to it.
    map.insert("model", QVariant::fromValue(child));
    map.insert("text", "kept");
    map.insert("number", 5);
    map.insert("list", QVariantList{QVariant::fromValue(child), "x"});
    const QVariantMap parsed = parseMap(QVRJSONSerializingDictionary::JSONData(map).constData());
    EXPECT_EQ(parsed.value("model").toMap().value("name"), "kid");
    EXPECT_EQ(parsed.value("text"), "kept");
    EXPECT_EQ(parsed.value("number").toInt(), 5);
    EXPECT_EQ(parsed.value("list").toList().size(), 2);

    const QString arrayText = QVRJSONSerializingArray::QVRJSONString({QVariant::fromValue(child), "t", 1});
    EXPECT_EQ(QVRJSONDeserializingString::objectFromJSONString(arrayText).toList().size(), 3);
    // Pretty-printed.
    EXPECT_TRUE(QVRJSONSerializingDictionary::QVRJSONString({{"a", 1}}).contains('\n'));
    // Unreadable text gives an invalid QVariant, not an empty map or list.
    EXPECT_FALSE(QVRJSONDeserializingString::objectFromJSONString("not json").isValid());
}

TEST(QVRJsonText, ArrayAndSingleObjects)
{
    const QString json = R"([{"name": "a"}, {"name": "b"}, 3])";
    // With a class given, only the objects become records, so the 3 is passed over and two remain.
    EXPECT_EQ(QVRFoundationString::arrayObjects<TestChild>(json).size(), 2);
    // Without a class, the last argument decides: true returns the plain list with all three
    // elements, and leaving it out gives an invalid result, as the next check shows.
    const QVariant raw = QVRFoundationString::arrayObjects(json, nullptr, true);
    EXPECT_EQ(raw.toList().size(), 3);
    EXPECT_FALSE(QVRFoundationString::arrayObjects(json, nullptr).isValid());
    // The root must match the call: an object is refused where an array is expected, and the last
    // line of this test checks the reverse.
    EXPECT_FALSE(QVRFoundationString::arrayObjects(R"({"name": "a"})", &TestChild::staticMetaObject).isValid());
    EXPECT_EQ(QVRFoundationString::singleObject<TestChild>(R"({"name": "a"})")->name, "a");
    EXPECT_EQ(QVRFoundationString::singleObject<TestChild>(json), nullptr);
}

TEST(QVRBaseModel, CopyDataOnlyBetweenRelatedClasses)
{
    TestRecord source;
    source.name = "source";
    source.count = 99;
    source.uid = 5;
    TestOther other;
    other.copyData(source);
    // Both classes have a property called name, but neither derives from the other, so nothing is
    // copied and the text stays null.
    EXPECT_TRUE(other.name.isNull());

    TestRecordPlus plus;
    plus.note = "mine";
    // Copies from a parent into its subclass. The subclass refuses count and keeps its 7 instead
    // of taking 99; note is unknown to the source and stays as it was.
    plus.copyData(source);
    EXPECT_EQ(plus.name, "source");
    EXPECT_EQ(plus.uid, 5u);
    EXPECT_EQ(plus.count, 7);  // refused by propertyCouldCopy
    EXPECT_EQ(plus.note, "mine");

    TestRecord back;
    plus.name = QString();
    // The other direction, from subclass to parent, is allowed as well. Here the null name has to
    // replace the "default" that back starts with.
    back.copyData(plus);
    EXPECT_TRUE(back.name.isNull());  // a nil text empties the property
    EXPECT_EQ(back.count, 7);
}

TEST(QVRBaseModel, DefaultsAndMaking)
{
    TestRecord record;
    EXPECT_EQ(record.description(), "  ");
    EXPECT_TRUE(record.validation());
    EXPECT_FALSE(record.inserToStorage());
    EXPECT_TRUE(record.primaryKey().isEmpty());
    // Builds a record from nothing but its meta-object; className() shows that the subclass itself
    // was made. The meta-object of a class that is no model gives null.
    auto made = QVRJsonModel::create(&TestRecordPlus::staticMetaObject);
    ASSERT_TRUE(made);
    EXPECT_EQ(made->className(), "TestRecordPlus");
    EXPECT_EQ(QVRJsonModel::create(&QObject::staticMetaObject), nullptr);
    QVRJsonModel &base = record;
    EXPECT_EQ(base.description(), "  ");  // the stored-description form wins
    TestChild child;
    child.name = "x";
    // The qualified call bypasses the override and reaches the base text. Only its first 12
    // characters are compared, which is exactly the length of "#<TestChild:".
    EXPECT_EQ(child.QVRJsonModel::description().left(12), "#<TestChild:");
}

TEST(QVRBaseModel, CoderKeepsWritableProperties)
{
    TestRecord record;
    record.name = "coded";
    record.uid = 18446744073709551615ull;
    QVariantMap coder;
    record.encodeWithCoder(coder);
    // Unlike toDictionary, the coder leaves out read-only properties.
    EXPECT_FALSE(coder.contains("fixed"));
    TestRecord decoded;
    decoded.initWithCoder(coder);
    EXPECT_EQ(decoded.name, "coded");
    EXPECT_EQ(decoded.uid, 18446744073709551615ull);
}

TEST(QVRJsonModel, ConcurrentFirstUseFillsConsistently)
{
    // A class whose metadata has not been asked for yet.
    std::vector<std::thread> threads;
    // Counted in an atomic because the threads add to it at the same time.
    std::atomic<int> good{0};
    for (int t = 0; t < 8; ++t) {
        // Each thread's first round may compete with the others to set up the metadata of
        // TestFresh. If another test in the same program used that class earlier, this race would
        // no longer be exercised.
        threads.emplace_back([&good] {
            for (int i = 0; i < 50; ++i) {
                auto record = QVRJsonModel::objectFromDictionary<TestFresh>({{"name", i}});
                if (record->name == QString::number(i))
                    ++good;
            }
        });
    }
    // Joining comes before the count is read, and it is required in any case: destroying a
    // std::thread that is still joinable ends the program.
    for (auto &t : threads)
        t.join();
    // 8 threads with 50 records each.
    EXPECT_EQ(good.load(), 400);
}

namespace {

// What a record holds, for comparing two ways of filling it.
QVariantMap filled(const TestRecord &record)
{
    // toDictionary leaves out a null objectId, so the id is put in explicitly; two records then
    // also compare equal or different by an id that was never set.
    QVariantMap map = record.toDictionary();
    map.insert(QStringLiteral("objectId"), record.objectId);
    return map;
}

// The reference route: text to map, then map to record. Faulty text would give an empty map here
// without any report, so pass only well-formed objects.
std::shared_ptr<TestRecord> fromMap(QStringView json)
{
    auto record = std::make_shared<TestRecord>();
    record->initWithDictionary(QVRJsonReader::parse(json).toMap());
    return record;
}

}  // namespace

// Reading an object's text straight into a record fills it exactly as the
// parsed map does: conversions, nulls, repeated names, the id, unknown and
// read-only names.
TEST(QVRJsonModel, FilledFromTextAsFromTheParsedMap)
{
    // The rows carry no expected values, only the demand that both routes agree. Where idProperty
    // and objectId appear together, for instance, the test does not say which wins; the conversion
    // rules themselves are fixed by the table further up.
    const char16_t *objects[] = {
        u"{}",
        u"{\"name\":\"x\",\"count\":\"12\",\"bigId\":\"9223372036854775807\",\"uid\":18446744073709551615}",
        u"{\"name\":null,\"count\":null,\"flag\":\"true\",\"score\":\"0.25\",\"fixed\":\"no\",\"nobody\":1}",
        u"{\"name\":\"first\",\"name\":\"last\",\"count\":1,\"count\":2}",
        u"{\"idProperty\":12345678901234567,\"name\":7}",
        u"{\"idProperty\":\"abc\",\"objectId\":\"shadowed\"}",
        u"{\"extra\":{\"a\":[1,{\"b\":null}]},\"items\":[\"x\",2.5,[]],\"any\":{\"k\":\"v\"}}",
        u"{\"child\":{\"name\":\"kid\",\"rank\":\"3\"},\"children\":[{\"name\":\"a\"},5,{\"rank\":2}]}",
        u" {\"name\" : \"blanks\\n\\u00e9\" , \"count\" : -4 } ",
    };
    for (const char16_t *object : objects) {
        const QStringView json(object);
        TestRecord direct;
        ASSERT_TRUE(direct.initWithJson(json)) << QString::fromUtf16(object).toStdString();
        EXPECT_EQ(filled(direct), filled(*fromMap(json))) << QString::fromUtf16(object).toStdString();
    }

    // Empty text, roots that are not objects, and objects with a fault or with text after them
    // must all return false.
    for (const char16_t *bad : {u"", u"[1]", u"\"text\"", u"{", u"{\"name\":\"x\"} x", u"{\"name\":}", u"{\"a\":1,}"}) {
        TestRecord record;
        EXPECT_FALSE(record.initWithJson(QStringView(bad))) << QString::fromUtf16(bad).toStdString();
    }

    // The adjustment sees each member before it is stored.
    TestRecord adjusted;
    // The callback gets the parsed value before it is converted to the property's type, so it can
    // still see the list [1,2] and replace it with a text. count passes through untouched.
    ASSERT_TRUE(adjusted.initWithJson(u"{\"name\":[1,2],\"count\":3}", [](const QString &name, QVariant &value) {
        if (name == QLatin1String("name"))
            value = QStringLiteral("list of %1").arg(value.toList().size());
    }));
    EXPECT_EQ(adjusted.name, QStringLiteral("list of 2"));
    EXPECT_EQ(adjusted.count, 3);
}

// An array is read alone when short and element by element on several
// threads when long; both give the records, in order, of the parsed list,
// pass over elements that are not objects, and refuse the whole array for a
// fault anywhere.
TEST(QVRJsonModel, ArraysOfObjectsShortAndLong)
{
    const auto element = [](int i) {
        // Escapes after runs of plain characters longer and shorter than
        // the reader's steps.
        return QStringLiteral("{\"name\":\"n%1 \\\"q\\\" \\\\ plain words \\\"x\\\" a\\\\\\\"\",\"count\":%1,"
                              "\"items\":[\"]\",\"{\",\",\"]}")
            .arg(i);
    };
    // The two counts have to stay on either side of the length at which reading moves to several
    // threads, or one of the two ways goes untested.
    for (const int count : {3, 2000}) {
        QStringList parts;
        // Element 1 is an array, so it gives no record, and the object inside it must not be
        // picked up either. This is why count - 1 records are expected below.
        for (int i = 0; i < count; ++i)
            parts.append(i == 1 ? QStringLiteral("[1, {\"name\":\"inner\"}]") : element(i));
        const QString text = QLatin1Char('[') + parts.join(QStringLiteral(" ,\n")) + QLatin1Char(']');
        const auto records = QVRJsonModel::objectsFromJsonArray(&TestRecord::staticMetaObject, QStringView(text));
        ASSERT_TRUE(records) << count;
        ASSERT_EQ(records->size(), count - 1);
        const QVariantList parsed = QVRJsonReader::parse(QStringView(text)).toList();
        // i walks all parsed elements while r moves on only at objects, which keeps the two lists
        // aligned across the skipped one.
        for (qsizetype i = 0, r = 0; i < parsed.size(); ++i) {
            if (parsed.at(i).typeId() != QMetaType::QVariantMap)
                continue;
            auto expected = QVRJsonModel::objectFromDictionary<TestRecord>(parsed.at(i).toMap());
            // The cast is valid because the records were created from TestRecord's meta-object.
            EXPECT_EQ(filled(static_cast<const TestRecord &>(*records->at(r++))), filled(*expected)) << i;
        }

        // insert() and replace() change a string in place, hence the copies of text. Several
        // faults sit in the last element, so with 2000 elements a great many good ones come before
        // it and the whole array must still be refused.
        for (const QString &bad : {QString(text).insert(text.size() - 1, QStringLiteral(",")),
                                   text + QStringLiteral(" x"),
                                   QString(text).replace(element(count - 1), QStringLiteral("{\"name\":}")),
                                   QString(text).replace(element(count - 1), QStringLiteral("{\"name\":\"open}")),
                                   QString(text).replace(element(count - 1), QStringLiteral("{\"name\":\"\t\"}")),
                                   QString(text).replace(element(0), QStringLiteral("{\"items\":[1}")),
                                   QString(text).chopped(1)}) {
            EXPECT_FALSE(QVRJsonModel::objectsFromJsonArray(&TestRecord::staticMetaObject, QStringView(bad)))
                << count << " " << bad.left(80).toStdString();
        }
    }
    // An empty array is a success with no records, which differs from the refusals below. The last
    // of those has proper text but no class to build.
    EXPECT_TRUE(QVRJsonModel::objectsFromJsonArray(&TestRecord::staticMetaObject, u" [ ] ")->isEmpty());
    EXPECT_FALSE(QVRJsonModel::objectsFromJsonArray(&TestRecord::staticMetaObject, u"{}"));
    EXPECT_FALSE(QVRJsonModel::objectsFromJsonArray(nullptr, u"[]"));
}

// The elements are split only at the array's own commas, never inside texts
// (escaped quotes and backslashes included) or nested values.
TEST(QVRJsonReader, ArrayElementsSplitOnlyBetweenElements)
{
    // The result holds views, not copies. String literals keep their storage for the whole run, so
    // the pieces stay usable after the call returns.
    const auto split = [](const char16_t *text) { return QVRJsonReader::arrayElements(QStringView(text)); };
    EXPECT_TRUE(split(u"[]")->isEmpty());
    EXPECT_TRUE(split(u" [ \n ] ")->isEmpty());
    const auto found = split(u"[\"a,b\" , {\"x\":[1,\"]\"]},\"q\\\"],\",\"\\\\\", 3 ]");
    ASSERT_TRUE(found);
    // Blanks around an element are not part of it. The third piece goes on past its escaped quote,
    // so the bracket and comma after it are still text; in the fourth the backslash is itself
    // escaped, so the next quote does end the text.
    const QStringList expected{QString::fromUtf16(u"\"a,b\""), QString::fromUtf16(u"{\"x\":[1,\"]\"]}"),
                               QString::fromUtf16(u"\"q\\\"],\""), QString::fromUtf16(u"\"\\\\\""),
                               QStringLiteral("3")};
    ASSERT_EQ(found->size(), expected.size());
    for (qsizetype i = 0; i < expected.size(); ++i)
        EXPECT_EQ(found->at(i).toString(), expected.at(i)) << i;
    // The last entry holds a no-break space, which JSON does not count as white space.
    for (const char16_t *bad : {u"", u"{}", u"[1,]", u"[,1]", u"[1,,2]", u"[1", u"[1]]", u"[1] x", u"[\"abc]",
                                u"[\"a\\\"]", u"[}", u"[\u00a01]"}) {
        const auto elements = split(bad);
        // Either refused here, or an element the reader refuses.
        bool refused = !elements;
        // value_or() supplies an empty list when the split was refused, so the loop has nothing to
        // do and refused keeps its value.
        for (const QStringView piece : elements.value_or(QList<QStringView>()))
            refused = refused || !QVRJsonReader::parse(piece).isValid();
        EXPECT_TRUE(refused) << QString::fromUtf16(bad).toStdString();
    }
}
