#pragma once

// "考勤": the member's daily clock-in. A running clock and date, the day's
// punch slots (one or two shifts with the rule's times) and what each holds:
// punched at a time, late, early or out of range, excused by an approved
// reason, not started or expired. A tap on an open slot fixes the position,
// passes the gates and sends the punch. One punch at a time: taps while a
// fix or a punch is under way are ignored.

#include "Core/Screens/BaseViewController.h"

#include <QVariantMap>
#include <memory>
#include <optional>

class AttendanceRuleData;
class AttendSettingData;
class AttendTapArea;
class QVBoxLayout;
class BarButtonItem;
class Button;
class Label;
class PelmoAddressModel;
class PelmoRecordChangeFollower;
class QTimer;
class QVRBasePupopItem;
class QVRShortcutsPupopViewController;
class ViewController;

class AttendanceIndexViewController : public BaseViewController {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("AttendanceIndexViewController");
    static inline const QString kUpdateNotification = QStringLiteral("AttendanceIndexUpdateNotification");
    static inline const QString kReasonNotification = QStringLiteral("AttendAddReasonNotification");
    static inline const QString kRuleNotification = QStringLiteral("AttendRuleChanged");
    static inline const QString kDeviceNotification = QStringLiteral("AttendUpdateDevice");
    static inline const QString kSignInNotification = QStringLiteral("SignInToAttendNotification");
    static constexpr int kNewDevice = 1900;
    static constexpr int kReportRight = 2127;
    static constexpr int kManageRight = 2139;
    static inline const QString kRuleSetting = QStringLiteral("AttendanceRuleSettingViewController");
    static inline const QString kRulesManage = QStringLiteral("AttendanceRulesManageViewController");
    static inline const QString kDayDetails = QStringLiteral("AttendReportDetailsViewController");
    static inline const QString kSignInNew = QStringLiteral("SignInNewRecordViewController");
    static inline const QString kSignInHistory = QStringLiteral("SignInHistoryViewController");
    static inline const QString kRank = QStringLiteral("AttendRankViewController");

    explicit AttendanceIndexViewController(QWidget *parent = nullptr);
    ~AttendanceIndexViewController() override;

    // Slot n (1-4): its button, rule time label and result label (tests).
    Button *slotButton(int n) const;
    Label *slotTimeLabel(int n) const;
    Label *slotResultLabel(int n) const;
    Label *timeLabel() const { return m_timeLabel; }
    Label *dateLabel() const { return m_dateLabel; }
    qint64 type() const { return m_type; }
    bool punching() const { return m_punching; }
    bool loadStatusFinish() const { return m_loadStatusFinish; }
    bool loadNewDeviceFinish() const { return m_loadNewDeviceFinish; }
    bool newDevice() const { return m_isNewDevice; }
    QVariantMap statusDic() const { return m_statusDic; }

    // On duty (kind 1, or 3 for the second shift) / off duty (kind 2 or 4).
    void shangbanClick(bool secondShift);
    void xiabanClick(bool secondShift);
    void showMenu();
    // The menu's entries as the next opening shows them.
    QList<std::shared_ptr<QVRBasePupopItem>> menuItems();
    bool hasReportAuth() const { return m_hasReportAuth; }
    // The member may manage the rules (role above 2, or 2139 answered 0).
    bool canManage() const { return m_canManage; }
    Button *dakaBtn() const { return m_dakaBtn; }
    void kuaijiedakaClick();
    // Field sign-in: a new one (through the photo screen on a new device)
    // and the history; the clock-in ranking.
    void qiandaoClick();
    void signInViewTap();
    void paimingClick();
    AttendTapArea *signInView() const { return m_signInView; }
    Button *manageBtn() const { return m_manageBtn; }
    Button *qiandaoBtn() const { return m_qiandaoBtn; }
    Button *paimingBtn() const { return m_paimingBtn; }
    // A tap on slot n's area (1-4): the day's details, or a remarked punch's
    // explanation.
    void dakaViewTap(int n);
    void manageRules();
    // The day switch, shown while yesterday's shift ends after midnight.
    void yestodayClick();
    void todayClick();
    bool crossDay() const { return m_crossDay; }
    bool showYestodayDetial() const { return m_showYesterday; }
    void openSettings();

