/*
 * Drives the vibration service against a fake device and checks what reaches it, what is counted
 * and what is saved. A pulse goes in through Haptics and comes out, if at all, in the callback
 * handed to setPlatform, which appends it to the fixture's list. Platform and counts are static
 * state shared by the tests, so the fixture resets both before and after each one. The on/off
 * switch lives in UserDefault instead and starts anew with the fresh store.
 */
#include "engine/storage/UserDefault.h"
#include "game/services/Haptics.h"
#include "shell_support.h"

#include <rapidjson/document.h>

#include <vector>

namespace {

using tw::HapticKind;
using tw::Haptics;

class HapticsTest : public shelltest::FreshStore {
  protected:
    void SetUp() override {
        FreshStore::SetUp();
        Haptics::resetCounts();
        Haptics::setPlatform({});
    }
    // The callback from installDevice holds a pointer to this fixture, so the platform has to be
    // dropped before the fixture is destroyed.
    void TearDown() override {
        Haptics::setPlatform({});
        Haptics::resetCounts();
        FreshStore::TearDown();
    }
    // A device that can vibrate, or not, recording what it is asked for.
    void installDevice(bool can) {
        Haptics::setPlatform({[can] { return can; }, [this](HapticKind k) { felt.push_back(k); }});
    }
    std::vector<HapticKind> felt;
};

TEST_F(HapticsTest, OnForANewPlayerAndSavedUnderItsOwnKey) {
    EXPECT_TRUE(Haptics::enabled());
    Haptics::setEnabled(false);
    EXPECT_FALSE(Haptics::enabled());
    // The default passed is the opposite of the expected value, so a missing key would fail here
    // instead of passing by accident.
    EXPECT_FALSE(tw::UserDefault::getInstance()->getBoolForKey("settingVibration", true));
    // The switch outlives the store being closed and opened again.
    tw::UserDefault::destroyInstance();
    EXPECT_FALSE(Haptics::enabled());
    Haptics::setEnabled(true);
    EXPECT_TRUE(tw::UserDefault::getInstance()->getBoolForKey("settingVibration", false));
}

TEST_F(HapticsTest, AvailableOnlyWhereTheDeviceSaysSo) {
    EXPECT_FALSE(Haptics::available()); // no platform: the desktop
    installDevice(false);
    EXPECT_FALSE(Haptics::available()); // a browser without navigator.vibrate
    installDevice(true);
    EXPECT_TRUE(Haptics::available());
    Haptics::setPlatform({nullptr, [](HapticKind) {}}); // a device with no question to ask
    EXPECT_TRUE(Haptics::available());
}

TEST_F(HapticsTest, PulsesReachTheDeviceOnlyWhenOnAndAvailable) {
    struct Case {
        bool enabled, canVibrate;
        size_t felt;
        int counted;
    };
    // The switch alone decides the count: with it on and no vibration, both pulses are counted and
    // none is felt; with it off, neither happens.
    const Case cases[] = {{true, true, 2, 2}, {true, false, 0, 2}, {false, true, 0, 0}};
    for (const Case& c : cases) {
        felt.clear();
        Haptics::resetCounts();
        Haptics::setEnabled(c.enabled);
        installDevice(c.canVibrate);
        Haptics::pulse(HapticKind::Slide);
        Haptics::pulse(HapticKind::Arrival);
        EXPECT_EQ(felt.size(), c.felt) << c.enabled << c.canVibrate;
        EXPECT_EQ(Haptics::counts()[0] + Haptics::counts()[1] + Haptics::counts()[2], c.counted);
    }
    // The last case ran with the switch off, so the list is empty and the next pulse must land at
    // index 0.
    ASSERT_EQ(felt.size(), 0u);
    Haptics::setEnabled(true);
    installDevice(true);
    Haptics::pulse(HapticKind::Refused);
    ASSERT_EQ(felt.size(), 1u);
    EXPECT_EQ(felt[0], HapticKind::Refused);
}

TEST_F(HapticsTest, PulsesAreShortAndTheArrivalTheLongest) {
    for (HapticKind k : {HapticKind::Refused, HapticKind::Slide, HapticKind::Arrival}) {
        EXPECT_GE(Haptics::milliseconds(k), 5);
        EXPECT_LE(Haptics::milliseconds(k), 40);
    }
    EXPECT_GT(Haptics::milliseconds(HapticKind::Arrival), Haptics::milliseconds(HapticKind::Slide));
}

TEST_F(HapticsTest, StateNamesCountsAndTheLastPulse) {
    rapidjson::Document before;
    before.Parse(Haptics::stateJson().c_str());
    ASSERT_FALSE(before.HasParseError());
    EXPECT_TRUE(before["last"].IsNull());
    // No device is installed in this test, yet the three pulses below still show up in the counts.
    EXPECT_FALSE(before["available"].GetBool());
    Haptics::pulse(HapticKind::Refused);
    Haptics::pulse(HapticKind::Refused);
    Haptics::pulse(HapticKind::Arrival);
    rapidjson::Document after;
    after.Parse(Haptics::stateJson().c_str());
    ASSERT_FALSE(after.HasParseError());
    EXPECT_TRUE(after["enabled"].GetBool());
    EXPECT_EQ(after["counts"]["refused"].GetInt(), 2);
    EXPECT_EQ(after["counts"]["slide"].GetInt(), 0);
    EXPECT_EQ(after["counts"]["arrival"].GetInt(), 1);
    EXPECT_STREQ(after["last"].GetString(), "arrival");
}

} // namespace
