/*
 * Builds each row's controls once in its constructor, refills them in configuration(), and places
 * them in layoutSubviews(), which calls the base class first and then measures the content view.
 * The rows with a text field share one order: the old handler is dropped, the controls are filled,
 * then the new handler is set, so a change signalled by the filling reaches no one. The attachment
 * row differs: it borrows an editor made elsewhere and must hand it back before it takes another
 * or is destroyed. The height and the layout of the total row both rest on stacked() and must stay
 * in agreement.
 */
#include "ApprovalFormCells.h"

#include "ApprovalNumberRule.h"

#include "Core/Utils/QVRTimeUtil.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "UIKit/QVRTextView.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextField.h"
#include "ui/UIStyle.h"
#include "utils/ChosenFontScale.h"

#include <QLabel>

namespace {

const QColor kFormCaptionColor(0x33, 0x33, 0x33);
const QColor kFormValueColor(0x90, 0x90, 0x95);

// The parent owns the label, so the cells keep plain pointers and delete nothing.
Label *formCaptionLabel(const QString &text, QWidget *parent)
{
    auto *label = new Label(text, parent);
    label->setTextColor(kFormCaptionColor);
    return label;
}

}  // namespace

// ---- title ----

ApprovalThemeCell::ApprovalThemeCell() : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    m_caption = formCaptionLabel(QStringLiteral("标题"), contentView());
    m_field = new TextField(contentView());
    m_field->setPlaceholder(QStringLiteral("请输入审批标题"));
    m_field->setFrame(false);
    // m_changed is empty before the first configuration() and while one is filling the field,
    // hence the test on each change.
    m_field->setTextChangedHandler([this](const QString &text) {
        if (m_changed)
            m_changed(text);
    });
}

// A title equal to the one shown is not set again, which leaves the cursor where it is when the
// form refreshes the row during typing.
void ApprovalThemeCell::configuration(const QString &title, bool editable, std::function<void(const QString &)> changed)
{
    m_changed = nullptr;
    if (m_field->text() != title)
        m_field->setText(title);
    // A field that is not editable is shut off in two ways: clicks pass through it, and the
    // keyboard cannot give it focus. It stays enabled and so keeps its normal look.
    m_field->setAttribute(Qt::WA_TransparentForMouseEvents, !editable);
    m_field->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
    m_changed = std::move(changed);
}

void ApprovalThemeCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const QRect r = contentView()->rect();
    m_caption->setGeometry(15, 0, 60, r.height());
    // Starts where the caption ends and leaves 15 at the right: in a row 375 wide it spans 75 to
    // 360.
    m_field->setGeometry(75, 0, r.width() - 90, r.height());
}

// ---- content ----

ApprovalContentCell::ApprovalContentCell() : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    m_caption = formCaptionLabel(QStringLiteral("内容"), contentView());
    m_text = new QVRTextView(contentView());
    // The box fills its row of fixed height; the text scrolls inside it.
    m_text->setHeightFollowContent(false);
    m_text->setPlaceholder(QStringLiteral("请输入审批内容"));
    m_text->setTextColor(kFormCaptionColor);
    // The application's style sheet would paint it like typed text.
    m_text->placeholderLabel()->setStyleSheet(QStringLiteral("color: #B4B4B4;"));
    m_text->setFrameShape(QFrame::NoFrame);
    connect(m_text, &QTextEdit::textChanged, this, [this] {
        const QString text = m_text->text();
        // Cutting changes the text again, so the slot runs a second time with the shortened text,
        // and that run informs the handler; the return keeps the overlong text from it. With a
        // limit of 500, a paste that makes 503 characters is reported as 500.
        if (m_maxLength > 0 && text.size() > m_maxLength) {
            m_text->setText(text.left(m_maxLength));
            return;
        }
        if (m_changed)
            m_changed(text);
    });
}

// The limit is stored before the text is set, because setting the text runs the length check: a
// reused cell would otherwise measure the new text by the former row's limit.
void ApprovalContentCell::configuration(const QString &caption, const QString &text, int maxLength,
                                        std::function<void(const QString &)> changed)
{
    m_changed = nullptr;
    m_maxLength = maxLength;
    m_caption->setText(caption);
    if (m_text->text() != text)
        m_text->setText(text);
    m_changed = std::move(changed);
}

void ApprovalContentCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const QRect r = contentView()->rect();
    // The caption is the standard 17 at the chosen size.
    m_caption->setGeometry(15, 8, 60, ChosenFontScale::grown(28, 17));
    m_text->setGeometry(70, 4, r.width() - 80, r.height() - 8);
}

// ---- attachments ----

