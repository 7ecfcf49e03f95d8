#pragma once

// What the contact rows share: the tick box of the pickers, the see-through
// state of a fixed person's tick, and the thumbnails of avatars and logos.

#include <QImage>
#include <QString>

class Button;
class ImageView;
class QWidget;
class ViewController;
#include <functional>

namespace ContactRowSupport {

constexpr int kThumbnailSize = 4;

// Registers the contact screens' pictures (company logo placeholder, menu
// icons) with the named pictures; once.
void initImages();

// A 22-point tick box; `selected` shows the tick.
Button *makeTickButton(QWidget *parent);
// Places a row's tick (when shown) and 40-point avatar from the left edge;
// answers where the text starts.
int layoutTickAndLogo(Button *tick, ImageView *logo, int rowHeight);
// Alpha of a view (1 opaque); kept on the view so it can be read back.
void setAlpha(QWidget *view, double alpha);
double alpha(const QWidget *view);
// The picture of a server address with "&th=4", or the placeholder alone
// for an empty, blank or "null" address.
void showThumbnail(ImageView *view, const QString &address, const QImage &placeholder);
// A small orange tag with white text (points wide, 10 high for a 7-point
// text and higher in proportion), drawn at twice the resolution.
QImage tagImage(const QString &text, int width, qreal fontSize);

}  // namespace ContactRowSupport

class NavContactViewController;
class ContactData;
class PelmoMainModule;
#include <memory>

namespace ContactRowSupport {

// The tick of a person in a multiple picker: opaque and ticked as
// `ticked`, or, for one of the picker's fixed people, disabled, half
// transparent and ticked. Nothing outside multiple choice.
void showPickerTick(Button *tick, const NavContactViewController *nav, const std::shared_ptr<ContactData> &person,
                    bool ticked);
// Opens a person's profile: a colleague's ("ContactInfoViewController")
// or a friend's ("FriendDetailInfoViewController"). False when that screen
// is not part of the build (a log line says so).
bool openProfile(ViewController *from, const std::shared_ptr<ContactData> &person, const QString &coId,
                 std::function<void()> updated = {});
// The registered hub (tests register their own), else the app's.
PelmoMainModule *hub();
// Pushes a screen by identifier on the screen's stack; false (and a log
// line) when it is not part of the build.
ViewController *pushScreen(ViewController *from, const QString &identifier,
                           const std::function<void(ViewController *)> &prepare = {});

}  // namespace ContactRowSupport

class TableViewCell;
class QColor;

namespace ContactRowSupport {

// A fixed entry row of the contact lists: coloured icon, title, chevron.
TableViewCell *makeEntryCell(const QString &identifier, const QString &title, const QColor &color,
                             const QString &glyph);
// The red badge of an entry row, just right of its title and centred in a
// row of `rowHeight` points; named `name` so the row finds it again.
QWidget *addEntryBadge(TableViewCell *cell, const QString &name, int rowHeight);
// An entry row's title in the chosen size, its badge (when it has one)
// moved beside it: a kept row takes a size chosen since it was made.
void showEntryTitle(TableViewCell *cell, int rowHeight);

}  // namespace ContactRowSupport
