#pragma once
// The scheduler, WiFi and payment recipient windows on the server windows' fixture.
#include "gui/network/ServerWindowTest.h"
#include "network/Unit55.h"
#include "network/Unit56.h"
#include "network/Unit57.h"

class SchedulerWindowTest : public ServerWindowTest {
protected:
    static void SetUpTestSuite() {
        ServerWindowTest::SetUpTestSuite();
        if (Form55 == nullptr) Application->CreateForm(Form55);
        if (Form56 == nullptr) Application->CreateForm(Form56);
        if (Form57 == nullptr) Application->CreateForm(Form57);
    }

    void SetUp() override {
        ServerWindowTest::SetUp();
        TForm56::NetworkViewLoaded = false;
        clock.SetNow(QDateTime(QDate(2026, 12, 12), QTime(14, 0)));
    }

    // An answer unchanged: a fault of the script that lets one request through.
    static fakedevice::Fault Pass() { return fakedevice::Fault::Syn(0); }
};
