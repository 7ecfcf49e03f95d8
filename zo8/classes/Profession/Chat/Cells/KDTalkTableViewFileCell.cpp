/*
 * Builds and fills the chat rows that show a file, one class for sent files and one for received
 * ones. The helpers at the top make, place and fill the icon, name and size for both.
 * Configuration passes the message to the base class, places the labels at the current font size
 * and then fills them, in that order, because the name is shortened to its label's font and width.
 * The sent row also listens to transfers and matches them to its message by transfer id. A tap on
 * either row goes to the screen through the delegate interface.
 */
#include "KDTalkTableViewFileCell.h"

#include "KDTalkBubbleView.h"
#include "KDTalkTableCellDelegate.h"

#include "Profession/Message/Model/PelmoIMModel.h"
#include "Profession/FileTransfer/FileTransferRegistration.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/File/PelmoTransportNotification.h"
#include "Core/Model/File/PelmoUploadFileModel.h"
#include "Profession/FileTransfer/PelmoFileUploadModule.h"

#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/UIStyle.h"
#include "utils/ChosenFontScale.h"
#include "ui/ViewController.h"

#include <QFontMetricsF>
#include <QProgressBar>

namespace {

struct FileViews {
    ImageView *icon;
    Label *name;
    Label *size;
};

// The name and size lines at the chosen size, the size line under the name's
// two lines (the size is read when a row is filled: a reused row may have
// been built at another).
void placeFileTexts(Label *name, Label *size, int nameWidth, int sizeWidth)
{
    name->setTextFont(ChosenFontScale::font(14));
    size->setTextFont(ChosenFontScale::font(12));
    const int nameHeight = KDTalkTableViewCell::fileNameHeight();
    name->setGeometry(70, 0, nameWidth, nameHeight);
    size->setGeometry(70, nameHeight, sizeWidth, KDTalkTableViewCell::fileSizeHeight());
}

// The three views are children of content, which deletes them; the struct only carries plain
// pointers. The icon ends at 60 and the texts start at 70, a gap of 10.
FileViews buildFileViews(QWidget *content, int nameWidth, int sizeWidth)
{
    FileViews views;
    views.icon = new ImageView(content);
    views.icon->setGeometry(0, 0, 60, 60);
    views.name = new Label(content);
    views.name->setNumberOfLines(2);
    views.size = new Label(content);
    views.size->setStyleSheet(QStringLiteral("background-color: white;"));
    views.size->setTextColor(QColor(0xA0, 0xA0, 0xA0));
    placeFileTexts(views.name, views.size, nameWidth, sizeWidth);
    return views;
}

// Two lines at most: a longer name loses its middle.
QString twoLineName(const QString &name, const QFont &font, int width)
{
    // The name is measured wrapped at any character in a box far taller than two lines, so the
    // height tells how many lines it needs. The extra 1 absorbs rounding.
    const QFontMetricsF metrics(font);
    const QRectF box(0, 0, width, 1000);
    if (metrics.boundingRect(box, Qt::TextWrapAnywhere, name).height() <= metrics.lineSpacing() * 2 + 1)
        return name;
    // The limit is two lines less two average characters, since a wrapped line can end short of
    // its edge. At width 120 and an average of 7 that is 240 - 14 = 226 points.
    return metrics.elidedText(name, Qt::ElideMiddle, width * 2 - metrics.averageCharWidth() * 2);
}

// A message without a file model yields an empty one, so callers read its fields without a null
// check. The cell must already hold a message, because talkData() is dereferenced here.
std::shared_ptr<PelmoFileModel> fileOf(const KDTalkTableViewCell &cell)
{
    std::shared_ptr<PelmoFileModel> file = cell.talkData()->fileFileModel();
    return file ? file : std::make_shared<PelmoFileModel>();
}

void fillFile(const KDTalkTableViewCell &cell, ImageView *icon, Label *name, Label *size)
{
    const std::shared_ptr<PelmoFileModel> file = fileOf(cell);
    size->setText(file->fileSizeDescription());
    // Reads the label's font and width, so placeFileTexts has to run before; otherwise a reused
    // row would cut the name for its former size.
    name->setText(twoLineName(file->name, name->font(), name->width()));
    name->setToolTip(file->name);
    icon->setImage(file->fileLogo());
}

void lookFile(KDTalkTableViewCell *cell)
{
    // A controller that does not implement the interface gives null, and the tap then does
    // nothing.
    if (auto *screen = dynamic_cast<KDTalkTableCellDelegate *>(cell->controller()))
        screen->talkTableCellLookFileAction(cell, cell->talkData());
}

}  // namespace

