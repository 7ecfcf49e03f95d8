#include "ZTSearchShowCollectionView.h"

#include "AttachmentGeometry.h"
#include "AttachmentVoiceCell.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "QVRShowImageControl.h"
#include "UIKit/QVRScreen.h"
#include "ui/CollectionViewCell.h"

#include <QLabel>

using namespace AttachmentGeometry;

namespace {
constexpr int kSpacing = 5;
constexpr int kMax = 5;
}  // namespace

ZTSearchShowMoreCell::ZTSearchShowMoreCell(QWidget *parent) : QWidget(parent), m_label(new QLabel(this))
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("ZTSearchShowMoreCell { background: #EDEDED; }"));
    m_label->setAlignment(Qt::AlignCenter);
    m_label->setStyleSheet(QStringLiteral("color: #666; font-size: 11px;"));
}

ZTSearchShowCollectionView::ZTSearchShowCollectionView(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

int ZTSearchShowCollectionView::unit()
{
    return Scale(QVRScreen::width()).s(50);
}

double ZTSearchShowCollectionView::heightForFileStr(const QVariant &fileStr)
{
    return Strip::heightForFileStr(fileStr, unit());
}

double ZTSearchShowCollectionView::heightForFiles(const FileList &files)
{
    return Strip::height(entries(files), unit());
}

double ZTSearchShowCollectionView::widthForFiles(const FileList &files)
{
    return Strip::width(entries(files), unit(), &m_horizontal);
}

void ZTSearchShowCollectionView::setImagesFileStr(const QVariant &fileStr)
{
    m_fileStr = fileStr;
    FileList files;
    QVRShowImageControl::readFiles(fileStr, &files);
    setImagesWithFiles(files);
}

void ZTSearchShowCollectionView::setImagesWithFiles(const FileList &files)
{
    QVRShowImageControl::splitFiles(files, &m_files, &m_attachments, &m_voiceDatas);
    setFixedSize(int(widthForFiles(files)), int(heightForFiles(files)));

    ++m_reloads;
    qDeleteAll(m_cells);
    m_cells.clear();
    const int u = unit();
    QList<QSize> sizes;
    const qsizetype shown = qMin<qsizetype>(m_files.size(), kMax);
    for (qsizetype i = 0; i < shown; ++i) {
        QWidget *cell;
        if (m_files.size() > kMax && i == kMax - 1) {
            auto *more = new ZTSearchShowMoreCell(this);
            more->moreCount()->setText(QStringLiteral("共%1张").arg(m_files.size()));
            cell = more;
        } else {
            const auto &f = m_files[i];
            QVRBaseShowFileCell *c = f->isImage() ? static_cast<QVRBaseShowFileCell *>(new QVRShowImageCell(this))
                                                  : new QVRShowVideoCell(this);
            c->smallTag = smallTag;
            c->delegate = this;  // answers none of the taps
            c->configuration(f);
            cell = c;
        }
        m_cells.append(cell);
        sizes.append(QSize(u, u));
    }
    if (!m_attachments.isEmpty()) {
        auto *cell = new QVRShowFileCell(this);
        cell->delegate = this;
        cell->configurationList(m_attachments);
        m_cells.append(cell);
        sizes.append(QSize(50, 50));
    }
    if (!m_voiceDatas.isEmpty()) {
        AttachmentVoiceCell::Inputs inputs;
        inputs.delegate = this;
        inputs.data = data;
        inputs.file = m_voiceDatas.first()->toDictionary();
        inputs.size = QSize(int(Strip::voiceWidth(m_files.size(), u)), 50);
        CollectionViewCell *cell = AttachmentVoiceCell::make(this, inputs);
        if (cell) {
            m_cells.append(cell);
            sizes.append(inputs.size);
        }
    }
    // Vertical flow: each section on a line of its own.
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (int i = 0; i < m_cells.size(); ++i) {
        const bool newSection = i > 0 && i >= shown;
        if (i > 0 && !m_horizontal && newSection) {
            y += rowHeight + kSpacing;
            x = 0;
            rowHeight = 0;
        } else if (i > 0) {
            x += kSpacing;
        }
        m_cells[i]->setGeometry(QRect(QPoint(x, y), sizes[i]));
        m_cells[i]->show();
        x += sizes[i].width();
        rowHeight = qMax(rowHeight, sizes[i].height());
    }
}

void ZTSearchShowCollectionView::cancelAllImageLoad()
{
    for (QWidget *w : std::as_const(m_cells)) {
        if (auto *cell = qobject_cast<QVRShowImageCell *>(w))
            cell->cancelCurrentImageLoad();
    }
}
