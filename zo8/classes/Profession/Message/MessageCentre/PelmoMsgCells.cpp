/*
 * Sizes and fills the two kinds of row in the message centre. The static height functions need
 * only the message, because the text width comes from the screen and not from a cell. Once a cell
 * has its context, configuration fills the views from the message's entity and ends with a layout
 * pass that measures the text again. Sizing and layout share the text, font, width and parser but
 * write their offsets separately, so a change to one needs the matching change in the other, or
 * rows clip their content or leave gaps.
 */
#include "PelmoMsgCells.h"

#include "utils/ChosenFontScale.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/WorkProgressData.h"
#include "Core/Screens/PelmoImage.h"
#include "Image/CacheImageView.h"
#include "Core/Controls/FileLogo.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "component/text/MentionText.h"
#include "Profession/Message/Exterior/ExteriorMsgData.h"
#include "Core/Model/Message/PelmoMessageDisplayProtocol.h"
#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "UIKit/QVRScreen.h"
#include "UIKit/RichText/QVRCoreLabel.h"
#include "UIKit/RichText/QVRCoreLabelString.h"
#include "component/control/attach/AvatarImageView.h"
#include "component/control/attach/QVRShowImageControl.h"
#include "component/text/BaseTextParserHandle.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/TableView.h"
#include "ui/UIStyle.h"

#include <QFontMetrics>

namespace {

// The btype whose title row and logo depend on the sender id of its ExteriorMsgData instead of the
// display title and image key.
const QString kExterior = QStringLiteral("3001");

// Holds the entity by shared pointer next to the raw display pointer into that same object, so
// display stays valid as long as this struct lives.
struct Shown {
    QVRJsonModelPtr entity;
    const PelmoMessageDisplayProtocol *display = nullptr;
};

Shown shownOf(const PelmoMsgReceivedModel &message)
{
    Shown shown;
    shown.entity = message.object();
    // A cross cast to the display interface. It gives null when there is no entity or the entity
    // does not implement the interface, so callers test display before using it.
    shown.display = dynamic_cast<const PelmoMessageDisplayProtocol *>(shown.entity.get());
    return shown;
}

QString fromIdOf(const Shown &shown)
{
    // An entity of another type yields an empty id, the same answer as an outside message without
    // a sender.
    const auto *exterior = dynamic_cast<const ExteriorMsgData *>(shown.entity.get());
    return exterior ? exterior->fromId : QString();
}

// An invalid QVariant stands for an entity that cannot be displayed. Height calculation and grid
// both take their files from here, so they work from the same value.
QVariant filesOf(const Shown &shown)
{
    return shown.display ? QVariant(shown.display->displayFiles()) : QVariant();
}

// Used for measuring in textHeight and for drawing in both cells. A different font in either place
// would make the computed row height wrong for the text shown.
QFont textFont()
{
    return ChosenFontScale::font(14.0);
}

void loadByKey(ImageView *view, const QString &key)
{
    const QString address = AvatarImageView::avatarAddress(key);
    // With nothing to load, a request still running for the view's previous message has to be
    // cancelled, or its picture could arrive later and replace the placeholder.
    if (address.isEmpty()) {
        CacheImageView::cancelCurrentImageLoad(view);
        view->setImage(AvatarImageView::placeholder());
        return;
    }
    CacheImageView::setImageWithURL(view, address, AvatarImageView::placeholder());
}

void showNamed(ImageView *view, const QString &name)
{
    // Cancelled before the named image is set, so that a late download for an earlier message
    // cannot overwrite it.
    CacheImageView::cancelCurrentImageLoad(view);
    view->setImage(PelmoImage::imageNamed(name));
    PelmoImage::setImageName(view, name);
}

// The attachment grid with the entry's inline voice when it has one.
void fillAttachments(const PelmoMsgCellContext &context, QVRShowImageControl *grid, const Shown &shown)
{
    grid->controller = context.containerViewController;
    // The voice links are cleared first because the grid may still hold those of the previous
    // message. They are set again below only for a WorkProgressData entity with a voice
    // description.
    grid->data.reset();
    grid->tableView = nullptr;
    grid->player = nullptr;
    grid->voiceController = nullptr;
    // The cast pointer shares ownership with the entity, so the grid can keep the entry after the
    // local Shown is gone.
    const auto progress = std::dynamic_pointer_cast<WorkProgressData>(shown.entity);
    if (progress && !progress->voiceKeyFilesDescription().isEmpty()) {
        grid->tableView = context.tableView;
        grid->player = context.palyaudio;
        grid->data = progress;
        grid->voiceController = context.voiceController;
    }
    // Comes last, when the controller and voice links already belong to this entry.
    grid->setImagesFileStr(filesOf(shown));
}

QVRCoreLabel *makeContent(QWidget *parent, double width)
{
    auto *label = new QVRCoreLabel(parent);
    label->setObjectName(QStringLiteral("content"));
    label->setPreferredMaxLayoutWidth(width);
    label->setNumberOfLines(0);
    // The same parser handle that textHeight passes to the size calculation, so tokens are parsed
    // alike when measured and when drawn.
    label->setParserDelegate(BaseTextParserHandle::shareHandle());
    return label;
}

// The text laid out again for a column that changed with the window or the
// chosen size since it was set.
void followColumn(QVRCoreLabel *content, double width)
{
    // An unchanged width ends here, which spares ordinary layout passes from setting the text
    // again.
    if (qFuzzyCompare(content->preferredMaxLayoutWidth(), width))
        return;
    content->setPreferredMaxLayoutWidth(width);
    if (!content->text().isEmpty())
        content->setText(content->text());
}

Label *makeLabel(QWidget *parent, const char *name, int size, const QColor &color)
{
    auto *label = new Label(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setTextFont(ChosenFontScale::font(size));
    label->setTextColor(color);
    return label;
}

}  // namespace

// ---- plain entry ----

PelmoMsgTableViewCell::PelmoMsgTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, QStringLiteral("PelmoMsgTableViewCell"), parent),
      m_mlogo(new ImageView(contentView())),
      m_title(makeLabel(contentView(), "title", 15, QColor(0x33, 0x33, 0x33))),
      m_content(makeContent(contentView(), textWidth())),
      m_time(makeLabel(contentView(), "time", 12, QColor(0xAA, 0xAA, 0xAA))),
      m_imageControl(new QVRShowImageControl(contentView()))
{
    m_mlogo->setObjectName(QStringLiteral("mlogo"));
    m_mlogo->setContentMode(ImageView::ContentMode::AspectFill);
    m_mlogo->setCornerRadius(4);
    m_time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_imageControl->setObjectName(QStringLiteral("imageControl"));
}