ApprovalFileCell::ApprovalFileCell() : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
}

// As a child of the content view the editor would be deleted along with the cell. Both pointers
// turn null when their object dies first, so nothing is done for an editor or a form that is
// already gone.
ApprovalFileCell::~ApprovalFileCell()
{
    // The editor belongs to the form; a dropped cell hands it back.
    if (m_editor && m_owner) {
        m_editor->hide();
        m_editor->setParent(m_owner);
    }
}

// The former editor goes back to the former owner, so this must happen before the two members are
// overwritten. A null editor only returns the old one and leaves the row empty; the same editor
// again is just shown and laid out.
void ApprovalFileCell::configuration(QVRAddFileSubView *editor, QWidget *owner)
{
    if (m_editor && m_editor != editor && m_owner) {
        m_editor->hide();
        m_editor->setParent(m_owner);
    }
    m_editor = editor;
    m_owner = owner;
    if (!editor)
        return;
    if (editor->parentWidget() != contentView())
        editor->setParent(contentView());
    // Qt hides a widget when its parent changes, so show() has to come after setParent().
    editor->show();
    // Gives the editor its width at once instead of at the next layout pass.
    layoutSubviews();
}

void ApprovalFileCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    // Another cell may have taken the editor meanwhile; its size is then that cell's business.
    if (!m_editor || m_editor->parentWidget() != contentView())
        return;
    // Compared before setGeometry(), after which the two widths would be equal. The editor keeps
    // its own height; only its width follows the row.
    const bool wider = m_editor->width() != contentView()->width();
    m_editor->setGeometry(0, 5, contentView()->width(), int(m_editor->height()));
    // Its squares follow the row's width (once: the same width lays out alike).
    if (wider)
        m_editor->reloadData();
}

// ---- add line ----

ApprovalAddLineCell::ApprovalAddLineCell() : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    m_add = new Button(QStringLiteral("+ 添加明细"), contentView());
    m_add->setTitleColor(QColor(0x2E, 0x8B, 0xEF));
    connect(m_add, &Button::clicked, this, [this] {
        if (m_action)
            m_action();
    });
}

// The colour is set in both cases, since a reused cell may still carry the grey of a disabled
// button.
void ApprovalAddLineCell::configuration(bool enabled, std::function<void()> action)
{
    m_action = std::move(action);
    m_add->setEnabled(enabled);
    m_add->setTitleColor(enabled ? QColor(0x2E, 0x8B, 0xEF) : QColor(0xB4, 0xB4, 0xB4));
}

void ApprovalAddLineCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    m_add->setGeometry(contentView()->rect());
}

// ---- total ----

ApprovalTotalCell::ApprovalTotalCell() : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    m_totalCaption = formCaptionLabel(QStringLiteral("合计"), contentView());
    m_total = new Label(contentView());
    m_total->setTextColor(QColor(0xF0, 0x4A, 0x4A));
    m_realCaption = formCaptionLabel(QStringLiteral("实际金额"), contentView());
    m_real = new TextField(contentView());
    m_real->setFrame(false);
    m_real->setKeyboardType(TextField::KeyboardType::DecimalPad);
    ApprovalNumberRule::install(m_real, 2);
    m_real->setTextChangedHandler([this](const QString &text) {
        // The dot counts as a character: 1234567890.12 just fits. As in the content row, the cut
        // text is reported by the run that the cut itself sets off.
        if (!m_filling && text.size() > 13) {
            m_real->setText(text.left(13));
            return;
        }
        if (m_changed)
            m_changed(text);
    });
}

// Asks whether the field would show if the content view did. A plain isVisible() would be false
// for a cell not yet on screen, and the layout would then leave no room for the amount.
bool ApprovalTotalCell::realShown() const
{
    return m_real->isVisibleTo(contentView());
}

void ApprovalTotalCell::configuration(const QString &total, bool showReal, const QString &realAmount, bool editable,
                                      std::function<void(const QString &)> changed)
{
    // The cleared handler keeps the filling silent; m_filling further down lifts only the length
    // limit.
    m_changed = nullptr;
    m_total->setText(total);
    m_realCaption->setVisible(showReal);
    m_real->setVisible(showReal);
    if (m_real->text() != realAmount) {
        // The whole amount, however long: the total of several lines may
        // pass the limit a typed amount keeps.
        m_filling = true;
        m_real->setText(realAmount);
        m_filling = false;
    }
    const bool touchable = showReal && editable;
    m_real->setAttribute(Qt::WA_TransparentForMouseEvents, !touchable);
    m_real->setFocusPolicy(touchable ? Qt::StrongFocus : Qt::NoFocus);
    m_changed = std::move(changed);
}

