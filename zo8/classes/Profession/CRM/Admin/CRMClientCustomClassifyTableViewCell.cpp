#include "CRMClientCustomClassifyTableViewCell.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/TextField.h"
#include "ui/ViewController.h"

#include <QHash>
#include <QImage>
#include <QPainter>

#include <algorithm>

namespace {

// How far below a box's middle a sign drawn centred in it shows its ink,
// measured on the drawn sign once per font, sign and box.
int signBelowMiddle(const QFont &font, const QString &sign, int side)
{
    static QHash<QString, int> kept;
    const QString key = font.key() + sign + QString::number(side);
    if (const auto it = kept.constFind(key); it != kept.cend())
        return it.value();
    QImage drawn(side, side, QImage::Format_ARGB32_Premultiplied);
    drawn.fill(Qt::transparent);
    QPainter painter(&drawn);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(QRect(0, 0, side, side), Qt::AlignCenter, sign);
    painter.end();
    int top = side, bottom = -1;
    for (int y = 0; y < side; ++y)
        for (int x = 0; x < side; ++x)
            if (qAlpha(drawn.pixel(x, y)) > 128) {
                top = qMin(top, y);
                bottom = qMax(bottom, y);
            }
    const int below = bottom < 0 ? 0 : qRound((top + bottom + 1) / 2.0 - side / 2.0);
    kept.insert(key, below);
    return below;
}

}  // namespace

CRMClientCustomClassifyTableViewCell::CRMClientCustomClassifyTableViewCell(const QString &reuseIdentifier,
                                                                           QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent)
{
    setSelectionStyle(SelectionStyle::None);
    m_control = new Button(contentView());
    m_control->setObjectName(QStringLiteral("editControl"));
    QFont font = m_control->font();
    font.setPixelSize(ChosenFontScale::rounded(18));
    m_control->setTitleFont(font);
    m_control->setTitleColor(Qt::white);
    m_control->setAction([this] { report(m_insert ? kInsert : kDelete); });
    m_textName = new TextField(contentView());
    m_textName->setObjectName(QStringLiteral("textName"));
    m_textName->setPlaceholder(QStringLiteral("请输入选项"));
    m_textName->setTextChangedHandler([this](const QString &) { textFieldDidChange(); });
    setInsertRow(false);
}

CRMClientCustomClassifyTableViewCell::~CRMClientCustomClassifyTableViewCell() = default;

void CRMClientCustomClassifyTableViewCell::setContainerViewController(ViewController *screen)
{
    m_container = screen;
}

void CRMClientCustomClassifyTableViewCell::setInsertRow(bool insert)
{
    m_insert = insert;
    m_control->setTitle(insert ? QStringLiteral("+") : QStringLiteral("−"));
    m_control->setBackgroundColor(insert ? QColor(0x34, 0xC7, 0x59) : QColor(0xFF, 0x3B, 0x30));
}

void CRMClientCustomClassifyTableViewCell::configuration(const CRMClientCustomClassifyDataPtr &option)
{
    m_infoData = option;
    // Filled without reporting a change.
    const QSignalBlocker quiet(m_textName);
    m_textName->setTextChangedHandler({});
    m_textName->setText(option ? option->dictValue : QString());
    m_textName->setTextChangedHandler([this](const QString &) { textFieldDidChange(); });
}

void CRMClientCustomClassifyTableViewCell::textFieldDidChange()
{
    report(kTextField);
}

void CRMClientCustomClassifyTableViewCell::report(const QString &operation)
{
    if (m_delegate)
        m_delegate->tableViewCell(this, operation, QString::number(m_infoId));
}

void CRMClientCustomClassifyTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int h = contentView()->height();
    // The round control grows with its sign.
    const int side = ChosenFontScale::grown(24, 18);
    m_control->setGeometry(15, (h - side) / 2, side, side);
    m_control->setCornerRadius(side / 2);
    // The sign sits on the font's line, whose middle is not the sign's: the
    // title moves by the difference so that the sign is in the circle's
    // middle at every size, and it has the whole width.
    const int below = signBelowMiddle(m_control->font(), m_control->titleForState(Button::Normal), side);
    m_control->setContentEdgeInsets(QMargins(0, 2 * qMax(0, -below), 0, 2 * qMax(0, below)));
    // The option's field starts past the control and holds its own line.
    const int left = 15 + side + 11;
    const int fieldHeight = std::max(36, m_textName->fontMetrics().height() + 12);
    m_textName->setGeometry(left, (h - fieldHeight) / 2, contentView()->width() - left - 15, fieldHeight);
}
