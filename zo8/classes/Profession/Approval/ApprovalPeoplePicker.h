#pragma once

// The notified-people picker of the approval form and the approver editor:
// the company's people with the current choice pre-selected.

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class ContactData;
class ViewController;

namespace ApprovalPeoplePicker {

using Person = std::shared_ptr<ContactData>;

// `accept` gets the new choice and answers whether it is taken (the picker
// closes) or refused (it stays open). Backing out changes nothing.
void pickNotified(ViewController *owner, const QString &coId, const QList<Person> &current,
                  std::function<bool(const QList<Person> &chosen)> accept);

}  // namespace ApprovalPeoplePicker
