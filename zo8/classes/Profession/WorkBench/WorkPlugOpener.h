#pragma once

// Opening a work-bench entry, shared by the work-bench tab and the plug
// management screen: the company checks, then a built-in feature screen by
// the entry's feature number, or a company web application in the in-app
// browser at the address the server completes with a ticket (request 364).

#include "Database/datastorage/db/QVRDBWhere.h"

#include <QString>
#include <optional>
#include <memory>

class PelmoModulePlugData;
class ViewController;

namespace WorkPlugOpener {

inline constexpr qint64 kWebTicket = 364;

// The feature screen of a built-in entry; empty identifier when the feature
// opens nothing.
struct Target {
    QString identifier;
    QString title;
    bool modal = false;
    // Read marking after the screen is shown: 1 colleague circle, 19 visits.
    int readMarking = 0;
};
Target targetFor(qint64 moduleType);

// The stored messages an opening marks read (1 colleague circle, 19 client
// visits), always of the current company; null for other features.
std::optional<QVRDBWhere> readMarking(int which);

// No company, or an application pending: the alert is shown and false
// returned.
bool passesCompanyChecks();

// The address of a web application: its own address with the ticket as
// query; empty unless the address is http or https.
QString webAddress(const QString &plugUrl, const QString &ticket);

// Runs the company checks and opens the entry from the screen.
void open(ViewController *screen, const std::shared_ptr<PelmoModulePlugData> &plug);

// Whether a web application's ticket is on its way (a second tap waits).
bool webRequestRunning();

}
