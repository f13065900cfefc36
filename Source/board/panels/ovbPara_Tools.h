// Panels of the preprocessing tools and of auto-line robots. Mask tools (usage 64) correct the
// X-ray picture inside them before robots are inspected; overlapping tools remove objects by
// radius; an auto-line robot judges the longest line in its region against a length range.
#pragma once

#include "board/panels/ovbParaPanel.h"

class QPushButton;

class ovbPara_Mask : public ovbParaPanel
{
    Q_OBJECT
public:
    explicit ovbPara_Mask(QWidget* parent = nullptr);
    bool serves(const ovMTBase* tool) const override;

public slots:
    void slotReset();
    void slotAutoPolygon();

protected:
    void prepare(ovMTBase* tool) override;
    void afterSettle(const QList<ovMTBase*>& edited) override;

private:
    QPushButton* m_autoPolygon = nullptr;
};

class ovbPara_Overlapping : public ovbParaPanel
{
    Q_OBJECT
public:
    explicit ovbPara_Overlapping(QWidget* parent = nullptr);
    bool serves(const ovMTBase* tool) const override;

protected:
    void afterSettle(const QList<ovMTBase*>& edited) override;
};

class ovbPara_AutoLine : public ovbParaPanel
{
    Q_OBJECT
public:
    explicit ovbPara_AutoLine(QWidget* parent = nullptr);

    // The strategies as stored: the untranslated item texts, so a choice made in one language
    // still matches in another.
    static const QStringList& strategies();

protected:
    void afterWrite(ovMTBase* robot, const QString& key) override;
};
