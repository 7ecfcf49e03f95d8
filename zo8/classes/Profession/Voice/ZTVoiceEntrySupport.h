#pragma once

// What both inline voice views do alike: read an entry's files and handle a
// tap on the bubble.

#include <QObject>
#include <QVariantList>
#include <functional>
#include <memory>

class ImageView;
class QLabel;
class QWidget;
class VoiceImageAnimator;
class WorkProgressData;
class ZTVoiceBubbleView;

namespace ZTVoiceEntrySupport {

struct Views {
    ZTVoiceBubbleView *bubble;
    ImageView *icon;
    QLabel *label;
    VoiceImageAnimator *animation;
};
// The bubble (holding the icon) and the length label under the parent, in
// their first places.
Views buildViews(QWidget *parent);
// The length label's text size and box: designed 40 x 20 for a 12-point
// text, both grown with the member's chosen size.
inline constexpr double kLengthPoints = 12;
int lengthWidth();
int lengthHeight();

// The entry's files (its "files" JSON array) as file dictionaries; items that
// are not objects are skipped.
QVariantList displayFiles(const WorkProgressData &entry);

// soundStatu 2 (playing): back to 0, the owner stops, redraw. 0: the owner
// plays; its answer sets 2 (started) or 0, then redraw. Anything else, or
// no owner: nothing. The redraw runs only while the view lives. The entry is
// taken by value: the owner may delete the view that holds it.
void tap(QWidget *view, std::shared_ptr<WorkProgressData> entry, QObject *controller,
         std::function<void()> redraw);

}  // namespace ZTVoiceEntrySupport
