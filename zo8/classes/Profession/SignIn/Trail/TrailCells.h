#pragma once

// The trail screen's rows: a member of the left-hand list, and a stay with
// its start, end and length, its place (a tap shows it on a map) and, when
// another stay follows, the time spent moving.

#include "Core/Controls/QVRCustomSeparatorCell.h"

#include <functional>
#include <memory>

class ImageView;
class Label;
class TrailLocationList;

class TrailLocationDeptEmplTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TrailLocationDeptEmplTableViewCell");
    static constexpr int kHeight = 35;

    explicit TrailLocationDeptEmplTableViewCell(QWidget *parent = nullptr);
    Label *deptEmpl() const { return m_deptEmpl; }

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    Label *m_deptEmpl;
};

class TrailLocationLineTableViewCell : public QVRCustomSeparatorCell {
    Q_OBJECT
public:
    static inline const QString kIdentifier = QStringLiteral("TrailLocationLineTableViewCell");

    explicit TrailLocationLineTableViewCell(QWidget *parent = nullptr);
    ~TrailLocationLineTableViewCell() override;

    static int calculate(const TrailLocationList *stay, const TrailLocationList *next);
    // How much lower the stay's block ends than at the standard size.
    static int stayGrowth();
    void configuration(const std::shared_ptr<TrailLocationList> &stay, const std::shared_ptr<TrailLocationList> &next);
    // The place label's tap: "lookPlace" with the stay.
    void showLocation();

    std::function<void(const QString &operation, const std::shared_ptr<TrailLocationList> &stay)> delegate;

    Label *sTime() const { return m_sTime; }
    Label *eTime() const { return m_eTime; }
    Label *mTime() const { return m_mTime; }
    Label *addrName() const { return m_addrName; }
    Label *movetime() const { return m_movetime; }
    ImageView *moveImage() const { return m_moveImage; }
    std::shared_ptr<TrailLocationList> data() const { return m_data; }

private:
    Label *m_sTime;
    Label *m_eTime;
    Label *m_mTime;
    Label *m_addrName;
    Label *m_movetime;
    ImageView *m_moveImage;
    std::shared_ptr<TrailLocationList> m_data;
};