// Height calculation, label and layout all take their string from here, so the text measured is
// the text drawn. With neither an alert nor a displayable entity the result is empty and its
// height 0.
QString PelmoMsgTableViewCell::rowText(const PelmoMsgReceivedModel &message)
{
    // Progress texts carry mention tokens; the row shows the names.
    const QString alert = message.alert();
    if (!alert.isEmpty())
        return MentionText::shownText(alert);
    const Shown shown = shownOf(message);
    return shown.display ? MentionText::shownText(shown.display->displayContent()) : QString();
}

double PelmoMsgTableViewCell::textWidth()
{
    // A screen 375 wide gives 247 + 375 - 320 = 302.
    return 247.0 + QVRScreen::width() - 320.0;
}

double PelmoMsgTableViewCell::textHeight(const QString &text, double width)
{
    if (text.isEmpty())
        return 0;
    // The calculation can return no size, which counts as height 0. The height is not rounded
    // here; the layouts round it up so that the last line is not cut.
    const auto size = QVRCoreLabelString::calculateSize(text, textFont(), width, 0, BaseTextParserHandle::shareHandle(),
                                                        QVariant());
    return size ? size->height : 0;
}

int PelmoMsgTableViewCell::titleRowHeight()
{
    return ChosenFontScale::grown(kTitleRowHeight, 15.0);
}

// At the standard size a text 40 high without files gives max(40 + 56, 75) + 5 = 101 with a title
// and max(40 + 32, 58) + 5 = 77 without one. A null message takes no height.
double PelmoMsgTableViewCell::calculate(const Message &message)
{
    if (!message)
        return 0;
    const Shown shown = shownOf(*message);
    double h = textHeight(rowText(*message), textWidth());
    const double grid = QVRShowImageControl::heightForFileStr(filesOf(shown));
    // The 15 covers the space around the grid and is added only when there is a grid, so rows
    // without files do not grow.
    if (grid > 0)
        h += grid + 15;
    // An outside message counts as titled when it has a sender id, whatever its display title
    // says. This matches the condition under which configuration gives it a title row.
    const bool withTitle = message->btype == kExterior ? !fromIdOf(shown).isEmpty()
                                                       : (shown.display && !shown.display->displayTitle().isEmpty());
    h = withTitle ? qMax(h + 56 + titleRowHeight() - kTitleRowHeight, 75.0) : qMax(h + 32, 58.0);
    return h + 5;
}

