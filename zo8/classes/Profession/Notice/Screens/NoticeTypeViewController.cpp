#include "NoticeTypeViewController.h"

#include "Profession/Notice/Model/NoticeTypeData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Screens/PelmoViewControllerUpdateNotification.h"
#include "Core/Screens/UIViewControllerPelmo.h"

NoticeTypeViewController::NoticeTypeViewController(QWidget *parent) : BaseTypeViewController(parent)
{
    // The hub's request road, as every other notice request takes.
    if (auto *hub = PelmoMainModule::mainModule(); hub && hub->networkModule())
        setNetworkModule(hub->networkModule());
}

NoticeTypeViewController::~NoticeTypeViewController() = default;

const QMetaObject *NoticeTypeViewController::getEntityClass() const
{
    return &NoticeTypeData::staticMetaObject;
}

void NoticeTypeViewController::viewDidLoad()
{
    BaseTypeViewController::viewDidLoad();
    setTitle(QStringLiteral("公告分类"));
}

bool NoticeTypeViewController::shouldUpdateForPushData(qint64 kinds)
{
    return kinds & qint64(PelmoViewControllerUpdate::MessageCentre);
}

void NoticeTypeViewController::setCoId(const QString &coId)
{
    UIViewControllerPelmo::setCoId(this, coId);
    update();
}
