#pragma once

#include "docks/ovDockBase.h"

#include <QList>

class QAbstractButton;
class QCheckBox;
class QLabel;
class QRadioButton;
class ovMTBase;

// The "MT Usage" dock: which measurement tools are selected, and what they are used for (image
// alignment, void masks, groupings...), written into every selected tool on a click.
class ovDock_MTUsage : public ovDockBase
{
    Q_OBJECT
public:
    explicit ovDock_MTUsage(QWidget* parent = nullptr);
    ~ovDock_MTUsage() override;

    struct Option
    {
        const char* name;
        const char* text;
        const char* tip;
        int usage;
        bool shown;
    };
    static const QList<Option>& options();

    QRadioButton* option(const QString& objectName) const;
    QCheckBox* basedOnGroupingArea() const { return cb_basedOnGoupingArea; }
    QLabel* idLabel() const { return m_ids; }
    // The label text for the IDs text: cut to 15 characters and " ..." when longer.
    static QString shownIds(const QString& ids);

public slots:
    void slotChangeUsage();
    void slotMTSelectionChanged();

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    void setOptionsEnabled(bool all);

    QLabel* m_caption = nullptr;
    QLabel* m_ids = nullptr;
    QList<QRadioButton*> m_buttons;
    QCheckBox* cb_basedOnGoupingArea = nullptr;
};
