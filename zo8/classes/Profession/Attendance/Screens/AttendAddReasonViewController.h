#pragma once

// "打卡说明": the explanation a punch outside the rule needs (1 late, 2 early,
// 3 a day that is not a working day, 4 out of range). The member writes a
// reason, may add camera photos, and "完成" sends the punch from a position
// this screen locates itself, with the server's time; a new device's selfie
// from the photo screen goes with it. A failed upload of the explanation
// photos stops the punch (text and photos stay for another try) rather
// than sending it without them. In add-explanation mode (`addExtraReason`)
// it explains a recorded punch instead (1910).

#include "Core/Screens/BaseViewController.h"

#include <QImage>
#include <memory>

class Button;
class Label;
class PelmoAddressModel;
class QVRAddFileSubView;
class QVRTextView;
struct ReverseGeoCodeResult;

class AttendAddReasonViewController : public BaseViewController {
    Q_OBJECT
    Q_PROPERTY(QString yestoday READ yestoday WRITE setYestoday)
public:
    static inline const QString kIdentifier = QStringLiteral("AttendAddReasonViewController");
    static constexpr int kServerTime = 1550;
    static constexpr int kExplain = 1910;

    explicit AttendAddReasonViewController(QWidget *parent = nullptr);
    ~AttendAddReasonViewController() override;

    qint64 type = 0;
    qint64 clickType = 0;
    QImage deviceImage;
    bool addExtraReason = false;
    QString rId;
    QString recordTime;
    QString recordAddr;

    QString yestoday() const { return m_yestoday; }
    void setYestoday(const QString &value) { m_yestoday = value; }
    std::shared_ptr<PelmoAddressModel> address() const { return m_address; }
    bool hasPublish() const { return m_hasPublish; }
    QVRTextView *textView() const { return m_textView; }
    QVRAddFileSubView *addFileController() const { return m_addFileController; }
    Label *labelPlace() const { return m_labelPlace; }
    QWidget *kuaijieCell() const { return m_kuaijieCell; }
    Button *chuchaiBtn() const { return m_chuchaiBtn; }
    Button *waichuBtn() const { return m_waichuBtn; }
    // The reason and photo row: 125 plus the photo editor's height.
    int firstRowHeight() const;
    // The placeholder for a reason kind.
    static QString placeholderFor(qint64 type);

    void submit();
    void refreshLocation();
    void chuchaiClick();
    void waichuClick();
    void tapPlace();

protected:
    void viewDidLoad() override;

private:
    void getLocation();
    void setupTime(const std::shared_ptr<PelmoAddressModel> &model);
    void setkuaijieBtnStyle();
    void pickShortcut(Button *picked, Button *other, const QString &text);
    void uploadAttendance(const QString &fileIds);
    void sendPunch(const QString &fileIds, const QString &selfieIds);
    void punchFailed(const QString &message);
    void addEXReason(const QString &comment);

    QVRTextView *m_textView = nullptr;
    QVRAddFileSubView *m_addFileController = nullptr;
    QWidget *m_firstRow = nullptr;
    Label *m_labelPlace = nullptr;
    Label *m_activityView = nullptr;
    Button *m_refresh = nullptr;
    QWidget *m_kuaijieCell = nullptr;
    Button *m_chuchaiBtn = nullptr;
    Button *m_waichuBtn = nullptr;
    std::shared_ptr<PelmoAddressModel> m_address;
    QString m_addr;
    QString m_yestoday;
    bool m_hasPublish = false;
};
