#pragma once

#include <QString>

class QObject;

// The board reports to the panel and the panel to the server, each with
// itself as the sender.
class KDShakeShareTextBoardDelegate {
public:
    virtual ~KDShakeShareTextBoardDelegate() = default;
    virtual void shakeShareTextBoardCloseAction(QObject *sender) = 0;
    virtual void shakeShareTextBoardShareAction(QObject *sender, const QString &type, const QString &text) = 0;
};
