#pragma once

#include <QList>
#include <QTableWidget>
#include <QUrl>

// The template table of the folder watcher: "Template" and "Images" columns. Image files
// dragged from the file manager onto a row are added to that template's list; with Alt held
// they replace it.
class ovWatcherTableWidget : public QTableWidget
{
    Q_OBJECT
public:
    explicit ovWatcherTableWidget(QWidget* parent = nullptr);

    // "a.png;b.bmp;" for the local files of accepted suffix (exact case) and a name that can
    // travel in the ";"-joined list.
    static QString droppedNames(const QList<QUrl>& urls);
    // Applies a drop of those URLs to a row (the selected one wins over the drop row).
    // Returns the row changed, -1 when none.
    int applyDrop(int dropRow, const QList<QUrl>& urls, bool replace);

signals:
    void sigImageListChanged(int row, const QString& templateName);

public slots:
    void slotCellClicked(int row, int column);
    void slotItemSelectionChanged();

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    bool dropMimeData(int row, int column, const QMimeData* data, Qt::DropAction action) override;
    QStringList mimeTypes() const override;

private:
    int m_rememberedRow = -1;
};
