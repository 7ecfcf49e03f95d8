#include "ProjectDetailViewController.h"

#include "utils/ChosenFontScale.h"

#include "ProjectDetailTab.h"

#include "Profession/Message/Model/PelmoMsgReceivedModel.h"
#include "Profession/Message/PelmoMsgReceiveModule.h"
#include "Profession/Project/Lists/ProjectRowActions.h"
#include "Profession/Project/Model/ProjectMsgGroupData.h"
#include "Profession/Task/Detail/TaskDetailFileViewController.h"
#include "Profession/Task/Lists/TaskListRequests.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/PelmoImage.h"
#include "Core/Screens/QVRRefreshBaseViewController.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Utils/QVRTimeUtil.h"
#include "Database/datastorage/db/QVRDBHelper.h"
#include "UIKit/QVRActivityIndicatorView.h"
#include "component/control/attach/AvatarImageView.h"
#include "utils/ErrorView.h"

#include "foundation/Log.h"
#include "ui/BarButtonItem.h"
#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/NavigationItem.h"
#include "ui/UIStyle.h"

#include <QHBoxLayout>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {
const QColor kProjectTabSelected(0x5E, 0x7F, 0xAC);

PelmoMsgReceiveModule *detailReceiveModule()
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    return hub ? dynamic_cast<PelmoMsgReceiveModule *>(hub->msgReceiveModule().get()) : nullptr;
}
}  // namespace

QStringList ProjectDetailViewController::tabIdentifiers()
{
    return {QStringLiteral("ProjectTaskListViewController"), QStringLiteral("ProjectDetailProgressViewController"),
            QStringLiteral("ProjectDetailFileViewController"), QStringLiteral("ProjectDetailMainViewController"),
            QStringLiteral("ProjectDetailInfoViewController")};
}

ProjectDetailViewController::ProjectDetailViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

ProjectDetailViewController::~ProjectDetailViewController() = default;

QVariant ProjectDetailViewController::projectValue() const
{
    return m_project ? QVariant::fromValue(QVRJsonModelPtr(m_project)) : QVariant();
}

void ProjectDetailViewController::setProjectValue(const QVariant &value)
{
    m_project = ProjectRowActions::projectOf(value);
}

QString ProjectDetailViewController::pjId() const
{
    return m_project ? m_project->pjId : m_pjId;
}

QString ProjectDetailViewController::coIdValue() const
{
    return UIViewControllerPelmo::coId(this);
}

void ProjectDetailViewController::setCoIdValue(const QString &coId)
{
    UIViewControllerPelmo::setCoId(this, coId);
}

ViewController *ProjectDetailViewController::tab(Tab which) const
{
    return m_tabs.value(which);
}

void ProjectDetailViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    navigationItem()->setTitle(QStringLiteral("项目详情"));
    build();
    initView();
    m_activity = new QVRActivityIndicatorView();
    m_activity->setObjectName(QStringLiteral("activity"));
    m_activity->resize(32, 32);
    m_activityItem = new BarButtonItem(m_activity, this);
    getDataFromServer();
    setAddBtnHidden(true);
    if (auto *files = dynamic_cast<ProjectDetailUploadTab *>(tab(Files)))
        files->setUploadDelegate(this);
    for (const auto &child : std::as_const(m_tabs))
        if (auto *taker = dynamic_cast<ProjectDetailPjIdTab *>(child.data()))
            taker->setPjId(pjId());
    // A stored change of this project (renamed, completed, members, files):
    // the header and the tabs load again.
    QPointer<ProjectDetailViewController> self(this);
    m_follower = std::make_unique<PelmoRecordChangeFollower>(
        this, QList<PelmoRecordChange::Kind>{recordKind()},
        [self](PelmoRecordChange::Kind, const QString &id) { return self && (id.isEmpty() || id == self->pjId()); },
        [self] {
            if (!self)
                return;
            self->getDataFromServer();
            // The files tab is a list of its own: it asks again too.
            if (auto *files = qobject_cast<TaskDetailFileViewController *>(self->tab(Files)))
                files->update();
        });
}

