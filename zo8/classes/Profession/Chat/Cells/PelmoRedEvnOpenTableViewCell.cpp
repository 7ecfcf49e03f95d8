/*
 * Draws the line of an opened red envelope as a system-message row and opens the envelope's
 * details when its text is tapped. configuration() lets the base class measure and place the row,
 * then keeps the packet id found in the record's JSON and colours the text. tapAction() works from
 * that kept id alone, so what a tap does depends on the last record configured.
 */
#include "PelmoRedEvnOpenTableViewCell.h"

#include "Core/App/PelmoWalletData.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Profession/Message/Model/TalkData.h"
#include "UIKit/DialogUtil.h"
#include "component/control/QVRTapAction.h"

#include "services/RedPacketClient.h"
#include "ui/Label.h"
#include "ui/ViewController.h"
#include "ui/Window.h"

#include <QJsonDocument>
#include <QJsonObject>

namespace {
ViewController *screenOf(QWidget *view)
{
    // Starts at the view itself and climbs its parents; tapAction() falls back on this when no
    // container screen was set.
    for (QWidget *w = view; w; w = w->parentWidget()) {
        if (auto *screen = qobject_cast<ViewController *>(w))
            return screen;
    }
    return nullptr;
}
}  // namespace

PelmoRedEvnOpenTableViewCell::PelmoRedEvnOpenTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : PelmoSystemMsgTableViewCell(reuseIdentifier, parent)
{
    label()->setAttribute(Qt::WA_TransparentForMouseEvents, false);
    QVRTapAction::add(label(), [this] { tapAction(); });
}

QString PelmoRedEvnOpenTableViewCell::highlighted(const QString &text)
{
    const QString word = QStringLiteral("红包");
    const qsizetype at = text.indexOf(word);
    // Both branches escape the text because the result is read as rich text: "a<b" becomes
    // "a&lt;b" and cannot open a tag.
    if (at < 0)
        return text.toHtmlEscaped();
    return text.left(at).toHtmlEscaped() + QStringLiteral("<span style=\"color:%1\">").arg(kHighlight) + word
        + QStringLiteral("</span>") + text.mid(at + word.size()).toHtmlEscaped();
}

void PelmoRedEvnOpenTableViewCell::configuration(const std::shared_ptr<PelmoDisplayDataProtocol> &record)
{
    PelmoSystemMsgTableViewCell::configuration(record);
    // Cleared before the early return, so a reused row cannot open its previous packet.
    m_packetId.clear();
    const auto *message = dynamic_cast<const PelmoIMModel *>(record.get());
    if (!message)
        return;
    const auto *chat = dynamic_cast<const TalkData *>(message);
    const QString text = chat ? chat->pic : message->universal;
    // Text that is not a JSON object gives an empty id; going through QVariant also accepts an id
    // sent as a number.
    m_packetId = QJsonDocument::fromJson(text.toUtf8()).object().value(QStringLiteral("envId")).toVariant().toString();
    const QString line = record->displayText();
    if (line.contains(QStringLiteral("红包")))
        label()->setAttributedText(highlighted(line));
    else
        label()->setText(line);
}

void PelmoRedEvnOpenTableViewCell::tapAction()
{
    if (m_packetId.isEmpty()) {
        DialogUtil::sharedInstance()->showDlgTextOnly(Window::keyWindow(), QStringLiteral("无法查看详情"));
        return;
    }
    ViewController *from = containerViewController() ? containerViewController() : screenOf(this);
    const QString mid = PelmoMainModuleProtocol::currentMid();
    // The token goes to the platform only.
    RedPacketClient::shared()->presentPacketDetails(from, mid, m_packetId, PelmoWalletData::walletToken(mid),
                                                    kEnvelopeColour);
}
