#include "DiscussScreenSupport.h"

#include "Core/Hub/PelmoMainModuleProtocol.h"
#include "Core/Network/PelmoResponseModel.h"
#include "Network/QVRNetErrorModel.h"
#include "UIKit/DialogUtil.h"
#include "ui/Switch.h"

#include <QPainter>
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

void setSwitchQuietly(Switch *toggle, bool on)
{
    if (!toggle)
        return;
    const QSignalBlocker quiet(toggle);
    toggle->setOn(on);
    toggle->update();
}

QString me()
{
    return PelmoMainModuleProtocol::currentMid();
}

QVariant wrap(const std::shared_ptr<DiscussData> &record)
{
    return QVariant::fromValue(std::static_pointer_cast<QVRJsonModel>(record));
}

std::shared_ptr<DiscussData> unwrap(const QVariant &object)
{
    return std::dynamic_pointer_cast<DiscussData>(object.value<QVRJsonModelPtr>());
}

}  // namespace DiscussScreenSupport
