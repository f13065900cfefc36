// The VOID INSPECTION tab's defect layer: the colours and transparency of void and non-void
// pixels, void labels and the sum text.
#include "ribbons/ovRibbon_VoidInspection.h"
#include "ribbons/ovRibbon_VoidInspection_Helpers.h"

#include "base/ovSettings.h"
#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"
#include "image/ovVoid.h"
#include "mtbase/ovMTBase.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QMessageBox>
#include <QSpinBox>
#include <QToolButton>

using namespace ovVoidTabHelpers;

// --- colours

void ovRibbon_VoidInspection::setDefectColor(const QColor& c)
{
    // Keeps the swatch and the stored colour in step; nothing reaches the image until the
    // inspector is synced and writes its colours. QColor(255, 0, 0) gives rgba(255,0,0,255), since
    // a colour made without an alpha is opaque.
    tb_defectColor->setStyleSheet(QStringLiteral("QToolButton{background-color:rgba(%1,%2,%3,%4);border:0px;}")
                                      .arg(c.red())
                                      .arg(c.green())
                                      .arg(c.blue())
                                      .arg(c.alpha()));
    m_defectColour = c;
}

void ovRibbon_VoidInspection::setNonDefectColor(const QColor& c)
{
    tb_nondefectColor->setStyleSheet(QStringLiteral("QToolButton{background-color:rgba(%1,%2,%3,%4);border:0px;}")
                                         .arg(c.red())
                                         .arg(c.green())
                                         .arg(c.blue())
                                         .arg(c.alpha()));
    m_nonDefectColour = c;
}

// Compares the squared RGB distance and ignores alpha, so colours that differ only in transparency
// count as too close. A difference of 31 in one channel gives 961 and is refused; 32 gives 1024
// and passes.
bool ovRibbon_VoidInspection::coloursTooClose(const QColor& a, const QColor& b)
{
    const int dr = a.red() - b.red(), dg = a.green() - b.green(), db = a.blue() - b.blue();
    return dr * dr + dg * dg + db * db <= 999;
}

// Both colours are read before the loop, so after a conflict the dialog opens again on the colour
// in use, not on the refused one. A cancelled dialog returns an invalid colour and leaves
// everything as it was.
void ovRibbon_VoidInspection::chooseColour(bool defect)
{
    const QColor start = defect ? m_defectColour : m_nonDefectColour;
    const QColor other = defect ? m_nonDefectColour : m_defectColour;
    while (true)
    {
        const QColor chosen = QColorDialog::getColor(start, this, QString(), QColorDialog::ShowAlphaChannel);
        if (!chosen.isValid())
            return;
        if (!coloursTooClose(chosen, other))
        {
            if (defect)
                setDefectColor(chosen);
            else
                setNonDefectColor(chosen);
            slotChangeLayerParameters();
            return;
        }
        QMessageBox::information(nullptr, tr("Color Conflict"),
                                 defect ? tr("You cannot set the similar color with Non-Defect color")
                                        : tr("You cannot set the similar color with Defect color"));
    }
}

void ovRibbon_VoidInspection::slotChangeDefectColor()
{
    chooseColour(true);
}

void ovRibbon_VoidInspection::slotChangeNonDefectColor()
{
    chooseColour(false);
}

void ovRibbon_VoidInspection::syncInspector()
{
    // The reference lets these lines write into the inspector itself. The layer's transparency is
    // taken from the spin boxes, apart from any alpha held in the colours.
    ovVoidLayerColours& c = inspector()->layerColours();
    c.defect = m_defectColour;
    c.defectAlpha = spin_defectAlpha->value();
    c.nonDefect = m_nonDefectColour;
    c.nonDefectAlpha = spin_nondefectAlpha->value();
    c.showEdge = cb_defectLayerShowEdge->isChecked();
    inspector()->settings() = currentSettings();
}

// The unnamed int lets a signal such as valueChanged(int) connect here directly. The inspector is
// synced even when there is no image to write to.
void ovRibbon_VoidInspection::applyLayerColorsToImage(int)
{
    syncInspector();
    if (ovImage* image = processingImage())
        inspector()->layerColours().writeTo(image);
}

void ovRibbon_VoidInspection::slotChangeLayerParameters()
{
    // The form's values have to reach the inspector before it updates the layer, and the display
    // is refreshed last so that it follows that update.
    applyLayerColorsToImage();
    updateDefectLayer();
    refreshDisplayedImage();
}

void ovRibbon_VoidInspection::loadLayerColorsFromImage(QObject* image)
{
    if (!image || !image->property("DefectDefined").toBool())
        return;
    // Setting the widgets below would otherwise emit change signals while only part of the colours
    // is loaded.
    blockParameterSignals(true);
    // A missing property reads as 0, so 0 is taken as unset: alpha becomes 128, black becomes red
    // here and green for non-defects. A stored alpha of 0 therefore also comes back as 128.
    const int alpha = image->property("DefectLayerColorA").toInt();
    spin_defectAlpha->setValue(alpha == 0 ? 128 : alpha);
    QColor d(image->property("DefectLayerColorR").toInt(), image->property("DefectLayerColorG").toInt(),
             image->property("DefectLayerColorB").toInt());
    setDefectColor(d.red() == 0 && d.green() == 0 && d.blue() == 0 ? QColor(255, 0, 0) : d);
    const int nalpha = image->property("NonDefectLayerColorA").toInt();
    spin_nondefectAlpha->setValue(nalpha == 0 ? 128 : nalpha);
    QColor n(image->property("NonDefectLayerColorR").toInt(), image->property("NonDefectLayerColorG").toInt(),
             image->property("NonDefectLayerColorB").toInt());
    setNonDefectColor(n.red() == 0 && n.green() == 0 && n.blue() == 0 ? QColor(0, 255, 0) : n);
    cb_defectLayerShowEdge->setChecked(image->property("DefectLayerShowEdge").toBool());
    blockParameterSignals(false);
}

// --- view

void ovRibbon_VoidInspection::slotShowVoidLabels()
{
    ovImage* image = processingImage();
    if (!image)
        return;
    const bool show = cb_voidLabel->isChecked();
    for (ovMTBase* tool : image->measurementTools())
        for (ovVoid* v : tool->voids())
        {
            // Both marks follow the check box, so clearing it also deselects voids that were
            // selected in another way.
            v->setProperty("ForceShow", show);
            v->setSelected(show);
        }
}

void ovRibbon_VoidInspection::slotShowSumInfo()
{
    ovImage* image = processingImage();
    if (!image)
        return;
    image->templateState().showSumInfo = cb_infoSum->isChecked();
    ovCore_ImageManager::instance()->emitImageStatusChanged(image);
    // With a locked template the image still takes the new state, but the template is not
    // rewritten.
    if (!templateLocked())
        rewriteTemplate();
}

void ovRibbon_VoidInspection::refreshDisplayedImage()
{
    inspector()->refreshDisplayedImage();
}

void ovRibbon_VoidInspection::updateDefectLayer()
{
    inspector()->updateDefectLayer();
}
