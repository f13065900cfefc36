// Panels of the tool-properties dock that edit nothing: the information panel shows the
// selected robot's verdict, the report of its last inspection and its "TempInfo" text; the
// alignment panel only names the alignment tool.
#pragma once

#include <QPointer>
#include <QWidget>

class QLabel;
class QTextEdit;
class QVBoxLayout;
class QGridLayout;

class ovbPara_Info : public QWidget
{
    Q_OBJECT
public:
    explicit ovbPara_Info(QWidget* parent = nullptr);

    // Null empties the text; a robot shows its result text, its report and its "TempInfo",
    // each as a paragraph.
    void setRobot(QObject* robot);
    QString text() const;

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QVBoxLayout* verticalLayout = nullptr;
    QTextEdit* textEdit = nullptr;
    QPointer<QObject> m_robot;
};

class ovbPara_Alignment : public QWidget
{
    Q_OBJECT
public:
    explicit ovbPara_Alignment(QWidget* parent = nullptr);
    void setDock(QWidget* dock) { m_dock = dock; }

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslateUi();

    QGridLayout* gridLayout = nullptr;
    QLabel* label = nullptr;
    QWidget* m_dock = nullptr;
};
