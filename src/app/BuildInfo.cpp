/*
 * Gives a fixed version text and the date the compiler stamps at build time.
 */
#include "app/BuildInfo.h"

QString ProgramVersionText() {
    return QStringLiteral("2.03");
}

QString BuildDateText() {
    return QString::fromLatin1(__DATE__);
}
