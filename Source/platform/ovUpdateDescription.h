#pragma once

#include <QByteArray>
#include <QString>

// What the update checker reads from an update description ("autoupdate.xml"): the element named
// after the application under the root "ORVI", later elements replacing earlier ones.
struct ovUpdateOffer
{
    bool found = false; // an element named after the application was there
    int publish = 0;
    int major = 0;
    int minor = 0;
    int build = 0;
    QString changeLogs;
    QString fileName;  // as published; see ovSafeInstallerName before using it
    QByteArray sha256; // the installer's SHA-256, lower-case hex; empty when none is published
};

// Parses the description; false (with `warning`) for malformed XML, the offer then holding what
// was read before the fault. A root other than "ORVI" is read as well: true, with the warning to log.
bool ovParseUpdateDescription(const QByteArray& xml, const QString& application, ovUpdateOffer& offer,
                              QString& warning);

// Whether the offered version is newer than the installed one (major, then minor, then build).
bool ovIsNewerVersion(const ovUpdateOffer& offer, int major, int minor, int build);

// Whether an offer is made: the application was described, published and newer, and the
// installer's name and SHA-256 can be used.
bool ovIsOfferUsable(const ovUpdateOffer& offer, int major, int minor, int build);

// The published installer name when it is a plain base name: no folder separators, no "..", no
// control characters, not empty; an empty text otherwise.
QString ovSafeInstallerName(const QString& published);

// Whether the downloaded bytes carry the published SHA-256 (a missing hash never matches).
bool ovInstallerMatches(const QByteArray& bytes, const QByteArray& sha256Hex);
