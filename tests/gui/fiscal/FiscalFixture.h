#pragma once
#include <QString>

#include "support/ConnectedTest.h"

// The fiscal and device parameter windows against the fake registrar. The main window's device facts start
// as a registrar with three tax groups of a model that takes ten tax types.
class FiscalTest : public ConnectedTest {
protected:
    void SetUp() override;
};

// Model names that give the narrow and the wide range of tax types.
inline const QString TenTypeModel = QStringLiteral("FAKE-01");
inline const QString ThirteenTypeModel = QStringLiteral("eVR-7350 M");
