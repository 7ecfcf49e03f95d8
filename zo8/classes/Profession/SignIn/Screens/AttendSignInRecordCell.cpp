#include "AttendSignInRecordCell.h"

#include "utils/ChosenFontScale.h"

#include "Profession/SignIn/Model/SignInData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/PelmoTableViewCellDelegate.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Foundation/NSStrUtil.h"
#include "UIKit/KeptHeights.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/BaseTextParserHandle.h"
#include "component/text/CoreLabelLinkHandle.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"

#include <QFontMetricsF>
#include <QtMath>


namespace signinrecord {

constexpr int kLeft = 62;

double noteWidth()
{
    return QVRScreen::width() - 83;
}

QString noteText(const SignInData &record)
{
    return NSStrUtil::notEmptyOrNull(record.comm) ? record.comm : QStringLiteral("签到成功");
}

QString filesText(const SignInData &record)
{
    const auto files = record.filesArray();
    if (!files || files->isEmpty())
        return {};
    return record.files.metaType().id() == QMetaType::QString ? record.files.toString() : QString();
}

double gridHeight(const SignInData &record)
{
    const auto files = record.filesArray();
    if (!files || files->isEmpty())
        return 0;
    const QString text = filesText(record);
    return text.isEmpty() ? QVRShowImageControl::heightForFileStr(record.files)
                          : QVRShowImageControl::keptHeightForFileStr(text);
}

QFont noteFont()
{
    QFont font = UIStyle::font(15);
    font.setPointSizeF(AttendSignInRecordCell::noteFontSize());
    return font;
}

// Scrolling back asks for the same rows again and again.
KeptHeights &keptNotes()
{
    static KeptHeights kept;
    return kept;
}

double noteHeight(const SignInData &record)
{
    const QString text = noteText(record);
    const QFont font = noteFont();
    const double width = noteWidth();
    const QString key = QStringLiteral("%1|%2|").arg(font.pointSizeF()).arg(width) + text;
    return keptNotes().value(key, [&] {
        const auto size = QVRCoreLabelString::calculateSize(text, font, width, 0, nullptr, QVariant());
        return size ? size->height : 0.0;
    });
}

double scale()
{
    return ChosenFontScale::factor();
}

QFont nameFont() { return UIStyle::font(15 * scale()); }
QFont placeFont() { return UIStyle::font(13 * scale()); }
QFont timeFont() { return UIStyle::font(12 * scale()); }

// A line's box: its size at the standard font, taller where a larger font
// needs it.
int lineBox(const QFont &font, int standard)
{
    return std::max(standard, qCeil(QFontMetricsF(font).height()));
}

int nameHeight() { return lineBox(nameFont(), 22); }
int placeHeight() { return lineBox(placeFont(), 20); }
int timeHeight() { return lineBox(timeFont(), 18); }

// The note starts 41 points down, below the name.
int noteTop() { return 41 + nameHeight() - 22; }

}  // namespace signinrecord

AttendSignInRecordCell::AttendSignInRecordCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, kIdentifier, parent)
{
    QWidget *root = contentView();
    m_headImage = new ImageView(root);
    m_headImage->setCornerRadius(3);
    m_headImage->setImage(AvatarImageView::placeholder());
    m_nameLabel = new Label(root);
    m_nameLabel->setObjectName(QStringLiteral("nameLabel"));
    m_nameLabel->setTextFont(UIStyle::font(15));
    m_nameLabel->setTextColor(QColor(0x576B95));
    m_memberTap = new Button(root);
    m_memberTap->setObjectName(QStringLiteral("memberTap"));
    m_memberTap->setAction([this] { nameAndMLogoTapActin(); });

    m_contentLabel = new QVRCoreLabel(root);
    m_contentLabel->setNumberOfLines(0);
    m_contentLabel->setParserDelegate(BaseTextParserHandle::shareHandle());
    m_contentLabel->setPreferredMaxLayoutWidth(signinrecord::noteWidth());
    m_contentLabel->setStyleSheet(QStringLiteral("background: transparent;"));

    m_imageContro = new QVRShowImageControl(root);
    m_imageContro->smallTag = 4;
    m_imageContro->bigTag = 1;
    m_imageContro->hide();

    m_placeLabel = new Label(root);
    m_placeLabel->setObjectName(QStringLiteral("placeLabel"));
    m_placeLabel->setTextFont(UIStyle::font(13));
    m_placeLabel->setTextColor(QColor(0x576B95));
    m_placeTap = new Button(root);
    m_placeTap->setObjectName(QStringLiteral("placeTap"));
    m_placeTap->setAction([this] { placeTapAction(); });
    m_timeLabel = new Label(root);
    m_timeLabel->setTextFont(UIStyle::font(12));
    m_timeLabel->setTextColor(QColor(0x999999));
    m_clientVisitImage = new ImageView(root);
    m_clientVisitImage->setObjectName(QStringLiteral("clientVisitImage"));
    m_clientVisitImage->setPixmap(UIStyle::iconPixmap(QStringLiteral("info"), QSize(16, 16), QColor(0x1EACFA)));
    m_clientVisitImage->hide();
}

