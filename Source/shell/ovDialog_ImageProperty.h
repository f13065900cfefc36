#pragma once

#include <QDialog>
#include <QMap>

class QFormLayout;
class QLineEdit;
class ovMTBase;

// The attributes of an image or a measurement tool as a form of line edits; Save writes the
// edited texts back through the object's attribute setter.
class ovDialog_ImageProperty : public QDialog
{
    Q_OBJECT
public:
    explicit ovDialog_ImageProperty(QWidget* parent = nullptr);
    ~ovDialog_ImageProperty() override;

    void showImageProperties(QObject* object);
    void applyProperties(QObject* object);
    QLineEdit* editFor(const QString& name) const { return m_edits.value(name); }
    int rowCount() const;

    // Runs the dialog on a tool and applies it when saved; what tools open from their menu.
    static void runForTool(ovMTBase* tool);

protected:
    void changeEvent(QEvent* event) override;

private:
    void fitToScreen();
    void applyUnlocked(QObject* object, const QString& type);
    QLineEdit* addRow(const QString& label, const QString& name, const QString& value, bool enabled);

    QFormLayout* m_form = nullptr;
    QMap<QString, QLineEdit*> m_edits;
};
