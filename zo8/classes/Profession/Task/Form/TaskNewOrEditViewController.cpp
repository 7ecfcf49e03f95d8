/*
 * Shows the task form and sends what it holds, either as a new task or as changes to a loaded one.
 * viewDidLoad builds the single cell, then fills a fresh record with defaults or asks the server
 * for the task; m_task is that record. The option buttons change it directly or through pushed
 * screens that hand it back, and UpdateDisplayBtn then redraws the option row from it. The voice
 * panel reports through the ZTVoiceRecord callbacks, whose m_isVoice flag blocks options and
 * publishing. btnPublishAction lets publishRequest turn record, text and files into a request,
 * queues it in the outbox and closes the form before the answer comes.
 */
#include "TaskNewOrEditViewController.h"

#include "utils/ChosenFontScale.h"

#include "TaskFieldScreens.h"

#include "Profession/FileTransfer/Model/FileUploadRequest.h"
#include "Profession/Message/Sender/PelmoMsgSenderModule.h"
#include "Profession/Message/Sender/PelmoOutboxFailures.h"
#include "Profession/Task/Lists/TaskListRequests.h"
#include "Profession/Task/Model/TaskData.h"
#include "Profession/Task/TaskModule.h"
#include "Profession/Voice/RecordAudio.h"
#include "Profession/Voice/ZTVoiceView.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/File/PelmoFileModel.h"
#include "Core/Model/Message/PelmoMsgSenderModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "Foundation/NSStrUtil.h"
#include "Foundation/QVRJsonReader.h"
#include "UIKit/QVRScreen.h"
#include "component/control/attach/QVRAddFileSubView.h"

#include "foundation/Log.h"
#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/TableViewCell.h"
#include "ui/TextView.h"
#include "ui/UIStyle.h"
#include "ui/Window.h"

#include <QDateTime>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QResizeEvent>
#include <QScrollBar>
#include <algorithm>
#include <cmath>

namespace {

// heightForRow counts these two heights as the literal 135 (90 + 45), so a change here has to be
// made there too.
constexpr int kTextHeight = 90;
constexpr int kButtonRowHeight = 45;
// The option row: icons, the room from an icon to its caption, from one
// option to the next, and from the box's sides.
constexpr int kOptionSide = 36;
constexpr int kCaptionGap = 4;
constexpr int kOptionGap = 12;
constexpr int kRowMargin = 5;

// The participants' member ids: the server sends people objects (as an
// array or its JSON text); the form keeps ids joined with ",".
QString participantIds(const QString &tMans)
{
    const QString text = tMans.trimmed();
    // Text that is no JSON array counts as ids already joined and goes back trimmed: " 12,15 "
    // gives "12,15".
    if (!text.startsWith(QLatin1Char('[')))
        return text.isEmpty() ? QString() : text;
    QStringList mids;
    for (const QVariant &item : QVRJsonReader::parse(QStringView(text)).toList()) {
        // An element may be an object with a "mid" or a bare id, and one that yields no id is
        // dropped: [{"mid":"7"},{"name":"x"},"9"] becomes "7,9".
        const QString mid = item.typeId() == QMetaType::QVariantMap ? item.toMap().value(QStringLiteral("mid")).toString()
                                                                     : item.toString();
        if (!mid.isEmpty())
            mids << mid;
    }
    return mids.isEmpty() ? QString() : mids.join(QLatin1Char(','));
}

void setLook(Button *button, const QString &image, bool lit)
{
    button->setImage(QPixmap::fromImage(PelmoImage::imageNamed(lit ? image + QStringLiteral("_s") : image)));
    // The lit state is also kept in the object name, behind a colon. Only the part before the
    // colon is reused, so repeated calls turn "btnTime:lit" into "btnTime" or "btnTime:lit" again
    // and never pile up suffixes.
    button->setObjectName(button->objectName().section(QLatin1Char(':'), 0, 0) + (lit ? QStringLiteral(":lit") : QString()));
}

// One factory shared by all forms, created on first use and empty until setRecorderFactory fills
// it. viewDidLoad reads it once per form, so a factory set later does not reach a form already
// loaded.
std::function<RecordAudio *(QObject *)> &recorderFactory()
{
    static std::function<RecordAudio *(QObject *)> factory;
    return factory;
}

}  // namespace

void TaskNewOrEditViewController::setRecorderFactory(std::function<RecordAudio *(QObject *owner)> factory)
{
    recorderFactory() = std::move(factory);
}

TaskNewOrEditViewController::TaskNewOrEditViewController(QWidget *parent)
    : BaseTableViewController(TableView::Style::Plain, parent)
{
    setObjectName(kIdentifier);
}

