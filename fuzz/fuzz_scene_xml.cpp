// Scene files as the image list opens them: read, registered, shown as the processing image,
// then closed again.
#include "ovFuzzSupport.h"

#include "core/ovCore_ImageManager.h"

#include <QDir>

#include <opencv2/imgcodecs.hpp>

// Overwrites one scene XML per input and imports it through the shared image manager, beside
// pictures written once per process.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ovFuzz::start();
    static const QString folder = [] {
        const QString dir = ovFuzz::scratchDir() + QStringLiteral("/scenes");
        QDir().mkpath(dir);
        for (const char* type : {"bmp", "png", "tif"})
            cv::imwrite((dir + QStringLiteral("/board_Scene.") + QLatin1String(type)).toStdString(),
                        cv::Mat(40, 40, CV_16UC1, cv::Scalar(3000)));
        return dir;
    }();
    const QString path = folder + QStringLiteral("/board_Scene.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(ovFuzz::bytes(data, size));
    // Closing flushes the buffered bytes, so the import by path can see the whole input.
    file.close();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    (void)manager->importImageFiles({path});
    // The manager outlives this call, so images left in it would carry over into the next input.
    manager->slotRemoveAllVImages();
    return 0;
}
