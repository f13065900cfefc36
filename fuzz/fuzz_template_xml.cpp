// Template files: the input is read as a template beside a small picture, and a template
// that reads is written back (every tool's attributes again, as a save would do).
#include "ovFuzzSupport.h"

#include "core/ovCore_ImageManager.h"
#include "image/ovImage.h"

#include <QDir>

#include <memory>

#include <opencv2/imgcodecs.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ovFuzz::start();
    static const QString folder = [] {
        const QString dir = ovFuzz::scratchDir() + QStringLiteral("/templates");
        QDir().mkpath(dir);
        // Every picture type the file may name, so the reader goes on to the tools.
        for (const char* type : {"bmp", "png", "tif", "jpg"})
            cv::imwrite((dir + QStringLiteral("/fuzz.") + QLatin1String(type)).toStdString(),
                        cv::Mat(48, 64, CV_8UC1, cv::Scalar(90)));
        return dir;
    }();
    const QString path = folder + QStringLiteral("/fuzz.xml");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return 0;
    file.write(ovFuzz::bytes(data, size));
    file.close();
    ovCore_ImageManager* manager = ovCore_ImageManager::instance();
    std::unique_ptr<ovImage> image(manager->readTemplateFile(path));
    if (image)
        (void)manager->writeTemplateFile(image.get(), ovFuzz::scratchDir(), QStringLiteral("back"), false);
    return 0;
}
