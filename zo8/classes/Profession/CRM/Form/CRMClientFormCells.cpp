/*
 * Binds text fields to named properties of gadget records through Qt's meta-objects: configuration
 * loads the value, and edits write it straight back. Loading must not count as an edit, and the
 * three cells see to that differently: the one-line cell listens to textEdited, which setText does
 * not emit, the remark cell drops its model while loading, and the contact cell raises m_binding.
 * The first two keep a bare pointer, so the record must outlive their use of it; the contact cell
 * shares ownership of its record.
 */
#include "CRMClientFormCells.h"

#include "utils/ChosenFontScale.h"

#include "Profession/CRM/Model/CRMLinkData.h"

#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Foundation/NSStrUtil.h"

#include <QEvent>
#include <QFontMetrics>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMetaProperty>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStyle>
#include <QStyleOptionFrame>
#include <QVBoxLayout>

namespace {

QString shownText(const QString &value)
{
    // "null", "(null)" and white space show as nothing.
    return NSStrUtil::notEmptyOrNull(value) ? value : QString();
}

// A null meta-object or an unknown name gives an invalid property, which the two functions below
// test for. A misspelt name therefore shows an empty field and stores nothing, without any error.
QMetaProperty propertyOf(const QMetaObject *meta, const QString &name)
{
    const int index = meta ? meta->indexOfProperty(name.toUtf8().constData()) : -1;
    return index >= 0 ? meta->property(index) : QMetaProperty();
}

// `model` is untyped, so nothing checks that it is an instance of the type `meta` describes;
// callers must pass a matching pair.
QString readBound(void *model, const QMetaObject *meta, const QString &name)
{
    const QMetaProperty property = propertyOf(meta, name);
    return model && property.isValid() ? property.readOnGadget(model).toString() : QString();
}

void writeBound(void *model, const QMetaObject *meta, const QString &name, const QString &text)
{
    const QMetaProperty property = propertyOf(meta, name);
    if (model && property.isValid())
        property.writeOnGadget(model, text);
}

// A field whose text, while not being edited, ends in an ellipsis where it
// is wider than the field, instead of stopping flat against what follows.
class ElidingLineEdit : public QLineEdit {
public:
    using QLineEdit::QLineEdit;

    // The area where QLineEdit itself puts its text, so cut and whole text start at the same
    // place. Contents 200 wide without text margins leave 196 for the text.
    QRect textRect() const
    {
        QStyleOptionFrame option;
        initStyleOption(&option);
        // The room QLineEdit leaves beside its text.
        constexpr int kSideRoom = 2;
        return style()->subElementRect(QStyle::SE_LineEditContents, &option, this)
            .marginsRemoved(textMargins())
            .adjusted(kSideRoom, 0, -kSideRoom, 0);
    }
    QString shownText() const
    {
        // A focused field keeps its whole text so that cursor and typing match what is seen. An
        // empty one returns early too, which leaves the placeholder to QLineEdit.
        if (hasFocus() || text().isEmpty())
            return text();
        return fontMetrics().elidedText(text(), Qt::ElideRight, textRect().width());
    }

protected:
    void paintEvent(QPaintEvent *event) override
    {
        const QString shown = shownText();
        // Text that fits is left to QLineEdit, with cursor, selection and placeholder. Otherwise
        // the panel and the cut text are drawn here; text() itself stays whole, so the ellipsis
        // never gets into the record.
        if (shown == text()) {
            QLineEdit::paintEvent(event);
            return;
        }
        QPainter painter(this);
        QStyleOptionFrame option;
        initStyleOption(&option);
        style()->drawPrimitive(QStyle::PE_PanelLineEdit, &option, &painter, this);
        painter.setPen(palette().color(QPalette::Text));
        painter.drawText(textRect(), Qt::AlignLeft | Qt::AlignVCenter, shown);
    }
};

}  // namespace

// At a factor of 1.2 the standard 15 becomes 18. The lower bound of 1 is there because QFont does
// not accept a pixel size of 0.
int CRMCreateTableViewCell::fontPixels(int standard)
{
    return qMax(1, qRound(standard * ChosenFontScale::factor()));
}

