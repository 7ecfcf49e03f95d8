#include "VoiceCodeButton.h"

#include "ui/Label.h"
#include "utils/ChosenFontScale.h"

#include <QResizeEvent>
#include <QTextDocument>
#include <QtMath>

VoiceCodeButton::VoiceCodeButton(QWidget *parent) : Button(parent), m_label(new Label(this))
{
    setObjectName(QStringLiteral("btnNotReceiveSms"));
    setContentEdgeInsets(QMargins(0, 6, 0, 6));
    m_label->setAttribute(Qt::WA_TransparentForMouseEvents);
    m_label->setTextAlignment(Qt::AlignCenter);
    m_label->setTextFont(ChosenFontScale::font(14));
}

QString VoiceCodeButton::countingText(qint64 seconds)
{
    return QStringLiteral("没收到短信？%1秒后点此获取").arg(seconds);
}

void VoiceCodeButton::showSecondsLeft(qint64 seconds)
{
    m_left = countingText(seconds);
    m_right = rightText();
    m_label->setAttributedText(attributedTitle());
    updateGeometry();
}

void VoiceCodeButton::showExpired()
{
    m_left = expiredText();
    m_right = rightText();
    m_label->setAttributedText(attributedTitle());
    updateGeometry();
}

void VoiceCodeButton::tick(qint64 &secondsLeft)
{
    if (secondsLeft >= 1) {
        --secondsLeft;
        showSecondsLeft(secondsLeft);
        return;
    }
    showExpired();
    setEnabled(true);
}

QString VoiceCodeButton::attributedTitle() const
{
    // The left part dims while the button is disabled; the right part keeps its colour.
    const QString left = isEnabled() ? QStringLiteral("#333333") : QStringLiteral("#999999");
    return QStringLiteral("<span style=\"color:%1\">%2</span><span style=\"color:#2784CD; font-size:%4px\">%3</span>")
        .arg(left, m_left.toHtmlEscaped(), m_right.toHtmlEscaped(), QString::number(ChosenFontScale::rounded(14)));
}

QSize VoiceCodeButton::sizeHint() const
{
    // The width is measured on the whole title: the label's own hint
    // follows what it shows, which is cut while the button is still narrow.
    QTextDocument doc;
    doc.setDefaultFont(m_label->font());
    doc.setDocumentMargin(0);
    doc.setHtml(attributedTitle());
    const QSize label(qCeil(doc.idealWidth()), m_label->sizeHint().height());
    return QSize(label.width() + 12, qMax(label.height() + 12, 32));
}

void VoiceCodeButton::resizeEvent(QResizeEvent *event)
{
    Button::resizeEvent(event);
    m_label->setGeometry(rect());
}

void VoiceCodeButton::changeEvent(QEvent *event)
{
    Button::changeEvent(event);
    if (event->type() == QEvent::EnabledChange && !m_left.isEmpty())
        m_label->setAttributedText(attributedTitle());
}
