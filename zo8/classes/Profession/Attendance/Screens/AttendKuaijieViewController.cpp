/*
 * Edits one reminder setting in a table of fixed cells and sends it to the server when the user
 * leaves. The constructor builds the cells, and viewDidLoad fills them through showSetting, from
 * the copy handed in or from a server answer. A reminder switch runs switched and a picked time
 * runs chooseTime; both write to m_setting, mark the change and redraw from the record. backAction
 * then closes at once or passes to save, which reads the switches back and closes the screen when
 * the server answers. Targets 1 to 4 number the reminder rows, and together with m_type they
 * decide which fields of the record a row edits.
 */
#include "AttendKuaijieViewController.h"

#include "utils/ChosenFontScale.h"

#include "Profession/Attendance/AttendAutoSignIn.h"
#include "Profession/Attendance/Model/AttendSettingData.h"
#include "AttendPickerPane.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "UIKit/DialogUtil.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/OptionPicker.h"
#include "ui/Switch.h"
#include "ui/TableView.h"
#include "ui/TableViewCell.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QFontMetrics>
#include <QSignalBlocker>
#include <QVBoxLayout>

namespace {

constexpr int kOn = int(AttendSettingData::kOn);
constexpr int kOff = int(AttendSettingData::kOff);

// Indexed by target - 1, the same order as m_cells, m_switches and m_labels.
const QString kRowTitles[] = {QStringLiteral("上班提醒"), QStringLiteral("下班提醒"), QStringLiteral("下午上班提醒"),
                              QStringLiteral("下午下班提醒")};

// A reminder row: its minutes stand right, by the switch, at the row's
// width. Where the title and the minutes do not stand side by side (a
// narrow window at a grown size) the minutes take a line of their own under
// the title and the row grows by it.
class RemindCell : public TableViewCell {
public:
    static constexpr int kHeight = 44;

    RemindCell(const QString &identifier, QWidget *parent)
        : TableViewCell(CellStyle::Default, identifier, parent), m_time(new Label(contentView()))
    {
        m_time->setTextColor(QColor(0x99, 0x99, 0x99));
        m_time->setTextFont(ChosenFontScale::font(14));
        m_time->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        m_time->hide();
        // Minutes that grow in a row of the same size get no resize.
        connect(m_time, &Label::textChanged, this, [this] { layoutSubviews(); });
    }
    Label *time() const { return m_time; }

    // The row's height at the table's width.
    int heightAt(int width)
    {
        // A width of 0 means the table's width is not known, so the cell measures at the width it
        // already has.
        if (width > 0 && width != this->width())
            resize(width, this->height());
        // A row not shown yet gets its resize event only when it shows:
        // measure from the content's width at the width it will have.
        layoutSubviews();
        if (!ownLine())
            return kHeight;
        // Both lines, the gap and the padding, but never under the normal height: font lines of 20
        // and 17 give 12 + 20 + 2 + 17 = 51, while 16 and 12 give 42 and so 44.
        return qMax(kHeight, 2 * kPadding + lineOf(textLabel()) + kLineGap + lineOf(m_time));
    }

protected:
    void layoutSubviews() override
    {
        // The base layout has to run first: the title's rectangle is read from its result, and the
        // code below narrows or moves the title from there.
        TableViewCell::layoutSubviews();
        const QRect title = textLabel()->geometry();
        const int right = contentView()->width() - kGap;
        // The minutes get the width they ask for, capped at the space from the title's left edge
        // to the right margin; qMax keeps a very narrow cell from giving a negative width.
        const int width = qMin(m_time->sizeHint().width(), qMax(0, right - title.left()));
        if (ownLine()) {
            const int titleLine = lineOf(textLabel());
            // Centres the two lines as a block in the cell; a cell lower than the block starts it
            // at 0 instead of above its edge.
            const int top = qMax(0, (height() - titleLine - kLineGap - lineOf(m_time)) / 2);
            textLabel()->setGeometry(title.left(), top, qMax(0, right - title.left()), titleLine);
            m_time->setGeometry(right - width, top + titleLine + kLineGap, width, lineOf(m_time));
            return;
        }
        // Side by side, the minutes take the full height at the right and the title ends kGap
        // before them. With the minutes hidden the title keeps the base layout's width.
        m_time->setGeometry(right - width, 0, width, contentView()->height());
        if (!m_time->isHidden())
            textLabel()->setGeometry(title.left(), title.top(), qMax(0, right - width - kGap - title.left()),
                                     title.height());
    }

private:
    static constexpr int kGap = 8;
    static constexpr int kPadding = 6;
    static constexpr int kLineGap = 2;

