/*
 * Stores partner settings, a member profile and a payment count behind one mutex, and shows a
 * fixed notice in place of the wallet screens. createRedPacket has to come first with a non-empty
 * partner id, or updateUserInfo stores nothing and reports an error. Getters return copies taken
 * under the lock, while the screens read none of the stored state.
 */
#include "LocalRedPacketClient.h"

#include "foundation/Dispatch.h"
#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/ViewController.h"

#include <QVBoxLayout>

void LocalRedPacketClient::createRedPacket(const QString &partnerId, const QString &envelopeName, bool)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_partnerId = partnerId;
    m_envelopeName = envelopeName;
}

void LocalRedPacketClient::createWallet(const QString &partnerId, bool)
{
    std::lock_guard<std::mutex> guard(m_lock);
    m_walletPartnerId = partnerId;
}

// Created means a non-empty partner id from createRedPacket; createWallet has no effect on it.
bool LocalRedPacketClient::isCreated() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return !m_partnerId.isEmpty();
}

// The profile changes only when both checks pass, and it does so even without a completion. An
// empty error string stands for success, and only then does the result carry "respstat".
void LocalRedPacketClient::updateUserInfo(const QString &mid, const QString &name, const QString &avatarUrl,
                                          const QString &, Completion completion)
{
    QString error;
    {
        // This scope ends before the completion is posted. The mutex is not recursive, so a
        // completion that called memberName() under the lock would deadlock.
        std::lock_guard<std::mutex> guard(m_lock);
        if (m_partnerId.isEmpty())
            error = QStringLiteral("red-packet platform not created");
        else if (mid.isEmpty())
            error = QStringLiteral("no member");
        else {
            m_mid = mid;
            m_name = name;
            m_avatarUrl = avatarUrl;
        }
    }
    if (!completion)
        return;
    QVariantMap result;
    if (error.isEmpty())
        result.insert(QStringLiteral("respstat"), QString::fromLatin1(kSuccessStatus));
    dispatchMainAsync([completion, error, result] { completion(error, result); });
}

void LocalRedPacketClient::paymentDone()
{
    std::lock_guard<std::mutex> guard(m_lock);
    ++m_paymentsDone;
}

QString LocalRedPacketClient::partnerId() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_partnerId;
}

QString LocalRedPacketClient::envelopeName() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_envelopeName;
}

QString LocalRedPacketClient::memberName() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_name;
}

QString LocalRedPacketClient::avatarUrl() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_avatarUrl;
}

int LocalRedPacketClient::paymentsDone() const
{
    std::lock_guard<std::mutex> guard(m_lock);
    return m_paymentsDone;
}

namespace {
// The platform's pages on a computer without it: a title and one line.
void presentUnavailable(ViewController *from, const QString &title)
{
    // Without a presenter nothing is built, so no page is left without an owner.
    if (!from)
        return;
    auto *page = new ViewController;
    page->setTitle(title);
    auto *layout = new QVBoxLayout(page);
    auto *text = new Label(page);
    text->setText(LocalRedPacketClient::kUnavailableText);
    text->setTextAlignment(Qt::AlignCenter);
    text->setNumberOfLines(0);
    layout->addWidget(text);
    auto *nav = new NavigationController(page);
    // The button's action holds a guarded pointer, which turns null once the controller is
    // deleted; a late press then does nothing.
    QPointer<NavigationController> self(nav);
    page->navigationItem()->setLeftBarButtonItem(new BarButtonItem(QStringLiteral("关闭"), [self] {
        if (self)
            self->dismissViewController(true);
    }, page));
    from->presentViewController(nav, true);
}
}  // namespace

void LocalRedPacketClient::presentPacketDetails(ViewController *from, const QString &, const QString &,
                                                const QString &, const QString &)
{
    // Of the arguments only the presenter is used; the two screens differ just in their title.
    presentUnavailable(from, QStringLiteral("红包详情"));
}

void LocalRedPacketClient::presentPacketList(ViewController *from, const QString &, const QString &)
{
    presentUnavailable(from, QStringLiteral("我的红包"));
}
