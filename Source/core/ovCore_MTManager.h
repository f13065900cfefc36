#pragma once

#include <QObject>
#include <QPointer>
#include <QRectF>
#include <QString>

class ovMTBase;

// Lines up, spaces and sizes the tools selected in the active view against a reference tool,
// as a drawing program's align menu does, and builds the short texts of a tool's usage flags.
// One per process (instance()), living to the end of the process.
class ovCore_MTManager : public QObject
{
    Q_OBJECT
public:
    static ovCore_MTManager* instance();

    // The processing scene sets it on every left-button release (the topmost selected tool
    // under the cursor, or null). The reference is watched: a deleted tool is never used.
    void setReferenceMT(ovMTBase* mt);

    // One text per set usage bit, in a fixed order, without separators between them.
    static QString usageFlagsText(int flags);
    static QString usageNamesText(int flags);

public slots:
    void slotMTAlignLeft();
    // The reference tool's rectangle in image coordinates; null without a reference.
    QRectF getReferenceMTRect();
    // The reference tool, made the first selected tool when there is none; null when nothing
    // is selected.
    ovMTBase* getReferenceMT();
    void slotMTAlignCenter();
    void slotMTAlignRight();
    void slotMTAlignTop();
    void slotMTAlignMiddle();
    void slotMTAlignBottom();
    void slotMTDistributeHorizontally();
    void slotMTDistributeVertically();
    void slotMTSetSameHeight();
    void slotMTSetSameWidth();
    void slotMTSetSameSize();
    void slotMTIncreaseWidth() {}
    void slotMTIncreaseHeight() {}
    void slotMTIncreaseSize() {}
    void slotMTDecreaseWidth() {}
    void slotMTDecreaseHeight() {}
    void slotMTDecreaseSize() {}

private:
    ovCore_MTManager();

    enum class Edge
    {
        Left,
        Center,
        Right,
        Top,
        Middle,
        Bottom
    };
    void align(Edge edge);
    void setSameSize(bool width, bool height);
    void distribute(bool horizontally);

    QPointer<ovMTBase> m_referenceMT;
};