    static int lineOf(const Label *label) { return QFontMetrics(label->font()).height(); }

    // Shown minutes that do not fit beside the title.
    bool ownLine() const
    {
        if (m_time->isHidden() || m_time->text().isEmpty())
            return false;
        // Measures the texts, not the labels' present geometry, so the answer does not depend on
        // an earlier layout. With a content width of 300 and the title at 15 the room is 277: a
        // title of 150 and minutes of 120 need 278 with the gap and take two lines.
        const int room = contentView()->width() - kGap - textLabel()->geometry().left();
        return UIStyle::textWidth(textLabel()->font(), textLabel()->text()) + kGap
                   + UIStyle::textWidth(m_time->font(), m_time->text())
               > room;
    }

    Label *m_time;
};

// Sets a switch from the record with its signals blocked until the function returns, so that no
// connected slot takes the new state for the user's change. The repaint is asked for explicitly.
void setQuietly(Switch *toggle, bool on)
{
    const QSignalBlocker quiet(toggle);
    toggle->setOn(on);
    toggle->update();
}

}  // namespace

AttendKuaijieViewController::AttendKuaijieViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Grouped, parent), m_pane(new AttendPickerPane(this))
{
    // The table may ask for rows before the screen loads.
    buildCells();
}

AttendKuaijieViewController::~AttendKuaijieViewController() = default;

// Replaces the record without touching the rows; they follow at the next showSetting. A null
// setting clears the record, which makes viewDidLoad ask the server for one.
void AttendKuaijieViewController::setSettingData(const std::shared_ptr<AttendSettingData> &setting)
{
    if (!setting) {
        m_setting.reset();
        return;
    }
    // A copy: the opener's record changes only through a successful save.
    m_setting = std::make_shared<AttendSettingData>();
    m_setting->copyData(*setting);
}

const QStringList &AttendKuaijieViewController::minuteArr()
{
    // Built once, at the first call: twelve entries from "5" to "60", so row r stands for (r + 1)
    // * 5 minutes. showPicker relies on this spacing to turn minutes back into a row.
    static const QStringList minutes = [] {
        QStringList out;
        for (int m = 5; m <= 60; m += 5)
            out << QString::number(m);
        return out;
    }();
    return minutes;
}

void AttendKuaijieViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("打卡提醒设置"));
    tableView()->setTableFooterView(new QWidget());
    if (m_setting) {
        showSetting();
        return;
    }
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    // The answer may come after the screen is gone, so the callback holds a guarded pointer and
    // checks it before any use.
    QPointer<AttendKuaijieViewController> self(this);
    network->baseNetworkTask(
        ServiceParam::param(kLoadSetting, company()),
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            const QVariantMap object = AttendAutoSignIn::answerObject(response);
            self->m_setting = QVRJsonModel::objectFromDictionary<AttendSettingData>(object);
            self->showSetting();
        },
        [](const QVRResponsePtr &) {});
}

void AttendKuaijieViewController::buildCells()
{
    QPointer<AttendKuaijieViewController> self(this);
    // The cells wait in a hidden holder until the table takes them: the
    // afternoon rows of one shift never reach it and must not show.
    auto *holder = new QWidget(this);
    holder->hide();
    m_autoCell = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("attendAutoCell"), holder);
    m_autoCell->textLabel()->setText(QStringLiteral("自动打卡"));
    m_autoCell->setSelectionStyle(TableViewCell::SelectionStyle::None);
    m_auto = new Switch(m_autoCell);
    m_autoCell->setAccessoryView(m_auto);
    // Writes straight to the record without a redraw, since no other row depends on this switch.
    // The change is marked even while no record is there, so leaving still saves.
    m_auto->setValueChangedHandler([self](bool on) {
        if (!self)
            return;
        self->m_dataChanged = true;
        if (self->m_setting)
            self->m_setting->isAuto = on ? kOn : kOff;
    });
    for (int target = 1; target <= 4; ++target) {
        auto *cell = new RemindCell(QStringLiteral("attendRemindCell%1").arg(target), holder);
        cell->textLabel()->setText(kRowTitles[target - 1]);
        auto *toggle = new Switch(cell);
        cell->setAccessoryView(toggle);
        Label *label = cell->time();
        toggle->setValueChangedHandler([self, target](bool on) {
            if (self)
                self->switched(target, on);
        });
        // The three lists grow together, one entry for each target, which is what lets target - 1
        // find a row's cell, switch and label. heightForRow also relies on m_cells holding nothing
        // but RemindCell objects.
        m_cells << cell;
        m_switches << toggle;
        m_labels << label;
    }
}

