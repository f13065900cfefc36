/*
 * Relays a detector run between the program and ovEzSensorP: the start slot emits a signal the
 * constructor tied to the sensor, and the sensor's end signal returns as
 * sigImgAcquisitionFinished. While blocked, it starts no run.
 */
#include "acquisition/ovDectorDriver.h"

#include "acquisition/ovEzSensorP.h"
#include "platform/ovTrace.h"

ovDectorDriver* ovDectorDriver::instance()
{
    static ovDectorDriver* driver = new ovDectorDriver;
    return driver;
}

ovDectorDriver::ovDectorDriver()
{
    connect(this, &ovDectorDriver::sigStartImgAcquistion, ovEzSensorP::instance(), &ovEzSensorP::slotStartImgAcquistion,
            Qt::UniqueConnection);
}

ovDectorDriver::~ovDectorDriver() = default;

QString ovDectorDriver::imagePath(int kind) const
{
    if (m_blocked)
        return QString();
    return ovEzSensorP::instance()->storedPath(kind);
}

void ovDectorDriver::slotStartImgAcquisition()
{
    if (m_blocked)
        return;
    // Connected before the start signal, because a run that fails at once emits sigProcessEnd
    // inside that emit.
    connect(ovEzSensorP::instance(), &ovEzSensorP::sigProcessEnd, this, &ovDectorDriver::slotImgAcquisitionFinished,
            Qt::UniqueConnection);
    emit sigStartImgAcquistion();
}

void ovDectorDriver::slotImgAcquisitionFinished(uint, long)
{
    qCDebug(ovTrace) << "Image Acquisition  Returned Signal ";
    emit sigImgAcquisitionFinished(ovEzSensorP::instance()->lastRunSucceeded());
}