TaskNewOrEditViewController::~TaskNewOrEditViewController()
{
    // The dimming layer is a child of the window, not of this screen, so destroying the form would
    // otherwise leave it lying over the window.
    removeVoiceBackView();
}

ZTVoiceView *TaskNewOrEditViewController::voiceView() const
{
    return m_voiceView;
}

QVariant TaskNewOrEditViewController::taskPidValue() const
{
    // Wrapped as the base model pointer, the form in which this code hands records through
    // QVariant properties.
    return m_taskPid ? QVariant::fromValue(QVRJsonModelPtr(m_taskPid)) : QVariant();
}

void TaskNewOrEditViewController::setTaskPidValue(const QVariant &value)
{
    // A value that holds no TaskData gives null here and so clears the parent task.
    m_taskPid = std::dynamic_pointer_cast<TaskData>(QVRJsonModel::modelFromValue(value));
}

QString TaskNewOrEditViewController::companyId() const
{
    return UIViewControllerPelmo::coId(this);
}

void TaskNewOrEditViewController::setCompanyId(const QString &coId)
{
    UIViewControllerPelmo::setCoId(this, coId);
}

QString TaskNewOrEditViewController::provisionalTkId(const QString &coId)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    QVRDBHelper *db = hub ? hub->dbModule() : nullptr;
    // Adding 0 makes the database sort the ids as numbers; as text "9" would come before "10". A
    // highest stored id of 41 gives "42", and no stored task, or no database, gives "1". The id
    // only serves until the publish answer brings the server's own.
    const auto highest = db ? db->searchSingle<TaskData>(QVRDBWhere(QStringLiteral("coId=? and userMid=?"), {coId, hub->mid()}),
                                                        QStringLiteral("tkId+0 desc"))
                            : nullptr;
    // Task ids pass 32 bits.
    return QString::number((highest ? highest->tkId.toLongLong() : 0) + 1);
}

void TaskNewOrEditViewController::viewDidLoad()
{
    BaseTableViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    // A chat message gives no company: the session's current one.
    if (companyId().isEmpty())
        setCompanyId(PelmoMainModuleProtocol::currentCoId());
    // Has to come before any record is shown: configuration and UpdateDisplayBtn return without
    // effect while the widgets do not exist.
    build();
    QPointer<TaskNewOrEditViewController> self(this);
    UIViewControllerPelmo::setRightBtn(this, QStringLiteral("发布"), [self] {
        if (self)
            self->btnPublishAction();
    });
    // An edit gets no voice panel, and m_task stays null until loadTask's answer arrives, so the
    // option buttons do nothing up to then.
    if (isEdit()) {
        navigationItem()->setTitle(QStringLiteral("编辑任务"));
        loadTask();
        return;
    }
    navigationItem()->setTitle(QStringLiteral("发布新任务"));
    auto task = std::make_shared<TaskData>();
    const QString mid = PelmoMainModule::mainModule()->mid();
    const QString coId = companyId();
    task->originType = m_souceType;
    task->originObject = m_source;
    task->vb = defaultVb();
    task->cDate = QString::number(QDateTime::currentMSecsSinceEpoch());
    // The same string as cDate on purpose: UpdateDisplayBtn takes a difference between the two as
    // a begin time the user has chosen and lights the time button.
    task->bDate = task->cDate;
    task->mid = mid;
    task->cId = mid;
    // The user starts as principal, which UpdateDisplayBtn treats as no choice made, so the people
    // button stays unlit.
    task->prinId = mid;
    task->setCoId(coId);
    task->tkId = provisionalTkId(coId);
    task->title = m_name;
    // Set before configuration, which writes the participants into m_task and not into its
    // argument.
    m_task = task;
    configuration(task);
    UpdateDisplayBtn(task);

    m_voiceView = new ZTVoiceView();
    m_voiceView->setObjectName(QStringLiteral("voiceView"));
    m_voiceView->setDelegate(this);
    if (recorderFactory())
        m_voiceView->setRecorder(recorderFactory()(m_voiceView));
    const int width = QVRScreen::width();
    m_voiceView->showInView(m_footView, QRect(0, kVoiceTop, width, ZTVoiceView::kHeight), {});
    // build gave the footer a height of 1; only a new task enlarges it, to make room for the
    // panel.
    m_footView->setFixedHeight(kVoiceTop + ZTVoiceView::kHeight);
    tableView()->setTableFooterView(m_footView);
}

