/*
 * Offers joining or creating a company and, if the login user's record carries an invitation,
 * accepting it. The widgets are built once in viewDidLoad, while viewWillAppear decides on every
 * appearance how the top button looks and whether there is a way back, depending on bBack, the
 * user record and the locally stored companies. A tap on the invitation sends request 201; its
 * success moves the invited company into the user record and the database before the segue runs.
 */
#include "RegSuccessViewController.h"

#include "AccountScreenSupport.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Core/Model/Account/LoginUserData.h"

#include "Database/datastorage/db/QVRDBHelper.h"
#include "Database/datastorage/db/QVRRecordClass.h"
#include "Foundation/NSStrUtil.h"

#include "ui/Button.h"
#include "ui/ImageView.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "utils/ChosenFontScale.h"

#include <QFrame>
#include <QVBoxLayout>

namespace {
const QString kJoinOrCreate = QStringLiteral("加入或创建企业");
const QString kNoCompany = QStringLiteral("你还没有加入企业");
}  // namespace

RegSuccessViewController::RegSuccessViewController(QWidget *parent) : BaseViewController(parent)
{
    setScreenIdentifier(QStringLiteral("RegSuccessViewController"));
}

RegSuccessViewController::~RegSuccessViewController() = default;

void RegSuccessViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    auto *root = new QVBoxLayout(this);
    root->setContentsMargins(15, 40, 15, 20);
    root->setSpacing(0);

    auto *logo = new ImageView(this);
    logo->setFixedSize(72, 72);
    logo->setPixmap(AccountScreenSupport::resourceImage(QStringLiteral("login_logo.svg"), QSize(72, 72)));
    root->addWidget(logo, 0, Qt::AlignHCenter);
    root->addSpacing(20);

    m_btJoin = AccountScreenSupport::makeTextButton(this, kNoCompany, QStringLiteral("btJoin"));
    QFont font;
    font.setPixelSize(ChosenFontScale::rounded(17));
    m_btJoin->setTitleFont(font);
    m_btJoin->setAction([this] { btJoinClick(); });
    root->addWidget(m_btJoin, 0, Qt::AlignHCenter);
    m_tvLabelLine = new QFrame(this);
    m_tvLabelLine->setObjectName(QStringLiteral("tvLabelLine"));
    m_tvLabelLine->setFixedSize(160, 1);
    m_tvLabelLine->setStyleSheet(QStringLiteral("background: #2E5F93;"));
    root->addWidget(m_tvLabelLine, 0, Qt::AlignHCenter);
    root->addSpacing(12);
    m_notice = AccountScreenSupport::makeLabel(this, QStringLiteral("加入企业后，才能使用同事、审批、考勤等企业功能"), 14);
    m_notice->setNumberOfLines(0);
    m_notice->setTextAlignment(Qt::AlignCenter);
    root->addWidget(m_notice);
    root->addSpacing(40);

    m_btJoinCo = AccountScreenSupport::makeBigButton(this, QStringLiteral("加入已有企业"), QStringLiteral("btJoinCo"));
    m_btJoinCo->setAction([this] { performSegue(QStringLiteral("JoinCo"), m_btJoinCo); });
    root->addWidget(m_btJoinCo);
    root->addSpacing(15);
    m_btNewCo = AccountScreenSupport::makeBigButton(this, QStringLiteral("创建新企业"), QStringLiteral("btNewCo"));
    m_btNewCo->setAction([this] { performSegue(QStringLiteral("NewCo"), m_btNewCo); });
    root->addWidget(m_btNewCo);
    root->addStretch(1);
}

