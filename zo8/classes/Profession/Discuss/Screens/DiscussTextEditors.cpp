/*
 * Both screens fill their field from an input property in viewDidLoad and pass the text to one
 * shared helper when the user finishes. The inputs must be set before the view loads; only the
 * memo can take a newer text afterwards, through showRemark.
 */
#include "DiscussTextEditors.h"
#include "DiscussScreenSupport.h"

#include "Core/Screens/UIViewControllerPelmo.h"
#include "Foundation/NSStrUtil.h"
#include "utils/ChosenFontScale.h"
#include "utils/ViewUtil.h"

#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TextField.h"
#include "ui/TextView.h"

#include <QVBoxLayout>

namespace {

// The callback runs before the pop, while the screen is still on the navigation stack. Either part
// may be absent: without a callback the screen just closes, and without a navigation controller
// only the text is delivered.
void handBack(BaseViewController *screen, const QString &text)
{
    if (const auto callback = screen->finishActionCallback())
        callback(text);
    if (NavigationController *navigation = screen->navigationController())
        navigation->popViewController(true);
}

QVBoxLayout *column(QWidget *screen)
{
    // Constructing the layout with the widget installs it there, and a widget holds only one, so
    // this is called once per screen.
    auto *layout = new QVBoxLayout(screen);
    layout->setContentsMargins(0, 15, 0, 0);
    return layout;
}

}  // namespace

DiscussTitleEditViewController::DiscussTitleEditViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(QStringLiteral("DiscussTitleEditViewController"));
}

void DiscussTitleEditViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    m_textField = new TextField(this);
    m_textField->setFixedHeight(45);
    m_textField->setPlaceholder(QStringLiteral("请输入会议主题"));
    // A framed white field, its text off the frame, as the other editors.
    ViewUtil::setEtPadding(m_textField);
    m_textField->setText(title());
    QVBoxLayout *layout = column(this);
    // Replaces the margins set by column(): the framed field needs 10 at each side, whereas the
    // memo runs from edge to edge.
    layout->setContentsMargins(10, 15, 10, 0);
    layout->addWidget(m_textField, 0, Qt::AlignTop);
    navigationItem()->setTitle(QStringLiteral("会议主题"));
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [this] { finishAction(); });
}

void DiscussTitleEditViewController::finishAction()
{
    handBack(this, m_textField ? m_textField->text() : QString());
}

DiscussRemarkEditViewController::DiscussRemarkEditViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(QStringLiteral("DiscussRemarkEditViewController"));
}

void DiscussRemarkEditViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("备忘录"));
    m_textView = new TextView(this);
    // The memo at the member's size; the box holds as many lines as at 标准.
    m_textView->setTextFont(ChosenFontScale::font(16));
    m_textView->setFixedHeight(DiscussScreenSupport::textBoxHeight(200, 16.0, height()));
    m_textView->setText(m_remark);
    // Read only is the starting state; an empty m_edit lifts it below and adds the finishing
    // button at the same time, so the two go together.
    m_textView->setEditable(false);
    column(this)->addWidget(m_textView, 0, Qt::AlignTop);
    if (NSStrUtil::isEmptyOrNull(m_edit)) {
        UIViewControllerPelmo::setRightBtn(this, QStringLiteral("完成"), [this] { finishAction(); });
        m_textView->setEditable(true);
    }
}

void DiscussRemarkEditViewController::showRemark(const QString &remark)
{
    // Stored in every case, so a call before the view has loaded is picked up by viewDidLoad. An
    // editable memo keeps its visible text, since replacing it would discard what the user has
    // typed.
    m_remark = remark;
    if (m_textView && !NSStrUtil::isEmptyOrNull(m_edit))
        m_textView->setText(remark);
}

void DiscussRemarkEditViewController::finishAction()
{
    handBack(this, m_textView ? m_textView->text() : QString());
}
