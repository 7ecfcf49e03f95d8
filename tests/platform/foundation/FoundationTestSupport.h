#pragma once

// Helpers the foundation tests share.

#include <QFile>
#include <QMutex>
#include <QString>
#include <QStringList>

#include <sys/stat.h>

// The permission bits of a file, or -1 when it is missing.
inline int modeOf(const QString &path)
{
    struct stat st {};
    if (::stat(QFile::encodeName(path).constData(), &st) != 0)
        return -1;
    return int(st.st_mode & 0777);
}

// Lines written to the log while capture() is its sink.
inline QMutex g_mutex;
inline QStringList g_lines;

inline void capture(const QString &line)
{
    QMutexLocker locker(&g_mutex);
    g_lines.append(line);
}
