// tvxtour in a real terminal: started in a pseudo-terminal, watched through
// libvterm, driven with the keys a person presses.
#include <sys/wait.h>
#include <unistd.h>

#include <ctime>

#include "demo_driver.h"

namespace {

const std::string prompt = "Premere ALT + la lettera maiuscola nel nome, oppure F1 per l'Help";

class TourTerminal : public DemoDriver {
protected:
    std::string between_choices;  // the screen at the bar, waiting for a choice

    void SetUp() override {
        ASSERT_TRUE(term.start(TVXTOUR_PATH));
        // The tour draws from another process, so the picture is taken only once the prompt is
        // seen; one taken earlier could hold a half-drawn screen that never comes back.
        ASSERT_TRUE(settle([&] { return shows(term, 0, 24, prompt, 0x17); }, "the prompt"));
        between_choices = picture(term);
    }
    // Back at the bar with the screen as it was before the choice.
    bool back_at_the_bar() {
        // The whole picture is compared, so one cell left behind by a closed window or menu keeps
        // this false.
        return settle([&] { return picture(term) == between_choices; }, "the screen as it was");
    }
    // Sends ALT with the title's letter, the item's letter and Enter, and checks nothing: callers
    // settle on what the choice shows before they press more.
    void choose(char title, char item) {
        press_char(title, VTERM_MOD_ALT);
        press_char(item);
        press(VTERM_KEY_ENTER);
    }
};

std::string today() {
    char date[16];
    const std::time_t now = std::time(nullptr);
    std::strftime(date, sizeof date, "%d/%m/%y", std::localtime(&now));
    return date;
}

TEST_F(TourTerminal, StartsWithTheBarItsLineAndThePrompt) {
    struct title {
        int col;
        const char *text;
    };
    // Each title starts two columns after the end of the one before: Generali fills 2 to 9, so
    // Window starts at 12 and, ending at 17, puts Input at 20.
    for (const title t : {title{2, "Generali"}, title{12, "Window"}, title{20, "Input"}, title{27, "Menu"},
                          title{33, "Varie"}})
        EXPECT_TRUE(shows(term, t.col, 0, t.text, 0x30)) << t.text;
    for (int col = 0; col < 80; ++col) {
        EXPECT_TRUE(in_attr(term.cell(col, 0), 0x30)) << col;
        EXPECT_TRUE(glyph_at(term, col, 1, U'─')) << col;
        EXPECT_TRUE(in_attr(term.cell(col, 1), 0x13)) << col;
    }
    EXPECT_TRUE(shows(term, 0, 24, prompt, 0x17));
    for (int row = 2; row < 24; ++row) EXPECT_EQ(text_at(term, 0, row, 80), std::string(80, ' '));
    EXPECT_TRUE(term.alt_screen());
}

// ALT+W and Down reach "Apertura"; RETURN runs the opening effects: each
// effect named in the section's window at the bottom left, then the help
// window opened with it at column 10, row 4.
TEST_F(TourTerminal, OpeningEffectsShowEachEffectOnTheHelpWindow) {
    press_char('w', VTERM_MOD_ALT);
    press(VTERM_KEY_DOWN);
    ASSERT_TRUE(settle(
        [&] {
            return shows(term, 12, 3, "Apertura", 0x0F) &&
                   shows(term, 0, 24, "Modi possibili di apertura", 0x17);
        },
        "Apertura highlighted with its description"));
    EXPECT_TRUE(shows(term, 12, 2, "Note", 0x70));
    press(VTERM_KEY_ENTER);

    // The opposite corners give a frame of 70 x 16 cells (10 to 79, 4 to 19). Both are needed, as
    // a gradual effect may have drawn one before the other.
    auto help_open = [&] { return glyph_at(term, 10, 4, U'┌') && glyph_at(term, 79, 19, U'┘'); };
    for (const char *effect :
         {"ISTANT", "FADEUP", "FADEDOWN", "FADELEFT", "FADERIGHT", "FADEHORIZ", "FADEVERT"}) {
        SCOPED_TRACE(effect);
        // The name stays up while the help window is open, so this alone does not tell which of
        // the two waits the tour is at; help_open does.
        auto named = [&] {
            return shows(term, 1, 22, "Effetto :", 0x1E) && shows(term, 11, 22, effect, 0x1B) &&
                   shows(term, 1, 23, "Premi un tasto", 0x1E);
        };
        // Each effect takes two key presses, one to open the help window and one to go on, and
        // each is sent only after its own state is seen.
        ASSERT_TRUE(settle([&] { return named() && !help_open(); }, "the effect's name"));
        EXPECT_TRUE(glyph_at(term, 0, 17, U'╔')) << "the section's window at the bottom left";
        press(VTERM_KEY_ENTER);
        ASSERT_TRUE(settle([&] { return named() && help_open(); }, "the help window open"));
        EXPECT_TRUE(shows(term, 11, 5, "Questo dimostrativo", 0x5E));
        press(VTERM_KEY_ENTER);
    }
    ASSERT_TRUE(settle([&] { return text_at(term, 1, 22, 20) == std::string(20, ' ') && !help_open(); },
                       "the last wait, with no prompt"));
    EXPECT_EQ(text_at(term, 1, 23, 20), std::string(20, ' '));
    press(VTERM_KEY_ENTER);
    EXPECT_TRUE(back_at_the_bar());
}

TEST_F(TourTerminal, F1ShowsTheHelpAndInformazioniTodaysDate) {
    press_function(1);
    ASSERT_TRUE(settle(
        [&] {
            return glyph_at(term, 5, 4, U'┌') && glyph_at(term, 74, 19, U'┘') &&
                   shows(term, 6, 5, "Questo dimostrativo", 0x5E);
        },
        "the help window centred"));
    EXPECT_NE(term.row_text(4).find(" Spiegazioni per l'uso "), std::string::npos);
    press(VTERM_KEY_ENTER);
    ASSERT_TRUE(back_at_the_bar());

    // Taken before the choice and again at the check: if midnight falls between them, the date in
    // the window matches one of the two.
    const std::string date = today();
    choose('g', 'i');
    ASSERT_TRUE(settle(
        [&] {
            return glyph_at(term, 15, 2, U'╔') && glyph_at(term, 64, 21, U'╝') &&
                   shows(term, 36, 3, "Tavolux", 0x9E);
        },
        "the information window"));
    EXPECT_TRUE(shows(term, 28, 7, "1.31", 0x1B));
    EXPECT_TRUE(shows(term, 32, 9, date, 0x1B) || shows(term, 32, 9, today(), 0x1B));
    EXPECT_TRUE(shows(term, 32, 11, "VGA", 0x1B));
    press(VTERM_KEY_ENTER);
    EXPECT_TRUE(back_at_the_bar());
}

// The fields, text cell (x, y) of the 70 x 20 window at column 5 + x, row
// 2 + y: each at text column 59, one per row from text row 5.
TEST_F(TourTerminal, InputTypesTakeValuesMoveWithUpAndDownAndRefuseAWrongDate) {
    // Field 0 sits at screen column 5 + 59 = 64 and row 2 + 5 = 7, so the date, field 10, is on
    // row 17. The attribute 0x39 marks the field in edit; one that has been left shows 0x1B.
    auto editing = [&](int field) {
        const VTermPos at = term.cursor();
        return term.cursor_visible() && at.row == 7 + field && at.col >= 64 &&
               in_attr(term.cell(64, 7 + field), 0x39);
    };
    choose('i', 't');
    ASSERT_TRUE(settle([&] { return editing(0); }, "the first field"));
    EXPECT_TRUE(shows(term, 5, 7, "IT_ALFANUM    Tutti i caratteri Ascii .................. :", 0x1E));

    type("Ciao");
    press(VTERM_KEY_DOWN);
    ASSERT_TRUE(
        settle([&] { return editing(1) && shows(term, 64, 7, "Ciao      ", 0x1B); }, "the second field"));
    type("abc");
    press(VTERM_KEY_UP);
    ASSERT_TRUE(settle(
        [&] {
            return editing(0) && shows(term, 64, 7, "Ciao      ", 0x39) &&
                   shows(term, 64, 8, "ABC       ", 0x1B);
        },
        "the first field again, with its value"));

    // Ten presses lead from field 0 to field 10, so every field passed must accept the value it
    // holds.
    for (int i = 0; i < 10; ++i) press(VTERM_KEY_DOWN);
    ASSERT_TRUE(settle([&] { return editing(10); }, "the date field"));
    const int bells = term.bells();
    type("310489");
    press(VTERM_KEY_ENTER);
    ASSERT_TRUE(settle([&] { return term.bells() > bells && shows(term, 64, 17, "31/04/89", 0x39); },
                       "the wrong date refused with a bell"));
    EXPECT_TRUE(editing(10));
    // The refused date keeps the cursor where typing left it, so Home comes first and the new
    // digits replace the old from the start.
    press(VTERM_KEY_HOME);
    type("300489");
    press(VTERM_KEY_ENTER);
    ASSERT_TRUE(
        settle([&] { return editing(11) && shows(term, 64, 17, "30/04/89", 0x1B); }, "the date taken"));

    press(VTERM_KEY_DOWN);
    press(VTERM_KEY_DOWN);
    ASSERT_TRUE(settle([&] { return editing(13); }, "the last field"));
    type("s");
    press(VTERM_KEY_DOWN);
    ASSERT_TRUE(
        settle([&] { return !term.cursor_visible() && shows(term, 64, 20, "S", 0x1B); }, "the walk ended"));
    press(VTERM_KEY_ENTER);
    EXPECT_TRUE(back_at_the_bar());
}

TEST_F(TourTerminal, SelectionEndsWithFineDelleRisate) {
    choose('i', 's');
    ASSERT_TRUE(
        settle([&] { return glyph_at(term, 10, 13, U'┌') && shows(term, 11, 14, "la Stampatrice", 0x79); },
               "the list"));
    press_char('f');
    ASSERT_TRUE(settle([&] { return shows(term, 11, 18, "Fine delle risate", 0x79); },
                       "the last element highlighted"));
    press(VTERM_KEY_ENTER);
    // The list must be gone as well. The label's 13 characters from column 7 put the chosen
    // element at column 20.
    ASSERT_TRUE(settle(
        [&] {
            return !glyph_at(term, 10, 13, U'┌') && shows(term, 7, 15, "Hai scelto : ", 0x5E) &&
                   shows(term, 20, 15, "Fine delle risate", 0x5B);
        },
        "the choice"));
    EXPECT_TRUE(shows(term, 7, 16, "Premi un tasto per continuare", 0x5E));
    press(VTERM_KEY_ENTER);
    EXPECT_TRUE(back_at_the_bar());
}

TEST_F(TourTerminal, UscitaEndsWithStatusZeroAndTheTerminalRestored) {
    choose('g', 'u');
    const auto status = term.wait_exit(10000);
    // An empty status means the tour did not end in time; the lines below read it, so the test
    // must stop here.
    ASSERT_TRUE(status.has_value()) << "still running";
    EXPECT_TRUE(WIFEXITED(*status));
    EXPECT_EQ(WEXITSTATUS(*status), 0);
    EXPECT_FALSE(term.alt_screen());
    EXPECT_TRUE(term.cursor_visible());
    // Compares the terminal's local, input and output flags with those it had before the tour; the
    // control flags and characters are not compared.
    const termios now = term.modes(), &was = term.original_modes();
    EXPECT_EQ(now.c_lflag, was.c_lflag);
    EXPECT_EQ(now.c_iflag, was.c_iflag);
    EXPECT_EQ(now.c_oflag, was.c_oflag);
}

// The tour in a new session, so with no controlling terminal: what it prints
// on its standard output and its standard error, and how it ends.
struct run_without_terminal {
    std::string out, err;
    int status = 0;
};

// Reads until end of file or an error, then closes fd itself. The end comes only when every
// process has closed its writing end of the pipe.
std::string read_all(int fd) {
    std::string text;
    char buf[256];
    for (ssize_t n; (n = read(fd, buf, sizeof buf)) > 0;) text.append(buf, n);
    close(fd);
    return text;
}

run_without_terminal tour_without_terminal() {
    int out[2], err[2];
    run_without_terminal run;
    if (pipe(out) != 0 || pipe(err) != 0) {
        ADD_FAILURE() << "no pipes";
        return run;
    }
    const pid_t pid = fork();
    if (pid < 0) {
        ADD_FAILURE() << "no fork";
        return run;
    }
    if (pid == 0) {
        setsid();  // a new session: no controlling terminal
        dup2(out[1], STDOUT_FILENO);
        dup2(err[1], STDERR_FILENO);
        // After dup2 the child keeps its writing ends only as descriptors 1 and 2, so the parent
        // sees the end when the tour exits.
        for (const int fd : {out[0], out[1], err[0], err[1]}) close(fd);
        std::freopen("/dev/null", "r", stdin);
        execl(TVXTOUR_PATH, TVXTOUR_PATH, static_cast<char *>(nullptr));
        // Reached only when execl fails. _exit keeps the child from flushing stdio buffers copied
        // from the test, and 127 differs from the status 1 expected.
        _exit(127);
    }
    // With these two left open in the parent, read_all would wait forever for an end of file.
    close(out[1]);
    close(err[1]);
    // The standard output waits in its pipe until the standard error ends, so it must stay short
    // enough for the pipe; the expected text is 44 bytes.
    run.err = read_all(err[0]);  // the tour writes a line there at most
    run.out = read_all(out[0]);
    EXPECT_EQ(waitpid(pid, &run.status, 0), pid);
    return run;
}

// Without a controlling terminal there is no screen to start on.
TEST(TourWithoutTerminal, PrintsTheToolkitErrorAndEndsWithStatusOne) {
    const run_without_terminal run = tour_without_terminal();
    EXPECT_EQ(run.out, "\n\n\nErrore nell'inizializzazione toolkit !!\n\n");
    ASSERT_TRUE(WIFEXITED(run.status));
    EXPECT_EQ(WEXITSTATUS(run.status), 1);
}

// With its message the tour gives the toolkit's reason, on standard error.
TEST(TourWithoutTerminal, GivesTheReasonOnStandardError) {
    const run_without_terminal run = tour_without_terminal();
    // Opening /dev/tty without a controlling terminal fails with ENXIO; the end of the line is the
    // C library's text for it.
    EXPECT_EQ(run.err, "tvxtour: no room: cannot open /dev/tty: No such device or address\n");
}

}  // namespace
