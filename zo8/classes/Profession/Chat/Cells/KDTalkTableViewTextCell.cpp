/*
 * Fills the bubbles of received and sent text rows, which differ here only in base class, starting
 * frame and left inset. Each constructor makes one rich-text label the row's content. On
 * configuration() the base class runs first, then the shared link handler gets this row's screen,
 * addText() refills and resizes the label, and layout() comes last so that it works with the
 * label's new size.
 */
#include "KDTalkTableViewTextCell.h"

#include "KDTalkBubbleView.h"

#include "Profession/Message/Model/PelmoIMModel.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/text/BaseTextParserHandle.h"
#include "component/text/CoreLabelLinkHandle.h"

#include <QtMath>

namespace {

// The frame is only a start: addText() replaces it once a layout can be calculated.
QVRCoreLabel *makeLabel(QWidget *bubble, const QRect &frame)
{
    auto *label = new QVRCoreLabel(bubble);
    label->setNumberOfLines(0);
    label->setPreferredMaxLayoutWidth(KDTalkTableViewCell::messageTextWidth());
    label->setParserDelegate(BaseTextParserHandle::shareHandle());
    label->setTextFont(KDTalkTableViewCell::messageFont());
    label->setStyleSheet(QStringLiteral("background: transparent;"));
    label->setDelegate(CoreLabelLinkHandle::shareHandle());
    label->setGeometry(frame);
    return label;
}

// Font, wrapping width and text again (a changed size or width applies at
// once), then the label takes the cached layout's size: at least 20 high, 7
// wider than the text and at least 42 wide.
void addText(KDTalkTableViewCell *cell, QVRCoreLabel *label, int left)
{
    const QString text = cell->talkData()->content;
    const QFont font = KDTalkTableViewCell::messageFont();
    label->setTextFont(font);
    label->setPreferredMaxLayoutWidth(KDTalkTableViewCell::messageTextWidth());
    label->setText(text);
    // Font, width and parser must equal those set on the label above, or the measured size would
    // not fit the drawn text. Without a layout the label keeps its former frame.
    const auto layout = QVRCoreLabelString::calculate(text, font, KDTalkTableViewCell::messageTextWidth(), 0,
                                                      BaseTextParserHandle::shareHandle(), QVariant());
    if (layout) {
        const int height = layout->height() < 20 ? 20 : qCeil(layout->height());
        // A text 30.2 wide gives 38 and is raised to 42; one 100.4 wide gives 108.
        const int width = std::max(42, qCeil(layout->miniWidth() + 7));
        KDTalkTableViewCell::setFrame(label, QRect(left, 10, width, height));
    }
}

}  // namespace

KDTalkTableViewTextLeftCell::KDTalkTableViewTextLeftCell(const QString &reuseIdentifier, qint64 talkType,
                                                         QWidget *parent)
    : KDTalkTableViewLeftCell(reuseIdentifier, talkType, parent)
{
    setContent(makeLabel(backView(), QRect(18, 12, 10, 10)));
}

QVRCoreLabel *KDTalkTableViewTextLeftCell::label() const
{
    // The cast holds because the constructor passed makeLabel()'s result to setContent().
    return static_cast<QVRCoreLabel *>(content());
}

void KDTalkTableViewTextLeftCell::configuration(const Message &message)
{
    KDTalkTableViewLeftCell::configuration(message);
    if (!message)
        return;
    CoreLabelLinkHandle::shareHandle()->setController(controller());
    addText(this, label(), 16);
    layout();
}

KDTalkTableViewTextRightCell::KDTalkTableViewTextRightCell(const QString &reuseIdentifier, QWidget *parent)
    : KDTalkTableViewRightCell(reuseIdentifier, parent)
{
    setContent(makeLabel(backView(), QRect(10, 10, 10, 10)));
}

QVRCoreLabel *KDTalkTableViewTextRightCell::label() const
{
    return static_cast<QVRCoreLabel *>(content());
}

void KDTalkTableViewTextRightCell::configuration(const Message &message)
{
    KDTalkTableViewRightCell::configuration(message);
    if (!message)
        return;
    // The handler is shared, so its screen is set again with every message configured.
    CoreLabelLinkHandle::shareHandle()->setController(controller());
    addText(this, label(), 12);
    layout();
}