// The caption's size is set by its style sheet, which font() may not reflect until the label is
// polished, so the size is put in by hand before measuring. With a standard of 80, a caption 70
// wide keeps 80, while one 84 wide gets 86.
int CRMCreateTableViewCell::captionWidth(const QLabel *caption, int standard)
{
    QFont font = caption->font();
    font.setPixelSize(fontPixels(15));
    return qMax(standard, QFontMetrics(font).horizontalAdvance(caption->text()) + 2);
}

CRMCreateTableViewCell::CRMCreateTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent), m_caption(new QLabel(contentView())),
      m_textField(new ElidingLineEdit(contentView()))
{
    setSelectionStyle(SelectionStyle::None);
    auto *layout = new QHBoxLayout(contentView());
    layout->setContentsMargins(10, 0, 10, 0);
    m_caption->setFixedWidth(80);
    // Caption and field take the chosen size.
    m_caption->setStyleSheet(QStringLiteral("color:#333333;font-size:%1px;").arg(fontPixels(15)));
    m_textField->setFrame(false);
    m_textField->setStyleSheet(QStringLiteral("background:transparent;font-size:%1px;").arg(fontPixels(15)));
    layout->addWidget(m_caption);
    layout->addWidget(m_textField, 1);
    // textEdited reports the user's edits only, so putting the old text back below does not call
    // this again. Comparing with m_before as well as the limit lets a stored value of 70
    // characters be shortened to 69, though that is still over 64.
    connect(m_textField, &QLineEdit::textEdited, this, [this](const QString &text) {
        // A change that would pass the limit is refused whole; deleting
        // always goes through.
        if (m_maxLength > 0 && text.size() > m_maxLength && text.size() > m_before.size()) {
            // Steps the cursor back by what the refused edit added. Pasting 5 characters at
            // position 10 into a text of 61 gives 66 and a cursor at 15; the text returns to 61
            // and the cursor to 10.
            const int cursor = m_textField->cursorPosition() - int(text.size() - m_before.size());
            m_textField->setText(m_before);
            m_textField->setCursorPosition(qBound(0, cursor, int(m_before.size())));
            return;
        }
        // The accepted text becomes the one to fall back to, so this must follow each accepted
        // edit.
        m_before = text;
        writeBound(m_model, m_meta, m_propertyName, text);
    });
}

// With `make` false this only asks for the button and may return null. Once made, it belongs to
// the content view and sits after the field in the row's layout.
QPushButton *CRMCreateTableViewCell::trailingButton(bool make)
{
    if (!m_trailing && make) {
        m_trailing = new QPushButton(contentView());
        m_trailing->setObjectName(QStringLiteral("trailingButton"));
        m_trailing->setFlat(true);
        m_trailing->setFixedSize(44, 44);
        if (auto *row = qobject_cast<QHBoxLayout *>(contentView()->layout()))
            row->addWidget(m_trailing);
    }
    return m_trailing;
}

QString CRMCreateTableViewCell::drawnText() const
{
    // The cast holds because the constructor always makes an ElidingLineEdit and m_textField is
    // never set again.
    return static_cast<const ElidingLineEdit *>(m_textField)->shownText();
}

// Replacing 2 of 60 characters by 6 gives 64 and is allowed; by 7 it gives 65 and is refused. An
// empty replacement is a deletion and passes at any length.
bool CRMCreateTableViewCell::shouldChange(const QString &current, int length, const QString &replacement)
{
    return replacement.isEmpty() || current.size() - length + replacement.size() <= kMaxLength;
}