void TaskNewOrEditViewController::viewWillAppear(bool animated)
{
    BaseTableViewController::viewWillAppear(animated);
    // The reload asks cellForRow again, which lays the form out afresh, so a width that changed
    // while another screen was in front is picked up on return.
    tableView()->reloadData();
}

void TaskNewOrEditViewController::build()
{
    // The cell is made once and returned for every request of the table, so it needs an owner of
    // its own. The hidden keeper is a child of this screen and holds it from the start.
    auto *keeper = new QWidget(this);
    keeper->hide();
    m_cellName = new TableViewCell(TableViewCell::CellStyle::Default, QStringLiteral("cellName"), keeper);
    m_cellName->setObjectName(QStringLiteral("cellName"));
    m_backView = new QWidget(m_cellName->contentView());
    m_backView->setObjectName(QStringLiteral("backView"));
    m_backView->setAttribute(Qt::WA_StyledBackground);
    m_backView->setStyleSheet(QStringLiteral("#backView{background:white;border:1px solid #E6E6E6;border-radius:2px;}"));

    m_textName = new TextView(m_backView);
    m_textName->setObjectName(QStringLiteral("textName"));
    m_textName->setPlaceholder(QStringLiteral("输入任务描述"));
    m_textName->setTextFont(ChosenFontScale::font(15));
    m_textName->setFrameShape(QFrame::NoFrame);

    m_addFileControl = new QVRAddFileSubView(m_backView);
    m_addFileControl->setObjectName(QStringLiteral("addFileControl"));
    m_addFileControl->emptyShow = true;
    m_addFileControl->maxFileCount = kMaxFiles;
    m_addFileControl->controller = this;
    m_addFileControl->sw_NegativeValue = 20;
    // The callbacks below hold a guarded pointer, which turns null when the form is destroyed, so
    // a late call ends at its check.
    QPointer<TaskNewOrEditViewController> self(this);
    // Adding or removing a file can change the attachment area's height, which moves the button
    // row and changes the row height. The parts are placed first, then the table asks for the new
    // height.
    const auto relayoutForm = [self] {
        if (self) {
            self->layoutCell();
            self->tableView()->reloadData();
        }
    };
    m_addFileControl->ChangeCallback = relayoutForm;
    m_addFileControl->SelectCallback = relayoutForm;

    m_buttonRow = new QWidget(m_backView);
    m_optionLayout = new QHBoxLayout(m_buttonRow);
    m_optionLayout->setContentsMargins(kRowMargin, 0, kRowMargin, 0);
    m_optionLayout->setSpacing(0);
    // Appends one option to the row: a gap unless it is the first, the button, and a caption if a
    // label pointer is passed. The four calls below therefore leave three gaps in m_optionGaps,
    // which fitOptionRow later narrows.
    const auto option = [&](const QString &name, Label **caption, std::function<void()> action) {
        if (!m_optionLayout->isEmpty()) {
            m_optionGaps << new QSpacerItem(kOptionGap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
            m_optionLayout->addSpacerItem(m_optionGaps.last());
        }
        auto *button = new Button(m_buttonRow);
        button->setObjectName(name);
        button->setFixedSize(kOptionSide, kOptionSide);
        button->setAction(std::move(action));
        m_optionLayout->addWidget(button);
        if (caption) {
            *caption = new Label(m_buttonRow);
            (*caption)->setFont(ChosenFontScale::font(13));
            (*caption)->setTextColor(UIStyle::secondaryTextColor());
            // A caption is never squeezed into its ellipsis: the row gives
            // way elsewhere (fitOptionRow).
            (*caption)->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Preferred);
            m_optionLayout->addSpacing(kCaptionGap);
            m_optionLayout->addWidget(*caption);
            button->addCaption(*caption);
        }
        return button;
    };
    m_btnPersonnel = option(QStringLiteral("btnPersonnel"), &m_personnelLab, [self] {
        if (self)
            self->btnPersonnelAction();
    });
    m_personnelLab->setObjectName(QStringLiteral("PersonnelLab"));
    m_btnDegree = option(QStringLiteral("btnDegree"), &m_degreeLab, [self] {
        if (self)
            self->btnDegreeBtn();
    });
    m_degreeLab->setObjectName(QStringLiteral("degreeLab"));
    m_btnTime = option(QStringLiteral("btnTime"), nullptr, [self] {
        if (self)
            self->btnTimeAction();
    });
    m_btnMore = option(QStringLiteral("btnMore"), nullptr, [self] {
        if (self)
            self->btnMoreAction();
    });
    // Takes up the spare width, so the options stay together on the left.
    m_optionLayout->addStretch(1);

    m_footView = new QWidget();
    m_footView->setObjectName(QStringLiteral("footView"));
    m_footView->setFixedHeight(1);
    tableView()->setTableFooterView(m_footView);
    layoutCell();
}

