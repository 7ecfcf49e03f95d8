/*
 * Keeps the shared opener in one slot, asks xdg-mime in a child process about schemes, and leaves
 * opening to QDesktopServices.
 */
#include "UrlOpener.h"

#include <QDesktopServices>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>

namespace {
std::shared_ptr<UrlOpener> &urlOpenerSlot()
{
    static std::shared_ptr<UrlOpener> s;
    return s;
}
}  // namespace

UrlOpener::~UrlOpener() = default;

std::shared_ptr<UrlOpener> UrlOpener::shared()
{
    // An empty slot, on first use or after a null was set, gets a new desktop opener.
    if (!urlOpenerSlot())
        urlOpenerSlot() = std::make_shared<DesktopUrlOpener>();
    return urlOpenerSlot();
}

void UrlOpener::setShared(std::shared_ptr<UrlOpener> opener)
{
    urlOpenerSlot() = std::move(opener);
}

bool DesktopUrlOpener::canOpenScheme(const QString &scheme) const
{
    // Only plain scheme names reach the command line.
    static const QRegularExpression plain(QStringLiteral("^[a-z][a-z0-9+.-]*$"));
    if (!plain.match(scheme).hasMatch())
        return false;
    const QString tool = QStandardPaths::findExecutable(QStringLiteral("xdg-mime"));
    if (tool.isEmpty())
        return false;
    QProcess process;
    process.start(tool, {QStringLiteral("query"), QStringLiteral("default"), QStringLiteral("x-scheme-handler/") + scheme});
    // This blocks the caller for up to two seconds; a tool that hangs is killed and the scheme
    // counts as unhandled.
    if (!process.waitForFinished(2000)) {
        process.kill();
        process.waitForFinished(500);
        return false;
    }
    // Exit code 0 with empty output means that no default handler is set.
    return process.exitCode() == 0 && !process.readAllStandardOutput().trimmed().isEmpty();
}

bool DesktopUrlOpener::openUrl(const QUrl &url)
{
    return QDesktopServices::openUrl(url);
}
