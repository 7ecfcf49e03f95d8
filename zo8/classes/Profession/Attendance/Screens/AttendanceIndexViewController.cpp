/*
 * Runs the clock-in screen: a ticking server clock, up to four punch rows and the requests behind
 * them. loadServTime sets the clock and starts loadStatus; a status answer goes through
 * setViewWithStatusDic, which draws the rows and calls loadRule, and the rule then refines them
 * through setDutyTime and setBtnCondition. A punch locates the member first, then is sent or
 * passed to the photo or reason screen. m_showYesterday chooses which of the two kept days is
 * drawn and punched, and m_shouldLoadStatus must be raised before a status load does anything.
 */
#include "AttendanceIndexViewController.h"

#include "utils/ChosenFontScale.h"

#include "AttendAddReasonViewController.h"
#include "AttendKuaijieViewController.h"
#include "AttendReasonViewController.h"
#include "AttendTapArea.h"
#include "AttendTakePhotoViewController.h"
#include "Profession/Attendance/AttendAutoSignIn.h"
#include "Profession/Attendance/AttendPlaceRange.h"
#include "Profession/Attendance/AttendPunchRequest.h"
#include "Profession/Attendance/AttendTimeWindow.h"
#include "Profession/Attendance/DeviceIdentity.h"
#include "Profession/Attendance/Model/AttendRecordDetailsData.h"
#include "Profession/Attendance/Model/AttendSettingData.h"
#include "Profession/Attendance/Model/AttendanceRuleData.h"
#include "Profession/Attendance/VNTimeCenter.h"

#include "Core/Controls/QVRShortcutsPupopViewController.h"
#include "Core/Hub/AccountHooks.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Hub/PelmoRecordChange.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Model/Place/PelmoAddressModel.h"
#include "Core/Model/Account/LoginUserData.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/BaseNavViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRDBWhere.h"
#include "Profession/Public/Place/NSMapUtil.h"

#include "Foundation/QVRPlaySoundUtil.h"
#include "UIKit/DialogUtil.h"
#include "foundation/Dispatch.h"
#include "foundation/Log.h"
#include "foundation/NotificationCenter.h"
#include "foundation/UserDefaults.h"
#include "services/PlaceSearch.h"
#include "ui/AlertView.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationItem.h"
#include "ui/ProgressHUD.h"
#include "ui/UIStyle.h"

#include <QDateTime>
#include <QHBoxLayout>
#include <QPointer>
#include <QTimer>
#include <QVBoxLayout>

// Outside any namespace: the resource's initialiser is a global function.
static void initPunchSound()
{
    // Registers the sound resource by hand, as Qt requires when a resource is linked in from a
    // static library. playSound runs it before it loads the sound.
    Q_INIT_RESOURCE(AttendanceSounds);
}

namespace clockin {

const QColor kEnabled(0x44, 0xAD, 0xFF);
const QColor kDisabled(0x99, 0x99, 0x99);
const QColor kOrange(0xFF, 0x95, 0x00);
const QColor kGrey(0x8E, 0x8E, 0x93);

PelmoMainModule *mainHub()
{
    return PelmoMainModule::mainModule();
}

// True when the day holds a non-empty value under the key. A missing key, a null and an empty
// string all count as not punched; a number counts as present, even 0, since its text is not
// empty.
bool dayHas(const QVariantMap &day, const char *key)
{
    const QVariant value = day.value(QLatin1String(key));
    return value.isValid() && !value.isNull() && !value.toString().isEmpty();
}

// Sends a request and hands the answer on as a PelmoResponseModel. Both callbacks must accept
// null: the cast gives null for a response of another type, and without a network module failed is
// called at once with null, before this function returns.
void sendIndexRequest(const std::shared_ptr<ServiceParam> &param, std::function<void(const std::shared_ptr<PelmoResponseModel> &)> done,
          std::function<void(const std::shared_ptr<PelmoResponseModel> &)> failed)
{
    const auto network = mainHub()->networkModule();
    if (!network) {
        failed(nullptr);
        return;
    }
    network->baseNetworkTask(
        param, [done](const QVRResponsePtr &r) { done(std::dynamic_pointer_cast<PelmoResponseModel>(r)); },
        [failed](const QVRResponsePtr &r) { failed(std::dynamic_pointer_cast<PelmoResponseModel>(r)); });
}

// Names the reason code stored with a punch. A code that is not a number becomes 0 and, like any
// unlisted one, gives an empty text.
QString reasonText(const QString &code)
{
    switch (code.toInt()) {
    case 1: return QStringLiteral("外出");
    case 2: return QStringLiteral("出差");
    case 3: return QStringLiteral("请假");
    case 4: return QStringLiteral("其他");
    default: return QString();
    }
}

// Words what is irregular about a punch, or returns an empty string when nothing is. The kinds 1
// and 3 are on duty, so status 2 means late there, and 2 and 4 are off duty, where it means early.
// A record with onOff 3, status 2 and locusErr 2 gives 迟到、范围外.
QString creatDescription(const AttendRecordDetailsData &record)
{
    QStringList parts;
    if (record.status == 2) {
        if (record.onOff == QLatin1String("1") || record.onOff == QLatin1String("3"))
            parts << QStringLiteral("迟到");
        else if (record.onOff == QLatin1String("2") || record.onOff == QLatin1String("4"))
            parts << QStringLiteral("早退");
    }
    if (record.locusErr == 2)
        parts << QStringLiteral("范围外");
    return parts.join(QStringLiteral("、"));
}

}  // namespace clockin

using namespace clockin;

struct AttendanceIndexViewController::Slot {
    Button *button = nullptr;
    Label *time = nullptr;
    Label *result = nullptr;
    Label *arrow = nullptr;
};

AttendanceIndexViewController::AttendanceIndexViewController(QWidget *parent) : BaseViewController(parent) {}

AttendanceIndexViewController::~AttendanceIndexViewController()
{
    // Removed first, so that no post reaches a screen that is being destroyed.
    deleteObserver();
    // The slots only hold pointers to the row's widgets, which the view frees.
    qDeleteAll(m_slots);
}

// Slots are counted from 1 in the order of the rows: first on and off duty, then the second pair.
// The list is empty until buildView has run, and a number out of range gives null, as in the two
// lookups below.
Button *AttendanceIndexViewController::slotButton(int n) const
{
    return n >= 1 && n <= m_slots.size() ? m_slots[n - 1]->button : nullptr;
}

Label *AttendanceIndexViewController::slotTimeLabel(int n) const
{
    return n >= 1 && n <= m_slots.size() ? m_slots[n - 1]->time : nullptr;
}

Label *AttendanceIndexViewController::slotResultLabel(int n) const
{
    return n >= 1 && n <= m_slots.size() ? m_slots[n - 1]->result : nullptr;
}

QString AttendanceIndexViewController::company() const
{
    // Pushed from the work bench it works for the company shown there, the
    // current one.
    const QString coId = UIViewControllerPelmo::coId(this);
    return coId.isEmpty() ? mainHub()->coId() : coId;
}

// The order matters. buildView comes first because the later steps write into its labels and
// buttons, and m_shouldLoadStatus is raised before loadServTime because the status load it
// triggers would otherwise return at once. The observers are added last, when the screen is ready
// to answer them.
void AttendanceIndexViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    if (title().isEmpty())
        setTitle(QStringLiteral("考勤"));
    buildView();
    setMode(1);
    startTimer();
    m_shouldLoadStatus = true;
    QPointer<AttendanceIndexViewController> self(this);
    using Kind = PelmoRecordChange::Kind;
    // Any approval may be an exception filed for the shown day since it
    // was loaded: one day request answers which.
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<Kind>{Kind::Approval, Kind::Attendance}, nullptr,
        [self] {
            if (!self)
                return;
            // Raised again because a handled status answer lowers it; the shown day is the one
            // reloaded.
            self->m_shouldLoadStatus = true;
            self->loadStatus(self->m_showYesterday);
        });
    loadServTime();
    isNewDevice();
    loadAutoDakaSetting();
    m_dateSetted = false;
    UIViewControllerPelmo::setBackButton(this);
    reduceButton();
    loadReportAuth();
    setRightItems();
    addObserver();
}

