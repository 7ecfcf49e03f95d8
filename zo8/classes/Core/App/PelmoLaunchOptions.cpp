#include "PelmoLaunchOptions.h"

#include <QDir>
#include <QFileInfo>

PelmoLaunchOptions PelmoLaunchOptions::parse(const QStringList &arguments)
{
    PelmoLaunchOptions out;
    for (qsizetype i = 1; i < arguments.size(); ++i) {
        const QString arg = arguments.at(i);
        auto valueOf = [&](const QString &name, QString *value) {
            if (arg == name && i + 1 < arguments.size()) {
                *value = arguments.at(++i);
                return true;
            }
            if (arg.startsWith(name + QLatin1Char('='))) {
                *value = arg.mid(name.size() + 1);
                return true;
            }
            return false;
        };
        if (valueOf(QStringLiteral("--data-root"), &out.dataRoot) || valueOf(QStringLiteral("--server"), &out.server)
            || valueOf(QStringLiteral("--photo-album"), &out.photoAlbum))
            continue;
        if (arg.startsWith(QLatin1String("-")))
            continue;
        const QUrl url(arg);
        if (url.isValid() && url.scheme().size() > 1)
            out.urls.append(url);
        else
            out.urls.append(QUrl::fromLocalFile(QFileInfo(arg).absoluteFilePath()));
    }
    return out;
}

QStringList PelmoLaunchOptions::urlTexts() const
{
    QStringList out;
    for (const QUrl &url : urls)
        out.append(url.toString(QUrl::FullyEncoded));
    return out;
}
