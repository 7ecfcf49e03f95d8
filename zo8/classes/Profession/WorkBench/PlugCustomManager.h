#pragma once

// The member's arrangement of a company's work bench: the company's current
// entries combined with the layout saved on the plug management screen,
// matched by entry name. Before a layout is saved everything is shown;
// after it, an entry the company adds later is hidden until the user shows
// it, and the statistics entry is neither shown nor hidden.

#include <QList>
#include <QString>
#include <functional>
#include <memory>

class PelmoModulePlugData;

class PlugCustomManager {
public:
    using Plugs = QList<std::shared_ptr<PelmoModulePlugData>>;
    // The company's entries for a company id (the hub's workPlugs).
    using Source = std::function<Plugs(const QString &coId)>;

    // Replaces where the company's entries come from; null restores the
    // application's own list.
    static void setSource(Source source);

    static Plugs visiblePlugs();
    static Plugs hiddenPlugs();
    static bool isPlugVisible(const QString &name);

    // Writes both lists as the layout of the current member and company.
    static void saveLayout(const Plugs &visible, const Plugs &hidden);
};