// Lays out the clock, the day switch, the punch rows, the field sign-in row and the automatic
// punch button from top to bottom. It must run only once, since it appends to m_slots and creates
// the layout.
void AttendanceIndexViewController::buildView()
{
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(15, 20, 15, 15);
    column->setSpacing(6);
    m_timeLabel = new Label(this);
    m_timeLabel->setTextFont(ChosenFontScale::font(40));
    m_timeLabel->setTextAlignment(Qt::AlignCenter);
    m_dateLabel = new Label(this);
    m_dateLabel->setTextFont(ChosenFontScale::font(15));
    m_dateLabel->setTextColor(kDisabled);
    m_dateLabel->setTextAlignment(Qt::AlignCenter);
    column->addWidget(m_timeLabel);
    column->addWidget(m_dateLabel);
    column->addSpacing(10);
    m_switchDay = new QWidget(this);
    auto *days = new QHBoxLayout(m_switchDay);
    days->setContentsMargins(0, 0, 0, 0);
    m_yesterdayBtn = new Button(QStringLiteral("昨天"), m_switchDay);
    m_todayBtn = new Button(QStringLiteral("今天"), m_switchDay);
    for (Button *day : {m_yesterdayBtn, m_todayBtn}) {
        day->setFixedHeight(30);
        day->setTitleFont(ChosenFontScale::font(15));
        days->addWidget(day);
    }
    {
        QPointer<AttendanceIndexViewController> self(this);
        m_yesterdayBtn->setAction([self] {
            if (self)
                self->yestodayClick();
        });
        m_todayBtn->setAction([self] {
            if (self)
                self->todayClick();
        });
    }
    // Hidden until setCrossDay finds that yesterday's shift ran past midnight.
    m_switchDay->hide();
    column->addWidget(m_switchDay);
    column->addSpacing(10);

    static const QString titles[] = {QStringLiteral("上班"), QStringLiteral("下班"), QStringLiteral("上班"),
                                     QStringLiteral("下班")};
    QWidget *first = new QWidget(this);
    auto *firstColumn = new QVBoxLayout(first);
    firstColumn->setContentsMargins(0, 0, 0, 0);
    m_secondShift = new QWidget(this);
    auto *secondColumn = new QVBoxLayout(m_secondShift);
    secondColumn->setContentsMargins(0, 0, 0, 0);
    // Rows 1 and 2 go into the first container, 3 and 4 into m_secondShift, which setMode can hide
    // as a whole. Appending in this order is what makes slot n the entry n - 1 of m_slots.
    for (int n = 1; n <= 4; ++n) {
        auto *slot = new Slot;
        // The row itself is the slot area: a tap opens what the punch has.
        auto *row = new AttendTapArea(n <= 2 ? first : m_secondShift);
        row->setFixedHeight(50);
        auto *line = new QHBoxLayout(row);
        line->setContentsMargins(0, 0, 10, 0);
        auto *name = new Label(titles[n - 1], row);
        name->setTextFont(ChosenFontScale::font(16));
        slot->time = new Label(row);
        slot->time->setTextColor(kDisabled);
        slot->time->setTextFont(ChosenFontScale::font(14));
        slot->button = new Button(QStringLiteral("打卡"), row);
        slot->button->setTitleFont(ChosenFontScale::font(17));
        slot->button->setFixedSize(ChosenFontScale::rounded(70), ChosenFontScale::rounded(30));
        slot->button->setCornerRadius(3);
        slot->result = new Label(row);
        slot->result->setTextFont(ChosenFontScale::font(14));
        slot->result->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        slot->arrow = new Label(QStringLiteral("›"), row);
        slot->arrow->setTextColor(kDisabled);
        // The labels let the mouse through, so a tap on them reaches the row's own action. The
        // button is left out and keeps its taps for punching.
        for (QWidget *part : {static_cast<QWidget *>(name), static_cast<QWidget *>(slot->time),
                              static_cast<QWidget *>(slot->result), static_cast<QWidget *>(slot->arrow)})
            part->setAttribute(Qt::WA_TransparentForMouseEvents);
        line->addWidget(name);
        line->addSpacing(10);
        line->addWidget(slot->time);
        line->addStretch(1);
        line->addWidget(slot->result);
        line->addWidget(slot->arrow);
        line->addWidget(slot->button);
        (n <= 2 ? firstColumn : secondColumn)->addWidget(row);
        QPointer<AttendanceIndexViewController> self(this);
        row->setAction([self, n] {
            if (self)
                self->dakaViewTap(n);
        });
        slot->button->setAction([self, n] {
            if (!self)
                return;
            // Odd rows are on duty and even ones off duty; rows 3 and 4 pass true for the second
            // shift. Row 4 therefore calls xiabanClick(true).
            if (n % 2 == 1)
                self->shangbanClick(n == 3);
            else
                self->xiabanClick(n == 4);
        });
        m_slots << slot;
    }
    column->addWidget(first);
    column->addWidget(m_secondShift);
    column->addSpacing(10);
    buildSignInRow(column);
    column->addStretch(1);
    m_dakaBtn = new Button(QStringLiteral("开启自动打卡"), this);
    m_dakaBtn->setFixedHeight(40);
    m_dakaBtn->setCornerRadius(20);
    m_dakaBtn->setTitleFont(ChosenFontScale::font(15));
    // Drawn as off until loadAutoDakaSetting brings the stored setting.
    drawDakaBtn(false);
    {
        QPointer<AttendanceIndexViewController> self(this);
        m_dakaBtn->setAction([self] {
            if (self)
                self->kuaijiedakaClick();
        });
    }
    column->addWidget(m_dakaBtn);
}

void AttendanceIndexViewController::buildSignInRow(QVBoxLayout *column)
{
    // Field sign-in and the ranking belong to screens of their own; each
    // part shows once its screen is part of the build.
    QPointer<AttendanceIndexViewController> self(this);
    auto *row = new QHBoxLayout();
    row->setContentsMargins(0, 0, 0, 0);
    m_signInView = new AttendTapArea(this);
    m_signInView->setFixedHeight(ChosenFontScale::grown(40, 14));
    auto *history = new QHBoxLayout(m_signInView);
    history->setContentsMargins(0, 0, 0, 0);
    auto *title = new Label(QStringLiteral("外勤记录 ›"), m_signInView);
    title->setTextFont(ChosenFontScale::font(14));
    title->setTextColor(kDisabled);
    title->setAttribute(Qt::WA_TransparentForMouseEvents);
    history->addWidget(title);
    m_signInTitle = title;
    m_signInView->setAction([self] {
        if (self)
            self->signInViewTap();
    });
    m_qiandaoBtn = new Button(QStringLiteral("外勤签到"), this);
    m_paimingBtn = new Button(QStringLiteral("打卡排行"), this);
    for (Button *b : {m_qiandaoBtn, m_paimingBtn}) {
        b->setFixedSize(ChosenFontScale::rounded(80), ChosenFontScale::grown(30, 14));
        b->setCornerRadius(3);
        b->setTitleFont(ChosenFontScale::font(14));
        b->setTitleColor(kEnabled);
        b->setBorder(kEnabled, 0.5);
    }
    m_qiandaoBtn->setAction([self] {
        if (self)
            self->qiandaoClick();
    });
    m_paimingBtn->setAction([self] {
        if (self)
            self->paimingClick();
    });
    row->addWidget(m_signInView);
    row->addStretch(1);
    row->addWidget(m_paimingBtn);
    row->addWidget(m_qiandaoBtn);
    column->addLayout(row);
    m_signInView->setVisible(ControllerManager::contains(kSignInHistory));
    m_qiandaoBtn->setVisible(ControllerManager::contains(kSignInNew));
    m_paimingBtn->setVisible(ControllerManager::contains(kRank));
    fitSignInRow();
}

void AttendanceIndexViewController::resizeEvent(QResizeEvent *event)
{
    BaseViewController::resizeEvent(event);
    fitSignInRow();
}

