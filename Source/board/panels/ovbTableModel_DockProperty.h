// The table of the tool-properties dock: one row per tool of the image (robots and plain
// tools), with its ID, name, type, result and notes. The model keeps no copy of the tool list:
// every call reads the image's current list, so the dock only refreshes it after tools were
// added, removed or inspected. Names and robot results may be edited in place.
#pragma once

#include "image/ovImage.h"

#include <QAbstractTableModel>
#include <QPointer>
#include <QStyledItemDelegate>

class ovMTBase;

class ovbTableModel_DockProperty : public QAbstractTableModel
{
    Q_OBJECT
public:
    enum Column
    {
        ColumnId,
        ColumnName,
        ColumnType,
        ColumnResult,
        ColumnNotes,
        ColumnCount
    };

    explicit ovbTableModel_DockProperty(QObject* parent = nullptr);

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant data(const QModelIndex& index, int role) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    // The name (not emptied) and a robot's result ("GOOD" good, any other text NG). False only
    // without an image or tool; no dataChanged is emitted, the dock refreshes when it needs to.
    bool setData(const QModelIndex& index, const QVariant& value, int role) override;

    void setImage(ovImage* image);
    void removeImage(ovImage* image);
    ovImage* image() const { return m_image.data(); }
    void refresh();

    // The type text of a robot type code ("Unknown Type" for others).
    static QString robotTypeName(const ovMTBase* robot);

private:
    ovMTBase* toolAt(int row) const;

    QPointer<ovImage> m_image;
};

// The editor of the table: a GOOD/NG choice for the result of a robot on an ordinary image (a
// template's robots are never overruled), the default editor elsewhere.
class ovbRobotDelegate : public QStyledItemDelegate
{
    Q_OBJECT
public:
    explicit ovbRobotDelegate(QObject* parent = nullptr);

    QWidget* createEditor(QWidget* parent, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    void setEditorData(QWidget* editor, const QModelIndex& index) const override;
    void setModelData(QWidget* editor, QAbstractItemModel* model, const QModelIndex& index) const override;

    void setImage(ovImage* image) { m_image = image; }

private:
    QPointer<ovImage> m_image;
};
