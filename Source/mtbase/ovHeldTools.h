#pragma once

#include "mtbase/ovMTBase.h"

#include <QList>
#include <QPointer>

// A list of measurement tools held by something that does not own them: a panel, a bar, the
// scene's overlay or clipboard. Tools are deleted behind the holder's back (re-mapping on
// inspection, Clear All, another template, images removed over the remote control, undo), so
// every entry is a guarded pointer and a deleted tool simply drops out: size, first, last and
// iteration only ever see tools that still exist. Reads like the plain QList it replaces.
class ovHeldTools
{
public:
    // Walks a shared copy of the entries, so the holder may be reassigned while a loop runs.
    class const_iterator
    {
    public:
        const_iterator(const QList<QPointer<ovMTBase>>& list, int index) : m_list(list), m_index(index)
        {
            skipDeleted();
        }
        ovMTBase* operator*() const { return m_list.at(m_index).data(); }
        const_iterator& operator++()
        {
            ++m_index;
            skipDeleted();
            return *this;
        }
        bool operator!=(const const_iterator& other) const { return m_index != other.m_index; }
        bool operator==(const const_iterator& other) const { return m_index == other.m_index; }

    private:
        void skipDeleted()
        {
            while (m_index < m_list.size() && !m_list.at(m_index))
                ++m_index;
        }
        QList<QPointer<ovMTBase>> m_list;
        int m_index;
    };

    ovHeldTools() = default;
    ovHeldTools(const QList<ovMTBase*>& tools) { *this = tools; }
    ovHeldTools& operator=(const QList<ovMTBase*>& tools)
    {
        m_tools.clear();
        for (ovMTBase* tool : tools)
            append(tool);
        return *this;
    }

    // The tools that still exist, in the order they were given.
    QList<ovMTBase*> tools() const
    {
        QList<ovMTBase*> live;
        for (const QPointer<ovMTBase>& tool : m_tools)
            if (tool)
                live.append(tool.data());
        return live;
    }
    operator QList<ovMTBase*>() const { return tools(); }

    int size() const
    {
        int n = 0;
        for (const QPointer<ovMTBase>& tool : m_tools)
            n += tool ? 1 : 0;
        return n;
    }
    int count() const { return size(); }
    bool isEmpty() const { return size() == 0; }
    // Null when no held tool is left.
    ovMTBase* first() const
    {
        for (const QPointer<ovMTBase>& tool : m_tools)
            if (tool)
                return tool.data();
        return nullptr;
    }
    ovMTBase* last() const
    {
        for (int i = m_tools.size() - 1; i >= 0; --i)
            if (m_tools.at(i))
                return m_tools.at(i).data();
        return nullptr;
    }
    bool contains(const ovMTBase* tool) const { return tool && indexOf(tool) >= 0; }

    void append(ovMTBase* tool)
    {
        if (tool)
            m_tools.append(QPointer<ovMTBase>(tool));
    }
    bool removeOne(const ovMTBase* tool)
    {
        const int i = indexOf(tool);
        if (i < 0)
            return false;
        m_tools.removeAt(i);
        return true;
    }
    // Also forgets the entries of tools already deleted.
    int removeAll(const ovMTBase* tool)
    {
        int removed = 0;
        for (int i = m_tools.size() - 1; i >= 0; --i)
        {
            if (!m_tools.at(i) || m_tools.at(i).data() == tool)
            {
                removed += m_tools.at(i) ? 1 : 0;
                m_tools.removeAt(i);
            }
        }
        return removed;
    }
    void clear() { m_tools.clear(); }

    const_iterator begin() const { return const_iterator(m_tools, 0); }
    const_iterator end() const { return const_iterator(m_tools, m_tools.size()); }

private:
    int indexOf(const ovMTBase* tool) const
    {
        for (int i = 0; i < m_tools.size(); ++i)
            if (m_tools.at(i) && m_tools.at(i).data() == tool)
                return i;
        return -1;
    }

    QList<QPointer<ovMTBase>> m_tools;
};
