/*
 * Table that takes image files dropped from outside and keeps their names as a ';'-separated list
 * in column 1 of a row. A drop enters through dropMimeData, goes to applyDrop, which filters the
 * files through droppedNames, and leaves as sigImageListChanged with the row and the text of
 * column 0. The selected row, kept alive by the two slots, takes precedence over the row under the
 * mouse.
 */
#include "watcher/ovWatcherTableWidget.h"

#include "watcher/ovWatcherModels.h"

#include <QApplication>
#include <QDragEnterEvent>
#include <QFileInfo>
#include <QMimeData>

ovWatcherTableWidget::ovWatcherTableWidget(QWidget* parent) : QTableWidget(parent)
{
    setDragEnabled(true);
    setDragDropOverwriteMode(true);
    setDragDropMode(QAbstractItemView::DropOnly);
    setDefaultDropAction(Qt::IgnoreAction);
    setWordWrap(true);
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QTableWidget::cellClicked, this, &ovWatcherTableWidget::slotCellClicked);
    connect(this, &QTableWidget::itemSelectionChanged, this, &ovWatcherTableWidget::slotItemSelectionChanged);
}

// Each name taken ends with ';', so lists can be joined by plain appending: "a.png", "b.txt" and
// "c.bmp" give "a.png;c.bmp;" when the names are valid.
QString ovWatcherTableWidget::droppedNames(const QList<QUrl>& urls)
{
    static const QStringList accepted = {QStringLiteral("gif"), QStringLiteral("png"), QStringLiteral("tiff"),
                                         QStringLiteral("tif"), QStringLiteral("jpg"), QStringLiteral("jpeg"),
                                         QStringLiteral("bmp")};
    QString text;
    for (const QUrl& url : urls)
    {
        const QFileInfo info(url.toLocalFile());
        if (accepted.contains(info.suffix()) && ovWatcherModels::isValidName(info.fileName()))
            text += info.fileName() + QLatin1Char(';');
    }
    return text;
}

int ovWatcherTableWidget::applyDrop(int dropRow, const QList<QUrl>& urls, bool replace)
{
    const QString names = droppedNames(urls);
    const QList<QTableWidgetItem*> selected = selectedItems();
    const int row = selected.isEmpty() ? dropRow : selected.first()->row();
    QTableWidgetItem* images = row >= 0 && row < rowCount() ? item(row, 1) : nullptr;
    if (!images)
        return -1;
    {
        // Keeps setText from emitting the table's change signals. The block ends before
        // sigImageListChanged, which would otherwise be swallowed too.
        const QSignalBlocker blocker(this);
        images->setText(replace ? names : images->text() + names);
    }
    // A replacing drop of refused files only empties the cell; the model keeps its list.
    if (names.isEmpty())
        return -1;
    QTableWidgetItem* name = item(row, 0);
    emit sigImageListChanged(row, name ? name->text() : QString());
    return row;
}

void ovWatcherTableWidget::slotCellClicked(int row, int)
{
    m_rememberedRow = row;
}

void ovWatcherTableWidget::slotItemSelectionChanged()
{
    // Selecting a cell calls this slot again; the selection is then no longer empty, which ends
    // the recursion.
    if (selectedItems().isEmpty() && rowCount() > 0 && m_rememberedRow >= 0 && m_rememberedRow < rowCount())
        for (int column = 0; column < qMin(2, columnCount()); ++column)
            if (QTableWidgetItem* cell = item(m_rememberedRow, column))
                cell->setSelected(true);
}

void ovWatcherTableWidget::dragEnterEvent(QDragEnterEvent* event)
{
    QTableWidget::dragEnterEvent(event);
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

void ovWatcherTableWidget::dragMoveEvent(QDragMoveEvent* event)
{
    QTableWidget::dragMoveEvent(event);
    if (event->mimeData()->hasUrls())
        event->acceptProposedAction();
}

QStringList ovWatcherTableWidget::mimeTypes() const
{
    return QTableWidget::mimeTypes() << QStringLiteral("text/uri-list");
}

bool ovWatcherTableWidget::dropMimeData(int row, int column, const QMimeData* data, Qt::DropAction action)
{
    if (data->hasUrls())
    {
        // Alt replaces the list, otherwise the names are appended.
        applyDrop(row, data->urls(), QApplication::keyboardModifiers() & Qt::AltModifier);
        return true;
    }
    return QTableWidget::dropMimeData(row, column, data, action);
}
