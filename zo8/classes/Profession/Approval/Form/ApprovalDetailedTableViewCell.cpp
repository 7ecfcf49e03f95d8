/*
 * Shows one line of an expense approval as a table cell and writes the member's typing straight
 * back into that line's shared data object. Configuration binds a line, fills the widgets, decides
 * which optional rows the enabled items turn on and then lays the cell out. Typed text goes into
 * the bound object through the change handlers, while taps are passed to the delegate as an
 * operation name plus the line, so choices and deletion are carried out outside the cell. The
 * height calculation and the layout rest on the same row constants and must stay in step.
 */
#include "ApprovalDetailedTableViewCell.h"

#include "ApprovalNumberRule.h"

#include "Profession/Approval/Model/ApprovalDetailedListData.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"

#include "Foundation/NSStrUtil.h"
#include "UIKit/ZTTextField.h"
#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/TextView.h"

namespace {

const QColor kLineCaption(0x33, 0x33, 0x33);
const QColor kLineValue(0x90, 0x90, 0x95);

// Which enabled item shows which optional row.
enum LineOptionalRow { LineMethod, LineType, LineSource, LineUnit, LineRowCount };

// Gives -1 for a key without an optional row, which includes the empty string read from an item
// that has no dictKey. Callers test for >= 0 before counting or indexing.
int lineRowOf(const QString &dictKey)
{
    if (dictKey == QLatin1String("approve_method"))
        return LineMethod;
    if (dictKey == QLatin1String("approve_type"))
        return LineType;
    if (dictKey == QLatin1String("approve_source"))
        return LineSource;
    if (dictKey == QLatin1String("approve_unit"))
        return LineUnit;
    return -1;
}

// Both settings are needed: the attribute lets mouse events pass by the widget, and NoFocus keeps
// the keyboard from reaching it by tabbing.
void lineSetTouchable(QWidget *view, bool touchable)
{
    view->setAttribute(Qt::WA_TransparentForMouseEvents, !touchable);
    view->setFocusPolicy(touchable ? Qt::StrongFocus : Qt::NoFocus);
}

// A designed pixel size at the member's chosen scale.
QFont lineSized(const QFont &base, int pixels)
{
    QFont font = base;
    font.setPixelSize(ChosenFontScale::rounded(pixels));
    return font;
}

}  // namespace

// Builds all widgets once, optional rows included; configuration later only shows, hides and fills
// them. The handlers look up m_data when they run, so a cell bound to another line acts on that
// one.
ApprovalDetailedTableViewCell::ApprovalDetailedTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    QWidget *content = contentView();
    m_expenseType = new Button(QStringLiteral("费用类型"), content);
    m_time = new Button(QStringLiteral("报销时间"), content);
    for (Button *button : {m_expenseType, m_time}) {
        button->setTitleColor(kLineCaption);
        button->setTitleFont(lineSized(font(), 15));
    }
    m_moneyField = new ZTTextField(content);
    m_moneyField->setPlaceholder(QStringLiteral("金额(元)"));
    m_moneyField->setKeyboardType(TextField::KeyboardType::DecimalPad);
    ApprovalNumberRule::install(m_moneyField, 2);
    m_contentLab = new TextView(content);
    m_contentLab->setPlaceholder(QStringLiteral("费用说明"));
    m_contentLab->setFrameShape(QFrame::NoFrame);
    m_contentLab->setFont(ChosenFontScale::font(16));
    m_deletebtn = new Button(QStringLiteral("删除"), content);
    m_deletebtn->setTitleColor(QColor(0xF0, 0x4A, 0x4A));
    m_deletebtn->setTitleFont(lineSized(font(), 14));
    m_methodRow = choiceRow(QStringLiteral("支付方式"), m_paymentMethodLab);
    m_paymentRow = choiceRow(QStringLiteral("付款类型"), m_paymentTypeLab);
    m_sourceRow = textRow(QStringLiteral("资金来源"), m_sourcesFunds);
    m_companyRow = textRow(QStringLiteral("对方单位"), m_company);

    // Six is the most the layout can use: two fixed lines plus one above each of the four optional
    // rows. A further optional row needs another one here, or it is drawn without its line.
    for (int i = 0; i < 6; ++i) {
        auto *rule = new QWidget(content);
        rule->setObjectName(QStringLiteral("lineRule"));
        rule->setAttribute(Qt::WA_StyledBackground, true);
        rule->setStyleSheet(QStringLiteral("#lineRule { background-color: #E5E5E5; }"));
        // The lines are raised above the rows during layout, so they must let taps through to what
        // lies beneath.
        rule->setAttribute(Qt::WA_TransparentForMouseEvents);
        m_rules.append(rule);
    }

    connect(m_expenseType, &Button::clicked, this, [this] { operation(QStringLiteral("ApprovalExpenseType")); });
    connect(m_time, &Button::clicked, this, [this] { operation(QStringLiteral("ApprovalTime")); });
    connect(m_methodRow, &Button::clicked, this, [this] { operation(QStringLiteral("ApprovalMethodPayment")); });
    connect(m_paymentRow, &Button::clicked, this, [this] { operation(QStringLiteral("ApprovalPayment")); });
    connect(m_deletebtn, &Button::clicked, this, [this] { operation(QStringLiteral("deleteApprovalDetailed")); });

    m_moneyField->setTextChangedHandler([this](const QString &text) {
        // Overlong input is cut in the field, and this call returns before the assignment, so the
        // uncut text never reaches the line.
        if (text.size() > kMaxAmountLength) {
            m_moneyField->setText(text.left(kMaxAmountLength));
            return;
        }
        if (m_data && !m_binding) {
            m_data->money = text;
            // Runs after the new amount is stored, so a listener that adds up the lines reads the
            // current value. It stays silent while configuration fills the field.
            if (moneyChanged)
                moneyChanged();
        }
    });
    m_sourcesFunds->setTextChangedHandler([this](const QString &text) {
        if (m_data && !m_binding)
            m_data->source = text;
    });
    m_company->setTextChangedHandler([this](const QString &text) {
        if (m_data && !m_binding)
            m_data->opposite = text;
    });
    m_contentLab->setTextChangedHandler([this](const QString &text) {
        if (text.size() > kMaxContentLength) {
            m_contentLab->setText(text.left(kMaxContentLength));
            return;
        }
        if (m_data && !m_binding)
            m_data->content = text;
    });
}

