#pragma once

// The shared base of the progress composers of a work item (a task or a
// project): a text input with emoji, mentions and topics, an attachment
// editor, a place shown above the input bar and a voice note, all through
// the feed input bar. It publishes nothing itself: a subclass sets its
// titles and buttons, chooses the draft key and sends in publicAction.
//
// Drafts (text, mentions, attachments) are kept under storageKey(): loaded
// on opening, saved on leaving, cleared when a send starts. A null key
// keeps no drafts.

#include "Core/Screens/BaseViewController.h"
#include "Profession/Chat/InputBar/ShareToolBarControllerDelegate.h"

#include <memory>

class FileUploadRequest;
class PelmoAddressModel;
class PelmoBaseStorageKeyModel;
class ServiceParam;
class WorkProgressData;
class QVRAddFileSubView;
class QVRMapPlaceShowView;
class QVRTextView;
class ShareToolBarController;

class WorkBaseReplyViewController : public BaseViewController, public ShareToolBarControllerDelegate {
    Q_OBJECT
public:
    static constexpr int kTextMinHeight = 70;
    static constexpr int kTextMaxHeight = 120;
    static constexpr int kPlaceHeight = 30;

    explicit WorkBaseReplyViewController(QWidget *parent = nullptr);
    ~WorkBaseReplyViewController() override;

    QVRTextView *textView() const { return m_textView; }
    QVRAddFileSubView *addFileView() const { return m_addFileView; }
    QVRMapPlaceShowView *placeView() const { return m_placeView; }
    ShareToolBarController *toolBarController() const { return m_toolBarController; }
    // The place sent with the entry; null when none.
    std::shared_ptr<PelmoAddressModel> address() const { return m_address; }

    // A new key object at every call; null: no drafts.
    virtual std::shared_ptr<PelmoBaseStorageKeyModel> storageKey() const;
    // The base clears the three drafts; subclasses call it first, then check
    // and send.
    virtual void publicAction();
    // Closes and keeps the drafts; a recording in progress is dropped.
    void backAction() override;

    // The bar's place picker came back; null: the place was removed.
    void shareToolBarSelectPlace(ShareToolBarController *toolBar,
                                 const std::shared_ptr<PelmoAddressModel> &place) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    // The bar the composer hosts; tests give one that records its picker.
    virtual ShareToolBarController *makeToolBar();
    // Closes the composer's navigation (modal) or the composer itself.
    void close(bool animated);

    // What the subclasses publish.
    bool isRecording() const;
    // Empty: no voice note.
    QString voiceFilePath() const;
    double voiceSeconds() const;
    // The text with every intact mention as its token.
    QString mentionText() const;
    // The chosen place into the request ("pointx"/"pointy") and the entry
    // ("px"/"py"); nothing without a place.
    void putPlace(ServiceParam &param, WorkProgressData &entry) const;
    // The attachments, then the voice note; a note switches the upload to
    // 605 with its length ("playTime", whole seconds) and "fileType" 2.
    std::shared_ptr<FileUploadRequest> uploadJob(const std::shared_ptr<ServiceParam> &fileParam, quint64 source) const;
    static constexpr qint64 kVoiceUploadRequest = 605;

private:
    void layoutForm();
    void placeStripOnBar();

    QVRTextView *m_textView = nullptr;
    QVRAddFileSubView *m_addFileView = nullptr;
    QVRMapPlaceShowView *m_placeView = nullptr;
    ShareToolBarController *m_toolBarController = nullptr;
    std::shared_ptr<PelmoAddressModel> m_address;
};
