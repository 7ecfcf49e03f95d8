#pragma once

// One stored draft of unfinished input, keyed by the MD5 of its key's text
// form. The draft-keeping inputs share the save, load and clear rules here.

#include "Core/Model/BaseData.h"

#include <QString>
#include <memory>

class PelmoBaseStorageKeyModel;

class PelmoObjectMemoryModel : public BaseData {
    Q_GADGET
    QVR_MODEL(PelmoObjectMemoryModel)
    Q_PROPERTY(QString key MEMBER key)
    Q_PROPERTY(QString keyDescribe MEMBER keyDescribe)
    Q_PROPERTY(QString content MEMBER content)
public:
    PelmoObjectMemoryModel();
    ~PelmoObjectMemoryModel() override;

    QString key;          // MD5 of keyDescribe; also the primary key
    QString keyDescribe;  // the key's text form
    QString content;      // the input's text or its serialised content

    QString createPrimaryKey() const override;

    // The draft stored under the (prepared) key, or null.
    static std::shared_ptr<PelmoObjectMemoryModel> draftForKey(const PelmoBaseStorageKeyModel &storageKey);
    // An existing draft takes the content, empty included; without one, a
    // non-empty content makes a new draft and an empty one stores nothing.
    // False when a write failed.
    static bool saveDraft(const PelmoBaseStorageKeyModel &storageKey, const QString &content);
    // The stored content; null without a draft.
    static QString loadDraft(const PelmoBaseStorageKeyModel &storageKey);
    static bool clearDraft(const PelmoBaseStorageKeyModel &storageKey);
};
