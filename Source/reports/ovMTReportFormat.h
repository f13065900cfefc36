// The column choice of the measurement-tool table and of the void table ("Export Setting"),
// and the cell texts of both tables for exactly the chosen columns.
#pragma once

#include <QColor>
#include <QDialog>
#include <QList>
#include <QMap>
#include <QStringList>

class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGridLayout;
class QGroupBox;
class QLabel;
class ovImage;
class ovMTBase;

class ovMTReportFormat : public QDialog
{
    Q_OBJECT

public:
    explicit ovMTReportFormat(QWidget* parent = nullptr);

    int mtColumnCount() const;
    QStringList mtHeaderTitles(const ovImage* image);
    QStringList voidHeaderTitles(const ovImage* image);
    QList<int> mtColumnWidths() const;
    QList<double> mtColumnRatios() const;
    QList<double> voidColumnRatios() const;
    int mtStatusColumn() const;
    int voidStatusColumn() const;
    bool isMTStatusChecked() const;
    bool isVoidTableIncluded() const;
    // "Data Export": whether the exports that follow this format write its tables at all.
    bool isDataExported() const;
    bool isImageIncluded() const;

    // Cell texts of a tool's row; sets *statusIndex to the row status colour's index.
    QStringList mtRowTexts(const ovMTBase* tool, int* statusIndex) const;
    // One row per void of the region; refills the void status flags while "Status" is chosen.
    QList<QStringList> voidRows(const ovMTBase* region);
    QList<int> voidStatusFlags() const { return m_voidStatusFlags; }
    static QList<QColor> statusColors();

public slots:
    void slotOK();
    void slotCancel();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    struct Column
    {
        const char* box;
        const char* label;
        const char* key;
        const char* title;
        int width;
        double ratio;
    };
    static const QList<Column>& mtColumns();
    static const QList<Column>& voidColumns();

    void setupUi();
    void retranslateUi();
    void loadSettings();
    void saveSettings();
    void applyColumnChoice();
    void buildMtTitles(const ovImage* image);
    void buildVoidTitles(const ovImage* image);
    void captureShownState();
    void restoreShownState();
    // Texts of the chosen columns of one table, each at its recorded display position.
    static QStringList inDisplayOrder(const QMap<int, bool>& chosen, const QMap<int, int>& position,
                                      const QMap<int, QString>& texts);

    QGroupBox* m_dataExport = nullptr;
    QGroupBox* m_exportImage = nullptr;
    QGroupBox* m_mtGroup = nullptr;
    QGroupBox* m_defectProperty = nullptr;
    QLabel* m_ratioLabel = nullptr;
    QDoubleSpinBox* m_imgSizeRatio = nullptr;
    QGridLayout* m_mtGrid = nullptr;
    QGridLayout* m_voidGrid = nullptr;
    QDialogButtonBox* m_buttons = nullptr;
    QMap<QString, QCheckBox*> m_boxes; // by object name

    QMap<int, bool> m_mtChosen;
    QMap<int, int> m_mtPosition;
    QMap<int, QString> m_mtTitles;
    QMap<int, bool> m_voidChosen;
    QMap<int, int> m_voidPosition;
    QMap<int, QString> m_voidTitles;
    bool m_mtChanged = false;
    bool m_voidChanged = false;
    bool m_lastVoidGroupState = false;
    QList<int> m_voidStatusFlags;
    // What the dialog showed when it was opened, so that Cancel gives exactly that back.
    QMap<QString, bool> m_shownChecks;
    double m_shownRatio = 1.0;
};
