#include "DiscussRegistration.h"

#include "DiscussGroupLogo.h"
#include "DiscussMessageHandle.h"
#include "DiscussModule.h"
#include "Model/DiscussData.h"
#include "Model/DiscussProgressData.h"
#include "Screens/ChatReadViewController.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainShortcutTool.h"
#include "Core/Model/Contact/ContactData.h"
#include "Core/Network/ServiceParam.h"
#include "Profession/Message/Sender/OutboxSentLookup.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"

void DiscussRegistration::registerWithHub()
{
    // A read notice cut off before its answer: the discussion's newest
    // notices show whether the server published it.
    OutboxSentLookup::Match notice;
    notice.requestCode = int(ChatReadViewController::kPublishNotice);
    notice.listCode = 935;
    notice.list = [](ServiceParam &param, const QJsonObject &request) {
        param.put(QStringLiteral("dId"), OutboxSentLookup::textOf(request.value("dId")));
        param.setSize(20);
    };
    notice.same = {{QStringLiteral("dId"), QStringLiteral("dId")},
                   {QStringLiteral("mid"), QStringLiteral("mid")},
                   {QStringLiteral("title"), QStringLiteral("readTitle")},
                   {QStringLiteral("content"), QStringLiteral("readContent")}};
    notice.madeAt = QStringLiteral("gmtCreate");
    OutboxSentLookup::install(ChatReadViewController::kNoticeOutboxType, notice);
    DatabaseConfiguration::registerRecordClass<DiscussData>();
    DatabaseConfiguration::registerRecordClass<DiscussShowData>();
    DatabaseConfiguration::registerRecordClass<DiscussRemindData>();
    DatabaseConfiguration::registerRecordClass<DiscussReadData>();
    DatabaseConfiguration::registerRecordClass<DiscussProgressData>();
    DatabaseConfiguration::registerRecordClass<PelmoMsgGroupData>();
    PelmoMainModule::registerModuleMaker(PelmoMainModule::ModuleSlot::Discuss, [](PelmoMainModule &hub) {
        hub.setDiscussModule(std::make_shared<DiscussModule>());
    });
    PelmoMainModule::registerMessageHandleFactory(PelmoMainModule::MessageHandleSlot::Discuss,
                                                  [] { return std::make_shared<DiscussMessageHandle>(); });
    GroupLogoRecordStore::setShared(std::make_shared<DiscussShowStore>());
    MainShortcutTool::setDiscussCreator([](const QStringList &mids, const QString &coId,
                                           NavigationController *navigation, std::function<void()> made) {
        const auto module = discussModule();
        if (!module)
            return;
        QList<std::shared_ptr<ContactData>> people;
        for (const QString &mid : mids) {
            auto person = std::make_shared<ContactData>();
            person->mid = mid;
            people.append(person);
        }
        module->createDiscuss(people, coId, navigation, std::move(made));
    });
}

std::shared_ptr<DiscussModule> DiscussRegistration::discussModule()
{
    return std::dynamic_pointer_cast<DiscussModule>(PelmoMainModule::mainModule()->discussModule());
}