void TaskNewOrEditViewController::layoutCell()
{
    // Table callbacks and resizes can come before build has made the cell.
    if (!m_cellName)
        return;
    // The form's own width once it shows (the window may have turned since
    // it was built); the screen's before.
    const int width = isVisible() ? this->width() : QVRScreen::width();
    const int inner = width - 20;
    const int files = int(m_addFileControl->height());
    m_textName->setGeometry(5, 5, inner - 10, kTextHeight - 10);
    // The file control is reloaded only when its width changes. The geometry is set first, so
    // should the reload trigger ChangeCallback, the nested layoutCell finds the width already
    // right and does not reload again.
    if (m_addFileControl->width() != inner) {
        m_addFileControl->setGeometry(0, kTextHeight, inner, files);
        m_addFileControl->reloadData();
    } else {
        m_addFileControl->setGeometry(0, kTextHeight, inner, files);
    }
    // Measured again because the reload may have wrapped the files differently and changed the
    // height; the button row and the box must follow the new value.
    const int grown = int(m_addFileControl->height());
    m_buttonRow->setGeometry(0, kTextHeight + grown, inner, kButtonRowHeight);
    m_backView->setGeometry(10, 10, inner, kTextHeight + grown + kButtonRowHeight);
    fitOptionRow();
}

void TaskNewOrEditViewController::fitOptionRow()
{
    // Both labels exist only after the second option was added, so at least one gap is present and
    // the division by the number of gaps below is never by zero.
    if (!m_optionLayout || !m_personnelLab || !m_degreeLab)
        return;
    // What the row needs with every caption whole.
    int needed = 2 * kRowMargin + 4 * kOptionSide + 2 * kCaptionGap + int(m_optionGaps.size()) * kOptionGap;
    for (const Label *caption : {m_personnelLab, m_degreeLab})
        needed += caption->sizeHint().width();
    // Short of room (a narrow window, a grown size, many participants): the
    // room between options goes first, as the icons' own blank edges still
    // keep them apart; then the box's margins.
    int shortBy = std::max(0, needed - m_buttonRow->width());
    const int gaps = int(m_optionGaps.size());
    // The missing width is split over the gaps, rounded up so that no pixel stays uncovered. The
    // fixed parts need 10 + 144 + 8 + 36 = 198; with captions of 120 together that is 318. In a
    // row of 300, 18 are missing, each of the three gaps gives 6 and the margins stay at 5.
    const int gap = std::max(0, kOptionGap - (shortBy + gaps - 1) / gaps);
    shortBy = std::max(0, shortBy - gaps * (kOptionGap - gap));
    // What the gaps could not give is halved between left and right, again rounded up. In a row of
    // 278, 40 are missing: the gaps fall to 0 and give 36, the other 4 take 2 from each margin and
    // leave 3.
    const int margin = std::max(0, kRowMargin - (shortBy + 1) / 2);
    for (QSpacerItem *item : std::as_const(m_optionGaps))
        item->changeSize(gap, 0, QSizePolicy::Fixed, QSizePolicy::Minimum);
    m_optionLayout->setContentsMargins(margin, 0, margin, 0);
    // Changing a spacer's size does not tell the layout, which would go on using its cached sizes.
    m_optionLayout->invalidate();
    // A hidden row is laid out when it shows: a caption resized while
    // hidden hears of it only then, and would stay cut for its old width.
    if (!m_buttonRow->isVisible())
        return;
    // At once, not on the next layout pass: a caption given a longer text
    // shows cut until then.
    m_optionLayout->activate();
}

void TaskNewOrEditViewController::resizeEvent(QResizeEvent *event)
{
    BaseTableViewController::resizeEvent(event);
    // Only the width affects the layout, so a mere change of height does no work. A resize may
    // also arrive before build.
    if (m_cellName && event->size().width() != event->oldSize().width()) {
        layoutCell();
        if (m_voiceView)
            m_voiceView->resize(event->size().width(), m_voiceView->height());
        tableView()->reloadData();
    }
}

TableViewCell *TaskNewOrEditViewController::cellForRow(TableView *, const IndexPath &)
{
    layoutCell();
    return m_cellName;
}

