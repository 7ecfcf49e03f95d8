/*
 * Lays label tags out in wrapped rows, with an optional name field after the last one, and turns
 * taps and key presses into delegate calls. Tags change through setLabels, which refills the
 * buttons and lays them out; a tap or backspace reports a label but removes nothing, so the owner
 * has to call setLabels with the new list. heightFor repeats the wrapping of layoutSubviews
 * without touching widgets, so the two must be changed together. A single space in the field
 * stands for "nothing typed", and the text handlers treat it that way.
 */
#include "FriendLabelView.h"

#include "FriendLabelButton.h"

#include "Foundation/NSStrUtil.h"
#include "component/control/__LabelEditTextField.h"
#include "utils/ChosenFontScale.h"

#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QPointer>
#include <QResizeEvent>
#include <algorithm>

namespace {

const QString kEmptyField = QStringLiteral(" ");

}  // namespace

FriendLabelView::FriendLabelView(bool editable, QWidget *parent) : QWidget(parent)
{
    if (editable) {
        m_inputTextField = new __LabelEditTextField(this);
        m_inputTextField->setObjectName(QStringLiteral("inputTextField"));
        QFont font;
        font.setPixelSize(ChosenFontScale::rounded(kFieldFontSize));
        m_inputTextField->setTextFont(font);
        m_inputTextField->setGeometry(kMargin, kMargin, fieldMinimumWidth(), kFieldHeight);
        m_inputTextField->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
    }
    awakeFromNib();
}

FriendLabelView::~FriendLabelView() = default;

void FriendLabelView::awakeFromNib()
{
    if (!m_inputTextField)
        return;
    // The field keeps these callbacks, so they capture a guarded pointer that turns null once the
    // view is destroyed. The delegate is read when a callback runs, which allows it to be set
    // after construction.
    QPointer<FriendLabelView> self(this);
    m_inputTextField->setKeyboardCompleteCallback([self] {
        if (self)
            self->keyboardComplete();
    });
    m_inputTextField->setKeyboardDeleteClockCallback([self] {
        if (self)
            self->keyboardDelete();
    });
    m_inputTextField->setTextChangeCallback([self] {
        if (self)
            self->textDidChange();
    });
    // Typing itself: the field follows the name, and the owner may measure
    // the row again.
    m_inputTextField->setTextChangedHandler([self](const QString &) {
        if (!self)
            return;
        // The field is resized first, so an owner that measures the view from the delegate call
        // finds the new width in place.
        self->textDidChange();
        if (self->m_delegate)
            self->m_delegate->FriendLabelViewTextChanged(self);
    });
}

void FriendLabelView::keyboardComplete()
{
    const QString text = m_inputTextField ? m_inputTextField->text() : QString();
    if (!NSStrUtil::notEmptyOrNull(text) || !m_delegate)
        return;
    // Drops the one leading space that marks the empty field: " Work" is reported as "Work". A
    // second leading space would stay in the name.
    m_delegate->FriendLabelViewCreateLabel(this, text.startsWith(kEmptyField) ? text.mid(1) : text);
}

void FriendLabelView::keyboardDelete()
{
    if (m_labelButtons.isEmpty())
        return;
    FriendLabelButton *last = m_labelButtons.last();
    // The first backspace only marks the last tag. The next one finds the mark, clears it and
    // reports the label, leaving the removal to the owner.
    if (!last->willDelete()) {
        last->setWillDelete(true);
        return;
    }
    last->setWillDelete(false);
    if (m_delegate)
        m_delegate->FriendLabelViewDidSelect(this, last->data());
}

void FriendLabelView::setLabels(const FriendLabelList &labels)
{
    m_labels = labels;
    QList<FriendLabelButton *> buttons;
    for (qsizetype i = 0; i < labels.size(); ++i) {
        // Buttons are reused by position, and value() yields null past the end of the old list,
        // which is when a new one is made. A reused button may still carry a delete mark from its
        // former label, so the mark is reset below.
        FriendLabelButton *button = m_labelButtons.value(i);
        if (!button) {
            button = new FriendLabelButton(this);
            button->setGeometry(0, 0, 0, FriendLabelButton::kHeight);
            QPointer<FriendLabelView> self(this);
            QPointer<FriendLabelButton> tapped(button);
            button->setAction([self, tapped] {
                if (self && tapped)
                    self->buttonAction(tapped);
            });
        }
        button->setData(labels.at(i));
        button->setWillDelete(false);
        button->show();
        buttons.append(button);
    }
    // Surplus buttons are deleted later, not at once, because a button's own tap can lead through
    // the delegate back into this method while its action is still running.
    for (qsizetype i = labels.size(); i < m_labelButtons.size(); ++i)
        m_labelButtons.at(i)->deleteLater();
    m_labelButtons = buttons;
    layoutSubviews();
}