void CRMCreateTableViewCell::configuration(void *model, const QMetaObject *meta, const QString &propertyName,
                                           const QString &caption, bool readOnly)
{
    m_model = model;
    m_meta = meta;
    m_propertyName = propertyName;
    m_caption->setText(caption);
    // Must follow setText, as the width is measured from the caption's current text.
    m_caption->setFixedWidth(captionWidth(m_caption, 80));
    // Loading does not write back: a stored "null" shows as empty, but stays in the record until
    // the user edits the field. m_before has to match the shown text, or the first refused edit
    // would bring back the text of the row's earlier record.
    m_before = shownText(readBound(model, meta, propertyName));
    m_textField->setText(m_before);
    // Setting a text puts the cursor at its end, and a text longer than the
    // field would show without its first characters: shown, it starts at the
    // beginning.
    if (!m_textField->hasFocus())
        m_textField->setCursorPosition(0);
    m_textField->setReadOnly(readOnly);
    // Picker rows take the tap on the row, not the field.
    m_textField->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
    m_textField->setFocusPolicy(readOnly ? Qt::NoFocus : Qt::StrongFocus);
    // The + binds tighter than the ?:, so the caption is added to 请输入 only and read-only rows show
    // plain 请选择.
    m_textField->setPlaceholderText(readOnly ? QStringLiteral("请选择") : QStringLiteral("请输入") + caption);
}

CRMCreateRemarkTableViewCell::CRMCreateRemarkTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent), m_textView(new QPlainTextEdit(contentView()))
{
    setSelectionStyle(SelectionStyle::None);
    auto *layout = new QVBoxLayout(contentView());
    layout->setContentsMargins(6, 4, 6, 4);
    m_textView->setFrameShape(QFrame::NoFrame);
    m_textView->setStyleSheet(QStringLiteral("background:transparent;font-size:%1px;")
                                  .arg(CRMCreateTableViewCell::fontPixels(15)));
    layout->addWidget(m_textView);
    // Unlike textEdited, textChanged also fires when code sets the text; configuration has to
    // allow for that.
    connect(m_textView, &QPlainTextEdit::textChanged, this,
            [this] { writeBound(m_model, m_meta, m_propertyName, m_textView->toPlainText()); });
}

void CRMCreateRemarkTableViewCell::configuration(void *model, const QMetaObject *meta, const QString &propertyName,
                                                 const QString &placeholder)
{
    // Unbinds the cell while the text is loaded. setPlainText emits textChanged, and with the old
    // binding still in place a reused cell would write the new record's text into the previous
    // one.
    m_model = nullptr;
    m_textView->setPlainText(shownText(readBound(model, meta, propertyName)));
    m_textView->setPlaceholderText(placeholder);
    m_model = model;
    m_meta = meta;
    m_propertyName = propertyName;
}

// The order is shared with the captions in the constructor and with fixed positions elsewhere: 1
// and 2 are the numbers that dial, and the last row has the summary height. A new or moved field
// needs all of these and kFields changed together.
const QStringList &CRMCreateClientLinkManGroupTableViewCell::fieldNames()
{
    static const QStringList names{QStringLiteral("linkName"),     QStringLiteral("linkTelephone"),
                                   QStringLiteral("linkMobile"),   QStringLiteral("linkPosition"),
                                   QStringLiteral("linkQq"),       QStringLiteral("linkEmail"),
                                   QStringLiteral("linkFax"),      QStringLiteral("linkSummary")};
    return names;
}

// Takes ASCII digits only, so "010-123" fails. Empty text passes, but configuration hides a stored
// person's empty rows.
bool CRMCreateClientLinkManGroupTableViewCell::isDigitsOnly(const QString &text)
{
    for (const QChar c : text)
        if (c < QLatin1Char('0') || c > QLatin1Char('9'))
            return false;
    return true;
}

