#pragma once

// A failure that did not come from the server's own answer, handed to failed
// blocks and failed handlers.

#include "Network/QVRNetworkResponseParserProtocol.h"

#include <QString>

class QVRNetErrorModel : public QVRNetworkResponseParserProtocol {
public:
    enum Code : uint {
        OtherFailure = 0,      // any other transport failure
        NoNetwork = 1,         // the network test failed before anything was sent
        Duplicate = 2,         // an equal request is on the shared request queue
        RequestNotBuilt = 3,   // the HTTP client could not create the request
        NotJson = 4,           // the answer is not JSON
        TimedOut = 5,          // the request timed out
        Cancelled = 6,         // finished, but reports itself cancelled
        FileMissing = 7,       // no address was found for a file key
        HttpStatus = 8,        // the answer's HTTP status was outside 2xx
        SessionRefused = 9,    // HTTP 401: the server does not know (or no longer knows) the session
    };

    QVRNetErrorModel() = default;
    QVRNetErrorModel(uint errorCode, const QVRJsonModelPtr &param, const QString &msg = QString());
    static std::shared_ptr<QVRNetErrorModel> create(uint errorCode, const QVRJsonModelPtr &param,
                                                    const QString &msg = QString());

    uint errorCode = OtherFailure;
    QString msg;
    // Known not to have reached the server (no network, a refused
    // connection, an unknown host): a resend cannot make a copy.
    bool neverReached = false;
    // A reason the server gave that the user may be shown (a refused file
    // lookup); the error object when set, else there is none.
    QString shownReason;

    // Always "-1", whatever was stored.
    QString ret() const;
    void setRet(const QString &ret);

    std::optional<QList<QVRJsonModelPtr>> getArrayObjects(const QMetaObject *cls) const override;
    QVRJsonModelPtr getSingleObject(const QMetaObject *cls) const override;
    QVariant getErrorObject() const override;
    bool isSuccess() const override;
    QString responseString() const override;
    void setResponseString(const QString &responseString) override;
    QVRJsonModelPtr param() const override;
    void setParam(const QVRJsonModelPtr &param) override;

private:
    QVRJsonModelPtr m_param;
    QString m_responseString;
};

// The text of the duplicate refusal and of a file key without address.
inline const QString kQVRDuplicateRequestMessage = QStringLiteral("重复提交请求.");
inline const QString kQVRFileMissingMessage = QStringLiteral("文件资源不存在");
// The text of a refused session.
inline const QString kQVRSessionRefusedMessage = QStringLiteral("登录已失效，请重新登录");