void PelmoMsgTableViewCell::configuration(const Message &message)
{
    m_message = message;
    if (!message)
        return;
    const Shown shown = shownOf(*message);
    const PelmoImageStruct image = shown.display ? shown.display->displayImage() : PelmoImageStruct();
    const bool exterior = message->btype == kExterior;
    const QString fromId = fromIdOf(shown);
    // Source 1 means that image is the name of a local picture. Otherwise it is a key for
    // loadByKey, except in outside messages, which use a fixed logo or their sender's.
    if (image.source == 1) {
        showNamed(m_mlogo, image.image);
    } else if (exterior) {
        if (fromId.isEmpty()) {
            showNamed(m_mlogo, QStringLiteral("external_msg_logo.png"));
        } else {
            PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
            // Without a hub, or for a sender the hub does not know, there is no contact and
            // loadByKey gets an empty key.
            const auto sender = hub ? hub->contact(fromId, QString()) : std::nullopt;
            loadByKey(m_mlogo, sender ? sender->mLogo : QString());
        }
    } else {
        loadByKey(m_mlogo, image.image);
    }

    // An outside application's message without a sender has no title row.
    m_titleHeight = exterior && fromId.isEmpty() ? 0 : titleRowHeight();
    // A title height of 0 also tells layoutSubviews to start the text at the top and put the time
    // below it.
    m_title->setVisible(m_titleHeight > 0);
    m_title->setText(shown.display ? shown.display->displayTitle() : QString());
    m_time->setText(message->timeString());
    // Font and width are refreshed with the text, since the chosen size or the window may have
    // changed since the cell was built. They are the values textHeight measures with.
    m_content->setTextFont(textFont());
    m_content->setPreferredMaxLayoutWidth(textWidth());
    m_content->setText(rowText(*message));
    fillAttachments(context, m_imageControl, shown);
    // Called directly because the title height and the text may have changed while the cell's own
    // size has not.
    layoutSubviews();
}

void PelmoMsgTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    m_mlogo->setGeometry(10, 10, 40, 40);
    const int left = 60;
    // At the standard size the text starts at 10 + 18 + 6 = 34 under a title, and at 10 without
    // one.
    const int textTop = 10 + m_titleHeight + (m_titleHeight ? 6 : 0);
    const double textH = m_message ? textHeight(rowText(*m_message), textWidth()) : 0;
    followColumn(m_content, textWidth());
    m_content->setGeometry(left, textTop, int(textWidth()), qCeil(textH));
    const int room = qMax(0, w - left - 10);
    if (m_titleHeight) {
        // The time and the kind as wide as their text, the name up to them
        // less a gap of 5; a long name keeps at least three characters.
        const int timeText = m_time->text().isEmpty() ? 0 : UIStyle::textWidth(m_time->font(), m_time->text()) + 1;
        // With room 300, a name 200 wide and a time 280 wide, nameKept is 45 at the standard size.
        // The time then gets min(280, 300 - 5 - 45) = 250, which leaves the name 300 - 250 - 5 =
        // 45. A name shorter than three characters reserves only its own width.
        const int nameKept = qMin(UIStyle::textWidth(m_title->font(), m_title->text()), 3 * ChosenFontScale::rounded(15));
        const int timeWidth = qMin(timeText, qMax(0, room - 5 - nameKept));
        m_time->setGeometry(w - 10 - timeWidth, 10, timeWidth, m_titleHeight);
        m_title->setGeometry(left, 10, qMax(0, room - timeWidth - 5), m_titleHeight);
    } else {
        // Without a title row the time goes below the text, clear of it.
        m_title->setGeometry(left, 10, 0, 0);
        m_time->setGeometry(left, textTop + qCeil(textH) + 2, room, ChosenFontScale::grown(16, 12.0));
    }
    // The height comes from what the grid now holds, voices included, so configuration has to fill
    // the grid before this runs.
    const double grid = m_imageControl->instanceHeightForFiles(m_imageControl->files() + m_imageControl->attachments()
                                                               + m_imageControl->voiceDatas());
    m_imageControl->setGeometry(left, textTop + qCeil(textH) + 8, int(textWidth()), qCeil(grid));
}

// ---- entry with the referenced record ----

