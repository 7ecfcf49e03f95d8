/*
 * Stops bad input in a number field before the field changes. An event filter works out the text a
 * key press or paste would leave, refusal() judges that text, and a non-empty message swallows the
 * event and opens an alert. The guarded fields share a single alert pointer, so a second refusal
 * does not stack another alert on the first.
 */
#include "ApprovalNumberRule.h"

#include "ui/AlertView.h"

#include <QApplication>
#include <QClipboard>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// The refusal shown now: one at a time, for every guarded field. While it
// is up, the keys it covers reach no field.
QPointer<AlertView> &openRefusal()
{
    // QPointer turns null when the alert is destroyed, so the next key press does not touch a
    // dangling pointer.
    static QPointer<AlertView> alert;
    return alert;
}

// Compares with ASCII on purpose: QChar::isDigit would also accept full-width and other Unicode
// digits.
bool numberIsDigit(QChar c)
{
    return c >= QLatin1Char('0') && c <= QLatin1Char('9');
}

// Checks what would be inserted before the field takes it.
class ApprovalNumberGuard : public QObject {
public:
    // The field is the parent, so the guard is destroyed with it.
    ApprovalNumberGuard(QLineEdit *field, int decimals) : QObject(field), m_decimals(decimals) {}

    bool eventFilter(QObject *watched, QEvent *event) override
    {
        auto *field = qobject_cast<QLineEdit *>(watched);
        if (!field || event->type() != QEvent::KeyPress)
            return false;
        auto *key = static_cast<QKeyEvent *>(event);
        // Keys without text, such as the arrows, still pass while the alert is up.
        if (openRefusal() && openRefusal()->isVisible() && !key->text().isEmpty())
            return true;
        QString inserted;
        if (key->matches(QKeySequence::Paste)) {
            inserted = QApplication::clipboard()->text();
        } else {
            inserted = key->text();
            // Backspace, Enter and similar keys carry control characters or no text; they go on to
            // the field unchecked.
            if (inserted.isEmpty() || !inserted.at(0).isPrint())
                return false;
        }
        QString current = field->text();
        int position = field->cursorPosition();
        // Typing replaces the selection, so the check runs on the text without it: with ".3"
        // selected in "12.3", a "." is judged as "12." and accepted.
        if (field->hasSelectedText()) {
            position = field->selectionStart();
            current.remove(position, field->selectedText().size());
        }
        const QString message = ApprovalNumberRule::refusal(current, position, inserted, m_decimals);
        if (message.isEmpty())
            return false;
        ApprovalNumberRule::alertView(message, field->window());
        return true;
    }

private:
    int m_decimals;
};

}  // namespace

QString ApprovalNumberRule::refusal(const QString &current, int position, const QString &inserted, int decimals)
{
    if (inserted.isEmpty())
        return QString();
    for (const QChar c : inserted) {
        if (!numberIsDigit(c) && c != QLatin1Char('.'))
            return QStringLiteral("您输入的格式不正确");
    }
    QString result = current;
    // The clamp matters because QString::insert pads with spaces when the position lies past the
    // end.
    result.insert(qBound(0, position, int(current.size())), inserted);
    if (result.startsWith(QLatin1Char('.')))
        return QStringLiteral("第一个数字不能为小数点");
    // "0" and "0.5" pass and "05" fails; so does putting a "0" before "12", since the whole result
    // is judged.
    if (result.size() > 1 && result.at(0) == QLatin1Char('0') && result.at(1) != QLatin1Char('.'))
        return QStringLiteral("第一个数字不能为0");
    if (result.count(QLatin1Char('.')) > 1)
        return QStringLiteral("您已经输入过小数点了");
    const qsizetype dot = result.indexOf(QLatin1Char('.'));
    // With two decimals, "1.234" has 5 - 1 - 1 = 3 digits after the point and is refused. A point
    // typed after the 1 of "1234" fails the same way.
    if (dot >= 0 && result.size() - dot - 1 > decimals)
        return decimals == 2 ? QStringLiteral("您最多输入两位小数") : QStringLiteral("您最多输入%1位小数").arg(decimals);
    return QString();
}

void ApprovalNumberRule::install(QLineEdit *field, int decimals)
{
    if (!field)
        return;
    field->installEventFilter(new ApprovalNumberGuard(field, decimals));
    // Paste reaches the field only through the guarded shortcut.
    field->setContextMenuPolicy(Qt::NoContextMenu);
    field->setAcceptDrops(false);
}

void ApprovalNumberRule::alertView(const QString &message, QWidget *host)
{
    if (openRefusal() && openRefusal()->isVisible())
        return;
    auto *alert = new AlertView(QStringLiteral("提示"), message, QStringLiteral("确定"));
    openRefusal() = alert;
    alert->show(host);
}
