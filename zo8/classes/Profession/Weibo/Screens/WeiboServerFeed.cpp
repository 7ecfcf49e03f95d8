/*
 * Fills a feed from the server alone: the store step answers at once with an empty value, and the
 * service step asks for a page with the size and extra fields the subclass supplies. An accepted
 * page is stored, then listed, then handed to the completion as records. A failure shows the
 * server's message and completes with an empty value, leaving the list as it was.
 */
#include "WeiboServerFeed.h"

#include "Profession/Weibo/Model/WeiboData.h"

#include "Core/Hub/PelmoMainModule.h"
#include "Core/Model/RecordJson.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Screens/UIViewControllerPelmo.h"

#include "ui/TableView.h"

void WeiboServerFeed::loadDataFromDB(const QVariant &, Completion complete)
{
    if (complete)
        complete(QVariant());
}

void WeiboServerFeed::loadDataFromService(const QVariant &nextId, Completion complete)
{
    PelmoMainModule *hub = PelmoMainModule::mainModule();
    const auto network = hub ? hub->networkModule() : nullptr;
    if (!network)
        return;
    const bool later = nextId.isValid() && !nextId.isNull();
    auto param = ServiceParam::param(requestCode(), company());
    if (later)
        param->put(QStringLiteral("nextId"), QString::number(nextId.toLongLong()));
    param->setSize(later ? laterPageSize() : firstPageSize());
    addFields(*param);
    QPointer<WeiboServerFeed> self(this);
    const auto request = network->baseNetworkTask(
        param,
        [self, later, complete](const QVRResponsePtr &response) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(response);
            const auto page = answer ? RecordJson::decodeList<WeiboData>(answer->list) : QList<WeiboDataPtr>();
            // False keeps the rows already stored: these pages are a selection, and clearing first
            // would drop posts the main feed has stored.
            self->storePage(page, false);
            UIViewControllerPelmo::setDataSource(self, UIViewControllerPelmo::kDataSourceServer);
            // Cleared only when a first page has arrived, so the old rows stay in view while the
            // request runs.
            if (!later)
                self->m_datas.clear();
            self->m_datas.append(page);
            self->tableView()->reloadData();
            if (complete)
                complete(self->asRecords(page));
        },
        [self, complete](const QVRResponsePtr &error) {
            if (!self)
                return;
            const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error);
            self->toast(answer ? answer->msg : QString());
            if (complete)
                complete(QVariant());
        });
    UIViewControllerPelmo::setRequest(this, request);
}
