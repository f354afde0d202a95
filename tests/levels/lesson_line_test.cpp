// The game shows the lessons' lines from its own table; it must say what the generator
// built each lesson level to teach.
#include "Generator.h"
#include "game/core/Lesson.h"

#include <gtest/gtest.h>

#include <string>

TEST(LessonLine, GameShowsTheGeneratorsIdeaForEveryLesson) {
    for (int index = 0; index < tw::core::kLessonCount; ++index) {
        ASSERT_NE(lv::teachingIdea(index), nullptr) << "lesson " << index;
        ASSERT_NE(tw::core::lessonLine(index), nullptr) << "lesson " << index;
        EXPECT_EQ(std::string(tw::core::lessonLine(index)), lv::teachingIdea(index))
            << "lesson " << index;
    }
    EXPECT_EQ(lv::teachingIdea(tw::core::kLessonCount), nullptr);
    EXPECT_EQ(tw::core::lessonLine(tw::core::kLessonCount), nullptr);
}
