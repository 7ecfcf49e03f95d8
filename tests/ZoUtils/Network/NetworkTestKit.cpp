/*
 * Builds the requests and records the answers that network tests work with. A TestParam goes into
 * configuration(), which adds its itype to the pairs, has envelope() sign, gzip and encode them,
 * and posts the result as the form value "s". On the way back, handle() shortens each response
 * through describeResponse() to a short code, so a test can compare a whole run with a list of
 * strings.
 */
#include "NetworkTestKit.h"

#include "Network/QVRNetErrorModel.h"

#include "foundation/Dispatch.h"

#include <QCryptographicHash>
#include <QStringList>
#include <QUrl>

#include <zlib.h>

QVR_MODEL_DEFINE(TestParam)
QVR_MODEL_DEFINE(TestResponse)
QVR_MODEL_DEFINE(TestFile)

std::shared_ptr<TestParam> TestParam::make(int itype, const QVariantMap &params)
{
    auto param = std::make_shared<TestParam>();
    param->itype = itype;
    param->params = params;
    return param;
}

bool TestParam::isEqual(const QVRJsonModel &other) const
{
    // The pointer form of the cast gives null for a model of another type, so such a model is
    // unequal and nothing is thrown.
    auto that = dynamic_cast<const TestParam *>(&other);
    return that && that->itype == itype && that->params == params;
}

std::optional<QList<QVRJsonModelPtr>> TestResponse::getArrayObjects(const QMetaObject *) const
{
    return std::nullopt;
}

QVRJsonModelPtr TestResponse::getSingleObject(const QMetaObject *cls) const
{
    if (object.typeId() != QMetaType::QVariantMap)
        return nullptr;
    return QVRJsonModel::objectFromDictionary(cls, object.toMap());
}

QByteArray EnvelopeConfigurator::envelope(const QVariantMap &pairs)
{
    // QVariantMap iterates in key order, so the text and its sign don't depend on insertion order.
    // Only values are percent-encoded: b=1 and a="x&y" give "a=x%26y&b=1".
    QStringList parts;
    for (auto it = pairs.cbegin(); it != pairs.cend(); ++it)
        parts << it.key() + QLatin1Char('=') + QString::fromUtf8(QUrl::toPercentEncoding(it.value().toString()));
    const QString text = parts.join(QLatin1Char('&'));
    // The digest covers the joined pairs alone, so it has to be taken before "&sign=" is appended.
    const QString sign = QString::fromLatin1(
        QCryptographicHash::hash(text.toUtf8(), QCryptographicHash::Md5).toHex());
    const QByteArray plain = (text + QStringLiteral("&sign=") + sign).toUtf8();

    z_stream stream{};
    // Window bits of 31 are 15 plus 16, which makes zlib write a gzip header and trailer.
    deflateInit2(&stream, Z_DEFAULT_COMPRESSION, Z_DEFLATED, 31, 8, Z_DEFAULT_STRATEGY);
    // The bound leaves room for the whole stream, so one deflate() call with Z_FINISH is enough.
    QByteArray out(int(deflateBound(&stream, uLong(plain.size()))), Qt::Uninitialized);
    stream.next_in = reinterpret_cast<Bytef *>(const_cast<char *>(plain.constData()));
    stream.avail_in = uInt(plain.size());
    stream.next_out = reinterpret_cast<Bytef *>(out.data());
    stream.avail_out = uInt(out.size());
    deflate(&stream, Z_FINISH);
    out.resize(qsizetype(stream.total_out));
    deflateEnd(&stream);
    return out.toBase64();
}

QVRHttpRequestPtr EnvelopeConfigurator::configuration(const QVRJsonModelPtr &param)
{
    auto p = std::dynamic_pointer_cast<TestParam>(param);
    if (!p)
        return nullptr;
    ++built;
    // Base and endpoint are joined as they are, so the base URL has to bring its own trailing
    // slash.
    const QUrl url(urlOverride.isEmpty() ? m_baseUrl + endpoint : urlOverride);
    auto request = QVRHttpRequest::formRequestWithURL(url);
    // Working on a copy keeps "itype" out of the caller's params; an "itype" already there is
    // replaced.
    QVariantMap pairs = p->params;
    pairs.insert(QStringLiteral("itype"), p->itype);
    request->setPostValue(QStringLiteral("s"), QString::fromLatin1(envelope(pairs)));
    request->setTimeOutSeconds(timeOut);
    request->setShouldAttemptPersistentConnection(false);
    if (!method.isEmpty())
        request->setRequestMethod(method);
    if (storeParam)
        request->setParam(param);
    // Runs last, so it can change anything set above.
    if (prepare)
        prepare(*request);
    return request;
}

bool LoggingHandle::handle(const QVRResponsePtr &response, const QVRJsonModelPtr &param)
{
    ++calls;
    lastParam = param;
    // Stays false once a single call came from another thread.
    if (!isMainThread())
        onMainThread = false;
    if (m_log)
        m_log->append(m_name + QLatin1Char(':') + describeResponse(response));
    return m_answer;
}

QString describeResponse(const QVRResponsePtr &response)
{
    if (!response)
        return QStringLiteral("null");
    if (auto error = std::dynamic_pointer_cast<QVRNetErrorModel>(response))
        return QStringLiteral("err%1").arg(error->errorCode);
    if (auto answer = std::dynamic_pointer_cast<TestResponse>(response))
        return QStringLiteral("ret%1").arg(answer->ret);
    return QStringLiteral("other");
}
