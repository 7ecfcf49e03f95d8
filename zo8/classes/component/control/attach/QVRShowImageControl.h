#pragma once

// The attachments of a published record inside a cell or a detail screen:
// pictures and videos as thumbnails, other files as one cell with their
// count, the first voice as a voice cell. It sizes itself from the list
// (AttachmentGeometry); embedders use the class operations to size rows
// before any grid exists. Main thread only.

#include "AttachmentGeometry.h"
#include "QVRShowFileCells.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>

class PelmoFileModel;
class PlayAudio;
class TableView;
class CollectionViewCell;
class ViewController;
class WorkProgressData;

class QVRShowImageControl : public QWidget, public QVRShowFileCellDelegate {
    Q_OBJECT
public:
    using FileList = QList<std::shared_ptr<PelmoFileModel>>;

    explicit QVRShowImageControl(QWidget *parent = nullptr);
    ~QVRShowImageControl() override;

    int smallTag = 0;
    int bigTag = 0;
    QPointer<ViewController> controller;
    bool singleLine = false;
    std::shared_ptr<WorkProgressData> data;
    PlayAudio *player = nullptr;
    QPointer<TableView> tableView;
    QPointer<QObject> voiceController;
    // The width the grid's sides are scaled from; 0: the screen's.
    int scaleWidth = 0;

    // JSON text, a list of records or a list of maps.
    void setImagesFileStr(const QVariant &fileStr);
    void setImagesWithFiles(const FileList &files);
    void cancelAllImageLoad();

    const FileList &attachments() const { return m_attachments; }
    const FileList &files() const { return m_files; }
    const FileList &voiceDatas() const { return m_voiceDatas; }
    QVariant fileStr() const { return m_fileStr; }
    QString lastDisplayFilesKeyword() const { return m_lastKey; }
    // Whether the last list flows horizontally.
    bool horizontal() const { return m_horizontal; }

    // The screen width every size is scaled from (the main window's).
    static AttachmentGeometry::Scale scale();
    static QSizeF singleImageSize(const PelmoFileModel &file);
    static double singleImageHeight(const PelmoFileModel *file);
    static double heightForFiles(const FileList &files);
    static double heightForFileStr(const QVariant &fileStr);
    // The same, kept by list and screen width: reading the list's JSON
    // costs more than a cached text layout, and row heights ask again and
    // again. Safe on any thread.
    static double keptHeightForFileStr(const QString &fileStr);
    // Plays a video record over the host: the cached file, else the address
    // the file service gives (a toast when there is none).
    static void playVideo(const std::shared_ptr<PelmoFileModel> &file, ViewController *host);
    // Opens the pictures of `files` in the viewer ("转发", "保存到手机") from
    // the tapped cell; cells[i] is the cell of files[i] when it has one.
    // Stand-in views for pictures off screen are made under `holder`.
    static void showPictures(ViewController *controller, const FileList &files, const QList<QWidget *> &cells,
                             QVRBaseShowFileCell *cell, int bigTag, QWidget *holder);
    double instanceHeightForFiles(const FileList &files) const;
    double widthForFiles(const FileList &files);
    QRectF frameForFile(const std::shared_ptr<PelmoFileModel> &file, const FileList &files) const;
    QPointF pointAtIndex(qint64 index, qint64 total) const;

    // Cells in grid order (items, then the attachment cell, then the voice).
    QList<QWidget *> cells() const { return m_cells; }
    QVRShowFileCell *attachmentCell() const { return m_fileCell; }
    CollectionViewCell *voiceCell() const { return m_voiceCell; }
    // How often the cells were rebuilt (the same-list shortcut keeps them).
    int reloadCount() const { return m_reloads; }

    // QVRShowFileCellDelegate.
    void showFileCell(QVRBaseShowFileCell *cell, const std::shared_ptr<PelmoFileModel> &file) override;
    void showFileCellLookVideo(QVRBaseShowFileCell *cell, const std::shared_ptr<PelmoFileModel> &file) override;
    void showFileCellLookAttachments(QVRBaseShowFileCell *cell, const FileList &files) override;

    // Lists from JSON text, a list of records or maps; false when the text is
    // not a JSON array.
    static bool readFiles(const QVariant &value, FileList *out);
    // Pictures and videos, other files (type 4), the rest (voices).
    static void splitFiles(const FileList &all, FileList *items, FileList *attachments, FileList *voices);

private:
    int scaledFrom() const;
    void reloadData(const FileList &all);
    static void playMovie(const QUrl &url, ViewController *host);

    FileList m_attachments;
    FileList m_files;
    FileList m_voiceDatas;
    QVariant m_fileStr;
    QString m_lastKey;
    int m_lastWidth = 0;
    bool m_horizontal = true;
    QList<QWidget *> m_cells;
    QVRShowFileCell *m_fileCell = nullptr;
    CollectionViewCell *m_voiceCell = nullptr;
    int m_reloads = 0;
};
