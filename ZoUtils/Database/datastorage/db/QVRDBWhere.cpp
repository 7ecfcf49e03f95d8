/*
 * Holds a search condition as SQL text with arguments or as a dictionary of columns and values.
 * sql() renders either form and appends the values in the order of their placeholders.
 */
#include "QVRDBWhere.h"

QVRDBWhere::QVRDBWhere(const QString &text)
    : text_(text)
{
}

QVRDBWhere::QVRDBWhere(const char *text)
    : text_(QString::fromUtf8(text))
{
}

QVRDBWhere::QVRDBWhere(const QString &text, const QVariantList &arguments)
    : text_(text)
    , arguments_(arguments)
{
}

QVRDBWhere::QVRDBWhere(const QVariantMap &dictionary)
    : dictionary_(dictionary)
    , isDictionary_(true)
{
}

bool QVRDBWhere::isEmpty() const
{
    // A dictionary whose one value is an empty list is not empty here, so it still yields a
    // condition.
    if (isDictionary_)
        return dictionary_.isEmpty();
    return text_.trimmed().isEmpty();
}

QString QVRDBWhere::sql(QVariantList *values) const
{
    // Returns before touching values, so arguments given with blank text are not bound.
    if (isEmpty())
        return QString();
    if (isDictionary_)
        return dictionaryToSqlWhere(dictionary_, *values);
    // Appended, so values that the caller collected earlier keep their places.
    values->append(arguments_);
    return text_;
}

QString QVRDBWhere::dictionaryToSqlWhere(const QVariantMap &dictionary, QVariantList &values)
{
    QString where;
    // QVariantMap iterates in key order, so a = 5 and b = [1, 2] give " a=? and b in(?,?)" with 5,
    // 1, 2. Keys enter the text unchanged and have to be column names.
    for (auto it = dictionary.constBegin(); it != dictionary.constEnd(); ++it) {
        const QVariant &value = it.value();
        const bool isList = value.metaType().id() == QMetaType::QVariantList
                            || value.metaType().id() == QMetaType::QStringList;
        if (isList) {
            const QVariantList list = value.toList();
            if (list.isEmpty())
                continue;
            if (!where.isEmpty())
                where += QLatin1String(" and");
            where += QStringLiteral(" %1 in(").arg(it.key());
            for (int i = 0; i < list.size(); ++i) {
                where += i ? QLatin1String(",?") : QLatin1String("?");
                values.append(list.at(i));
            }
            where += QLatin1Char(')');
        } else {
            where += where.isEmpty() ? QStringLiteral(" %1=?").arg(it.key())
                                     : QStringLiteral(" and %1=?").arg(it.key());
            values.append(value);
        }
    }
    // Every value an empty list: "one of nothing" matches no row.
    if (where.isEmpty())
        where = QStringLiteral(" 0");
    return where;
}
