#pragma once

// Folder, file and date helpers of the database stack. Paths are under the
// app's documents folder.

#include <QDateTime>
#include <QString>
#include <QStringList>
#include <QVariant>

class QVRDateFormatter;

class QVRDBUtils {
public:
    static QString getDocumentPath();
    // Documents plus the sub-path, created with its parents; on failure logs
    // "create dir error: ..." and still answers the path.
    static QString getDirectoryForDocuments(const QString &dir);
    static QString getPathForDocuments(const QString &filename);
    static QString getPathForDocuments(const QString &filename, const QString &inDir);
    static bool isFileExists(const QString &filepath);
    static bool deleteWithFilepath(const QString &filepath);
    // Null list when the folder cannot be read.
    static QStringList getFilenamesWithDir(const QString &dir);
    // True for no value, a value that is not text, and blank text.
    static bool checkStringIsEmpty(const QVariant &value);
    // True for no value: invalid, null, or a null text or data.
    static bool isNoneValue(const QVariant &value);
    // True when the name is a plain file name that stays in its folder.
    static bool isSafeFileName(const QString &name);

    static const QVRDateFormatter &getDBDateFormat();
    static QString stringWithDate(const QDateTime &date);
    static QDateTime dateWithString(const QString &text);
};
