/*
 * Lets the member narrow a task list by state, project and responsible person, or hide the tasks
 * that belong to projects. Choices are written straight into one TaskData, m_task, which goes to
 * the owner's block on confirming; a reset sends null instead. Recent projects and people fill up
 * to three chips each and are saved on confirming, projects as a mark in the database and people
 * as ids in the user defaults. Set-up builds the widgets first and then loads this stored state,
 * and changes of height end in layoutPanel.
 */
#include "ZTTaskScreenView.h"

#include "Profession/Contact/Picker/ContactPickerTools.h"
#include "Core/Model/Project/ProjectData.h"
#include "Profession/Task/Model/TaskData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Screens/BaseViewController.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/QVRViewControllerCommProtocol.h"
#include "Core/Storage/UserDefaultsKeyManager.h"
#include "Database/datastorage/db/QVRDBMapper.h"
#include "Foundation/QVRJsonModel.h"

#include "foundation/Log.h"
#include "foundation/UserDefaults.h"
#include "utils/ChosenFontScale.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/Switch.h"
#include "ui/ViewController.h"

namespace {
// Sizes at the standard text size. layoutPanel grows the ones that hold a heading or a chip;
// kMargin and kBottomHeight are used as they are.
constexpr int kMargin = 12;
constexpr int kRowHeight = 44;
constexpr int kChoiceHeight = 32;
constexpr int kStateHeight = 84;
constexpr int kPersonHeight = 100;
constexpr int kBottomHeight = 44;
constexpr int kHeadingPixels = 15;
constexpr int kChoicePixels = 14;

// The font as designed, without the chosen size. ChosenFontScale applies that itself, so a font
// already scaled here would be scaled twice.
QFont pixelFont(int standard)
{
    QFont font;
    font.setPixelSize(standard);
    return font;
}

// The panel's rows at the chosen size: each box designed for a heading or a
// chip grows by what that text's line grows.
int rowHeight()
{
    return ChosenFontScale::grown(kRowHeight, pixelFont(kHeadingPixels));
}

int choiceHeight()
{
    return ChosenFontScale::grown(kChoiceHeight, pixelFont(kChoicePixels));
}

// Depends on the member alone, while peopleKey below takes the company too: the people offered
// differ by company, the switch does not.
QString switchKey()
{
    return UserDefaultsKeyManager::getShowTaskInProjectKey(PelmoMainModuleProtocol::currentMid());
}

QString peopleKey()
{
    return UserDefaultsKeyManager::getTaskScreenMid(PelmoMainModuleProtocol::currentMid(),
                                                    PelmoMainModuleProtocol::currentCoId());
}

QVRDBMapper *database()
{
    // Null without a main module; the callers then skip the stored projects and go on.
    const PelmoMainModuleProtocol *hub = PelmoMainModuleProtocol::mainModule();
    return hub ? hub->dbModule() : nullptr;
}

// A plain child widget lets its parent's background through unless autoFillBackground is on, and
// behind these parts that is the panel's dimming.
void fillWhite(QWidget *widget)
{
    widget->setAutoFillBackground(true);
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, Qt::white);
    widget->setPalette(palette);
}
}  // namespace

QColor ZTTaskScreenView::selectedColor()
{
    return QColor(0x49, 0xAE, 0xF4);
}

QColor ZTTaskScreenView::unselectedColor()
{
    return QColor(0xEF, 0xF0, 0xF1);
}

// Makes a panel in two steps. The constructor builds the widgets; initViewController then creates
// the m_task that the button handlers write to and loads the recents, so a panel is not ready for
// use before both have run.
ZTTaskScreenView *ZTTaskScreenView::newZTTaskScreenView(ViewController *owner)
{
    auto *panel = new ZTTaskScreenView(owner);
    panel->initViewController(owner);
    return panel;
}