QString AttendKuaijieViewController::company() const
{
    // Opened without one, the screen works for the current company.
    const QString coId = UIViewControllerPelmo::coId(this);
    return coId.isEmpty() ? PelmoMainModule::mainModule()->coId() : coId;
}

OptionPicker *AttendKuaijieViewController::pickerView() const
{
    return m_pane->picker();
}

// Targets outside 1 to 4 give null, as value() returns a default for an index out of range; the
// same holds for timeLabel.
Switch *AttendKuaijieViewController::remindSwitch(int target) const
{
    return m_switches.value(target - 1);
}

Label *AttendKuaijieViewController::timeLabel(int target) const
{
    return m_labels.value(target - 1);
}

// Points into m_setting, so the result must not be kept once the record is replaced; it is null
// while there is no record. Row 2 is the noon off duty with two shifts and the day's with one, so
// targets 2 and 4 reach the same field only when m_type is not 2.
qint64 *AttendKuaijieViewController::minutesOf(int target) const
{
    if (!m_setting)
        return nullptr;
    switch (target) {
    case 1: return &m_setting->onTime;
    case 2: return m_type == 2 ? &m_setting->offTimeNoon : &m_setting->offTime;
    case 3: return &m_setting->onTimeNoon;
    default: return &m_setting->offTime;
    }
}

// Brings all switches and minute labels in line with the record; without a record the rows stay as
// they are.
void AttendKuaijieViewController::showSetting()
{
    if (!m_setting)
        return;
    setQuietly(m_auto, m_setting->isAuto == kOn);
    const auto show = [this](int target, qint64 flag, const QString &format, qint64 minutes) {
        const bool on = flag == kOn;
        setQuietly(remindSwitch(target), on);
        // Shown first, so the row laid out for the new text makes room for it.
        timeLabel(target)->setVisible(on);
        timeLabel(target)->setText(format.arg(minutes));
    };
    const QString before = QStringLiteral("上班前%1分钟");
    const QString after = QStringLiteral("下班后%1分钟");
    show(1, m_setting->remindOn, before, m_setting->onTime);
    show(2, m_setting->remindOffNoon, after, m_setting->offTimeNoon);
    // The order of these calls matters with one shift: row 2 was filled with the noon values
    // above, and the last call overwrites it with the day's off duty. With two shifts that call
    // fills row 4 and row 2 keeps noon.
    show(3, m_setting->remindOnNoon, before, m_setting->onTimeNoon);
    // The day's off duty: its own row with two shifts, else section 1 row 1.
    show(m_type == 2 ? 4 : 2, m_setting->remindOff, after, m_setting->offTime);
    // A row whose minutes came or went may change its height.
    tableView()->reloadData();
}

void AttendKuaijieViewController::switched(int target, bool on)
{
    // Marked before the record is looked at, so a switch turned without a record still leads to a
    // save.
    m_dataChanged = true;
    if (!m_setting)
        return;
    qint64 *flag = nullptr;
    switch (target) {
    case 1: flag = &m_setting->remindOn; break;
    case 2: flag = m_type == 2 ? &m_setting->remindOffNoon : &m_setting->remindOff; break;
    case 3: flag = &m_setting->remindOnNoon; break;
    default: flag = &m_setting->remindOff; break;
    }
    *flag = on ? kOn : kOff;
    // Turning a reminder on starts it at 10 minutes, whatever it held before. The picker opened
    // below may change that; closing it by a tap on the backdrop leaves the 10.
    if (on)
        *minutesOf(target) = 10;
    showSetting();
    if (on)
        showPicker(target);
}

