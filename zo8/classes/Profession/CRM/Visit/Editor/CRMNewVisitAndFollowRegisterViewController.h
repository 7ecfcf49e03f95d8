#pragma once

// The one screen on which a member writes a visit record (`type` true) or a
// communication record about a client, or reopens a visit draft
// (`draftType` false with "draftData"). Always the root of its own
// presented navigation stack.
//
// Openers set by key "customerId", "customerName" (a preset client cannot
// be changed), "busiStatus" (display text) and "draftData" (a
// CRMDraftDataPtr), and may set finishActionCallback: it runs with nothing
// after a saved draft, a sync, a publish and a confirmed back.
//
// The place row's state is a field of its own (locating, failed, found):
// the label's text only shows it. Drafts and publishing live in
// CRMNewVisitAndFollowRegisterSending.cpp.

#include "Core/Screens/BaseTableViewController.h"

#include "services/PlaceSearch.h"

#include <QList>
#include <QPointer>
#include <QVariant>
#include <memory>

class Button;
class Label;
class PelmoAddressModel;
class PelmoMsgSenderModel;
class QVRAddFileSubView;
class QVRTextView;
class CRMDraftData;
class QVRActivityIndicatorView;

class CRMNewVisitAndFollowRegisterViewController : public BaseTableViewController {
    Q_OBJECT
    Q_PROPERTY(bool type MEMBER m_type)
    Q_PROPERTY(bool draftType MEMBER m_draftType)
    Q_PROPERTY(QString customerId MEMBER m_customerId)
    Q_PROPERTY(QString customerName MEMBER m_customerName)
    Q_PROPERTY(QString busiStatus MEMBER m_busiStatus)
    Q_PROPERTY(QVariant draftData READ draftDataValue WRITE setDraftDataValue)
public:
    static inline const QString kIdentifier = QStringLiteral("CRMNewVisitAndFollowRegisterViewController");
    static inline const QString kPlacePickerIdentifier = QStringLiteral("CRMMapOrientationViewController");
    static inline const QString kShowPlaceIdentifier = QStringLiteral("ShowPlaceMapViewController");
    static inline const QString kClientListIdentifier = QStringLiteral("CRMMyLientListcViewController");
    static constexpr int kPublish = 1508;
    static constexpr int kOfficeQuestion = 1524;
    static constexpr int kDeleteServerDraft = 1533;
    static constexpr int kServerTime = 1550;
    static constexpr int kUploadParams = 501;
    static constexpr quint64 kUploadSource = 11;
    static constexpr int kOutboxType = 19;
    static constexpr int kMaxAttachments = 9;
    static inline const QString kLocating = QStringLiteral("正在获取地址...");
    static inline const QString kLocateFailed = QStringLiteral("定位失败");
    static inline const QString kNoPlace = QStringLiteral("未获取到地址");
    static inline const QString kRepeat = QStringLiteral("请不要重复提交~");
    static inline const QString kNoClient = QStringLiteral("你还没有选择客户");
    static inline const QString kSynced = QStringLiteral("已同步");

    enum class PlaceState { Locating, Failed, Found };

    explicit CRMNewVisitAndFollowRegisterViewController(QWidget *parent = nullptr);
    ~CRMNewVisitAndFollowRegisterViewController() override;

    bool isVisit() const { return m_type; }
    void setType(bool visit) { m_type = visit; }
    bool draftType() const { return m_draftType; }
    void setDraftType(bool isNew) { m_draftType = isNew; }
    std::shared_ptr<CRMDraftData> draftData() const { return m_draftData; }
    void setDraftData(const std::shared_ptr<CRMDraftData> &draft);
    QVariant draftDataValue() const;
    void setDraftDataValue(const QVariant &value);
    QString customerId() const { return m_customerId; }
    std::shared_ptr<PelmoAddressModel> address() const { return m_address; }
    PlaceState placeState() const { return m_placeState; }
    bool repeat() const { return m_repeat; }
    bool syncing() const { return m_syn; }

