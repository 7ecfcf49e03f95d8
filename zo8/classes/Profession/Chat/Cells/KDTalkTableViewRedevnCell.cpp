#include "KDTalkTableViewRedevnCell.h"

#include "ChatCellImages.h"
#include "KDTalkBubbleView.h"
#include "KDTalkTableCellDelegate.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Profession/Message/Model/TalkData.h"
#include "UIKit/QVRScreen.h"

#include "ui/ActionSheet.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "utils/ChosenFontScale.h"
#include "ui/Window.h"

#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>

// Outside any namespace: the resource's initialiser is declared globally.
static QImage envelopeImage(bool sent)
{
    static const bool registered = [] {
        Q_INIT_RESOURCE(envelope_cells);
        return true;
    }();
    Q_UNUSED(registered)
    return ChatCellImages::image(sent ? QStringLiteral("btn_hongbao_right") : QStringLiteral("btn_hongbao_left"));
}

namespace {
Label *envelopeLabel(QWidget *parent, qreal size, const QColor &colour)
{
    auto *label = new Label(parent);
    label->setProperty("designedPoints", size);
    label->setTextColor(colour);
    return label;
}
}  // namespace

KDTalkRedevnContent::KDTalkRedevnContent(KDTalkTableViewCell *cell, bool sent) : m_cell(cell), m_sent(sent)
{
    QWidget *back = cell->backView();
    m_picture = new ImageView(back);
    m_picture->setImage(envelopeImage(sent));
    m_titleL = envelopeLabel(back, 16, Qt::white);
    m_caption = envelopeLabel(back, 12, Qt::white);
    m_caption->setText(sent ? QStringLiteral("查看红包") : QStringLiteral("领取红包"));
    m_brand = envelopeLabel(back, 10, QColor(0xAF, 0xAF, 0xAF));
    m_brand->setText(QStringLiteral("佩莫红包"));
    place();
}

bool KDTalkRedevnContent::isWideScreen()
{
    const int width = QVRScreen::width();
    return width == 414 || width == 375;
}

QString KDTalkRedevnContent::recordOf(const PelmoIMModel &message)
{
    // A chat message carries the record as its content; a discussion entry
    // in its extra payload.
    if (dynamic_cast<const TalkData *>(&message))
        return message.content;
    return message.universal;
}

bool KDTalkRedevnContent::read(const PelmoIMModel &message)
{
    m_redEntity = recordOf(message);
    if (!dynamic_cast<const TalkData *>(&message) && m_redEntity.isEmpty())
        return false;
    const QJsonObject record = QJsonDocument::fromJson(m_redEntity.toUtf8()).object();
    m_titleL->setText(record.value(QStringLiteral("envMsg")).toVariant().toString());
    m_packetId = record.value(QStringLiteral("envId")).toVariant().toString();
    return true;
}

void KDTalkRedevnContent::clear()
{
    m_packetId.clear();
    m_titleL->setText(QString());
}

void KDTalkRedevnContent::place()
{
    const bool wide = isWideScreen();
    const int x = m_sent ? 20 : 0;
    const int text = m_sent ? 75 : 60;
    // The lines take the chosen size (read when the row is filled: a reused
    // row may have been built at another); each moves down by what the
    // lines above it grew, and the envelope grows by all of it.
    for (Label *label : {m_titleL, m_caption, m_brand})
        label->setTextFont(ChosenFontScale::font(label->property("designedPoints").toReal()));
    const int title = ChosenFontScale::grown(20, 16.0);
    const int caption = ChosenFontScale::grown(20, 12.0);
    const int brand = ChosenFontScale::grown(20, 10.0);
    const int grow = KDTalkTableViewCell::envelopeGrowth();
    KDTalkTableViewCell::setFrame(m_picture, wide ? QRect(x, 0, 235, 87 + grow) : QRect(x, 0, 215, 93 + grow));
    m_titleL->setGeometry(text, 15, wide ? 170 : 150, title);
    m_caption->setGeometry(text, 17 + title, 160, caption);
    m_brand->setGeometry(m_sent ? 30 : 18, (wide ? 27 : 32) + title + caption, 80, brand);
}

// ---- received ----

KDTalkTableViewRedevnLeftCell::KDTalkTableViewRedevnLeftCell(const QString &reuseIdentifier, qint64 talkType,
                                                             QWidget *parent)
    : KDTalkTableViewLeftCell(reuseIdentifier, talkType, parent),
      m_envelope(std::make_unique<KDTalkRedevnContent>(this, false))
{
    backView()->setImageName(QString());
    setContent(m_envelope->picture());
    addTap(contentView(), [this] { tapAction(); });
}

KDTalkTableViewRedevnLeftCell::~KDTalkTableViewRedevnLeftCell() = default;

void KDTalkTableViewRedevnLeftCell::configuration(const Message &message)
{
    KDTalkTableViewLeftCell::configuration(message);
    if (!message || !m_envelope->read(*message))
        return;
    m_senderId = dynamic_cast<const TalkData *>(message.get()) ? message->friendId : message->mid;
    backView()->setImageName(QString());
    m_envelope->place();
    layout();
}

void KDTalkTableViewRedevnLeftCell::layout()
{
    KDTalkTableViewLeftCell::layout();
    const bool wide = KDTalkRedevnContent::isWideScreen();
    backView()->resize(wide ? QSize(230, 84 + envelopeGrowth()) : QSize(210, 90 + envelopeGrowth()));
}

void KDTalkTableViewRedevnLeftCell::prepareForReuse()
{
    KDTalkTableViewLeftCell::prepareForReuse();
    m_envelope->clear();
    m_envelope->place();
}

void KDTalkTableViewRedevnLeftCell::tapAction()
{
    if (KDTalkTableCellDelegate *screen = delegate())
        screen->talkTableCellOpenRedevnAction(this, packetId(), m_senderId, redEntity());
}

// ---- sent ----

KDTalkTableViewRedevnRightCell::KDTalkTableViewRedevnRightCell(const QString &reuseIdentifier, QWidget *parent)
    : KDTalkTableViewRightCell(reuseIdentifier, parent), m_envelope(std::make_unique<KDTalkRedevnContent>(this, true))
{
    backView()->setImageName(QString());
    setContent(m_envelope->picture());
    addTap(contentView(), [this] { tapAction(); });
}

KDTalkTableViewRedevnRightCell::~KDTalkTableViewRedevnRightCell() = default;

void KDTalkTableViewRedevnRightCell::configuration(const Message &message)
{
    KDTalkTableViewRightCell::configuration(message);
    // Envelopes show no delivered or read mark.
    receiptView()->hide();
    if (!message || !m_envelope->read(*message))
        return;
    backView()->setImageName(QString());
    m_envelope->place();
    layout();
}

void KDTalkTableViewRedevnRightCell::prepareForReuse()
{
    KDTalkTableViewRightCell::prepareForReuse();
    m_envelope->clear();
    m_envelope->place();
}

void KDTalkTableViewRedevnRightCell::upLoadContent()
{
    QPointer<KDTalkTableViewRedevnRightCell> self(this);
    auto *sheet = new ActionSheet(QString(), QStringLiteral("取消"), QStringLiteral("删除"), {},
                                  [self](int, const QString &title) {
                                      if (self && title == QStringLiteral("删除"))
                                          self->deleteMessage();
                                  });
    sheet->show(Window::keyWindow());
}

void KDTalkTableViewRedevnRightCell::tapAction()
{
    if (KDTalkTableCellDelegate *screen = delegate())
        screen->talkTableCellOpenRedevnAction(this, packetId(), PelmoMainModuleProtocol::currentMid(), redEntity());
}
