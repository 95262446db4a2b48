#pragma once
// What a user sees along each road test: pictures of the Wine desktop the program runs on, taken
// at the workflow's main moments, and a page that shows them in the workflow's order.
#include "ProgramRun.h"

#include <testkit/Installation.h>
#include <testkit/WindowPixels.h>

#include <gtest/gtest.h>

#include <string>

namespace road {

// The desktop the road tests run the program on, and its size: the runner's screen's, since Wine
// takes a virtual desktop's size as the screen's for every program of the prefix, also after it.
const char* const DESKTOP = "road";
const SIZE DESKTOP_SIZE = {1280, 1024};

// The program of the installation started on the road tests' desktop.
class RoadProgram : public programrun::Program {
public:
    RoadProgram(const testkit::Installation& installation, const std::string& arguments, int nBackupMinutes = 0)
        : programrun::Program(installation, arguments, DESKTOP, DESKTOP_SIZE, nBackupMinutes)
    {
    }
};

// The pictures of one workflow; its number orders it on the page. The first album shows the
// desktop and waits for it (the first window on a desktop not shown yet is laid out before the
// desktop has its size), and keeps it for the rest of the road tests.
class Album {
public:
    Album(int nWorkflow, const char* pszTitle);
    // Takes the desktop once it has stopped changing (only the window's part of it when one is
    // given), as the next picture with its caption; a picture that cannot be taken or written
    // fails the test.
    bool Shot(const char* pszCaption, HWND hOnly = nullptr);

private:
    int m_nWorkflow;
    int m_nShots = 0;
};

// The desktop's picture once two looks in a row agree: the program has painted what it was asked
// to.
testkit::Pixels StillDesktop();

// The screen point of a window's client point (the desktop's X window starts at the X screen's
// origin, so this is the point xdotool moves to).
POINT ScreenPoint(HWND hWnd, POINT client);
// A click with the left button at the window's client point, as X input.
bool Click(HWND hWnd, POINT client);
// The keys pressed and released in turn, as X input, in xdotool's names ("ctrl+z", "Return").
bool Keys(const std::string& keys);

} // namespace road

// Each road test starts from a fresh installation of its own, as a new user does: what one
// workflow's runs write beside the program never reaches the next workflow.
class RoadTest : public ::testing::Test {
protected:
    testkit::Installation m_installation;
};
