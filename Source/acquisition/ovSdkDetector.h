#pragma once

#include "acquisition/ovDetector.h"

#include <QLibrary>
#include <QStringList>

#include <memory>

// The detector maker's SDK, opened at run time from the program's own folder only: the
// enumeration library for the device preparation and the acquisition library for the stages,
// every function bound by name. A path the device record names is never loaded.
class ovSdkDetector : public ovDetector
{
public:
    static constexpr const char* kEnumLibrary = "EzSensorEnu";
    static constexpr const char* kAcquisitionLibrary = "VADAV";

    ovSdkDetector();
    ~ovSdkDetector() override;

    // The file of a library of that base name in the program's folder; empty when none is
    // there. Names with a folder part are refused.
    static QString libraryInProgramFolder(const QString& baseName);
    // Whether the SDK's libraries are installed beside the program.
    static bool isInstalled();
    // The acquisition library's exported names; every one must be present.
    static const QStringList& acquisitionFunctions();

    int prepare(QString& error) override;
    QString profileText(const QString& key) override;
    QSize frameSize() const override;
    QSize imageSize() const override;
    bool startAcquisition(uint16_t* frame, const EventSink& sink) override;
    void abortAcquisition() override;
    void closeAcquisition() override;
    bool startCalibration(unsigned mode, uint16_t* frame, const EventSink& sink) override;
    void abortCalibration() override;
    void closeCalibration() override;
    void cutImage(const uint16_t* frame, uint16_t* image) override;
    void log(const QString& text) override;

    // Why the last load failed, for the load-error box.
    QString loadError() const { return m_loadError; }

    struct Api;

private:
    bool loadAcquisitionLibrary();

    std::unique_ptr<Api> m_api;
    QLibrary m_library;
    QString m_loadError;
    QSize m_frame;
    QSize m_image;
    uint32_t m_acquisition = 0;
    uint32_t m_calibration = 0;
    EventSink m_acquisitionSink;
    EventSink m_calibrationSink;

    friend void sdkAcquisitionCallback(void* record);
    friend void sdkCalibrationCallback(void* record);
};
