#pragma once
#include <QString>
#include <QTemporaryDir>
#include <memory>
#include <vector>

#include "device/Exchange.h"
#include "fakedevice/FakeRegistrar.h"
#include "support/GuiTest.h"

// The fiscal and device parameter windows, the shared state and the main window's socket attached to a fake
// registrar, with the link's waits shortened. The main window's device facts start as a registrar with three
// tax groups of a model that takes ten tax types.
class FiscalTest : public GuiTest {
protected:
    static void SetUpTestSuite();
    void SetUp() override;
    void TearDown() override;

    // The codes of the requests that arrived, in order.
    std::vector<int> Codes() const;
    // The requests that arrived with this code.
    std::vector<fakedevice::Request> RequestsWith(int code) const;

    std::unique_ptr<fakedevice::FakeRegistrar> fake;
    QTemporaryDir dir;

private:
    LinkTimings savedTimings_;
};

// Model names that give the narrow and the wide range of tax types.
inline const QString TenTypeModel = QStringLiteral("FAKE-01");
inline const QString ThirteenTypeModel = QStringLiteral("eVR-7350 M");
