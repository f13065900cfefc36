// The "BGA Pin Editor" dock: the pins of one BGA robot in a table, one row per pin, with the
// columns of the checks switched on for those pins. An edit applies to the edited pin and to
// every ticked pin; selecting rows marks the pins on the image.
#pragma once

#include <QAbstractTableModel>
#include <QDockWidget>
#include <QItemSelection>
#include <QList>
#include <QPointer>
#include <QSortFilterProxyModel>
#include <QStringList>

class ovMTBase;
class ovPin;
class QHBoxLayout;
class QItemSelectionModel;
class QSpacerItem;
class QTableView;
class QToolButton;
class QVBoxLayout;
class QWidget;

class ovPinItemModel : public QAbstractTableModel
{
    Q_OBJECT
public:
    explicit ovPinItemModel(QObject* parent = nullptr);

    void setPins(const QList<ovPin*>& pins, ovMTBase* robot);
    QStringList columnNames() const { return m_columns; }
    // The pin of a row, null when the row is out of range or its pin was deleted.
    ovPin* pinAt(int row) const;

    int rowCount(const QModelIndex& parent = QModelIndex()) const override;
    int columnCount(const QModelIndex& parent = QModelIndex()) const override;
    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;
    Qt::ItemFlags flags(const QModelIndex& index) const override;
    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

signals:
    void sigUpdate();

private:
    bool applyEdit(ovPin* pin, const QString& column, const QVariant& value);
    bool robotFlag(const char* name) const;
    bool editsLocked() const;

    QList<QPointer<ovPin>> m_pins;
    QStringList m_columns;
    QPointer<ovMTBase> m_robot;
};

// Sorts the number columns by value (their edit values), the text columns as text.
class ovPinSortProxy : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    using QSortFilterProxyModel::QSortFilterProxyModel;

protected:
    bool lessThan(const QModelIndex& left, const QModelIndex& right) const override;
};

class ovPinEditor : public QDockWidget
{
    Q_OBJECT
public:
    explicit ovPinEditor(QWidget* parent = nullptr);
    ~ovPinEditor() override;

    void setPins(const QList<ovPin*>& pins, ovMTBase* robot);
    ovPinItemModel* model() const { return m_model; }
    QSortFilterProxyModel* proxy() const { return m_proxy; }
    QTableView* view() const { return tableView; }

signals:
    void sigUpdate();
    void sigDataChanged();

public slots:
    void slotSelectionChanged(QItemSelection newSelection, QItemSelection oldSelection);
    void slotSelectAll();
    void slotInvertSelection();
    void slotClearSelection();

private:
    void setupUi();
    void retranslateUi();
    ovPin* pinById(int id) const;
    void afterButton();

    QWidget* widget = nullptr;
    QHBoxLayout* horizontalLayout = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QToolButton* tb_selectAll = nullptr;
    QToolButton* tb_invert = nullptr;
    QToolButton* tb_clear = nullptr;
    QSpacerItem* verticalSpacer = nullptr;
    QTableView* tableView = nullptr;

    ovPinItemModel* m_model = nullptr;
    QItemSelectionModel* m_selection = nullptr;
    ovPinSortProxy* m_proxy = nullptr;
    QList<QPointer<ovPin>> m_pins;
};
