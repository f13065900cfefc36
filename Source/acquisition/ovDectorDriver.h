#pragma once

#include <QObject>
#include <QString>

// The face of detector acquisition for the rest of the program: start a run, learn when it
// ended and whether its image may be loaded, and where its files are.
class ovDectorDriver : public QObject
{
    Q_OBJECT
public:
    static ovDectorDriver* instance();
    ~ovDectorDriver() override;

    void setBlocked(int blocked) { m_blocked = blocked != 0; }
    bool isBlocked() const { return m_blocked; }
    // Kind 0 the raw frame, 2 the calibrated image of the last run; empty while blocked.
    QString imagePath(int kind) const;

signals:
    void sigStartImgAcquistion();
    // True when the calibrated image was written and the run was not cancelled.
    void sigImgAcquisitionFinished(bool bIsLoadImg);

public slots:
    void slotStartImgAcquisition();
    void slotImgAcquisitionFinished(uint iPara1, long lPara2);

private:
    ovDectorDriver();
    bool m_blocked = false;
};
