/*
 * Carries on a short exchange over the two given streams, flushing before each wait or return, and
 * turns the outcome of the store's removal into an exit code.
 */
#include "shell/ovPasswordReset.h"

#include "base/ovUserDatabase.h"

#include <QFileInfo>
#include <QTextStream>

namespace ovPasswordReset {
QString option()
{
    return QStringLiteral("--reset-admin-password");
}

int run(QTextStream& in, QTextStream& out)
{
    const QString path = ovUserDatabase::storePath();
    const QFileInfo store(path);
    // QFileInfo::exists() is false for a symbolic link whose target is gone, yet the link itself
    // is still there to remove, so it is tested on its own.
    if (!store.exists() && !store.isSymLink())
    {
        out << "ORVI: no administrator password is stored (" << path << "); nothing to remove.\n"
            << "The next request for administrator rights sets a new password.\n";
        out.flush();
        return 0;
    }
    out << "ORVI: this removes the administrator password store " << path << ".\n"
        << "The next request for administrator rights in ORVI then sets a new password.\n"
        << "Type yes to remove it: ";
    out.flush();
    const QString answer = in.readLine().trimmed();
    // End of input gives an empty answer, which counts as a refusal; " YES " is accepted.
    if (answer.compare(QLatin1String("yes"), Qt::CaseInsensitive) != 0)
    {
        out << "Nothing was changed.\n";
        out.flush();
        return 1;
    }
    QString error;
    if (!ovUserDatabase::removeStore(&error))
    {
        out << "The administrator password store could not be removed: " << error << "\n";
        out.flush();
        return 2;
    }
    out << "The administrator password was removed. The next request for administrator rights sets a new one.\n";
    out.flush();
    return 0;
}
} // namespace ovPasswordReset
