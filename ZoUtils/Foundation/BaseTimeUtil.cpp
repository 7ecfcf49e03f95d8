#include "BaseTimeUtil.h"

#include "QVRTimeUtilDate.h"

#include <QDateTime>
#include <QRandomGenerator>

QString BaseTimeUtil::now()
{
    return QString::number(QVRTimeUtilDate::timeIntervalSince1970MS(QDateTime::currentDateTime()));
}

QString BaseTimeUtil::nowString()
{
    const QDate today = QDate::currentDate();
    return QString::asprintf("%4d%2d%2d", today.year(), today.month(), today.day());
}

QString BaseTimeUtil::nowStringWithRandom()
{
    const quint32 random = QRandomGenerator::global()->generate() % 1000000u;
    return QStringLiteral("%1_%2").arg(nowString()).arg(random);
}

std::optional<BaseTimeUtil::DateComponents> BaseTimeUtil::getComponent(qint64 milliseconds)
{
    if (milliseconds == 0)
        return std::nullopt;
    const qint64 seconds = milliseconds / 1000;  // C++ division drops the fraction toward zero
    const QDateTime local = QDateTime::fromSecsSinceEpoch(seconds).toLocalTime();
    const QDate date = local.date();
    const QTime time = local.time();
    DateComponents c;
    c.year = date.year();
    c.month = date.month();
    c.day = date.day();
    c.hour = time.hour();
    c.minute = time.minute();
    c.second = time.second();
    c.weekday = date.dayOfWeek() % 7 + 1;  // Qt: Monday 1 .. Sunday 7
    const int jan1Weekday = QDate(date.year(), 1, 1).dayOfWeek() % 7;  // Sunday 0
    c.weekOfYear = (date.dayOfYear() - 1 + jan1Weekday) / 7 + 1;
    return c;
}