// ---- sent ----

KDTalkTableViewFileRightCell::KDTalkTableViewFileRightCell(const QString &reuseIdentifier, QWidget *parent)
    : KDTalkTableViewRightCell(reuseIdentifier, parent)
{
    backView()->setImageName(QStringLiteral("SenderURLNodeBkg"));
    auto *area = new QWidget(backView());
    area->setGeometry(6, 6, 190, fileContentHeight());
    setContent(area);
    // The name starts at 70, so taking off 75 leaves 5 points free at the right: at a content
    // width of 200 it runs from 70 to 195.
    const FileViews views = buildFileViews(area, wideContentWidth() - 75, 100);
    m_iconView = views.icon;
    m_nameLabel = views.name;
    m_sizeLabel = views.size;
    addTap(area, [this] { lookFile(this); });
    observeTransfers([this](const Notification &note, bool status) { uploadChange(note, status); });
}

KDTalkTableViewFileRightCell::~KDTalkTableViewFileRightCell() = default;

QString KDTalkTableViewFileRightCell::backViewImageNormal() const
{
    return QStringLiteral("SenderURLNodeBkg");
}

QString KDTalkTableViewFileRightCell::backViewImageHight() const
{
    return QStringLiteral("SenderURLNodeBkg");
}

QProgressBar *KDTalkTableViewFileRightCell::progressView() const
{
    // isHidden() is false once show() was called, even while the row itself is not on screen, so
    // such a bar still counts as shown.
    return m_progressView && !m_progressView->isHidden() ? m_progressView.data() : nullptr;
}

void KDTalkTableViewFileRightCell::showProgress(float fraction)
{
    if (!m_progressView) {
        // In the row, 8 points under the content area: a bubble clips what
        // lies outside it.
        m_progressView = new QProgressBar(contentView());
        m_progressView->setRange(0, 1000);
        m_progressView->setTextVisible(false);
    }
    m_progressView->show();
    // The bar counts in thousandths: a fraction of 0.25 becomes 250.
    m_progressView->setValue(int(fraction * 1000));
    // Kept only to compare addresses in configuration(); it is neither owned nor dereferenced.
    m_progressMessage = talkData().get();
    layout();
}

void KDTalkTableViewFileRightCell::uploadChange(const Notification &notification, bool status)
{
    // Drops what is not meant for this row: a record of another type, a row without a message, or
    // a different transfer id.
    const auto record = PelmoTransportNotification::recordOf<PelmoUploadFileModel>(notification.object);
    if (!record || !talkData() || quint64(record->transportId()) != talkData()->relateTransportId)
        return;
    // Without a change of state only the bar moves, which spares refilling the row at each
    // progress step.
    if (!status) {
        showProgress(record->transportProgress());
        return;
    }
    if (record->transportStatus() == 3 && m_progressView) {
        m_progressView->hide();
        m_progressMessage = nullptr;
    }
    configuration(talkData());
}

void KDTalkTableViewFileRightCell::configuration(const Message &message)
{
    KDTalkTableViewRightCell::configuration(message);
    if (!message)
        return;
    // A bar left from another message's upload goes.
    if (m_progressView && m_progressMessage != message.get()) {
        m_progressView->hide();
        m_progressMessage = nullptr;
    }
    setFrame(content(), QRect(6, 6, wideContentWidthInRow(), fileContentHeight()));
    placeFileTexts(m_nameLabel, m_sizeLabel, wideContentWidthInRow() - 75, 100);
    fillFile(*this, m_iconView, m_nameLabel, m_sizeLabel);
    // A row filled in the middle of an upload asks the module for the progress at once instead of
    // waiting for the next notification. Without a module or a running upload no bar is brought up
    // here.
    if (message->dataStatu == PelmoIMModel::StatuSending) {
        const auto module = FileTransferRegistration::uploadModule();
        const auto upload = module ? module->uploadingFile(qint64(message->relateTransportId)) : nullptr;
        if (upload)
            showProgress(upload->transportProgress());
    }
    layout();
}