ZTTaskScreenView::ZTTaskScreenView(ViewController *owner) : QWidget(owner)
{
    setObjectName(QStringLiteral("ZTTaskScreenView"));
    // What the panel leaves free dims the list below.
    setAutoFillBackground(true);
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, QColor(0, 0, 0, 0x66));
    setPalette(palette);
    // The white sheet for the rows. m_bottom is its sibling and not its child; layoutPanel puts it
    // directly under the sheet.
    m_content = new QWidget(this);
    m_content->setObjectName(QStringLiteral("content"));
    fillWhite(m_content);

    m_stateView = new QWidget(m_content);
    makeHeading(QStringLiteral("任务状态"), m_stateView);
    // The order gives each state its number, 1 for "待接收" to 3 for "待验收", which stateBtnAction
    // stores as the status. Each of the kRecent buttons needs a title here.
    const char *const states[] = {"待接收", "待完成", "待验收"};
    for (int n = 1; n <= kRecent; ++n) {
        Button *button = makeChoice(QStringLiteral("stateBtn_%1").arg(n), m_stateView);
        button->setTitle(QString::fromUtf8(states[n - 1]));
        QPointer<ZTTaskScreenView> self(this);
        // The handlers take a tag, a base plus the button's number, and subtract the same base to
        // get the number back.
        button->setAction([self, n] {
            if (self)
                self->stateBtnAction(kStateTag + n);
        });
        m_stateBtns[size_t(n - 1)] = button;
    }

    m_switchRow = new QWidget(m_content);
    makeHeading(QStringLiteral("隐藏项目中的任务"), m_switchRow);
    m_showTaskInProject = new Switch(m_switchRow);
    m_showTaskInProject->setObjectName(QStringLiteral("showTaskInProject"));
    m_showTaskInProject->setOnTintColor(selectedColor());

    m_pjView = new QWidget(m_content);
    m_pjView->setObjectName(QStringLiteral("pjView"));
    makeHeading(QStringLiteral("项目"), m_pjView);
    m_project = new Button(m_pjView);
    m_project->setObjectName(QStringLiteral("project"));
    m_project->setContentAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_project->setTitleColor(QColor(0x66, 0x66, 0x66));
    // Made without a parent because its row does not exist yet; setParent then hands it to the
    // row, which owns it from there on.
    m_person = new Button(nullptr);
    m_personView = new QWidget(m_content);
    m_person->setParent(m_personView);
    m_person->setObjectName(QStringLiteral("person"));
    m_person->setContentAlignment(Qt::AlignRight | Qt::AlignVCenter);
    m_person->setTitleColor(QColor(0x66, 0x66, 0x66));
    makeHeading(QStringLiteral("负责人"), m_personView);
    // Both rows open a picker. layoutPanel finds the arrow again by its object name, so the name
    // has to stay the same in both places.
    for (QWidget *row : {m_pjView, m_personView}) {
        auto *more = new Label(row);
        more->setObjectName(QStringLiteral("more"));
        more->setText(QStringLiteral("›"));
        more->setTextColor(QColor(0x99, 0x99, 0x99));
    }
    QPointer<ZTTaskScreenView> self(this);
    m_project->setAction([self] {
        if (self)
            self->selectionProjectAction();
    });
    m_person->setAction([self] {
        if (self)
            self->selectionPersonAction();
    });
    // The chips have no titles yet; loadRecentProjects and loadRecentPeople give them one or hide
    // them.
    for (int n = 1; n <= kRecent; ++n) {
        Button *project = makeChoice(QStringLiteral("projectBtn_%1").arg(n), m_pjView);
        project->setAction([self, n] {
            if (self)
                self->projectBtnAction(kProjectTag + n);
        });
        m_projectBtns[size_t(n - 1)] = project;
        Button *person = makeChoice(QStringLiteral("personBtn_%1").arg(n), m_personView);
        person->setAction([self, n] {
            if (self)
                self->personBtnAction(kPersonTag + n);
        });
        m_personBtns[size_t(n - 1)] = person;
    }

    m_bottom = new QWidget(this);
    m_bottom->setObjectName(QStringLiteral("bottom"));
    fillWhite(m_bottom);
    m_resetBtn = new Button(QStringLiteral("重置"), m_bottom);
    m_resetBtn->setObjectName(QStringLiteral("resetBtn"));
    m_resetBtn->setBackgroundColor(QColor(0x99, 0x99, 0x99));
    m_resetBtn->setTitleColor(Qt::white);
    m_resetBtn->setAction([self] {
        if (self)
            self->resetAction();
    });
    m_makeBtn = new Button(QStringLiteral("确定"), m_bottom);
    m_makeBtn->setObjectName(QStringLiteral("makeBtn"));
    m_makeBtn->setBackgroundColor(QColor(0x45, 0xAE, 0xFF));
    m_makeBtn->setTitleColor(Qt::white);
    m_makeBtn->setAction([self] {
        if (self)
            self->makeAction();
    });
}

