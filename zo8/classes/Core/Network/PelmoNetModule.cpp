#include "PelmoNetModule.h"

#include <QEvent>
#include <QLabel>
#include <QVBoxLayout>

namespace {

const char *const kOverlayName = "PelmoBusyOverlay";

// A translucent cover that keeps its view's size and blocks its input.
class BusyOverlay : public QWidget {
public:
    explicit BusyOverlay(QWidget *view)
        : QWidget(view)
    {
        setObjectName(QLatin1String(kOverlayName));
        setAttribute(Qt::WA_StyledBackground);
        setStyleSheet(QStringLiteral("background-color: rgba(0, 0, 0, 60);"));
        auto *layout = new QVBoxLayout(this);
        auto *label = new QLabel(QStringLiteral("…"), this);
        label->setAlignment(Qt::AlignCenter);
        label->setStyleSheet(QStringLiteral("color: white; font-size: 24px; background: transparent;"));
        layout->addWidget(label);
        setGeometry(view->rect());
        view->installEventFilter(this);
        show();
        raise();
    }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override
    {
        if (watched == parent() && event->type() == QEvent::Resize)
            setGeometry(static_cast<QWidget *>(watched)->rect());
        return false;
    }
};

void hideAllOverlays(const QPointer<QWidget> &view)
{
    if (!view)
        return;
    const auto overlays = view->findChildren<QWidget *>(QLatin1String(kOverlayName), Qt::FindDirectChildrenOnly);
    for (QWidget *overlay : overlays) {
        overlay->hide();
        overlay->setObjectName(QString());
        overlay->deleteLater();
    }
}

}  // namespace

PelmoNetModule::PelmoNetModule() = default;
PelmoNetModule::~PelmoNetModule() = default;

int PelmoNetModule::busyOverlayCount(const QWidget *view)
{
    if (!view)
        return 0;
    return static_cast<int>(
        view->findChildren<QWidget *>(QLatin1String(kOverlayName), Qt::FindDirectChildrenOnly).size());
}

QVRHttpRequestPtr PelmoNetModule::baseNetworkTask(const QVRJsonModelPtr &param, QVRCompleteBlock completeBlock,
                                                  QVRFailedBlock failedBlock, QWidget *view)
{
    if (!view)
        return QVRBaseNetworkModule::baseNetworkTask(param, std::move(completeBlock), std::move(failedBlock));
    new BusyOverlay(view);
    QPointer<QWidget> guarded(view);
    auto complete = [guarded, completeBlock = std::move(completeBlock)](const QVRResponsePtr &response) {
        hideAllOverlays(guarded);
        if (completeBlock)
            completeBlock(response);
    };
    auto failed = [guarded, failedBlock = std::move(failedBlock)](const QVRResponsePtr &error) {
        hideAllOverlays(guarded);
        if (failedBlock)
            failedBlock(error);
    };
    QVRHttpRequestPtr request = QVRBaseNetworkModule::baseNetworkTask(param, complete, failed);
    // With no parameters nothing runs and no block comes: take the overlay down here.
    if (!param)
        hideAllOverlays(guarded);
    return request;
}
