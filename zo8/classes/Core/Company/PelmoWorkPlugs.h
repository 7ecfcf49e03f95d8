#pragma once

// The work-bench entries of the member's companies: fetched from the server
// (request 362 for one company, 363 for all), stored, and answered as the
// list a company's work bench shows and as per-feature switches. Without
// stored entries the work bench shows a fixed default list of eleven.

#include <QList>
#include <QString>
#include <memory>

class PelmoMainModule;
class PelmoModulePlugData;

class PelmoWorkPlugs {
public:
    static constexpr qint64 kCompanyPlugs = 362;
    static constexpr qint64 kAllPlugs = 363;

    explicit PelmoWorkPlugs(PelmoMainModule *hub);

    void loadWorkPulgFromNt(const QString &coId);
    QList<std::shared_ptr<PelmoModulePlugData>> workPlugs(const QString &coId);
    static QList<std::shared_ptr<PelmoModulePlugData>> _defaultWorkPlugs();
    bool isModuleActive(quint64 moduleType, const QString &coId) const;

private:
    PelmoMainModule *m_hub;
    // Answers that arrive after this object went are dropped.
    std::shared_ptr<bool> m_alive = std::make_shared<bool>(true);
};
