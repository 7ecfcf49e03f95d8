#include "QVRShowImageControl.h"

#include "AttachmentVoiceCell.h"
#include "Cache/QVRFileCache.h"
#include "Core/Model/WorkProgressData.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Foundation/QVRFoundationString.h"
#include "Foundation/QVRViewControllerToolOwnerDelegate.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Network/PelmoFileURLConvert.h"
#include "UIKit/DialogUtil.h"
#include "UIKit/KeptHeights.h"
#include "UIKit/QVRFewImageShowTool.h"
#include "UIKit/QVRScreen.h"
#include "ui/CollectionViewCell.h"
#include "ui/ImageView.h"
#include "ui/MoviePlayerViewController.h"
#include "ui/NavigationController.h"
#include "ui/ViewController.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

using namespace AttachmentGeometry;

namespace {
constexpr int kShowImageSpacing = 5;
}

QVRShowImageControl::QVRShowImageControl(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_TranslucentBackground);
}

QVRShowImageControl::~QVRShowImageControl() = default;

Scale QVRShowImageControl::scale()
{
    return Scale(QVRScreen::width());
}

int QVRShowImageControl::scaledFrom() const
{
    return scaleWidth > 0 ? scaleWidth : QVRScreen::width();
}

bool QVRShowImageControl::readFiles(const QVariant &value, FileList *out)
{
    out->clear();
    if (value.typeId() == QMetaType::QVariantList) {
        const QVariantList list = value.toList();
        if (!list.isEmpty() && list.first().value<std::shared_ptr<PelmoFileModel>>()) {
            for (const QVariant &item : list) {
                if (auto f = item.value<std::shared_ptr<PelmoFileModel>>())
                    out->append(f);
            }
            return true;
        }
        // Records and maps into one JSON text, read back as records.
        QJsonArray array;
        for (const QVariant &item : list) {
            if (auto f = item.value<std::shared_ptr<PelmoFileModel>>())
                array.append(QJsonObject::fromVariantMap(f->toDictionary()));
            else
                array.append(QJsonValue::fromVariant(item));
        }
        *out = QVRFoundationString::arrayObjects<PelmoFileModel>(
            QString::fromUtf8(QJsonDocument(array).toJson(QJsonDocument::Compact)));
        return true;
    }
    if (value.typeId() != QMetaType::QString && value.typeId() != QMetaType::QByteArray)
        return false;
    const QString text = value.toString();
    if (!QJsonDocument::fromJson(text.toUtf8()).isArray())
        return false;
    *out = QVRFoundationString::arrayObjects<PelmoFileModel>(text);
    return true;
}

void QVRShowImageControl::splitFiles(const FileList &all, FileList *items, FileList *attachments, FileList *voices)
{
    items->clear();
    attachments->clear();
    voices->clear();
    for (const auto &f : all) {
        if (!f)
            continue;
        if (f->isImage() || f->type == QLatin1String("3"))
            items->append(f);
        else if (f->type == QLatin1String("4"))
            attachments->append(f);
        else
            voices->append(f);
    }
}

void QVRShowImageControl::setImagesFileStr(const QVariant &fileStr)
{
    m_fileStr = fileStr;
    FileList files;
    readFiles(fileStr, &files);
    setImagesWithFiles(files);
}

void QVRShowImageControl::setImagesWithFiles(const FileList &files)
{
    QStringList urls;
    for (const auto &f : files) {
        if (f && !f->url.isEmpty())
            urls.append(f->url);
    }
    const QString key = urls.join(QLatin1Char(','));
    // The grid's sides follow the width they are scaled from: a turned
    // screen lays the same list out again.
    const int width = scaledFrom();
    if (!m_lastKey.isNull() && m_lastKey == key && m_lastWidth == width) {
        // Same list at the same width: each cell shows its own record again.
        for (QWidget *w : std::as_const(m_cells)) {
            auto *cell = qobject_cast<QVRBaseShowFileCell *>(w);
            if (cell && !qobject_cast<QVRShowFileCell *>(cell) && cell->url)
                cell->configuration(cell->url);
        }
        return;
    }
    m_lastKey = urls.isEmpty() ? QString() : key;
    m_lastWidth = width;
    splitFiles(files, &m_files, &m_attachments, &m_voiceDatas);
    setFixedSize(int(widthForFiles(files)), int(instanceHeightForFiles(files)));
    reloadData(files);
}

