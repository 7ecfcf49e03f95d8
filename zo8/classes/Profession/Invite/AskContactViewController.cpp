/*
 * Collects typed numbers and addresses, sorts them into two lists and hands both to
 * InviteSupport::invite with the screen's company id. typedTexts() is the one reading of the
 * fields, used for sending and for keeping a draft. The draft is a JSON array in UserDefaults:
 * backAction() writes it, restoreEntries() reads it when the view loads, and askAction() removes
 * it. m_sent links the last two steps, so texts already sent aren't kept again.
 */
#include "AskContactViewController.h"

#include "InviteSupport.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "utils/ViewUtil.h"

#include "foundation/UserDefaults.h"
#include "ui/Button.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QVBoxLayout>

AskContactViewController::AskContactViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

QString AskContactViewController::entriesKey()
{
    // Built from the current member id at each call, so members with different ids don't see each
    // other's drafts.
    return QStringLiteral("inviteEntries:") + PelmoMainModuleProtocol::currentMid();
}

void AskContactViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    navigationItem()->setTitle(QStringLiteral("直接邀请"));
    UIViewControllerPelmo::setBackButton(this, QStringLiteral("取消"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("邀请"), [this] { askAction(); });
    setStyleSheet(QStringLiteral("AskContactViewController { background: #F8F8F8; }"));
    // Qt paints a style sheet background on a plain QWidget subclass only with this attribute set.
    setAttribute(Qt::WA_StyledBackground, true);
    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(15, 15, 15, 15);
    layout->setSpacing(10);
    for (int i = 0; i < kFieldCount; ++i) {
        auto *field = new TextField(this);
        field->setObjectName(QStringLiteral("textField%1").arg(i + 1));
        field->setFixedHeight(40);
        field->setPlaceholder(QStringLiteral("手机号码或邮箱"));
        ViewUtil::setEtPadding(field);
        field->setReturnHandler([field] { field->resignFirstResponder(); });
        layout->addWidget(field);
        m_fields << field;
    }
    m_button = new Button(QStringLiteral("邀请"), this);
    m_button->setObjectName(QStringLiteral("button"));
    m_button->setFixedHeight(44);
    ViewUtil::setBtnBigBg(m_button);
    m_button->setTitleColor(Qt::white);
    m_button->setAction([this] { askAction(); });
    layout->addSpacing(10);
    layout->addWidget(m_button);
    layout->addStretch(1);
    // Comes after the loop because it writes into m_fields by index.
    restoreEntries();
}

void AskContactViewController::restoreEntries()
{
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    // The shared entry held one member's numbers for whoever came next.
    defaults.removeObjectForKey(kSharedEntriesKey);
    const QJsonArray saved = QJsonDocument::fromJson(defaults.stringForKey(entriesKey()).toUtf8()).array();
    // Absent or unreadable JSON gives an empty array and leaves the fields blank. The upper bound
    // keeps m_fields.at(i) in range.
    if (saved.isEmpty() || saved.size() > kFieldCount)
        return;
    for (int i = 0; i < saved.size(); ++i)
        m_fields.at(i)->setText(saved.at(i).toString());
}

void AskContactViewController::mousePressEvent(QMouseEvent *event)
{
    for (TextField *field : std::as_const(m_fields))
        field->resignFirstResponder();
    BaseViewController::mousePressEvent(event);
}

QStringList AskContactViewController::typedTexts() const
{
    // Blank fields are skipped, so positions aren't kept: texts in fields 1 and 3 come back in
    // fields 1 and 2.
    QStringList texts;
    for (TextField *field : m_fields)
        if (!field->text().trimmed().isEmpty())
            texts << field->text().trimmed();
    return texts;
}

void AskContactViewController::backAction()
{
    const QStringList texts = typedTexts();
    // The lists are compared whole and in order: after sending A, leaving with A writes nothing,
    // while leaving with A and B stores both.
    if (!texts.isEmpty() && texts != m_sent)
        UserDefaults::standardUserDefaults().setString(
            entriesKey(), QString::fromUtf8(QJsonDocument(QJsonArray::fromStringList(texts)).toJson(QJsonDocument::Compact)));
    BaseViewController::backAction();
}

void AskContactViewController::askAction()
{
    QStringList numbers;
    QStringList addresses;
    const QStringList texts = typedTexts();
    // One malformed text ends the action before anything is removed or sent, even if the others
    // are valid.
    for (const QString &text : texts) {
        if (InviteSupport::isMobile(text)) {
            numbers << text;
        } else if (InviteSupport::isMail(text)) {
            addresses << text;
        } else {
            InviteSupport::alert(QStringLiteral("你输入的手机号码或邮箱格式不正确，请重新输入"));
            return;
        }
    }
    if (texts.isEmpty()) {
        InviteSupport::alert(InviteSupport::emptyTip());
        return;
    }
    // Sent: the member's kept entries have done their job.
    UserDefaults::standardUserDefaults().removeObjectForKey(entriesKey());
    m_sent = texts;
    InviteSupport::invite(this, UIViewControllerPelmo::coId(this), numbers, addresses);
}
