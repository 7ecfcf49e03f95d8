#pragma once

// "TaskNewOrEditViewController": the form that publishes a new task or
// changes one ("tkId" set). A description, attachments, a voice note (new
// tasks only) and four option buttons: people, urgency, times and more.
// "发布" hands the request, the record and the uploads to the outbox and
// closes at once; the task module hears of the answer. Nothing typed is
// kept when the form is left.

#include "Core/Screens/BaseTableViewController.h"
#include "Profession/Voice/ZTVoiceViewDelete.h"

#include <QPointer>
#include <QVariant>
#include <functional>
#include <memory>

class Button;
class Label;
class QHBoxLayout;
class QSpacerItem;
class QVRAddFileSubView;
class RecordAudio;
class ServiceParam;
class FileUploadRequest;
class TaskData;
class TextView;
class ZTVoiceView;

class TaskNewOrEditViewController : public BaseTableViewController, public ZTVoiceViewDelete {
    Q_OBJECT
    Q_PROPERTY(QString tkId MEMBER m_tkId)
    Q_PROPERTY(QVariant taskPid READ taskPidValue WRITE setTaskPidValue)
    Q_PROPERTY(QString pjId MEMBER m_pjId)
    Q_PROPERTY(QString name MEMBER m_name)
    Q_PROPERTY(int souceType MEMBER m_souceType)
    Q_PROPERTY(QString source MEMBER m_source)
    // Openers that set the company by key.
    Q_PROPERTY(QString coId READ companyId WRITE setCompanyId)
    // Every choice on the form waits on it until the form is sent.
    Q_PROPERTY(bool unsavedInput READ holdsInput CONSTANT)
public:
    static inline const QString kIdentifier = QStringLiteral("TaskNewOrEditViewController");
    static constexpr qint64 kLoadRequest = 702;
    static constexpr qint64 kNewRequest = 704;
    static constexpr qint64 kEditRequest = 705;
    static constexpr qint64 kUploadRequest = 711;
    static constexpr qint64 kVoiceUploadRequest = 605;
    static constexpr qint64 kNewMsgType = 4;
    static constexpr qint64 kEditMsgType = 5;
    static constexpr int kMaxFiles = 9;
    static constexpr int kVoiceTop = 85;

    explicit TaskNewOrEditViewController(QWidget *parent = nullptr);
    ~TaskNewOrEditViewController() override;

    QVariant taskPidValue() const;
    void setTaskPidValue(const QVariant &value);
    QString companyId() const;
    void setCompanyId(const QString &coId);

    // The next provisional id of a new task of the company and member: the
    // highest stored id plus one ("1" without any).
    static QString provisionalTkId(const QString &coId);

    std::shared_ptr<TaskData> task() const { return m_task; }
    bool isEdit() const { return !m_tkId.isEmpty(); }
    bool holdsInput() const { return true; }
    // Edit mode: the task has been loaded (702 succeeded); publishing waits
    // for it.
    bool loaded() const { return m_loaded; }
    bool isVoice() const { return m_isVoice; }
    QString voiceUrl() const { return m_voiceUrl; }

    void loadTask();
    void configuration(const std::shared_ptr<TaskData> &record);
    void UpdateDisplayBtn(const std::shared_ptr<TaskData> &record);

    void btnPersonnelAction();
    void btnDegreeBtn();
    void btnTimeAction();
    void btnMoreAction();
    void btnPublishAction();
    void backAction() override;
    // The request the inputs make now (the record's title filled in); null
    // when nothing may be sent. The upload set is null without files.
    std::shared_ptr<ServiceParam> publishRequest(std::shared_ptr<FileUploadRequest> *upload = nullptr);

    // Makes the voice panel's recorder (tests give a fake microphone); the
    // panel's own when unset.
    static void setRecorderFactory(std::function<RecordAudio *(QObject *owner)> factory);

    // The voice panel's events.
    void ZTVoiceRecordBeginRecord(ZTVoiceView *view) override;
    void ZTVoiceRecordCancelRecord(ZTVoiceView *view) override;
    void ZTVoiceRecordDeleteRecord(ZTVoiceView *view) override;

    TextView *textName() const { return m_textName; }
    QVRAddFileSubView *addFileControl() const { return m_addFileControl; }
    ZTVoiceView *voiceView() const;
    QWidget *voiceBackView() const { return m_voiceBackView; }
    Button *btnPersonnel() const { return m_btnPersonnel; }
    Label *personnelLab() const { return m_personnelLab; }
    Button *btnDegree() const { return m_btnDegree; }
    Label *degreeLab() const { return m_degreeLab; }
    Button *btnTime() const { return m_btnTime; }
    Button *btnMore() const { return m_btnMore; }

    int numberOfRowsInSection(TableView *, int) override { return 1; }
    TableViewCell *cellForRow(TableView *tableView, const IndexPath &indexPath) override;
    int heightForRow(TableView *tableView, const IndexPath &indexPath) override;

protected:
    void viewDidLoad() override;
    void viewWillAppear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    void build();
    void layoutCell();
    void fitOptionRow();
    void openSubScreen(const QString &identifier);
    void removeVoiceBackView();
    int defaultVb() const { return m_pjId.isEmpty() ? 2 : 3; }

    QString m_tkId;
    std::shared_ptr<TaskData> m_taskPid;
    QString m_pjId;
    QString m_name;
    int m_souceType = 0;
    QString m_source;

    std::shared_ptr<TaskData> m_task;
    QString m_voiceUrl;
    bool m_isVoice = false;
    bool m_loaded = false;
    QPointer<ZTVoiceView> m_voiceView;
    QPointer<QWidget> m_voiceBackView;
    TableViewCell *m_cellName = nullptr;
    QWidget *m_backView = nullptr;
    QWidget *m_footView = nullptr;
    TextView *m_textName = nullptr;
    QVRAddFileSubView *m_addFileControl = nullptr;
    QWidget *m_buttonRow = nullptr;
    QHBoxLayout *m_optionLayout = nullptr;
    // The room between one option's caption (or icon) and the next icon.
    QList<QSpacerItem *> m_optionGaps;
    Button *m_btnPersonnel = nullptr;
    Label *m_personnelLab = nullptr;
    Button *m_btnDegree = nullptr;
    Label *m_degreeLab = nullptr;
    Button *m_btnTime = nullptr;
    Button *m_btnMore = nullptr;
};

namespace TaskForm {
// The form and its sub-screens under their identifiers, with their pictures.
void registerScreens();
}  // namespace TaskForm