ZTTaskScreenView::~ZTTaskScreenView() = default;

// layoutPanel looks the label up by this object name among a row's direct children, so a row gets
// one heading.
Label *ZTTaskScreenView::makeHeading(const QString &text, QWidget *parent)
{
    auto *label = new Label(parent);
    label->setObjectName(QStringLiteral("heading"));
    label->setText(text);
    label->setTextColor(QColor(0x33, 0x33, 0x33));
    label->setTextFont(ChosenFontScale::scaled(pixelFont(kHeadingPixels)));
    return label;
}

// Both looks are set once, one per button state, so selectIn changes a chip's colours through
// setSelected alone.
Button *ZTTaskScreenView::makeChoice(const QString &name, QWidget *parent)
{
    auto *button = new Button(parent);
    button->setObjectName(name);
    button->setBackgroundColor(unselectedColor());
    button->setBackgroundColor(selectedColor(), Button::Selected);
    button->setTitleColor(QColor(0x33, 0x33, 0x33));
    button->setTitleColor(Qt::white, Button::Selected);
    button->setCornerRadius(4);
    button->setTitleFont(ChosenFontScale::scaled(pixelFont(kChoicePixels)));
    return button;
}

// ---------------------------------------------------------------- set-up

void ZTTaskScreenView::initViewController(ViewController *owner)
{
    // The order matters here: the switch is set before its handler is attached, and the projects
    // load before showTaskInProjectAction, which picks the row's height from m_projectData.
    m_viewController = owner;
    m_task = std::make_shared<TaskData>();
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    const QString stored = defaults.stringForKey(switchKey());
    // Nothing stored, or "1", means off; showTaskInProjectAction stores "2" for on. On a first
    // opening its call below already writes "1".
    m_showTaskInProject->setOn(!stored.isEmpty() && stored != QLatin1String("1"));
    loadRecentProjects();
    showTaskInProjectAction();
    QPointer<ZTTaskScreenView> self(this);
    m_showTaskInProject->setValueChangedHandler([self](bool) {
        if (self)
            self->showTaskInProjectAction();
    });
    loadRecentPeople();
    defaults.synchronize();
    layoutPanel();
}

void ZTTaskScreenView::loadRecentProjects()
{
    // A project is recent when its mScreen holds the login member's id, the mark makeAction
    // writes. Without a database the list stays empty and the row takes its short form without
    // chips.
    QList<ProjectPtr> found;
    if (QVRDBMapper *db = database()) {
        const QString me = PelmoMainModuleProtocol::currentMid();
        found = db->search<ProjectData>(QVRDBWhere(QStringLiteral("userMid=? and coId=? and mScreen=?"),
                                                   {me, PelmoMainModuleProtocol::currentCoId(), me}),
                                        QString(), 0, kRecent, true);
    }
    m_projectData.clear();
    if (found.isEmpty()) {
        m_pjViewHeight = kProjectsShort;
        m_initProject = true;
        for (Button *button : m_projectBtns)
            button->hide();
        return;
    }
    m_pjViewHeight = kProjectsTall;
    // While the flag is false, projectBtnAction writes the chip's title and selects nothing, so
    // the filter starts without a project.
    m_initProject = false;
    m_projectData = found.mid(0, kRecent);
    for (int n = 1; n <= int(m_projectData.size()); ++n)
        projectBtnAction(kProjectTag + n);
    m_initProject = true;
    // With two projects found, chips 1 and 2 show and chip 3 is hidden.
    for (int n = 1; n <= kRecent; ++n)
        m_projectBtns[size_t(n - 1)]->setVisible(n <= m_projectData.size());
}

