#include "ribbons/ovRibbonHelpers.h"

#include <QGraphicsScene>
#include <QStyle>
#include <QToolButton>

#include "base/ovUserDatabase.h"
#include "core/ovCore_ImageManager.h"
#include "core/ovCore_TemplateLock.h"
#include "image/ovImage.h"
#include "views/ovCore_DisplayFramework.h"
#include "views/ovGraphicsView.h"

namespace ovRibbonHelpers {
bool isAdministrator()
{
    return ovUserDatabase::instance()->isAdministrator();
}

bool isLockedTemplate(const ovImage* image)
{
    // The one lock every change of a template checks.
    return ovTemplateLock::isLocked(image);
}

QList<ovMTBase*> selectedTools()
{
    return ovCore_ImageManager::instance()->selectedMTs();
}

namespace {
void repaintView(ovGraphicsView* view)
{
    if (view && view->scene())
        view->scene()->update();
}
} // namespace

void repaintActiveScene()
{
    if (ovCore_DisplayFramework::exists())
        repaintView(ovCore_DisplayFramework::instance()->activeView());
}

void repaintMainScene()
{
    if (ovCore_DisplayFramework::exists())
        repaintView(ovCore_DisplayFramework::instance()->mainView());
}

void followTemplate(ovImage* image)
{
    if (image && image->isTemplate())
        ovCore_ImageManager::instance()->slotUpdateTemplateFile(image);
}

void fitMenuButton(QToolButton* button)
{
    if (!button)
        return;
    button->setMinimumWidth(0);
    int text = 0;
    for (const QString& line : button->text().split(QLatin1Char('\n')))
        text = qMax(text, button->fontMetrics().horizontalAdvance(line));
    const int indicator = button->style()->pixelMetric(QStyle::PM_MenuButtonIndicator, nullptr, button);
    // The frame and padding on either side of the text.
    const int frame = 4;
    int needed = text + frame;
    if (button->toolButtonStyle() == Qt::ToolButtonTextBesideIcon)
        needed += button->iconSize().width() + 4;
    int hint = button->sizeHint().width();
    if (button->popupMode() == QToolButton::MenuButtonPopup)
    {
        // The arrow's own column beside the text, which a style sheet leaves out of the hint.
        needed += indicator;
        hint += indicator;
    }
    else if (button->menu())
    {
        // The arrow in the corner (the indicator less its inner margins), the text centred
        // between the edges.
        needed += 2 * qMax(0, indicator - 6);
    }
    button->setMinimumWidth(qMax(needed, hint));
}
} // namespace ovRibbonHelpers
