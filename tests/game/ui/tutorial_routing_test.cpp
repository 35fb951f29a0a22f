#include <gtest/gtest.h>

#include "game/ui/TutorialRouting.h"

namespace {

struct Progress {
    int tutorialCount;
    bool flag;
    int level;
};

}  // namespace

TEST(TutorialRouting, MenuPlayShowsATutorialWhileOneIsDue) {
    struct Case {
        Progress p;
        bool tutorial;
    };
    const Case cases[] = {
        {{0, true, 1}, true},    // a first-time player
        {{1, true, 1}, true},    // the first tutorial's second showing
        {{0, false, 30}, true},  // the count decides first, whatever the level and flag
        {{1, false, 16}, true},   {{2, true, 1}, false},  // the first tutorial seen twice
        {{2, true, 15}, false},   // the menu lets level 15 through (the play transition does not)
        {{2, true, 16}, true},    // the later tutorial
        {{2, false, 16}, false},  // ... shown once
        {{7, false, 400}, false},
    };
    for (const auto& c : cases)
        EXPECT_EQ(MenuPlayShowsTutorial(c.p.tutorialCount, c.p.flag, c.p.level), c.tutorial)
            << c.p.tutorialCount << " " << c.p.flag << " " << c.p.level;
}

TEST(TutorialRouting, TheScreenPicksTheFirstOrTheLaterForm) {
    struct Case {
        Progress p;
        TutorialForm form;
    };
    const Case cases[] = {
        {{0, true, 1}, TutorialForm::FIRST},  {{1, true, 20}, TutorialForm::FIRST},
        {{1, false, 3}, TutorialForm::FIRST}, {{2, true, 15}, TutorialForm::LATER},
        {{2, true, 40}, TutorialForm::LATER}, {{2, true, 14}, TutorialForm::NONE},
        {{2, false, 15}, TutorialForm::NONE},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TutorialFormFor(c.p.tutorialCount, c.p.flag, c.p.level), c.form)
            << c.p.tutorialCount << " " << c.p.flag << " " << c.p.level;
}

TEST(TutorialRouting, NextEndsTheFirstTutorialAfterTwoPagesAndTheLaterOneAtOnce) {
    EXPECT_FALSE(TutorialEndsAt(true, 1));  // first tutorial: page 1 follows page 0
    EXPECT_TRUE(TutorialEndsAt(true, 2));   // ... and Next on page 1 starts play
    EXPECT_TRUE(TutorialEndsAt(false, 1));  // the later tutorial lowered the flag when shown
}
