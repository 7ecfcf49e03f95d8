#include "ContactPhoneActions.h"

#include "UIKit/QVRLinkShowTool.h"
#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/ViewController.h"

#include <QUrl>

namespace ContactPhoneActions {

QString dialable(const QString &number)
{
    QString out;
    bool digit = false;
    for (const QChar c : number) {
        if (c == QLatin1Char(' '))
            continue;
        const bool ascii = c.unicode() >= '0' && c.unicode() <= '9';
        if (!ascii && c != QLatin1Char('+') && c != QLatin1Char('-'))
            return QString();
        digit = digit || ascii;
        out.append(c);
    }
    return digit ? out : QString();
}

ActionSheet *showSheet(ViewController *screen, const QString &number)
{
    if (number.isEmpty())
        return nullptr;
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(),
                                  {QStringLiteral("打电话"), QStringLiteral("发短信")},
                                  [number](int, const QString &title) {
                                      const bool call = title == QStringLiteral("打电话");
                                      if (!call && title != QStringLiteral("发短信"))
                                          return;
                                      const QString dial = dialable(number);
                                      if (dial.isEmpty()) {
                                          Log::warning(QStringLiteral("contacts: not a phone number; nothing handed over"));
                                          return;
                                      }
                                      QVRLinkShowTool::openUrl(
                                          QUrl((call ? QStringLiteral("tel:") : QStringLiteral("sms:")) + dial));
                                  });
    sheet->show(screen);
    return sheet;
}

}  // namespace ContactPhoneActions
