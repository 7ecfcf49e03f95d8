#pragma once

// Small test implementations of the network protocols: a parameter record,
// a response record, a configurator that posts the gateway's envelope, and
// handlers that log their calls.

#include "Foundation/QVRJsonModel.h"
#include "Network/QVRFileProtocol.h"
#include "Network/QVRHttpRequest.h"
#include "Network/QVRNetworkParamProtocol.h"
#include "Network/QVRNetworkResponseHandleProtocol.h"
#include "Network/QVRNetworkResponseParserProtocol.h"
#include "Network/QVRRequestConfigurationProtocol.h"

#include <QStringList>
#include <QVariantMap>
#include <functional>

class TestParam : public QVRJsonModel, public QVRNetworkParamProtocol {
    Q_GADGET
    QVR_MODEL(TestParam)
    Q_PROPERTY(int itype MEMBER itype)
    Q_PROPERTY(QVariantMap params MEMBER params)
public:
    int itype = 0;
    QVariantMap params;

    static std::shared_ptr<TestParam> make(int itype, const QVariantMap &params = {});
    bool isEqual(const QVRJsonModel &other) const override;
};

class TestResponse : public QVRJsonModel, public QVRNetworkResponseParserProtocol {
    Q_GADGET
    QVR_MODEL(TestResponse)
    Q_PROPERTY(QString ret MEMBER ret)
    Q_PROPERTY(QString msg MEMBER msg)
    Q_PROPERTY(QVariant object MEMBER object)
public:
    QString ret;
    QString msg;
    QVariant object;
    QString text;
    QVRJsonModelPtr requestParam;

    std::optional<QList<QVRJsonModelPtr>> getArrayObjects(const QMetaObject *cls) const override;
    QVRJsonModelPtr getSingleObject(const QMetaObject *cls) const override;
    QVariant getErrorObject() const override { return msg; }
    bool isSuccess() const override { return ret.toInt() >= 0; }
    QString responseString() const override { return text; }
    void setResponseString(const QString &value) override { text = value; }
    QVRJsonModelPtr param() const override { return requestParam; }
    void setParam(const QVRJsonModelPtr &value) override { requestParam = value; }
};

class TestFile : public QVRJsonModel, public QVRFileProtocol {
    Q_GADGET
    QVR_MODEL(TestFile)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString name MEMBER name)
public:
    QString url;
    QString name;
    QString fileURL() const override { return url; }
    QString fileName() const override { return name; }

    static std::shared_ptr<TestFile> make(const QString &url, const QString &name)
    {
        auto file = std::make_shared<TestFile>();
        file->url = url;
        file->name = name;
        return file;
    }
};

// Posts the pairs of a TestParam as the gateway's envelope ("s": Base64 of
// the gzip of the sorted, signed pairs). Options shape the request.
class EnvelopeConfigurator : public QVRRequestConfigurationProtocol {
public:
    explicit EnvelopeConfigurator(const QString &baseUrl) : m_baseUrl(baseUrl) {}
    QVRHttpRequestPtr configuration(const QVRJsonModelPtr &param) override;

    QString endpoint = QStringLiteral("gateWay.do");
    QString urlOverride;      // used instead of base + endpoint when set
    QString method;           // set on the request when not empty
    double timeOut = 60;
    bool storeParam = true;   // whether the request carries the parameter object
    // Extra set-up of each request (file parts...).
    std::function<void(QVRHttpRequest &)> prepare;
    int built = 0;

    static QByteArray envelope(const QVariantMap &pairs);

private:
    QString m_baseUrl;
};

// Appends "<name>:<code or ret>" to a shared log and answers `answer`.
class LoggingHandle : public QVRNetworkResponseHandleProtocol {
public:
    LoggingHandle(QString name, QStringList *log, bool answer = false)
        : m_name(std::move(name)), m_log(log), m_answer(answer) {}
    bool handle(const QVRResponsePtr &response, const QVRJsonModelPtr &param) override;
    QVRJsonModelPtr lastParam;
    int calls = 0;
    bool onMainThread = true;

private:
    QString m_name;
    QStringList *m_log;
    bool m_answer;
};

// "err<code>", "ret<ret>" or "null" for what a block or handler received.
QString describeResponse(const QVRResponsePtr &response);
