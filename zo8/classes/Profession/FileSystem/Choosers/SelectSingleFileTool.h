#pragma once

// "文件" of the attachment sheets and the chat: asks for the source (company
// files, own files, files on this device), presents that chooser in its own
// navigation stack and hands back what was chosen. The limit is the
// options' "QVRMutiSelectMaxCount" (5 when the options lack it), 9 without
// options. Cancelling the sheet or backing out answers nothing.

#include "Foundation/QVRBaseTool.h"

#include <QStringList>

class SelectSingleFileTool : public QVRBaseTool {
public:
    void operate(QObject *viewController, InitCallback initCallback, CompleteCallback completeCallback) override;
    // The source sheet's choice: opens that chooser (anything else: nothing).
    void sourceChosen(const QString &title);
    qint64 limit() const { return m_limit; }

    static QStringList sources();
    // Makes "文件" of the source sheets open this tool.
    static void install();

private:
    qint64 m_limit = 9;
};
