#pragma once

// A cost-consulting project: a project with the data of its contract
// (service, main profession, engineers, site, figures and the six parties
// to the job). Figures are free text, kept and sent as typed.
//
// Key as the project's: owner "+" project id "+" temp.

#include "Core/Model/Project/ProjectData.h"

#include <QStringList>

class CostConsultProjectData : public ProjectData {
    Q_GADGET
    QVR_MODEL(CostConsultProjectData)
    Q_PROPERTY(QString cono MEMBER cono)
    Q_PROPERTY(QString plno MEMBER plno)
    Q_PROPERTY(QString serv MEMBER serv)
    Q_PROPERTY(QString engi MEMBER engi)
    Q_PROPERTY(QString asid MEMBER asid)
    Q_PROPERTY(QString proId MEMBER proId)
    Q_PROPERTY(QString cityId MEMBER cityId)
    Q_PROPERTY(QString addr MEMBER addr)
    Q_PROPERTY(QString inve MEMBER inve)
    Q_PROPERTY(QString secu MEMBER secu)
    Q_PROPERTY(QString prof MEMBER prof)
    Q_PROPERTY(QString doit MEMBER doit)
    Q_PROPERTY(QString keyp MEMBER keyp)
    Q_PROPERTY(QString charge MEMBER charge)
    Q_PROPERTY(QString endp MEMBER endp)
    Q_PROPERTY(QString pjCnt MEMBER pjCnt)
    Q_PROPERTY(QString floo MEMBER floo)
    Q_PROPERTY(QString ttCost MEMBER ttCost)
    Q_PROPERTY(QString smCost MEMBER smCost)
    Q_PROPERTY(QString arCost MEMBER arCost)
    Q_PROPERTY(QString dera MEMBER dera)
    Q_PROPERTY(QString incr MEMBER incr)
    Q_PROPERTY(QString inRatio MEMBER inRatio)
    Q_PROPERTY(QString enman MEMBER enman)
    Q_PROPERTY(QString enph MEMBER enph)
    Q_PROPERTY(QString budp MEMBER budp)
    Q_PROPERTY(QString buman MEMBER buman)
    Q_PROPERTY(QString buph MEMBER buph)
    Q_PROPERTY(QString codp MEMBER codp)
    Q_PROPERTY(QString coman MEMBER coman)
    Q_PROPERTY(QString coph MEMBER coph)
    Q_PROPERTY(QString sudp MEMBER sudp)
    Q_PROPERTY(QString suman MEMBER suman)
    Q_PROPERTY(QString suph MEMBER suph)
    Q_PROPERTY(QString dedp MEMBER dedp)
    Q_PROPERTY(QString deman MEMBER deman)
    Q_PROPERTY(QString deph MEMBER deph)
    Q_PROPERTY(QString cpdp MEMBER cpdp)
    Q_PROPERTY(QString cpman MEMBER cpman)
    Q_PROPERTY(QString cpph MEMBER cpph)
public:
    CostConsultProjectData();
    ~CostConsultProjectData() override;

    QString cono;
    QString plno;
    QString serv;
    QString engi;
    QString asid;
    QString proId;
    QString cityId;
    QString addr;
    QString inve;
    QString secu;
    QString prof;
    QString doit;
    QString keyp;
    QString charge;
    QString endp;
    QString pjCnt;
    QString floo;
    QString ttCost;
    QString smCost;
    QString arCost;
    QString dera;
    QString incr;
    QString inRatio;
    QString enman;
    QString enph;
    QString budp;
    QString buman;
    QString buph;
    QString codp;
    QString coman;
    QString coph;
    QString sudp;
    QString suman;
    QString suph;
    QString dedp;
    QString deman;
    QString deph;
    QString cpdp;
    QString cpman;
    QString cpph;

    // Names of the service types (codes 1 to 14) and main professions
    // (codes 1 to 11), in code order.
    static const QStringList &serviceTypes();
    static const QStringList &professions();

    // The name of the stored code; null for none or a code outside the table.
    QString getServStr() const;
    QString getProfStr() const;
    // An exact name sets its code; anything else leaves the field.
    void setServWithStr(const QString &name);
    void setProfWthStr(const QString &name);

    // The project name is the one required field.
    bool validation(QString *error) const override;
};

using CostConsultProjectDataPtr = std::shared_ptr<CostConsultProjectData>;
