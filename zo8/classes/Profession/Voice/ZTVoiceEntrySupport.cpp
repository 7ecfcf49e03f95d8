/*
 * Builds the views of an inline voice note, parses its files and moves soundStatu between 0 and 2
 * on taps. tap() works on an entry shared with the owner: stopping changes the state at once,
 * while starting waits for the owner's answer before changing it.
 */
#include "ZTVoiceEntrySupport.h"

#include "VoiceImages.h"
#include "ZTVoiceBubbleView.h"
#include "ZTVoicePlayDelete.h"

#include "Core/Model/WorkProgressData.h"
#include "ui/ImageView.h"
#include "utils/ChosenFontScale.h"

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QPointer>
#include <QWidget>

namespace ZTVoiceEntrySupport {

int lengthWidth()
{
    return ChosenFontScale::rounded(40);
}

int lengthHeight()
{
    return ChosenFontScale::grown(20, kLengthPoints);
}

Views buildViews(QWidget *parent)
{
    // The parent owns the label and the bubble, the bubble the icon and the icon its animation, so
    // Views only borrows them.
    Views views;
    views.label = new QLabel(parent);
    views.label->setFont(ChosenFontScale::font(kLengthPoints));
    views.label->setGeometry(30, 5, lengthWidth(), lengthHeight());
    views.label->setStyleSheet(QStringLiteral("color: lightgray; background: transparent;"));
    views.bubble = new ZTVoiceBubbleView(parent);
    views.bubble->setGeometry(0, 5, 30, 40);
    views.icon = new ImageView(views.bubble);
    views.icon->setGeometry(0, 0, 30, 30);
    views.icon->setContentMode(ImageView::ContentMode::AspectFit);
    views.animation = new VoiceImageAnimator(views.icon);
    return views;
}

QVariantList displayFiles(const WorkProgressData &entry)
{
    QVariantList files;
    // Text that is not a JSON array gives an empty array here, and so an empty list.
    const QJsonDocument doc = QJsonDocument::fromJson(entry.files.toUtf8());
    for (const QJsonValue &value : doc.array()) {
        if (value.isObject())
            files.append(value.toObject().toVariantMap());
    }
    return files;
}

void tap(QWidget *view, std::shared_ptr<WorkProgressData> entry, QObject *controller,
         std::function<void()> redraw)
{
    // The owner may reload its list as the player stops, deleting the view
    // that holds the entry: redraw only a view still there.
    if (!entry)
        return;
    auto *owner = dynamic_cast<ZTVoicePlayDelete *>(controller);
    QPointer<QWidget> alive(view);
    if (entry->soundStatu == 2) {
        // Set before the owner is called, so a list it reloads already finds the note stopped.
        entry->soundStatu = 0;
        if (owner)
            owner->voicePlayViewStopPalySoundAction(view, entry);
        if (alive)
            redraw();
    } else if (entry->soundStatu == 0 && owner) {
        owner->voicePlayViewPalySoundAction(view, entry, [alive, entry, redraw](bool started) {
            // The captured entry outlives the view, so the state is recorded even when there is
            // nothing left to redraw.
            entry->soundStatu = started ? 2 : 0;
            if (alive)
                redraw();
        });
    }
}

}  // namespace ZTVoiceEntrySupport
