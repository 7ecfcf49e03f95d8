/*
 * Cuts a date to whole seconds and reads its calendar fields from BaseTimeUtil, one conversion per
 * field call; when no components come back, a default set stands in.
 */
#include "QVRTimeUtilDate.h"

#include "BaseTimeUtil.h"

qint64 QVRTimeUtilDate::timeIntervalSince1970MS(const QDateTime &date)
{
    // Integer division drops the fraction toward zero: 1999 gives 1000, and -1500 gives -1000.
    return date.toMSecsSinceEpoch() / 1000 * 1000;
}

static BaseTimeUtil::DateComponents componentsOf(const QDateTime &date)
{
    return BaseTimeUtil::getComponent(QVRTimeUtilDate::timeIntervalSince1970MS(date))
        .value_or(BaseTimeUtil::DateComponents());
}

int QVRTimeUtilDate::year(const QDateTime &date) { return componentsOf(date).year; }
int QVRTimeUtilDate::month(const QDateTime &date) { return componentsOf(date).month; }
int QVRTimeUtilDate::day(const QDateTime &date) { return componentsOf(date).day; }
int QVRTimeUtilDate::hour(const QDateTime &date) { return componentsOf(date).hour; }
int QVRTimeUtilDate::minute(const QDateTime &date) { return componentsOf(date).minute; }
int QVRTimeUtilDate::second(const QDateTime &date) { return componentsOf(date).second; }