void ZTTaskScreenView::loadRecentPeople()
{
    m_personData.clear();
    const QString coId = PelmoMainModuleProtocol::currentCoId();
    const QString stored = UserDefaults::standardUserDefaults().stringForKey(peopleKey());
    if (!stored.isEmpty()) {
        // As with the projects, the flag makes personBtnAction write titles without selecting
        // anybody.
        m_initPerson = false;
        // The ids are joined by commas. A skipped member leaves no gap: with 7,8,9 stored and 8
        // gone, the first two chips are 7 and 9.
        for (const QString &mid : stored.split(QLatin1Char(','), Qt::SkipEmptyParts)) {
            // A member who left the company has no button.
            const PersonPtr person = ContactData::getContact(mid, coId);
            if (!person || m_personData.size() >= kRecent)
                continue;
            m_personData.append(person);
            personBtnAction(kPersonTag + int(m_personData.size()));
        }
        m_initPerson = true;
    } else {
        // With nothing stored yet, the login member is offered alone. The flag is already true, so
        // the call below really selects: prinId becomes the member's own id and the filter starts
        // with that person.
        m_initPerson = true;
        if (const PersonPtr me = ContactData::getContact(PelmoMainModuleProtocol::currentMid(), coId)) {
            m_personData.append(me);
            personBtnAction(kPersonTag + 1);
        }
    }
    for (int n = 1; n <= kRecent; ++n)
        m_personBtns[size_t(n - 1)]->setVisible(n <= m_personData.size());
}

// ---------------------------------------------------------------- buttons

void ZTTaskScreenView::selectIn(const std::array<Button *, kRecent> &group, int n)
{
    // At most one chip of a group is selected. Numbers run from 1, so 0 matches none and clears
    // the whole group.
    for (int i = 1; i <= kRecent; ++i)
        group[size_t(i - 1)]->setSelected(i == n);
}

void ZTTaskScreenView::stateBtnAction(int tag)
{
    const int n = tag - kStateTag;
    if (n < 1 || n > kRecent)
        return;
    // A second tap on the chosen state takes it back; status 0 stands for no state.
    if (m_stateBtns[size_t(n - 1)]->isSelected()) {
        selectIn(m_stateBtns, 0);
        m_task->status = 0;
        return;
    }
    selectIn(m_stateBtns, n);
    m_task->status = n;
}

// Serves two uses: during set-up it titles a chip, later it toggles that project in the filter.
// Chip, caption and pjId change together, so the panel shows what it will filter by.
void ZTTaskScreenView::projectBtnAction(int tag)
{
    const int n = tag - kProjectTag;
    // The last test matters when fewer than three projects are known, since at() must not be
    // called past the end.
    if (n < 1 || n > kRecent || n > m_projectData.size())
        return;
    const ProjectPtr &project = m_projectData.at(n - 1);
    Button *button = m_projectBtns[size_t(n - 1)];
    if (!m_initProject) {
        button->setTitle(project->title);
        return;
    }
    if (button->isSelected()) {
        selectIn(m_projectBtns, 0);
        m_task->pjId.clear();
        m_project->setTitle(QString());
        return;
    }
    selectIn(m_projectBtns, n);
    m_task->pjId = project->pjId;
    m_project->setTitle(project->title);
}

void ZTTaskScreenView::personBtnAction(int tag)
{
    const int n = tag - kPersonTag;
    if (n < 1 || n > kRecent || n > m_personData.size())
        return;
    const PersonPtr &person = m_personData.at(n - 1);
    Button *button = m_personBtns[size_t(n - 1)];
    if (!m_initPerson) {
        button->setTitle(person->mName);
        return;
    }
    if (button->isSelected()) {
        selectIn(m_personBtns, 0);
        m_task->prinId.clear();
        m_person->setTitle(QString());
        return;
    }
    selectIn(m_personBtns, n);
    m_task->prinId = person->mid;
    m_person->setTitle(person->displayName());
    // The login member's chip is selected in loadRecentPeople without a titling pass before it, so
    // the first chip gets its title here.
    if (n == 1)
        button->setTitle(person->mName);
}

