#include "DiscussRegistration.h"

#include "DiscussGroupLogo.h"
#include "DiscussMessageHandle.h"
#include "DiscussModule.h"
#include "Model/DiscussData.h"
#include "Model/DiscussProgressData.h"

#include "Core/Database/DatabaseConfiguration.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/MainTab/MainShortcutTool.h"
#include "Core/Model/Contact/ContactData.h"
#include "Profession/Message/Model/PelmoMsgGroupData.h"

void DiscussRegistration::registerWithHub()
{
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