// The buttons keep their designed width while 外勤记录 fits whole beside
// them; on a narrow window at a grown size they give way, down to their
// own titles, before the key is cut.
void AttendanceIndexViewController::fitSignInRow()
{
    // A resize can come before buildSignInRow has made the title.
    if (!m_signInTitle)
        return;
    const int designed = ChosenFontScale::rounded(80);
    const int key = UIStyle::textWidth(m_signInTitle->font(), m_signInTitle->text());
    QList<Button *> shown;
    // isVisibleTo tells whether a button would show with its screen, so it also works before the
    // screen itself is visible.
    for (Button *b : {m_qiandaoBtn, m_paimingBtn})
        if (b->isVisibleTo(this))
            shown << b;
    int buttonWidth = designed;
    if (!shown.isEmpty()) {
        // The column's side margins and the row's spacing between items.
        const int room = width() - 30 - 6 * int(shown.size()) - key;
        // With a designed width of 80 and a title 90 wide, a window of 320 leaves 320 - 30 - 12 -
        // 90 = 188 for two buttons, which is enough for 160. At 280 it leaves 148, so both get 74
        // if their titles fit into that.
        if (room < designed * int(shown.size())) {
            int least = 0;
            for (Button *b : shown)
                least = qMax(least, b->fittingWidth(0));
            // The share is raised to what the widest title needs and does not go above the
            // designed width. Both buttons get the same result.
            buttonWidth = qMin(designed, qMax(least, room / int(shown.size())));
        }
    }
    for (Button *b : {m_qiandaoBtn, m_paimingBtn})
        b->setFixedWidth(buttonWidth);
    m_signInTitle->setMinimumWidth(qMin(key, qMax(0, width() - 30)));
}

void AttendanceIndexViewController::qiandaoClick()
{
    // A device new to the member has to deliver a photo first; with fromSignIn set, the photo
    // screen goes on to the sign-in by itself.
    if (m_isNewDevice) {
        auto *photo = new AttendTakePhotoViewController();
        photo->fromSignIn = true;
        auto *stack = new BaseNavViewController(photo);
        UIViewControllerPelmo::setCoId(stack, mainHub()->coId());
        UIViewControllerPelmo::setCoId(photo, mainHub()->coId());
        presentViewController(stack, true);
        return;
    }
    ViewController *signIn = ControllerManager::instantiateViewControllerWithIdentifier(kSignInNew);
    if (!signIn || !navigationController()) {
        delete signIn;
        return;
    }
    if (property("fromAdd").toString().isEmpty())
        signIn->setProperty("from", QStringLiteral("1"));
    // The sign-in is known only by its identifier, so the callback is set only if it offers the
    // protocol. When the sign-in is finished, the history is pushed on the same stack.
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(signIn)) {
        QPointer<AttendanceIndexViewController> self(this);
        comm->setFinishActionCallback([self](const QVariant &) {
            if (!self || !self->navigationController())
                return;
            if (ViewController *history = ControllerManager::instantiateViewControllerWithIdentifier(kSignInHistory))
                self->navigationController()->pushViewController(history, true);
        });
    }
    navigationController()->pushViewController(signIn, true);
}

void AttendanceIndexViewController::signInViewTap()
{
    ViewController *history = ControllerManager::instantiateViewControllerWithIdentifier(kSignInHistory);
    // The lookup may give null, and deleting null is harmless; a screen that finds no navigation
    // controller is freed here, because nothing else has taken it over.
    if (!history || !navigationController()) {
        delete history;
        return;
    }
    if (!property("fromAdd").toString().isEmpty())
        history->setProperty("fromAdd", QStringLiteral("1"));
    history->setProperty("_isNewDevice", m_isNewDevice);
    navigationController()->pushViewController(history, true);
}

void AttendanceIndexViewController::paimingClick()
{
    ViewController *rank = ControllerManager::instantiateViewControllerWithIdentifier(kRank);
    if (rank && navigationController())
        navigationController()->pushViewController(rank, true);
    else
        delete rank;
}

void AttendanceIndexViewController::drawDakaBtn(bool isOn)
{
    // The two states as a titled pill of our own instead of pictures.
    m_dakaBtn->setTitle(isOn ? QStringLiteral("已开启自动打卡") : QStringLiteral("开启自动打卡"));
    m_dakaBtn->setBackgroundColor(isOn ? kEnabled : Qt::white);
    m_dakaBtn->setTitleColor(isOn ? Qt::white : kEnabled);
    m_dakaBtn->setBorder(kEnabled, 0.5);
}

// ---- notifications

void AttendanceIndexViewController::addObserver()
{
    // A filled list means the observers are already registered; adding them again would run a
    // reload twice per post.
    if (!m_observers.isEmpty())
        return;
    auto &center = NotificationCenter::defaultCenter();
    QPointer<AttendanceIndexViewController> self(this);
    // Wraps a member action so that it runs only while the screen exists, and keeps the token for
    // deleteObserver.
    auto on = [&](const QString &name, std::function<void(AttendanceIndexViewController *)> act) {
        m_observers << center.addObserver(name, [self, act](const Notification &) {
            if (self)
                act(self);
        });
    };
    // The flags stand for status, device check and sound. Only the update post asks for all three;
    // a reason or rule post reloads the day alone, and a device post repeats the device check
    // alone.
    on(kUpdateNotification, [](auto *s) { s->reloadAfterNotification(true, true, true); });
    on(kReasonNotification, [](auto *s) { s->reloadAfterNotification(true, false, false); });
    on(kRuleNotification, [](auto *s) { s->reloadAfterNotification(true, false, false); });
    on(kDeviceNotification, [](auto *s) { s->reloadAfterNotification(false, true, false); });
    on(kSignInNotification, [](auto *s) { s->signInToAttend(); });
}

void AttendanceIndexViewController::deleteObserver()
{
    for (const qint64 token : std::as_const(m_observers))
        NotificationCenter::defaultCenter().removeObserver(token);
    m_observers.clear();
}

// Runs the wanted reloads and shuts out further posts for one second, so that a burst of them
// causes one reload. All observers are dropped and only the sign-in one is put back; the timer
// then restores the full set.
void AttendanceIndexViewController::reloadAfterNotification(bool reloadStatus, bool device, bool sound)
{
    // Posts within the next second are ignored; a member's "去打卡" is not.
    deleteObserver();
    QPointer<AttendanceIndexViewController> self(this);
    m_observers << NotificationCenter::defaultCenter().addObserver(kSignInNotification, [self](const Notification &) {
        if (self)
            self->signInToAttend();
    });
    if (reloadStatus) {
        m_shouldLoadStatus = true;
        loadStatus(m_showYesterday);
    }
    if (device)
        isNewDevice();
    if (sound)
        playSound();
    QTimer::singleShot(1000, this, [this] {
        // The list still holds the sign-in observer, and addObserver returns early unless the list
        // is empty.
        deleteObserver();
        addObserver();
    });
}

void AttendanceIndexViewController::signInToAttend()
{
    // Punches only when the first row has no result yet, so neither a punch already made nor an
    // expired one is tried again.
    if (slotResultLabel(1) && slotResultLabel(1)->text().isEmpty())
        shangbanClick(false);
}

// ---- clock

void AttendanceIndexViewController::startTimer()
{
    if (!m_timer) {
        m_timer = new QTimer(this);
        m_timer->setInterval(1000);
        connect(m_timer, &QTimer::timeout, this, [this] {
            // The clock advances by counting ticks from the last server time, so a wrong device
            // clock does not show; the device clock only steps in while no time is known.
            m_serverTime = m_serverTime > 0 ? m_serverTime + 1000 : QDateTime::currentMSecsSinceEpoch();
            setTime(m_serverTime);
        });
    }
    if (m_serverTime <= 0)
        m_serverTime = QDateTime::currentMSecsSinceEpoch();
    setTime(m_serverTime);
    m_timer->start();
}

void AttendanceIndexViewController::setTime(qint64 millis)
{
    const QDateTime at = QVRTimeUtil::dateForTimestamp(millis);
    const QTime time = at.time();
    m_timeLabel->setText(QString::asprintf("%02d:%02d:%02d", time.hour(), time.minute(), time.second()));
    // During the hour after midnight the flag is lowered on the tick, so the date line follows the
    // new day. loadServTime raises it again when an answer arrives.
    if (time.hour() == 0)
        m_dateSetted = false;
    if (!m_dateSetted) {
        static const QString weekdays[] = {QStringLiteral("星期一"), QStringLiteral("星期二"), QStringLiteral("星期三"),
                                           QStringLiteral("星期四"), QStringLiteral("星期五"), QStringLiteral("星期六"),
                                           QStringLiteral("星期日")};
        const QDate day = at.date();
        m_dateLabel->setText(QString::asprintf("%02d月%02d日 ", day.month(), day.day()) + weekdays[day.dayOfWeek() - 1]);
    }
}