// ---------------------------------------------------------------- pickers

void ZTTaskScreenView::selectionProjectAction()
{
    // The project list opens only if the owner sits in a navigation controller and the list can
    // report a choice back. Otherwise a screen already created is deleted, as nothing has taken it
    // over yet; deleting null does nothing.
    NavigationController *navigation = m_viewController ? m_viewController->navigationController() : nullptr;
    ViewController *list = navigation ? ControllerManager::instantiateViewControllerWithIdentifier(kProjectListIdentifier)
                                      : nullptr;
    auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(list);
    if (!comm) {
        Log::info(QStringLiteral("task filter: the project list is not available here"));
        delete list;
        return;
    }
    QPointer<ZTTaskScreenView> self(this);
    // The list hands the project back and closes itself.
    comm->setFinishActionCallback([self](const QVariant &value) {
        // A value that holds no project casts to null, which projectChosen ignores.
        if (self)
            self->projectChosen(std::dynamic_pointer_cast<ProjectData>(value.value<QVRJsonModelPtr>()));
    });
    navigation->pushViewController(list, true);
}

void ZTTaskScreenView::projectChosen(const ProjectPtr &project)
{
    if (!project)
        return;
    // A known project is taken out before the length is checked, so choosing it again pushes no
    // other one out. From A, B, C, picking B gives B, A, C, while picking D gives D, A, B.
    for (qsizetype i = 0; i < m_projectData.size(); ++i)
        if (m_projectData.at(i)->pjId == project->pjId) {
            m_projectData.removeAt(i);
            break;
        }
    m_task->pjId = project->pjId;
    m_project->setTitle(project->title);
    if (m_projectData.size() >= kRecent)
        m_projectData.removeLast();
    m_projectData.prepend(project);
    showProjectButtons();
    selectIn(m_projectBtns, 1);
    // The row may still have its short form if this is the first project. The call also lays out
    // the panel, which places the chips just shown.
    setPjViewHeight(kProjectsTall);
}

void ZTTaskScreenView::selectionPersonAction()
{
    // The picker's tool is handed to a BaseViewController, so with any other owner, or one already
    // gone, nothing opens.
    auto *screen = qobject_cast<BaseViewController *>(m_viewController.data());
    if (!screen)
        return;
    auto tool = std::make_shared<SelectSingleContactTool>();
    // The screen keeps the running picker alive.
    screen->setControlTool(tool);
    QPointer<ZTTaskScreenView> self(this);
    tool->operate(
        screen,
        [](SelectSingleContactInitObject &options) {
            options.title = QStringLiteral("负责人");
            options.scope = 3;
            if (PelmoMainModule *hub = PelmoMainModule::mainModule())
                options.currentCoinfo = hub->getCoInfoByCoId(hub->coId());
        },
        [self](const PersonPtr &person, NavContactViewController *picker) {
            // The picker closes even if the panel was destroyed while it was open.
            if (picker)
                picker->dismissViewController(true);
            if (self)
                self->personChosen(person);
        });
}

void ZTTaskScreenView::personChosen(const PersonPtr &person)
{
    if (!person)
        return;
    // Same order as in projectChosen: a duplicate goes first, then the last entry if there are
    // still three, and the new person leads. The row needs no new height, as it has room for chips
    // from the start.
    for (qsizetype i = 0; i < m_personData.size(); ++i)
        if (m_personData.at(i)->mid == person->mid) {
            m_personData.removeAt(i);
            break;
        }
    m_person->setTitle(person->mName);
    m_task->prinId = person->mid;
    if (m_personData.size() >= kRecent)
        m_personData.removeLast();
    m_personData.prepend(person);
    showPersonButtons();
    selectIn(m_personBtns, 1);
}

void ZTTaskScreenView::showProjectButtons()
{
    // After set-up the recent list never shrinks, so a chip past its end is hidden already and is
    // left alone.
    for (int n = 1; n <= kRecent; ++n) {
        Button *button = m_projectBtns[size_t(n - 1)];
        if (n <= m_projectData.size()) {
            button->setTitle(m_projectData.at(n - 1)->title);
            button->show();
        }
    }
}

