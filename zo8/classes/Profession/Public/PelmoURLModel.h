#pragma once

// A shared link: the page's address, title, summary and picture. Carried as
// JSON text inside link messages and posts; it has no table of its own.

#include "Core/Model/BaseData.h"

#include <QVariantMap>

class PelmoURLModel : public BaseData {
    Q_GADGET
    QVR_MODEL(PelmoURLModel)
    Q_PROPERTY(QString url MEMBER url)
    Q_PROPERTY(QString title MEMBER title)
    Q_PROPERTY(QString content MEMBER content)
    Q_PROPERTY(QString image MEMBER image)
    Q_PROPERTY(QString rurl MEMBER rurl)
public:
    PelmoURLModel();
    ~PelmoURLModel() override;

    QString url;
    QString title;
    QString content;
    QString image;
    QString rurl;  // kept when read, never sent

    // "title", "content", "image" and "url", each only when set.
    QVariantMap toLinkDictionary() const;
};

using PelmoURLModelPtr = std::shared_ptr<PelmoURLModel>;
