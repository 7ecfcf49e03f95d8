#pragma once

// One punch of a member's day: on or off duty, its time, what was wrong with
// it (late, early, out of range, missing) with the minutes and metres, the
// place, the device button for a new device, the handling reason once an
// approval passed, and in selection mode a check box. Taps and the row's
// exception state go to the screen by operation name.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <QColor>
#include <QPointer>
#include <memory>

class AttendRecordDetailsData;
class AttendTapArea;
class Button;
class ImageView;
class Label;
class PelmoTableViewCellDelegate;
class ViewController;

using AttendPunchPtr = std::shared_ptr<AttendRecordDetailsData>;

class AttendDetialTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendDetialTableViewCell");
    // Layout modes: a missing punch, an exception, a normal punch.
    enum Mode { kMissing = 0, kException = 1, kNormal = 2 };

    // What the row says about a punch.
    struct Texts {
        QString words;    // status words ("迟到、范围外", "未签到"...)
        QString details;  // "迟到12分钟、范围外350米"
        bool exception = false;
        Mode mode = kNormal;
    };
    static Texts textsOf(const AttendRecordDetailsData &record);
    // "外出", "出差", "请假", "其他" for a handling reason; empty without one.
    static QString handledReason(const QString &reason);
    // The approval id of the punch's own kind.
    static QString approvalIdOf(const AttendRecordDetailsData &record);

    explicit AttendDetialTableViewCell(QWidget *parent = nullptr);

    // The row's height; `selecting` is the screen's selection mode.
    static int calculate(const AttendRecordDetailsData &record, bool selecting = false);
    void configuration(const AttendPunchPtr &record);

    // Set by the screen before configuration.
    void setIsSeleting(bool selecting) { m_isSeleting = selecting; }
    PelmoTableViewCellDelegate *delegate = nullptr;
    QPointer<ViewController> containerViewController;

    AttendPunchPtr data() const { return m_data; }
    QString aType() const { return m_aType; }
    QString approvalId() const { return m_approvalId; }
    bool isHandling() const { return m_isHandling; }
    bool hasException() const { return m_hasException; }
    bool isSeleting() const { return m_isSeleting; }
    Mode mode() const { return m_mode; }
    int onOffTop() const { return m_onOffTop; }
    int onOffLeading() const { return m_onOffLeading; }

    Button *checkBtn() const { return m_checkBtn; }
    Label *onOffLabel() const { return m_onOffLabel; }
    Label *timeLabel() const { return m_timeLabel; }
    Button *deviceBtn() const { return m_deviceBtn; }
    Label *statusLabel() const { return m_statusLabel; }
    Label *statusAndReasonLabel() const { return m_statusAndReasonLabel; }
    // The status words or the handling reason the row shows.
    QString wordsText() const { return m_words; }
    ImageView *indicatiorImage() const { return m_indicatiorImage; }
    ImageView *lodationImage() const { return m_lodationImage; }
    AttendTapArea *locationLabel() const { return m_locationArea; }
    Label *locationText() const { return m_locationLabel; }

    // The row's own tap, as the table hands it on.
    void rowTapped();
    void selectBtnClick();
    void equipmentDetailsAction();

protected:
    void layoutSubviews() override;

private:
    void setAttendMode(Mode mode);
    void setWords(const QString &words, const QColor &color);
    void report(const QString &operation, const QVariant &object);

    AttendPunchPtr m_data;
    QString m_aType;
    QString m_approvalId;
    QString m_words;
    bool m_isHandling = false;
    bool m_hasException = false;
    bool m_isSeleting = false;
    Mode m_mode = kNormal;
    int m_onOffTop = 14;
    int m_onOffLeading = -31;

    Button *m_checkBtn;
    Label *m_onOffLabel;
    Label *m_timeLabel;
    Button *m_deviceBtn;
    Label *m_statusLabel;
    Label *m_statusAndReasonLabel;
    ImageView *m_indicatiorImage;
    ImageView *m_lodationImage;
    AttendTapArea *m_locationArea;
    Label *m_locationLabel;
};
