// The mouse in a real terminal: the tour asks for reports, libvterm's mouse
// clicks a title, an item and turns the wheel in the list; a report split
// across reads is joined, malformed ones give no keys; and whenever the
// terminal is given back, it reports no mouse.
#include <sys/wait.h>

#include <csignal>

#include "demo_driver.h"

namespace {

const std::string prompt = "Premere ALT + la lettera maiuscola nel nome, oppure F1 per l'Help";
constexpr int wheel_down = 5;

class TourMouse : public DemoDriver {
protected:
    void SetUp() override {
        ASSERT_TRUE(term.start(TVXTOUR_PATH));
        ASSERT_TRUE(settle([&] { return shows(term, 0, 24, prompt, 0x17); }, "the prompt"));
        ASSERT_EQ(term.mouse_mode(), VTERM_PROP_MOUSE_CLICK) << "the tour turns the mouse on";
    }
    void turn_wheel_down() { term.send(term.mouse_bytes(40, 12, wheel_down, true)); }
    bool window_open_with_note_highlighted() {
        return settle([&] { return shows(term, 12, 2, "Note", 0x0F); }, "the Window submenu");
    }
};

// A click on a title opens its submenu; one on an item runs its section;
// the wheel moves the list's highlight, and a click on an element chooses it.
TEST_F(TourMouse, TitleItemAndListElement) {
    term.click(22, 0);  // "Input"
    ASSERT_TRUE(settle([&] { return shows(term, 20, 2, "Note", 0x0F); }, "the Input submenu"));
    term.click(22, 4);  // "Select"
    ASSERT_TRUE(
        settle([&] { return glyph_at(term, 10, 13, U'┌') && shows(term, 11, 14, "la Stampatrice", 0x79); },
               "the list"));
    turn_wheel_down();
    turn_wheel_down();
    ASSERT_TRUE(settle([&] { return shows(term, 11, 16, "il Modulo", 0x79); }, "the highlight two down"));
    EXPECT_TRUE(shows(term, 11, 14, "la Stampatrice", 0x1F));
    term.click(12, 17);  // "le Diskette"
    ASSERT_TRUE(settle([&] { return shows(term, 20, 15, "le Diskette", 0x5B); }, "the element chosen"));
    press(VTERM_KEY_ENTER);
    ASSERT_TRUE(
        settle([&] { return shows(term, 11, 17, "le Diskette", 0x79); }, "the list again, from there"));
    turn_wheel_down();
    ASSERT_TRUE(settle([&] { return shows(term, 11, 18, "il Minidisco", 0x79); }, "the wheel's step"));
    for (int i = 0; i < 5; ++i) turn_wheel_down();
    ASSERT_TRUE(
        settle([&] { return shows(term, 11, 18, "Fine delle risate", 0x79); }, "scrolled to the end"));
    term.click(12, 18);
    ASSERT_TRUE(settle([&] { return shows(term, 20, 15, "Fine delle risate", 0x5B); }, "the last chosen"));
    term.click(60, 20);  // a click continues, as a key does
    EXPECT_TRUE(settle([&] { return shows(term, 0, 24, prompt, 0x17); }, "back at the bar"));
}

// Bytes that are no report we know are dropped whole: were they keys, the M
// and the A would jump to Movimento and Apertura. A report whose halves come
// in two reads is one event.
TEST_F(TourMouse, SplitJoinedMalformedDroppedWhole) {
    term.click(14, 0);  // "Window"
    ASSERT_TRUE(window_open_with_note_highlighted());
    term.send("\x1b[<0;15;1;1M");  // four numbers
    term.send("\x1b[<66;15;3M");   // a wheel no terminal has
    term.send("\x1b[M AA");        // the old form
    term.pump(100);
    ASSERT_TRUE(window_open_with_note_highlighted());
    EXPECT_TRUE(shows(term, 12, 3, "Apertura", 0x70));
    EXPECT_TRUE(shows(term, 12, 5, "Movimento", 0x70));

    term.send("\x1b[<65;40");
    term.pump(10);
    term.send(";12M");
    EXPECT_TRUE(settle([&] { return shows(term, 12, 3, "Apertura", 0x0F); }, "the wheel's step"));
    press(VTERM_KEY_ESCAPE);
    EXPECT_TRUE(settle([&] { return shows(term, 0, 24, prompt, 0x17); }, "back at the bar"));
}

// The terminal reports no mouse once the tour has ended, normally or by a
// signal, and none while it is stopped; continuing takes reporting back.
TEST_F(TourMouse, NoReportingOnceGivenBack) {
    term.signal(SIGTSTP);
    ASSERT_TRUE(term.wait_stopped());
    ASSERT_TRUE(term.wait_until([&] { return !term.alt_screen(); }));
    EXPECT_EQ(term.mouse_mode(), VTERM_PROP_MOUSE_NONE) << "stopped";
    term.signal(SIGCONT);
    ASSERT_TRUE(term.wait_until([&] {
        return term.alt_screen() && term.mouse_mode() == VTERM_PROP_MOUSE_CLICK;
    })) << "continued";
    term.click(14, 0);
    ASSERT_TRUE(window_open_with_note_highlighted());
    term.signal(SIGTERM);
    ASSERT_TRUE(term.wait_exit().has_value());
    EXPECT_EQ(term.mouse_mode(), VTERM_PROP_MOUSE_NONE) << "ended by SIGTERM";
    EXPECT_FALSE(term.alt_screen());
}

TEST_F(TourMouse, NoReportingAfterANormalEnd) {
    term.click(5, 0);  // "Generali"
    ASSERT_TRUE(settle([&] { return shows(term, 2, 2, "Help", 0x0F); }, "the Generali submenu"));
    term.click(4, 5);  // "Uscita"
    const auto status = term.wait_exit();
    ASSERT_TRUE(status.has_value());
    EXPECT_TRUE(WIFEXITED(*status) && WEXITSTATUS(*status) == 0);
    EXPECT_EQ(term.mouse_mode(), VTERM_PROP_MOUSE_NONE);
}

// A program that does not turn the option on changes nothing.
TEST(MouseOff, AProgramWithoutTheOptionAsksForNothing) {
    pty_terminal t;
    std::string written;
    t.on_output = [&](std::string_view bytes) { written.append(bytes); };
    ASSERT_TRUE(t.start(TVX_E2E_APP, {"picture"}));
    ASSERT_TRUE(t.wait_text(24, "end-to-end"));
    EXPECT_EQ(t.mouse_mode(), VTERM_PROP_MOUSE_NONE);
    t.send("q");
    ASSERT_TRUE(t.wait_exit().has_value());
    EXPECT_EQ(written.find("\x1b[?1000"), std::string::npos);
    EXPECT_EQ(written.find("\x1b[?1006"), std::string::npos);
}

}  // namespace
