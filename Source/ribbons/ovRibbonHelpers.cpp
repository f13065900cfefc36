#include "ribbons/ovRibbonHelpers.h"

#include <QGraphicsScene>

#include "core/ovCore_ImageManager.h"
#include "base/ovUserDatabase.h"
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
    return image && image->isTemplate() && !isAdministrator();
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
} // namespace ovRibbonHelpers
