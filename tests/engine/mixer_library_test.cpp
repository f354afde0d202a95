#include "engine/platform/sdl/MixerLibrary.h"

#include <gtest/gtest.h>

#include <string>

namespace {

struct LoadCase {
    const char* file;
    const char* errorHas; // null: loads, every function resolved
};

// The mixer is opened at run time, so a machine without it (or with something else under its
// name) must leave the game silent with a reason, never crash at the first sound.
TEST(MixerLibrary, LoadsTheMixerOrSaysWhyNot) {
    const LoadCase cases[] = {
        {tw::kMixerLibraryName, nullptr},
        {"libtilewend-no-such-mixer.so.0", "cannot load libtilewend-no-such-mixer.so.0"},
        {"libSDL2-2.0.so.0", "libSDL2-2.0.so.0 has no Mix_Init"}, // a library, but not the mixer
    };
    for (const LoadCase& c : cases) {
        SCOPED_TRACE(c.file);
        tw::LoadedMixer m = tw::loadMixerLibrary(c.file);
        if (!c.errorHas) {
            ASSERT_NE(m.api, nullptr) << m.error;
            EXPECT_NE(m.api->setPanning, nullptr);
            EXPECT_GE(m.api->allocateChannels(-1), 0); // callable without an open device
        } else {
            EXPECT_EQ(m.api, nullptr);
            EXPECT_NE(m.error.find(c.errorHas), std::string::npos) << m.error;
        }
    }
}

TEST(MixerLibrary, TheProcessMixerIsLoadedOnceWhoeverAsksFirst) {
    tw::startLoadingMixer();
    const tw::LoadedMixer& a = tw::mixer();
    tw::startLoadingMixer();
    const tw::LoadedMixer& b = tw::mixer();
    EXPECT_EQ(&a, &b);
    ASSERT_NE(a.api, nullptr) << a.error;
}

} // namespace
