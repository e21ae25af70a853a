// TestDisplay: gives a GL test process an X display of its own.
//
// GL tests read their window's pixels back, which another test's window on
// the same display may cover, so no two test processes may share a display
// at a time. test.sh starts one X server per core and lists them in
// TULBENKI_TEST_DISPLAYS (":91 :92"); claim takes the first of them that no
// other test process holds and waits for the first one when all are held.
// Without the list it holds DISPLAY the same way, so GL tests run one at a
// time beside the other tests. A hold is an flock on a file in /tmp named
// after the display; the kernel lets go of it when the process ends.
// Call it once, before SDL's video starts. Main thread only.
#pragma once

class TestDisplay {
public:
    // Sets DISPLAY to the display it holds; false (with a line on standard
    // error) when there is none to hold.
    static bool claim();
};
