/*
 * Checks what Log hands to its sink and how its redaction masks secrets. The LogTest cases log
 * through the real calls and look at the lines that capture() gathered in g_lines. The
 * LogRedactTest cases need no sink, because they call redact() and isSecretKey() directly on text,
 * key names and maps. The debug switch and the sink are process-wide, so the fixture sets the sink
 * up front and puts the switch back afterwards.
 */
#include "foundation/Log.h"

#include <QMutex>
#include <QStringList>
#include <gtest/gtest.h>

#include "FoundationTestSupport.h"

#include <thread>
#include <vector>

namespace {

class LogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        g_lines.clear();
        // Read before a test changes the switch, so TearDown can restore the state the process
        // had.
        m_debugWas = Log::debugEnabled();
        Log::setSink(&capture);
    }
    void TearDown() override
    {
        Log::setSink(nullptr);
        Log::setDebugEnabled(m_debugWas);
    }
    bool m_debugWas = false;
};

}  // namespace

TEST_F(LogTest, DebugLinesOnlyWhenEnabledAndInColourForm)
{
    Log::setDebugEnabled(false);
    Log::debug(QStringLiteral("hidden"));
    EXPECT_TRUE(g_lines.isEmpty());

    Log::setDebugEnabled(true);
    EXPECT_TRUE(Log::debugEnabled());
    Log::debug(QStringLiteral("shown"));
    ASSERT_EQ(g_lines.size(), 1);
    // Compared as a whole string: the sink gets a debug line with its colour marks already around
    // the text.
    EXPECT_EQ(g_lines.first(), QStringLiteral("[fg30,128,30;shown[;"));

    Log::setDebugEnabled(false);
    Log::info(QStringLiteral("i"));
    Log::warning(QStringLiteral("w"));
    Log::error(QStringLiteral("e"));
    // One debug line plus three others. The assert also guards the indexes below, and endsWith
    // leaves room for a prefix in front of the text.
    ASSERT_EQ(g_lines.size(), 4);
    EXPECT_TRUE(g_lines[1].endsWith(QLatin1String("i")));
    EXPECT_TRUE(g_lines[2].endsWith(QLatin1String("w")));
    EXPECT_TRUE(g_lines[3].endsWith(QLatin1String("e")));
}

TEST_F(LogTest, LinesAreRedactedOnTheWayOut)
{
    Log::info(QStringLiteral("login name=bob&password=hunter2"));
    ASSERT_EQ(g_lines.size(), 1);
    // The sink sees the line after masking, and the pair that is not secret comes through
    // unchanged.
    EXPECT_FALSE(g_lines.first().contains(QLatin1String("hunter2")));
    EXPECT_TRUE(g_lines.first().contains(QLatin1String("name=bob")));
}

TEST_F(LogTest, LinesFromManyThreadsStayWhole)
{
    std::vector<std::thread> threads;
    for (int t = 0; t < 4; ++t) {
        // t is captured by value because the loop goes on changing it while the thread runs.
        threads.emplace_back([t] {
            for (int i = 0; i < 200; ++i)
                Log::info(QStringLiteral("thread %1 line %2").arg(t).arg(i));
        });
    }
    // The joins must come before the checks, which read g_lines without taking g_mutex.
    for (auto &thread : threads)
        thread.join();
    // 4 threads with 200 lines make 800. A lost line, or two run together, would change the count.
    ASSERT_EQ(g_lines.size(), 800);
    for (const QString &line : std::as_const(g_lines))
        EXPECT_TRUE(line.startsWith(QLatin1String("thread "))) << line.toStdString();
}

// Both strings are UTF-8. One input holds a full-width comma, so it has to be decoded with
// fromUtf8.
struct RedactCase {
    const char *input;
    const char *expected;
};