void AttendanceIndexViewController::playSound()
{
    // Loaded on the first call and shared by later ones. release gives up the smart pointer's
    // ownership, so the object stays until the program ends; a null result is kept too, and then
    // no sound plays.
    static QVRPlaySoundUtil *sound = [] {
        initPunchSound();
        return QVRPlaySoundUtil::initForPlayingSoundEffectWith(QStringLiteral("shake_sound.caf")).release();
    }();
    if (sound)
        sound->play();
}

void AttendanceIndexViewController::viewDidAppear(bool animated)
{
    BaseViewController::viewDidAppear(animated);
    // The flag is raised when the screen disappears, so the first appearance skips these loads,
    // which viewDidLoad has just started.
    if (m_shouldLoadTime)
        loadReportAuth();
    if (m_shouldLoadTime) {
        // No message tells of a rule an administrator changed meanwhile:
        // the day and its rule are asked again with the clock.
        m_shouldLoadStatus = true;
        // viewWillDisappear stopped the timer and the clock stood still; it goes on from the old
        // time until loadServTime corrects it.
        startTimer();
        loadServTime();
    }
}

void AttendanceIndexViewController::viewWillDisappear(bool animated)
{
    BaseViewController::viewWillDisappear(animated);
    if (m_timer)
        m_timer->stop();
}

void AttendanceIndexViewController::viewDidDisappear(bool animated)
{
    BaseViewController::viewDidDisappear(animated);
    m_shouldLoadTime = true;
}

// ---- loading

void AttendanceIndexViewController::loadServTime()
{
    QPointer<AttendanceIndexViewController> self(this);
    sendIndexRequest(ServiceParam::param(VNTimeCenter::kServerTimeRequest, company()),
         [self](const std::shared_ptr<PelmoResponseModel> &answer) {
             if (!self || !answer)
                 return;
             const qint64 millis = answer->object.toLongLong();
             if (millis > 0)
                 self->m_serverTime = millis;
             self->setTime(self->m_serverTime);
             self->m_dateSetted = true;
             self->startTimer();
             // Called after the clock is set, since loadStatus takes the day to ask for from
             // m_serverTime.
             self->loadStatus();
             const QString crossKey = UserDefaultsKeyManager::getCrossdaykeyWithTimestamp(QVRTimeUtil::getYestodayStamp());
             UserDefaults &prefs = UserDefaults::standardUserDefaults();
             // Yesterday matters only if its shift ran past midnight. It is asked for when that is
             // stored as YES or not yet known, and skipped once NO is stored for that day.
             if (!prefs.contains(crossKey) || prefs.stringForKey(crossKey) == QStringLiteral("YES"))
                 self->loadStatus(true);
         },
         [](const std::shared_ptr<PelmoResponseModel> &) {});
}

void AttendanceIndexViewController::loadStatus(bool yesterday)
{
    // The flag keeps a day from being asked again without need. It goes down when an answer is
    // handled, not when the request is sent, so today's and yesterday's loads can both start from
    // one raise.
    if (!m_shouldLoadStatus)
        return;
    auto param = ServiceParam::param(AttendAutoSignIn::kDay, company());
    QDate day = QVRTimeUtil::dateForTimestamp(m_serverTime).date();
    if (yesterday)
        day = day.addDays(-1);
    param->put(QStringLiteral("rDate"), AttendAutoSignIn::dateText(day));
    QPointer<AttendanceIndexViewController> self(this);
    // Only this load's own overlay goes with its answer: a punch's toast stays.
    QPointer<ProgressHUD> busy;
    if (yesterday) {
        busy = ProgressHUD::showHUDAddedTo(this);
        busy->setRemoveFromSuperViewOnHide(true);
    }
    sendIndexRequest(
        param,
        [self, yesterday, busy](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (busy)
                busy->hide();
            if (!self)
                return;
            const QVariantMap status = AttendAutoSignIn::answerObject(answer);
            self->m_loadStatusFinish = true;
            if (yesterday) {
                self->m_statusYesterday = status;
                // An empty answer for yesterday leaves nothing to finish, so NO is stored and
                // loadServTime skips that day from now on.
                if (status.isEmpty())
                    UserDefaults::standardUserDefaults().setObject(
                        UserDefaultsKeyManager::getCrossdaykeyWithTimestamp(QVRTimeUtil::getYestodayStamp()),
                        QStringLiteral("NO"));
            } else {
                self->m_statusDic = status;
                // While this is down, a punch that gets past the m_loadStatusFinish check only
                // brings up noPlaceAlert.
                self->m_hadRuleSetted = true;
            }
            self->setViewWithStatusDic(status, !yesterday);
        },
        [self, busy](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (busy)
                busy->hide();
            if (!self)
                return;
            if (answer && answer->msg == QStringLiteral("企业已解散"))
                DialogUtil::sharedInstance()->showDlgTextOnly(self, answer->msg);
            // After a failure, punch gets past its m_loadStatusFinish check but ends in
            // noPlaceAlert. The lowered m_shouldLoadStatus means that the load is not tried again
            // until something raises it, such as a return to the screen.
            self->m_hadRuleSetted = false;
            self->m_loadStatusFinish = true;
            self->m_shouldLoadStatus = false;
        });
}

// Takes over a day's status in three steps: draw it if it is the day shown, store what depends on
// it, then ask for its rule. For yesterday it stops early, so the settings stored for today stay
// untouched.
void AttendanceIndexViewController::setViewWithStatusDic(const QVariantMap &status, bool today)
{
    // Only the day shown is drawn; the other day's answer is kept for the switch.
    if (today != m_showYesterday) {
        // The mode comes first because the rows to fill depend on it, and reduceButton wipes the
        // other day's results before the new ones are drawn.
        setMode(status.value(QStringLiteral("attendType")).toInt() == 2 ? 2 : 1);
        reduceButton();
        updateButtonWithStatusDic(status);
    }
    const QString ruId = status.value(QStringLiteral("ruId")).toString();
    m_shouldLoadStatus = false;
    if (!today) {
        m_extra = 1;
        if (!ruId.isEmpty()) {
            m_hasRule = true;
            loadRule(true);
        }
        return;
    }
    const QString mid = mainHub()->mid();
    UserDefaults &prefs = UserDefaults::standardUserDefaults();
    if (ruId.isEmpty())
        prefs.removeObjectForKey(UserDefaultsKeyManager::getRuId(mid, company()));
    else
        prefs.setObject(UserDefaultsKeyManager::getRuId(mid, company()), ruId);
    // The remind key becomes 1 only when there is a rule and none of the four punches exists; one
    // punch is enough to make it 0.
    const bool nothingPunched = !dayHas(status, "gmtOn") && !dayHas(status, "gmtOff") && !dayHas(status, "gmtOnNoon")
                                && !dayHas(status, "gmtOffNoon");
    prefs.setObject(UserDefaultsKeyManager::getRemindKey(mid, company()),
                    !ruId.isEmpty() && nothingPunched ? QStringLiteral("1") : QStringLiteral("0"));
    m_extra = status.value(QStringLiteral("extra")).toInt() == 2 ? 2 : 1;
    if (!ruId.isEmpty()) {
        m_hasRule = true;
        loadRule(false);
    } else if (!m_showYesterday) {
        // Without a rule the first two rows show fixed times. With one, setDutyTime fills them
        // when loadRule answers.
        m_slots[0]->time->setText(QStringLiteral("09:00"));
        m_slots[1]->time->setText(QStringLiteral("17:00"));
    }
}

const QVariantMap &AttendanceIndexViewController::shownStatus() const
{
    return m_showYesterday ? m_statusYesterday : m_statusDic;
}

// Null until the rule of the shown day has been loaded, so callers have to check.
AttendanceRuleData *AttendanceIndexViewController::shownRule() const
{
    return m_showYesterday ? m_ruleYesterday.get() : m_ruleData.get();
}

// Notes whether yesterday's shift ran past midnight, on screen and in the settings. The key
// carries yesterday's stamp, the same one loadServTime reads before it decides to load yesterday.
void AttendanceIndexViewController::setCrossDay(bool crossDay)
{
    m_crossDay = crossDay;
    UserDefaults::standardUserDefaults().setObject(
        UserDefaultsKeyManager::getCrossdaykeyWithTimestamp(QVRTimeUtil::getYestodayStamp()),
        crossDay ? QStringLiteral("YES") : QStringLiteral("NO"));
    m_switchDay->setVisible(crossDay);
    drawDaySwitch();
}

