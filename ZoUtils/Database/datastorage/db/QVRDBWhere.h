#pragma once

// A condition of a search, count, update or delete, in one of three forms:
// - constant SQL text (without "where"), for conditions that hold no outside
//   value: QVRDBWhere("readed=0");
// - SQL text with "?" marks and the values to bind:
//   QVRDBWhere("mid=? and coId=?", {mid, coId});
// - a dictionary, column name to value; a list value means "one of", an
//   empty list drops the column, the columns are joined with "and" in key
//   order; all values are bound. A dictionary whose every value is an empty
//   list matches nothing.

#include <QString>
#include <QVariantList>
#include <QVariantMap>

class QVRDBWhere {
public:
    QVRDBWhere() = default;
    QVRDBWhere(const QString &text);
    QVRDBWhere(const char *text);
    QVRDBWhere(const QString &text, const QVariantList &arguments);
    QVRDBWhere(const QVariantMap &dictionary);

    bool isDictionary() const { return isDictionary_; }
    QString text() const { return text_; }
    QVariantList arguments() const { return arguments_; }
    QVariantMap dictionary() const { return dictionary_; }

    // True when it puts no condition at all (empty or blank text, empty
    // dictionary).
    bool isEmpty() const;

    // The condition text (without "where") and the values to bind; an empty
    // text for no condition.
    QString sql(QVariantList *values) const;

    // Dictionary condition text; appends the values to bind. "0" when every
    // value is an empty list.
    static QString dictionaryToSqlWhere(const QVariantMap &dictionary, QVariantList &values);

private:
    QString text_;
    QVariantList arguments_;
    QVariantMap dictionary_;
    bool isDictionary_ = false;
};