PelmoMsgWithDetailTableViewCell::PelmoMsgWithDetailTableViewCell(QWidget *parent)
    : QVRCustomSeparatorCell(CellStyle::Default, QStringLiteral("PelmoMsgWithDetailTableViewCell"), parent),
      m_mlogo(new ImageView(contentView())),
      m_title(makeLabel(contentView(), "title", 15, QColor(0x33, 0x33, 0x33))),
      m_content(makeContent(contentView(), textWidth())),
      m_time(makeLabel(contentView(), "time", 12, QColor(0xAA, 0xAA, 0xAA))),
      m_detailLabel(makeLabel(contentView(), "detailLabel", 12, QColor(0x66, 0x66, 0x66))),
      m_detailImage(new ImageView(contentView())),
      m_imageFavour(new ImageView(contentView())),
      m_imageControl(new QVRShowImageControl(contentView()))
{
    m_mlogo->setObjectName(QStringLiteral("mlogo"));
    m_mlogo->setContentMode(ImageView::ContentMode::AspectFill);
    m_mlogo->setCornerRadius(4);
    m_detailImage->setObjectName(QStringLiteral("detailImage"));
    m_detailImage->setContentMode(ImageView::ContentMode::AspectFill);
    m_imageFavour->setObjectName(QStringLiteral("imageFavour"));
    m_imageFavour->setContentMode(ImageView::ContentMode::AspectFit);
    m_detailLabel->setTextAlignment(Qt::AlignLeft | Qt::AlignTop);
    m_imageControl->setObjectName(QStringLiteral("imageControl"));
    // Set once here, since the mark's picture does not depend on the message; configuration only
    // shows or hides it.
    showNamed(m_imageFavour, QStringLiteral("msg_favour"));
}

double PelmoMsgWithDetailTableViewCell::textWidth()
{
    // On a screen 375 wide the column is 245 beside a square of 60, and 230 beside one of 75.
    return 190.0 + QVRScreen::width() - 320.0 - (detailSide() - 60);
}

// If the 12-point font comes out at 15 pixels the side is 60 * 15 / 12 = 75. Smaller text does not
// shrink it below 60.
int PelmoMsgWithDetailTableViewCell::detailSide()
{
    // Five characters of the 12-point text a line, as at the standard size.
    return qMax(60, qCeil(60.0 * ChosenFontScale::font(12).pixelSize() / 12.0));
}

namespace {

// Whether the time is too wide for the text's column: it then goes below
// the record's square, where it takes the row's width.
bool timeBelowSquare(const QString &time)
{
    // Compared with the width cut to an int, because that is the width the time label gets in
    // layoutSubviews.
    return UIStyle::textWidth(ChosenFontScale::font(12), time) > int(PelmoMsgWithDetailTableViewCell::textWidth());
}

// How far the time line goes down for that.
int timeDrop(const QString &time, int top, double textH)
{
    if (!timeBelowSquare(time))
        return 0;
    // Where the time would start beside the square: 2 below the text or the 18-high praise mark,
    // whichever ends lower. With top 34, no text and a side of 60 that is 54, and the square ends
    // at 72 with its gap, so the drop is 18. A text 40 high puts the time at 76 already, and the
    // drop is 0.
    const int beside = qMax(top + qCeil(textH), top + 18) + 2;
    return qMax(0, 10 + PelmoMsgWithDetailTableViewCell::detailSide() + 2 - beside);
}

}  // namespace

double PelmoMsgWithDetailTableViewCell::calculate(const Message &message)
{
    if (!message)
        return 0;
    const Shown shown = shownOf(*message);
    // Everything below the name row moves down by what that row grows.
    const int grow = PelmoMsgTableViewCell::titleRowHeight() - PelmoMsgTableViewCell::kTitleRowHeight;
    const double textH = PelmoMsgTableViewCell::textHeight(PelmoMsgTableViewCell::rowText(*message), textWidth());
    // The 34 + grow has to equal top in layoutSubviews, or the row would reserve a different drop
    // than the time line takes. At the standard size a text 20 high without a drop gives max(76,
    // 75) = 76, and the row ends up 81 high without files.
    double h = qMax(56 + textH, 75.0) + grow + timeDrop(message->timeString(), 34 + grow, textH);
    // The record's square with its margins of 10, 75 at the standard size.
    h = qMax(h, detailSide() + 15.0);
    h += QVRShowImageControl::heightForFileStr(filesOf(shown));
    return h + 5;
}