int TaskNewOrEditViewController::heightForRow(TableView *, const IndexPath &)
{
    // Matches the box in layoutCell, which starts 10 down: with 80 of attachments it is 90 + 80 +
    // 45 = 215 high and ends at 225, and this gives 135 + 80 + 10 = 225.
    return 135 + int(m_addFileControl->height()) + 10;
}

void TaskNewOrEditViewController::loadTask()
{
    auto param = ServiceParam::param(kLoadRequest);
    param->put(QStringLiteral("tkId"), m_tkId);
    param->put(QStringLiteral("coId"), companyId());
    QPointer<TaskNewOrEditViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, this,
                  [self](const QVRResponsePtr &response) {
                      const auto loaded = std::dynamic_pointer_cast<TaskData>(
                          response ? response->getSingleObject(&TaskData::staticMetaObject) : nullptr);
                      // The answer may come after the form has gone, or hold no task. Nothing
                      // changes then, and m_loaded stays false.
                      if (!self || !loaded)
                          return;
                      loaded->mid = PelmoMainModule::mainModule()->mid();
                      loaded->setCoId(self->companyId());
                      // Done before the file list is cleared below. The id of a file of type 2 is
                      // kept so that publishRequest can send it back as "voiceFileId"; if there
                      // are several, the last one counts.
                      for (const auto &file : loaded->displayFileModels()) {
                          if (file->type.toLongLong() == 2)
                              self->m_voiceUrl = file->id;
                      }
                      loaded->files.clear();
                      if (!self->m_task)
                          self->m_task = std::make_shared<TaskData>();
                      self->m_task->copyData(*loaded);
                      // Takes the text from the loaded record and puts its participants into
                      // m_task as joined ids. It has to run after copyData and before
                      // UpdateDisplayBtn, which counts people by the commas and would miscount the
                      // server's JSON.
                      self->configuration(loaded);
                      self->UpdateDisplayBtn(self->m_task);
                      // Opens the way to publishing: until this is set, btnPublishAction and
                      // publishRequest turn an edit away.
                      self->m_loaded = true;
                  },
                  [self](const QVRResponsePtr &error) {
                      // The form stays without a record: nothing to publish.
                      if (self)
                          TaskListRequests::toast(self, TaskListRequests::failureMessage(error));
                  }));
}

void TaskNewOrEditViewController::configuration(const std::shared_ptr<TaskData> &record)
{
    if (!record || !m_textName)
        return;
    m_textName->setText(record->title);
    if (m_task)
        m_task->tMans = participantIds(record->tMans);
}

void TaskNewOrEditViewController::UpdateDisplayBtn(const std::shared_ptr<TaskData> &record)
{
    if (!record || !m_btnPersonnel)
        return;
    const QString me = PelmoMainModule::mainModule()->mid();
    const int people = int(record->tMans.split(QLatin1Char(','), Qt::SkipEmptyParts).size());
    // Another principal alone lights the button too, but the number counts participants only.
    // "7,9" shows "人员(2)"; a different principal without participants shows a lit "人员" with no
    // number.
    const bool peopleLit = !record->tMans.isEmpty() || record->prinId != me;
    setLook(m_btnPersonnel, QStringLiteral("btn_renyuan"), peopleLit);
    m_personnelLab->setText(peopleLit && people > 0 ? QStringLiteral("人员(%1)").arg(people) : QStringLiteral("人员"));

    const bool urgent = record->tType == TaskData::kUrgent;
    setLook(m_btnDegree, QStringLiteral("btn_putong"), urgent);
    m_btnDegree->setSelected(urgent);
    m_degreeLab->setText(urgent ? QStringLiteral("紧急任务") : QStringLiteral("普通任务"));
    // Comes after both captions have their new text, since the fitting measures their size hints.
    fitOptionRow();

    // Lit once the begin differs from the creation time or an end is set; a fresh record has
    // neither.
    setLook(m_btnTime, QStringLiteral("btn_shijian"), record->bDate != record->cDate || !record->eDate.isEmpty());
    // Lit when the SMS flag, the remark or the visibility departs from what a new record starts
    // with; defaultVb is the value viewDidLoad gives it.
    setLook(m_btnMore, QStringLiteral("btn_gengduo"),
            record->isSms == 1 || !record->content.isEmpty() || record->vb != defaultVb());
}

