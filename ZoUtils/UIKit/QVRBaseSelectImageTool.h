#pragma once

// Base of every photo-picking tool: keeps the options the caller filled in
// (see QVRBaseSelectImageToolMutableDictionary for the keys) and hands
// QVRImageSelectResult values to the complete callback.

#include "Foundation/QVRBaseTool.h"

#include <QVariantMap>

class QVRBaseSelectImageTool : public QVRBaseTool {
public:
    QVariantMap object() const { return m_object; }
    void setObject(const QVariantMap &object) { m_object = object; }

    // Makes a fresh options map, lets the init callback fill it, keeps it in
    // `object`, then does the tool pattern's set-up.
    void operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback) override;

private:
    QVariantMap m_object;
};
