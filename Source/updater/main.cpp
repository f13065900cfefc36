#include "updater/ovAutoUpdater.h"

#include <QApplication>
#include <QDebug>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    ovAutoUpdater dialog;
    qDebug() << "ORVI Updater Startup";
    if (argc != 5)
        return 0;
    const QStringList args = app.arguments();
    dialog.startCheck(args.at(1), args.at(2).toInt(), args.at(3).toInt(), args.at(4).toInt());
    return app.exec();
}
