#include "ZTVoiceEntrySupport.h"

#include "ZTVoicePlayDelete.h"

#include "Core/Model/WorkProgressData.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QPointer>
#include <QWidget>

namespace ZTVoiceEntrySupport {

QVariantList displayFiles(const WorkProgressData &entry)
{
    QVariantList files;
    const QJsonDocument doc = QJsonDocument::fromJson(entry.files.toUtf8());
    for (const QJsonValue &value : doc.array()) {
        if (value.isObject())
            files.append(value.toObject().toVariantMap());
    }
    return files;
}

void tap(QWidget *view, const std::shared_ptr<WorkProgressData> &entry, QObject *controller,
         std::function<void()> redraw)
{
    if (!entry)
        return;
    auto *owner = dynamic_cast<ZTVoicePlayDelete *>(controller);
    if (entry->soundStatu == 2) {
        entry->soundStatu = 0;
        if (owner)
            owner->voicePlayViewStopPalySoundAction(view, entry);
        redraw();
    } else if (entry->soundStatu == 0 && owner) {
        QPointer<QWidget> alive(view);
        owner->voicePlayViewPalySoundAction(view, entry, [alive, entry, redraw](bool started) {
            entry->soundStatu = started ? 2 : 0;
            if (alive)
                redraw();
        });
    }
}

}  // namespace ZTVoiceEntrySupport
