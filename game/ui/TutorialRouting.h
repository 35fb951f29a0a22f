#pragma once
// When a tutorial stands between the player and play, and which one. Pure rules
// over the saved progress, shared by the menu's play button and the tutorial
// screen (the play transition has its own threshold: it routes from level 15).
//
// The first tutorial (pages 0 and 1) is due the first two times play starts; the
// later one (page 2) once, at level 15 or more, while the saved flag is still up.

// The menu's play button goes straight into play only once the first tutorial
// has been seen twice and the later one is not due, which for the menu means a
// level of 15 or less or the flag already down. So the menu shows the later
// tutorial from level 16.
inline bool MenuPlayShowsTutorial(int tutorialCount, bool tutorialFlag, int level) {
    return !(tutorialCount >= 2 && (!tutorialFlag || level <= 15));
}

enum class TutorialForm { FIRST, LATER, NONE };

// What the tutorial screen shows when it opens.
inline TutorialForm TutorialFormFor(int tutorialCount, bool tutorialFlag, int level) {
    if (tutorialCount < 2) return TutorialForm::FIRST;
    if (tutorialFlag && level >= 15) return TutorialForm::LATER;
    return TutorialForm::NONE;
}

// After Next has moved to `page`: the tutorial ends (play starts) when the saved
// flag is down (the later tutorial already lowered it) or the first tutorial's
// two pages are done.
inline bool TutorialEndsAt(bool tutorialFlag, int page) {
    return !tutorialFlag || page >= 2;
}
