#pragma once

// The call / text sheet of a colleague's number, shared by his profile and
// his detailed information. Calls and texts go to the desktop's handler
// ("tel:", "sms:"), and only for a number made of digits, "+", "-" and
// blanks; the screen waits for no result.

#include <QString>

class ActionSheet;
class ViewController;

namespace ContactPhoneActions {

// The number as handed over (blanks removed); empty when it holds anything
// but digits, "+", "-" and blanks, or no digit at all.
QString dialable(const QString &number);
// Shows "取消", "打电话", "发短信" over the screen; nothing for an empty number.
ActionSheet *showSheet(ViewController *screen, const QString &number);

}  // namespace ContactPhoneActions