AttendSignInRecordCell::~AttendSignInRecordCell() = default;

void AttendSignInRecordCell::forgetNoteHeights()
{
    signinrecord::keptNotes().clear();
}

double AttendSignInRecordCell::noteFontSize()
{
    return 15.0 * ChosenFontScale::factor();
}

void AttendSignInRecordCell::setController(ViewController *controller)
{
    m_controller = controller;
    m_imageContro->controller = controller;
    // A link in the note opens over the screen showing the row.
    CoreLabelLinkHandle::shareHandle()->setController(controller);
}

void AttendSignInRecordCell::setMemberTapEnabled(bool enabled)
{
    m_memberTap->setVisible(enabled);
}

void AttendSignInRecordCell::configuration(const std::shared_ptr<SignInData> &record)
{
    m_data = record;
    if (!record)
        return;
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto person = ContactData::getContact(record->mid, hub ? hub->coId() : QString());
    AvatarImageView::setMlogo(m_headImage, person);
    m_nameLabel->setTextFont(signinrecord::nameFont());
    m_placeLabel->setTextFont(signinrecord::placeFont());
    m_timeLabel->setTextFont(signinrecord::timeFont());
    m_nameLabel->setText(person ? person->mName : QString());
    m_placeLabel->setText(record->adName.isEmpty() ? record->addr : record->adName);
    m_timeLabel->setText(QVRTimeUtil::getTimeStr1WithoutYear(record->sdate().toLongLong()));
    m_contentLabel->setTextFont(signinrecord::noteFont());
    m_contentLabel->setText(signinrecord::noteText(*record));
    m_contentLabel->setDelegate(CoreLabelLinkHandle::shareHandle());
    m_clientVisitImage->setVisible(!record->cmId.isEmpty());
    m_noteHeight = signinrecord::noteHeight(*record);
    m_gridHeight = signinrecord::gridHeight(*record);
    if (m_gridHeight > 0) {
        m_imageContro->setImagesFileStr(record->files);
        m_imageContro->show();
    } else {
        m_imageContro->setImagesFileStr(QVariant());
        m_imageContro->hide();
    }
    layoutParts();
}

double AttendSignInRecordCell::calculate(const SignInData &record)
{
    double height = signinrecord::noteTop() + signinrecord::noteHeight(record);
    const double grid = signinrecord::gridHeight(record);
    if (grid > 0)
        height += 10 + grid;
    // The place, the time and the margins: 61 at the standard size.
    return height + 8 + signinrecord::placeHeight() + 4 + signinrecord::timeHeight() + 11;
}

void AttendSignInRecordCell::resizeEvent(QResizeEvent *event)
{
    QVRCustomSeparatorCell::resizeEvent(event);
    layoutParts();
}

void AttendSignInRecordCell::layoutParts()
{
    using signinrecord::kLeft;
    const int width = contentView()->width() > 0 ? contentView()->width() : QVRScreen::width();
    m_headImage->setGeometry(12, 12, 40, 40);
    m_nameLabel->setGeometry(kLeft, 12, width - kLeft - 40, signinrecord::nameHeight());
    m_clientVisitImage->setGeometry(width - 30, 15, 16, 16);
    m_memberTap->setGeometry(0, 0, kLeft + m_nameLabel->sizeHint().width(), 40);
    int y = signinrecord::noteTop();
    m_contentLabel->setGeometry(kLeft, y, int(signinrecord::noteWidth()), int(m_noteHeight + 0.5));
    y += int(m_noteHeight + 0.5);
    if (m_gridHeight > 0) {
        y += 10;
        m_imageContro->move(kLeft, y);
        y += int(m_gridHeight + 0.5);
    }
    const int place = signinrecord::placeHeight();
    m_placeLabel->setGeometry(kLeft, y + 8, width - kLeft - 12, place);
    m_placeTap->setGeometry(kLeft, y + 8, width - kLeft - 12, place);
    m_timeLabel->setGeometry(kLeft, y + 8 + place + 4, width - kLeft - 12, signinrecord::timeHeight());
}

void AttendSignInRecordCell::report(const QString &operation)
{
    if (m_delegate && m_data)
        m_delegate->tableViewCell(this, operation, QVariant::fromValue(m_data));
}

void AttendSignInRecordCell::placeTapAction()
{
    report(QStringLiteral("lookPlace"));
}

void AttendSignInRecordCell::nameAndMLogoTapActin()
{
    report(QStringLiteral("lookSomeOne"));
}
