#pragma once

// Reading the parts of an answer the work bench needs as plain values.

#include "Network/QVRNetworkProtocol.h"

#include <QVariantList>

class PelmoMainModule;

namespace WorkBenchAnswers {
// The answer's "list" (an array or a text holding one) as plain values.
QVariantList list(const QVRResponsePtr &response);
// The answer's "object" as text.
QString objectText(const QVRResponsePtr &response);
// The failure text to show, empty when there is none.
QString errorText(const QVRResponsePtr &response);
// The process's hub as the rest of the program set it; null when none is.
PelmoMainModule *hub();
}
