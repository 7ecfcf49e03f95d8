#pragma once

// The gateway of the whole-program runs where a member joins a company
// another member founded (companies, their applications and the messages
// they send, the work bench, the push wake-up) and the steps they share.

#include "ContactsE2eWorld.h"
#include "E2eLaunch.h"

#include "Core/App/PelmoWindow.h"
#include "Core/MainTab/MainViewController.h"
#include "Core/Model/Company/CoInfoData.h"
#include "Profession/Company/CoCompleteViewController.h"
#include "Profession/Company/CoInfoDetailViewController.h"
#include "Profession/Company/CompanyListViewController.h"
#include "Profession/Company/JoinCoViewController.h"
#include "Profession/Contact/Screens/ContactViewController.h"
#include "Profession/Contact/Screens/FriendContactsViewController.h"
#include "Profession/WorkBench/WorkCurrentCompanyTableViewCell.h"
#include "Profession/WorkBench/WorkViewController.h"

#include "FakeGateway.h"
#include "GatewayCompanies.h"
#include "GatewayContactMessages.h"
#include "GatewayContacts.h"
#include "GatewayJoinApplications.h"
#include "GatewayMessages.h"
#include "GatewayWorkBench.h"
#include "TestSupport.h"

#include "ui/CollectionView.h"
#include "ui/ScreenTestHelpers.h"
#include "ui/SearchBar.h"
#include "ui/TableView.h"
#include "ui/TextField.h"

#include <QJsonArray>

namespace JoinCompanyE2e {

const QString kZhang = QStringLiteral("10001");
const QString kLina = QStringLiteral("10002");

struct World {
    GatewayContacts &contacts;
    GatewayCompanies &companies;
    GatewayJoinApplications &applications;
};

// Installed on the started gateway of `run`.
inline World install(E2eLaunch::Run &run)
{
    // The work bench first: the companies' answers replace its company card.
    run.install<GatewayWorkBench>();
    const ContactsE2e::Answers answers = ContactsE2e::install(run, true);
    return {answers.contacts, *answers.companies, answers.applications};
}

// The company `mid` founds as his client would: its record (coId, coNo).
inline QJsonObject found(FakeGateway &gateway, const QString &mid, const QString &name)
{
    return E2eLaunch::asMember(gateway, GatewayCompanies::kCreateOrApply,
                               {{QStringLiteral("mid"), mid}, {QStringLiteral("coName"), name}})
        .value(QStringLiteral("object"))
        .toObject();
}

// `admin` agrees to the pending application of `mid` (消息 → 新的同事 →
// 同意 on his side); false when there is none or the gateway refused.
inline bool agree(FakeGateway &gateway, const World &world, const QString &admin, const QString &coId, const QString &mid)
{
    QString id;
    for (const QJsonValue &v : world.applications.applications(coId))
        if (v[QStringLiteral("mid")].toVariant().toString() == mid)
            id = v[QStringLiteral("id")].toVariant().toString();
    if (id.isEmpty())
        return false;
    const QJsonObject agreed = E2eLaunch::asMember(gateway, GatewayJoinApplications::kDecide,
                                                   {{QStringLiteral("mid"), admin},
                                                    {QStringLiteral("mCoId"), coId},
                                                    {QStringLiteral("id"), id},
                                                    {QStringLiteral("optype"), QStringLiteral("1")}});
    return agreed.value(QStringLiteral("ret")).toInt(-1) >= 0;
}

// The 工作 tab's header once shown; null when it does not show.
inline WorkCurrentCompanyTableViewCell *workHeader(PelmoWindow *window)
{
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    if (!main)
        return nullptr;
    main->setSelectedIndex(2);
    WorkCurrentCompanyTableViewCell *header = nullptr;
    waitUntil([&] {
        auto *work = qobject_cast<WorkViewController *>(ScreenTestHelpers::topScreen(window));
        header = work ? work->collectionView()->findChild<WorkCurrentCompanyTableViewCell *>() : nullptr;
        return header != nullptr;
    }, 30000);
    return header;
}

// 工作 → 切换 → 加入企业, the company's number, 申请: the screen the
// application leaves the member on (申请已提交); null when a step fails.
inline CoCompleteViewController *applyByNumber(PelmoWindow *window, const QString &coNo)
{
    WorkCurrentCompanyTableViewCell *header = workHeader(window);
    if (!header)
        return nullptr;
    header->switchCorporationAction();
    auto *list = E2eLaunch::waitForTop<CompanyListViewController>(window, 20000);
    if (!list)
        return nullptr;
    ScreenTestHelpers::settle();
    list->btnJoinCompany();
    auto *join = E2eLaunch::waitForTop<JoinCoViewController>(window, 20000);
    if (!join)
        return nullptr;
    join->searchBar()->setText(coNo);
    join->searchBarSearchButtonClicked();
    auto *detail = E2eLaunch::waitForTop<CoInfoDetailViewController>(window, 20000);
    if (!detail || !waitUntil([&] { return detail->coInfo() != nullptr; }, 20000))
        return nullptr;
    detail->btnAddCoinfo();
    if (!detail->dialogShown())
        return nullptr;
    detail->canButt();
    return E2eLaunch::waitForTop<CoCompleteViewController>(window, 20000);
}

// 通讯录 → the company's row: its colleague list once it holds `people`
// rows; null when it does not show.
inline ContactViewController *openColleagueList(PelmoWindow *window, const QString &coId, int people)
{
    auto *main = qobject_cast<MainViewController *>(window->rootViewController());
    if (!main)
        return nullptr;
    window->activateWindow();
    main->tapTab(1);
    FriendContactsViewController *tab = nullptr;
    int at = -1;
    const bool listed = waitUntil([&] {
        tab = qobject_cast<FriendContactsViewController *>(ScreenTestHelpers::topScreen(window));
        const auto shown = tab ? tab->coInfos() : decltype(tab->coInfos())();
        for (int i = 0; i < shown.size(); ++i)
            if (shown.at(i)->coId() == coId)
                at = i;
        return at >= 0;
    }, 30000);
    if (!listed || !ScreenTestHelpers::tapRow(tab->tableView(), IndexPath{1, at}))
        return nullptr;
    ContactViewController *list = nullptr;
    waitUntil([&] {
        list = qobject_cast<ContactViewController *>(ScreenTestHelpers::topScreen(window));
        return list && list->contacts().size() == people;
    }, 20000);
    return list && list->contacts().size() == people ? list : nullptr;
}

}  // namespace JoinCompanyE2e
