#pragma once

// What a conversation row needs of its record: chat and discussion messages
// and the progress entries of work items adopt it, so the line cell draws
// any of them.

#include <QString>
#include <QtGlobal>

class PelmoDisplayDataProtocol {
public:
    virtual ~PelmoDisplayDataProtocol() = default;

    // Milliseconds since 1970.
    virtual qint64 displayTime() const = 0;
    virtual bool shouldShowTime() const = 0;
    // 1: shown as a line instead of a bubble.
    virtual quint64 displayType() const = 0;
    virtual void setDisplayType(quint64 value) = 0;
    virtual QString displayText() const = 0;
    virtual void setDisplayText(const QString &value) = 0;
};