void TaskNewOrEditViewController::openSubScreen(const QString &identifier)
{
    // There is no record to edit before an edit has loaded, and m_isVoice keeps other screens from
    // being pushed over the voice panel.
    if (m_isVoice || !m_task)
        return;
    ViewController *screen = ControllerManager::instantiateViewControllerWithIdentifier(identifier);
    if (!screen)
        return;
    screen->setProperty("task", QVariant::fromValue(QVRJsonModelPtr(m_task)));
    // Of the three sub-screens opened here only this one declares "pjId"; it leads on to the
    // visibility choice, whose rows depend on the project.
    if (identifier == TaskMoreListViewController::kIdentifier && !m_pjId.isEmpty())
        screen->setProperty("pjId", m_pjId);
    QPointer<TaskNewOrEditViewController> self(this);
    if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(screen))
        comm->setFinishActionCallback([self](const QVariant &value) {
            const auto record = std::dynamic_pointer_cast<TaskData>(QVRJsonModel::modelFromValue(value));
            // A value without a task leaves the record and the buttons as they were.
            if (!self || !record)
                return;
            self->m_task = record;
            self->UpdateDisplayBtn(record);
        });
    // Without a navigation stack nothing would show or take over the new screen, so it is dropped.
    if (NavigationController *nav = navigationController())
        nav->pushViewController(screen, true);
    else
        screen->deleteLater();
}

void TaskNewOrEditViewController::btnPersonnelAction()
{
    openSubScreen(TaskPersonnelListViewController::kIdentifier);
}

void TaskNewOrEditViewController::btnTimeAction()
{
    openSubScreen(TaskTimeListViewController::kIdentifier);
}

void TaskNewOrEditViewController::btnMoreAction()
{
    openSubScreen(TaskMoreListViewController::kIdentifier);
}

void TaskNewOrEditViewController::btnDegreeBtn()
{
    if (m_isVoice || !m_task)
        return;
    // Anything that is not urgent turns urgent, and urgent turns back to 1. publishRequest makes
    // the same split when it sends "2" or "1".
    m_task->tType = m_task->tType == TaskData::kUrgent ? 1 : TaskData::kUrgent;
    UpdateDisplayBtn(m_task);
}

// ---------------------------------------------------------------- voice

void TaskNewOrEditViewController::ZTVoiceRecordBeginRecord(ZTVoiceView *)
{
    // Blocks the option buttons and publishing until ZTVoiceRecordCancelRecord clears it.
    m_isVoice = true;
    // Keep the panel in view above everything the dimming covers.
    if (m_footView)
        tableView()->setContentOffsetY(qMax(0, m_footView->y() + kVoiceTop + ZTVoiceView::kHeight - tableView()->viewport()->height()));
    QWidget *window = Window::keyWindow();
    if (!window)
        window = this->window();
    // A layer left from an earlier begin is used again. As a child of the window it can also cover
    // what lies outside this screen, which is why it has to be removed by hand.
    if (!m_voiceBackView) {
        m_voiceBackView = new QWidget(window);
        m_voiceBackView->setObjectName(QStringLiteral("voiceBackView"));
        m_voiceBackView->setAttribute(Qt::WA_StyledBackground);
        m_voiceBackView->setStyleSheet(QStringLiteral("#voiceBackView{background:rgba(0,0,0,77);}"));
    }
    // Everything above the panel.
    const int panelTop = m_voiceView ? m_voiceView->mapTo(window, QPoint(0, 0)).y() : window->height();
    // The panel's top was taken after the scroll above; measured before it, the layer would end at
    // the panel's old place.
    m_voiceBackView->setGeometry(0, 0, window->width(), qMax(0, panelTop));
    m_voiceBackView->show();
    m_voiceBackView->raise();
    // The layer is sized once for the present scroll position, so the list must hold still while
    // it shows.
    tableView()->verticalScrollBar()->setEnabled(false);
}

void TaskNewOrEditViewController::ZTVoiceRecordCancelRecord(ZTVoiceView *)
{
    // Undoes each step of ZTVoiceRecordBeginRecord: the flag, the layer, the locked scroll bar and
    // the scroll position. Deleting a recording ends the same way.
    m_isVoice = false;
    removeVoiceBackView();
    tableView()->verticalScrollBar()->setEnabled(true);
    tableView()->setContentOffsetY(0);
}

void TaskNewOrEditViewController::ZTVoiceRecordDeleteRecord(ZTVoiceView *view)
{
    ZTVoiceRecordCancelRecord(view);
}

void TaskNewOrEditViewController::removeVoiceBackView()
{
    if (m_voiceBackView)
        m_voiceBackView->deleteLater();
    // Deletion is deferred, so the pointer is cleared at once: a second call finds nothing to do,
    // and the next recording makes a new layer.
    m_voiceBackView = nullptr;
}