// Static, so that the height can be asked without a cell; showReal must be the value later given
// to configuration(), or the row gets the wrong height for its layout. The total alone stays at 44
// at any size.
int ApprovalTotalCell::rowHeight(bool showReal)
{
    return stacked(showReal) ? 2 * lineHeight() : 44;
}

bool ApprovalTotalCell::stacked(bool showReal)
{
    return showReal && ChosenFontScale::size() > ChosenFontScale::kStandard;
}

int ApprovalTotalCell::lineHeight()
{
    return ChosenFontScale::grown(44, 16.0);
}

void ApprovalTotalCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const QRect r = contentView()->rect();
    // The captions' designed widths grow with their texts, so that the
    // amount after each keeps its distance from it.
    const auto captionWidth = [](const Label *caption, int designed) {
        return qMax(ChosenFontScale::rounded(designed), UIStyle::textWidth(caption->font(), caption->text()));
    };
    const int totalWidth = captionWidth(m_totalCaption, 40);
    const int realWidth = captionWidth(m_realCaption, 70);
    // Example at the standard size, for a row 375 wide with captions of 40 and 70: half is 187,
    // the total spans 55 to 182 and the real amount 257 to 360.
    if (!stacked(realShown())) {
        const int half = r.width() / 2;
        // Alone at a grown size, the total takes the whole row.
        const bool alone = !realShown() && ChosenFontScale::size() > ChosenFontScale::kStandard;
        const int totalRoom = alone ? r.width() - 15 : half - 20;
        m_totalCaption->setGeometry(15, 0, totalWidth, r.height());
        m_total->setGeometry(15 + totalWidth, 0, totalRoom - totalWidth, r.height());
        m_realCaption->setGeometry(half, 0, realWidth, r.height());
        m_real->setGeometry(half + realWidth, 0, r.width() - half - 15 - realWidth, r.height());
        return;
    }
    // Side by side, half a row no longer holds a long amount at a grown
    // size: each amount takes a line of the whole width.
    const int line = lineHeight();
    // Both amounts end 15 before the right edge, whatever the width of their captions.
    m_totalCaption->setGeometry(15, 0, totalWidth, line);
    m_total->setGeometry(15 + totalWidth, 0, r.width() - 30 - totalWidth, line);
    m_realCaption->setGeometry(15, line, realWidth, line);
    m_real->setGeometry(15 + realWidth, line, r.width() - 30 - realWidth, line);
}

// ---- cause and hours ----

ApprovalChoiceCell::ApprovalChoiceCell(const QString &identifier) : QVRCustomSeparatorCell(CellStyle::Default, identifier)
{
    // The caption comes with configuration(), as one class serves both the cause and the hours;
    // the identifier passed in keeps their cells apart for reuse.
    m_caption = formCaptionLabel(QString(), contentView());
    m_value = new Label(contentView());
    m_value->setTextColor(kFormValueColor);
    m_value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    setAccessoryType(AccessoryType::DisclosureIndicator);
}

void ApprovalChoiceCell::configuration(const QString &caption, const QString &value)
{
    m_caption->setText(caption);
    m_value->setText(value);
}

void ApprovalChoiceCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const QRect r = contentView()->rect();
    m_caption->setGeometry(15, 0, 100, r.height());
    m_value->setGeometry(115, 0, r.width() - 125, r.height());
}

// ---- clock record ----

ApprovalDakaCell::ApprovalDakaCell() : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier)
{
    setSelectionStyle(SelectionStyle::None);
    m_time = formCaptionLabel(QString(), contentView());
    m_addr = new Label(contentView());
    m_addr->setTextColor(kFormValueColor);
    QFont small = m_addr->font();
    small.setPixelSize(12);
    m_addr->setTextFont(small);
}

void ApprovalDakaCell::configuration(qint64 gmt, const QString &addr)
{
    // Both labels are set on either path, so a reused cell cannot show the address of an earlier
    // record under a missing one.
    if (gmt == 0) {
        m_time->setText(QStringLiteral("未打卡"));
        m_addr->setText(QString());
        return;
    }
    m_time->setText(QStringLiteral("打卡时间：%1").arg(QVRTimeUtil::getTimeStr1WithoutYear(gmt)));
    m_addr->setText(addr);
}

void ApprovalDakaCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const QRect r = contentView()->rect();
    // The positions are fixed, with the second line ending at 42; the row has to be at least that
    // high.
    m_time->setGeometry(15, 2, r.width() - 30, 22);
    m_addr->setGeometry(15, 22, r.width() - 30, 20);
}
