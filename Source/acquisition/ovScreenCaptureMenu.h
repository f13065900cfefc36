#pragma once

#include <QWidget>

class QToolButton;

// The floating menu beside a chosen capture region: save, send into the program, close, copy.
class ovScreenCaptureMenu : public QWidget
{
    Q_OBJECT
public:
    explicit ovScreenCaptureMenu(QWidget* parent = nullptr);
    ~ovScreenCaptureMenu() override;

    QToolButton* tb_save = nullptr;
    QToolButton* tb_sendToORVI = nullptr;
    QToolButton* tb_close = nullptr;
    QToolButton* tb_finish = nullptr;

signals:
    void sigCloseCaptureWidget();

public slots:
    void slotExit();

protected:
    void enterEvent(QEvent* event) override;
};