void ProjectDetailViewController::build()
{
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(QStringLiteral("ProjectDetailViewController{background:#F8F8F8;}"));
    auto *page = new QVBoxLayout(this);
    page->setContentsMargins(0, 0, 0, 0);
    page->setSpacing(0);

    auto *head = new QWidget(this);
    head->setObjectName(QStringLiteral("headView"));
    head->setStyleSheet(QStringLiteral("#headView{background:white;}"));
    auto *headRow = new QHBoxLayout(head);
    headRow->setContentsMargins(10, 8, 10, 8);
    m_mLogo = new ImageView(AvatarImageView::placeholder(), head);
    m_mLogo->setObjectName(QStringLiteral("mLogo"));
    m_mLogo->setFixedSize(44, 44);
    m_mLogo->setContentMode(ImageView::ContentMode::AspectFill);
    headRow->addWidget(m_mLogo);
    auto *texts = new QVBoxLayout;
    m_name = new Label(head);
    m_name->setObjectName(QStringLiteral("name"));
    m_name->setWordWrap(true);
    m_name->setTextFont(ChosenFontScale::font(15));
    texts->addWidget(m_name);
    m_time = new Label(head);
    m_time->setObjectName(QStringLiteral("time"));
    m_time->setTextFont(ChosenFontScale::font(13));
    texts->addWidget(m_time);
    headRow->addLayout(texts, 1);
    page->addWidget(head);

    auto *bar = new QWidget(this);
    bar->setObjectName(QStringLiteral("tabBar"));
    bar->setStyleSheet(QStringLiteral("#tabBar{background:white;border-top:1px solid #E1E1E1;border-bottom:1px solid #E1E1E1;}"));
    bar->setFixedHeight(40);
    auto *buttons = new QHBoxLayout(bar);
    buttons->setContentsMargins(0, 0, 0, 0);
    const struct {
        const char *title;
        const char *name;
    } tabs[kTabCount] = {{"任务", "btnTask"}, {"进展", "btnProgress"}, {"文件", "btnFile"}, {"成员", "btnMan"}, {"信息", "btnDetail"}};
    QPointer<ProjectDetailViewController> self(this);
    for (int i = 0; i < kTabCount; ++i) {
        auto *button = new Button(QString::fromUtf8(tabs[i].title), bar);
        button->setObjectName(QLatin1String(tabs[i].name));
        button->setTitleColor(Qt::black);
        button->setTitleFont(ChosenFontScale::font(14));
        button->setAction([self, i] {
            if (self)
                self->selectTab(Tab(i));
        });
        buttons->addWidget(button, 1);
        m_tabButtons.append(button);
    }
    page->addWidget(bar);

    m_areas = new QStackedWidget(this);
    const QStringList identifiers = tabScreenIdentifiers();
    for (int i = 0; i < kTabCount; ++i) {
        auto *area = new QWidget(m_areas);
        area->setObjectName(QStringLiteral("tabArea%1").arg(i));
        auto *layout = new QVBoxLayout(area);
        layout->setContentsMargins(0, 0, 0, 0);
        ViewController *child = ControllerManager::instantiateViewControllerWithIdentifier(identifiers.at(i));
        if (child) {
            addChildViewController(child);
            child->setParent(area);
            layout->addWidget(child);
            if (auto *comm = dynamic_cast<QVRViewControllerCommProtocol *>(child))
                comm->setFatherController(this);
            child->loadViewIfNeeded();
        } else {
            Log::info(QStringLiteral("projects: the tab %1 is not part of this build").arg(identifiers.at(i)));
        }
        m_tabs.append(child);
        m_areas->addWidget(area);
    }
    page->addWidget(m_areas, 1);
}

void ProjectDetailViewController::initView()
{
    if (!m_project || !m_name)
        return;
    const ProjectData &project = *m_project;
    m_name->setText(project.title);
    if (const auto principal = ContactData::getContact(project.prinId, UIViewControllerPelmo::coId(this)))
        AvatarImageView::setMlogo(m_mLogo, principal, this);
    if (project.status == ProjectData::kCompleted) {
        m_time->setText(QStringLiteral("已完成"));
    } else if (project.eDate.isEmpty() || project.eDate == QLatin1String("0")) {
        m_time->setText(QStringLiteral("未设置截止时间"));
    } else {
        m_time->setAttributedText(
            QVRTimeUtil::attributedTextToHtml(QVRTimeUtil::getTimeStrStyle3WithColor(project.eDate.toLongLong(), false)));
    }
}