// Hands the value label back through the reference so that configuration can set its text. The
// label is a child of the button and ignores the mouse, so a tap on the value still clicks the
// row.
Button *ApprovalDetailedTableViewCell::choiceRow(const QString &caption, Label *&value)
{
    auto *row = new Button(caption, contentView());
    row->setTitleColor(kLineCaption);
    row->setTitleFont(lineSized(font(), 15));
    row->setContentAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    row->setContentEdgeInsets(QMargins(15, 0, 15, 0));
    value = new Label(row);
    value->setTextColor(kLineValue);
    value->setTextFont(lineSized(font(), 15));
    value->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    value->setAttribute(Qt::WA_TransparentForMouseEvents);
    return row;
}

QWidget *ApprovalDetailedTableViewCell::textRow(const QString &caption, TextField *&field)
{
    auto *row = new QWidget(contentView());
    auto *label = new Label(caption, row);
    label->setObjectName(QStringLiteral("caption"));
    label->setTextColor(kLineCaption);
    label->setTextFont(lineSized(font(), 15));
    field = new TextField(row);
    field->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    field->setPlaceholder(QStringLiteral("请输入") + caption);
    field->setFrame(false);
    return row;
}

// Must agree with the height layoutSubviews uses. With approve_method and approve_unit enabled the
// result is kFixedHeight + 2 * kRowHeight; items with other keys add nothing.
int ApprovalDetailedTableViewCell::calculate(const QVariantList &enableData)
{
    int height = kFixedHeight;
    for (const QVariant &item : enableData) {
        if (lineRowOf(item.toMap().value(QStringLiteral("dictKey")).toString()) >= 0)
            height += kRowHeight;
    }
    return height;
}

