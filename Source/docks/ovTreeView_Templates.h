#pragma once

#include <QTreeView>

class QMenu;
class QTimer;

// The tree of the template library. Keys reach it only while an administrator is logged
// in, so an operator can neither rename nor delete from the keyboard. While the library is
// built it is disabled and sweeps a red gradient along its bottom border.
class ovTreeView_Templates : public QTreeView
{
    Q_OBJECT
public:
    explicit ovTreeView_Templates(QWidget* parent = nullptr);
    ~ovTreeView_Templates() override;

    // Filled by the dock; the view only runs it.
    QMenu* contextMenu() const { return m_menu; }

    void setBuilding(bool building);
    bool isBuilding() const { return m_building; }

    // The shell's tree style with the branch area of a selected row in the selection colour.
    static QString normalStyle();

    // The gradient's position; one value for the whole program, never reset between builds.
    static double buildingProgress();

signals:
    void sigMouseDoubleClicked();
    void sigMouseMoved(QMouseEvent* event);
    void sigMouseReleased(QMouseEvent* event);

public slots:
    void slotShowContextMenu(const QPoint& pos);
    void slotUpdateBuilding();

protected:
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseDoubleClickEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void keyReleaseEvent(QKeyEvent* event) override;

private:
    QMenu* m_menu = nullptr;
    bool m_building = false;
    QTimer* m_progressTimer = nullptr;
};