void AttendKuaijieViewController::showPicker(int target)
{
    // Remembered for chooseTime, which runs later from the confirm button and has no other way to
    // know the row.
    m_chooseRTime = target;
    qint64 *minutes = minutesOf(target);
    // Zero is what save leaves for an off reminder; it becomes 10 here, so the wheel opens on a
    // real choice.
    if (minutes && *minutes < 1)
        *minutes = 10;
    QWidget *host = Window::keyWindow();
    m_pane->show(host ? host : window(), {minuteArr()}, [this] { chooseTime(); });
    // Above an hour the wheel has no row: it opens on its last one.
    const qint64 value = minutes ? *minutes : 10;
    // Integer division finds the row: 30 gives 30 / 5 - 1 = 5, the entry "30"; 7 gives row 0, "5";
    // 90 gives 17, held to row 11, "60". The bounds also keep values under 5 from giving row -1.
    if (OptionPicker *wheel = m_pane->picker())
        wheel->selectRow(int(qBound<qint64>(0, value / 5 - 1, minuteArr().size() - 1)), 0);
}

// Reads the wheel before hidePicker, because closing the pane clears its picker pointer. Row 3
// stores 20; a row outside the list stores 10.
void AttendKuaijieViewController::chooseTime()
{
    m_dataChanged = true;
    if (qint64 *minutes = minutesOf(m_chooseRTime); minutes && m_pane->picker())
        *minutes = minuteArr().value(m_pane->picker()->selectedRow(0), QStringLiteral("10")).toLongLong();
    showSetting();
    hidePicker();
}

void AttendKuaijieViewController::hidePicker()
{
    m_pane->close();
}

bool AttendKuaijieViewController::pickerShown() const
{
    return m_pane->isShown();
}

// After an edit the screen stays open here, and the answer to the save closes it.
void AttendKuaijieViewController::backAction()
{
    if (!m_dataChanged) {
        BaseTableViewController::backAction();
        return;
    }
    save();
}

void AttendKuaijieViewController::save()
{
    // The record's pointer is shared with the reply's callback, which keeps the record alive until
    // then and hands on the values as sent.
    auto setting = m_setting ? m_setting : std::make_shared<AttendSettingData>();
    auto param = ServiceParam::param(kSaveSetting, company());
    const bool autoOn = m_auto->isOn();
    param->put(QStringLiteral("isAuto"), autoOn ? QStringLiteral("1") : QStringLiteral("2"));
    setting->isAuto = autoOn ? kOn : kOff;
    // Reads the switch, not the record; an off reminder keeps no minutes.
    const auto field = [&](int target, const char *flagKey, qint64 &flag, const char *minutesKey, qint64 &minutes) {
        const bool on = remindSwitch(target)->isOn();
        param->put(QLatin1String(flagKey), on ? QStringLiteral("1") : QStringLiteral("2"));
        flag = on ? kOn : kOff;
        if (on)
            param->put(QLatin1String(minutesKey), QString::number(minutes));
        else
            minutes = 0;
    };
    field(1, "onRemind", setting->remindOn, "onTime", setting->onTime);
    // The request's keys follow the shift rule: with one shift the second row is sent as the day's
    // off duty and the noon keys are left out.
    if (m_type == 2) {
        field(2, "offRemindNoon", setting->remindOffNoon, "offTimeNoon", setting->offTimeNoon);
        field(3, "onRemindNoon", setting->remindOnNoon, "onTimeNoon", setting->onTimeNoon);
        field(4, "offRemind", setting->remindOff, "offTime", setting->offTime);
    } else {
        field(2, "offRemind", setting->remindOff, "offTime", setting->offTime);
    }
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!network)
        return;
    QPointer<AttendKuaijieViewController> self(this);
    network->baseNetworkTask(
        param,
        [self, setting, autoOn](const QVRResponsePtr &) {
            if (!self)
                return;
            if (const auto callback = self->backActionCallback())
                callback(QVariantMap{{QStringLiteral("isOn"), autoOn},
                                     {QStringLiteral("data"), QVariant::fromValue(QVRJsonModelPtr(setting))}});
            AttendSettingData::storeForCurrentMember(setting);
            AttendAutoSignIn::clearUserDefaultsWithDate(AttendAutoSignIn::today(), QString());
            AttendAutoSignIn::addNoti();
            // The qualified call skips this class's own backAction; m_dataChanged is still true,
            // so that one would start another save.
            self->BaseTableViewController::backAction();
        },
        [self](const QVRResponsePtr &response) {
            if (!self)
                return;
            // The window is taken before leaving, because the message is shown on it after the
            // screen has been told to go back.
            QWidget *view = self->window();
            self->BaseTableViewController::backAction();
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            if (answer && !answer->msg.isEmpty())
                DialogUtil::sharedInstance()->showDlgTextOnly(view, answer->msg);
        });
}