void ProjectDetailViewController::update()
{
    getDataFromServer();
    initView();
}

void ProjectDetailViewController::showActivity(bool on)
{
    if (!m_activity)
        return;
    // The bar shows every item it holds, so a stopped indicator leaves it.
    QList<BarButtonItem *> left = navigationItem()->leftBarButtonItems();
    left.removeAll(m_activityItem);
    if (on)
        left.append(m_activityItem);
    navigationItem()->setLeftBarButtonItems(left);
    if (on)
        m_activity->startAnimating();
    else
        m_activity->stopAnimating();
}

void ProjectDetailViewController::getDataFromServer()
{
    showActivity(true);
    auto param = ServiceParam::param(getProjectDetailTag(), UIViewControllerPelmo::coId(this));
    const QString asked = pjId();
    param->put(QStringLiteral("pjId"), asked);
    const QMetaObject *cls = entityClass();
    QPointer<ProjectDetailViewController> self(this);
    UIViewControllerPelmo::setRequest(
        this, TaskListRequests::send(
                  param, this,
                  [self, cls](const QVRResponsePtr &response) {
                      const auto loaded =
                          std::dynamic_pointer_cast<ProjectData>(response ? response->getSingleObject(cls) : nullptr);
                      if (!self || !loaded)
                          return;
                      if (self->m_errorView)
                          self->m_errorView->deleteLater();
                      if (self->m_project)
                          self->m_project->copyData(*loaded);
                      else
                          self->m_project = loaded;
                      // Only the first load picks the tab: a reload after an
                      // edit keeps the tab the member is on.
                      const bool first = !self->m_entered;
                      if (first) {
                          self->m_entered = true;
                          self->firstEnter();
                      }
                      for (const auto &child : std::as_const(self->m_tabs))
                          if (auto *taker = dynamic_cast<ProjectDetailProjectTab *>(child.data()))
                              taker->setProject(loaded);
                      self->initView();
                      self->showActivity(false);
                      if (!first || self->m_tab != Progress)
                          self->loadProgressTab();
                  },
                  [self, asked](const QVRResponsePtr &error) {
                      if (!self)
                          return;
                      self->showActivity(false);
                      const QString message = TaskListRequests::failureMessage(error);
                      if (message.isEmpty())
                          return;
                      if (!self->m_errorView)
                          self->m_errorView = ErrorView::ViewError(self, message);
                      const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
                      const QString ret = answer ? answer->ret : QString();
                      if (ret != QLatin1String("-604") && ret != QLatin1String("-617") && ret != QLatin1String("-625"))
                          return;
                      if (PelmoMsgReceiveModule *receive = detailReceiveModule())
                          receive->readMessagesForWhere(QVRDBWhere(
                              QStringLiteral("userMid=? and (msgType=? or msgType=? or msgType=? or msgType=?) and readed=0 "
                                             "and warn_type=1 and belongId=?"),
                              {PelmoMainModule::mainModule()->mid(), 7, 8, 9, 10, asked}));
                  }));
}

void ProjectDetailViewController::firstEnter()
{
    selectTab(Progress);
}

void ProjectDetailViewController::loadProgressTab()
{
    auto *progress = qobject_cast<QVRRefreshBaseViewController *>(tab(Progress));
    if (!progress)
        return;
    QPointer<QVRRefreshBaseViewController> target(progress);
    progress->loadDataFromDB(QVariant(), [target](const QVariant &) {
        if (target)
            target->loadDataFromService(QVariant(), nullptr);
    });
}

void ProjectDetailViewController::selectTab(Tab which)
{
    m_tab = which;
    for (int i = 0; i < m_tabButtons.size(); ++i)
        m_tabButtons.at(i)->setTitleColor(i == which ? kProjectTabSelected : QColor(Qt::black));
    if (m_areas)
        m_areas->setCurrentIndex(which);
    setAddBtnHidden(which != Tasks && which != Files);
    if (which == Progress)
        loadProgressTab();
}