void RegSuccessViewController::viewWillAppear(bool animated)
{
    BaseViewController::viewWillAppear(animated);
    // Sets a first title only; with an open invitation the branch below replaces it. bBack is read
    // here, so it has to be set before the screen appears.
    if (NSStrUtil::notEmptyOrNull(PelmoMainModuleProtocol::currentCoId()) || m_bBack) {
        m_btJoin->setTitle(kJoinOrCreate);
        setTitle(QStringLiteral("加入或创建"));
    } else {
        m_btJoin->setTitle(kNoCompany);
    }

    if (!m_bBack) {
        // Without bBack there is nothing to return to, so both the left item and the automatic
        // back button are removed.
        navigationItem()->setLeftBarButtonItem(nullptr);
        navigationItem()->setHidesBackButton(true);
        const LoginUserDataPtr user = AccountScreenSupport::loginUser();
        if (!user || !NSStrUtil::notEmptyOrNull(user->inCoId)) {
            m_btJoin->setTitleColor(Qt::black);
            m_btJoin->setTitleColor(Qt::black, Button::Highlighted);
            // Without an invitation the button serves as a plain line of text: mouse events pass
            // through it, and black in both states with no underline keeps it from looking like a
            // link. It is not disabled, so no disabled look applies.
            m_btJoin->setAttribute(Qt::WA_TransparentForMouseEvents, true);
            m_tvLabelLine->hide();
        } else {
            // With inCoName "ABC" the title becomes "ABC邀请你加入". Title and colour are set for the
            // highlighted state too, so the text stays the same while pressed.
            const QString invitation = QStringLiteral("%1邀请你加入").arg(user->inCoName);
            const QColor colour(0x2E, 0x5F, 0x93);
            m_btJoin->setTitle(invitation);
            m_btJoin->setTitle(invitation, Button::Highlighted);
            m_btJoin->setTitleColor(colour);
            m_btJoin->setTitleColor(colour, Button::Highlighted);
            // Both attributes that the other branch changes are set back here, because the same
            // widgets are reused when the screen appears again.
            m_btJoin->setAttribute(Qt::WA_TransparentForMouseEvents, false);
            m_tvLabelLine->show();
        }
        return;
    }

    // With bBack set the invitation is not offered, even if the user record holds one.
    m_btJoin->setTitleColor(Qt::black);
    m_btJoin->setAttribute(Qt::WA_TransparentForMouseEvents, true);
    m_tvLabelLine->hide();
    navigationItem()->setHidesBackButton(false);
    UIViewControllerPelmo::setBackButton(this);
    // This has to follow setBackButton: with no stored company the way back that was just set up
    // is taken away again, and the toast tells the user why.
    if (localCompanyCount() == 0) {
        navigationItem()->setLeftBarButtonItem(nullptr);
        navigationItem()->setHidesBackButton(true);
        AccountScreenSupport::toast(this, QStringLiteral("你还没有加入任何企业"));
    }
}

int RegSuccessViewController::localCompanyCount() const
{
    // The company records belong to the companies feature; without its
    // record class nothing of it is stored.
    const QVRRecordClass *companies = QVRRecordClass::forName(QStringLiteral("CoInfoData"));
    if (!companies)
        return 0;
    // Only records of the current member count, since the table is filtered by mid. The caller
    // just compares the result with zero.
    const QString mid = PelmoMainModuleProtocol::currentMid();
    return int(QVRDBHelper::shareDBHelper()
                   ->search(*companies, QVRDBWhere(QStringLiteral("mid=?"), {mid}), QString(), 0, 100)
                   .size());
}

void RegSuccessViewController::btJoinClick()
{
    // The record is read again at the tap, as the invitation may have gone since the title was
    // set.
    const LoginUserDataPtr user = AccountScreenSupport::loginUser();
    if (!user || !NSStrUtil::notEmptyOrNull(user->inCoId))
        return;
    auto param = ServiceParam::param(201);
    param->put(QStringLiteral("coId"), user->inCoId);
    // The answer arrives later, when the screen may already be destroyed; the QPointer is then
    // null and the handlers leave the widgets alone.
    QPointer<RegSuccessViewController> self(this);
    // A weak reference, so that a pending request does not keep the user record alive. If the
    // record is gone by the time of the answer, the update is skipped.
    const std::weak_ptr<LoginUserData> weakUser = user;
    AccountScreenSupport::send(
        param, nullptr,
        [self, weakUser](const QVRResponsePtr &) {
            if (const LoginUserDataPtr joined = weakUser.lock()) {
                // The name must be copied before inCoName is cleared. With inCoName "ABC" the
                // record ends with coName "ABC" and no invitation, and that state is then written
                // to the database.
                joined->coName = joined->inCoName;
                joined->inCoId.clear();
                joined->inCoName.clear();
                QVRDBHelper::shareDBHelper()->updateToDB(
                    joined, QVRDBWhere(QStringLiteral("mid=?"), {PelmoMainModuleProtocol::currentMid()}));
            }
            // Comes after the update and is independent of it: the record is saved even if the
            // user has closed the screen.
            if (self)
                self->performSegue(QStringLiteral("InviteSuccess"), self->m_btJoin);
        },
        [self](const QVRResponsePtr &result) {
            if (self)
                AccountScreenSupport::toast(self, AccountScreenSupport::failureMessage(result));
        });
}

void RegSuccessViewController::backAction()
{
    // Dismisses the whole navigation stack rather than popping one screen; without a stack the
    // screen dismisses itself.
    if (NavigationController *navigation = navigationController())
        navigation->dismissViewController(true);
    else
        dismissViewController(true);
}

void RegSuccessViewController::prepareForSegue(const Segue &segue, QObject *sender)
{
    BaseViewController::prepareForSegue(segue, sender);
    // The join, create and invitation segues all pass through here, so the destination is told
    // apart by its identifier and no other screen gets the property.
    if (segue.destination && segue.destination->screenIdentifier() == QStringLiteral("CoCompleteViewController"))
        segue.destination->setProperty("type", 2);
}