void ZTTaskScreenView::showPersonButtons()
{
    // Putting a person in front moves the others along, so the chips are titled anew; otherwise a
    // tap would choose somebody other than the name shown.
    for (int n = 1; n <= kRecent; ++n) {
        Button *button = m_personBtns[size_t(n - 1)];
        if (n <= m_personData.size()) {
            button->setTitle(m_personData.at(n - 1)->mName);
            button->show();
        }
    }
}

// ---------------------------------------------------------------- switch, reset, confirm

bool ZTTaskScreenView::showsTaskInProjectSwitchOn() const
{
    return m_showTaskInProject->isOn();
}

void ZTTaskScreenView::showTaskInProjectAction()
{
    QString stored;
    // With project tasks hidden, a project left in the filter would have no visible row, so
    // turning the switch on clears it along with the caption and the chips.
    if (m_showTaskInProject->isOn()) {
        m_project->setTitle(QString());
        m_task->pjId.clear();
        selectIn(m_projectBtns, 0);
        setPjViewHeight(0);
        stored = QStringLiteral("2");
    } else {
        setPjViewHeight(m_projectData.isEmpty() ? kProjectsShort : kProjectsTall);
        stored = QStringLiteral("1");
    }
    // Stored at once, without waiting for the confirm button. resetAction does not touch the
    // switch either.
    UserDefaults &defaults = UserDefaults::standardUserDefaults();
    defaults.setString(switchKey(), stored);
    defaults.synchronize();
}

void ZTTaskScreenView::resetAction()
{
    // The block gets null for no filter, and the panel then starts over with a fresh TaskData,
    // because its handlers write to m_task without a test. The switch and the recent chips stay as
    // they are.
    m_task.reset();
    if (m_block)
        m_block(nullptr);
    m_task = std::make_shared<TaskData>();
    m_project->setTitle(QString());
    m_person->setTitle(QString());
    selectIn(m_stateBtns, 0);
    selectIn(m_projectBtns, 0);
    selectIn(m_personBtns, 0);
}

void ZTTaskScreenView::makeAction()
{
    const QString me = PelmoMainModuleProtocol::currentMid();
    const QString coId = PelmoMainModuleProtocol::currentCoId();
    QStringList kept;
    // Every recent project is marked and saved, not just the chosen one. One without a company
    // gets the current company, as loadRecentProjects searches by it.
    for (const ProjectPtr &project : std::as_const(m_projectData)) {
        project->mScreen = me;
        if (project->coId().isEmpty())
            project->setCoId(coId);
        project->inserToStorage();
        kept.append(project->pjId);
    }
    // A project that left the recent list loses its mark, so no more than
    // three come back next time.
    if (QVRDBMapper *db = database()) {
        const auto marked = db->search<ProjectData>(
            QVRDBWhere(QStringLiteral("userMid=? and coId=? and mScreen=?"), {me, coId, me}));
        // The search also finds the projects just saved, and the kept ids spare them. With A, B, C
        // marked earlier and D, A, B recent now, C loses its mark.
        for (const ProjectPtr &project : marked) {
            if (kept.contains(project->pjId))
                continue;
            project->mScreen.clear();
            project->inserToStorage();
        }
    }
    // With no people at hand, what was stored before stays.
    if (!m_personData.isEmpty()) {
        QStringList mids;
        for (const PersonPtr &person : std::as_const(m_personData))
            mids.append(person->mid);
        UserDefaults &defaults = UserDefaults::standardUserDefaults();
        // The ids keep the order of the chips, so the person picked last comes back as the first
        // one.
        defaults.setString(peopleKey(), mids.join(QLatin1Char(',')));
        defaults.synchronize();
    }
    if (m_block)
        m_block(m_task);
}

// ---------------------------------------------------------------- layout

void ZTTaskScreenView::setPjViewHeight(int height)
{
    // Takes kProjectsShort, kProjectsTall or 0 for a hidden row. The two constants name a form of
    // the row; layoutPanel turns them into heights at the chosen text size.
    m_pjViewHeight = height;
    m_pjView->setVisible(height > 0);
    layoutPanel();
}