bool ProjectDetailViewController::addTargetAvailable(Tab which) const
{
    if (which == Tasks)
        return tab(Tasks) && ControllerManager::contains(QStringLiteral("TaskNewOrEditViewController"));
    if (which == Files)
        return dynamic_cast<ProjectDetailUploadTab *>(tab(Files)) != nullptr;
    return false;
}

void ProjectDetailViewController::setAddBtnHidden(bool hidden)
{
    // No button while the screen behind it is not part of the build.
    if (!hidden && !addTargetAvailable(m_tab))
        hidden = true;
    QPointer<ProjectDetailViewController> self(this);
    auto *message = new Button();
    message->setObjectName(QStringLiteral("btnMsg"));
    message->setFixedSize(40, 40);
    message->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("icon_xxlb"))));
    message->setContentEdgeInsets(QMargins(21, 11, 0, 10));
    message->setAction([self] {
        if (self)
            self->btnMsgClick();
    });
    QList<BarButtonItem *> items;
    if (!hidden) {
        auto *add = new Button();
        add->setObjectName(QStringLiteral("btnAdd"));
        add->setFixedSize(40, 40);
        add->setImage(QPixmap::fromImage(PelmoImage::imageNamed(QStringLiteral("addicon_type1"))));
        add->setContentEdgeInsets(QMargins(5, 5, 5, 5));
        add->setAction([self] {
            if (self)
                self->btnAddClick();
        });
        items.append(new BarButtonItem(add, this));
    }
    items.append(new BarButtonItem(message, this));
    const QList<BarButtonItem *> old = navigationItem()->rightBarButtonItems();
    navigationItem()->setRightBarButtonItems(items);
    for (BarButtonItem *item : old)
        item->deleteLater();
}

QStringList ProjectDetailViewController::rightButtons() const
{
    QStringList names;
    for (BarButtonItem *item : navigationItem()->rightBarButtonItems())
        if (item->customView())
            names.append(item->customView()->objectName());
    return names;
}

void ProjectDetailViewController::btnMsgClick()
{
    const QList<int> categories = messageCategories();
    const QVRDBWhere where(QStringLiteral("userMid=? and (msgType=? or msgType=?) and warn_type=1 and belongId=?"),
                           {PelmoMainModule::mainModule()->mid(), categories.value(0), categories.value(1), pjId()});
    ViewController *list = ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("PelmoMessageViewController"));
    QVRDBHelper *db = PelmoMainModule::mainModule()->dbModule();
    if (!list || !db) {
        Log::info(QStringLiteral("projects: the message list is not available"));
        if (list)
            list->deleteLater();
        return;
    }
    QVariantList rows;
    for (const auto &row : db->search<PelmoMsgReceivedModel>(where, QStringLiteral("gmtCreate desc"), 0, 1000))
        rows.append(QVariant::fromValue(QVRJsonModelPtr(row)));
    list->setProperty("datas", rows);
    if (NavigationController *nav = navigationController())
        nav->pushViewController(list, true);
    else
        list->deleteLater();
    if (PelmoMsgReceiveModule *receive = detailReceiveModule())
        receive->readMessagesForWhere(where);
}

void ProjectDetailViewController::btnAddClick()
{
    if (m_tab == Tasks) {
        const QString id = pjId();
        const QString coId = UIViewControllerPelmo::coId(this);
        ProjectRowActions::openScreen(
            this, QStringLiteral("TaskNewOrEditViewController"),
            [id, coId](ViewController *form) {
                form->setProperty("pjId", id);
                UIViewControllerPelmo::setCoId(form, coId);
            },
            true);
    } else if (m_tab == Files) {
        if (auto *files = dynamic_cast<ProjectDetailUploadTab *>(tab(Files))) {
            files->setUploadDelegate(this);
            files->uploadFileAction();
        }
    }
}

std::shared_ptr<ServiceParam> ProjectDetailViewController::fileUploadParamForUploadFileController(FileUpLoadViewController *)
{
    return ServiceParam::param(825, UIViewControllerPelmo::coId(this));
}

std::shared_ptr<ServiceParam> ProjectDetailViewController::fessionForUploadFileController(FileUpLoadViewController *)
{
    auto param = ServiceParam::param(823, UIViewControllerPelmo::coId(this));
    param->put(QStringLiteral("pjId"), pjId());
    return param;
}
