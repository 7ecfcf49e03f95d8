/*
 * Hands text messages to the desktop through an "sms:" link and keeps the one composer the program
 * shares. Callers get it from shared(), ask canSendText(), then call present(), which filters the
 * recipients through dialable() before building the link. The shared pointer is read and replaced
 * under one lock.
 */
#include "MessageComposer.h"

#include "UIKit/QVRLinkShowTool.h"
#include "foundation/Log.h"

#include <QDir>
#include <QFile>
#include <QStandardPaths>
#include <QUrl>
#include <QUrlQuery>
#include <mutex>

namespace {

// Whether the desktop names a program for "sms:" addresses: the opener
// Qt hands links to, and the scheme in the desktop's association files.
// Read once; the files are small.
bool desktopHandlesTexts()
{
    // The search runs on the first call and its result holds until the program ends, so a handler
    // installed meanwhile is not noticed.
    static const bool handles = [] {
        if (QStandardPaths::findExecutable(QStringLiteral("xdg-open")).isEmpty())
            return false;
        QStringList folders = QStandardPaths::standardLocations(QStandardPaths::ApplicationsLocation);
        folders += QStandardPaths::standardLocations(QStandardPaths::GenericConfigLocation);
        for (const QString &folder : std::as_const(folders))
            for (const char *name : {"mimeapps.list", "defaults.list", "mimeinfo.cache"}) {
                QFile file(QDir(folder).filePath(QLatin1String(name)));
                // Files over 1 MiB are skipped, as are those that are absent or cannot be opened.
                if (file.size() > (1 << 20) || !file.open(QIODevice::ReadOnly))
                    continue;
                while (!file.atEnd()) {
                    const QByteArray line = file.readLine().trimmed();
                    // The prefix is 21 characters long, so a longer line names at least one
                    // program; an entry with nothing after "=" does not count.
                    if (line.startsWith("x-scheme-handler/sms=") && line.size() > 21)
                        return true;
                }
            }
        Log::info(QStringLiteral("composer: the desktop has no handler for text messages"));
        return false;
    }();
    return handles;
}

class DesktopMessageComposer : public MessageComposer {
public:
    bool canSendText() const override { return desktopHandlesTexts(); }
    // Unusable recipients are dropped and the rest still go out: "555 0100" and "abc" give
    // "sms:5550100" plus the body.
    void present(ViewController *, const QStringList &recipients, const QString &body, Finished finished) override
    {
        QStringList numbers;
        for (const QString &recipient : recipients) {
            const QString number = dialable(recipient);
            if (!number.isEmpty())
                numbers << number;
        }
        if (numbers.isEmpty()) {
            Log::warning(QStringLiteral("composer: no usable number; nothing handed over"));
        } else {
            QUrl url(QStringLiteral("sms:") + numbers.join(QLatin1Char(',')));
            QUrlQuery query;
            query.addQueryItem(QStringLiteral("body"), body);
            url.setQuery(query);
            QVRLinkShowTool::openUrl(url);
        }
        // Called before present() returns, and with false even after a handover, because the
        // desktop does not report whether the user sent the message.
        if (finished)
            finished(false);
    }
};

std::mutex &composerLock()
{
    static std::mutex lock;
    return lock;
}

// Call only with composerLock() held: the reference gives direct access to the shared pointer.
std::shared_ptr<MessageComposer> &installed()
{
    static std::shared_ptr<MessageComposer> composer = std::make_shared<DesktopMessageComposer>();
    return composer;
}

}  // namespace

MessageComposer::~MessageComposer() = default;

std::shared_ptr<MessageComposer> MessageComposer::shared()
{
    // The caller gets its own shared pointer, so its composer stays alive even if setShared()
    // replaces it.
    std::lock_guard guard(composerLock());
    return installed();
}

void MessageComposer::setShared(std::shared_ptr<MessageComposer> composer)
{
    std::lock_guard guard(composerLock());
    // Null brings back a new desktop composer, so shared() does not return null.
    installed() = composer ? std::move(composer) : std::make_shared<DesktopMessageComposer>();
}

QString MessageComposer::dialable(const QString &number)
{
    QString out;
    bool digit = false;
    for (const QChar c : number) {
        if (c == QLatin1Char(' '))
            continue;
        const bool ascii = c.unicode() >= '0' && c.unicode() <= '9';
        // One foreign character rejects the whole number instead of being cut out, which could
        // yield a different number. Digits outside ASCII are rejected too.
        if (!ascii && c != QLatin1Char('+') && c != QLatin1Char('-'))
            return QString();
        digit = digit || ascii;
        out.append(c);
    }
    // "+1 555-0100" becomes "+1555-0100", while "+-" has no digit and gives an empty text.
    return digit ? out : QString();
}
