/*
 * Creates preview items through one shared factory, falling back to the plain base item when none
 * is set or it returns null.
 */
#include "views/ovPixelPreviewBase.h"

namespace
{
ovPixelPreviewBase::Factory& factoryRef()
{
    static ovPixelPreviewBase::Factory factory;
    return factory;
}
} // namespace

void ovPixelPreviewBase::setFactory(const Factory& factory)
{
    factoryRef() = factory;
}

ovPixelPreviewBase* ovPixelPreviewBase::create()
{
    ovPixelPreviewBase* preview = factoryRef() ? factoryRef()() : nullptr;
    return preview ? preview : new ovPixelPreviewBase;
}