void TaskNewOrEditViewController::backAction()
{
    // Guarded, because the base's backAction may take the panel down with it; it is cancelled only
    // if it still exists.
    QPointer<ZTVoiceView> voice = m_voiceView;
    BaseTableViewController::backAction();
    if (voice)
        voice->cancelVoiceView();
    removeVoiceBackView();
}

// ---------------------------------------------------------------- publishing

std::shared_ptr<ServiceParam> TaskNewOrEditViewController::publishRequest(std::shared_ptr<FileUploadRequest> *upload)
{
    // A null result means there is nothing to send, and neither the record nor the caller's upload
    // pointer has been touched by then.
    if (!m_task || m_isVoice)
        return nullptr;
    // An edit publishes only what was loaded: defaults would overwrite the task.
    if (isEdit() && !m_loaded)
        return nullptr;
    const QString voicePath = m_voiceView ? m_voiceView->VoiceFilePath() : QString();
    // Once there is a recording the text may be empty; an edit does not count one.
    const bool hasVoice = !isEdit() && !voicePath.isEmpty();
    QString text = m_textName->text();
    if (!hasVoice && NSStrUtil::isEmptyOrNull(text))
        return nullptr;
    TaskData &task = *m_task;
    std::shared_ptr<ServiceParam> param;
    if (isEdit()) {
        param = ServiceParam::param(kEditRequest);
        param->put(QStringLiteral("tkId"), m_tkId);
        param->put(QStringLiteral("voiceFileId"), m_voiceUrl);
    } else {
        param = ServiceParam::param(kNewRequest, companyId());
        if (hasVoice)
            param->put(QStringLiteral("isVoice"), QStringLiteral("1"));
    }
    param->put(QStringLiteral("tType"), task.tType == TaskData::kUrgent ? QStringLiteral("2") : QStringLiteral("1"));
    // Without a recording, empty text was turned away above, so this names a voice-only task by
    // "[语音]" and the current time.
    if (text.isEmpty())
        text = QStringLiteral("[语音] %1").arg(QVRTimeUtil::getTimeStr1WithoutYear(QDateTime::currentMSecsSinceEpoch()));
    // The record goes to the outbox and later to the task module as well, so it has to carry the
    // same title as the request.
    task.title = text;
    param->put(QStringLiteral("title"), text);
    param->put(QStringLiteral("prin"), task.prinId);
    param->put(QStringLiteral("isSms"), QString::number(task.isSms));
    param->put(QStringLiteral("bDate"), task.bDate);
    param->put(QStringLiteral("eDate"), task.eDate);
    param->put(QStringLiteral("vb"), QString::number(task.vb));
    param->put(QStringLiteral("tmans"), task.tMans);
    param->put(QStringLiteral("tmanNames"), task.tMans);
    param->put(QStringLiteral("content"), task.content);
    param->put(QStringLiteral("originObject"), task.originObject);
    param->put(QStringLiteral("originType"), QString::number(task.originType));
    // A parent task makes this one its child and passes on its project; m_pjId, when set, then
    // replaces that project in the record.
    if (m_taskPid) {
        param->put(QStringLiteral("prId"), m_taskPid->tkId);
        task.prId = m_taskPid->tkId;
        task.pjId = m_taskPid->pjId;
        param->put(QStringLiteral("pjId"), m_taskPid->pjId);
    }
    if (!m_pjId.isEmpty()) {
        param->put(QStringLiteral("pjId"), m_pjId);
        task.pjId = m_pjId;
    }

    QVariantList files = m_addFileControl->uploadFiles();
    if (hasVoice) {
        const float seconds = m_voiceView->second();
        param->put(QStringLiteral("vs"), QString::asprintf("%f", double(seconds)));
        // The whole-second length beside the exact one: 12.5 seconds are sent as "12.500000" in
        // "vs" and as "13" here.
        param->put(QStringLiteral("playTime"), QString::number(std::lround(seconds)));
        // The part is named by the file's own name, never its local path.
        param->putFilePath(voicePath, QFileInfo(voicePath).fileName(), QString(), QStringLiteral("uploadFile"));
        // The recording also counts as a file to upload, so a voice task gets an upload request
        // even with no attachments.
        files << voicePath;
    }
    if (upload) {
        // Clears whatever the caller passed in, so with no files the pointer comes back null.
        upload->reset();
        if (!files.isEmpty()) {
            auto request = std::make_shared<FileUploadRequest>();
            request->setCoId(companyId());
            request->source = 4;
            request->fileParamName = QStringLiteral("fiIds");
            request->setFiles(files);
            if (hasVoice) {
                auto voiceParam = ServiceParam::param(kVoiceUploadRequest);
                voiceParam->put(QStringLiteral("playTime"), QString::number(std::lround(m_voiceView->second())));
                // The same type number by which loadTask finds the voice file of a loaded task.
                voiceParam->put(QStringLiteral("fileType"), QStringLiteral("2"));
                request->setParam(voiceParam);
            } else {
                request->setParam(ServiceParam::param(kUploadRequest, companyId()));
            }
            *upload = request;
        }
    }
    return param;
}