void AttendanceIndexViewController::drawDaySwitch()
{
    const QColor light(0xCC, 0xCC, 0xCC);
    m_yesterdayBtn->setTitleColor(m_showYesterday ? kEnabled : light);
    m_todayBtn->setTitleColor(m_showYesterday ? light : kEnabled);
}

// m_showYesterday has to change first, because the drawing below reads it to pick day and colours.
// An answer already kept is drawn at once; otherwise loadStatus asks for it, which is why
// m_shouldLoadStatus is raised.
void AttendanceIndexViewController::yestodayClick()
{
    m_shouldLoadStatus = true;
    m_showYesterday = true;
    reduceButton();
    drawDaySwitch();
    if (!m_statusYesterday.isEmpty()) {
        m_hadRuleSetted = true;
        m_loadStatusFinish = true;
        setViewWithStatusDic(m_statusYesterday, false);
    } else {
        loadStatus(true);
    }
}

// Goes back to the kept status of today without a new day request; its rule, if it has one, is
// asked for again.
void AttendanceIndexViewController::todayClick()
{
    m_showYesterday = false;
    reduceButton();
    drawDaySwitch();
    setViewWithStatusDic(m_statusDic, true);
}

// Loads the rule named by the day's status. Yesterday's is first looked up in the local database,
// today's is always asked from the server. Either way the rows are redrawn only if that day is the
// one shown, so a late answer cannot write over the other day.
void AttendanceIndexViewController::loadRule(bool yesterday)
{
    if (!m_hasRule)
        return;
    const QVariantMap &status = yesterday ? m_statusYesterday : m_statusDic;
    if (yesterday) {
        QVRDBHelper *db = mainHub()->dbModule();
        const QString key = mainHub()->mid() + QLatin1Char('-') + mainHub()->coId() + QLatin1Char('-')
                            + QVRTimeUtil::getYestodayStamp();
        if (auto cached = db ? db->searchSingle<AttendanceRuleData>(QVRDBWhere(QStringLiteral("primaryKey=?"), {key}))
                             : nullptr) {
            m_ruleYesterday = cached;
            setCrossDay(AttendTimeWindow::isCrossday(cached->offTime));
            if (m_showYesterday) {
                setDutyTime();
                setBtnCondition();
            }
            return;
        }
    }
    auto param = ServiceParam::param(AttendAutoSignIn::kDayRule, mainHub()->coId());
    param->put(QStringLiteral("rId"), status.value(QStringLiteral("ruId")).toString());
    const QString stamp = yesterday ? QVRTimeUtil::getYestodayStamp() : QVRTimeUtil::getTodayStamp();
    param->put(QStringLiteral("recordDate"), stamp);
    QPointer<AttendanceIndexViewController> self(this);
    sendIndexRequest(
        param,
        [self, yesterday, stamp](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (!self)
                return;
            auto rule = AttendanceRuleData::fromDictionary(AttendAutoSignIn::answerObject(answer));
            // Kept per member, company and day; a later open finds yesterday's here.
            auto cached = rule->copy();
            cached->setCoId(mainHub()->coId());
            cached->timeStamp = stamp;
            cached->inserToStorage();
            if (yesterday) {
                self->m_ruleYesterday = rule;
                self->setCrossDay(AttendTimeWindow::isCrossday(rule->offTime));
            } else {
                self->m_ruleData = rule;
            }
            if (yesterday == self->m_showYesterday) {
                self->setDutyTime();
                self->setBtnCondition();
            }
        },
        [self](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (self && answer && !answer->msg.isEmpty())
                DialogUtil::sharedInstance()->showDlgTextOnly(self, answer->msg);
        });
}

void AttendanceIndexViewController::isNewDevice()
{
    auto param = ServiceParam::param(kNewDevice, company());
    param->put(QStringLiteral("mac"), DeviceIdentity::mac());
    param->put(QStringLiteral("modelMsg"), DeviceIdentity::modelMsg());
    QPointer<AttendanceIndexViewController> self(this);
    // Only this check's own overlay goes when it answers: a punch's
    // "打卡成功" shown meanwhile stays for its time.
    QPointer<ProgressHUD> busy = ProgressHUD::showHUDAddedTo(this);
    busy->setRemoveFromSuperViewOnHide(true);
    sendIndexRequest(
        param,
        [self, busy](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (busy)
                busy->hide();
            if (!self)
                return;
            // Raised by a successful answer only. punch stops while it is down, since it must know
            // whether a photo is needed.
            self->m_loadNewDeviceFinish = true;
            self->m_isNewDevice = AttendAutoSignIn::answerObject(answer).value(QStringLiteral("ret")).toInt() == 1;
        },
        [self, busy](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (busy)
                busy->hide();
            if (!self)
                return;
            if (answer && !answer->msg.isEmpty())
                DialogUtil::sharedInstance()->showDlgTextOnly(self, answer->msg);
        });
}

void AttendanceIndexViewController::loadAutoDakaSetting()
{
    QPointer<AttendanceIndexViewController> self(this);
    sendIndexRequest(
        ServiceParam::param(AttendAutoSignIn::kSetting, company()),
        [self](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (!self)
                return;
            const QVariantMap object = AttendAutoSignIn::answerObject(answer);
            if (object.isEmpty())
                return;
            self->m_settingData = QVRJsonModel::objectFromDictionary<AttendSettingData>(object);
            AttendSettingData::storeForCurrentMember(self->m_settingData);
            self->drawDakaBtn(self->m_settingData->isAuto == 1);
        },
        [](const std::shared_ptr<PelmoResponseModel> &) {});
}

// ---- drawing

void AttendanceIndexViewController::setMode(qint64 mode)
{
    // Mode 1 is one pair of punches, and any other number is taken as two pairs.
    m_type = mode == 1 ? 1 : 2;
    if (m_secondShift)
        m_secondShift->setVisible(m_type == 2);
}

void AttendanceIndexViewController::setBtnEnable(int n)
{
    drawButton(n, true);
}

void AttendanceIndexViewController::setBtnDesable(int n)
{
    drawButton(n, false);
}

// Colours the button and makes it visible again, which undoes the hiding done by showResult. The
// result text is left alone; reduceButton is what clears it.
void AttendanceIndexViewController::drawButton(int n, bool enabled)
{
    Button *button = slotButton(n);
    if (!button)
        return;
    const QColor &color = enabled ? kEnabled : kDisabled;
    button->setBorder(color, 0.5);
    button->setTitleColor(color);
    button->setEnabled(enabled);
    button->show();
}

// Puts the rows back to the start of a day: only the first button is enabled, and results and
// arrows are emptied and hidden. Callers use it before drawing a day, so nothing of the other day
// remains.
void AttendanceIndexViewController::reduceButton()
{
    setBtnEnable(1);
    for (int n = 2; n <= 4; ++n)
        setBtnDesable(n);
    for (Slot *slot : std::as_const(m_slots)) {
        slot->result->setText(QString());
        slot->result->hide();
        slot->result->setTextColor(kDisabled);
        slot->arrow->hide();
    }
}

// Replaces a row's button with a result text. value returns null for a row number out of range,
// which ends the call, and remark shows the arrow for a punch that has something to read.
void AttendanceIndexViewController::showResult(int n, const QString &text, const QColor &color, bool remark)
{
    Slot *slot = m_slots.value(n - 1);
    if (!slot)
        return;
    slot->button->hide();
    slot->result->setText(text);
    slot->result->setTextColor(color);
    slot->result->show();
    slot->arrow->setVisible(remark);
}

// Draws the punches of a day as a chain in which a made punch shows its time and enables the next
// row. With gmtOn and gmtOffNoon present, rows 1 and 2 show times and row 3 can be punched.
void AttendanceIndexViewController::updateButtonWithStatusDic(const QVariantMap &status)
{
    if (!m_loadStatusFinish)
        return;
    setBtnEnable(1);
    auto punched = [&](const char *key) {
        return QStringLiteral("已打卡 ") + QVRTimeUtil::getTimeStrOnlyTime(status.value(QLatin1String(key)).toLongLong());
    };
    if (dayHas(status, "gmtOn")) {
        showResult(1, punched("gmtOn"), kDisabled, false);
        setBtnEnable(2);
    }
    if (dayHas(status, "gmtOffNoon")) {
        setMode(2);
        showResult(2, punched("gmtOffNoon"), kDisabled, false);
        setBtnEnable(3);
    }
    if (dayHas(status, "gmtOnNoon")) {
        setMode(2);
        showResult(3, punched("gmtOnNoon"), kDisabled, false);
        setBtnEnable(4);
    }
    // The last off duty punch sits in row 2 or row 4, so this has to wait until the noon punches
    // have settled the mode.
    if (dayHas(status, "gmtOff"))
        showResult(m_type == 1 ? 2 : 4, punched("gmtOff"), kDisabled, false);
    // Last, because a remark replaces the plain time written above.
    setReasonWithDic();
}

