#pragma once

// The keystroke rule of the approval form's number inputs (amounts with two
// decimals, leave hours with one). The whole inserted text is checked, so a
// pasted "1a" is refused like a typed "a"; a leading "0" stands only before
// a ".". A refusal is shown in an alert titled "提示" and the input dropped;
// one such alert at a time, and keys typed while it is up are dropped too.

#include <QString>

class QLineEdit;
class QWidget;

namespace ApprovalNumberRule {

// The message refusing `inserted` at `position` of `current` (a deletion is
// never refused); empty when accepted.
QString refusal(const QString &current, int position, const QString &inserted, int decimals);

// Guards the field's typing and pasting with the rule.
void install(QLineEdit *field, int decimals);

// The alert "提示" with one button "确定"; nothing while one is up.
void alertView(const QString &message, QWidget *host = nullptr);

}  // namespace ApprovalNumberRule
