#pragma once

// "签到": a field sign-in. The place comes from a fix, the reverse geocoder
// and the server's time (1550); the member adds a note and camera photos.
// "发送" sends it (1051) after the pictures went up (1055, source 8); a
// device the server counts as new (1900) needs a selfie, from the photo
// screen or from the draft. The row under the form keeps the form as a
// draft, or deletes the open draft. A reopened draft takes no new fix.
//
// Openers set by key: "from" ("1" clock-in screen, "2" history), "photo"
// (the selfie, when opened through the photo screen), and the draft with
// setDraft; finishActionCallback runs after a sign-in went out and
// updateDraftCallback whenever the drafts changed.

#include "Core/Screens/BaseTableViewController.h"

#include "services/PlaceSearch.h"

#include <QImage>
#include <QVariantList>
#include <functional>
#include <memory>

class ImageView;
class Label;
class PelmoAddressModel;
class PelmoFileModel;
class QVRAddFileSubView;
class SignInDraftData;
class TextView;

class SignInNewRecordViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(QString from READ from WRITE setFrom)
    Q_PROPERTY(QString fromAdd MEMBER m_fromAdd)
    Q_PROPERTY(QImage photo READ photo WRITE setPhoto)
public:
    static inline const QString kIdentifier = QStringLiteral("SignInNewRecordViewController");
    static inline const QString kPhotoIdentifier = QStringLiteral("AttendTakePhotoViewController");
    static inline const QString kAdjustIdentifier = QStringLiteral("CRMMapOrientationViewController");
    static inline const QString kHistoryIdentifier = QStringLiteral("SignInHistoryViewController");
    static inline const QString kDeviceNotification = QStringLiteral("AttendUpdateDevice");
    static inline const QString kToAttendNotification = QStringLiteral("SignInToAttendNotification");
    static constexpr int kServerTime = 1550;
    static constexpr int kDeviceCheck = 1900;
    static constexpr int kSignIn = 1051;
    static constexpr int kUpload = 1055;
    static constexpr quint64 kUploadSource = 8;
    static constexpr int kMaxPictures = 9;
    static inline const QString kNoPlace = QStringLiteral("未获取到地址");
    static inline const QString kLocating = QStringLiteral("正在获取地址...");
    static inline const QString kLocateFailed = QStringLiteral("定位失败");
    static inline const QString kUploadFailed = QStringLiteral("图片上传失败，请重新发送");
    static inline const QString kDraftFailed = QStringLiteral("草稿保存失败");

    using Callback = std::function<void(const QVariant &)>;

    explicit SignInNewRecordViewController(QWidget *parent = nullptr);
    ~SignInNewRecordViewController() override;

    QString from() const { return m_from; }
    void setFrom(const QString &from) { m_from = from; }
    QImage photo() const { return m_photo; }
    void setPhoto(const QImage &photo) { m_photo = photo; }
    std::shared_ptr<SignInDraftData> draft() const { return m_draft; }
    void setDraft(const std::shared_ptr<SignInDraftData> &draft) { m_draft = draft; }
    Callback updateDraftCallback() const { return m_updateDraftCallback; }
    void setUpdateDraftCallback(Callback callback) { m_updateDraftCallback = std::move(callback); }

    std::shared_ptr<PelmoAddressModel> address() const { return m_address; }
    const QList<PlacePoi> &pois() const { return m_pois; }
    bool hasPublish() const { return m_hasPublish; }
    bool isNewDeviceFlag() const { return m_isNewDevice; }
    // Views, for tests.
    TextView *textView() const { return m_textView; }
    Label *labelPlaceholder() const { return m_labelPlaceholder; }
    Label *labelPlace() const { return m_labelPlace; }
    Label *draftLabel() const { return m_draftLabel; }
    QVRAddFileSubView *addFileController() const { return m_addFileController; }

    // The place line: "MM-dd HH:mm" of the capture's server time and the name.
    static QString placeLine(const PelmoAddressModel &address);
    void setupTime(const std::shared_ptr<PelmoAddressModel> &address);
    void getLocation();
    void textViewDidChange();

    // Sending.
    void isNewDevice();
    void submitAction();
    void uploadSignIn(const QString &fileIds, const QString &deviceImage);
    // Drafts.
    void saveToDraft();
    void deleteDraft();

    void backAction() override;

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;

private:
    using Ids = std::function<void(bool ok, const QString &ids)>;
    void buildCells();
    void layoutNoteCell();
    void located(const QString &formatted, const QList<PlacePoi> &places, const PlaceAddressDetail &detail,
                 double latitude, double longitude);
    void askServerTime();
    void upload(const QVariantList &items, Ids done);
    // Uploads the form's pictures and sends with them and the selfie ids.
    void sendWithPictures(const QString &selfieIds);
    void askSelfie();
    void selfieTaken(const QImage &picture);
    void sendFailed(const QString &text);
    void accepted();
    void clockInPrompt();
    void insertDraft(const QString &deviceUrl, bool withDeviceUrl);
    void leave(bool animated);
    QString company() const;

    QString m_from;
    QString m_fromAdd;
    QImage m_photo;
    std::shared_ptr<SignInDraftData> m_draft;
    Callback m_updateDraftCallback;
    std::shared_ptr<PelmoAddressModel> m_address;
    QString m_addr;
    QList<PlacePoi> m_pois;
    bool m_hasPublish = false;
    bool m_isNewDevice = false;

    TableViewCell *m_noteCell = nullptr;
    TableViewCell *m_placeCell = nullptr;
    TableViewCell *m_draftCell = nullptr;
    TextView *m_textView = nullptr;
    Label *m_labelPlaceholder = nullptr;
    QVRAddFileSubView *m_addFileController = nullptr;
    Label *m_labelPlace = nullptr;
    Label *m_editAddLab = nullptr;
    Label *m_draftLabel = nullptr;
    Label *m_bottomLable = nullptr;
};
