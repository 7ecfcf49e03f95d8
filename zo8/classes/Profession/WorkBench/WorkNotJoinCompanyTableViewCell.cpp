/*
 * Builds the hint and the two buttons of the row and opens the screen behind each button. A
 * button's action calls its method, which passes a screen identifier to presentFrom(); that makes
 * the screen, wraps it in a navigation controller and presents it from containerViewController.
 * The pointer has to be set from outside: while it is null, taps do nothing.
 */
#include "WorkNotJoinCompanyTableViewCell.h"

#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"

namespace {

void presentFrom(ViewController *from, const QString &identifier)
{
    if (!from)
        return;
    // The screen is made first, so an identifier that yields none leaves no empty navigation
    // controller behind.
    if (ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier))
        from->presentViewController(new BaseNavViewController(screen), true);
}

}  // namespace

WorkNotJoinCompanyTableViewCell::WorkNotJoinCompanyTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, QString(), parent)
    , m_join(new Button(QStringLiteral("加入企业"), contentView()))
    , m_create(new Button(QStringLiteral("创建企业"), contentView()))
{
    setSelectionStyle(SelectionStyle::None);
    auto *hint = new Label(QStringLiteral("你还没有加入企业"), contentView());
    hint->setTextAlignment(Qt::AlignCenter);
    hint->setTextColor(QColor(0x73, 0x73, 0x73));
    m_hint = hint;
    m_join->setObjectName(QStringLiteral("addCoBut"));
    m_join->setBackgroundColor(QColor(0x4A, 0xAF, 0xFC));
    m_join->setTitleColor(Qt::white);
    m_join->setCornerRadius(3);
    m_create->setObjectName(QStringLiteral("establishCoBut"));
    m_create->setBackgroundColor(Qt::white);
    m_create->setTitleColor(QColor(0x4A, 0xAF, 0xFC));
    m_create->setCornerRadius(3);
    m_create->setBorder(QColor(0x4A, 0xAF, 0xFC), 0.5);
    // Both actions hold a guarded pointer, so neither reaches into a destroyed cell.
    QPointer<WorkNotJoinCompanyTableViewCell> self(this);
    m_join->setAction([self] {
        if (self)
            self->btnJoinCompany();
    });
    m_create->setAction([self] {
        if (self)
            self->btnCreateCompany();
    });
}

void WorkNotJoinCompanyTableViewCell::btnJoinCompany()
{
    presentFrom(containerViewController, QStringLiteral("JoinCoViewController"));
}

void WorkNotJoinCompanyTableViewCell::btnCreateCompany()
{
    presentFrom(containerViewController, QStringLiteral("NewCoViewController"));
}

void WorkNotJoinCompanyTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    // The vertical positions are fixed: the hint ends at 150, the first button at 224 and the
    // second at 288, so the content needs at least that height to show them whole.
    m_hint->setGeometry(0, 120, w, 30);
    m_join->setGeometry(40, 180, w - 80, 44);
    m_create->setGeometry(40, 244, w - 80, 44);
}
