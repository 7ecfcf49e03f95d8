#pragma once

// The attachments of an approval: every file one square of the same size in
// the order given, 7 to a row (8 on a 414-point screen); pictures as
// thumbnails (tap: the viewer with "转发" and "保存到手机"), videos as their
// preview (tap: the movie player through the file service's address), other
// files as their type icon (tap: the file screen). A list of exactly one
// row's count is that full row.

#include "component/control/attach/QVRShowFileCells.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>

class PelmoFileModel;
class ViewController;

class QVRShowImageControlInApproval : public QWidget, public QVRShowFileCellDelegate {
    Q_OBJECT
public:
    using FileList = QList<std::shared_ptr<PelmoFileModel>>;

    explicit QVRShowImageControlInApproval(QWidget *parent = nullptr);
    ~QVRShowImageControlInApproval() override;

    QPointer<ViewController> controller;
    int smallTag = 0;
    int bigTag = 0;

    void setImagesFileStr(const QVariant &fileStr);
    void setImagesWithFiles(const FileList &files);
    const FileList &files() const { return m_files; }
    QList<QWidget *> cells() const { return m_cells; }

    // Geometry for a screen `width` points wide.
    static int side(int width);
    static int perRow(int width);
    static double heightForCount(int count, int width);
    static double widthForFiles(const FileList &files, int width);
    static QRect frameAt(int index, int width);
    // At the main screen's width.
    static double heightForFileStr(const QVariant &fileStr);

    // A tap on the file at `index`, as its cell does.
    void tapFile(int index);

    void showFileCell(QVRBaseShowFileCell *cell, const std::shared_ptr<PelmoFileModel> &file) override;
    void showFileCellLookVideo(QVRBaseShowFileCell *cell, const std::shared_ptr<PelmoFileModel> &file) override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    FileList m_files;
    QList<QWidget *> m_cells;
};
