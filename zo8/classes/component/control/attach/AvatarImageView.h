#pragma once

// People's avatars in image views, and the image references that display
// records hand to their cells.
//
// A person is any record with "mid" and "mLogo" properties; a tap also reads
// "source", "status" and "coId" of a contact. Avatars load with the size
// code 4 and the placeholder "people.png".

#include "Foundation/QVRJsonModel.h"
#include "Core/Model/Message/PelmoImageStruct.h"

#include <QImage>
#include <QString>

class ImageView;
class ViewController;

class AvatarImageView {
public:
    static QImage placeholder();
    // The avatar address of an mLogo ("%1&th=4"); null for an empty one.
    static QString avatarAddress(const QString &mLogo);

    // Shows the avatar and remembers the person (null clears it).
    static void setMlogo(ImageView *view, const QVRJsonModelPtr &person);
    // A tap opens the contact's page: a colleague's (source 1) or a friend's.
    static void setMlogo(ImageView *view, const QVRJsonModelPtr &contact, ViewController *screen);
    // A tap opens the named page; with no person, the view's taps go away.
    static void setMlogo(ImageView *view, const QVRJsonModelPtr &person, ViewController *screen,
                         const QString &toController);
    // Asks again for the avatar set by setMlogo when its picture never
    // arrived (a fetch that failed while the server was away).
    static void fetchAgainIfMissing(ImageView *view);
    static QVRJsonModelPtr person(const ImageView *view);
    static ViewController *screen(const ImageView *view);
    static QString target(const ImageView *view);
    // Whether the view answers taps.
    static bool tappable(const ImageView *view);
    static void tapAction(ImageView *view);

    // setImageWithString:placeholderImage:: an empty address leaves the view
    // as it was.
    static void setImageWithString(ImageView *view, const QString &address, const QImage &placeholder);
};