void QVRShowImageControl::reloadData(const FileList &all)
{
    ++m_reloads;
    qDeleteAll(m_cells);
    m_cells.clear();
    m_fileCell = nullptr;
    m_voiceCell = nullptr;
    const Scale sc(scaledFrom());
    const QList<Entry> list = entries(all);
    QList<QSizeF> sizes;
    for (const auto &f : std::as_const(m_files)) {
        QVRBaseShowFileCell *cell = f->isImage() ? static_cast<QVRBaseShowFileCell *>(new QVRShowImageCell(this))
                                                 : new QVRShowVideoCell(this);
        cell->smallTag = smallTag;
        cell->delegate = this;
        cell->configuration(f);
        m_cells.append(cell);
        sizes.append(cellSize(CellKind::Item, Entry::of(*f), list, singleLine, sc));
    }
    if (!m_attachments.isEmpty()) {
        m_fileCell = new QVRShowFileCell(this);
        m_fileCell->delegate = this;
        m_fileCell->configurationList(m_attachments);
        m_cells.append(m_fileCell);
        sizes.append(cellSize(CellKind::Attachment, Entry(), list, singleLine, sc));
    }
    if (!m_voiceDatas.isEmpty()) {
        AttachmentVoiceCell::Inputs inputs;
        inputs.delegate = this;
        inputs.data = data;
        inputs.tableView = tableView;
        inputs.player = player;
        inputs.controller = voiceController;
        inputs.file = m_voiceDatas.first()->toDictionary();
        const QSizeF size = cellSize(CellKind::Voice, Entry(), list, singleLine, sc);
        inputs.size = size.toSize();
        m_voiceCell = AttachmentVoiceCell::make(this, inputs);
        if (m_voiceCell) {
            m_cells.append(m_voiceCell);
            sizes.append(size);
        }
    }
    // Flow layout: sections start on a new line when flowing vertically.
    const int sectionOf0 = int(m_files.size());
    int x = 0;
    int y = 0;
    int rowHeight = 0;
    for (int i = 0; i < m_cells.size(); ++i) {
        const QSize size = sizes[i].toSize();
        const bool newSection = i > 0 && i >= sectionOf0;
        if (m_horizontal) {
            if (i > 0)
                x += kShowImageSpacing;
        } else if (i > 0 && (newSection || x + kShowImageSpacing + size.width() > width())) {
            y += rowHeight + kShowImageSpacing;
            x = 0;
            rowHeight = 0;
        } else if (i > 0) {
            x += kShowImageSpacing;
        }
        m_cells[i]->setGeometry(x, y, size.width(), size.height());
        m_cells[i]->show();
        x += size.width();
        rowHeight = qMax(rowHeight, size.height());
    }
}

void QVRShowImageControl::cancelAllImageLoad()
{
    for (QWidget *w : std::as_const(m_cells)) {
        if (auto *cell = qobject_cast<QVRShowImageCell *>(w))
            cell->cancelCurrentImageLoad();
    }
}

QSizeF QVRShowImageControl::singleImageSize(const PelmoFileModel &file)
{
    return AttachmentGeometry::singleImageSize(Entry::of(file), scale());
}

double QVRShowImageControl::singleImageHeight(const PelmoFileModel *file)
{
    if (!file)
        return AttachmentGeometry::singleImageHeight(nullptr, scale());
    const Entry e = Entry::of(*file);
    return AttachmentGeometry::singleImageHeight(&e, scale());
}

double QVRShowImageControl::heightForFiles(const FileList &files)
{
    return AttachmentGeometry::heightForFiles(entries(files), scale());
}

double QVRShowImageControl::heightForFileStr(const QVariant &fileStr)
{
    return AttachmentGeometry::heightForFileStr(fileStr, scale());
}

double QVRShowImageControl::keptHeightForFileStr(const QString &fileStr)
{
    if (fileStr.isEmpty())
        return 0;
    static KeptHeights kept;
    const QString key = QString::number(QVRScreen::width()) + QLatin1Char('|') + fileStr;
    return kept.value(key, [&] { return heightForFileStr(fileStr); });
}

double QVRShowImageControl::instanceHeightForFiles(const FileList &files) const
{
    return singleLine ? 45 : AttachmentGeometry::heightForFiles(entries(files), Scale(scaledFrom()));
}

double QVRShowImageControl::widthForFiles(const FileList &files)
{
    return AttachmentGeometry::widthForFiles(entries(files), singleLine, Scale(scaledFrom()), &m_horizontal);
}

QRectF QVRShowImageControl::frameForFile(const std::shared_ptr<PelmoFileModel> &file, const FileList &files) const
{
    return AttachmentGeometry::frameForFile(files.indexOf(file), entries(files), Scale(scaledFrom()));
}

QPointF QVRShowImageControl::pointAtIndex(qint64 index, qint64 total) const
{
    return AttachmentGeometry::pointAtIndex(index, total, Scale(scaledFrom()));
}

void QVRShowImageControl::showFileCell(QVRBaseShowFileCell *cell, const std::shared_ptr<PelmoFileModel> &)
{
    QList<QWidget *> shownCells;
    for (int i = 0; i < m_files.size(); ++i)
        shownCells.append(i < m_cells.size() ? m_cells[i] : nullptr);
    showPictures(controller, m_files, shownCells, cell, bigTag, this);
}

