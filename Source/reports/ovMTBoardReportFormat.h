// The board report's column choice ("Export Setting") and the builders of its tables: the item
// table (one or more lines per inspection robot of an image) and the defect table (one line per
// void of a BGA robot). The choice lives in the settings store; the builders read it anew at
// every call and never look at the dialog's boxes, so an export always follows the stored choice.
#pragma once

#include "reports/ovReportCells.h"

#include <QDialog>
#include <QList>
#include <QMap>
#include <QStringList>

#include <functional>

class QCheckBox;
class QDialogButtonBox;
class QDoubleSpinBox;
class QGroupBox;
class QLabel;
class ovImage;
class ovMTBase;
class ovSettings;
class ovbRobot;

class ovMTBoardReportFormat : public QDialog
{
    Q_OBJECT
public:
    explicit ovMTBoardReportFormat(QWidget* parent = nullptr);
    ~ovMTBoardReportFormat() override;

    // Number of cell positions of the item table and of the defect table.
    static constexpr int ItemPositions = 42;
    static constexpr int DefectColumns = 12;
    // Settings key, header title and .xls width of an item position.
    static QString itemKey(int position);
    static QString itemTitle(int position);
    static int itemWidth(int position);
    static QString defectKey(int column);

    // Titles of the ticked item positions, in position order; also rebuilds the width table.
    QStringList itemHeaderTitles();
    // One entry per reported robot of the image (in tool-list order), each the lines of cells of
    // that robot. Mask tools, plain measurement tools and robot types without a layout give none.
    QList<ovReportLines> itemRows(const ovImage* image);
    // The same lines handed over robot by robot as they are built, so that an export writes
    // them while they are fresh instead of holding a whole image's table.
    void forEachItemRow(const ovImage* image, const std::function<void(const ovReportLines&)>& take);
    // The number of lines forEachItemRow hands over for the image, without building them.
    static int itemLineCount(const ovImage* image);
    // Widths of the columns of the last item header, in its order.
    QList<int> itemColumnWidths() const;
    // Titles of the chosen void columns; lengths and areas name the image's calibrated unit when
    // an image is given and calibrated, pixels otherwise.
    QStringList defectHeaderTitles(const ovImage* image = nullptr);
    // One line per void of a BGA robot; empty for any other tool.
    QList<QStringList> defectRows(const ovbRobot* robot);
    // The same lines handed over one by one, and their number.
    void forEachDefectRow(const ovbRobot* robot, const std::function<void(const QStringList&)>& take);
    static int defectRowCount(const ovbRobot* robot);

    // The number of cells of a full item line for the stored choice.
    static int itemCount();

    void loadSettings();
    void saveSettings();

public slots:
    void slotOK();
    void slotCancel();

protected:
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void setupUi();
    void retranslateUi();

    struct Box
    {
        QCheckBox* box;
        const char* key;
        const char* label;
    };
    QGroupBox* gb_dataExport = nullptr;
    QGroupBox* gb_exportImage = nullptr;
    QGroupBox* groupBox = nullptr;
    QGroupBox* gb_evaluationItem = nullptr;
    QGroupBox* gb_defectProperty = nullptr;
    QLabel* label = nullptr;
    QDoubleSpinBox* sb_imgSizeRatio = nullptr;
    QDialogButtonBox* btn_box = nullptr;
    QList<Box> m_itemBoxes;
    QList<Box> m_evaluationBoxes;
    QList<Box> m_defectBoxes;

    ovSettings* m_settings = nullptr;
    QMap<int, int> m_itemWidths;
    int m_itemCount = 0;
};
