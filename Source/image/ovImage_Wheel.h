#pragma once

#include "image/ovImage.h"

// An X-ray image of a wheel. In wheel mode 1 the bright metal of the wheel (grey value 250 and
// up) is never taken for a flaw by the wheel polygon's preview. The mode is not stored.
class ovImage_Wheel : public ovImage
{
    Q_OBJECT
public:
    using ovImage::ovImage;

    int wheelMode() const { return m_wheelMode; }
    void setWheelMode(int mode) { m_wheelMode = mode; }

private:
    int m_wheelMode = 0;
};
