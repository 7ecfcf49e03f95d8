#pragma once

// Writing a work-circle post: text with emoji, up to nine pictures (or
// videos for a video post) or instead a shared link, a place, a visibility
// scope with friend labels and reminded friends. The post and request 1407
// go to the outbox, which uploads the attachments first ("fiIds"); the
// screen closes at once.
//
// Input by key: "file" (a picked result the attachment editor takes),
// "type" ("1": a video post), "urlModel" (a link to share).

#include "Core/Screens/BaseViewController.h"

#include <QStringList>
#include <QVariant>
#include <memory>

class ContactData;
class FileUploadRequest;
class ServiceParam;
class WorkCycleData;
class CycleCreateInputToolBar;
class FriendLabelData;
class ImageView;
class PelmoAddressModel;
class PelmoMsgSenderModel;
class PelmoURLModel;
class QLabel;
class QVRAddFileSubView;
class QVRTextView;
class ScrollView;
class WorkCycleFormRow;

class WorkCycleCreateViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QVariant file READ file WRITE setFile)
    Q_PROPERTY(QString type READ type WRITE setType)
    Q_PROPERTY(QVariant urlModel READ urlModelVariant WRITE setUrlModelVariant)
    // The text, the pictures and every choice wait on the form until it is sent.
    Q_PROPERTY(bool unsavedInput READ holdsInput CONSTANT)
public:
    bool holdsInput() const { return true; }
    static inline const QString kIdentifier = QStringLiteral("WorkCycleCreateViewController");
    static constexpr qint64 kPublish = 1407;
    static constexpr qint64 kUploadFiles = 501;
    static constexpr qint64 kOutboxType = 18;
    static constexpr int kMaxFiles = 9;

    explicit WorkCycleCreateViewController(QWidget *parent = nullptr);
    ~WorkCycleCreateViewController() override;

    // Hands a post to the outbox as an entry of type 18; a refusal's
    // message shows as a toast on the screen (or the window once it closed).
    static std::shared_ptr<PelmoMsgSenderModel> handOver(QWidget *screen, const std::shared_ptr<ServiceParam> &param,
                                                        const std::shared_ptr<WorkCycleData> &post,
                                                        const std::shared_ptr<FileUploadRequest> &upload);
    static void closeScreen(ViewController *screen);
    // Lays out the bar and the input in its place at the host's bottom;
    // answers the height above the bar.
    static int layoutInput(QWidget *host, CycleCreateInputToolBar *bar);

    // The visibility scope's text on the scope line.
    static QString scopeText(quint64 scope);

    QVariant file() const { return m_file; }
    void setFile(const QVariant &file) { m_file = file; }
    QString type() const { return m_type; }
    void setType(const QString &type) { m_type = type; }
    std::shared_ptr<PelmoURLModel> urlModel() const { return m_urlModel; }
    void setUrlModel(const std::shared_ptr<PelmoURLModel> &model) { m_urlModel = model; }

    quint64 scope() const { return m_scope; }
    QList<std::shared_ptr<FriendLabelData>> scopeDatas() const { return m_scopeDatas; }
    std::shared_ptr<QStringList> scopeContactMids() const { return m_scopeContactMids; }
    QList<std::shared_ptr<ContactData>> contacts() const { return m_contacts; }
    void setContacts(const QList<std::shared_ptr<ContactData>> &contacts);
    std::shared_ptr<PelmoAddressModel> address() const { return m_address; }
    void setAddress(const std::shared_ptr<PelmoAddressModel> &address);
    // What the scope picker returned.
    void setScopeResult(quint64 scope, const QList<std::shared_ptr<FriendLabelData>> &labels,
                        const std::shared_ptr<QStringList> &mids);
    std::shared_ptr<PelmoMsgSenderModel> msgSender() const { return m_msgSender; }

    void publishAction();
    void backAction() override;
    void placeAction();
    void scopeAction();
    void remindAction();
    // The mention picker; a null range means no restriction.
    void _atMans(const std::optional<QStringList> &selectRange, const std::optional<QStringList> &unSelectRange);

    QVRTextView *textView() const { return m_textView; }
    QVRAddFileSubView *addFileController() const { return m_addFileController; }
    CycleCreateInputToolBar *toolBar() const { return m_toolBar; }
    WorkCycleFormRow *addrRow() const { return m_addrRow; }
    WorkCycleFormRow *scopeRow() const { return m_scopeRow; }
    WorkCycleFormRow *atRow() const { return m_atRow; }
    QWidget *urlView() const { return m_urlView; }
    QLabel *urlTitle() const { return m_urlTitle; }

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    QVariant urlModelVariant() const;
    void setUrlModelVariant(const QVariant &value);
    void layoutForm();

    QVariant m_file;
    QString m_type;
    std::shared_ptr<PelmoURLModel> m_urlModel;
    std::shared_ptr<PelmoAddressModel> m_address;
    QList<std::shared_ptr<ContactData>> m_contacts;
    QList<std::shared_ptr<FriendLabelData>> m_scopeDatas;
    // Shared with the scope picker, which may still append members.
    std::shared_ptr<QStringList> m_scopeContactMids;
    quint64 m_scope = 1;
    std::shared_ptr<PelmoMsgSenderModel> m_msgSender;
    // Set by the first accepted "发送": the post is handed over once.
    bool m_published = false;

    ScrollView *m_scrollView = nullptr;
    QVRTextView *m_textView = nullptr;
    QVRAddFileSubView *m_addFileController = nullptr;
    QWidget *m_urlView = nullptr;
    QLabel *m_urlTitle = nullptr;
    ImageView *m_urlImage = nullptr;
    WorkCycleFormRow *m_addrRow = nullptr;
    WorkCycleFormRow *m_scopeRow = nullptr;
    WorkCycleFormRow *m_atRow = nullptr;
    CycleCreateInputToolBar *m_toolBar = nullptr;
};
