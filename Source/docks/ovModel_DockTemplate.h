#pragma once

#include <QStandardItemModel>

#include <functional>

// The groups (checkable top-level rows) and templates (their children) of the template
// library. A check-box change and every accepted edit become signals for the dock; an edit
// that would give a row the name of a template file already in the template folder, or a
// name that cannot be a file name there, is refused and the row keeps its text.
class ovModel_DockTemplate : public QStandardItemModel
{
    Q_OBJECT
public:
    explicit ovModel_DockTemplate(QObject* parent = nullptr);
    ~ovModel_DockTemplate() override;

    bool setData(const QModelIndex& index, const QVariant& value, int role = Qt::EditRole) override;

    // Where the refusals are shown; without a handler a parentless warning box is run.
    using WarningHandler = std::function<void(const QString& title, const QString& text)>;
    void setWarningHandler(WarningHandler handler) { m_warning = std::move(handler); }

signals:
    void sigCheckStatusChanged(const QModelIndex& index);
    void sigEditChanged(const QModelIndex& index, const QVariant& oldValue);

private:
    void warn(const QString& title, const QString& text);
    void restoreText(const QModelIndex& index, const QVariant& oldValue);

    WarningHandler m_warning;
};
