#pragma once

// The row contract of the conversation list and the module message lists:
// what a list cell draws of a row and what the row does when swiped. The
// conversation-list row (PelmoMsgGroupData) and each module's list record
// adopt it.
//
// The stored values are reached through the *Value accessors so that a
// record keeps its plain Q_PROPERTY members.

#include "Core/Model/Message/PelmoImageStruct.h"

#include <QString>
#include <QStringList>

class PelmoMessageGroupDisplayProtocol {
public:
    virtual ~PelmoMessageGroupDisplayProtocol() = default;

    virtual QString displayTitle() const = 0;
    // 1 draws the count in the badge's second style.
    virtual quint64 badgeType() const = 0;
    // An empty `image` means no image.
    virtual PelmoImageStruct displayImage() const = 0;
    virtual void calculateUnReadCount() = 0;
    virtual void calculateNotReadCount() = 0;
    virtual void markReadedAlready() = 0;
    virtual void deleteMessages() = 0;
    // The swipe button titles, in order.
    virtual QStringList rightButtons() const = 0;

    virtual QString lastMessageValue() const = 0;
    virtual void setLastMessageValue(const QString &value) = 0;
    virtual QString currentTimeValue() const = 0;
    virtual void setCurrentTimeValue(const QString &value) = 0;
    virtual int unReadCountValue() const = 0;
    virtual bool fixedValue() const = 0;
    virtual void setFixedValue(bool value) = 0;
    virtual qint64 sortIndexValue() const = 0;
    virtual void setSortIndexValue(qint64 value) = 0;
    virtual bool shouldCalculateAgainValue() const = 0;
    virtual void setShouldCalculateAgainValue(bool value) = 0;
};
