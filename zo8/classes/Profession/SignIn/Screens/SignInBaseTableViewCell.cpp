/*
 * Draws one sign-in record and turns presses on it into operations for the delegate. configuration
 * stores the record, fills the views and keeps the measured heights in members; layoutSubviews
 * then stacks the views from those members without measuring again. The static height functions
 * need no cell, so a subclass can work out a row's height from the record alone with the same
 * numbers the layout uses. A subclass adds its own views through layoutMember, which runs within
 * each layout.
 */
#include "SignInBaseTableViewCell.h"

#include "Profession/SignIn/Model/SignInData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/BaseTimeUtil.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/KeptHeights.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/BaseTextParserHandle.h"
#include "component/text/CoreLabelLinkHandle.h"

#include "ui/AlertView.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "ui/ViewController.h"


namespace signinbase {

// Common left edge of note, photos and place. noteWidth takes 84 off the screen width: these 62
// and a right margin of 22.
constexpr int kLeft = 62;

}  // namespace signinbase

using signinbase::kLeft;

SignInBaseTableViewCell::SignInBaseTableViewCell(const QString &reuseIdentifier, QWidget *parent)
    : TableViewCell(CellStyle::Default, reuseIdentifier, parent)
{
    QWidget *root = contentView();
    m_dateView = new QWidget(root);
    m_dateView->setObjectName(QStringLiteral("dateView"));
    m_dateView->setAttribute(Qt::WA_StyledBackground);
    m_dateView->setStyleSheet(QStringLiteral("#dateView { background: #E6E6E6; border-radius: 8px; }"));
    m_date = new Label(m_dateView);
    m_date->setTextFont(UIStyle::font(12));
    m_date->setTextColor(QColor(0x666666));
    m_date->setTextAlignment(Qt::AlignCenter);
    m_dateView->hide();

    m_time = new Label(root);
    m_time->setObjectName(QStringLiteral("time"));
    m_time->setTextFont(UIStyle::font(12));
    m_time->setTextColor(QColor(0x999999));
    m_time->setTextAlignment(Qt::AlignCenter);
    m_time->setStyleSheet(QStringLiteral("#time { border: 0.5px solid #D9D9D9; border-radius: 3px; }"));

    m_content = new QVRCoreLabel(root);
    m_content->setNumberOfLines(0);
    m_content->setParserDelegate(BaseTextParserHandle::shareHandle());
    // The same width that noteHeight measures with, so the label wraps its lines as they were
    // counted.
    m_content->setPreferredMaxLayoutWidth(noteWidth());
    m_content->setStyleSheet(QStringLiteral("background: transparent;"));
    m_content->setDelegate(CoreLabelLinkHandle::shareHandle());

    m_imageControl = new QVRShowImageControl(root);
    m_imageControl->smallTag = 4;
    m_imageControl->bigTag = 1;
    m_imageControl->hide();

    m_place = new Label(root);
    m_place->setObjectName(QStringLiteral("place"));
    m_place->setTextFont(UIStyle::font(13));
    m_place->setTextColor(QColor(0x576B95));
    // Created after the label and given the same geometry, so it lies above the label and receives
    // the taps.
    m_placeTap = new Button(root);
    m_placeTap->setObjectName(QStringLiteral("placeTap"));
    m_placeTap->setAction([this] { placeTapAction(); });
}

SignInBaseTableViewCell::~SignInBaseTableViewCell() = default;

void SignInBaseTableViewCell::setController(ViewController *controller)
{
    m_controller = controller;
    m_imageControl->controller = controller;
    // A link in the note opens over the screen showing the row.
    CoreLabelLinkHandle::shareHandle()->setController(controller);
}

QString SignInBaseTableViewCell::noteText(const SignInData &signIn)
{
    return NSStrUtil::notEmptyOrNull(signIn.comm) ? signIn.comm : QStringLiteral("签到成功");
}

QFont SignInBaseTableViewCell::noteFont()
{
    return UIStyle::font(14);
}

double SignInBaseTableViewCell::noteWidth()
{
    return QVRScreen::width() - 84;
}

double SignInBaseTableViewCell::noteHeight(const SignInData &signIn)
{
    // Scrolling back asks for the same rows again and again.
    static KeptHeights kept;
    const QString text = noteText(signIn);
    const double width = noteWidth();
    // The width is part of the key, so a height measured at one screen width is not reused at
    // another. On a screen 360 wide, the default note has the key "276|签到成功".
    const QString key = QString::number(width) + QLatin1Char('|') + text;
    return kept.value(key, [&] {
        const auto size = QVRCoreLabelString::calculateSize(text, noteFont(), width, 0, nullptr, QVariant());
        // A text that cannot be measured counts as 0 high.
        return size ? size->height : 0.0;
    });
}

// Returns 0 for a record without photos, which callers read as no grid and therefore no gap of 7
// above it. Files held as a string use the kept heights; another form is measured on each call.
double SignInBaseTableViewCell::gridHeight(const SignInData &signIn)
{
    const auto files = signIn.filesArray();
    if (!files || files->isEmpty())
        return 0;
    if (signIn.files.metaType().id() == QMetaType::QString)
        return QVRShowImageControl::keptHeightForFileStr(signIn.files.toString());
    return QVRShowImageControl::heightForFileStr(signIn.files);
}

