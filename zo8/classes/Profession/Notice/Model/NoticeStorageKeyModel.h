#pragma once

// The keys of the publishing form's drafts: the base key and the kind of
// draft (1 the text, 2 the title, 3 the attachments).

#include "Core/Storage/PelmoBaseStorageKeyModel.h"

class NoticeStorageKeyModel : public PelmoBaseStorageKeyModel {
public:
    static constexpr quint64 kContent = 1;
    static constexpr quint64 kTitle = 2;
    static constexpr quint64 kFiles = 3;

    NoticeStorageKeyModel();
    explicit NoticeStorageKeyModel(quint64 storageType);

    quint64 storageType = 0;

    QString formatKey() const override;
};
