#pragma once

// The pictures of the browser and QR screens (":/public/<name>.svg").

#include <QImage>
#include <QString>

QImage publicImage(const QString &name);
