// Update descriptions as the update checker downloads them from a configured address: the
// parser, and the checks an offer passes before anything is downloaded or run.
#include "ovFuzzSupport.h"

#include "platform/ovUpdateDescription.h"

#include <cstdlib>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    ovFuzz::start();
    ovUpdateOffer offer;
    QString warning;
    const bool parsed =
        ovParseUpdateDescription(ovFuzz::bytes(data, size), QStringLiteral("ORVI-Kardo"), offer, warning);
    if (!parsed && warning.isEmpty())
        std::abort(); // a refused description always says why
    const QString name = ovSafeInstallerName(offer.fileName);
    if (name.contains(QLatin1Char('/')) || name == QLatin1String("..") || name == QLatin1String("."))
        std::abort(); // never a path out of the download folder
    if (ovIsOfferUsable(offer, 2, 7, 1) && (name.isEmpty() || offer.sha256.isEmpty()))
        std::abort(); // nothing is offered without a plain name and a hash to check it by
    (void)ovInstallerMatches(ovFuzz::bytes(data, size), offer.sha256);
    return 0;
}