void PelmoMsgWithDetailTableViewCell::configuration(const Message &message)
{
    m_message = message;
    if (!message)
        return;
    const Shown shown = shownOf(*message);
    m_content->setParserDelegate(BaseTextParserHandle::shareHandle());
    const PelmoImageStruct image = shown.display ? shown.display->displayImage() : PelmoImageStruct();
    if (image.source == 1)
        showNamed(m_mlogo, image.image);
    else
        loadByKey(m_mlogo, image.image);
    m_title->setText(shown.display ? shown.display->displayTitle() : QString());
    m_time->setText(message->timeString());

    // These two kinds show the praise mark in the place of the text.
    const bool praise = message->btype == QLatin1String("522") || message->btype == QLatin1String("1412");
    m_imageFavour->setVisible(praise);
    m_content->setVisible(!praise);
    m_content->setTextFont(textFont());
    m_content->setPreferredMaxLayoutWidth(textWidth());
    if (!praise)
        m_content->setText(PelmoMsgTableViewCell::rowText(*message));
    fillAttachments(context, m_imageControl, shown);

    // Kept in a local shared pointer because detail points into this object and is used until the
    // end of the method.
    const QVRRecordPtr referred = message->objectRedundancy();
    const auto *detail = dynamic_cast<const PelmoMessageDisplayProtocol *>(referred.get());
    const QVariantList files = detail ? detail->displayFiles() : QVariantList();
    std::shared_ptr<PelmoFileModel> first;
    if (!files.isEmpty()) {
        // The first file may be a ready model or a plain map that still has to be turned into one.
        // Anything else leaves first null, and the square falls back to the record's text.
        const QVariant value = files.first();
        if (value.canConvert<QVRJsonModelPtr>())
            first = std::dynamic_pointer_cast<PelmoFileModel>(value.value<QVRJsonModelPtr>());
        else if (value.typeId() == QMetaType::QVariantMap)
            first = std::dynamic_pointer_cast<PelmoFileModel>(
                QVRJsonModel::objectFromDictionary(&PelmoFileModel::staticMetaObject, value.toMap()));
    }
    const int side = detailSide();
    // Set before the line count, which is taken from the metrics of this font: a side of 60 with a
    // line spacing of 22 allows two lines.
    m_detailLabel->setTextFont(ChosenFontScale::font(12));
    // As many whole lines as the square holds (three at most), from its
    // top: more would be cut at both edges.
    m_detailLabel->setNumberOfLines(qBound(1, side / QFontMetrics(m_detailLabel->font()).lineSpacing(), 3));
    m_detailLabel->setWordWrap(true);
    // Image and label share one square, so exactly one of them is shown.
    m_detailLabel->setVisible(!first);
    m_detailImage->setVisible(bool(first));
    if (first)
        FileLogo::setFileLogoImage(m_detailImage, *first, 0);
    else
        m_detailLabel->setText(detail ? detail->displayContent() : QString());
    layoutSubviews();
}

void PelmoMsgWithDetailTableViewCell::layoutSubviews()
{
    QVRCustomSeparatorCell::layoutSubviews();
    const int w = contentView()->width();
    m_mlogo->setGeometry(10, 10, 40, 40);
    const int left = 60;
    const int side = detailSide();
    // Both views get the same frame; configuration has decided which one is visible.
    m_detailImage->setGeometry(w - 10 - side, 10, side, side);
    m_detailLabel->setGeometry(w - 10 - side, 10, side, side);
    const int titleH = PelmoMsgTableViewCell::titleRowHeight();
    // 34 at the standard size, moved down by what the title row grows, just as calculate does with
    // grow.
    const int top = 34 + titleH - PelmoMsgTableViewCell::kTitleRowHeight;
    m_title->setGeometry(left, 10, qMax(0, w - 20 - side - left), titleH);
    m_imageFavour->setGeometry(left, top, 18, 18);
    const double textH = m_message ? PelmoMsgTableViewCell::textHeight(PelmoMsgTableViewCell::rowText(*m_message),
                                                                       textWidth())
                                   : 0;
    followColumn(m_content, textWidth());
    m_content->setGeometry(left, top, int(textWidth()), qCeil(textH));
    // The time and the kind under the text, as wide as the text's column
    // or, below the square, as the row.
    const QString when = m_message ? m_message->timeString() : QString();
    // Moves the time and the grid down together, so a time placed below the square does not run
    // into the attachments.
    const int drop = timeDrop(when, top, textH);
    m_time->setGeometry(left, qMax(top + qCeil(textH), top + 18) + 2 + drop,
                        timeBelowSquare(when) ? qMax(0, w - left - 10) : int(textWidth()),
                        ChosenFontScale::grown(16, 12.0));
    const double grid = m_imageControl->instanceHeightForFiles(m_imageControl->files() + m_imageControl->attachments()
                                                               + m_imageControl->voiceDatas());
    // The second operand keeps the grid below the praise mark and the time when the text is short:
    // without text or drop it starts at max(56, 75) - 5 = 70 at the standard size.
    m_imageControl->setGeometry(left, qMax(top + 22 + qCeil(textH), top + 41) - 5 + drop, int(textWidth()),
                                qCeil(grid));
}
