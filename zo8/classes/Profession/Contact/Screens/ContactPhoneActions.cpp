/*
 * Offers to call or text a number from an action sheet and hands the choice on as a "tel:" or
 * "sms:" address. The sheet keeps its own copy of the number, and the check for a dialable one
 * runs after the choice, so the sheet also opens for text that turns out not to be a number.
 */
#include "ContactPhoneActions.h"

#include "UIKit/QVRLinkShowTool.h"
#include "component/control/MessageComposer.h"
#include "foundation/Log.h"
#include "ui/ActionSheet.h"
#include "ui/ViewController.h"

#include <QUrl>

namespace ContactPhoneActions {

QString dialable(const QString &number)
{
    return MessageComposer::dialable(number);
}

ActionSheet *showSheet(ViewController *screen, const QString &number)
{
    if (number.isEmpty())
        return nullptr;
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QString(),
                                  {QStringLiteral("打电话"), QStringLiteral("发短信")},
                                  [number](int, const QString &title) {
                                      // Choices are told apart by title, not by index, so both
                                      // strings must stay equal to the button titles above; any
                                      // other title ends without an action.
                                      const bool call = title == QStringLiteral("打电话");
                                      if (!call && title != QStringLiteral("发短信"))
                                          return;
                                      const QString dial = dialable(number);
                                      if (dial.isEmpty()) {
                                          Log::info(QStringLiteral("contacts: not a phone number; nothing handed over"));
                                          return;
                                      }
                                      QVRLinkShowTool::openUrl(
                                          QUrl((call ? QStringLiteral("tel:") : QStringLiteral("sms:")) + dial));
                                  });
    sheet->show(screen);
    return sheet;
}

}  // namespace ContactPhoneActions
