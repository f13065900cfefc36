#pragma once

#include "docks/ovDockBase.h"

#include <QHash>
#include <QList>
#include <QPointer>
#include <QString>

class QAction;
class QTableWidget;
class QTableWidgetItem;
class ovImage;
class ovMTBase;

// The "MT Info" dock: one row per measurement tool of the current image, one column per
// measurement-tool report column chosen in the "Export Setting" dialog, each cell holding the
// text the reports print. Rows follow the tools (added, changed, removed) and the selection
// follows both ways between the rows and the tools on the image.
class ovDock_MTReport : public ovDockBase
{
    Q_OBJECT
public:
    explicit ovDock_MTReport(QWidget* parent = nullptr);
    ~ovDock_MTReport() override;

    QTableWidget* table() const { return m_table; }
    ovImage* currentImage() const { return m_image; }
    // The widths of the chosen columns as last read from the report format.
    QList<int> columnWidths() const { return m_columnWidths; }
    // The row of a tool of the current image, -1 when it has none.
    int rowOf(const ovMTBase* tool) const;

public slots:
    void slotUpdateTable();
    void slotSetProcessingImage(ovImage* image);
    void slotRemoveVImage(ovImage* image);
    void slotAddMeasurementTool(ovMTBase* tool);
    void slotAddMeasurementTools(QList<ovMTBase*> tools);
    void slotRemoveMeasurementTool(ovMTBase* tool);
    void slotRemoveMeasurementTools(QList<ovMTBase*> tools);
    void slotUpdateMTProperties(ovMTBase* tool);
    void slotItemSelectionChanged();
    void slotMTSelectedFromOutside(ovMTBase* tool);
    void slotOpenFormatDlg();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void slotToolDestroyed(QObject* tool);

private:
    void buildHeader(const ovImage* image);
    // Adds the rows without re-sorting; the caller sorts once afterwards.
    void appendRows(const QList<ovMTBase*>& tools);
    void fillRow(ovMTBase* tool, QTableWidgetItem* idItem);
    bool removeRowOf(const QObject* tool);
    // Forgets every row and lets go of the tools' signals.
    void clearRows();
    void setImageTitle();

    QTableWidget* m_table = nullptr;
    QPointer<ovImage> m_image;
    QList<int> m_columnWidths;
    QHash<QString, QAction*> m_actions;
    // The first header with columns has set the sort column; later ones keep the user's choice.
    bool m_sortChosen = false;
    // The tool of each row and the item of its ID cell. Rows move when the table sorts; the
    // item stays with its row, so a change of one tool touches one row only.
    QHash<const QObject*, QTableWidgetItem*> m_rows;
};
