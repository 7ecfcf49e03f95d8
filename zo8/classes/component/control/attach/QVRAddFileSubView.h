#pragma once

// The attachment editor a publish screen embeds under its text input: one
// square cell per picture, video or file, an add cell that opens the
// sources, and a delete-mode cell. Drafts of the attachments are kept under
// the host's storage key (content type 3). Main thread only.

#include <QList>
#include <QPointer>
#include <QVariant>
#include <QWidget>
#include <functional>

class Button;
class ImageView;
class PelmoBaseStorageKeyModel;
class QLabel;
class ViewController;

class QVRAddFileSubView;

// One cell of the editor: an attachment, the add cell or the delete-mode cell.
class QVRAddFileCell : public QWidget {
    Q_OBJECT
public:
    enum class Kind { Image, Video, Attachment, Add, DeleteMode };
    QVRAddFileCell(Kind kind, QVRAddFileSubView *editor, QWidget *parent);

    Kind kind() const { return m_kind; }
    QVariant file() const { return m_file; }
    void configuration(const QVariant &file, bool couldDelete);
    bool deleteVisible() const;
    ImageView *imageView() const { return m_imageView; }
    QLabel *nameLabel() const { return m_name; }
    void tap();
    void deleteAction();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    Kind m_kind;
    QPointer<QVRAddFileSubView> m_editor;
    QVariant m_file;
    ImageView *m_imageView;
    QLabel *m_name = nullptr;
    QWidget *m_delete = nullptr;
};

class QVRAddFileSubView : public QWidget {
    Q_OBJECT
public:
    using Callback = std::function<void()>;

    explicit QVRAddFileSubView(QWidget *parent = nullptr);

    QVariantList uploadFiles() const { return m_files; }
    qint64 maxFileCount = 5;
    int fileSizeHeight = 70;
    int sw_NegativeValue = 0;
    bool emptyShow = false;
    bool couldEdit = false;
    bool couldDelete = false;
    QPointer<ViewController> controller;
    // The screen whose text view gives up the keyboard (its "textView" child).
    QPointer<QWidget> textViewController;
    Callback ChangeCallback;
    Callback SelectCallback;
    // Runs when an attachment is tapped for viewing.
    Callback ShowImageCallback;

    quint64 type() { return m_type == 0 ? (m_type = 7) : m_type; }
    void setType(quint64 type) { m_type = type; }

    // A picked picture, a picked-video map, a file record, or a list of them.
    void addFile(const QVariant &file);
    bool addImage();
    bool addVideo();
    bool addFileFromChooser();
    void deleteFile(const QVariant &file);
    int getFilesCount() const { return int(m_files.size()); }
    int numberOfItems() const;
    double size() const;
    int rowCount() const { return fileSizeHeight == 70 ? 4 : 5; }
    double height() const;
    void reloadData();
    QList<QVRAddFileCell *> cells() const { return m_cells; }
    // The source titles of the add cell, in sheet order.
    QStringList sourceForType();

    // Cell actions.
    void addAction();
    void deleteModeAction();
    void previewAction(QVRAddFileCell *cell);

    // Drafts.
    void saveToStorageForKey(PelmoBaseStorageKeyModel *key);
    void saveToStorageForKey(PelmoBaseStorageKeyModel *key, Callback complete);
    void loadFromStorageForKey(PelmoBaseStorageKeyModel *key);
    void clearStorageForKey(PelmoBaseStorageKeyModel *key);

private:
    void openSource(const QString &title);
    void resignText();

    QVariantList m_files;
    quint64 m_type = 7;
    QList<QVRAddFileCell *> m_cells;
};
