/*
 * Decides row by row whether the filter keeps a tree row: its own match, its direct parent's match
 * or a match somewhere below it is enough.
 */
#include "docks/ovSortModel_DockTemplate.h"

ovSortModel_DockTemplate::ovSortModel_DockTemplate(QObject* parent) : QSortFilterProxyModel(parent) {}

ovSortModel_DockTemplate::~ovSortModel_DockTemplate() = default;

bool ovSortModel_DockTemplate::filterAcceptsRow(int sourceRow, const QModelIndex& sourceParent) const
{
    if (QSortFilterProxyModel::filterAcceptsRow(sourceRow, sourceParent))
        return true;
    if (sourceParent.isValid() && QSortFilterProxyModel::filterAcceptsRow(sourceParent.row(), sourceParent.parent()))
        return true;
    return acceptedWithChildren(sourceRow, sourceParent);
}

bool ovSortModel_DockTemplate::acceptedWithChildren(int sourceRow, const QModelIndex& sourceParent) const
{
    // Children are looked up under column 0, and the recursion covers deeper levels; a row without
    // children gives false.
    const QModelIndex index = sourceModel()->index(sourceRow, 0, sourceParent);
    const int children = sourceModel()->rowCount(index);
    for (int i = 0; i < children; ++i)
    {
        if (QSortFilterProxyModel::filterAcceptsRow(i, index) || acceptedWithChildren(i, index))
            return true;
    }
    return false;
}