void KDTalkTableViewFileRightCell::layout()
{
    KDTalkTableViewRightCell::layout();
    if (m_progressView) {
        // The bar is a child of contentView() while the content is placed within the bubble, so
        // both offsets are added. With the bubble at y 20 and the content at 6, the bar's top is
        // 20 + 6 + 8 = 34 plus the content height.
        const QPoint origin = backView()->geometry().topLeft() + content()->geometry().topLeft();
        m_progressView->setGeometry(origin.x() + 5, origin.y() + fileContentHeight() + 8, 180, 10);
    }
}

// ---- received ----

KDTalkTableViewFileLeftCell::KDTalkTableViewFileLeftCell(const QString &reuseIdentifier, qint64 talkType,
                                                         QWidget *parent)
    : KDTalkTableViewLeftCell(reuseIdentifier, talkType, parent)
{
    auto *area = new QWidget(backView());
    area->setGeometry(14, 6, 190, fileContentHeight());
    area->setAutoFillBackground(true);
    area->setStyleSheet(QStringLiteral("background-color: white; border-radius: 3px;"));
    setContent(area);
    const FileViews views = buildFileViews(area, wideContentWidth() - 70, 80);
    m_iconView = views.icon;
    m_nameLabel = views.name;
    m_sizeLabel = views.size;
    m_downloadLabel = new Label(area);
    m_downloadLabel->setStyleSheet(QStringLiteral("background-color: white;"));
    m_downloadLabel->setTextColor(QColor(0xA0, 0xA0, 0xA0));
    m_downloadLabel->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
    addTap(area, [this] { lookFile(this); });
}

void KDTalkTableViewFileLeftCell::configuration(const Message &message)
{
    KDTalkTableViewLeftCell::configuration(message);
    if (!message)
        return;
    const int width = wideContentWidthInRow();
    setFrame(content(), QRect(14, 6, width, fileContentHeight()));
    placeFileTexts(m_nameLabel, m_sizeLabel, width - 70, 80);
    m_downloadLabel->setTextFont(ChosenFontScale::font(12));
    // Only the text "2" counts as downloaded; an empty or different value reads 未下载.
    const QString downloaded = message->isDownload == QStringLiteral("2") ? QStringLiteral("已下载")
                                                                          : QStringLiteral("未下载");
    // The bottom line: the size from 70 (80 points), 未下载 from 150 to the
    // end. A grown size takes what 未下载 leaves; 未下载 stays whole. Placed
    // before the texts are set, which are cut to their places.
    const int state = UIStyle::textWidth(m_downloadLabel->font(), downloaded);
    const int sizeText = UIStyle::textWidth(m_sizeLabel->font(), fileOf(*this)->fileSizeDescription());
    // At width 210, a state of 36 and a size of 50 give sizeWidth 80, and the state starts at 150.
    // Grown to 60 and 110, the size gets 210 - 70 - 60 - 4 = 76 and the state still starts at 150,
    // with exactly its 60 points. The max with 0 keeps a narrow row from giving a negative width.
    const int sizeWidth = std::min(std::max(80, sizeText), std::max(0, width - 70 - state - 4));
    m_sizeLabel->resize(sizeWidth, m_sizeLabel->height());
    const int stateLeft = std::max(70 + sizeWidth, std::min(150, width - state));
    m_downloadLabel->setGeometry(stateLeft, m_sizeLabel->y(), width - stateLeft, m_sizeLabel->height());
    m_downloadLabel->setText(downloaded);
    fillFile(*this, m_iconView, m_nameLabel, m_sizeLabel);
    layout();
}
