#pragma once

// The selection wrapper of one photo of the album (a picture file of the
// photo album folder). Ticking a photo gives it the next picking order of
// the process, so sorting by `selectOrder` returns photos in the order they
// were picked. Main thread only.

#include <QString>
#include <memory>

class QVRALAsset {
public:
    explicit QVRALAsset(const QString &asset = QString()) : m_asset(asset) {}

    // The photo's file path.
    QString asset() const { return m_asset; }
    void setAsset(const QString &asset) { m_asset = asset; }
    bool selected() const { return m_selected; }
    // YES takes the next picking order; NO keeps the order it had.
    void setSelected(bool selected);
    qint64 selectOrder() const { return m_selectOrder; }
    bool isFullResolution() const { return m_isFullResolution; }
    void setIsFullResolution(bool full) { m_isFullResolution = full; }

private:
    QString m_asset;
    bool m_selected = false;
    qint64 m_selectOrder = 0;
    bool m_isFullResolution = false;
};

using QVRALAssetPtr = std::shared_ptr<QVRALAsset>;
