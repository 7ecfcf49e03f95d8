#pragma once

// The text-message composer of the platform: a message to one or more
// numbers with a prepared body, which the user sends or cancels himself.
// The program never sends a text on its own. The desktop composer hands
// the message to the desktop's "sms:" handler, and only numbers made of
// digits, "+", "-" and blanks; without such a handler it cannot send.
// Tests install a fake.

#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

class ViewController;

class MessageComposer {
public:
    using Finished = std::function<void(bool sent)>;
    virtual ~MessageComposer();

    // Whether a composer can open at all; when not, callers open none.
    virtual bool canSendText() const = 0;
    // Opens the composer over `from`; `finished` runs once when it closes.
    virtual void present(ViewController *from, const QStringList &recipients, const QString &body,
                         Finished finished) = 0;

    // The installed composer (the desktop's unless a test set another).
    static std::shared_ptr<MessageComposer> shared();
    static void setShared(std::shared_ptr<MessageComposer> composer);
    // The number as handed over (blanks removed); empty when it holds
    // anything else or no digit.
    static QString dialable(const QString &number);
};
