#pragma once

#include <QSortFilterProxyModel>

// Filters the template tree so that a group stays visible while one of its templates
// matches, and all templates of a group stay visible when the group itself matches.
class ovSortModel_DockTemplate : public QSortFilterProxyModel
{
    Q_OBJECT
public:
    explicit ovSortModel_DockTemplate(QObject* parent = nullptr);
    ~ovSortModel_DockTemplate() override;

protected:
    bool filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const override;

private:
    bool acceptedWithChildren(int sourceRow, const QModelIndex& sourceParent) const;
};