// Writes remarks over the plain results. The onOff codes do not follow the row order: 2 is the
// last off duty punch, in row 4 with two pairs or row 2 with one, and 4 is the noon off duty punch
// in row 2. Other codes than 1 to 4 are skipped.
void AttendanceIndexViewController::setReasonWithDic()
{
    for (const auto &record : AttendRecordDetailsData::punchesOfDay(shownStatus())) {
        int n = 0;
        if (record->onOff == QLatin1String("1"))
            n = 1;
        else if (record->onOff == QLatin1String("2"))
            n = m_type == 2 ? 4 : 2;
        else if (record->onOff == QLatin1String("3"))
            n = 3;
        else if (record->onOff == QLatin1String("4"))
            n = 2;
        if (n == 0)
            continue;
        const QString description = creatDescription(*record);
        if (!description.isEmpty())
            showResult(n, description, kOrange, true);
        // A given reason is written after the description and so takes its place. It also frees
        // the following off duty row if that one shows no result yet.
        if (!record->reason.isNull()) {
            showResult(n, reasonText(record->reason), kGrey, true);
            if (n == 1 && slotResultLabel(2)->text().isEmpty())
                setBtnEnable(2);
            if (n == 3 && slotResultLabel(4)->text().isEmpty())
                setBtnEnable(4);
        }
    }
}

// Applies the clock to the rows once the rule is known, marking punches as expired or not yet
// started. It compares with the device's time, and for yesterday places the rule's times on
// yesterday's date.
void AttendanceIndexViewController::setBtnCondition()
{
    const AttendanceRuleData *rule = shownRule();
    const QVariantMap &status = shownStatus();
    const QDateTime now = QDateTime::currentDateTime();
    const auto at = [&](const QString &time) {
        const qint64 hour = AttendTimeWindow::hourOf(time);
        const qint64 minute = AttendTimeWindow::minuteOf(time);
        return m_showYesterday ? AttendTimeWindow::getYestodayDateWithHour(hour, minute, now)
                               : AttendTimeWindow::getCustomDateWithHour(hour, minute, now);
    };
    bool allExpired = false;
    // An off time of 18:00 yesterday is more than 21600 seconds ago from just after midnight
    // today. Without an off time this step is skipped.
    if (m_showYesterday && rule && !rule->offTime.isEmpty() && at(rule->offTime).secsTo(now) > 21600) {
        // Six hours after yesterday's shift ended every missing punch is over.
        allExpired = true;
        const QList<std::pair<const char *, int>> expiring =
            m_type == 2 ? QList<std::pair<const char *, int>>{{"gmtOn", 1}, {"gmtOffNoon", 2}, {"gmtOnNoon", 3}, {"gmtOff", 4}}
                        : QList<std::pair<const char *, int>>{{"gmtOn", 1}, {"gmtOff", 2}};
        for (const auto &[key, n] : expiring) {
            if (!dayHas(status, key))
                showResult(n, QStringLiteral("已过期"), kDisabled, false);
        }
    }
    if (!allExpired && m_type == 2 && rule && !rule->onTimeNoon.isEmpty()) {
        // For a second shift at 13:30, rows 3 and 4 read 未开始 before 12:30. From 12:30 to 13:30
        // nothing changes here, and after 13:30 missing punches of the first pair expire and the
        // next missing one of the second pair opens.
        const qint64 ahead = now.secsTo(at(rule->onTimeNoon));
        if (ahead > 3600) {
            for (int n = 3; n <= 4; ++n)
                showResult(n, QStringLiteral("未开始"), kDisabled, false);
        } else if (ahead < 0) {
            if (!dayHas(status, "gmtOn"))
                showResult(1, QStringLiteral("已过期"), kDisabled, false);
            if (!dayHas(status, "gmtOffNoon"))
                showResult(2, QStringLiteral("已过期"), kDisabled, false);
            if (dayHas(status, "gmtOnNoon") && !dayHas(status, "gmtOff"))
                setBtnEnable(4);
            if (!dayHas(status, "gmtOnNoon"))
                setBtnEnable(3);
        }
    }
    // Drawn once more, since the steps above may have written over remarks.
    setReasonWithDic();
}

// Writes the rule's times into the rows. The off time of a single pair goes into row 2, that of
// two pairs into row 4, so m_type has to be settled before.
void AttendanceIndexViewController::setDutyTime()
{
    if (!shownRule())
        return;
    const AttendanceRuleData &rule = *shownRule();
    if (m_type == 2) {
        m_slots[0]->time->setText(AttendTimeWindow::changeTime(rule.onTime));
        m_slots[1]->time->setText(AttendTimeWindow::changeTime(rule.offTimeNoon));
        m_slots[2]->time->setText(AttendTimeWindow::changeTime(rule.onTimeNoon));
        m_slots[3]->time->setText(AttendTimeWindow::changeTime(rule.offTime));
    } else {
        m_slots[0]->time->setText(AttendTimeWindow::changeTime(rule.onTime));
        m_slots[1]->time->setText(AttendTimeWindow::changeTime(rule.offTime));
    }
    // What follows keeps today's on duty time under a key of date, member and company. It uses
    // today's rule even when yesterday is shown, so it needs m_ruleData itself and not shownRule.
    if (!m_ruleData)
        return;
    const QDate today = QDate::currentDate();
    UserDefaults::standardUserDefaults().setObject(
        QString::asprintf("%d-%d-%dsetted-", today.year(), today.month(), today.day()) + mainHub()->mid() + mainHub()->coId(),
        m_ruleData->onTime);
}

// ---- punch

void AttendanceIndexViewController::shangbanClick(bool secondShift)
{
    punch(secondShift ? 3 : 1, true, secondShift);
}

void AttendanceIndexViewController::xiabanClick(bool secondShift)
{
    // The kinds follow the onOff codes: with two pairs the first off duty punch is 4 and the last
    // one is 2, while a single pair uses 2.
    punch(secondShift ? 2 : (m_type == 2 ? 4 : 2), false, secondShift);
}

// Decides what becomes of a tap on a punch button. It first gets the place, and then the first
// condition that applies wins: a new device leads to the photo screen; an on duty punch without a
// rule or with extra 2, a place out of range and a time off its window lead to the reason screen;
// the rest is sent.
void AttendanceIndexViewController::punch(int kind, bool onDuty, bool secondShift)
{
    if (m_punching)
        return;
    m_punching = true;
    QPointer<AttendanceIndexViewController> self(this);
    getLocation([self, kind, onDuty, secondShift](const std::shared_ptr<PelmoAddressModel> &place) {
        if (!self)
            return;
        auto *s = self.data();
        // Lowered before the checks, so that an early return does not block the next tap.
        // sendPunch raises it again for the request.
        s->m_punching = false;
        if (!place || !s->m_loadStatusFinish)
            return;
        // Left for another screen while it located (its bar stays in reach):
        // the punch is dropped rather than opened over that screen.
        NavigationController *stack = s->navigationController();
        if (!stack || stack->topViewController() != s || s->presentedViewController() || !s->isVisible())
            return;
        if (!s->m_hadRuleSetted) {
            s->noPlaceAlert();
            return;
        }
        if (!s->m_loadNewDeviceFinish)
            return;
        const AttendanceRuleData *rule = s->shownRule();
        const bool inScope = AttendPlaceRange::isInScope(*place, rule, s->m_ruleData.get());
        const bool offWindow = rule
                               && AttendTimeWindow::isTimeUnAvailableWithType(onDuty ? 1 : 2, secondShift, *rule, s->m_type,
                                                                              s->m_showYesterday,
                                                                              QDateTime::currentDateTime());
        // Asked before the other cases, because the photo screen receives the place and time
        // results and sorts them out itself.
        if (s->m_isNewDevice) {
            s->openPhoto(kind, onDuty, place, inScope, offWindow);
            return;
        }
        if (!s->m_hasRule) {
            if (onDuty)
                s->openReason(3, 1, false);
            else
                s->sendPunch(2, place, false, false);
            return;
        }
        if (onDuty && s->m_extra == 2) {
            s->openReason(3, kind, true);
            return;
        }
        // Place comes before time: a punch that is both out of range and off its window is
        // explained once, as type 4.
        if (!inScope) {
            s->openReason(4, kind, true);
            return;
        }
        if (offWindow) {
            s->openReason(onDuty ? 1 : 2, kind, true);
            return;
        }
        s->sendPunch(kind, place, onDuty, true);
    });
}

