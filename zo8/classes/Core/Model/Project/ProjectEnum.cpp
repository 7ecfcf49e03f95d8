/*
 * Maps a visibility number to its label, with empty text otherwise.
 */
#include "ProjectEnum.h"

QString ProjectEnum::getProjectVisual(qint64 vb)
{
    switch (vb) {
    case 1: return QStringLiteral("所有同事可见");
    case 2: return QStringLiteral("项目成员可见");
    default: return QStringLiteral("");
    }
}
