#include "SqliteUtil.h"

#include "foundation/Log.h"

#include <QFile>
#include <sqlite3.h>

SqliteUtil::SqliteUtil(const QString &fileName)
{
    const QByteArray path = QFile::encodeName(fileName);
    sqlite3 *db = nullptr;
    const int rc = sqlite3_open_v2(path.constData(), &db, SQLITE_OPEN_READONLY, nullptr);
    if (rc != SQLITE_OK) {
        Log::error(QStringLiteral("数据库打开失败！ %1").arg(db ? QString::fromUtf8(sqlite3_errmsg(db)) : QString()));
        sqlite3_close(db);
        return;
    }
    m_db = db;
}

SqliteUtil::~SqliteUtil()
{
    if (m_db)
        sqlite3_close(m_db);
}

std::optional<QVariantList> SqliteUtil::fetch(const QString &query)
{
    return fetch(query, {});
}

std::optional<QVariantList> SqliteUtil::fetch(const QString &query, const QVariantList &values)
{
    sqlite3_stmt *statement = nullptr;
    const QByteArray text = query.toUtf8();
    if (!m_db || sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &statement, nullptr) != SQLITE_OK) {
        Log::error(QStringLiteral("查询出错！ %1").arg(m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString()));
        sqlite3_finalize(statement);
        return std::nullopt;
    }
    for (int i = 0; i < values.size(); ++i) {
        const QVariant &value = values.at(i);
        const auto type = value.typeId();
        if (type == QMetaType::Int || type == QMetaType::LongLong || type == QMetaType::UInt
            || type == QMetaType::ULongLong) {
            sqlite3_bind_int64(statement, i + 1, value.toLongLong());
        } else {
            const QByteArray bytes = value.toString().toUtf8();
            sqlite3_bind_text(statement, i + 1, bytes.constData(), int(bytes.size()), SQLITE_TRANSIENT);
        }
    }
    QVariantList list;
    int rc = SQLITE_ROW;
    while ((rc = sqlite3_step(statement)) == SQLITE_ROW) {
        if (m_delegate)
            m_delegate->fetchData(list, statement);
    }
    if (rc != SQLITE_DONE)
        Log::warning(QStringLiteral("SqliteUtil: rows ended early: %1").arg(QString::fromUtf8(sqlite3_errmsg(m_db))));
    sqlite3_finalize(statement);
    return list;
}
