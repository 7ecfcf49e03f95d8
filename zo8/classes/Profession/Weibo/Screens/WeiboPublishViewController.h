#pragma once

// "发分享": a new colleague-circle post: text with emoji and mentions, up to
// nine attachments, a place, a category and public or private, or a shared
// page given by key ("urlModel") as a link card. The post, its request (502)
// and the upload of its attachments go to the outbox, and the screen
// closes; the feed follows the outbox. Drafts (text, mentions, attachments)
// are kept under the member's circle key: loaded on opening, saved on
// cancel, cleared on sending. A form opened with a preset (a shared link or
// a message's text) neither loads the standing mention and attachment
// drafts nor overwrites them when cancelled.

#include "Core/Screens/BaseViewController.h"
#include "Profession/Chat/InputBar/ShareToolBarControllerDelegate.h"

#include <memory>

class FileUploadRequest;
class PelmoURLFetchTool;
class PelmoURLModel;
class ServiceParam;
class WeiboData;
class QVRAddFileSubView;
class QVRTextView;
class ShareToolBarController;
class WeiboPulishSelectPlaceViewController;
class WeiboTypeData;

class WeiboPublishViewController : public BaseViewController, public ShareToolBarControllerDelegate {
    Q_OBJECT
    Q_PROPERTY(QVariant type READ typeValue WRITE setTypeValue)
    Q_PROPERTY(QVariant urlModel READ urlModelValue WRITE setUrlModelValue)
    Q_PROPERTY(QString placeStr MEMBER m_placeStr)
public:
    static inline const QString kIdentifier = QStringLiteral("WeiboPublishViewController");
    static constexpr qint64 kPublishRequest = 502;
    static constexpr qint64 kUploadRequest = 501;
    static constexpr int kOutboxType = 0;
    static constexpr int kMaxFiles = 9;

    explicit WeiboPublishViewController(QWidget *parent = nullptr);
    ~WeiboPublishViewController() override;

    QVariant typeValue() const;
    void setTypeValue(const QVariant &value);
    QVariant urlModelValue() const;
    void setUrlModelValue(const QVariant &value);
    std::shared_ptr<WeiboTypeData> type() const { return m_type; }
    bool isPublic() const { return m_isPublic; }

    QVRTextView *textView() const { return m_textView; }
    QVRAddFileSubView *addFileController() const { return m_addFileController; }
    ShareToolBarController *toolBarController() const { return m_toolBarController; }
    WeiboPulishSelectPlaceViewController *selectPlace() const { return m_selectPlace; }

    void publishWeiboAction();
    void backAction() override;

    void shareToolBarSendAction(ShareToolBarController *toolBar) override;
    void shareToolBarSelectPlace(ShareToolBarController *toolBar, const std::shared_ptr<PelmoAddressModel> &place) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void layoutForm();
    // Hands the post, its request and the upload job to the outbox, clears
    // the drafts and closes.
    void handOver(const std::shared_ptr<WeiboData> &post, const std::shared_ptr<ServiceParam> &param,
                  const std::shared_ptr<FileUploadRequest> &job);
    // The first http or https address of the text as a link card; the
    // typed text stays the content. A failure asks what to do.
    void fetchURL(const QString &address, const std::shared_ptr<WeiboData> &post,
                  const std::shared_ptr<ServiceParam> &param);
    void close(bool animated);

    std::shared_ptr<WeiboTypeData> m_type;
    std::shared_ptr<PelmoURLModel> m_urlModel;
    QString m_placeStr;
    bool m_isPublic = true;
    bool m_hasPublish = false;
    QVRTextView *m_textView = nullptr;
    QVRAddFileSubView *m_addFileController = nullptr;
    QWidget *m_urlView = nullptr;
    ShareToolBarController *m_toolBarController = nullptr;
    WeiboPulishSelectPlaceViewController *m_selectPlace = nullptr;
    PelmoURLFetchTool *m_fetchHandle = nullptr;
};