void ZTTaskScreenView::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    layoutPanel();
}

void ZTTaskScreenView::layoutPanel()
{
    const int w = width();
    // Three chips and four margins fill the width: 375 gives (375 - 48) / 3 = 109, with the chips
    // at 12, 133 and 254.
    const int choiceWidth = (w - kMargin * (kRecent + 1)) / kRecent;
    const int row = rowHeight();
    const int choice = choiceHeight();
    // Heights and places as designed at the standard size, each grown by
    // what its heading's or chips' line grows.
    const int stateHeading = ChosenFontScale::grown(36, pixelFont(kHeadingPixels));
    // The last term is the room the design leaves below the chips, 84 - 40 - 32 = 12, so the
    // standard size gives 36 + 4 + 32 + 12 = 84 again. The person row works alike: 44 + 6 + 32 +
    // 18 = 100.
    const int stateHeight = stateHeading + 4 + choice + (kStateHeight - 40 - kChoiceHeight);
    const int personHeight = row + 6 + choice + (kPersonHeight - kRowHeight - 6 - kChoiceHeight);
    // With chips the project row is as high as the person row, without them it is a single line,
    // and the 0 of a hidden row passes through.
    const int pjHeight = m_pjViewHeight == kProjectsTall    ? personHeight
                         : m_pjViewHeight == kProjectsShort ? row
                                                            : m_pjViewHeight;
    const auto placeChoices = [&](const std::array<Button *, kRecent> &group, int y) {
        for (int n = 0; n < kRecent; ++n)
            group[size_t(n)]->setGeometry(kMargin + n * (choiceWidth + kMargin), y, choiceWidth, choice);
    };
    const auto placeHeading = [&](QWidget *in, int width, int height) {
        if (auto *heading = in->findChild<Label *>(QStringLiteral("heading"), Qt::FindDirectChildrenOnly))
            heading->setGeometry(kMargin, 0, width, height);
    };
    int y = 0;
    m_stateView->setGeometry(0, y, w, stateHeight);
    placeHeading(m_stateView, 200, stateHeading);
    placeChoices(m_stateBtns, stateHeading + 4);
    y += stateHeight;
    m_switchRow->setGeometry(0, y, w, row);
    placeHeading(m_switchRow, 200, row);
    // Centred in its row: a switch 31 high in a row of 44 starts at 6.
    m_showTaskInProject->setGeometry(w - kMargin - 51, (row - 31) / 2, 51, 31);
    y += row;
    const auto placeHeader = [&](QWidget *in, Button *caption) {
        placeHeading(in, 80, row);
        // The caption ends 28 short of the right edge, which leaves room for the arrow and the
        // margin. qMax keeps the width from going negative in a very narrow panel.
        caption->setGeometry(96, 0, qMax(0, w - 96 - kMargin - 16), row);
        if (auto *more = in->findChild<Label *>(QStringLiteral("more")))
            more->setGeometry(w - kMargin - 10, 0, 10, row);
    };
    // A hidden project row takes no room, so the person row moves up under the switch.
    if (pjHeight > 0) {
        m_pjView->setGeometry(0, y, w, pjHeight);
        placeHeader(m_pjView, m_project);
        placeChoices(m_projectBtns, row + 6);
        y += pjHeight;
    }
    m_personView->setGeometry(0, y, w, personHeight);
    placeHeader(m_personView, m_person);
    placeChoices(m_personBtns, row + 6);
    y += personHeight;
    // The sheet ends 8 below the last row and the buttons start right there. With project chips at
    // the standard size y is 84 + 44 + 100 + 100 = 328, so the two meet at 336.
    m_bottom->setGeometry(0, y + 8, w, kBottomHeight);
    m_content->setGeometry(0, 0, w, y + 8);
    // Reset takes a third and confirm the rest, so the division loses no pixel: a width of 376
    // gives 125 and 251.
    m_resetBtn->setGeometry(0, 0, w / 3, kBottomHeight);
    m_makeBtn->setGeometry(w / 3, 0, w - w / 3, kBottomHeight);
}
