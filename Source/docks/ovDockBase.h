#pragma once

#include <QDockWidget>
#include <QString>

// The base of every dock panel of the main window. It tells the rest of the program when
// the user shows or closes it (the display framework relays sigShow with the dock's object
// name to the VIEW ribbon's check buttons) and can carry a display name.
class ovDockBase : public QDockWidget
{
    Q_OBJECT
public:
    ovDockBase(const QString& title, QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    explicit ovDockBase(QWidget* parent = nullptr, Qt::WindowFlags flags = Qt::WindowFlags());
    ~ovDockBase() override;

    // Kept as the dynamic property "DisplayName", which is where other panels read it.
    void setDisplayName(const QString& name);
    QString displayName() const;

signals:
    void sigShow(bool visible);

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
};
