#pragma once

#include <QColor>
#include <QDialog>

class QDoubleSpinBox;
class QSpinBox;
class QToolButton;

// The void editor's settings: pen and eraser size and colour, and the paint bucket's parameters.
// Loaded from the settings store when created, stored when destroyed.
class ovVoidEditorSetting : public QDialog
{
    Q_OBJECT
public:
    explicit ovVoidEditorSetting(QWidget* parent = nullptr);
    ~ovVoidEditorSetting() override;

    QColor penColor() const { return m_penColor; }
    QColor eraserColor() const { return m_eraserColor; }
    int penSize() const { return m_penSize; }
    int eraserSize() const { return m_eraserSize; }
    int iteration() const { return m_iteration; }
    int radius() const { return m_radius; }
    double factor() const { return m_factor; }

    // "r_g_b" as stored; anything but three parts gives the fallback (alpha always 255).
    static QColor colorFromText(const QString& text, const QColor& fallback);

signals:
    void sigPaintParameterChanged();

public slots:
    void slotParameterChanged();
    void slotColorDialog();

private:
    void showColor(QToolButton* button, const QColor& color);

    QColor m_penColor;
    QColor m_eraserColor;
    int m_penSize = 3;
    int m_eraserSize = 3;
    int m_iteration = 1000;
    int m_radius = 5;
    double m_factor = 1.0;

    QSpinBox* sb_penSize = nullptr;
    QToolButton* tb_penColor = nullptr;
    QSpinBox* sb_eraserSize = nullptr;
    QToolButton* tb_eraserColor = nullptr;
    QSpinBox* sb_radius = nullptr;
    QDoubleSpinBox* sb_factor = nullptr;
    QSpinBox* sb_iteration = nullptr;
};