    // Views, for tests and the sending half.
    QVRTextView *textView() const { return m_textView; }
    QVRAddFileSubView *addFileSubview() const { return m_addFileSubview; }
    Label *textName() const { return m_textName; }
    Label *scheduleName() const { return m_scheduleName; }
    Label *timeText() const { return m_timeText; }
    Label *timePlaceLab() const { return m_timePlaceLab; }
    Label *showDraft() const { return m_showDraft; }
    Button *synBut() const { return m_synBut; }
    Button *depositAndDeleteDraftButton() const { return m_draftButton; }
    Label *editAddLab() const { return m_editAddLab; }

    // "MM-dd HH:mm" of a place's time; zeros without one.
    static QString timeLine(const QString &millis);
    void setupTime(const std::shared_ptr<PelmoAddressModel> &address);
    void getLocation();
    // The place chooser's answer: "address", "addr" and "pois".
    void placeChosen(const QVariantMap &chosen);
    // The client list's answer.
    void clientChosen(const QVariant &client);
    void chooseStatus();

    void achieveAction();
    void backAction() override;

    // Drafts and publishing.
    void initialize(const std::shared_ptr<CRMDraftData> &draft);
    void depositAndDeleteDraft();
    void synWeb();
    // officeFlag "1" or null.
    void sendMsg(const QString &officeFlag);
    void synDraft(const std::shared_ptr<CRMDraftData> &synced);

    int numberOfSections(TableView *tableView) override;
    int numberOfRowsInSection(TableView *tableView, int section) override;
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForHeaderInSection(TableView *tableView, int section) override;
    void didSelectRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void buildCells();
    void layoutCells();
    void setPlaceState(PlaceState state, const QString &name = {});
    void located(const ReverseGeoCodeResult &result);
    void askServerTime();
    void showSynced();
    void hostToast(const QString &text, bool overKeyWindow);
    void close(bool finished);
    QString company() const;
    bool placeMissing();
    void askOfficeAddress();
    void published(bool success, const QVariant &answer, const QString &error);
    void deleteLocalDraft(const std::shared_ptr<CRMDraftData> &draft);
    void writeDraftFields(CRMDraftData &draft) const;

    bool m_type = true;
    bool m_draftType = true;
    bool m_repeat = false;
    bool m_syn = false;
    std::shared_ptr<CRMDraftData> m_draftData;
    QString m_customerId;
    QString m_customerName;
    QString m_busiStatus;
    std::shared_ptr<PelmoAddressModel> m_address;
    QList<PlacePoi> m_pois;
    QString m_addr;
    PlaceState m_placeState = PlaceState::Locating;
    // The outbox entry of the last publish attempt, resent by "完成" after it failed.
    qint64 m_sentTransportId = 0;

    TableViewCell *m_summaryCell = nullptr;
    TableViewCell *m_addCell = nullptr;
    TableViewCell *m_customerCell = nullptr;
    TableViewCell *m_statusCell = nullptr;
    TableViewCell *m_synCell = nullptr;
    TableViewCell *m_synLabCell = nullptr;
    TableViewCell *m_hintCell = nullptr;
    TableViewCell *m_draftCell = nullptr;
    QVRTextView *m_textView = nullptr;
    QVRAddFileSubView *m_addFileSubview = nullptr;
    Label *m_textName = nullptr;
    Label *m_scheduleName = nullptr;
    Label *m_timeText = nullptr;
    Label *m_timePlaceLab = nullptr;
    QVRActivityIndicatorView *m_activityView = nullptr;
    Label *m_showDraft = nullptr;
    Button *m_synBut = nullptr;
    Label *m_synLab = nullptr;
    Button *m_draftButton = nullptr;
    Label *m_editAddLab = nullptr;
    // The titles of the customer and status rows.
    QList<Label *> m_rowTitles;
};