void QVRShowImageControl::showPictures(ViewController *controller, const FileList &files, const QList<QWidget *> &cells,
                                       QVRBaseShowFileCell *cell, int bigTag, QWidget *holder)
{
    auto *owner = dynamic_cast<QVRViewControllerToolOwnerDelegate *>(controller);
    if (!controller || !owner || !cell)
        return;
    auto pictures = std::make_shared<FileList>();
    QVariantList views;
    QVariantList urls;
    for (int i = 0; i < files.size(); ++i) {
        const auto &f = files[i];
        if (!f->isImage())
            continue;
        pictures->append(f);
        urls.append(QStringLiteral("%1&th=%2").arg(f->url).arg(bigTag));
        auto *shown = qobject_cast<QVRBaseShowFileCell *>(cells.value(i));
        QObject *view = shown && shown->imageView() && shown->isVisible() ? shown->imageView() : nullptr;
        if (!view) {
            // A view that is not on screen: an empty one the viewer can fly to.
            auto *empty = new ImageView(holder);
            empty->hide();
            view = empty;
        }
        views.append(QVariant::fromValue(view));
    }
    auto tool = std::make_shared<QVRFewImageShowTool>();
    QPointer<ViewController> screen = controller;
    QObject *tapped = cell->imageView();
    const int tag = bigTag;
    tool->operate(
        controller,
        [tapped, views, urls](QVariantMap &options) {
            options.insert(QStringLiteral("QVRFewOriginalImageView"), QVariant::fromValue(tapped));
            options.insert(QStringLiteral("QVRFewImageViews"), views);
            options.insert(QStringLiteral("QVRFewImageURLs"), urls);
        },
        {}, {QStringLiteral("转发"), QStringLiteral("保存到手机")},
        [screen, pictures, tag](const QString &url, const QString &name) {
            if (url.isEmpty() || name != QStringLiteral("转发") || !screen)
                return;
            std::shared_ptr<PelmoFileModel> found;
            for (const auto &f : std::as_const(*pictures)) {
                if (QStringLiteral("%1&th=%2").arg(f->url).arg(tag) == url)
                    found = f;
            }
            if (!found)
                return;
            ViewController *picker =
                ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ExteriorShareRootViewController"));
            if (!picker)
                return;
            picker->setProperty("sendTalkData", QVariant::fromValue(found));
            picker->setProperty("controller", QVariant::fromValue(static_cast<QObject *>(screen.data())));
            screen->presentViewController(new BaseNavViewController(picker), true);
        });
}

void QVRShowImageControl::showFileCellLookVideo(QVRBaseShowFileCell *, const std::shared_ptr<PelmoFileModel> &file)
{
    playVideo(file, controller);
}

void QVRShowImageControl::playVideo(const std::shared_ptr<PelmoFileModel> &file, ViewController *host)
{
    if (!file || !host)
        return;
    QVRFileCache &cache = QVRFileCache::shareCache();
    if (cache.fileCached(file->url)) {
        playMovie(QUrl::fromLocalFile(cache.filePathForKey(file->url)), host);
        return;
    }
    QPointer<ViewController> screen = host;
    auto convert = std::make_shared<PelmoFileURLConvert>();
    convert->converFileKeyToURL(file->url, [screen, convert](const QUrl &url, const QVRJsonModelPtr &record) {
        // The address came after the user had left the screen: nothing
        // opens over a screen he no longer sees.
        if (!screen || !screen->isVisible())
            return;
        QUrl address = url;
        if (auto real = std::dynamic_pointer_cast<PelmoFileModel>(record); real && !real->url.isEmpty())
            address = QUrl(real->url);
        if (!address.isValid() || address.isEmpty() || !MoviePlayerViewController::isPlayable(address)) {
            DialogUtil::sharedInstance()->showDlgTextOnly(screen, QStringLiteral("视频地址获取失败"));
            return;
        }
        playMovie(address, screen);
    });
}

void QVRShowImageControl::playMovie(const QUrl &url, ViewController *host)
{
    if (!host || !host->isVisible())
        return;
    auto *player = new MoviePlayerViewController(url);
    player->prepareToPlay();
    player->setGeometry(host->rect());
    host->presentViewController(player, true);
}

void QVRShowImageControl::showFileCellLookAttachments(QVRBaseShowFileCell *, const FileList &files)
{
    if (!controller)
        return;
    ViewController *list =
        ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("DownLoadViewController"));
    if (!list)
        return;
    QVariantList records;
    for (const auto &f : files)
        records.append(QVariant::fromValue(f));
    list->setProperty("files", records);
    if (NavigationController *nav = controller->navigationController())
        nav->pushViewController(list, true);
    else
        delete list;
}