// Looks up the member's place and passes it to the block, or null when none was found, so that
// punch can lower m_punching in both cases. If the screen is gone the block is not called at all.
void AttendanceIndexViewController::getLocation(std::function<void(const std::shared_ptr<PelmoAddressModel> &)> block)
{
    ProgressHUD *hud = ProgressHUD::showHUDAddedTo(this);
    hud->setLabelText(QStringLiteral("正在定位，请稍等..."));
    QPointer<AttendanceIndexViewController> self(this);
    NSMapUtil::getUserLocation([self, block](ReverseGeoCodeResultPtr result, bool success, MapLocationFixPtr fix) {
        DispatchQueue::mainQueue()->sync([self, block, result, success, fix] {
            if (!self)
                return;
            const auto place = success && result ? AttendPunchRequest::placeOf(*result, fix) : nullptr;
            if (!place) {
                ProgressHUD::hideAllHUDsForView(self);
                DialogUtil::showDlgAlert(QStringLiteral("获取位置信息失败"));
                block(nullptr);
                return;
            }
            block(place);
            // The overlay is hidden after the block has run, and the screen is checked again
            // because the block may have led to its end.
            if (self)
                ProgressHUD::hideAllHUDsForView(self);
        });
    });
}

// Sends a punch in two steps: the server time is fetched, then the request goes out with it.
// m_punching stays up through both, so a second tap does nothing. If the screen is destroyed
// before the time arrives, the punch is not sent.
void AttendanceIndexViewController::sendPunch(int kind, const std::shared_ptr<PelmoAddressModel> &place, bool onDuty,
                                              bool withRule)
{
    m_punching = true;
    QPointer<AttendanceIndexViewController> self(this);
    // Company and day are taken now, so switching the day while the server time is on its way does
    // not change the punch.
    const QString coId = company();
    const bool yesterday = m_showYesterday;
    VNTimeCenter::getServerTime([self, kind, place, onDuty, withRule, coId, yesterday](const QVariant &serverTime) {
        if (!self)
            return;
        sendIndexRequest(
            AttendPunchRequest::param(coId, kind, serverTime, yesterday, *place),
            [self, kind, onDuty, withRule](const std::shared_ptr<PelmoResponseModel> &) {
                if (!self)
                    return;
                self->m_punching = false;
                // Only an on duty punch adds the attended key, and only one made under a rule
                // removes a local notification of its kind.
                if (onDuty)
                    AttendAutoSignIn::addAttendedKey();
                DialogUtil::sharedInstance()->showDlgTextOnly(self, QStringLiteral("打卡成功"));
                // Reaches this screen through its own observer, which reloads the status, so the
                // row is redrawn from the server's answer.
                NotificationCenter::defaultCenter().post(kUpdateNotification);
                if (withRule)
                    AttendAutoSignIn::deleteLocalNotiWithType(kind);
            },
            [self, onDuty](const std::shared_ptr<PelmoResponseModel> &answer) {
                if (!self)
                    return;
                self->m_punching = false;
                // An off duty failure shows a fixed text instead of the server's message; an on
                // duty one shows that message, or nothing if it is empty.
                if (!onDuty)
                    DialogUtil::sharedInstance()->showDlgTextOnly(self, QStringLiteral("打卡失败"));
                else if (answer && !answer->msg.isEmpty())
                    DialogUtil::sharedInstance()->showDlgTextOnly(self, answer->msg);
            });
    });
}

void AttendanceIndexViewController::noPlaceAlert()
{
    const auto user = mainHub()->loginUser();
    // The two-button form leads to the rule list; until that screen exists
    // the administrator gets the plain notice.
    if (user && user->roleId > 2 && ControllerManager::contains(kRulesManage)) {
        QPointer<AttendanceIndexViewController> self(this);
        auto *alert = new AlertView(QStringLiteral("还没有预设办公地址，请点击[确定]进行设置。"), QString(),
                                    QStringLiteral("取消"), {QStringLiteral("确定")}, [self](int, const QString &tapped) {
                                        if (self && tapped == QStringLiteral("确定"))
                                            self->openRulesManage();
                                    });
        alert->show(this);
        return;
    }
    auto *alert = new AlertView(QStringLiteral("还没有预设办公地点，请联系管理员进行设置。"), QString(), QString(),
                                {QStringLiteral("确定")}, [](int, const QString &) {});
    alert->show(this);
}

// Wraps the screen in its own navigation stack, which gives the photo screen a controller to push
// the reason screen onto. The company is set on the screen itself because the photo screen reads
// it from there.
void AttendanceIndexViewController::presentPunchScreen(ViewController *screen)
{
    UIViewControllerPelmo::setCoId(screen, company());
    presentViewController(new BaseNavViewController(screen), true);
}

void AttendanceIndexViewController::openPhoto(int kind, bool onDuty, const std::shared_ptr<PelmoAddressModel> &place,
                                              bool inScope, bool offWindow)
{
    auto *photo = new AttendTakePhotoViewController();
    if (m_showYesterday)
        photo->setProperty("yestoday", QStringLiteral("1"));
    photo->address = place;
    photo->hasRule = m_hasRule;
    photo->isInScope = inScope;
    photo->isTimeAvailable = offWindow;
    photo->clickType = kind;
    // Passed on for an on duty punch only, as in punch, where extra 2 matters for on duty alone.
    if (onDuty)
        photo->extra = m_extra;
    presentPunchScreen(photo);
}

void AttendanceIndexViewController::openReason(qint64 type, int kind, bool handYesterday)
{
    auto *reason = new AttendAddReasonViewController();
    if (handYesterday && m_showYesterday)
        reason->setProperty("yestoday", QStringLiteral("1"));
    reason->type = type;
    reason->clickType = kind;
    presentPunchScreen(reason);
}

// ---- slot taps

int AttendanceIndexViewController::kindOfSlot(int n) const
{
    // The reverse of the mapping in setReasonWithDic. With two pairs row 2 is kind 4 and row 4
    // kind 2; with one pair row 2 is kind 2.
    switch (n) {
    case 1: return 1;
    case 2: return m_type == 2 ? 4 : 2;
    case 3: return 3;
    default: return 2;
    }
}

void AttendanceIndexViewController::dakaViewTap(int n)
{
    const QVariantMap &status = shownStatus();
    // A loaded day without a rule and without an on duty punch has nothing to open.
    if (m_hadRuleSetted && !m_hasRule && !dayHas(status, "gmtOn"))
        return;
    if (ControllerManager::contains(kDayDetails)) {
        ViewController *details = ControllerManager::instantiateViewControllerWithIdentifier(kDayDetails);
        if (!details)
            return;
        details->setProperty("memberId", mainHub()->mid());
        if (m_extra == 2)
            details->setProperty("extra", QStringLiteral("2"));
        details->setProperty("rDate", status.value(QStringLiteral("recordDate")));
        details->setProperty("allowEdit", QStringLiteral("allow"));
        if (navigationController())
            navigationController()->pushViewController(details, true);
        else
            delete details;
        return;
    }
    // Until the day details are part of the build, a remarked punch opens
    // its explanation: the written one, or the screen to add one.
    const QString code = QString::number(kindOfSlot(n));
    for (const auto &record : AttendRecordDetailsData::punchesOfDay(status)) {
        if (record->onOff != code || record->gmt == 0)
            continue;
        const bool offWindow = record->status == 2;
        const bool away = record->locusErr == 2;
        // A punch in time and in range on an ordinary day needs no explanation, so the tap does
        // nothing.
        if (!offWindow && !away && status.value(QStringLiteral("extra")).toInt() != 2)
            return;
        // Place outranks time, and time outranks the extra day: a record out of range and late is
        // type 4, an early leave with code 4 is type 2, and what is left is type 3.
        const qint64 type = away ? 4 : (offWindow ? (code == QLatin1String("1") || code == QLatin1String("3") ? 1 : 2) : 3);
        if (!record->common.isEmpty()) {
            auto *reason = new AttendReasonViewController();
            reason->type = type;
            reason->reason = record->common;
            reason->addr = record->addr.isEmpty() ? QString() : record->addr;
            reason->time = QString::number(record->gmt);
            if (navigationController())
                navigationController()->pushViewController(reason, true);
            else
                delete reason;
            return;
        }
        // A later explanation is attached through the day's id; without one there is nothing to
        // attach it to.
        const QString dayId = status.value(QStringLiteral("id")).toString();
        if (dayId.isEmpty())
            return;
        auto *explain = new AttendAddReasonViewController();
        explain->addExtraReason = true;
        explain->type = type;
        explain->rId = dayId;
        explain->clickType = kindOfSlot(n);
        explain->recordTime = QString::number(record->gmt);
        explain->recordAddr = record->addr.isEmpty() ? QString() : record->addr;
        presentPunchScreen(explain);
        return;
    }
}