TEST(LogRedactTest, MasksSecretValuesInEveryForm)
{
    // The key and the text around it stay as they are; only the value becomes ***. In JSON the
    // mask is a quoted string whatever the value was, so {"token": 123, "n": 5} becomes {"token":
    // "***", "n": 5} and still parses. A masked object or array goes as a whole, and a brace
    // inside one of its strings does not end it. In JSON held within a string, the quotes around
    // the mask carry the same backslashes as the others at that depth. An empty form value stays
    // empty.
    const RedactCase cases[] = {
        // query text
        {"user=bob&password=hunter2&x=1", "user=bob&password=***&x=1"},
        {"pwd=abc&passwd=def", "pwd=***&passwd=***"},
        {"sessionkey=S1&session_key=S2&sessionKey=S3", "sessionkey=***&session_key=***&sessionKey=***"},
        {"access_token=T&refreshToken=R&token=X", "access_token=***&refreshToken=***&token=***"},
        {"a=1&sign=abcdef&signature=ff", "a=1&sign=***&signature=***"},
        {"skey=K&secret=Q&api_key=A", "skey=***&secret=***&api_key=***"},
        {"https://host/api?uid=7&token=abc123", "https://host/api?uid=7&token=***"},
        {"PASSWORD=Upper", "PASSWORD=***"},
        {"oldPassword=a&newPassword=b", "oldPassword=***&newPassword=***"},
        {"password=", "password="},
        // JSON text
        {R"({"user":"bob","password":"hunter2"})", R"({"user":"bob","password":"***"})"},
        {R"({"token": 123, "n": 5})", R"({"token": "***", "n": 5})"},
        {R"({"sessionKey":"a\"b","ok":true})", R"({"sessionKey":"***","ok":true})"},
        {R"({"sign":true})", R"({"sign":"***"})"},
        {R"({\"password\":\"x\"})", R"({\"password\":\"***\"})"},
        // key: value and key=value text
        {"password: hunter2 next", "password: *** next"},
        {"token = abc, user = bob", "token = ***, user = bob"},
        {"Authorization: Bearer abc.def", "Authorization: ***"},
        {"secret='two words' rest", "secret='***' rest"},
        // every value type, at every JSON nesting level, escaped names too
        {R"({"object":{"key":"5f1d","mid":"1"}})", R"({"object":{"key":"***","mid":"1"}})"},
        {R"({"token":[1,"a",{"b":2}],"n":1})", R"({"token":"***","n":1})"},
        {R"({"ticket":{"id":1,"s":"}"},"n":1})", R"({"ticket":"***","n":1})"},
        {R"({"checkCode":123456, "loginPwd":null})", R"({"checkCode":"***", "loginPwd":"***"})"},
        {R"({"\u006bey":"v","\u0070wd":7})", R"({"\u006bey":"***","\u0070wd":"***"})"},
        {R"({"s":"{\"key\":\"v\",\"n\":1}"})", R"({"s":"{\"key\":\"***\",\"n\":1}"})"},
        {R"({"s":"{\"newPwd\":{\"a\":\"}\"}}"})", R"({"s":"{\"newPwd\":\"***\"}"})"},
        {R"({"s":"{\"o\":\"{\\\"key\\\":\\\"v\\\"}\"}"})", R"({"s":"{\"o\":\"{\\\"key\\\":\\\"***\\\"}\"}"})"},
        {R"({"sessionKey" : "a\\"})", R"({"sessionKey" : "***"})"},
        {R"(itype:300，{"ret":0,"object":{"key":"K1"}})", R"(itype:300，{"ret":0,"object":{"key":"***"}})"},
        // form text: any name ending in Pwd or Token, escaped names, JSON values
        {"oldPwd=a&newPwd=b&loginPwd=c&pushToken=d&mid=1", "oldPwd=***&newPwd=***&loginPwd=***&pushToken=***&mid=1"},
        {"key=K&pass%77ord=P&ticket=T&checkCode=1", "key=***&pass%77ord=***&ticket=***&checkCode=***"},
        {R"(key={"a":[1,2]}&n=1)", "key=***&n=1"},
        // unrelated keys stay
        {"monkey=banana&keyboard=1&sig=2", "monkey=banana&keyboard=1&sig=2"},
        {R"({"monkey":"x","design":"y"})", R"({"monkey":"x","design":"y"})"},
        {"Error: token expired", "Error: token expired"},
        {"plain text without pairs", "plain text without pairs"},
    };
    for (const RedactCase &c : cases) {
        // EXPECT rather than ASSERT, so one failing row does not hide the rows after it.
        EXPECT_EQ(Log::redact(QString::fromUtf8(c.input)).toStdString(), std::string(c.expected))
            << "input: " << c.input;
    }
}

// Text that a caller has already redacted is redacted again when it is logged, so a second pass
// must find *** and leave the same ***.
TEST(LogRedactTest, RedactIsIdempotent)
{
    const QString once = Log::redact(QStringLiteral(R"({"password":"x"} token=y)"));
    EXPECT_EQ(Log::redact(once), once);
}

TEST(LogRedactTest, SecretKeyNamesMatchWhole)
{
    // Case does not matter, words may be joined by _, - or a capital letter, and a secret word may
    // follow another, as in userPassword.
    for (const char *key : {"password", "userPassword", "pwd", "PASSWD", "session_key", "sessionKey", "token",
                            "accessToken", "sign", "signature", "secret", "skey", "appkey", "api-key"})
        EXPECT_TRUE(Log::isSecretKey(QString::fromLatin1(key))) << key;
    for (const char *key : {"key", "ticket", "checkCode", "oldPwd", "newPwd", "loginPwd", "pushToken"})
        EXPECT_TRUE(Log::isSecretKey(QString::fromLatin1(key))) << key;
    // The secret word has to stand at the end as a word of its own: monkey only ends in the
    // letters of key, while key_id and pwdStatus go on after it.
    for (const char *key : {"monkey", "key_id", "user", "sig", "designer", "", "signal", "keyword", "pwdStatus"})
        EXPECT_FALSE(Log::isSecretKey(QString::fromLatin1(key))) << key;
}

TEST(LogRedactTest, MapsAreMaskedRecursively)
{
    // The secrets sit at the top, in a map within the map, and in a map within a list. The token
    // is the number 42, to show that a value that is not text comes back as the string *** too.
    const QVariantMap input{
        {QStringLiteral("user"), QStringLiteral("bob")},
        {QStringLiteral("password"), QStringLiteral("x")},
        {QStringLiteral("nested"), QVariantMap{{QStringLiteral("token"), 42}}},
        {QStringLiteral("list"), QVariantList{QVariantMap{{QStringLiteral("sign"), QStringLiteral("s")}}}},
    };
    const QVariantMap out = Log::redact(input);
    EXPECT_EQ(out.value(QStringLiteral("user")).toString(), QStringLiteral("bob"));
    EXPECT_EQ(out.value(QStringLiteral("password")).toString(), QStringLiteral("***"));
    EXPECT_EQ(out.value(QStringLiteral("nested")).toMap().value(QStringLiteral("token")).toString(),
              QStringLiteral("***"));
    EXPECT_EQ(out.value(QStringLiteral("list")).toList().first().toMap().value(QStringLiteral("sign")).toString(),
              QStringLiteral("***"));
}