    void setMode(qint64 mode);
    void setTime(qint64 millis);

protected:
    void viewDidLoad() override;
    void viewDidAppear(bool animated) override;
    void viewWillDisappear(bool animated) override;
    void viewDidDisappear(bool animated) override;
    void resizeEvent(QResizeEvent *event) override;

private:
    struct Slot;
    void buildView();
    void addObserver();
    void deleteObserver();
    void reloadAfterNotification(bool reloadStatus, bool device, bool sound);
    void signInToAttend();
    void startTimer();
    void playSound();

    void loadServTime();
    void loadStatus(bool yesterday = false);
    void isNewDevice();
    void loadReportAuth();
    void setRightItems();
    void setCanManage(bool canManage);
    static bool roleGrantsRights(std::optional<qint64> *role);
    void drawDakaBtn(bool isOn);
    void buildSignInRow(QVBoxLayout *column);
    void fitSignInRow();
    int kindOfSlot(int n) const;
    void loadAutoDakaSetting();
    void loadRule(bool yesterday);
    void setViewWithStatusDic(const QVariantMap &status, bool today);
    void setCrossDay(bool crossDay);
    void drawDaySwitch();
    const QVariantMap &shownStatus() const;
    AttendanceRuleData *shownRule() const;

    void setBtnEnable(int n);
    void setBtnDesable(int n);
    void drawButton(int n, bool enabled);
    void reduceButton();
    void showResult(int n, const QString &text, const QColor &color, bool remark);
    void updateButtonWithStatusDic(const QVariantMap &status);
    void setReasonWithDic();
    void setBtnCondition();
    void setDutyTime();

    void punch(int kind, bool onDuty, bool secondShift);
    void getLocation(std::function<void(const std::shared_ptr<PelmoAddressModel> &)> block);
    void sendPunch(int kind, const std::shared_ptr<PelmoAddressModel> &place, bool onDuty, bool withRule);
    void noPlaceAlert();
    void presentPunchScreen(ViewController *screen);
    void openPhoto(int kind, bool onDuty, const std::shared_ptr<PelmoAddressModel> &place, bool inScope, bool offWindow);
    void openReason(qint64 type, int kind, bool handYesterday);
    void openRulesManage();
    QString company() const;

    QList<Slot *> m_slots;
    Label *m_timeLabel = nullptr;
    Label *m_dateLabel = nullptr;
    QWidget *m_secondShift = nullptr;
    QWidget *m_switchDay = nullptr;
    Button *m_yesterdayBtn = nullptr;
    Button *m_todayBtn = nullptr;
    QTimer *m_timer = nullptr;
    QVRShortcutsPupopViewController *m_pupopView = nullptr;
    QList<qint64> m_observers;

    QVariantMap m_statusDic;
    std::shared_ptr<AttendanceRuleData> m_ruleData;
    QVariantMap m_statusYesterday;
    std::shared_ptr<AttendanceRuleData> m_ruleYesterday;
    bool m_showYesterday = false;
    bool m_crossDay = false;
    std::shared_ptr<AttendSettingData> m_settingData;
    qint64 m_serverTime = 0;
    qint64 m_type = 1;
    qint64 m_extra = 1;
    bool m_dateSetted = false;
    bool m_shouldLoadStatus = false;
    bool m_shouldLoadTime = false;
    bool m_loadStatusFinish = false;
    bool m_hadRuleSetted = false;
    bool m_hasRule = false;
    bool m_loadNewDeviceFinish = false;
    bool m_isNewDevice = false;
    bool m_punching = false;
    bool m_hasReportAuth = false;
    bool m_canManage = false;
    Button *m_manageBtn = nullptr;
    BarButtonItem *m_menuItem = nullptr;
    BarButtonItem *m_manageItem = nullptr;
    Button *m_dakaBtn = nullptr;
    AttendTapArea *m_signInView = nullptr;
    Label *m_signInTitle = nullptr;
    Button *m_qiandaoBtn = nullptr;
    Button *m_paimingBtn = nullptr;
    // An approval (perhaps a decision on the shown day's handlings) or a
    // change to the day, whoever made it: the day is asked again.
    std::unique_ptr<PelmoRecordChangeFollower> m_follower;
};
