#pragma once

// The writes of one pulled group of cost-project messages (see
// PelmoWriteBatch) and what the look-ups find in it before the stored rows:
// the "咨询项目" rows and the pushed copies, by project id.

#include "Profession/Message/PelmoWriteBatch.h"

#include <QHash>

class CostConsultProjectData;
class CostProjectMsgGroupData;

class CostProjectBatch : public PelmoWriteBatch {
public:
    CostProjectBatch();
    ~CostProjectBatch() override;

    static CostProjectBatch *current() { return currentAs<CostProjectBatch>(); }

    QHash<QString, std::shared_ptr<CostProjectMsgGroupData>> rows;
    QHash<QString, std::shared_ptr<CostConsultProjectData>> copies;
};
