/*
 * Connects notices to the outbox, the database, the hub and the screen manager. registerWithHub()
 * installs the look-up for notices whose sending was cut off, registers both record classes, and
 * hands the hub makers for the module and the message handler. registerScreens() loads the images
 * first and then ties each screen class to the identifier by which it is opened.
 */
#include "NoticeRegistration.h"

#include "NoticeMessageHandle.h"
#include "NoticeModule.h"
#include "Model/NoticeData.h"
#include "Model/NoticeTypeData.h"
#include "Screens/NoticeBaseMansViewController.h"
#include "Screens/NoticeDetailViewController.h"
#include "Screens/NoticeMessageViewController.h"
#include "Screens/NoticeReadedStatisticsViewController.h"
#include "Screens/NoticeReleaseViewController.h"
#include "Screens/NoticeTypeViewController.h"
#include "Screens/NoticeViewController.h"
#include "Screens/PelmoUploadFailedViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Message/Sender/OutboxSentLookup.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Screens/ControllerManager.h"

// Outside any namespace: the resource's initialiser is a global function.
static void initNoticeImages()
{
    // The static's initialiser runs once, however often the screens are registered.
    // Q_INIT_RESOURCE is what registers the images when they are linked from a static library.
    static const bool done = [] {
        Q_INIT_RESOURCE(NoticeImages);
        return true;
    }();
    Q_UNUSED(done)
}

void NoticeRegistration::registerWithHub()
{
    // A notice cut off before its answer: the company's newest notices show
    // whether the server published it.
    OutboxSentLookup::Match published;
    // The look-up belongs to the publishing request: this code must stay the one the release form
    // sends with, and the outbox type below the one it stores its entries under.
    published.requestCode = int(NoticeReleaseViewController::kPublishRequest);
    published.listCode = 401;
    // The request's own data is not needed here; only the page size is set, so at most 20 notices
    // are asked for.
    published.list = [](ServiceParam &param, const QJsonObject &) { param.setSize(20); };
    // Each pair names one value on its two sides: the publisher is "mid" in the one and "cId" in
    // the notice. Title and content alone would also fit a colleague's notice with the same words.
    published.same = {{QStringLiteral("title"), QStringLiteral("title")},
                      {QStringLiteral("content"), QStringLiteral("content")},
                      {QStringLiteral("mid"), QStringLiteral("cId")}};
    published.madeAt = QStringLiteral("gmtCreate");
    OutboxSentLookup::install(NoticeReleaseViewController::kOutboxType, published);
    DatabaseConfiguration::registerRecordClass<NoticeData>();
    DatabaseConfiguration::registerRecordClass<NoticeTypeData>();
    // Only the maker is registered here; the module is built when the hub runs it, and it is given
    // to the hub that is passed in.
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::Notice, [](PelmoMainModule &hub) {
        hub.setNoticeModule(std::make_shared<NoticeModule>());
    });
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Notice,
                                                  [] { return std::make_shared<NoticeMessageHandle>(); });
}

void NoticeRegistration::registerScreens()
{
    initNoticeImages();
    ControllerManager::registerScreen<NoticeMessageViewController>(NoticeMessageViewController::kIdentifier);
    ControllerManager::registerScreen<NoticeViewController>(NoticeViewController::kIdentifier);
    ControllerManager::registerScreen<NoticeTypeViewController>(NoticeTypeViewController::kIdentifier);
    ControllerManager::registerScreen<NoticeReleaseViewController>(NoticeReleaseViewController::kIdentifier);
    ControllerManager::registerScreen<PelmoUploadFailedViewController>(PelmoUploadFailedViewController::kIdentifier);
    ControllerManager::registerScreen<NoticeDetailViewController>(NoticeDetailViewController::kIdentifier);
    ControllerManager::registerScreen<NoticeReadedStatisticsViewController>(NoticeReadedStatisticsViewController::kIdentifier);
    // Readers and non-readers are two classes over one base screen, and their identifiers come
    // from the statistics screen.
    ControllerManager::registerScreen<NoticeReadedMansViewController>(NoticeReadedStatisticsViewController::kReadersIdentifier);
    ControllerManager::registerScreen<NoticeUnreadedMansViewController>(NoticeReadedStatisticsViewController::kNonReadersIdentifier);
}
