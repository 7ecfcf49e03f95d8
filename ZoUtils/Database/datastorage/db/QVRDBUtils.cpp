/*
 * Builds paths under the documents folder, creates, lists and deletes what lies there, tests
 * variants for a value, and turns dates into column text and back. The path builders join names
 * without checking them, so a caller with a name from outside asks isSafeFileName first, as
 * recordFilePath does.
 */
#include "QVRDBUtils.h"

#include "QVRDateFormatter.h"
#include "foundation/AppFolders.h"
#include "foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString QVRDBUtils::getDocumentPath()
{
    return AppFolders::documents();
}

QString QVRDBUtils::getDirectoryForDocuments(const QString &dir)
{
    // filePath() returns an absolute argument unchanged, so dir has to be relative to stay under
    // documents.
    const QString path = QDir(getDocumentPath()).filePath(dir);
    if (!AppFolders::ensureFolder(path))
        Log::warning(QStringLiteral("create dir error: cannot create %1").arg(path));
    return path;
}

QString QVRDBUtils::getPathForDocuments(const QString &filename)
{
    return QDir(getDocumentPath()).filePath(filename);
}

QString QVRDBUtils::getPathForDocuments(const QString &filename, const QString &inDir)
{
    return QDir(getDirectoryForDocuments(inDir)).filePath(filename);
}

bool QVRDBUtils::isFileExists(const QString &filepath)
{
    return !filepath.isEmpty() && QFileInfo::exists(filepath);
}

bool QVRDBUtils::deleteWithFilepath(const QString &filepath)
{
    const QFileInfo info(filepath);
    // A link to a folder goes to QFile::remove instead, so the folder it points to is not emptied.
    if (info.isDir() && !info.isSymLink())
        return QDir(filepath).removeRecursively();
    return QFile::remove(filepath);
}

QStringList QVRDBUtils::getFilenamesWithDir(const QString &dir)
{
    QDir folder(dir);
    if (!folder.exists())
        return QStringList();
    return folder.entryList(QDir::Files | QDir::Dirs | QDir::NoDotAndDotDot | QDir::Hidden | QDir::System);
}

bool QVRDBUtils::checkStringIsEmpty(const QVariant &value)
{
    // Numbers count as empty too: 5 and "  " give true, " a " gives false.
    if (!value.isValid() || value.isNull() || value.metaType().id() != QMetaType::QString)
        return true;
    return value.toString().trimmed().isEmpty();
}

bool QVRDBUtils::isNoneValue(const QVariant &value)
{
    if (!value.isValid() || value.isNull())
        return true;
    // A variant holding a null QString is not null itself, so the content is asked as well. Empty
    // text that is not null counts as a value.
    if (value.metaType().id() == QMetaType::QString)
        return value.toString().isNull();
    if (value.metaType().id() == QMetaType::QByteArray)
        return value.toByteArray().isNull();
    return false;
}

bool QVRDBUtils::isSafeFileName(const QString &name)
{
    // Just the exact names "." and ".." are refused, so "a..b" passes.
    return !name.isEmpty() && name != QLatin1String(".") && name != QLatin1String("..")
           && !name.contains(QLatin1Char('/')) && !name.contains(QLatin1Char('\\')) && !name.contains(QChar(0));
}

const QVRDateFormatter &QVRDBUtils::getDBDateFormat()
{
    // Built once, on first use. The pattern has no milliseconds or time zone, so neither is in the
    // stored text.
    static const QVRDateFormatter formatter(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
    return formatter;
}

QString QVRDBUtils::stringWithDate(const QDateTime &date)
{
    return getDBDateFormat().stringFromDate(date);
}

QDateTime QVRDBUtils::dateWithString(const QString &text)
{
    return getDBDateFormat().dateFromString(text);
}
