#include "ChosenSizeJudgement.h"

#include "ScreenJudge.h"

#include "ui/Button.h"
#include "ui/Label.h"
#include "ui/ViewController.h"

#include <QFontInfo>
#include <QStringList>

namespace {
// The chosen size's views keep their font under this tag (ChangeFontLabel).
constexpr int kKeepFontTag = 6666;
}  // namespace

void ChosenSizeJudgement::noteShown(const ViewController *screen, quint64 chosenSize)
{
    if (screen && !m_madeAt.contains(screen))
        m_madeAt.insert(screen, chosenSize);
}

QString ChosenSizeJudgement::judge(ViewController *shown, const QList<QWidget *> &widgets, quint64 chosenSize)
{
    const quint64 madeAt = m_madeAt.value(shown, 0);
    // Remembered only where the standard size is chosen and was when the
    // screen was made; judged only at the largest, on a screen made there.
    const bool standard = chosenSize == kStandardSize && madeAt == kStandardSize;
    const bool largest = chosenSize == kLargestSize && madeAt == kLargestSize;
    if (!standard && !largest)
        return {};
    const QString className = QString::fromLatin1(shown->metaObject()->className());
    QStringList kept;
    bool grew = false;
    for (QWidget *w : widgets) {
        if ((!qobject_cast<Label *>(w) && !qobject_cast<Button *>(w)) || w->property("tag").toInt() == kKeepFontTag
            || ScreenJudge::inCell(w, shown) || !shown->isAncestorOf(w))
            continue;
        const QString text = ScreenJudge::drawnText(w).simplified();
        if (text.isEmpty())
            continue;
        const QString key = className + QLatin1Char('\n') + QString::fromLatin1(w->metaObject()->className())
                            + QLatin1Char('\n') + text;
        const int pixels = QFontInfo(w->font()).pixelSize();
        if (standard) {
            if (!m_standardSizes.contains(key))
                m_standardSizes.insert(key, pixels);
            continue;
        }
        if (!m_standardSizes.contains(key))
            continue;
        const int was = m_standardSizes.value(key);
        if (pixels > was)
            grew = true;
        else if (pixels == was)
            kept << QStringLiteral("%1 (%2 px)").arg(text).arg(pixels);
    }
    if (!grew || kept.isEmpty())
        return {};
    return QStringLiteral("standard size: %1 took the largest size but draws %2 as at the standard size")
        .arg(className, ScreenJudge::quoted(kept));
}