void TaskNewOrEditViewController::btnPublishAction()
{
    if (m_isVoice)
        return;
    // These checks come before publishRequest, which would refuse empty text just as well but
    // could not tell the user why.
    if (m_voiceView && m_voiceView->record() && m_voiceView->record()->isRecording()) {
        TaskListRequests::toast(this, QStringLiteral("正在录音中~"));
        return;
    }
    if (isEdit() && !m_loaded)
        return;
    const bool hasVoice = m_voiceView && !m_voiceView->VoiceFilePath().isEmpty();
    if (!hasVoice && NSStrUtil::isEmptyOrNull(m_textName->text())) {
        TaskListRequests::toast(this, QStringLiteral("任务描述不能为空"));
        return;
    }
    std::shared_ptr<FileUploadRequest> upload;
    const auto param = publishRequest(&upload);
    const auto outbox = std::dynamic_pointer_cast<PelmoMsgSenderModule>(PelmoMainModule::mainModule()->msgSenderMoudle());
    // The form stays open here with its input kept, as nothing was queued.
    if (!param || !outbox) {
        Log::warning(QStringLiteral("tasks: nothing to publish the form with"));
        return;
    }
    const bool isNew = !isEdit();
    const qint64 kind = isNew ? kNewMsgType : kEditMsgType;
    // The answer arrives after the form is dismissed, so the callback holds the record itself and
    // never touches the form; for the same reason its failure toast goes to the key window.
    const std::shared_ptr<TaskData> task = m_task;
    outbox->sendMsg(
        param, task, [kind](const std::shared_ptr<PelmoMsgSenderModel> &entry) { entry->msgType = kind; }, upload,
        [task, isNew](bool ok, const QVRResponsePtr &answer) {
            if (!ok) {
                TaskListRequests::toast(Window::keyWindow(), PelmoOutboxFailures::failureText(answer));
                return;
            }
            const auto module = PelmoMainModule::mainModule()->taskModule();
            if (!module)
                return;
            if (!isNew) {
                // An edited task already has its server id, so the record is passed on as it is.
                module->taskHaveEdit(task);
                return;
            }
            if (const auto server = std::dynamic_pointer_cast<TaskData>(
                    answer ? answer->getSingleObject(&TaskData::staticMetaObject) : nullptr);
                server && !server->tkId.isEmpty())
                task->tkId = server->tkId;
            // Told last, once the server's id has replaced the provisional one. An answer without
            // an id leaves the provisional one in place.
            module->taskHavePublish(task);
        });
    // Cancelled only now, because publishRequest reads the recording's path and length from the
    // panel.
    if (m_voiceView)
        m_voiceView->cancelVoiceView();
    removeVoiceBackView();
    // With a navigation controller the whole stack is dismissed, not just this screen.
    if (NavigationController *nav = navigationController())
        nav->dismissViewController(true);
    else
        dismissViewController(true);
}

// Outside any namespace, as the resource's initialiser is declared there.
static void initTaskFormImages()
{
    // Qt does not register resources linked in from a static library by itself; without this call
    // the images in them would not be found.
    Q_INIT_RESOURCE(TaskFormImages);
}

// Has to run before a form is used, because openSubScreen creates its screens by these
// identifiers.
void TaskForm::registerScreens()
{
    initTaskFormImages();
    ControllerManager::registerScreen<TaskNewOrEditViewController>(TaskNewOrEditViewController::kIdentifier);
    ControllerManager::registerScreen<TaskTimeListViewController>(TaskTimeListViewController::kIdentifier);
    ControllerManager::registerScreen<TaskPersonnelListViewController>(TaskPersonnelListViewController::kIdentifier);
    ControllerManager::registerScreen<TaskMoreListViewController>(TaskMoreListViewController::kIdentifier);
    ControllerManager::registerScreen<TaskVisibilitySelectViewController>(TaskVisibilitySelectViewController::kIdentifier);
    ControllerManager::registerScreen<TaskDetailEditTitleViewController>(TaskDetailEditTitleViewController::kIdentifier);
    ControllerManager::registerScreen<TaskDetailEditRemarkViewController>(TaskDetailEditRemarkViewController::kIdentifier);
}