// ---- menu

void AttendanceIndexViewController::showMenu()
{
    if (m_pupopView && m_pupopView->show()) {
        m_pupopView->hide();
        return;
    }
    if (!m_pupopView)
        m_pupopView = new QVRShortcutsPupopViewController(this);
    // Built afresh at this point, because the report right and the device state may have changed
    // since the menu was last opened.
    m_pupopView->setItems(menuItems());
    QWidget *host = navigationController() ? static_cast<QWidget *>(navigationController()) : parentWidget();
    m_pupopView->showInView(host ? host : this);
}

QList<std::shared_ptr<QVRBasePupopItem>> AttendanceIndexViewController::menuItems()
{
    QPointer<AttendanceIndexViewController> self(this);
    QList<std::shared_ptr<QVRBasePupopItem>> items;
    // An entry whose screen is not in this build is left out rather than
    // shown as a tap that opens nothing.
    const auto push = [&](const QString &title, const QString &identifier, std::function<void(ViewController *)> prepare) {
        if (!ControllerManager::contains(identifier))
            return;
        items << std::make_shared<QVRBasePupopItem>(title, QImage(), [self, identifier, prepare] {
            if (!self || !self->navigationController())
                return;
            ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
            if (!screen)
                return;
            if (prepare)
                prepare(screen);
            self->navigationController()->pushViewController(screen, true);
        }, 0);
    };
    push(QStringLiteral("我的考勤"), QStringLiteral("IndividualAttendReportViewController"), {});
    if (m_hasReportAuth)
        push(QStringLiteral("查看报表"), QStringLiteral("AttendReportViewController"), {});
    const bool isNew = m_isNewDevice;
    push(QStringLiteral("外出记录"), kSignInHistory,
         [isNew](ViewController *screen) { screen->setProperty("_isNewDevice", isNew); });
    items << std::make_shared<QVRBasePupopItem>(QStringLiteral("打卡提醒设置"), QImage(),
                                                [self] {
                                                    if (self)
                                                        self->openSettings();
                                                },
                                                0);
    return items;
}

// ---- rights

bool AttendanceIndexViewController::roleGrantsRights(std::optional<qint64> *role)
{
    // The lookup is an optional hook; without it, or when it knows no role, role becomes empty and
    // no right is granted. The pointer must not be null.
    const auto &lookup = AccountHooks::shared().companyContactRole;
    *role = lookup ? lookup(mainHub()->mid(), mainHub()->coId()) : std::nullopt;
    return role->has_value() && **role > 2;
}

// Settles whether the menu offers the report. A role above 2 is enough without asking; otherwise
// the server decides with ret 1, and a failed request leaves the earlier value.
void AttendanceIndexViewController::loadReportAuth()
{
    std::optional<qint64> role;
    if (roleGrantsRights(&role)) {
        m_hasReportAuth = true;
        return;
    }
    QPointer<AttendanceIndexViewController> self(this);
    sendIndexRequest(
        ServiceParam::param(kReportRight, company()),
        [self](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (self)
                self->m_hasReportAuth = AttendAutoSignIn::answerObject(answer).value(QStringLiteral("ret")).toInt() == 1;
        },
        [](const std::shared_ptr<PelmoResponseModel> &) {});
}

void AttendanceIndexViewController::setRightItems()
{
    QPointer<AttendanceIndexViewController> self(this);
    const QImage menuImage = PelmoImage::imageNamed(QStringLiteral("title_btn_menu_normal"));
    const auto openMenu = [self] {
        if (self)
            self->showMenu();
    };
    m_menuItem = menuImage.isNull() ? new BarButtonItem(QStringLiteral("更多"), openMenu, this)
                                    : new BarButtonItem(QIcon(QPixmap::fromImage(menuImage)), openMenu, this);
    m_manageBtn = new Button(QStringLiteral("管理"));
    // The bar's text keys keep their size at every chosen size, under the
    // bar's title; the whole 40 points for the title, which the default
    // insets would elide.
    m_manageBtn->setContentEdgeInsets(QMargins());
    m_manageBtn->setTitleFont(UIStyle::font(15));
    m_manageBtn->setFixedSize(qMax(40, UIStyle::textWidth(m_manageBtn->font(), m_manageBtn->titleForState(Button::Normal))), 44);
    m_manageBtn->setTitleColor(Qt::white);
    m_manageBtn->setAction([self] {
        if (self)
            self->manageRules();
    });
    m_manageItem = new BarButtonItem(m_manageBtn, this);
    // Puts the menu key on the bar at once; the manage key is added later if the right is
    // confirmed.
    setCanManage(false);

    std::optional<qint64> role;
    if (roleGrantsRights(&role)) {
        setCanManage(true);
        return;
    }
    if (!role)
        return;
    sendIndexRequest(
        ServiceParam::param(kManageRight, company()),
        [self](const std::shared_ptr<PelmoResponseModel> &answer) {
            // Here ret 0 grants the right, unlike the report right and the device check, where 1
            // means yes.
            if (self)
                self->setCanManage(AttendAutoSignIn::answerObject(answer).value(QStringLiteral("ret")).toInt() == 0);
        },
        [self](const std::shared_ptr<PelmoResponseModel> &answer) {
            if (self && answer && !answer->msg.isEmpty())
                DialogUtil::sharedInstance()->showDlgTextOnly(self, answer->msg);
        });
}

// Keeps the right and rebuilds the bar's right side. The whole list is set anew, so the manage key
// also disappears when the right is withdrawn.
void AttendanceIndexViewController::setCanManage(bool canManage)
{
    m_canManage = canManage;
    // Offered once the administration screen is part of the build.
    QList<BarButtonItem *> items{m_menuItem};
    if (canManage && ControllerManager::contains(kRuleSetting))
        items << m_manageItem;
    navigationItem()->setRightBarButtonItems(items);
}

void AttendanceIndexViewController::manageRules()
{
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(kRuleSetting);
    if (screen && navigationController())
        navigationController()->pushViewController(screen, true);
    else
        delete screen;
}

void AttendanceIndexViewController::openRulesManage()
{
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(kRulesManage);
    if (!screen)
        return;
    screen->setProperty("addNewRule", true);
    if (navigationController())
        navigationController()->pushViewController(screen, false);
    else
        delete screen;
}

void AttendanceIndexViewController::kuaijiedakaClick()
{
    openSettings();
}

// Opens the punch settings with the data at hand and takes the changes back through the back
// callback, which updates m_settingData and the automatic punch button without a new request.
void AttendanceIndexViewController::openSettings()
{
    auto *screen = new AttendKuaijieViewController();
    UIViewControllerPelmo::setCoId(screen, company());
    screen->setSettingData(m_settingData);
    // Type 2 is set only when today's rule is loaded and has two pairs; otherwise the screen keeps
    // its own default.
    if (m_ruleData && m_ruleData->attendType.toInt() == 2)
        screen->setType(2);
    QPointer<AttendanceIndexViewController> self(this);
    screen->setBackActionCallback([self](const QVariant &object) {
        if (!self)
            return;
        const QVariantMap back = object.toMap();
        const auto data = back.value(QStringLiteral("data")).value<QVRJsonModelPtr>();
        if (auto setting = std::dynamic_pointer_cast<AttendSettingData>(data))
            self->m_settingData = setting;
        self->drawDakaBtn(back.value(QStringLiteral("isOn")).toBool());
    });
    if (navigationController())
        navigationController()->pushViewController(screen, true);
    else
        delete screen;
}
