#pragma once

// The attachments of a post inside a search-result row, display only: up to
// five thumbnails (the fifth a "more" cell when there are more), then one
// cell for the other files, then the first voice. Sizes come from the list.

#include "QVRShowFileCells.h"

#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <memory>

class PelmoFileModel;
class ViewController;
class WorkProgressData;

class ZTSearchShowMoreCell : public QWidget {
    Q_OBJECT
public:
    explicit ZTSearchShowMoreCell(QWidget *parent = nullptr);
    QLabel *moreCount() const { return m_label; }

private:
    QLabel *m_label;
};

class ZTSearchShowCollectionView : public QWidget, public QVRShowFileCellDelegate {
    Q_OBJECT
public:
    using FileList = QList<std::shared_ptr<PelmoFileModel>>;

    explicit ZTSearchShowCollectionView(QWidget *parent = nullptr);

    int smallTag = 0;
    int bigTag = 0;
    QPointer<ViewController> controller;
    std::shared_ptr<WorkProgressData> data;

    void setImagesFileStr(const QVariant &fileStr);
    void setImagesWithFiles(const FileList &files);
    void cancelAllImageLoad();

    static int unit();
    static double heightForFileStr(const QVariant &fileStr);
    static double heightForFiles(const FileList &files);
    double widthForFiles(const FileList &files);

    const FileList &attachments() const { return m_attachments; }
    const FileList &files() const { return m_files; }
    const FileList &voiceDatas() const { return m_voiceDatas; }
    QVariant fileStr() const { return m_fileStr; }
    QList<QWidget *> cells() const { return m_cells; }
    int reloadCount() const { return m_reloads; }

private:
    FileList m_attachments;
    FileList m_files;
    FileList m_voiceDatas;
    QVariant m_fileStr;
    QList<QWidget *> m_cells;
    bool m_horizontal = true;
    int m_reloads = 0;
};
