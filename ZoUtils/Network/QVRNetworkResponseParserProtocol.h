#pragma once

// What a response object offers its callers: success, the error text, and
// the records made from the answer. The base network module fills
// responseString and param when the class implements the setters.

#include "Foundation/QVRJsonModel.h"

#include <QList>
#include <QMetaObject>
#include <QString>
#include <QVariant>
#include <memory>
#include <optional>

class QVRNetworkResponseParserProtocol {
public:
    virtual ~QVRNetworkResponseParserProtocol() = default;

    // Records of the class `cls` (a QVR_MODEL class) made from the answer;
    // std::nullopt when the answer holds no list.
    virtual std::optional<QList<QVRJsonModelPtr>> getArrayObjects(const QMetaObject *cls) const = 0;
    // One record of the class `cls` made from the answer, or null.
    virtual QVRJsonModelPtr getSingleObject(const QMetaObject *cls) const = 0;
    // The error shown to the user (the server's message); invalid for none.
    virtual QVariant getErrorObject() const = 0;
    virtual bool isSuccess() const = 0;

    // Optional members: the defaults keep nothing.
    virtual QString responseString() const { return QString(); }
    virtual void setResponseString(const QString &responseString) {}
    virtual QVRJsonModelPtr param() const { return nullptr; }
    virtual void setParam(const QVRJsonModelPtr &param) {}
};

using QVRResponsePtr = std::shared_ptr<QVRNetworkResponseParserProtocol>;