void FriendLabelView::buttonAction(FriendLabelButton *button)
{
    if (button && m_delegate)
        m_delegate->FriendLabelViewDidSelect(this, button->data());
}

int FriendLabelView::fieldMinimumWidth()
{
    return ChosenFontScale::rounded(kFieldMinimumWidth);
}

int FriendLabelView::heightFor(const FriendLabelList &labels, double width, bool couldEdit, int fieldWidth)
{
    const double w = width;
    double x = kMargin;
    double y = kMargin;
    for (const FriendLabelDataPtr &label : labels) {
        const int tag = FriendLabelButton::tagWidth(label ? label->title : QString());
        // The comparison is strict, so a tag that would end exactly at the margin wraps. With
        // width 200 and three tags of 60, x goes 5, 70, 135; then 135 + 60 + 5 is not below 200,
        // so the third tag starts a new row and the result is 40 + 35 = 75.
        if (x + tag + kMargin < w) {
            x += tag + kMargin;
        } else {
            y += kLine;
            x = kMargin + tag + kMargin;
        }
    }
    if (couldEdit) {
        if (x + fieldWidth + kMargin < w) {
            x += fieldWidth + kMargin;
        } else {
            y += kLine;
            x = kMargin + fieldWidth + kMargin;
        }
    }
    // x still equals kMargin only when nothing was placed, and then the height is just the top
    // margin of 5. Otherwise the row in progress is added.
    return int(x != kMargin ? y + kLine : y);
}

float FriendLabelView::widthForTextField() const
{
    if (!m_inputTextField)
        return 0;
    const int t = UIStyle::textWidth(m_inputTextField->font(), m_inputTextField->text());
    const int minimum = fieldMinimumWidth();
    if (t + 20 < minimum)
        return minimum;
    // Room is counted from the field's present x, so the result depends on where the field was
    // last placed.
    const int room = width() - m_inputTextField->x();
    // With the field at x 5 in a view 300 wide, room is 295: a text of 100 gives 120, while one of
    // 280 gives 290, ending 5 short of the edge. The minimum wins when the room is smaller than
    // that.
    if (t + 25 > room)
        return float(std::max(room - kMargin, minimum));
    return float(t + 20);
}

void FriendLabelView::layoutSubviews()
{
    const int w = width();
    int x = kMargin;
    int y = kMargin;
    for (FriendLabelButton *button : std::as_const(m_labelButtons)) {
        const QSize size = button->expectSize();
        // A tag wider than the view is cut to the space between the margins. At width 300 that is
        // 290, and 5 + 290 + 5 is not below 300, so it takes a row of its own even as the first
        // tag; heightFor wraps an uncut width at the same point.
        const int bw = std::min(size.width(), w - 2 * kMargin);
        if (x + bw + kMargin < w) {
            button->setGeometry(x, y, bw, size.height());
            x += bw + kMargin;
        } else {
            y += kLine;
            button->setGeometry(kMargin, y, bw, size.height());
            x = bw + 2 * kMargin;
        }
    }
    if (!m_inputTextField)
        return;
    const int fw = int(widthForTextField());
    if (x + fw + kMargin < w) {
        m_inputTextField->setGeometry(x, y, fw, kFieldHeight);
    } else {
        y += kLine;
        // On a new row the field is limited to the space between the margins, but never below its
        // minimum, so in a very narrow view it can reach past the right edge.
        m_inputTextField->setGeometry(kMargin, y, std::min(fw, std::max(w - 2 * kMargin, fieldMinimumWidth())),
                                      kFieldHeight);
    }
}

void FriendLabelView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutSubviews();
}

void FriendLabelView::mousePressEvent(QMouseEvent *event)
{
    if (m_inputTextField) {
        m_inputTextField->becomeFirstResponder();
        m_inputTextField->setCursorPosition(int(m_inputTextField->text().size()));
    }
    QWidget::mousePressEvent(event);
}

void FriendLabelView::textDidChange()
{
    if (!m_inputTextField)
        return;
    const QRect frame = m_inputTextField->geometry();
    // Only the width changes here; x and y stay, so the field moves to another row only when
    // layoutSubviews runs.
    m_inputTextField->setGeometry(frame.x(), frame.y(), int(widthForTextField()), frame.height());
    const QString text = m_inputTextField->text();
    // A lone space counts as empty: the placeholder returns and the dashed outline goes.
    if (text == kEmptyField) {
        m_inputTextField->placeholderLabel()->show();
        m_inputTextField->setStyleSheet(QStringLiteral("background:transparent;border:none;"));
        return;
    }
    if (text.isNull()) {
        m_inputTextField->setText(kEmptyField);
        return;
    }
    m_inputTextField->placeholderLabel()->hide();
    // The name being typed shows inside a dashed tag outline.
    m_inputTextField->setStyleSheet(
        QStringLiteral("border:1px dashed #44ADFF;border-radius:15px;background:transparent;"));
}
