#pragma once

// Stands between a control or gesture recogniser and a block: registered
// as the target of the object's signals, it calls the block with the sender.

#include <QObject>
#include <functional>

class QVRControlEventHandle : public QObject {
    Q_OBJECT
public:
    using Block = std::function<void(QObject *sender)>;

    explicit QVRControlEventHandle(QObject *parent = nullptr)
        : QObject(parent)
    {
    }

    Block block;
    // The control-event mask it was registered for (unused for recognisers).
    quint32 event = 0;

public slots:
    // Calls the block with the signal's sender.
    void invokeBlock() { invokeBlockWithSender(sender()); }

public:
    void invokeBlockWithSender(QObject *sender)
    {
        if (block)
            block(sender);
    }
};
