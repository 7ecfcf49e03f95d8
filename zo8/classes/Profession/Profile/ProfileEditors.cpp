#include "ProfileEditors.h"

#include "UserInfoViewController.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/SettingColor.h"
#include "utils/ChosenFontScale.h"
#include "utils/ViewUtil.h"

#include "ui/BarButtonItem.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

#include <QGraphicsDropShadowEffect>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QTextCursor>
#include <QVBoxLayout>

namespace {

QColor colour(quint32 value, double alpha = 1.0)
{
    return SettingColor::colorWithIntegerValue(value, alpha);
}

void paintBackground(QWidget *screen)
{
    const QColor c = colour(ProfileScreenSupport::kBackground);
    QPalette palette = screen->palette();
    palette.setColor(QPalette::Window, c);
    screen->setPalette(palette);
    screen->setAutoFillBackground(true);
    // A rule of the screen's own wins over the house sheet's white.
    screen->setStyleSheet(QStringLiteral("%1 { background: %2; }")
                              .arg(QString::fromLatin1(screen->metaObject()->className()), c.name()));
}

// Ends editing when the screen's background is clicked.
class BackgroundTap : public QObject {
public:
    BackgroundTap(QWidget *screen, std::function<void()> action) : QObject(screen), m_action(std::move(action))
    {
        screen->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (event->type() == QEvent::MouseButtonRelease && watched == parent() && m_action)
            m_action();
        return QObject::eventFilter(watched, event);
    }

private:
    std::function<void()> m_action;
};

TextField *makeField(QWidget *parent, const QString &objectName)
{
    auto *field = new TextField(parent);
    field->setObjectName(objectName);
    // The text at the member's size, the row higher by what its line grows.
    const QFont font = ChosenFontScale::font(16);
    field->setFixedHeight(ChosenFontScale::grown(44, 16.0));
    field->setTextFont(font);
    ViewUtil::setEtPadding(field);
    return field;
}

}  // namespace

// ------------------------------------------------------------------ rules

bool ProfileFieldRules::matches(const QString &pattern, const QString &text)
{
    if (pattern.isNull() || text.isNull())
        return false;
    const QRegularExpression expression(QRegularExpression::anchoredPattern(pattern),
                                        QRegularExpression::UseUnicodePropertiesOption);
    return expression.isValid() && expression.match(text).hasMatch();
}

QString ProfileFieldRules::check(const QString &text, const QString &pattern, const QString &errorText,
                                 const QString &emptyText)
{
    if (text.isEmpty())
        return emptyText;
    QString rule = pattern;
    if (errorText == kPelmoNoError) {
        rule = matches(QStringLiteral("[0-9]*"), text) ? QStringLiteral("^([0-9]{4,10})$")
                                                       : QStringLiteral("^([\\d_]{0,1})\\w{4,50}$");
    }
    if (matches(rule, text))
        return QString();
    if (errorText == UserInfoViewController::kNameError) {
        const qsizetype characters = text.toUcs4().size();
        if (characters >= 2 && characters <= 20)
            return kNameCharactersError;
    }
    return errorText;
}

QString ProfileFieldRules::cutSignature(const QString &text)
{
    if (text.size() <= kSignLimit)
        return text;
    int end = kSignLimit;
    if (text.at(end - 1).isHighSurrogate())
        --end;
    return text.left(end);
}

QString ProfileFieldRules::returnedValue(const QString &text)
{
    return NSStrUtil::isEmptyOrNull(text) ? QStringLiteral("  ") : text;
}

// ------------------------------------------------------------------ support

void ProfileScreenSupport::setLeftButton(ViewController *screen, const QString &title)
{
    QPointer<ViewController> weak(screen);
    auto *item = new BarButtonItem(title, [weak] {
        if (weak)
            weak->backAction();
    });
    item->setObjectName(QStringLiteral("leftBtn"));
    screen->navigationItem()->setLeftBarButtonItem(item);
}

QString ProfileScreenSupport::backTitle(const ViewController *screen, const QString &fallback)
{
    const NavigationController *nav = screen ? screen->navigationController() : nullptr;
    const QList<ViewController *> stack = nav ? nav->viewControllers() : QList<ViewController *>();
    const qsizetype at = stack.indexOf(const_cast<ViewController *>(screen));
    const QString below = at > 0 && stack.at(at - 1) ? stack.at(at - 1)->title() : QString();
    return below.isEmpty() ? fallback : below;
}

void ProfileScreenSupport::finishWithValue(BaseViewController *screen, const QString &value)
{
    NavigationController *nav = screen->navigationController();
    const auto callback = screen->finishActionCallback();
    if (nav && nav->viewControllers().size() == 1) {
        nav->dismissViewController(true, [callback, value] {
            if (callback)
                callback(value);
        });
        return;
    }
    if (callback)
        callback(value);
    screen->BaseViewController::backAction();
}

// ------------------------------------------------------------------ generic editor

ChangeViewController::ChangeViewController(QWidget *parent) : BaseViewController(parent) {}

void ChangeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    paintBackground(this);
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 20, 0, 0);
    m_field = makeField(this, QStringLiteral("fieldstring"));
    m_field->setText(string);
    m_field->setReturnHandler([this] { textFieldDidEndEditing(); });
    root->addWidget(m_field);
    root->addStretch(1);
    new BackgroundTap(this, [this] { textFieldDidEndEditing(); });
    ProfileScreenSupport::setLeftButton(this, QStringLiteral("取消"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("保存"), [this] { saveAction(); });
}

void ChangeViewController::textFieldDidEndEditing()
{
    m_field->resignFirstResponder();
}

