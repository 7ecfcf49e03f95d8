#pragma once

// Handing addresses to other applications of the desktop: whether a scheme
// ("baidumap", "geo") has a handler, and opening an address with it.

#include <QString>
#include <QUrl>
#include <memory>

class UrlOpener {
public:
    virtual ~UrlOpener();

    static std::shared_ptr<UrlOpener> shared();
    static void setShared(std::shared_ptr<UrlOpener> opener);

    virtual bool canOpenScheme(const QString &scheme) const = 0;
    // False when nothing took the address.
    virtual bool openUrl(const QUrl &url) = 0;
};

// The desktop's answer: the default handler of "x-scheme-handler/<scheme>"
// as xdg-mime reports it; opening goes through the desktop services.
class DesktopUrlOpener : public UrlOpener {
public:
    bool canOpenScheme(const QString &scheme) const override;
    bool openUrl(const QUrl &url) override;
};