// The result is also a flag: configuration and layoutSubviews show and place the heading only when
// it is exactly 27, so the three must change together. The 27 holds the heading's offset of 6, its
// height of 17 and 4 below it.
int SignInBaseTableViewCell::topSpace(const SignInData &signIn, const SignInData *preSignIn)
{
    if (!preSignIn)
        return 12;
    return QVRTimeUtil::isSameDay(preSignIn->sdate().toLongLong(), signIn.sdate().toLongLong()) ? 0 : 27;
}

// Month and day are padded to two digits, so 7 March reads "03月07日". A time that cannot be split
// gives zeros.
QString SignInBaseTableViewCell::headingText(const SignInData &signIn)
{
    const auto parts = BaseTimeUtil::getComponent(signIn.sdate().toLongLong());
    return QString::asprintf("%02d月%02d日", parts ? parts->month : 0, parts ? parts->day : 0);
}

// A subclass calls this first and then adds its own content. A null record is stored as well,
// which keeps report and the long press silent.
void SignInBaseTableViewCell::configuration(const std::shared_ptr<SignInData> &signIn,
                                            const std::shared_ptr<SignInData> &preSignIn)
{
    m_signIn = signIn;
    if (!signIn)
        return;
    m_topHeight = topSpace(*signIn, preSignIn.get());
    if (m_topHeight == 27) {
        const QString heading = headingText(*signIn);
        m_date->setText(heading);
        // The text is centred, so the extra 22 leaves 11 on each side, inside the rounded ends.
        m_timeWidth = UIStyle::textWidth(m_date->font(), heading) + 22;
        m_dateView->show();
    } else {
        m_dateView->hide();
    }
    const auto parts = BaseTimeUtil::getComponent(signIn->sdate().toLongLong());
    m_time->setText(QString::asprintf("%02d:%02d", parts ? parts->hour : 0, parts ? parts->minute : 0));
    m_content->setTextFont(noteFont());
    m_content->setText(noteText(*signIn));
    m_noteHeight = noteHeight(*signIn);
    m_gridHeight = gridHeight(*signIn);
    if (m_gridHeight > 0) {
        m_imageControl->setImagesFileStr(signIn->files);
        m_imageControl->show();
    } else {
        // The cell is reused, so the photos of the record shown before are cleared as well as
        // hidden.
        m_imageControl->setImagesFileStr(QVariant());
        m_imageControl->hide();
    }
    m_place->setText(signIn->adName);
    layoutSubviews();
}

// Stacks the body from the kept heights. With a top of 0, a note 20 high and a grid 80 high, the
// note starts at 37, the grid at 64 and the place at 151.
void SignInBaseTableViewCell::layoutSubviews()
{
    TableViewCell::layoutSubviews();
    // The content view may have no width yet when configuration asks for a layout, so the screen
    // width stands in for it.
    const int width = contentView()->width() > 0 ? contentView()->width() : QVRScreen::width();
    if (m_topHeight == 27)
        m_dateView->setGeometry(12, 6, m_timeWidth, 17);
    m_date->setGeometry(0, 0, m_timeWidth, 17);
    const int top = m_topHeight;
    layoutMember(top);
    m_time->setGeometry(width - 12 - 44, top + 8, 44, 17);
    int y = top + 37;
    m_content->setGeometry(kLeft, y, int(noteWidth()), int(m_noteHeight + 0.5));
    y += int(m_noteHeight + 0.5);
    if (m_gridHeight > 0) {
        y += 7;
        m_imageControl->move(kLeft, y);
        y += int(m_gridHeight + 0.5);
    }
    m_place->setGeometry(kLeft, y + 7, width - kLeft - 12, 20);
    m_placeTap->setGeometry(kLeft, y + 7, width - kLeft - 12, 20);
}

// Needs both a delegate and a record, and otherwise does nothing. The record travels inside the
// variant as a shared pointer, so it stays alive for the receiver.
void SignInBaseTableViewCell::report(const QString &operation)
{
    if (m_delegate && m_signIn)
        m_delegate->tableViewCell(this, operation, QVariant::fromValue(m_signIn));
}

void SignInBaseTableViewCell::placeTapAction()
{
    report(QStringLiteral("lookPlace"));
}

void SignInBaseTableViewCell::longPressAction()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    if (!m_signIn || !hub || m_signIn->mid != hub->mid())
        return;
    // One question is enough to delete one's own record.
    QPointer<SignInBaseTableViewCell> self(this);
    // The record is held by the alert's handler, which calls the delegate itself because report
    // would send whatever m_signIn is at that time.
    const auto record = m_signIn;
    auto *alert = new AlertView(QString(), QStringLiteral("确定删除该条签到记录"), QStringLiteral("取消"),
                                {QStringLiteral("删除")}, [self, record](int, const QString &title) {
                                    // The row may show another record by now.
                                    if (self && self->m_delegate && title == QStringLiteral("删除"))
                                        self->m_delegate->tableViewCell(self, QStringLiteral("delete"),
                                                                        QVariant::fromValue(record));
                                });
    // m_controller turns null when its screen is destroyed; the alert then opens over the cell's
    // own window.
    alert->show(m_controller ? static_cast<QWidget *>(m_controller.data()) : window());
}

bool SignInBaseTableViewCell::pressHeld(const QPoint &pos)
{
    Q_UNUSED(pos)
    longPressAction();
    // Returned for another member's record too, although no question appears then.
    return true;
}
