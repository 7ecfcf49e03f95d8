/*
 * Copies outside files into one folder under a free name, and tests whether a path really lies in
 * that folder.
 */
#include "ShareInbox.h"

#include "foundation/AppFolders.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

QString ShareInbox::folder()
{
    return AppFolders::documentsSubfolder(QStringLiteral("Inbox"));
}

QString ShareInbox::copyIn(const QString &path)
{
    const QFileInfo source(path);
    const QString inbox = folder();
    if (inbox.isEmpty() || !source.exists() || !source.isFile() || !source.isReadable())
        return {};
    const QDir dir(inbox);
    const QString base = source.completeBaseName();
    const QString suffix = source.suffix().isEmpty() ? QString() : QLatin1Char('.') + source.suffix();
    QString target = dir.filePath(source.fileName());
    // The link test matters because exists() follows links and is false for a dangling one. A
    // taken "a.tar.gz" becomes "a.tar-1.gz", then "a.tar-2.gz".
    for (int n = 1; QFileInfo::exists(target) || QFileInfo(target).isSymLink(); ++n)
        target = dir.filePath(QStringLiteral("%1-%2%3").arg(base).arg(n).arg(suffix));
    if (!QFile::copy(source.absoluteFilePath(), target))
        return {};
    return target;
}

bool ShareInbox::contains(const QString &path)
{
    if (path.isEmpty())
        return false;
    // Both sides are made canonical, so links and ".." are resolved before comparing; a missing
    // file gives an empty path.
    const QString inbox = QFileInfo(folder()).canonicalFilePath();
    const QString resolved = QFileInfo(path).canonicalFilePath();
    if (inbox.isEmpty() || resolved.isEmpty() || !QFileInfo(resolved).isFile())
        return false;
    // The added slash keeps a sibling folder such as "Inbox2" from matching.
    return resolved.startsWith(inbox + QLatin1Char('/'));
}