CRMCreateClientLinkManGroupTableViewCell::CRMCreateClientLinkManGroupTableViewCell(const QString &reuseIdentifier,
                                                                                   QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, reuseIdentifier, parent), m_headView(new QWidget(contentView())),
      m_numLab(new QLabel(m_headView)), m_editBut(new QPushButton(QStringLiteral("编辑"), m_headView)),
      m_phoneLeadBut(new QPushButton(QStringLiteral("通讯录导入"), m_headView)),
      m_deleteBut(new QPushButton(QStringLiteral("删除"), m_headView))
{
    setSelectionStyle(SelectionStyle::None);
    m_headView->setAutoFillBackground(true);
    m_headView->setStyleSheet(QStringLiteral("background:#F5F5F5;"));
    auto *head = new QHBoxLayout(m_headView);
    head->setContentsMargins(10, 0, 10, 0);
    const int small = CRMCreateTableViewCell::fontPixels(13);
    m_numLab->setStyleSheet(QStringLiteral("color:#909095;font-size:%1px;").arg(small));
    head->addWidget(m_numLab, 1);
    for (QPushButton *button : {m_phoneLeadBut, m_editBut, m_deleteBut}) {
        button->setFlat(true);
        button->setCursor(Qt::PointingHandCursor);
        button->setStyleSheet(QStringLiteral("color:#44ADFF;font-size:%1px;border:none;padding:0 6px;").arg(small));
        head->addWidget(button);
    }
    connect(m_editBut, &QPushButton::clicked, this, [this] { report(QStringLiteral("edit")); });
    connect(m_deleteBut, &QPushButton::clicked, this, [this] { report(QStringLiteral("delete")); });
    connect(m_phoneLeadBut, &QPushButton::clicked, this, [this] { report(QStringLiteral("phoneLeadEnter")); });

    static const QStringList captions{QStringLiteral("姓名"), QStringLiteral("电话"), QStringLiteral("手机"),
                                      QStringLiteral("职位"), QStringLiteral("QQ"),   QStringLiteral("邮箱"),
                                      QStringLiteral("传真"), QStringLiteral("备注")};
    for (int i = 0; i < kFields; ++i) {
        m_rows[i] = new QWidget(contentView());
        auto *row = new QHBoxLayout(m_rows[i]);
        row->setContentsMargins(10, 0, 10, 0);
        auto *caption = new QLabel(captions.at(i), m_rows[i]);
        caption->setStyleSheet(QStringLiteral("color:#333333;font-size:%1px;")
                                   .arg(CRMCreateTableViewCell::fontPixels(15)));
        caption->setFixedWidth(CRMCreateTableViewCell::captionWidth(caption, 60));
        m_fields[i] = new QLineEdit(m_rows[i]);
        m_fields[i]->setFrame(false);
        m_fields[i]->setPlaceholderText(QStringLiteral("请输入") + captions.at(i));
        // A stored person's fields are read-only, so their taps are caught in eventFilter.
        m_fields[i]->installEventFilter(this);
        row->addWidget(caption);
        row->addWidget(m_fields[i], 1);
        const QString name = fieldNames().at(i);
        // textChanged fires for setText as well, so m_binding holds back writes while
        // configuration fills the fields. Without a link, typed text is not stored anywhere.
        connect(m_fields[i], &QLineEdit::textChanged, this, [this, name](const QString &text) {
            if (m_binding || !m_link)
                return;
            writeBound(m_link.get(), &CRMLinkData::staticMetaObject, name, text);
        });
    }
    m_fields[1]->setInputMethodHints(Qt::ImhDialableCharactersOnly);
    m_fields[2]->setInputMethodHints(Qt::ImhDialableCharactersOnly);
}

// Must count the same rows that configuration shows, or the block is cut off or leaves a gap. A
// person without an id takes 40 + 7 * 44 + 43 = 391; a stored one with name, mobile and summary
// takes 40 + 44 + 44 + 43 = 171.
float CRMCreateClientLinkManGroupTableViewCell::calculate(const CRMLinkData &link)
{
    if (!NSStrUtil::notEmptyOrNull(link.linkManId))
        return float(kHeadHeight + kRowHeight * (kFields - 1) + kSummaryHeight);
    float height = kHeadHeight;
    for (int i = 0; i < kFields; ++i) {
        // The const_cast only serves readBound's signature; the record is just read.
        const QString value = readBound(const_cast<CRMLinkData *>(&link), &CRMLinkData::staticMetaObject,
                                        fieldNames().at(i));
        if (NSStrUtil::notEmptyOrNull(value))
            height += i == kFields - 1 ? kSummaryHeight : kRowHeight;
    }
    return height;
}