int AttendKuaijieViewController::numberOfSections(TableView *)
{
    return 3;
}

int AttendKuaijieViewController::numberOfRowsInSection(TableView *, int section)
{
    // One shift: no rows after noon.
    if (section == 2 && m_type != 2)
        return 0;
    return section == 0 ? 1 : 2;
}

TableViewCell *AttendKuaijieViewController::cellForRow(TableView *tableView, const IndexPath &indexPath)
{
    // Two rows to a section: section 1 gives indexes 0 and 1, section 2 gives 2 and 3, so section
    // 2 row 1 is target 4.
    TableViewCell *cell = indexPath.section == 0 ? m_autoCell : m_cells.value((indexPath.section - 1) * 2 + indexPath.row);
    // The table hands recycled cells back by their identifier; these are kept.
    if (cell)
        tableView->dequeueReusableCell(cell->reuseIdentifier());
    return cell;
}

int AttendKuaijieViewController::heightForRow(TableView *tableView, const IndexPath &indexPath)
{
    if (indexPath.section == 0)
        return RemindCell::kHeight;
    // The cast holds because buildCells puts only RemindCell objects in the list; the automatic
    // clock-in cell is a plain one and was answered for above.
    auto *cell = static_cast<RemindCell *>(m_cells.value((indexPath.section - 1) * 2 + indexPath.row));
    return cell ? cell->heightAt(tableView ? tableView->width() : 0) : RemindCell::kHeight;
}

int AttendKuaijieViewController::heightForHeaderInSection(TableView *, int section)
{
    return section == 0 ? 20 : 1;
}

namespace {

const QString kNote = QStringLiteral("上班前后2小时内，如果定位信息符合打卡要求，在软件启动时自动完成打卡");
constexpr int kNoteInset = 10;

// The note's two lines of 12 points: 44 at the standard size, higher by
// what both lines grow at the chosen size, and by any line more that a
// narrow table needs.
int noteHeight(const TableView *table)
{
    const int designed = 44 + 2 * (ChosenFontScale::grown(22, 12) - 22);
    // Must match the footer's side margins, or the wrapped lines counted here would differ from
    // those drawn. A table without a width yet is measured at the phone's width.
    const int width = (table && table->width() > 0 ? table->width() : Window::kPhoneWidth) - 2 * kNoteInset;
    const QRect lines = QFontMetrics(ChosenFontScale::font(12)).boundingRect(QRect(0, 0, width, 10000),
                                                                             Qt::TextWordWrap, kNote);
    // The larger of the two wins: if grown(22, 12) were 26, the design height would be 44 + 2 * 4
    // = 52, and text wrapped to 60 would raise it to 62.
    return qMax(designed, lines.height() + 2);
}

}  // namespace

int AttendKuaijieViewController::heightForFooterInSection(TableView *tableView, int section)
{
    return section == 0 ? noteHeight(tableView) : 0;
}

QWidget *AttendKuaijieViewController::viewForFooterInSection(TableView *, int section)
{
    if (section != 0)
        return nullptr;
    // Made anew at each call and returned without a parent; the label and layout belong to the
    // footer and go with it.
    auto *footer = new QWidget();
    auto *label = new Label(footer);
    label->setText(kNote);
    label->setTextFont(ChosenFontScale::font(12));
    label->setTextColor(QColor(0x99, 0x99, 0x99));
    label->setNumberOfLines(0);
    // The note takes the footer's width, whatever the window's.
    auto *layout = new QVBoxLayout(footer);
    layout->setContentsMargins(kNoteInset, 0, kNoteInset, 0);
    layout->addWidget(label);
    return footer;
}

// Maps a reminder row to its target, 1 and 2 in section 1, 3 and 4 in section 2. The automatic
// clock-in row has no minutes and opens nothing.
void AttendKuaijieViewController::didSelectRow(TableView *tableView, const IndexPath &indexPath)
{
    tableView->deselectRow(indexPath, true);
    if (indexPath.section == 1)
        showPicker(indexPath.row == 0 ? 1 : 2);
    else if (indexPath.section == 2 && m_type == 2)
        showPicker(indexPath.row == 0 ? 3 : 4);
}
