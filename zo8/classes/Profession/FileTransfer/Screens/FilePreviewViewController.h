#pragma once

// The one place a file the user taps is opened ("FilePreviewViewController").
// The class operations open a stored file at once (movie player, picture
// viewer, voice player, else the in-app browser); the screen shows a file
// that is not stored yet or that no viewer shows: icon, name, size and date,
// one main button naming the next step, a progress area while the file
// downloads, and a menu (forward, delete the local file, open in another
// application).
//
// Inputs by key: "url" (the file record, a shared_ptr<PelmoFileModel> in a
// QVariant), "autoDownLoad", "talkId", "dId". The screen follows the file's
// download records through the transfer notifications; a record for the
// file replaces "url".

#include "Core/Screens/BaseViewController.h"

#include "foundation/NotificationCenter.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <memory>
#include <optional>

class Button;
class ImageView;
class Label;
class PelmoDownloadFileModel;
class PelmoFileModel;
class QProgressBar;
class QVRShortcutsPupopViewController;
class QWidget;

class FilePreviewViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant url READ urlVariant WRITE setUrlVariant)
    Q_PROPERTY(bool autoDownLoad MEMBER autoDownLoad)
    Q_PROPERTY(QString talkId MEMBER talkId)
    Q_PROPERTY(QString dId MEMBER dId)
public:
    explicit FilePreviewViewController(QWidget *parent = nullptr);
    ~FilePreviewViewController() override;

    // --- class operations
    // Whether the shared file cache holds a stored file under the file's url.
    static bool cachedFile(const PelmoFileModel *file);
    // Whether the built-in viewers show the file (by its name's extension).
    static bool canPreviewFile(const PelmoFileModel *file);
    // Opens a stored file from the host screen.
    static void previewFile(const std::shared_ptr<PelmoFileModel> &file, ViewController *host);
    // Plays a stored video, shows a stored picture or plays a stored voice
    // from the host; false for any other kind of file.
    static bool openStoredMedia(const std::shared_ptr<PelmoFileModel> &file, ViewController *host);
    // The in-app browser on the stored file, pushed on the host's stack (else
    // presented by the host). An empty title lets the page name itself.
    static void openStoredDocument(const std::shared_ptr<PelmoFileModel> &file, ViewController *host,
                                   const QString &title, bool hideMenu, bool animated);

    // --- inputs
    std::shared_ptr<PelmoFileModel> url() const { return m_url; }
    void setUrl(std::shared_ptr<PelmoFileModel> file)
    {
        m_openedWith = file;
        m_url = std::move(file);
    }
    QVariant urlVariant() const;
    void setUrlVariant(const QVariant &value);
    bool autoDownLoad = false;
    QString talkId;
    QString dId;

    // --- state, for tests
    std::shared_ptr<PelmoDownloadFileModel> downloadData() const { return m_downloadData; }
    bool canPreview() const { return m_canPreview; }
    bool hasDownAuth() const { return m_hasDownAuth; }
    bool tempDownloaded() const { return m_tempDownloaded; }
    Button *downloadBtn() const { return m_downloadBtn; }
    QWidget *progressBackView() const { return m_progressBackView; }
    QProgressBar *progress() const { return m_progress; }
    Label *progressLabel() const { return m_progressLabel; }
    Button *pauseBtn() const { return m_pauseBtn; }
    Label *promptLabel() const { return m_promptLabel; }
    Label *nameLabel() const { return m_name; }
    Label *sizeLabel() const { return m_size; }
    QVRShortcutsPupopViewController *pupopView() const;
    bool hasRightButton() const;
    int promptTop() const { return m_promptTop; }

    // --- operations
    void setContentByUrl(const std::shared_ptr<PelmoFileModel> &file);
    void buttonClick();
    void downloadAction();
    void pauseAction();
    void previewFile(const std::shared_ptr<PelmoFileModel> &file);
    void openInOtherApp(const std::shared_ptr<PelmoFileModel> &file);
    void deleteAction();
    void sendToAction();
    void setRightButton();
    void btnDetialClick();

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    // The download checks; `fresh` starts a new record instead of resuming.
    void checkAndDownload(bool fresh);
    void startDownload(bool fresh);
    void showPrompt(const QString &text, bool moveUp);
    void layoutViews();
    void transferChanged(const Notification &notification);

    std::shared_ptr<PelmoFileModel> m_url;
    // The record the screen was opened with; m_url turns into the download's
    // record, stamped with the download time.
    std::shared_ptr<PelmoFileModel> m_openedWith;
    // The creation date of the file first shown.
    std::optional<QString> m_fileDate;
    std::shared_ptr<PelmoDownloadFileModel> m_downloadData;
    bool m_canPreview = false;
    bool m_hasDownAuth = true;
    bool m_fileSystemDefined = false;
    bool m_tempDownloaded = false;
    QPointer<QVRShortcutsPupopViewController> m_pupopView;

    ImageView *m_logo = nullptr;
    Label *m_name = nullptr;
    Label *m_size = nullptr;
    Button *m_downloadBtn = nullptr;
    QWidget *m_progressBackView = nullptr;
    QProgressBar *m_progress = nullptr;
    Label *m_progressLabel = nullptr;
    Button *m_pauseBtn = nullptr;
    Label *m_promptLabel = nullptr;
    // Layout constants: the main button's and the icon's vertical shifts,
    // the prompt's top.
    int m_buttonYDelta = 0;
    int m_logoYDelta = 0;
    int m_promptTop = 0;
    QList<NotificationCenter::Token> m_tokens;
};