void ApprovalDetailedTableViewCell::configuration(const std::shared_ptr<ApprovalDetailedListData> &line,
                                                  const QVariantList &enableData)
{
    m_data = line;
    // With no line the widgets keep their former contents, but edits and taps do nothing because
    // the handlers and operation() check m_data.
    if (!line)
        return;
    bool on[LineRowCount] = {false, false, false, false};
    for (const QVariant &item : enableData) {
        const int row = lineRowOf(item.toMap().value(QStringLiteral("dictKey")).toString());
        if (row >= 0)
            on[row] = true;
    }
    // Keeps the change handlers from writing back during the fill. Without it, blanking the field
    // of a row that is switched off could erase the source or opposite value stored in the line.
    m_binding = true;
    m_methodRow->setVisible(on[LineMethod]);
    m_paymentMethodLab->setText(on[LineMethod] ? line->paymentMethodValue : QString());
    m_paymentRow->setVisible(on[LineType]);
    m_paymentTypeLab->setText(on[LineType] ? line->paymentTypeValue : QString());
    m_sourceRow->setVisible(on[LineSource]);
    m_sourcesFunds->setText(on[LineSource] ? line->source : QString());
    m_companyRow->setVisible(on[LineUnit]);
    m_company->setText(on[LineUnit] ? line->opposite : QString());
    m_time->setTitle(line->happenDate == 0 ? QStringLiteral("报销时间") : QVRTimeUtil::getMDStr(line->happenDate));
    m_expenseType->setTitle(NSStrUtil::notEmptyOrNull(line->costValue) ? line->costValue : QStringLiteral("费用类型"));
    // Text is set only when it differs, since rewriting a field moves its cursor, and the cell may
    // be bound again to a line being edited.
    if (m_moneyField->text() != line->money)
        m_moneyField->setText(line->money);
    if (m_contentLab->text() != line->content)
        m_contentLab->setText(line->content);
    m_binding = false;
    // A non-empty editApproval locks the amount, description, date and delete button. The expense
    // type and the optional rows stay usable.
    const bool editable = line->editApproval.isEmpty();
    for (QWidget *view : {static_cast<QWidget *>(m_moneyField), static_cast<QWidget *>(m_contentLab),
                          static_cast<QWidget *>(m_time), static_cast<QWidget *>(m_deletebtn)})
        lineSetTouchable(view, editable);
    m_deletebtn->setVisible(editable);
    // Comes last because the positions depend on the visibility set above.
    layoutSubviews();
}

void ApprovalDetailedTableViewCell::operation(const QString &type)
{
    if (delegate && m_data)
        delegate->tableViewCell(this, type, QVariant::fromValue(m_data));
}

// Optional rows are stacked in a fixed order, whatever the order of the enabled items, and a
// hidden one takes no space.
void ApprovalDetailedTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width() > 0 ? contentView()->width() : width();
    const int half = w / 2;
    m_expenseType->setGeometry(0, 0, half, kRowHeight);
    m_time->setGeometry(half, 0, w - half, kRowHeight);
    m_moneyField->setGeometry(15, kRowHeight, w - 30, kRowHeight);
    // 删除 is 50 wide at the standard size, wider when its title grew; the
    // description gives way.
    const int deleteWidth = qMax(50, m_deletebtn->sizeHint().width());
    // At width 375 with a 50 wide button, the description spans 10 to 305 and the button 310 to
    // 360, leaving 15 at the right edge.
    m_contentLab->setGeometry(10, 2 * kRowHeight, w - 30 - deleteWidth, kFixedHeight - 2 * kRowHeight - 4);
    m_deletebtn->setGeometry(w - 15 - deleteWidth, 2 * kRowHeight + 14, deleteWidth, 44);
    // Lines under the type row, the amount and the description, and above
    // each optional row shown.
    int rule = 0;
    const auto line = [this, &rule, w](int y) {
        if (rule < m_rules.size()) {
            m_rules[rule]->setGeometry(15, y, w - 15, 1);
            m_rules[rule]->show();
            m_rules[rule]->raise();
            ++rule;
        }
    };
    line(kRowHeight);
    line(2 * kRowHeight);
    int y = kFixedHeight;
    const auto place = [&y, &line, w](QWidget *row) {
        // isVisibleTo reports the row's own shown or hidden state even before the window is on
        // screen, when isVisible would still be false.
        if (!row->isVisibleTo(row->parentWidget()))
            return;
        line(y);
        row->setGeometry(0, y, w, kRowHeight);
        y += kRowHeight;
    };
    for (Button *row : {m_methodRow, m_paymentRow}) {
        place(row);
        row->findChild<Label *>()->setGeometry(w / 3, 0, w - w / 3 - 15, kRowHeight);
    }
    for (QWidget *row : {m_sourceRow, m_companyRow}) {
        place(row);
        row->findChild<Label *>(QStringLiteral("caption"))->setGeometry(15, 0, 90, kRowHeight);
        row->findChild<TextField *>()->setGeometry(105, 0, w - 120, kRowHeight);
    }
    // Hides lines left over from a layout with more rows: with one optional row three are in use
    // and three are hidden.
    for (; rule < m_rules.size(); ++rule)
        m_rules[rule]->hide();
}
