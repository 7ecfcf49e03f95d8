/*
 * Shows a list of files as a grid of small squares and opens the one that is tapped. The static
 * functions work out the grid from a file count and a screen width, so a row's height can be known
 * before the control exists. setImagesWithFiles builds one child per file, keeping m_cells and
 * m_files in the same order, and eventFilter turns a left click on a child into its index for
 * tapFile. Pictures and videos go through their cell's tap(), with this control as the delegate,
 * while other files open in a separate screen.
 */
#include "QVRShowImageControlInApproval.h"

#include "Core/Controls/FileLogo.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/RecordJson.h"
#include "Core/Screens/ControllerManager.h"
#include "component/control/attach/QVRShowImageControl.h"

#include "UIKit/QVRScreen.h"

#include "ui/ImageView.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

#include <QMouseEvent>
#include <QtMath>

namespace {
constexpr int kGap = 5;
}  // namespace

QVRShowImageControlInApproval::QVRShowImageControlInApproval(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("QVRShowImageControlInApproval"));
}

QVRShowImageControlInApproval::~QVRShowImageControlInApproval() = default;

// Scales a 30-point square from a 320-point screen and drops the fraction: 375 gives 35, 414 gives
// 38.
int QVRShowImageControlInApproval::side(int width)
{
    return int(width / 320.0 * 30);
}

int QVRShowImageControlInApproval::perRow(int width)
{
    return width == 414 ? 8 : 7;
}

// Rounds the rows up and puts a gap only between them. For 8 files at width 375, 7 fit in a row,
// so there are 2 rows: 2 * 35 + 5 = 75.
double QVRShowImageControlInApproval::heightForCount(int count, int width)
{
    if (count <= 0)
        return 0;
    const int k = perRow(width);
    const int rows = (count + k - 1) / k;
    return rows * side(width) + (rows - 1) * kGap;
}

// Entries must not be null, since a single file is asked whether it is an image.
double QVRShowImageControlInApproval::widthForFiles(const FileList &files, int width)
{
    const int n = int(files.size());
    const int c = side(width);
    const int k = perRow(width);
    if (n == 0)
        return 0;
    if (n == 1)
        return files.first()->isImage() ? int(width / 320.0 * 284) : c + kGap;
    if (n > k)
        return k * c + 10;
    // Up to one full row: exactly the squares and their gaps.
    return n * c + (n - 1) * kGap;
}

// Counts along the row, then down, after a left margin of one gap. At width 375, index 8 is column
// 1 of row 1, so its square starts at x 45, y 40.
QRect QVRShowImageControlInApproval::frameAt(int index, int width)
{
    const int c = side(width);
    const int k = perRow(width);
    return QRect(kGap + (index % k) * (c + kGap), (index / k) * (c + kGap), c, c);
}

// Uses the screen width, as setImagesWithFiles does, so the height reserved for the row equals the
// height the grid takes.
double QVRShowImageControlInApproval::heightForFileStr(const QVariant &fileStr)
{
    return heightForCount(int(RecordJson::fileModels(fileStr).size()), QVRScreen::width());
}

void QVRShowImageControlInApproval::setImagesFileStr(const QVariant &fileStr)
{
    setImagesWithFiles(RecordJson::fileModels(fileStr));
}

void QVRShowImageControlInApproval::setImagesWithFiles(const FileList &files)
{
    m_files = files;
    // Old squares are deleted at once and the list emptied, so no index can reach a square of the
    // previous files.
    qDeleteAll(m_cells);
    m_cells.clear();
    const int width = QVRScreen::width();
    for (int i = 0; i < m_files.size(); ++i) {
        const auto &file = m_files.at(i);
        QWidget *cell = nullptr;
        if (file->isImage() || file->isVedio()) {
            QVRBaseShowFileCell *shown = file->isImage() ? static_cast<QVRBaseShowFileCell *>(new QVRShowImageCell(this))
                                                         : new QVRShowVideoCell(this);
            // The tag and the delegate are set before configuration, so they are in place when the
            // cell takes its file.
            shown->smallTag = smallTag;
            shown->delegate = this;
            shown->configuration(file);
            cell = shown;
        } else {
            auto *icon = new ImageView(this);
            icon->setObjectName(QStringLiteral("QVRShowFielCellInApproval"));
            FileLogo::setFileLogoImage(icon, *file, file->itype);
            cell = icon;
        }
        cell->installEventFilter(this);
        cell->setGeometry(frameAt(i, width));
        cell->show();
        m_cells.append(cell);
    }
    // The extra two gaps are the margins left and right of the squares. Three files at width 375
    // need 3 * 35 + 2 * 5 = 115, so the control is 125 wide and the squares run from 5 to 120.
    resize(int(widthForFiles(m_files, width)) + 2 * kGap, int(heightForCount(int(m_files.size()), width)));
}

void QVRShowImageControlInApproval::tapFile(int index)
{
    if (index < 0 || index >= m_files.size())
        return;
    const auto file = m_files.at(index);
    // The cast fails for the plain icon squares, which sends their files on to the file screen
    // below.
    if (auto *cell = qobject_cast<QVRBaseShowFileCell *>(m_cells.value(index))) {
        cell->tap();
        return;
    }
    // Other files open in the file screen; nothing is run or handed on
    // unless the user asks there.
    ViewController *screen =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("FilePreviewViewController"));
    if (!screen)
        return;
    // The file is handed over before the push, so the screen has it when it appears. Without a
    // navigation controller nothing would take the screen, so it is deleted instead.
    screen->setProperty("url", QVariant::fromValue(file));
    if (controller && controller->navigationController())
        controller->navigationController()->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void QVRShowImageControlInApproval::showFileCell(QVRBaseShowFileCell *cell, const std::shared_ptr<PelmoFileModel> &file)
{
    Q_UNUSED(file)
    QVRShowImageControl::showPictures(controller, m_files, m_cells, cell, bigTag, this);
}

void QVRShowImageControlInApproval::showFileCellLookVideo(QVRBaseShowFileCell *, const std::shared_ptr<PelmoFileModel> &file)
{
    QVRShowImageControl::playVideo(file, controller);
}

bool QVRShowImageControlInApproval::eventFilter(QObject *watched, QEvent *event)
{
    const bool press = event->type() == QEvent::MouseButtonPress;
    // The type is tested first because the cast to a mouse event holds only for these two types.
    // Other buttons and other events take the normal path.
    if ((press || event->type() == QEvent::MouseButtonRelease) &&
        static_cast<QMouseEvent *>(event)->button() == Qt::LeftButton) {
        const int index = int(m_cells.indexOf(static_cast<QWidget *>(watched)));
        if (index >= 0) {
            // The press is taken here so the release comes back to the
            // square rather than to the row around the grid.
            if (!press)
                tapFile(index);
            return true;
        }
    }
    return QWidget::eventFilter(watched, event);
}
