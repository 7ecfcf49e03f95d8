#pragma once

// A file a progress entry carries, as the project feeds list it: its key,
// name, type (1 picture, 2 voice, 3 video, 4 other) and size in KB.

#include <QJsonObject>
#include <QString>

class FakeGateway;

namespace GatewayProgressFiles {

// Empty when the gateway holds no such file.
QJsonObject fileFor(const FakeGateway &gateway, const QString &key);

}  // namespace GatewayProgressFiles