void ChangeViewController::saveAction()
{
    const QString text = m_field->text();
    const QString alert = ProfileFieldRules::check(text, regexstring, errorstring, emptyString);
    if (!alert.isNull()) {
        DialogUtil::showDlgAlert(alert);
        return;
    }
    if (auto callback = finishActionCallback())
        callback(text);
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}

// ------------------------------------------------------------------ signature

ChangeSignViewController::ChangeSignViewController(QWidget *parent) : BaseViewController(parent) {}

void ChangeSignViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    paintBackground(this);
    setTitle(QStringLiteral("更改个性签名"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(12, 15, 12, 0);
    m_text = new TextView(this);
    m_text->setObjectName(QStringLiteral("textviewsign"));
    // The text at the member's size, as the name editor's; the box higher by
    // what its lines grow.
    m_text->setTextFont(ChosenFontScale::font(16));
    m_text->setFixedHeight(ChosenFontScale::grown(110, 16.0));
    m_text->setStyleSheet(QStringLiteral("TextView { background: white; border: 1px solid rgba(140,140,140,0.6); "
                                         "border-radius: 3px; }"));
    auto *shadow = new QGraphicsDropShadowEffect(m_text);
    shadow->setBlurRadius(7);
    shadow->setOffset(4, 4);
    shadow->setColor(QColor(128, 128, 128, 128));
    m_text->setGraphicsEffect(shadow);
    m_text->setText(sign);
    root->addWidget(m_text);
    m_detail = new Label(this);
    m_detail->setObjectName(QStringLiteral("detail"));
    m_detail->setTextAlignment(Qt::AlignRight);
    m_detail->setTextColor(QColor(0x99, 0x99, 0x99));
    root->addWidget(m_detail);
    root->addStretch(1);
    m_detail->setText(QString::number(ProfileFieldRules::kSignLimit - m_text->text().size()));
    m_text->setTextChangedHandler([this](const QString &) { textViewDidChange(); });
    ProfileScreenSupport::setLeftButton(this, QStringLiteral("取消"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("保存"), [this] { saveAction(); });
}

void ChangeSignViewController::textViewDidChange()
{
    if (m_cutting)
        return;
    const QString text = m_text->text();
    if (text.size() <= ProfileFieldRules::kSignLimit) {
        m_detail->setText(QString::number(ProfileFieldRules::kSignLimit - text.size()));
        return;
    }
    // A paste or a typed run past the limit keeps its first 30 units.
    m_cutting = true;
    const QString cut = ProfileFieldRules::cutSignature(text);
    m_text->setText(cut);
    m_text->moveCursor(QTextCursor::End);
    m_cutting = false;
    m_detail->setText(QString::number(ProfileFieldRules::kSignLimit - cut.size()));
}

void ChangeSignViewController::saveAction()
{
    ProfileScreenSupport::finishWithValue(this, ProfileFieldRules::returnedValue(m_text->text()));
}

// ------------------------------------------------------------------ short number

ChangeShortCodeViewController::ChangeShortCodeViewController(QWidget *parent) : BaseViewController(parent) {}

TextField *ChangeShortCodeViewController::shortCodeTextField() const
{
    return m_field.data();
}

void ChangeShortCodeViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    paintBackground(this);
    setTitle(QStringLiteral("修改短号"));
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(0, 20, 0, 0);
    m_field = makeField(this, QStringLiteral("shortCodeTextField"));
    m_field->setText(shortCode);
    root->addWidget(m_field);
    root->addStretch(1);
    UIViewControllerPelmo::setBackButton(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("保存"), [this] { saveAction(); });
}

void ChangeShortCodeViewController::saveAction()
{
    ProfileScreenSupport::finishWithValue(this, ProfileFieldRules::returnedValue(m_field ? m_field->text() : QString()));
}

// ------------------------------------------------------------------ sex

ChangeSexViewController::ChangeSexViewController(QWidget *parent) : BaseViewController(parent) {}

void ChangeSexViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    setTitle(QStringLiteral("性别"));
    m_table = new TableView(TableView::Style::Grouped, this);
    m_table->setObjectName(QStringLiteral("sexTable"));
    m_table->setBackgroundColor(colour(ProfileScreenSupport::kBackground));
    m_table->setSeparatorColor(colour(ProfileScreenSupport::kSeparator));
    m_table->setDataSource(this);
    m_table->setDelegate(this);
    m_table->setGeometry(rect());
    ProfileScreenSupport::setLeftButton(this, QStringLiteral("取消"));
    m_table->reloadData();
}

void ChangeSexViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    if (m_table)
        m_table->setGeometry(rect());
}

int ChangeSexViewController::numberOfSections(TableView *)
{
    return 1;
}

int ChangeSexViewController::numberOfRowsInSection(TableView *, int)
{
    return 2;
}

TableViewCell *ChangeSexViewController::cellForRow(TableView *, const IndexPath &indexPath)
{
    auto *cell = new TableViewCell(TableViewCell::CellStyle::Default);
    const QString text = indexPath.row == 0 ? QStringLiteral("男") : QStringLiteral("女");
    cell->textLabel()->setText(text);
    cell->setAccessoryType(text == sex ? TableViewCell::AccessoryType::Checkmark : TableViewCell::AccessoryType::None);
    return cell;
}

void ChangeSexViewController::didSelectRow(TableView *, const IndexPath &indexPath)
{
    const QString text = indexPath.row == 0 ? QStringLiteral("男") : QStringLiteral("女");
    if (controller)
        controller->setSexText(text);
    if (auto callback = finishActionCallback())
        callback(indexPath.row + 1);
    if (NavigationController *nav = navigationController())
        nav->popViewController(true);
}