void CRMCreateClientLinkManGroupTableViewCell::setHeading(const QString &text)
{
    m_numLab->setText(text);
}

void CRMCreateClientLinkManGroupTableViewCell::setShowsEdit(bool edit)
{
    m_editBut->setVisible(edit);
    m_phoneLeadBut->setVisible(!edit);
}

// A null link gives empty, editable fields. A stored person shows only the rows with a value, and
// since rows appear and disappear here, the layout has to run again at the end.
void CRMCreateClientLinkManGroupTableViewCell::configuration(const std::shared_ptr<CRMLinkData> &link)
{
    m_link = link;
    const bool editable = !link || !NSStrUtil::notEmptyOrNull(link->linkManId);
    // m_link already points to the new record, so without this flag loading would write the
    // cleaned text back into it, turning "(null)" into an empty string.
    m_binding = true;
    for (int i = 0; i < kFields; ++i) {
        const QString value =
            link ? shownText(readBound(link.get(), &CRMLinkData::staticMetaObject, fieldNames().at(i))) : QString();
        m_fields[i]->setText(value);
        m_fields[i]->setReadOnly(!editable);
        m_fields[i]->setFocusPolicy(editable ? Qt::StrongFocus : Qt::NoFocus);
        m_rows[i]->setVisible(editable || !value.isEmpty());
        QString colour = QStringLiteral("#333333");
        // For a stored person's two numbers, "13800" is drawn blue and "010-123" black; the other
        // fields keep the default grey.
        if (!editable && (i == 1 || i == 2))
            colour = isDigitsOnly(value.trimmed()) ? QStringLiteral("#007AFF") : QStringLiteral("#000000");
        m_fields[i]->setStyleSheet(QStringLiteral("background:transparent;font-size:%1px;color:%2;")
                                       .arg(CRMCreateTableViewCell::fontPixels(15))
                                       .arg(colour));
    }
    m_binding = false;
    layoutSubviews();
}

// Sends the operation's name and the shared record to the delegate, and does nothing if either is
// missing. The strings are a contract with the delegate, which is not owned and must be reset
// before it goes away.
void CRMCreateClientLinkManGroupTableViewCell::report(const QString &operation)
{
    if (m_delegate && m_link)
        m_delegate->tableViewCell(this, operation, QVariant::fromValue(m_link));
}

// Handles the release of a tap on a field of a person with an id; while a person is being created,
// the event goes on so that the field can be edited.
bool CRMCreateClientLinkManGroupTableViewCell::eventFilter(QObject *watched, QEvent *event)
{
    // A stored person's telephone and mobile rows dial when tapped.
    if (event->type() == QEvent::MouseButtonRelease && m_link && NSStrUtil::notEmptyOrNull(m_link->linkManId)) {
        if (watched == m_fields[1]) {
            report(QStringLiteral("makeTel"));
            // Returning true ends the event here, so the field does not handle the release as
            // well.
            return true;
        }
        if (watched == m_fields[2]) {
            report(QStringLiteral("makeMobile"));
            return true;
        }
    }
    return QVRCustomSeparatorCell::eventFilter(watched, event);
}

void CRMCreateClientLinkManGroupTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int width = contentView()->width();
    m_headView->setGeometry(0, 0, width, kHeadHeight);
    int y = kHeadHeight;
    for (int i = 0; i < kFields; ++i) {
        // isHidden tells only whether the row itself was hidden. isVisible would also be false
        // while the cell is not yet on screen, and every row would be skipped.
        if (m_rows[i]->isHidden())
            continue;
        const int h = i == kFields - 1 ? kSummaryHeight : kRowHeight;
        m_rows[i]->setGeometry(0, y, width, h);
        // Only shown rows move y on, so the rest close up. With name, mobile and summary the rows
        // start at 40, 84 and 128 and end at 171, the height calculate returns.
        y += h;
    }
}
