/*
 * Keeps the shared opener and implements the desktop one, which asks xdg-mime for a default
 * application and opens files through QDesktopServices. canOpen() is a blocking query; open() does
 * not depend on its answer.
 */
#include "DocumentOpener.h"

#include <QDesktopServices>
#include <QFileInfo>
#include <QMimeDatabase>
#include <QProcess>
#include <QStandardPaths>
#include <QUrl>

namespace {
std::shared_ptr<DocumentOpener> &documentOpenerSlot()
{
    static std::shared_ptr<DocumentOpener> s;
    return s;
}
}  // namespace

DocumentOpener::~DocumentOpener() = default;

std::shared_ptr<DocumentOpener> DocumentOpener::shared()
{
    if (!documentOpenerSlot())
        documentOpenerSlot() = std::make_shared<DesktopDocumentOpener>();
    return documentOpenerSlot();
}

void DocumentOpener::setShared(std::shared_ptr<DocumentOpener> opener)
{
    documentOpenerSlot() = std::move(opener);
}

bool DesktopDocumentOpener::canOpen(const QString &path) const
{
    if (!QFileInfo(path).isFile())
        return false;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return false;
    // The MIME name comes from our own database, never from the file name.
    const QString mime = QMimeDatabase().mimeTypeForFile(path).name();
    QProcess process;
    process.start(tool, {QStringLiteral("query"), QStringLiteral("default"), mime});
    // Blocks for up to 2 seconds, then up to 500 ms more so that the killed process ends before
    // its QProcess is destroyed.
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(500);
        return false;
    }
    // A type without a default application gives blank output, so the exit code alone does not
    // decide.
    return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
}

bool DesktopDocumentOpener::open(const QString &path)
{
    return QFileInfo(path).isFile() && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
