#include "platform/ovFileSizeSignal.h"
#include "platform/ovParentWatch.h"
#include "platform/ovTrace.h"
#include "platform/ovUpdateChecker.h"
#include "updater/ovAutoUpdater.h"

#include <QApplication>
#include <QSettings>
#include <QTimer>

int main(int argc, char* argv[])
{
    ovIgnoreFileSizeSignal();
    QApplication app(argc, argv);
    // The boxes speak ORVI's language, as the other side programs do; the dialog's texts are
    // made in its constructor, so the translation goes in first.
    ovAutoUpdater::speakOrviLanguage();
    ovAutoUpdater dialog;
    qCDebug(ovTrace) << "ORVI Updater Startup";
    if (argc != 5)
        return 0;
    // A check never outlives the ORVI that started it: a server that keeps it waiting, or an
    // offer nobody answers, ends with that ORVI.
    if (!ovParentWatch::endWithParent())
        return 0;
    const QStringList args = app.arguments();
    QSettings settings(QStringLiteral("KELM"), QStringLiteral("ovAutoUpdater"));
    bool limited = false;
    const int limitMs = settings.value(QStringLiteral("CheckTimeLimitMs")).toInt(&limited);
    if (limited && limitMs > 0)
        dialog.checker()->setCheckTimeLimitMs(limitMs);
    // Checked from the event loop: a check that ends at once (no server set) then quits the loop
    // instead of calling exit before the loop runs, which left the program waiting for ever.
    QTimer::singleShot(0, &dialog, [&dialog, args] {
        dialog.startCheck(args.at(1), args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt());
    });
    return app.exec();
}
