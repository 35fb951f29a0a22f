#pragma once
// The safe area given on the command line (`--safe-area L,T,R,B`, pixels in from
// the screen's left, top, right and bottom edges), as a phone's notch and rounded
// corners would give it: set on the UI while the run lasts, and again whenever
// the window changes size, so it stays the same insets on any shape.
#include "game/app/CommandLine.h"

class SafeAreaInsets {
public:
    explicit SafeAreaInsets(const CommandLine& o);
    ~SafeAreaInsets();
    SafeAreaInsets(const SafeAreaInsets&) = delete;
    SafeAreaInsets& operator=(const SafeAreaInsets&) = delete;

private:
    void Apply() const;
    int left_ = 0, top_ = 0, right_ = 0, bottom_ = 0;
    int listener_ = -1;
};
