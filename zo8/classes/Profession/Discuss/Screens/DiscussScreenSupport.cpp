/*
 * Helpers for the discussion screens, most of them stateless conversions: an answer or failure is
 * narrowed to its concrete type by a dynamic cast, and a type that does not fit gives a null or
 * empty result. addMembers is the one that talks to the server, changing the caller's list before
 * the answer and undoing that on failure.
 */
#include "DiscussScreenSupport.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Hub/PelmoMainModule.h"
#include "Core/Network/PelmoNetModule.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Core/Network/ServiceParam.h"
#include "Core/Model/Contact/ContactData.h"
#include "Network/QVRNetErrorModel.h"
#include "UIKit/DialogUtil.h"
#include "ui/Switch.h"
#include "ui/UIStyle.h"
#include "utils/ChosenFontScale.h"

#include <QFontMetrics>
#include <QPainter>
#include <QtMath>
#include <algorithm>
#include <QSignalBlocker>

namespace DiscussScreenSupport {

QString serverMessage(const QVRResponsePtr &error)
{
    if (const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error))
        return answer->getErrorObject().toString();
    return {};
}

QString failureMessage(const QVRResponsePtr &error)
{
    if (const auto answer = std::dynamic_pointer_cast<PelmoResponseModel>(error))
        return answer->msg;
    if (const auto transport = std::dynamic_pointer_cast<QVRNetErrorModel>(error))
        return transport->msg;
    return {};
}

QVariantList rawList(const QVRResponsePtr &answer)
{
    const auto response = std::dynamic_pointer_cast<PelmoResponseModel>(answer);
    return response ? DiscussJson::list(response->list) : QVariantList();
}

void toast(QWidget *view, const QString &text)
{
    if (!text.isNull() && view)
        DialogUtil::sharedInstance()->showDlgTextOnly(view, text);
}

// Two strokes of 24 points cross at the centre (22, 22) of a transparent 44 by 44 image.
QImage addIcon()
{
    QImage image(44, 44, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(Qt::white, 3, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(QPointF(22, 10), QPointF(22, 34));
    painter.drawLine(QPointF(10, 22), QPointF(34, 22));
    return image;
}

// If an argument or the network is missing, this returns without calling done and leaves members
// untouched. The reply handlers share ownership of the list, so it outlives the caller if need be.
void addMembers(const std::shared_ptr<DiscussData> &discussion, const QList<std::shared_ptr<ContactData>> &people,
                const std::shared_ptr<QList<std::shared_ptr<ContactData>>> &members,
                std::function<void(const QVRResponsePtr &failure)> done)
{
    const auto network = PelmoMainModule::mainModule()->networkModule();
    if (!discussion || people.isEmpty() || !members || !network)
        return;
    members->append(people);
    QStringList mids;
    for (const auto &person : people)
        mids.append(person->mid);
    constexpr int kAddMembersCode = 916;
    auto param = ServiceParam::param(kAddMembersCode);
    param->put(QStringLiteral("dId"), discussion->dId);
    param->put(QStringLiteral("tmans"), mids.join(QLatin1Char(',')));
    network->baseNetworkTask(
        param,
        [discussion, people, done](const QVRResponsePtr &) {
            discussion->addMans(people);
            if (done)
                done(nullptr);
        },
        [members, people, done](const QVRResponsePtr &error) {
            // removeOne takes out a single entry per person, so someone who was already listed
            // before the call remains listed once.
            for (const auto &person : people)
                members->removeOne(person);
            // Null means success to done, so a failure that comes without an object is replaced by
            // an empty response.
            if (done)
                done(error ? error : std::make_shared<PelmoResponseModel>());
        });
}

void setSwitchQuietly(Switch *toggle, bool on)
{
    if (!toggle)
        return;
    const QSignalBlocker quiet(toggle);
    toggle->setOn(on);
    toggle->update();
}

int textBoxHeight(int standard, double textPoints, int room)
{
    // For a standard of 120 and a grown height of 180, a room of 300 gives 180, 150 gives 150, and
    // 100 gives 120, because the cap never falls below the standard. A room of 0 or less means no
    // cap.
    const int height = ChosenFontScale::holdingSameLines(standard, textPoints);
    return room > 0 ? std::min(height, std::max(standard, room)) : height;
}

QString me()
{
    return PelmoMainModuleProtocol::currentMid();
}

// Stored under the base pointer type because unwrap asks the QVariant for that type; a record put
// in as DiscussData directly would not be found.
QVariant wrap(const std::shared_ptr<DiscussData> &record)
{
    return QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(record));
}

std::shared_ptr<DiscussData> unwrap(const QVariant &object)
{
    return std::dynamic_pointer_cast<DiscussData>(object.value<QVRJsonModelPtr>());
}

}  // namespace DiscussScreenSupport
