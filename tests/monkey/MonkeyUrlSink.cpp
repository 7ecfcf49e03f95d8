#include "MonkeyUrlSink.h"

#include "MonkeyJournal.h"

#include <QDesktopServices>
#include <QStringList>
#include <QUrl>

static const QStringList &monkeySchemes()
{
    static const QStringList schemes = {QStringLiteral("http"), QStringLiteral("https"), QStringLiteral("mailto"),
                                        QStringLiteral("tel"),  QStringLiteral("sms"),   QStringLiteral("file")};
    return schemes;
}

MonkeyUrlSink::MonkeyUrlSink(QObject *parent) : QObject(parent)
{
    for (const QString &scheme : monkeySchemes())
        QDesktopServices::setUrlHandler(scheme, this, "open");
}

MonkeyUrlSink::~MonkeyUrlSink()
{
    for (const QString &scheme : monkeySchemes())
        QDesktopServices::unsetUrlHandler(scheme);
}

void MonkeyUrlSink::open(const QUrl &url)
{
    MonkeyJournal::shared().note(QStringLiteral("opened outside: ") + url.scheme());
}
