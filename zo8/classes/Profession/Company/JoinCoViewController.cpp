/*
 * Builds a search bar, a scan button and a create button, and routes their events to methods of
 * the screen. A search goes through CompanySupport::findByNumber and either pushes the detail
 * screen, with the company attached as a property, or shows an alert. The typed text has a second
 * use: prepareForSegue passes it to the create screen as the name.
 */
#include "JoinCoViewController.h"

#include "CompanySupport.h"

#include "Core/Company/PelmoCompanyLoader.h"
#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/ControllerManager.h"
#include "Core/Screens/UIViewControllerPelmo.h"
#include "Profession/Account/Screens/AccountScreenSupport.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/NavigationController.h"
#include "ui/SearchBar.h"
#include "ui/Segue.h"

#include <QHBoxLayout>
#include <QPointer>
#include <QVBoxLayout>

JoinCoViewController::JoinCoViewController(QWidget *parent) : BaseViewController(parent)
{
    setObjectName(kIdentifier);
}

void JoinCoViewController::viewDidLoad()
{
    BaseViewController::viewDidLoad();
    UIViewControllerPelmo::setBackButton(this);
    setTitle(QStringLiteral("加入企业"));
    AccountScreenSupport::setBackground(this);

    m_searchBar = new SearchBar(this);
    m_searchBar->setObjectName(QStringLiteral("searchBar"));
    m_searchBar->setPlaceholder(QStringLiteral("输入企业佩莫号"));
    m_searchBar->setShowsCancelButton(true);
    auto *scan = new Button(QStringLiteral("扫一扫"), this);
    scan->setObjectName(QStringLiteral("saomaBtn"));
    scan->setTitleColor(QColor(0x4A, 0xAF, 0xFC));
    scan->setFixedHeight(44);
    m_addCom = AccountScreenSupport::makeBigButton(this, QStringLiteral("创建企业"), QStringLiteral("addCom"));
    m_notice = AccountScreenSupport::makeLabel(this, QStringLiteral("没有找到你的企业？你可以创建一个"), 13);
    m_notice->setObjectName(QStringLiteral("notice"));
    m_addCom->hide();
    m_notice->hide();

    auto *layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(10);
    layout->addWidget(m_searchBar);
    auto *scanRow = new QHBoxLayout;
    scanRow->setContentsMargins(15, 0, 15, 0);
    scanRow->addStretch();
    scanRow->addWidget(scan);
    layout->addLayout(scanRow);
    auto *hint = AccountScreenSupport::makeLabel(this, QStringLiteral("输入企业佩莫号后搜索，或扫描企业二维码"), 13);
    hint->setContentsMargins(15, 0, 15, 0);
    // At a grown size it takes a second line rather than losing its end.
    hint->setNumberOfLines(0);
    layout->addWidget(hint);
    layout->addWidget(m_notice);
    layout->addWidget(m_addCom);
    layout->addStretch();

    // The handlers capture a QPointer instead of this, so one that is called after the screen is
    // destroyed does nothing.
    QPointer<JoinCoViewController> self(this);
    m_searchBar->setSearchButtonHandler([self](const QString &) {
        if (self)
            self->searchBarSearchButtonClicked();
    });
    m_searchBar->setCancelButtonHandler([self] {
        if (self)
            self->searchBarCancelButtonClicked();
    });
    m_searchBar->setBeginEditingHandler([self] {
        if (self)
            self->searchBarTextDidBeginEditing();
    });
    scan->setAction([self] {
        if (self)
            self->saomaBtnAction();
    });
    m_addCom->setAction([self] {
        if (self)
            self->newCoClick();
    });
    // Focus is taken last because the begin-editing handler uses m_addCom and m_notice; by now
    // both exist and the handler is set.
    m_searchBar->becomeFirstResponder();
}

void JoinCoViewController::searchBarSearchButtonClicked()
{
    QPointer<JoinCoViewController> self(this);
    CompanySupport::findByNumber(
        this, m_searchBar->text(),
        [self](const std::shared_ptr<CoInfoData> &company) {
            // findByNumber calls this only while the screen is alive, so self needs no further
            // test here. A null result means the identifier could not be turned into a screen, and
            // the search then ends silently.
            ViewController *detail =
                ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("CoInfoDetailViewController"));
            if (!detail)
                return;
            // The property is set before the push, so the detail screen has its company by the
            // time it is shown. The variant holds the shared_ptr itself, and a reader must ask for
            // that exact type.
            detail->setProperty("coInfo", QVariant::fromValue(company));
            CompanySupport::push(self, detail);
        },
        [] { CompanySupport::alert(QStringLiteral("未找到该企业")); });
}

void JoinCoViewController::searchBarCancelButtonClicked()
{
    // Clearing the text also empties the name that prepareForSegue would hand to the create
    // screen.
    m_searchBar->setText(QString());
    m_searchBar->resignFirstResponder();
    m_addCom->hide();
    m_notice->hide();
}

void JoinCoViewController::searchBarTextDidBeginEditing()
{
    m_addCom->hide();
    m_notice->hide();
}

void JoinCoViewController::saomaBtnAction()
{
    CompanySupport::push(this, ControllerManager::instantiateViewControllerWithIdentifier(QStringLiteral("ZTAvScanViewController")));
}

void JoinCoViewController::newCoClick()
{
    // The name must match the segue added in CompanyRegistration::registerScreens. The typed text
    // is not passed here but in prepareForSegue.
    performSegue(QStringLiteral("createCompany"), this);
}

void JoinCoViewController::prepareForSegue(const Segue &segue, QObject *)
{
    if (!segue.destination)
        return;
    // The two tests are independent: this one goes by the destination's object name, which these
    // screens set to their identifier, the next by the segue's own name. For createCompany with
    // "12345" typed, the destination gets "12345" as its name.
    if (segue.destination->objectName() == QLatin1String("CoCompleteViewController"))
        segue.destination->setProperty("type", 4);
    if (segue.identifier == QLatin1String("createCompany"))
        segue.destination->setProperty("name", m_searchBar->text());
}

void JoinCoViewController::backAction()
{
    NavigationController *navigation = navigationController();
    // As the root of its stack the screen has nothing beneath it to return to, so the presented
    // stack is dismissed. With another screen below it, the base class handles back. The isEmpty
    // test must come before first(), which is invalid on an empty list.
    if (navigation && !navigation->viewControllers().isEmpty() && navigation->viewControllers().first() == this)
        dismissViewController(true);
    else
        BaseViewController::backAction();
}
