// The robot library: named copies of configured robots (a BGA robot with its pins and
// thresholds, a ring robot with its sections...) kept in a per-user INI file, one group per
// robot, so that a ready-made robot can be placed on another image by the menu, a double-click or
// a drag onto an image view.
#pragma once

#include "core/ovCore_CalledBy.h"

#include <QPointer>
#include <QTreeView>
#include <QWidget>

#include <memory>

class ovImage;
class ovMTBase;
class QLabel;
class QMenu;
class QPushButton;
class QSettings;
class QStandardItem;
class QStandardItemModel;

class ovbTreeView_Library : public QTreeView
{
    Q_OBJECT
public:
    explicit ovbTreeView_Library(QWidget* parent = nullptr);

signals:
    void sigAddRobot();

protected:
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    QPoint m_pressPos;
};

class ovbLibrary : public QWidget
{
    Q_OBJECT
public:
    explicit ovbLibrary(QWidget* parent = nullptr);
    ~ovbLibrary() override;

    // The robot selected on the image (null for none), shown as type text, name and id.
    void setSelectedRobot(ovMTBase* robot);
    // A name that may become a group of the library file (a "/" would nest groups).
    static bool isValidName(const QString& name);
    // The type code a stored "TypeName" is placed as; 0 for a type the library does not place.
    static int typeCodeOf(const QString& typeName);

    QStandardItemModel* model() const { return m_model; }
    ovbTreeView_Library* treeView() const { return m_tree; }
    QSettings* store() const { return m_store.get(); }
    QString currentText() const;
    // Selects the stored robot of that name in the tree; false when there is none.
    bool selectStored(const QString& name);

public slots:
    void slotSetProcessingImage(ovImage* image);
    void slotRemoveVImage(ovImage* image);
    void slotAddToLibrary();
    void slotShowContextMenu(const QPoint& pos);
    void slotAddRobot(CalledBy calledBy, int xPos = 0, int yPos = 0);
    void slotAddRobot() { slotAddRobot(CalledByLibrary, 0, 0); }
    void slotRemoveItem();
    void slotRenameItem();
    void slotItemChanged(QStandardItem* item);

signals:
    // A robot was placed on the image.
    void sigRobotPlaced(ovMTBase* robot);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();
    bool isFree(const QString& name) const;
    QStandardItem* family(const QString& typeName) const;
    QModelIndex singleSelection() const;

    std::unique_ptr<QSettings> m_store;
    QPointer<ovMTBase> m_selectedRobot;
    QStandardItemModel* m_model = nullptr;
    QMenu* m_menu = nullptr;
    QPointer<ovImage> m_image;
    ovbTreeView_Library* m_tree = nullptr;
    QLabel* label = nullptr;
    QLabel* label_2 = nullptr;
    QPushButton* tb_addToLibrary = nullptr;
};
